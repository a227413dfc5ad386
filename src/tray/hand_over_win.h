// The command line's terms on Windows: read as CommandLineToArgvW splits them, and handed to
// the running Querlo's tray window as WM_COPYDATA (the rules in hand_over.h).
#pragma once

#include <string>

namespace querlo {

// The terms of this process's command line, in UTF-8; empty without any.
std::string CommandLineTerms();

// Offers the UTF-8 terms to the running Querlo until it takes them, for up to
// kHandOverMilliseconds: while it is starting, or busy with its menu or a dialog, it has no
// window or refuses them. Returns the process's exit status: 0 once they were taken, else 1,
// with a line on standard error.
int HandOver(const std::string& terms);

// UTF-8 in the program's own code page, which its strings are kept in.
std::string ProgramTextFromUtf8(const std::string& text);

}  // namespace querlo
