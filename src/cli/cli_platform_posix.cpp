/*
 * Supplies the command line program with its system services on a POSIX desktop: streams,
 * arguments, file access, code page decoding, icon folders and the handing of an address to the
 * desktop. The functions do not depend on each other and need no order of calls. Failures come
 * back as values: a folder that cannot be found is an empty name, and opening an address returns a
 * text that is empty on success.
 */
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "cli/cli_platform.h"
#include "import/keyword_database_sqlite.h"
#include "links/legacy_code_page_iconv.h"

extern char** environ;

namespace querlo::cli {

std::unique_ptr<FileSaver> OpenFileSaver() {
  return std::make_unique<PosixFileSaver>();
}

std::unique_ptr<import::KeywordDatabase> OpenKeywordDatabase() {
  return std::make_unique<import::SystemKeywordDatabase>();
}

std::vector<std::string> Arguments(int argc, char** argv) {
  // With argc 0 there is no program name to skip; the range is then empty instead of starting
  // beyond its end.
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::ostream& StandardOutput() {
  return std::cout;
}

std::ostream& StandardError() {
  return std::cerr;
}

bool StdinIsTerminal() {
  return ::isatty(STDIN_FILENO) == 1;
}

const FileSystem& Files() {
  static const StdFileSystem files;
  return files;
}

const FileSaver& Saver() {
  static const PosixFileSaver saver;
  return saver;
}

std::unique_ptr<LegacyCodePage> OpenLegacyCodePage(int number) {
  return IconvCodePage::Open(number);
}

std::string OwnIconFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  // The error_code overload reports an unreadable link instead of throwing.
  if (error) return {};
  return (program.parent_path() / "icons").string();
}

// The XDG base directory rules: a relative XDG_CACHE_HOME is ignored.
std::string IconCacheFolder() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache != nullptr && cache[0] == '/') return std::string(cache) + "/querlo/icons";
  const char* home = std::getenv("HOME");
  // Without an absolute HOME the name stays empty, so that no cache path relative to the current
  // folder is formed.
  if (home == nullptr || home[0] != '/') return {};
  return std::string(home) + "/.cache/querlo/icons";
}

std::string OpenWithDesktop(const std::string& address) {
  // posix_spawnp wants writable argument strings; copies keep `address` untouched.
  std::string program = "xdg-open";
  std::string argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  const int error = ::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) return "cannot start xdg-open: " + std::string(std::strerror(error));
  int status = 0;
  // A signal may interrupt the wait; waiting again keeps the exit status from being lost and the
  // child from staying unreaped.
  while (::waitpid(child, &status, 0) == -1) {
    if (errno != EINTR) return "cannot wait for xdg-open: " + std::string(std::strerror(errno));
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  // WEXITSTATUS has a meaning only after a normal exit.
  if (WIFEXITED(status))
    return "xdg-open failed with exit status " + std::to_string(WEXITSTATUS(status));
  return "xdg-open ended abnormally";
}

}  // namespace querlo::cli
