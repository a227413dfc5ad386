/*
 * Holds the table of browsers known by name and ties it to what is installed. KnownBrowserOf goes
 * from a registration to a table entry, FindInstalled goes the other way by asking it for each
 * registration, and ProfilesOf uses the entry to choose the right reader and folder. Entries are
 * identified by their address in the one shared table, so pointers and references to them must
 * come from it and not from copies.
 */
#include "browsers/known_browsers.h"

#include "platform/ascii_case.h"

namespace querlo::browsers {

namespace {

// Either sign is enough: the shown name, or a key such as "Chromium.ABC" that carries a suffix.
bool IsChromiumRegistration(const InstalledBrowser& installed) {
  return EqualsIgnoringAsciiCase(installed.registered_name, "Chromium") ||
         StartsWithIgnoringAsciiCase(installed.key, "Chromium");
}

}  // namespace

const std::vector<KnownBrowser>& KnownBrowsers() {
  // Built once and never changed, so pointers to its entries stay good until the program ends.
  // Chromium has no file names here because chrome.exe would also fit Chrome.
  static const std::vector<KnownBrowser> browsers = {
      {"chrome", "Chrome", {"chrome.exe", ""}, ProfileKind::kChromium, "Google\\Chrome\\User Data"},
      {"msedge", "Edge", {"msedge.exe", ""}, ProfileKind::kChromium, "Microsoft\\Edge\\User Data"},
      {"firefox", "Firefox", {"firefox.exe", ""}, ProfileKind::kFirefox, "Mozilla\\Firefox"},
      {"brave",
       "Brave",
       {"brave.exe", ""},
       ProfileKind::kChromium,
       "BraveSoftware\\Brave-Browser\\User Data"},
      {"vivaldi", "Vivaldi", {"vivaldi.exe", ""}, ProfileKind::kChromium, "Vivaldi\\User Data"},
      {"opera", "Opera", {"opera.exe", "launcher.exe"}, ProfileKind::kNone, ""},
      {"librewolf", "LibreWolf", {"librewolf.exe", ""}, ProfileKind::kFirefox, "librewolf"},
      {"waterfox", "Waterfox", {"waterfox.exe", ""}, ProfileKind::kFirefox, "Waterfox"},
      {"floorp", "Floorp", {"floorp.exe", ""}, ProfileKind::kFirefox, "Floorp"},
      {"chromium", "Chromium", {"", ""}, ProfileKind::kChromium, "Chromium\\User Data"},
  };
  return browsers;
}

const KnownBrowser* FindKnownBrowser(std::string_view name) {
  for (const KnownBrowser& known : KnownBrowsers())
    if (EqualsIgnoringAsciiCase(known.name, name)) return &known;
  return nullptr;
}

const KnownBrowser* KnownBrowserOf(const InstalledBrowser& installed) {
  // Has to come before the search by file name, which would take Chromium's chrome.exe for Chrome.
  if (IsChromiumRegistration(installed)) return FindKnownBrowser("chromium");
  const std::string_view file = FileNameOf(installed.program);
  // Empty slots are skipped, otherwise a program path ending in a slash, whose file name is empty,
  // would match the first of them.
  for (const KnownBrowser& known : KnownBrowsers())
    for (const std::string_view program : known.programs)
      if (!program.empty() && EqualsIgnoringAsciiCase(program, file)) return &known;
  return nullptr;
}

const InstalledBrowser* FindInstalled(const KnownBrowser& known,
                                      const std::vector<InstalledBrowser>& installed) {
  for (const InstalledBrowser& browser : installed)
    if (KnownBrowserOf(browser) == &known) return &browser;
  return nullptr;
}

std::vector<BrowserProfile> ProfilesOf(const KnownBrowser& known, const FileSystem& files,
                                       const UserFolders& folders) {
  switch (known.profiles) {
    case ProfileKind::kChromium:
      // With an unknown folder JoinPath would give a relative path, and the files would be looked
      // for in the current directory.
      if (folders.local_app_data.empty()) return {};
      return ChromiumProfiles(files, JoinPath(folders.local_app_data, known.folder));
    case ProfileKind::kFirefox:
      if (folders.app_data.empty()) return {};
      return FirefoxProfiles(files, JoinPath(folders.app_data, known.folder));
    case ProfileKind::kNone:
      break;
  }
  // Opera ends up here, so asking for one of its profiles finds none and the plan falls back to
  // the default browser.
  return {};
}

std::string_view FileNameOf(std::string_view path) {
  // The result is a view into `path` and must not outlive it. "C:/x\b.exe" gives "b.exe"; a path
  // ending in a slash gives an empty name.
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace querlo::browsers
