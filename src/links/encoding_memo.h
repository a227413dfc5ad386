// The encoding of the link file as its last reading found it, with the file's stamp. Telling
// the encoding means looking through the whole file, which on text with letters beyond ASCII on
// every line costs half as much again as reading it and splitting it into lines; a file that
// has not changed since (same path, same settled stamp) need not be looked through again. Its
// bytes are still read afresh each time.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "links/link_text.h"
#include "platform/file_system.h"

namespace querlo::links {

class EncodingMemo {
 public:
  // The encoding found for `path` when it had this stamp, if the stamp is settled and `bytes`,
  // as read now, still begin as that encoding does. A file replaced by another of the same
  // size with its time kept (unzip, cp -p) keeps the stamp: a byte-order mark it no longer has
  // would have three bytes of text stepped over, and one it has now would be read as text.
  std::optional<TextEncoding> Recall(const std::string& path, const FileStamp& stamp,
                                     std::string_view bytes) const;
  // Keeps what was found, where the stamp can be trusted to change with the file.
  void Remember(const std::string& path, const FileStamp& stamp, TextEncoding encoding);

  // Legacy text grows as it turns into UTF-8, and the conversion must know how much before it
  // starts at the back. What the last reading of the same path grew to is a good guess: read
  // into a buffer with that much room, the text is converted where it lies, and not counted
  // first. A guess only: a file that changed since may need more or less. 0 where there is
  // nothing to go by.
  std::size_t DecodedSize(const std::string& path) const {
    return path == decoded_path_ ? decoded_size_ : 0;
  }
  void RememberDecodedSize(const std::string& path, std::size_t size);

 private:
  std::string path_;
  FileStamp stamp_;
  std::optional<TextEncoding> encoding_;
  // Kept apart from the stamp: a file just saved still grows much as it did.
  std::string decoded_path_;
  std::size_t decoded_size_ = 0;
};

}  // namespace querlo::links
