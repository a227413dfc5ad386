#include "cli/cli_commands.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "build_settings.h"
#include "cli/cli_add.h"
#include "cli/cli_host.h"
#include "cli/cli_icons.h"
#include "cli/cli_import.h"
#include "cli/cli_keywords.h"
#include "cli/cli_options.h"
#include "cli/cli_output.h"
#include "cli/cli_platform.h"
#include "cli/cli_session.h"
#include "cli/cli_suggest.h"
#include "cli/cli_urls.h"
#include "globals.h"
#include "links/bar_members.h"
#include "links/link_check.h"
#include "links/link_reader.h"
#include "links/list_items.h"
#include "links/url_builder.h"
#include "platform/file_system.h"

namespace querlo::cli {

namespace {

constexpr const char* kNoEngineText = "No Specific Search Engine Selected";

nlohmann::json Item(int index, const std::string& name) {
  return {{"index", index}, {"name", name}};
}

// Each item is written as the reader finds it and is not kept: a file of millions of short
// categories costs no more memory than the file itself.
int Categories(Session& s, const Options& options, std::ostream& out) {
  if (options.json) {
    out << R"({"categories":[)";
    s.list.SetSink([&out](int index, const std::string& name) {
      out << (index > 0 ? "," : "") << JsonText(Item(index, name));
    });
  } else {
    s.list.SetSink([&out](int, const std::string& name) { out << Escape(name) << '\n'; });
  }
  const bool ok = Listed(s, LoadCategories(s.host));
  if (options.json) out << "]}\n";
  return ok ? 0 : 1;
}

// The engines listed, each with the template GO would take from its line: all of them from
// one more reading of the file, not one for each.
nlohmann::json EnginesJson(Session& s) {
  nlohmann::json engines = nlohmann::json::array();
  const auto templates = LookupTemplates(s.host, s.list.Count() - 1);
  for (int i = 1; i < s.list.Count(); ++i) {
    nlohmann::json engine = Item(i, s.list.Item(i));
    engine["description"] = s.members.Description(i);
    engine["keyword"] = KeywordJson(s.list.Item(i));
    const auto& url_template = templates[static_cast<std::size_t>(i - 1)];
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
// Prints the address built and, if asked, opens it.
int Deliver(Session& s, const Options& options, const std::string& url, nlohmann::json picked,
            std::ostream& out) {
  if (url.empty()) {
    if (!s.ui.ShowedAnything()) s.err << "querlo-links: nothing to open\n";
    return 1;
  }
  if (options.json) {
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

// GO: builds the address for the list's selection.
int Go(Session& s, const Options& options, nlohmann::json picked, std::ostream& out) {
  const std::string url = BuildUrl(s.host, s.terms);
  if (!url.empty() && options.json && picked.contains("engine")) {
    const auto url_template = LookupTemplate(s.host, s.list.SelectedIndex());
    picked["engine"]["template"] = url_template ? *url_template : std::string();
  }
  return Deliver(s, options, url, std::move(picked), out);
}

// A known `!key` word sends the search to its engine, whatever the list shows, as in the
// bar: the word is taken out of the terms before the template is filled.
int GoToKeyword(Session& s, const Options& options, const links::KeywordResolution& keyword,
                std::ostream& out) {
  const std::string url = FillUrl(s.ui, keyword.engine->url_template, keyword.terms);
  return Deliver(s, options, url, options.json ? KeywordSearchJson(keyword) : nlohmann::json(),
                 out);
}

int Url(Session& s, const Options& options, std::ostream& out) {
  links::KeywordResolution keyword;
  const KeywordFound found =
      FindKeywordEngine(s.host, s.terms.Text(), !options.category.Given(), keyword);
  if (found == KeywordFound::kEngine) return GoToKeyword(s, options, keyword, out);
  if (!options.category.Given()) {
    if (found == KeywordFound::kUnread) return 1;
    s.err << "querlo-links: --category or --category-at is needed, or a known !KEY in TERMS\n"
          << kUsage;
    return 2;
  }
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

int Check(Session& s, const Options& options, std::ostream& out) {
  if (CheckLinkFile(s.host)) return 1;
  LinkText file;
  links::TextEncoding encoding = links::TextEncoding::Utf8;
  const ReadResult read = ReadLinkFile(s.host, file, &encoding);
  if (read != ReadResult::Done) {
    s.ui.MessageBox(MsgIcon::Exclamation, MsgButtons::Ok, kProductName, UnreadText(read));
    return 1;
  }
  // A file read in the legacy code page reads differently on a machine of another language:
  // said after the findings of the whole file (line 0), before those of its lines.
  bool legacy = s.host.legacy.TextsAreUtf8() && encoding == links::TextEncoding::Legacy;
  FindingWriter writer(out, options.json);
  const auto write = [&writer](const links::Finding& f) {
    writer.Write(f.line, f.kind, f.message);
  };
  links::CheckLinkText(file.text(), [&](const links::Finding& f) {
    if (legacy && f.line > 0) write(links::LegacyEncodingFinding());
    legacy = legacy && f.line == 0;
    write(f);
  });
  if (legacy) write(links::LegacyEncodingFinding());
  return writer.Finish();
}

constexpr const char* kHelp =
    "\n"
    "Reads a Querlo link file the way the query bar does.\n"
    "  categories  the list in category mode, one item a line, item 0 first\n"
    "  engines     the engines of the picked category: NAME, a tab, its description\n"
    "  url         the address GO would open for the picked engine and TERMS\n"
    "  urls        the addresses Ctrl+Enter opens for TERMS, one for each engine of the\n"
    "              category, in the order opened\n"
    "  check       the traps of the format in the file, one finding a line: LINE: KIND: text\n"
    "  keywords    each keyword's engine: KEY, a tab, CATEGORY, a tab, NAME, in file order\n"
    "  suggest     what the engine's suggestion source answers for TERMS, as the bar shows it\n"
    "  check-suggest  the lines of a Suggest.txt that are ignored or fetch nothing\n"
    "  icons       each engine's host and where its icon comes from: NAME, a tab, HOST, a tab,\n"
    "              own, cache, fetch, failed or none; --fetch fills the cache first\n"
    "  import      adds the engines of SOURCE to the link file, after the user's own, and says\n"
    "              what it added and skipped: a list of search shortcuts (bangs), a browser's\n"
    "              Web Data (chrome) or an OpenSearch description (opensearch), guessed from\n"
    "              the file without --from. Imported again, it adds nothing twice.\n"
    "  add         writes one engine into LINKFILE, below its category's line (a new category\n"
    "              goes at the end), every other byte kept, the old file kept as LINKFILE.bak;\n"
    "              --category defaults to the file's first category\n"
    "  discover    the engine line Add Engine would propose for a site's ADDRESS (read from\n"
    "              its OpenSearch description) or, with --words, for the address of a results\n"
    "              page where those words were searched for\n"
    "--category TEXT picks the first item of the category list equal to TEXT, --category-at N\n"
    "the item N (1 is the first category). Item 0, \"Querlo Home Page\", needs no engine: url\n"
    "then prints the home page address, as GO does. --engine and --engine-at pick in the engine\n"
    "list, where item 0 is \"UP TO CATEGORIES\". TERMS are joined with single blanks. With no\n"
    "terms, --yes or --no answers the question about empty terms; else it is asked on the\n"
    "terminal, or answered Yes when there is none. --open also opens the address with\n"
    "xdg-open, or on Windows in the default browser.\n"
    "A word !KEY at the start or the end of TERMS sends url to the engine whose name ends in\n"
    "\" !KEY\" (in any case), whatever the picks, which it then does not need; the word is taken\n"
    "out of the terms. A !word that no engine has is an ordinary term.\n"
    "A tab, CR, LF or backslash in an item is printed as \\t, \\r, \\n or \\\\, any other\n"
    "control character as \\xNN (C0 and DEL) or \\u0080 to \\u009f (C1), and TEXT matches the\n"
    "item as printed. --json writes one JSON document instead.\n"
    "LINKFILE may be UTF-8 (with or without a byte-order mark) or UTF-16 with a byte-order\n"
    "mark; any other file is read in the legacy code page N of --legacy-codepage (default\n"
    "1252, Western European). Everything is printed as UTF-8.\n"
    "Messages go to standard error as TITLE: TEXT. Exit status: 0 done, 1 a failure was\n"
    "reported, there is nothing to open, or check found something, 2 a usage error.\n";

}  // namespace

namespace {

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        std::istream& in, bool interactive, const FileSystem& files) {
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
  const auto legacy = OpenLegacyCodePage(options.legacy_code_page);
  if (!legacy) {
    err << "querlo-links: no converter for code page " << options.legacy_code_page << '\n'
        << kUsage;
    return 2;
  }
  if (options.command == Command::Suggest) return Suggest(options, out, err, files, *legacy);
  if (options.command == Command::CheckSuggest) return CheckSuggest(options, out, err, files);
  if (options.command == Command::Import) return Import(options, out, err, files, *legacy);
  if (options.command == Command::Add) return AddEngine(options, out, err, files, *legacy);
  if (options.command == Command::Discover) return DiscoverEngine(options, out, err);
  Session session(options, err, in, interactive, files, *legacy);
  switch (options.command) {
    case Command::Categories:
      return Categories(session, options, out);
    case Command::Engines:
      return Engines(session, options, out);
    case Command::Check:
      return Check(session, options, out);
    case Command::Keywords:
      return Keywords(session.host, options, out);
    case Command::Urls:
      return Urls(session, options, out);
    case Command::Icons:
      return Icons(session.host, options, out, err);
    default:
      return Url(session, options, out);
  }
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           std::istream& in, bool interactive) {
  return RunCli(args, out, err, in, interactive, Files());
}

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           std::istream& in, bool interactive, const FileSystem& files) {
  int status = 1;
  try {
    status = Run(args, out, err, in, interactive, files);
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
