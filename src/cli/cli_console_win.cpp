#include "cli/cli_console_win.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/wide_text_win.h"

namespace querlo::cli {

namespace {

// Consoles before Windows 8 refuse a single write of more than about 64 KiB.
constexpr DWORD kConsoleChunk = 8 * 1024;

bool IsHighSurrogate(wchar_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}

// How many bytes at the end of `text` begin a UTF-8 character that is not finished there.
std::size_t UnfinishedUtf8(const char* text, std::size_t size) {
  for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
    const auto byte = static_cast<unsigned char>(text[size - back]);
    if (byte < 0x80) return 0;
    if (byte >= 0xC0) {
      const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
      return length > back ? back : 0;
    }
  }
  return 0;
}

}  // namespace

HandleBuffer::HandleBuffer(HANDLE handle, std::size_t bytes)
    // Room for an unfinished character kept back (3 bytes) and one more byte at least.
    : handle_(handle), buffer_(std::max<std::size_t>(bytes, 4)) {
  DWORD mode = 0;
  console_ = handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

HandleBuffer::~HandleBuffer() {
  WriteOut(true);
}

HandleBuffer::int_type HandleBuffer::overflow(int_type c) {
  if (!WriteOut(false)) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int HandleBuffer::sync() {
  return WriteOut(false) ? 0 : -1;
}

bool HandleBuffer::WriteOut(bool all) {
  const auto size = static_cast<std::size_t>(pptr() - pbase());
  const std::size_t kept = console_ && !all ? UnfinishedUtf8(pbase(), size) : 0;
  const bool written =
      console_ ? WriteConsoleText(pbase(), size - kept) : WriteBytes(pbase(), size - kept);
  std::memmove(buffer_.data(), pbase() + size - kept, kept);
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  pbump(static_cast<int>(kept));
  return written;
}

bool HandleBuffer::WriteConsoleText(const char* text, std::size_t size) {
  const std::wstring wide = WideFromUtf8(std::string_view(text, size));
  std::size_t at = 0;
  while (at < wide.size()) {
    auto chunk = static_cast<DWORD>(std::min<std::size_t>(wide.size() - at, kConsoleChunk));
    // A character of two UTF-16 units is written whole.
    if (chunk > 1 && at + chunk < wide.size() && IsHighSurrogate(wide[at + chunk - 1])) --chunk;
    DWORD done = 0;
    if (!WriteConsoleW(handle_, wide.data() + at, chunk, &done, nullptr) || done == 0) return false;
    at += done;
  }
  return true;
}

bool HandleBuffer::WriteBytes(const char* bytes, std::size_t size) {
  while (size > 0) {
    DWORD done = 0;
    if (handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE ||
        !WriteFile(handle_, bytes, static_cast<DWORD>(size), &done, nullptr) || done == 0)
      return false;
    bytes += done;
    size -= done;
  }
  return true;
}

}  // namespace querlo::cli
