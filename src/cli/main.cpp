/*
 * Hands the platform's arguments and streams to RunCli and returns its status to the system.
 */
#include <iostream>
#include <ostream>

#include "cli/cli_commands.h"
#include "cli/cli_platform.h"

int main(int argc, char** argv) {
  using namespace querlo::cli;
  const int status =
      RunCli(Arguments(argc, argv), StandardOutput(), StandardError(), std::cin, StdinIsTerminal());
  StandardError().flush();
  return status;
}
