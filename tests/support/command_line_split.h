// A command line split as CommandLineToArgvW splits it, for the tests of the command lines the
// program builds: the program name first (up to the next quote when it starts with one, else
// up to the first blank or tab, backslashes as they are), then the arguments by the backslash
// and quote rules. "" inside quotes gives a quote. The Windows tests hold it to Windows' own.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace querlo {

namespace command_line_split {

constexpr std::size_t npos = std::string_view::npos;
constexpr std::string_view kSeparators = " \t";

// Appends one argument read by the backslash and quote rules from `at` on; returns where it
// ended (at a blank or tab outside quotes, or the end).
inline std::size_t ReadArgument(std::string_view line, std::size_t at, std::string& argument) {
  bool quoted = false;
  while (at < line.size()) {
    const char c = line[at];
    if (!quoted && kSeparators.find(c) != npos) break;
    if (c == '\\') {
      const std::size_t run = std::min(line.find_first_not_of('\\', at), line.size()) - at;
      at += run;
      const bool before_quote = at < line.size() && line[at] == '"';
      argument.append(before_quote ? run / 2 : run, '\\');
      if (before_quote && run % 2 == 1) {
        argument += '"';
        ++at;
      }
      continue;
    }
    if (c == '"') {
      if (quoted && at + 1 < line.size() && line[at + 1] == '"') {
        argument += '"';
        at += 2;
        continue;
      }
      quoted = !quoted;
      ++at;
      continue;
    }
    argument += c;
    ++at;
  }
  return at;
}

}  // namespace command_line_split

inline std::vector<std::string> SplitCommandLine(std::string_view command_line) {
  using command_line_split::kSeparators;
  using command_line_split::npos;
  std::vector<std::string> arguments(1);
  std::size_t at = 0;
  if (!command_line.empty() && command_line[0] == '"') {
    const std::size_t close = command_line.find('"', 1);
    arguments[0] = std::string(command_line.substr(1, close == npos ? npos : close - 1));
    at = close == npos ? command_line.size() : close + 1;
  } else {
    at = std::min(command_line.find_first_of(kSeparators), command_line.size());
    arguments[0] = std::string(command_line.substr(0, at));
  }
  while ((at = command_line.find_first_not_of(kSeparators, at)) != npos) {
    arguments.emplace_back();
    at = command_line_split::ReadArgument(command_line, at, arguments.back());
  }
  return arguments;
}

}  // namespace querlo
