#include "cli/cli_commands.h"

#include <istream>
#include <ostream>

#include "build_settings.h"
#include "cli/cli_host.h"
#include "cli/cli_options.h"
#include "cli/cli_platform.h"
#include "globals.h"
#include "links/bar_members.h"
#include "links/legacy_code_page_iconv.h"
#include "links/link_reader.h"
#include "links/list_items.h"
#include "links/url_builder.h"
#include "platform/file_system.h"

namespace querlo::cli {

namespace {

constexpr const char* kNoEngineText = "No Specific Search Engine Selected";

std::string Join(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) joined += (joined.empty() ? "" : " ") + word;
  return joined;
}

// The bar's state and controls for one run.
struct Session {
  Session(const Options& options, std::ostream& error_stream, std::istream& in, bool interactive,
          const LegacyCodePage& legacy_code_page)
      : err(error_stream),
        legacy(legacy_code_page),
        ui(error_stream, in, options.answer, interactive),
        terms(Join(options.terms)) {
    globals.link_file = options.link_file;
    // The bar's click handling does its work here; on the terminal there is none to do, but
    // the flag is honoured the same way: whatever the click, it is lowered.
    list.SetClickHandler([this] { globals.suppress_click = false; });
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  std::ostream& err;
  const LegacyCodePage& legacy;
  TerminalUi ui;
  StdFileSystem files;
  HeadlessList list;
  HeadlessLabel label;
  HeadlessText terms;
  Globals globals;
  BarMembers members;
  LinkHost host{ui, files, list, label, globals, members, legacy};
};

// The bar says nothing when a listing cannot read the file; a terminal user needs to know.
bool Listed(Session& s, bool read) {
  if (!read) s.err << "querlo-links: cannot read " << s.globals.link_file << '\n';
  return read && !s.ui.ShowedFailure();
}

// Picks an item as the user would: the selection changes and the list's Click runs.
bool PickItem(Session& s, const Pick& pick, int first, const char* what) {
  int found = -1;
  if (pick.index) {
    if (*pick.index < s.list.Count()) found = *pick.index;
  } else {
    for (int i = first; i < s.list.Count() && found < 0; ++i)
      if (s.list.Item(i) == *pick.text) found = i;
  }
  if (found < 0) {
    s.err << "querlo-links: no " << what
          << (pick.index ? " at index " + std::to_string(*pick.index)
                         : " named '" + *pick.text + "'")
          << '\n';
    return false;
  }
  s.list.SetSelectedIndex(found);
  return true;
}

// Lists the categories and picks one as the user would; false when there is none to pick.
bool PickCategory(Session& s, const Options& options) {
  return Listed(s, LoadCategories(s.host)) && PickItem(s, options.category, 0, "category");
}

int Categories(Session& s, std::ostream& out) {
  const bool ok = Listed(s, LoadCategories(s.host));
  for (int i = 0; i < s.list.Count(); ++i) out << s.list.Item(i) << '\n';
  return ok ? 0 : 1;
}

int Engines(Session& s, const Options& options, std::ostream& out) {
  if (!PickCategory(s, options)) return 1;
  if (s.list.SelectedIndex() == 0) {
    s.err << "querlo-links: " << kHomePageItem << " is no category; it has no engines\n";
    return 1;
  }
  const bool ok = Listed(s, LoadEngines(s.host));
  if (s.list.Item(0) == kUpToCategoriesItem) {
    for (int i = 1; i < s.list.Count(); ++i)
      out << s.list.Item(i) << '\t' << s.members.Description(i) << '\n';
  }
  return ok ? 0 : 1;
}

// GO: builds, prints and, if asked, opens the address.
int Go(Session& s, const Options& options, std::ostream& out) {
  const std::string url = BuildUrl(s.host, s.terms);
  if (url.empty()) {
    if (!s.ui.ShowedAnything()) s.err << "querlo-links: nothing to open\n";
    return 1;
  }
  out << url << '\n' << std::flush;
  if (options.open) {
    const std::string why = OpenWithDesktop(url);
    if (!why.empty()) {
      s.err << "querlo-links: " << why << '\n';
      return 1;
    }
  }
  return 0;
}

int Url(Session& s, const Options& options, std::ostream& out) {
  if (!PickCategory(s, options)) return 1;
  // Item 0 of category mode is the home page entry: GO opens the home page, no engine needed.
  if (s.list.SelectedIndex() == 0) {
    if (!options.engine.Given()) return Go(s, options, out);
    s.err << "querlo-links: " << kHomePageItem << " is no category; it has no engines\n";
    return 1;
  }
  if (!options.engine.Given()) {
    s.err << "querlo-links: --engine or --engine-at is needed\n" << kUsage;
    return 2;
  }
  if (!Listed(s, LoadEngines(s.host)) || !PickItem(s, options.engine, 0, "engine")) return 1;
  // GO's guard: "UP TO CATEGORIES" is no engine, and GO does not build for it.
  if (s.list.SelectedIndex() == 0) {
    s.ui.MessageBox(MsgIcon::Information, MsgButtons::Ok, kProductName, kNoEngineText);
    return 1;
  }
  return Go(s, options, out);
}

constexpr const char* kHelp =
    "\n"
    "Reads a Querlo link file the way the query bar does.\n"
    "  categories  the list in category mode, one item a line, item 0 first\n"
    "  engines     the engines of the picked category: NAME, a tab, its description\n"
    "  url         the address GO would open for the picked engine and TERMS\n"
    "--category TEXT picks the first item of the category list equal to TEXT, --category-at N\n"
    "the item N (1 is the first category). Item 0, \"Querlo Home Page\", needs no engine: url\n"
    "then prints the home page address, as GO does. --engine and --engine-at pick in the engine\n"
    "list, where item 0 is \"UP TO CATEGORIES\". TERMS are joined with single blanks. With no\n"
    "terms, --yes or --no answers the question about empty terms; else it is asked on the\n"
    "terminal, or answered Yes when there is none. --open also opens the address with\n"
    "xdg-open.\n"
    "LINKFILE may be UTF-8 (with or without a byte-order mark) or UTF-16 with a byte-order\n"
    "mark; any other file is read in the legacy code page N of --legacy-codepage (default\n"
    "1252, Western European). Everything is printed as UTF-8.\n"
    "Messages go to standard error as TITLE: TEXT. Exit status: 0 done, 1 a failure was\n"
    "reported or there is nothing to open, 2 a usage error.\n";

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           std::istream& in, bool interactive) {
  Options options;
  std::string error;
  if (!ParseOptions(args, options, error)) {
    err << "querlo-links: " << error << '\n' << kUsage;
    return 2;
  }
  if (options.command == Command::Help) {
    out << kUsage << kHelp;
    return 0;
  }
  if (options.command == Command::Version) {
    out << kVersion << '\n';
    return 0;
  }
  const auto legacy = IconvCodePage::Open(options.legacy_code_page);
  if (!legacy) {
    err << "querlo-links: no converter for code page " << options.legacy_code_page << '\n'
        << kUsage;
    return 2;
  }
  Session session(options, err, in, interactive, *legacy);
  switch (options.command) {
    case Command::Categories:
      return Categories(session, out);
    case Command::Engines:
      return Engines(session, options, out);
    default:
      return Url(session, options, out);
  }
}

}  // namespace querlo::cli
