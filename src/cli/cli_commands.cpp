#include "cli/cli_commands.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "build_settings.h"
#include "cli/cli_host.h"
#include "cli/cli_options.h"
#include "cli/cli_output.h"
#include "cli/cli_platform.h"
#include "globals.h"
#include "links/bar_members.h"
#include "links/legacy_code_page_iconv.h"
#include "links/link_check.h"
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

// The item a pick names, or -1. A text names the first item that prints as it does.
int FindItem(const Session& s, const Pick& pick, int first) {
  if (pick.index) return *pick.index < s.list.Count() ? *pick.index : -1;
  for (int i = first; i < s.list.Count(); ++i)
    if (Escape(s.list.Item(i)) == *pick.text) return i;
  return -1;
}

// Picks an item as the user would: the selection changes and the list's Click runs.
bool PickItem(Session& s, const Pick& pick, int first, const char* what) {
  const int found = FindItem(s, pick, first);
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

nlohmann::json Item(int index, const std::string& name) {
  return {{"index", index}, {"name", name}};
}

int Categories(Session& s, const Options& options, std::ostream& out) {
  const bool ok = Listed(s, LoadCategories(s.host));
  if (options.json) {
    nlohmann::json items = nlohmann::json::array();
    for (int i = 0; i < s.list.Count(); ++i) items.push_back(Item(i, s.list.Item(i)));
    WriteJson(out, {{"categories", items}});
  } else {
    for (int i = 0; i < s.list.Count(); ++i) out << Escape(s.list.Item(i)) << '\n';
  }
  return ok ? 0 : 1;
}

// The engines listed, each with the template GO would take from its line.
nlohmann::json EnginesJson(Session& s) {
  nlohmann::json engines = nlohmann::json::array();
  for (int i = 1; i < s.list.Count(); ++i) {
    nlohmann::json engine = Item(i, s.list.Item(i));
    engine["description"] = s.members.Description(i);
    const auto url_template = LookupTemplate(s.host, i);
    engine["template"] = url_template ? nlohmann::json(*url_template) : nlohmann::json();
    engines.push_back(engine);
  }
  return engines;
}

int Engines(Session& s, const Options& options, std::ostream& out) {
  if (!PickCategory(s, options)) return 1;
  const int category = s.list.SelectedIndex();
  const std::string category_name = s.list.Item(category);
  if (category == 0) {
    s.err << "querlo-links: " << kHomePageItem << " is no category; it has no engines\n";
    return 1;
  }
  const bool ok = Listed(s, LoadEngines(s.host));
  if (s.list.Item(0) != kUpToCategoriesItem) return 1;
  if (options.json) {
    WriteJson(out, {{"category", Item(category, category_name)},
                    {"header_line", s.members.category_line},
                    {"engines", EnginesJson(s)}});
    return ok && !s.ui.ShowedFailure() ? 0 : 1;
  }
  for (int i = 1; i < s.list.Count(); ++i)
    out << Escape(s.list.Item(i)) << '\t' << Escape(s.members.Description(i)) << '\n';
  return ok ? 0 : 1;
}

// Why an address must not go to the opener, or nothing.
const char* Unopenable(const std::string& url) {
  // The opener takes its argument as a C string: a NUL would cut it short, so it would open
  // another address than the one printed.
  if (url.find('\0') != std::string::npos)
    return "the address holds a NUL byte, which would cut it short; not opened";
  // xdg-open takes no "--", so this is the only way to keep it from reading an option.
  if (url[0] == '-')
    return "the address begins with '-', which would be taken for an option; "
           "not opened";
  return nullptr;
}

// GO: builds, prints and, if asked, opens the address.
int Go(Session& s, const Options& options, nlohmann::json picked, std::ostream& out) {
  const std::string url = BuildUrl(s.host, s.terms);
  if (url.empty()) {
    if (!s.ui.ShowedAnything()) s.err << "querlo-links: nothing to open\n";
    return 1;
  }
  if (options.json) {
    if (picked.contains("engine")) {
      const auto url_template = LookupTemplate(s.host, s.list.SelectedIndex());
      picked["engine"]["template"] = url_template ? *url_template : std::string();
    }
    picked["address"] = url;
    WriteJson(out, picked);
  } else {
    out << url << '\n';
  }
  // Nothing is opened that the caller could not see.
  if (!out.flush()) return 1;
  if (options.open) {
    if (const char* why = Unopenable(url)) {
      s.err << "querlo-links: " << why << '\n';
      return 1;
    }
    const std::string why = OpenWithDesktop(url);
    if (!why.empty()) {
      s.err << "querlo-links: " << why << '\n';
      return 1;
    }
  }
  return 0;
}

int Url(Session& s, const Options& options, std::ostream& out) {
  const bool listed = Listed(s, LoadCategories(s.host));
  // Item 0 of category mode is the home page entry: GO opens the home page with no engine and
  // without the file, which the bar offers even when the file is missing.
  if (FindItem(s, options.category, 0) == 0) {
    if (options.engine.Given()) {
      s.err << "querlo-links: " << kHomePageItem << " is no category; it has no engines\n";
      return 1;
    }
    s.list.SetSelectedIndex(0);
    return Go(s, options, {{"category", Item(0, kHomePageItem)}}, out);
  }
  if (!listed || !PickItem(s, options.category, 0, "category")) return 1;
  if (!options.engine.Given()) {
    s.err << "querlo-links: --engine or --engine-at is needed\n" << kUsage;
    return 2;
  }
  nlohmann::json picked = {
      {"category", Item(s.list.SelectedIndex(), s.list.Item(s.list.SelectedIndex()))}};
  if (!Listed(s, LoadEngines(s.host)) || !PickItem(s, options.engine, 0, "engine")) return 1;
  // GO's guard: "UP TO CATEGORIES" is no engine, and GO does not build for it.
  const int engine = s.list.SelectedIndex();
  if (engine == 0) {
    s.ui.MessageBox(MsgIcon::Information, MsgButtons::Ok, kProductName, kNoEngineText);
    return 1;
  }
  picked["engine"] = Item(engine, s.list.Item(engine));
  picked["engine"]["description"] = s.members.Description(engine);
  return Go(s, options, picked, out);
}

// The findings of the linter over the decoded text, and the encoding's: a file read in the
// legacy code page reads differently on a machine of another language.
std::vector<links::Finding> Findings(const std::string& text, bool legacy) {
  std::vector<links::Finding> findings = links::CheckLinkText(text);
  if (legacy) {
    const auto after = std::find_if(findings.begin(), findings.end(),
                                    [](const links::Finding& f) { return f.line > 0; });
    findings.insert(after, links::LegacyEncodingFinding());
  }
  return findings;
}

int Check(Session& s, const Options& options, std::ostream& out) {
  if (CheckLinkFile(s.host)) return 1;
  std::string text;
  links::TextEncoding encoding = links::TextEncoding::Utf8;
  const ReadResult read = ReadLinkFile(s.host, text, &encoding);
  if (read != ReadResult::Done) {
    s.ui.MessageBox(MsgIcon::Exclamation, MsgButtons::Ok, kProductName, UnreadText(read));
    return 1;
  }
  const std::vector<links::Finding> findings =
      Findings(text, s.host.legacy.TextsAreUtf8() && encoding == links::TextEncoding::Legacy);
  if (options.json) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& f : findings)
      list.push_back({{"line", f.line}, {"kind", f.kind}, {"message", f.message}});
    WriteJson(out, list);
  } else {
    for (const auto& f : findings) out << f.line << ": " << f.kind << ": " << f.message << '\n';
  }
  return findings.empty() ? 0 : 1;
}

constexpr const char* kHelp =
    "\n"
    "Reads a Querlo link file the way the query bar does.\n"
    "  categories  the list in category mode, one item a line, item 0 first\n"
    "  engines     the engines of the picked category: NAME, a tab, its description\n"
    "  url         the address GO would open for the picked engine and TERMS\n"
    "  check       the traps of the format in the file, one finding a line: LINE: KIND: text\n"
    "--category TEXT picks the first item of the category list equal to TEXT, --category-at N\n"
    "the item N (1 is the first category). Item 0, \"Querlo Home Page\", needs no engine: url\n"
    "then prints the home page address, as GO does. --engine and --engine-at pick in the engine\n"
    "list, where item 0 is \"UP TO CATEGORIES\". TERMS are joined with single blanks. With no\n"
    "terms, --yes or --no answers the question about empty terms; else it is asked on the\n"
    "terminal, or answered Yes when there is none. --open also opens the address with\n"
    "xdg-open.\n"
    "A tab, CR, LF or backslash in an item is printed as \\t, \\r, \\n or \\\\, and TEXT\n"
    "matches the item as printed. --json writes one JSON document instead.\n"
    "LINKFILE may be UTF-8 (with or without a byte-order mark) or UTF-16 with a byte-order\n"
    "mark; any other file is read in the legacy code page N of --legacy-codepage (default\n"
    "1252, Western European). Everything is printed as UTF-8.\n"
    "Messages go to standard error as TITLE: TEXT. Exit status: 0 done, 1 a failure was\n"
    "reported, there is nothing to open, or check found something, 2 a usage error.\n";

}  // namespace

namespace {

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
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
      return Categories(session, options, out);
    case Command::Engines:
      return Engines(session, options, out);
    case Command::Check:
      return Check(session, options, out);
    default:
      return Url(session, options, out);
  }
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           std::istream& in, bool interactive) {
  int status = 1;
  try {
    status = Run(args, out, err, in, interactive);
  } catch (const std::exception& error) {
    err << "querlo-links: " << error.what() << '\n';
  } catch (...) {
    err << "querlo-links: the command failed\n";
  }
  // Output that did not arrive is a failure, whatever came before it.
  if (!out.flush()) {
    err << "querlo-links: cannot write to standard output\n";
    if (status == 0) status = 1;
  }
  return status;
}

}  // namespace querlo::cli
