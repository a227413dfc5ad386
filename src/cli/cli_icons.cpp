/*
 * Lists the link file's engines with their hosts and a word for where each icon comes from. The
 * file is read and cut into engine lines first; then one store is opened over the user's own icon
 * folder and the cache folder. With --fetch, icons whose plan asks for it are downloaded through
 * that store before the listing, so the listing shows the state the fetch left behind. Both passes
 * ask PlanIcon, keyed by the file stem of the engine's origin.
 */
#include "cli/cli_icons.h"

#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/cli_keywords.h"
#include "cli/cli_options.h"
#include "cli/cli_output.h"
#include "cli/cli_platform.h"
#include "icons/icon_fetch.h"
#include "icons/icon_origin.h"
#include "icons/icon_source.h"
#include "icons/icon_store.h"
#include "links/link_lines.h"
#include "platform/folder_files.h"

namespace querlo::cli {

namespace {

struct EngineIcon {
  std::string name;
  std::optional<icons::IconOrigin> origin;
};

std::vector<EngineIcon> EngineIcons(std::string_view text) {
  std::vector<EngineIcon> engines;
  links::LineSplitter lines(text);
  std::string_view line;
  while (lines.Next(line)) {
    if (!links::IsEngineLine(line)) continue;
    const links::EngineFields fields = links::SplitEngineLine(line);
    engines.push_back(
        {std::string(links::Trim(fields.name)), icons::IconOriginOf(fields.url_template)});
  }
  return engines;
}

// The order of the tests decides the word. An own file wins whatever else the plan says, and a
// cached icon whose plan asks for a fetch is shown as "fetch", not "cache". "failed" is what
// remains: no own file, no cached one and no fetch planned.
const char* SourceWord(const icons::IconPlan& plan) {
  if (plan.from == icons::IconFrom::kOwnFile) return "own";
  if (plan.fetch) return "fetch";
  return plan.from == icons::IconFrom::kCache ? "cache" : "failed";
}

// Each host once, in the order the file names them.
void FetchMissing(icons::IconStore& store, const std::vector<EngineIcon>& engines,
                  std::ostream& err) {
  std::set<std::string> asked;
  const auto get = [](const std::string& address, const suggest::FetchLimits& limits) {
    return suggest::HttpGet(address, nullptr, limits);
  };
  for (const EngineIcon& engine : engines) {
    if (!engine.origin) continue;
    const std::string stem = icons::IconFileStem(*engine.origin);
    // The stem goes in before the plan is looked at, so `asked` counts the distinct stems whether
    // fetched or not; Trim gets that number at the end.
    if (!asked.insert(stem).second) continue;
    if (!icons::PlanIcon(store.Facts(stem), store.Now()).fetch) continue;
    const icons::IconFetched fetched = icons::FetchIcon(store, *engine.origin, get);
    // A failed fetch costs one line on `err`; the loop goes on, and the exit status of Icons stays
    // 0.
    if (!fetched.saved)
      err << "querlo-links: " << Escape(engine.origin->host) << ": " << fetched.why << '\n';
  }
  store.Trim(asked.size());
}

}  // namespace

int Icons(LinkHost& host, const Options& options, std::ostream& out, std::ostream& err) {
  LinkText file;
  if (!ReadLinkText(host, file)) return 1;
  const std::vector<EngineIcon> engines = EngineIcons(file.text());
  const std::string cache = IconCacheFolder();
  if (cache.empty()) {
    err << "querlo-links: no folder for the icon cache (neither XDG_CACHE_HOME nor HOME)\n";
    return 1;
  }
  icons::FolderIconStore store(OwnIconFolder(), cache, SystemFolderFiles());
  if (options.fetch) FetchMissing(store, engines, err);
  nlohmann::json list = nlohmann::json::array();
  for (const EngineIcon& engine : engines) {
    // Stays "none" for an engine without an origin, whose host is null in JSON and an empty column
    // in the plain lines.
    const char* source = "none";
    if (engine.origin) {
      const std::string stem = icons::IconFileStem(*engine.origin);
      source = SourceWord(icons::PlanIcon(store.Facts(stem), store.Now()));
    }
    const std::string host_name = engine.origin ? engine.origin->host : "";
    if (options.json) {
      list.push_back({{"name", engine.name},
                      {"host", engine.origin ? nlohmann::json(host_name) : nlohmann::json()},
                      {"source", source}});
    } else {
      out << Escape(engine.name) << '\t' << Escape(host_name) << '\t' << source << '\n';
    }
  }
  if (options.json) WriteJson(out, {{"icons", list}});
  return 0;
}

}  // namespace querlo::cli
