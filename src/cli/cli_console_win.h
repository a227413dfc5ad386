// Standard output and error of querlo-links on Windows: UTF-8 goes in, and the handle gets it
// in the form it can show. A console window gets UTF-16 through WriteConsoleW, so Greek, CJK
// and the rest show right whatever the console's code page; a file or a pipe gets the UTF-8
// bytes unchanged (and LF line ends, as on Linux).
#pragma once

#include <windows.h>

#include <cstddef>
#include <streambuf>
#include <vector>

namespace querlo::cli {

class HandleBuffer : public std::streambuf {
 public:
  // `bytes`: how much is gathered before it is written.
  explicit HandleBuffer(HANDLE handle, std::size_t bytes = 64 * 1024);
  // Writes what is left, an unfinished character too (as U+FFFD on a console).
  ~HandleBuffer() override;
  HandleBuffer(const HandleBuffer&) = delete;
  HandleBuffer& operator=(const HandleBuffer&) = delete;

  bool IsConsole() const { return console_; }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  // Writes the buffer; a console's unfinished last character waits for its other bytes unless
  // `all`. False when the handle refused the bytes.
  bool WriteOut(bool all);
  bool WriteConsoleText(const char* text, std::size_t size);
  bool WriteBytes(const char* bytes, std::size_t size);

  HANDLE handle_;
  bool console_;
  std::vector<char> buffer_;
};

}  // namespace querlo::cli
