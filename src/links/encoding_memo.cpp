/*
 * Holds one path, stamp and encoding at a time, so remembering a second file displaces the first.
 */
#include "links/encoding_memo.h"

namespace querlo::links {

std::optional<TextEncoding> EncodingMemo::Recall(const std::string& path, const FileStamp& stamp,
                                                 std::string_view bytes) const {
  if (!stamp.settled || !encoding_ || path != path_ || !(stamp == stamp_)) return std::nullopt;
  if (!BeginsAs(bytes, *encoding_)) return std::nullopt;
  return encoding_;
}

void EncodingMemo::Remember(const std::string& path, const FileStamp& stamp,
                            TextEncoding encoding) {
  if (!stamp.settled) {
    // Whatever was held goes too, even for another path: Recall finds nothing until a settled
    // stamp is remembered.
    encoding_.reset();
    return;
  }
  path_ = path;
  stamp_ = stamp;
  encoding_ = encoding;
}

}  // namespace querlo::links
