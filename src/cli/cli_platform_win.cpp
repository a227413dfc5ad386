// windows.h first: shellapi.h depends on it.
#include <windows.h>

#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

#include "cli/cli_platform.h"

namespace querlo::cli {

bool StdinIsTerminal() {
  return _isatty(_fileno(stdin)) != 0;
}

std::string OpenWithDesktop(const std::string& address) {
  // ShellExecuteA reports success with a value above 32.
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result > 32) return {};
  return "the shell could not open the address (error " + std::to_string(result) + ")";
}

}  // namespace querlo::cli
