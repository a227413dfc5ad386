// The bytes of a fixture link file, exactly as stored.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace querlo::testing_bar {

inline std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(QUERLO_FIXTURES) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace querlo::testing_bar
