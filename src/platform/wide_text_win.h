// Text between the program's strings and Windows' wide (...W) calls.
//
// The program's strings are in the process's ANSI code page, which the manifest makes UTF-8 on
// Windows 10 version 1903 and later; before, it is the locale's legacy code page, and the link
// file's texts stay in it. The program's own literals are UTF-8 everywhere: shown through an
// ...A call on a legacy code page, "\u00a9" would read as two characters ("Â©").
#pragma once

#include <string>
#include <string_view>

namespace querlo {

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);
// From the process's ANSI code page.
std::wstring WideFromAnsi(std::string_view text);
// In the process's ANSI code page: a character it lacks becomes the system's default one.
std::string AnsiFromWide(std::wstring_view text);

}  // namespace querlo
