// Windows where Ctrl+C interrupts: terminals and SSH clients, which would stop the command they
// run (on another machine, for an SSH client) instead of copying. They get no keys from the
// selection hotkey; what they copied themselves is taken from the clipboard.
#pragma once

#include <string>

#include "platform/clipboard.h"

namespace querlo {

// The user's own entries, added to the built-in ones: System/no-copy.
constexpr const char* kNoCopyKey = "no-copy";

// True when the window's class or its program's file name is a known terminal, or is named in
// `user_list`: names separated by ';', matched without regard to ASCII case. A program matches
// with or without its ".exe"; an entry ending in '*' matches every name that starts with the
// rest.
bool IsTerminal(const FrontWindow& front, const std::string& user_list);

}  // namespace querlo
