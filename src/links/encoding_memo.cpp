#include "links/encoding_memo.h"

#include <functional>

namespace querlo::links {

namespace {

// A hash of the first and the last 4 KiB (the whole file when it is shorter than 8 KiB): next
// to nothing beside reading the file. The first bytes hold any byte-order mark, and an
// editor that saves the file in another encoding changes the bytes of every letter beyond
// ASCII; a link file holds such letters near both ends, if anywhere. What it cannot see is a
// file changed only in its middle with its size and time kept.
std::size_t Fingerprint(std::string_view bytes) {
  constexpr std::size_t kEnd = EncodingMemo::kFingerprintEnd;
  const std::hash<std::string_view> hash;
  if (bytes.size() <= 2 * kEnd) return hash(bytes);
  const std::size_t head = hash(bytes.substr(0, kEnd));
  const std::size_t tail = hash(bytes.substr(bytes.size() - kEnd));
  return head ^ (tail + 0x9E3779B9u + (head << 6) + (head >> 2));
}

}  // namespace

std::optional<TextEncoding> EncodingMemo::Recall(const std::string& path, const FileStamp& stamp,
                                                 std::string_view bytes) const {
  if (!stamp.settled || !encoding_ || path != path_ || !(stamp == stamp_)) return std::nullopt;
  if (Fingerprint(bytes) != fingerprint_) return std::nullopt;
  return encoding_;
}

void EncodingMemo::Remember(const std::string& path, const FileStamp& stamp, std::string_view bytes,
                            TextEncoding encoding) {
  if (!stamp.settled) {
    encoding_.reset();
    return;
  }
  path_ = path;
  stamp_ = stamp;
  fingerprint_ = Fingerprint(bytes);
  encoding_ = encoding;
}

}  // namespace querlo::links
