// The command line of querlo-links.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/cli_host.h"

namespace querlo::cli {

enum class Command {
  Categories,
  Engines,
  Url,
  Urls,
  Check,
  Keywords,
  Suggest,
  CheckSuggest,
  Icons,
  Import,
  Add,
  Discover,
  Help,
  Version
};

// An item picked by its text (the first equal item) or by its list index.
struct Pick {
  std::optional<std::string> text;
  std::optional<int> index;
  bool Given() const { return text || index; }
};

// The engine that add writes, and the words that discover looks for in a results address.
struct NewEngineOptions {
  std::optional<std::string> name, url_template, keyword, category, description, words;
};

struct Options {
  Command command = Command::Help;
  std::string link_file;
  Pick category;
  Pick engine;
  Answer answer = Answer::Ask;
  bool open = false;
  bool fetch = false;           // icons: fill the cache
  bool json = false;            // one JSON document on standard output instead of lines
  int legacy_code_page = 1252;  // for link files that are neither UTF-8 nor UTF-16
  std::vector<std::string> terms;
  std::optional<std::string> suggest_file;  // suggest: the user's entries; else built-in only
  std::string source;                       // import: the file read
  std::optional<std::string> from;          // import: its kind, else guessed from the file
  std::string address;                      // discover
  NewEngineOptions engine_fields;           // add and discover
};

// False on a usage error, with `error` saying what is wrong.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error);

extern const char* const kUsage;

}  // namespace querlo::cli
