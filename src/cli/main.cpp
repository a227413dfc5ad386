#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "cli/cli_platform.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return querlo::cli::RunCli(args, std::cout, std::cerr, std::cin, querlo::cli::StdinIsTerminal());
}
