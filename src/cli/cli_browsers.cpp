/*
 * Lists the installed browsers with their profiles, and works out which command line would open an
 * engine's address, without starting it. For the second task PickEngine selects a category and
 * then an engine in the session's list, BuildUrl makes the address from that selection and the
 * terms, and the browser rules are matched against the engine's template, not the finished
 * address. The steps share the one list, so their order matters.
 */
#include "cli/cli_browsers.h"

#include <ostream>
#include <string>

#include "browsers/browser_launch.h"
#include "browsers/browser_rules.h"
#include "browsers/known_browsers.h"
#include "cli/cli_output.h"
#include "cli/cli_platform.h"
#include "links/list_items.h"
#include "links/url_builder.h"

namespace querlo::cli {

namespace {

constexpr const char* kDefaultBrowserWords = "(default browser)";

// Browsers.txt beside this program, where the zip puts it beside querlo.exe too.
std::string BrowsersFileBesideProgram() {
  // Cuts the last part of the path and keeps the separator: "C:\Querlo\icons" has its last one at
  // 9, so 10 characters stay, "C:\Querlo\". This relies on the folder not ending in a separator,
  // or the file would be sought inside it.
  std::string folder = OwnIconFolder();  // "icons" beside the program
  const std::size_t slash = folder.find_last_of("\\/");
  if (slash == std::string::npos) return {};
  folder.resize(slash + 1);
  return folder + browsers::kBrowsersFileName;
}

// The engine picked as the user picks it, and its template; false when there is none (said).
bool PickEngine(Session& s, const Options& options, std::string& url_template) {
  if (!PickCategory(s, options)) return false;
  if (s.list.SelectedIndex() == 0) {
    s.err << "querlo-links: " << kHomePageItem << " is no category; it has no engines\n";
    return false;
  }
  // The engines replace the categories in the same list, so index 0 now means the way back up and
  // not the home page. The engine is picked only if the listing succeeded.
  if (!Listed(s, LoadEngines(s.host)) || !PickItem(s, options.engine, 0, "engine")) return false;
  if (s.list.SelectedIndex() == 0) {
    s.err << "querlo-links: " << kUpToCategoriesItem << " is no engine\n";
    return false;
  }
  const auto found = LookupTemplate(s.host, s.list.SelectedIndex());
  if (!found) return false;
  url_template = *found;
  return true;
}

}  // namespace

int Browsers(const Options& options, std::ostream& out, const FileSystem& files) {
  const browsers::BrowserRegistry& registry = InstalledBrowsers();
  nlohmann::json listed = nlohmann::json::array();
  for (const browsers::InstalledBrowser& installed : registry.Installed()) {
    const browsers::KnownBrowser* known = browsers::KnownBrowserOf(installed);
    // A browser that is not among the known ones is still listed, with a null "browser" and no
    // profiles.
    const std::vector<browsers::BrowserProfile> profiles =
        known ? browsers::ProfilesOf(*known, files, registry.Folders())
              : std::vector<browsers::BrowserProfile>();
    nlohmann::json entry = {
        {"name", installed.registered_name},
        {"browser", known ? nlohmann::json(std::string(known->name)) : nlohmann::json()},
        {"program", installed.program},
        {"profiles", nlohmann::json::array()}};
    if (!options.json)
      out << Escape(installed.registered_name) << '\t' << Escape(installed.program) << '\n';
    for (const browsers::BrowserProfile& profile : profiles) {
      entry["profiles"].push_back({{"name", profile.name}, {"folder", profile.folder}});
      if (!options.json)
        out << '\t' << Escape(profile.name) << '\t' << Escape(profile.folder) << '\n';
    }
    listed.push_back(std::move(entry));
  }
  if (options.json) WriteJson(out, {{"browsers", listed}});
  return 0;
}

int Browser(Session& s, const Options& options, std::ostream& out) {
  // Checked before anything is read, since this is a usage error (status 2), while later failures
  // give 1.
  if (!options.category.Given() || !options.engine.Given()) {
    s.err << "querlo-links: --category and --engine (or --category-at and --engine-at) are "
             "needed\n"
          << kUsage;
    return 2;
  }
  std::string url_template;
  if (!PickEngine(s, options, url_template)) return 1;
  const std::string address = BuildUrl(s.host, s.terms);
  if (address.empty()) {
    // The generic text is written only if no message box has already told the user why there is no
    // address.
    if (!s.ui.ShowedAnything()) s.err << "querlo-links: nothing to open\n";
    return 1;
  }
  const std::string path = options.browsers_file.value_or(BrowsersFileBesideProgram());
  const std::optional<std::string> rule =
      browsers::BrowserFor(browsers::LoadBrowserRules(s.files, path), url_template);
  const browsers::BrowserLaunch launch = browsers::PlanBrowserLaunch(
      rule, address, options.private_window, InstalledBrowsers(), s.files);
  // A note is not a failure: the planned launch is still printed and the status stays 0.
  if (!launch.note.empty()) s.err << "querlo-links: " << launch.note << '\n';
  if (options.json) {
    WriteJson(out,
              {{"address", address},
               {"template", url_template},
               {"rule", rule ? nlohmann::json(*rule) : nlohmann::json()},
               {"default_browser", launch.by_default},
               {"program", launch.by_default ? nlohmann::json() : nlohmann::json(launch.program)},
               {"command_line",
                launch.by_default ? nlohmann::json() : nlohmann::json(launch.command_line)}});
  } else if (launch.by_default) {
    out << kDefaultBrowserWords << ' ' << address << '\n';
  } else {
    out << launch.command_line << '\n';
  }
  return 0;
}

}  // namespace querlo::cli
