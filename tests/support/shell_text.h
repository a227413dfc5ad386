// What the tests that run querlo-links as a script need: a file's bytes, and a word
// quoted for the POSIX shell.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace querlo::testing_shell {

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace querlo::testing_shell
