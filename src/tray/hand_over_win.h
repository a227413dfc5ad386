// The command line's terms on Windows: read as CommandLineToArgvW splits them, and handed to
// the running Querlo's tray window as WM_COPYDATA (the rules in hand_over.h).
#pragma once

#include <string>

namespace querlo {

// The terms of this process's command line, in UTF-8; empty without any.
std::string CommandLineTerms();

// False, with the reason on standard error, for terms that RefuseTerms refuses.
bool TermsAccepted(const std::string& terms);

// Offers the UTF-8 terms to the running Querlo until it takes them, for up to
// kHandOverMilliseconds: while it is starting, or busy with its menu or a dialog, it has no
// window or refuses them. Returns the process's exit status (hand_over.h): kTermsTaken, else
// kTermsNotTaken or, when the running Querlo did not answer at all, kTermsMayStillBeSearched,
// with a line on standard error.
int HandOver(const std::string& terms);

// UTF-8 in the program's own code page, which its strings are kept in.
std::string ProgramTextFromUtf8(const std::string& text);

}  // namespace querlo
