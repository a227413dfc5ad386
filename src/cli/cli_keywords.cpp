/*
 * Reads the link file for the commands that deal with keywords, and turns what the links library
 * finds into tab-separated lines or JSON. ReadLinkText is the reading that reports its failures;
 * FindKeywordEngine uses it or the silent ReadLinkFile, as its caller asks, and resolves a `!word`
 * against the text. An engine outside a category has null for its category in JSON, but an empty
 * column in the plain listing.
 */
#include "cli/cli_keywords.h"

#include <ostream>

#include "build_settings.h"
#include "cli/cli_options.h"
#include "cli/cli_output.h"

namespace querlo::cli {

namespace {

// No category lists an engine after a blank line or above the first category; its keyword
// still works, so the engine is shown with no category rather than left out.
nlohmann::json CategoryJson(const std::string& category) {
  return category.empty() ? nlohmann::json() : nlohmann::json(category);
}

}  // namespace

bool ReadLinkText(LinkHost& host, LinkText& file) {
  if (CheckLinkFile(host)) return false;
  const ReadResult read = ReadLinkFile(host, file);
  if (read == ReadResult::Done) return true;
  host.ui.MessageBox(MsgIcon::Exclamation, MsgButtons::Ok, kProductName, UnreadText(read));
  return false;
}

// `resolved` is to be used only after kEngine: it is left untouched when the terms hold no `!word`
// or the file is unread, and has no engine when the word is not known. With `tell` false a failed
// reading shows no message, so the caller must act on kUnread itself.
KeywordFound FindKeywordEngine(LinkHost& host, std::string_view typed, bool tell,
                               links::KeywordResolution& resolved) {
  // Terms without a `!word` cost no reading of the file.
  if (!links::FindKeywordWord(typed)) return KeywordFound::kNone;
  LinkText file;
  if (tell ? !ReadLinkText(host, file) : ReadLinkFile(host, file) != ReadResult::Done)
    return KeywordFound::kUnread;
  resolved = links::ResolveKeyword(file.text(), typed);
  return resolved.engine ? KeywordFound::kEngine : KeywordFound::kNone;
}

nlohmann::json KeywordSearchJson(const links::KeywordResolution& resolved) {
  // The engine must be present, as it is after kEngine; nothing here checks it.
  const links::KeywordOwner& owner = *resolved.engine;
  return {
      {"keyword", owner.keyword},
      {"category",
       owner.category.empty() ? nlohmann::json() : nlohmann::json({{"name", owner.category}})},
      {"engine",
       {{"name", owner.name},
        {"description", owner.description.value_or("")},
        {"template", owner.url_template},
        {"line", owner.line}}},
  };
}

nlohmann::json KeywordJson(std::string_view name) {
  const auto keyword = links::KeywordOf(name);
  return keyword ? nlohmann::json(std::string(*keyword)) : nlohmann::json();
}

int Keywords(LinkHost& host, const Options& options, std::ostream& out) {
  LinkText file;
  if (!ReadLinkText(host, file)) return 1;
  const links::KeywordTable table(file.text());
  if (options.json) {
    nlohmann::json list = nlohmann::json::array();
    for (std::size_t i = 0; i < table.size(); ++i) {
      const links::KeywordOwner owner = table.Owner(i);
      list.push_back({{"keyword", owner.keyword},
                      {"category", CategoryJson(owner.category)},
                      {"name", owner.name},
                      {"line", owner.line}});
    }
    WriteJson(out, {{"keywords", list}});
    return 0;
  }
  for (std::size_t i = 0; i < table.size(); ++i) {
    const links::KeywordOwner owner = table.Owner(i);
    // Escaping turns a tab or line end inside a name into visible text, so each owner keeps to one
    // line of three columns. The line number is given only in JSON.
    out << Escape(owner.keyword) << '\t' << Escape(owner.category) << '\t' << Escape(owner.name)
        << '\n';
  }
  return 0;
}

}  // namespace querlo::cli
