/*
 * Turns the argument list into an Options value, or into one error text. The first argument must
 * be the command, since it decides which options are known and what the plain arguments mean. A
 * Parser then takes the rest from left to right, moving a shared position past each option's
 * value, and Finish checks what only the whole list can show. The first error stops the loop and
 * is the one reported.
 */
#include "cli/cli_options.h"

namespace querlo::cli {

// Written by hand, not derived from the parser: a change to ParseCommand, TakeField or TakeOption
// has to be made here as well.
const char* const kUsage =
    "usage: querlo-links categories LINKFILE [--json]\n"
    "       querlo-links engines LINKFILE (--category TEXT | --category-at N) [--json]\n"
    "       querlo-links url LINKFILE (--category TEXT | --category-at N)\n"
    "                    (--engine TEXT | --engine-at N) [--yes | --no] [--open] [--json]\n"
    "                    [--] [TERMS...]\n"
    "       querlo-links url LINKFILE [--yes | --no] [--open] [--json] [--] !KEY TERMS...\n"
    "       querlo-links urls LINKFILE [--category TEXT | --category-at N] [--yes | --no]\n"
    "                    [--json] [--] [TERMS...]\n"
    "       querlo-links check LINKFILE [--json]\n"
    "       querlo-links keywords LINKFILE [--json]\n"
    "       querlo-links suggest LINKFILE [(--category TEXT | --category-at N)\n"
    "                    (--engine TEXT | --engine-at N)] [--suggest-file PATH] [--json]\n"
    "                    [--] TERMS...\n"
    "       querlo-links check-suggest SUGGESTFILE [--json]\n"
    "       querlo-links icons LINKFILE [--fetch] [--json]\n"
    "       querlo-links import LINKFILE SOURCE [--from bangs|chrome|opensearch] [--json]\n"
    "       querlo-links add LINKFILE --name N --template T [--keyword K] [--category C]\n"
    "                    [--description D] [--json]\n"
    "       querlo-links discover ADDRESS [--words W] [--json]\n"
    "       querlo-links --help | --version\n"
    "       every command that reads LINKFILE also takes [--legacy-codepage N]\n";

namespace {

// A list index: decimal digits only, no sign, well within int.
bool ParseIndex(const std::string& text, int& index) {
  // Nine digits reach at most 999999999, which fits a 32-bit int, so std::stoi cannot throw for
  // range; "1234567890" is refused although it would fit. Leading zeros pass: "007" gives 7. On
  // failure `index` keeps its value.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  index = std::stoi(text);
  return true;
}

bool ParseCommand(const std::string& word, Command& command) {
  if (word == "--help" || word == "-h")
    command = Command::Help;
  else if (word == "--version")
    command = Command::Version;
  else if (word == "categories")
    command = Command::Categories;
  else if (word == "engines")
    command = Command::Engines;
  else if (word == "url")
    command = Command::Url;
  else if (word == "urls")
    command = Command::Urls;
  else if (word == "check")
    command = Command::Check;
  else if (word == "keywords")
    command = Command::Keywords;
  else if (word == "suggest")
    command = Command::Suggest;
  else if (word == "check-suggest")
    command = Command::CheckSuggest;
  else if (word == "icons")
    command = Command::Icons;
  else if (word == "import")
    command = Command::Import;
  else if (word == "add")
    command = Command::Add;
  else if (word == "discover")
    command = Command::Discover;
  else
    return false;
  return true;
}

// Fills the caller's Options in place, so its `command` must be set before the first Take, and
// after an error the Options may be half filled.
class Parser {
 public:
  explicit Parser(Options& options) : options_(options) {}

  // Takes the argument at `at`, and its value after it if it has one.
  void Take(const std::vector<std::string>& args, std::size_t& at);
  // The combination as a whole; call once every argument is taken.
  void Finish();
  const std::string& Error() const { return error_; }

 private:
  // `value` is the argument after the option, or null when the option comes last. A branch that
  // uses it must also advance `at`, or the value would be taken again as an argument of its own.
  void TakeOption(const std::string& name, const std::string* value, std::size_t& at);
  void SetPick(Pick& pick, const std::string& name, const std::string& value, bool by_index);
  bool TakeField(const std::string& name, const std::string* value, std::size_t& at);
  // Keeps the first reason only. Finish runs even after a failed Take: for `engines --bogus` the
  // unknown option is reported, not the LINKFILE that Finish then misses.
  void Fail(const std::string& why) {
    if (error_.empty()) error_ = why;
  }

  Options& options_;
  std::string error_;
  // Kept apart from the text itself, so an empty first argument still counts as the file or
  // address.
  bool have_file_ = false;
  bool terms_only_ = false;
};

void Parser::Take(const std::vector<std::string>& args, std::size_t& at) {
  const std::string& arg = args[at];
  if (!terms_only_ && arg == "--") {
    // The first "--" is dropped and ends the options for good; a later one is a plain argument, so
    // `url F -- -- x` has the terms "--" and "x".
    terms_only_ = true;
  } else if (!terms_only_ && arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
    // The next argument is handed over whatever it looks like: `--category --json` picks a
    // category named "--json". Arguments with a single dash, such as "-x", do not get here and
    // count as plain ones.
    TakeOption(arg, at + 1 < args.size() ? &args[at + 1] : nullptr, at);
  } else if (!have_file_) {
    (options_.command == Command::Discover ? options_.address : options_.link_file) = arg;
    have_file_ = true;
  } else if (options_.command == Command::Url || options_.command == Command::Urls ||
             options_.command == Command::Suggest) {
    options_.terms.push_back(arg);
  } else if (options_.command == Command::Import && options_.source.empty() && !arg.empty()) {
    // Finish reads an empty source as a missing one, so an empty argument is not accepted here and
    // is reported as unexpected, as is a second source.
    options_.source = arg;
  } else {
    Fail("unexpected argument '" + arg + "'");
  }
}

// The fields of add's engine and discover's words, each given once.
bool Parser::TakeField(const std::string& name, const std::string* value, std::size_t& at) {
  NewEngineOptions& fields = options_.engine_fields;
  std::optional<std::string>* field = nullptr;
  if (options_.command == Command::Add) {
    if (name == "--name") field = &fields.name;
    if (name == "--template") field = &fields.url_template;
    if (name == "--keyword") field = &fields.keyword;
    if (name == "--category") field = &fields.category;
    if (name == "--description") field = &fields.description;
  } else if (options_.command == Command::Discover && name == "--words") {
    field = &fields.words;
  }
  // False means that the option is not one of this command's fields, and TakeOption goes on with
  // it. Once a field matches, the answer is true even after an error, so that the option is not
  // looked up a second time.
  if (field == nullptr) return false;
  if (value == nullptr) {
    Fail(name + " needs a value");
  } else if (*field) {
    Fail(name + " is given twice");
  } else {
    *field = *value;
    ++at;
  }
  return true;
}

void Parser::TakeOption(const std::string& name, const std::string* value, std::size_t& at) {
  // Has to come first: add's --category is a text for the new engine, while the --category handled
  // below is a pick from the list, which add does not have.
  if (TakeField(name, value, at)) return;
  const bool suggest = options_.command == Command::Suggest;
  const bool url = options_.command == Command::Url;
  const bool urls = options_.command == Command::Urls;
  const bool picks = url || urls || suggest || options_.command == Command::Engines;
  const bool category = name == "--category" || name == "--category-at";
  const bool engine = name == "--engine" || name == "--engine-at";
  // An option is matched together with its command, so one that belongs elsewhere, such as
  // --engine with `urls`, falls through to the unknown option at the end.
  if ((category && picks) || (engine && (url || suggest))) {
    if (value == nullptr) return Fail(name + " needs a value");
    ++at;
    // The suffix tells the two forms apart: "--category-at" ends in "-at" and is read as an index,
    // "--category" as a text.
    SetPick(category ? options_.category : options_.engine, name, *value,
            name.size() > 3 && name.compare(name.size() - 3, 3, "-at") == 0);
  } else if (name == "--suggest-file" && suggest) {
    if (value == nullptr) return Fail(name + " needs a value");
    if (options_.suggest_file) return Fail(name + " is given twice");
    options_.suggest_file = *value;
    ++at;
  } else if ((name == "--yes" || name == "--no") && (url || urls)) {
    // Any earlier answer is refused, so giving --yes twice fails too.
    if (options_.answer != Answer::Ask) return Fail("give --yes or --no, not both");
    options_.answer = name == "--yes" ? Answer::Yes : Answer::No;
  } else if (name == "--open" && url) {
    options_.open = true;
  } else if (name == "--fetch" && options_.command == Command::Icons) {
    options_.fetch = true;
  } else if (name == "--from" && options_.command == Command::Import) {
    if (value == nullptr) return Fail(name + " needs a value");
    if (options_.from) return Fail(name + " is given twice");
    // KindOf in the import command tests for two of these words and takes anything else as the
    // third, so a new word must be added there too.
    if (*value != "bangs" && *value != "chrome" && *value != "opensearch")
      return Fail(name + " needs bangs, chrome or opensearch, not '" + *value + "'");
    options_.from = *value;
    ++at;
  } else if (name == "--json") {
    options_.json = true;
  } else if (name == "--legacy-codepage") {
    if (value == nullptr) return Fail(name + " needs a value");
    ++at;
    // Zero parses as an index but is refused as a code page. Given more than once, the last number
    // holds.
    if (!ParseIndex(*value, options_.legacy_code_page) || options_.legacy_code_page == 0)
      return Fail(name + " needs a code page number, not '" + *value + "'");
  } else {
    Fail("unknown option '" + name + "'");
  }
}

void Parser::SetPick(Pick& pick, const std::string& name, const std::string& value, bool by_index) {
  // Text and index share one pick, so `--category Web --category-at 2` is refused. An empty text
  // counts as given.
  if (pick.Given()) return Fail(name + ": the item is already picked");
  if (!by_index) {
    pick.text = value;
    return;
  }
  int index = 0;
  // Only the form is checked; whether the list has such an item cannot be known before the link
  // file is read.
  if (!ParseIndex(value, index)) return Fail(name + " needs a list index, not '" + value + "'");
  pick.index = index;
}

void Parser::Finish() {
  if (options_.command == Command::Help || options_.command == Command::Version) return;
  if (!have_file_)
    return Fail(options_.command == Command::Discover ? "no ADDRESS given" : "no LINKFILE given");
  // Asks only whether the two options were given; an empty value gets past this check.
  if (options_.command == Command::Add &&
      (!options_.engine_fields.name || !options_.engine_fields.url_template))
    return Fail("add needs --name and --template");
  if (options_.command == Command::Engines && !options_.category.Given())
    return Fail("--category or --category-at is needed");
  if (options_.command == Command::Import && options_.source.empty())
    return Fail("no SOURCE given");
  // Whether url needs a category depends on a keyword in its terms, and whether it needs an
  // engine on the category picked: both checked as the file is read.
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
  // Starts from the defaults, so nothing from an earlier call stays behind in a reused Options.
  options = Options();
  error.clear();
  if (args.empty()) {
    error = "no command given";
    return false;
  }
  if (!ParseCommand(args[0], options.command)) {
    error = "unknown command '" + args[0] + "'";
    return false;
  }
  const bool takes_arguments =
      options.command != Command::Help && options.command != Command::Version;
  if (!takes_arguments && args.size() > 1) {
    error = "unexpected argument '" + args[1] + "'";
    return false;
  }
  Parser parser(options);
  // Take leaves `at` on the last argument it used, and the loop's own step moves on from there.
  for (std::size_t at = 1; at < args.size() && parser.Error().empty(); ++at) parser.Take(args, at);
  parser.Finish();
  error = parser.Error();
  return error.empty();
}

}  // namespace querlo::cli
