// The encoding of the link file as its last reading found it, with the file's stamp. Telling
// the encoding means looking through the whole file, which on text with letters beyond ASCII on
// every line costs half as much again as reading it and splitting it into lines; a file that
// has not changed since (same path, same settled stamp, same fingerprint) need not be looked
// through again. Its bytes are still read afresh each time.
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
  // as read now, still have the fingerprint they had. A file replaced by another of the same
  // size with its time kept (unzip, cp -p) keeps the stamp: UTF-8 saved again as 1252 without
  // a mark can come out the same size, and would be read in the wrong encoding.
  std::optional<TextEncoding> Recall(const std::string& path, const FileStamp& stamp,
                                     std::string_view bytes) const;
  // Keeps what was found for `bytes`, where the stamp can be trusted to change with the file.
  void Remember(const std::string& path, const FileStamp& stamp, std::string_view bytes,
                TextEncoding encoding);

  // How much of each end of the file the fingerprint takes.
  static constexpr std::size_t kFingerprintEnd = 4096;

 private:
  std::string path_;
  FileStamp stamp_;
  std::size_t fingerprint_ = 0;
  std::optional<TextEncoding> encoding_;
};

}  // namespace querlo::links
