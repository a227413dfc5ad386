// The default web browser as the system registers it: the command that opens https
// addresses, and a way to start a program with a command line of our own.
#pragma once

#include <optional>
#include <string>

namespace querlo {

class DefaultBrowser {
 public:
  virtual ~DefaultBrowser() = default;
  // The open command of the program that handles https addresses, in UTF-8 and with any
  // environment variables expanded; none when no handler is registered.
  virtual std::optional<std::string> HttpsOpenCommand() const = 0;
  // Starts `program` with `command_line` (its argument 0 included), directly, never through
  // a shell. Both in UTF-8. True when the process was started.
  virtual bool StartProcess(const std::string& program, const std::string& command_line) const = 0;
};

}  // namespace querlo
