// A browser's profiles as the browser itself lists them, read from its own files: a Chromium
// browser's `Local State` in its user-data folder, a Firefox-family browser's `profiles.ini`.
// Both files are another program's, so they are read with bounds and trusted for nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace querlo {
class FileSystem;
}

namespace querlo::browsers {

struct BrowserProfile {
  std::string name;    // as the browser shows it, UTF-8
  std::string folder;  // Chromium: the folder's name in the user-data folder ("Profile 1");
                       // Firefox: the profile folder's path, a relative one made whole
};

// Larger files are not read: no browser writes one of this size.
constexpr std::uint64_t kMaxLocalStateBytes = 16 * 1024 * 1024;
constexpr std::uint64_t kMaxProfilesIniBytes = 1024 * 1024;
// Profiles beyond this many are left out.
constexpr std::size_t kMaxProfiles = 256;

// Each entry of `profile.info_cache` with a `name`, in the order of their folder names. Not
// JSON in UTF-8, or none of that shape: none.
std::vector<BrowserProfile> ReadLocalState(std::string_view text);

// Each [Profile...] section with a Name and a Path, in file order; a path with IsRelative=1 is
// taken inside `folder`, the folder of the file.
std::vector<BrowserProfile> ReadProfilesIni(std::string_view text, std::string_view folder);

// The profiles of a Chromium browser whose user-data folder is `user_data`: those of its
// `Local State` whose folder still holds the profile's `Preferences` (a folder deleted by hand
// stays listed there).
std::vector<BrowserProfile> ChromiumProfiles(const FileSystem& files, const std::string& user_data);

// The profiles of a Firefox-family browser from `profiles.ini` in `folder`.
std::vector<BrowserProfile> FirefoxProfiles(const FileSystem& files, const std::string& folder);

// The profile of that name, ASCII letters in either case; null when there is none.
const BrowserProfile* FindProfile(const std::vector<BrowserProfile>& profiles,
                                  std::string_view name);

// `folder` and `name` with the separator that `folder` already uses (a backslash when it
// holds none); `name` may hold either kind, which become that one.
std::string JoinPath(std::string_view folder, std::string_view name);

}  // namespace querlo::browsers
