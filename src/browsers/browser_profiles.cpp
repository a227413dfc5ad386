/*
 * Reads the profile lists that browsers keep in their own files and gives them back in one shape,
 * a name with a folder. ChromiumProfiles and FirefoxProfiles load the file with a size limit and
 * hand its text to ReadLocalState or ReadProfilesIni, which work on text alone. Entries that are
 * damaged or incomplete are passed over, and a file that cannot be read gives an empty list rather
 * than an error. FindProfile then searches such a list, and JoinPath builds the paths used on the
 * way.
 */
#include "browsers/browser_profiles.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "platform/ascii_case.h"
#include "platform/file_system.h"

namespace querlo::browsers {

namespace {

constexpr std::size_t npos = std::string_view::npos;

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == npos) return {};
  // For "  Name " the first kept character is at 2 and the last at 5, so 5 - 2 + 1 = 4 are taken.
  // The last one exists because the first was found.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Calls `take(line)` for every line; CR LF, CR and LF all end one.
template <class Take>
void ForEachLine(std::string_view text, Take take) {
  // A byte-order mark left in place would hide the '[' of a header on the first line.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    take(text.substr(0, end));
    if (end == npos) break;
    // Only one character is removed, so CR LF yields an extra empty line; the callback has to put
    // up with that, as ReadProfilesIni does by skipping empty lines.
    text.remove_prefix(end + 1);
  }
}

// One [Profile...] section of profiles.ini as it is read.
struct IniProfile {
  std::string name;
  std::string path;
  bool relative = false;
};

void TakeIniProfile(const IniProfile& profile, std::string_view folder,
                    std::vector<BrowserProfile>& profiles) {
  // A section counts only with both keys present, and is judged once it is complete, because its
  // keys may come in any order.
  if (profile.name.empty() || profile.path.empty() || profiles.size() >= kMaxProfiles) return;
  profiles.push_back(
      {profile.name, profile.relative ? JoinPath(folder, profile.path) : profile.path});
}

}  // namespace

std::vector<BrowserProfile> ReadLocalState(std::string_view text) {
  std::vector<BrowserProfile> profiles;
  // No exceptions: a discarded value stands for any fault of the text, invalid UTF-8 included.
  const nlohmann::json state = nlohmann::json::parse(text, nullptr, false);
  // Each level is checked to be an object before the next key is looked up, so a file of another
  // shape ends in an empty list.
  if (state.is_discarded() || !state.is_object()) return profiles;
  const auto profile = state.find("profile");
  if (profile == state.end() || !profile->is_object()) return profiles;
  const auto cache = profile->find("info_cache");
  if (cache == profile->end() || !cache->is_object()) return profiles;
  // The JSON object keeps its keys sorted as text, so "Profile 10" comes before "Profile 2".
  for (const auto& [folder, entry] : cache->items()) {
    // Counts the profiles kept so far; entries skipped below do not use up the limit.
    if (profiles.size() >= kMaxProfiles) break;
    if (!entry.is_object()) continue;
    const auto name = entry.find("name");
    // The order of these tests matters: get_ref throws on a value that is not a string, and the
    // iterator must not be read at the end.
    if (name == entry.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
      continue;
    // The folder is passed to the browser and joined to a path: it must stay inside.
    if (folder.empty() || folder.find_first_of("\\/:\"") != std::string::npos || folder == "." ||
        folder == "..")
      continue;
    profiles.push_back({name->get<std::string>(), folder});
  }
  return profiles;
}

std::vector<BrowserProfile> ReadProfilesIni(std::string_view text, std::string_view folder) {
  std::vector<BrowserProfile> profiles;
  // Collects the section being read; it is handed over when the next header comes or the text
  // ends.
  IniProfile current;
  bool in_profile = false;
  ForEachLine(text, [&](std::string_view line) {
    line = Trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') return;
    if (line[0] == '[') {
      if (in_profile) TakeIniProfile(current, folder, profiles);
      // Starts clean, so that a section without a Path does not take over the one before it.
      current = IniProfile();
      in_profile = StartsWithIgnoringAsciiCase(line, "[Profile");
      return;
    }
    // Splits at the first '=', so a value may hold more of them. Keys of other sections are
    // ignored through in_profile.
    const std::size_t equals = line.find('=');
    if (!in_profile || equals == npos) return;
    const std::string_view key = Trim(line.substr(0, equals));
    const std::string_view value = Trim(line.substr(equals + 1));
    if (EqualsIgnoringAsciiCase(key, "Name")) current.name = std::string(value);
    if (EqualsIgnoringAsciiCase(key, "Path")) current.path = std::string(value);
    if (EqualsIgnoringAsciiCase(key, "IsRelative")) current.relative = value == "1";
  });
  // The last section has no header after it to hand it over.
  if (in_profile) TakeIniProfile(current, folder, profiles);
  return profiles;
}

std::vector<BrowserProfile> ChromiumProfiles(const FileSystem& files,
                                             const std::string& user_data) {
  std::string text;
  if (files.Read(JoinPath(user_data, "Local State"), kMaxLocalStateBytes, text) != ReadResult::Done)
    return {};
  std::vector<BrowserProfile> profiles = ReadLocalState(text);
  // This runs after the limit of kMaxProfiles was applied, so folders that are gone have already
  // taken their share of it.
  profiles.erase(std::remove_if(profiles.begin(), profiles.end(),
                                [&](const BrowserProfile& profile) {
                                  return !files.Exists(
                                      JoinPath(JoinPath(user_data, profile.folder), "Preferences"));
                                }),
                 profiles.end());
  return profiles;
}

std::vector<BrowserProfile> FirefoxProfiles(const FileSystem& files, const std::string& folder) {
  std::string text;
  if (files.Read(JoinPath(folder, "profiles.ini"), kMaxProfilesIniBytes, text) != ReadResult::Done)
    return {};
  return ReadProfilesIni(text, folder);
}

const BrowserProfile* FindProfile(const std::vector<BrowserProfile>& profiles,
                                  std::string_view name) {
  // The first of two equal names wins. The pointer leads into the caller's vector and is good only
  // while that stays alive and unchanged.
  for (const BrowserProfile& profile : profiles)
    if (EqualsIgnoringAsciiCase(profile.name, name)) return &profile;
  return nullptr;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  // The last slash in the folder decides: "C:/u" with "Profiles\a" becomes "C:/u/Profiles/a". A
  // folder that ends in its separator gets no second one, and an empty folder adds none, which
  // leaves a relative path.
  const std::size_t last = folder.find_last_of("\\/");
  const char separator = last == npos ? '\\' : folder[last];
  std::string joined(folder);
  if (!joined.empty() && joined.back() != separator) joined += separator;
  for (const char c : name) joined += c == '\\' || c == '/' ? separator : c;
  return joined;
}

}  // namespace querlo::browsers
