// What the command-line companion needs of its operating system, kept apart from the rest.
#pragma once

#include <string>

namespace querlo::cli {

// True when standard input is an interactive terminal, so a question can be asked there.
bool StdinIsTerminal();

// Opens the address with the desktop's opener, started directly with the address as its one
// argument (never through a shell, so no character of the address is interpreted). Returns
// an empty text on success, else why it failed.
std::string OpenWithDesktop(const std::string& address);

}  // namespace querlo::cli
