/*
 * Turns a host's stem into paths in the two folders and passes icon bytes through the file layer,
 * which also supplies the clock. Facts gathers what PlanIcon weighs, Read returns the bytes of the
 * source chosen, and the Save methods leave the files that the next Facts finds. No state is kept
 * in memory but the folders' names.
 */
#include "icons/icon_store.h"

#include <cstdio>

namespace querlo::icons {

namespace {

constexpr const char* kOwnExtensions[] = {".png", ".ico"};
constexpr const char* kIconExtension = ".icon";
constexpr const char* kFailureExtension = ".failed";

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

std::string PathOf(const std::string& folder, const std::string& name) {
  return folder + kSeparator + name;
}

}  // namespace

bool LooksLikeImage(const std::string& bytes) {
  const auto starts = [&bytes](std::string_view start) {
    return bytes.compare(0, start.size(), start) == 0;
  };
  using namespace std::string_view_literals;
  // The sv suffix keeps the zero bytes: as a plain C string the ICO start would be empty and match
  // everything.
  return starts("\0\0\1\0"sv) || starts("\x89PNG\r\n\x1a\n"sv) || starts("BM"sv) ||
         starts("GIF87a"sv) || starts("GIF89a"sv) || starts("\xFF\xD8\xFF"sv);
}

std::string CacheName(const std::string& stem) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : stem) {
    // Through unsigned char, a byte above 0x7F hashes alike whether char is signed or not, so file
    // names stay the same.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  char name[17];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
  return name;
}

FolderIconStore::FolderIconStore(std::string own_folder, std::string cache_folder,
                                 FolderFiles& files)
    : own_folder_(std::move(own_folder)), cache_folder_(std::move(cache_folder)), files_(files) {}

std::int64_t FolderIconStore::Now() const {
  return files_.Now();
}

std::string FolderIconStore::CachePath(const std::string& stem, const char* extension) const {
  return PathOf(cache_folder_, CacheName(stem) + extension);
}

// A file of the cache is its host, a line end, and the icon's bytes (none for a failure).
std::optional<std::string> FolderIconStore::CacheBytes(const std::string& stem,
                                                       const char* extension) const {
  std::string bytes;
  // The limit leaves room for the host and its line end on top of the largest icon.
  if (files_.Read(CachePath(stem, extension), stem.size() + 1 + kMostIconBytes, bytes) !=
      ReadResult::Done)
    return std::nullopt;
  // The size is tested first so that the index below stays in range. The line end must follow at
  // once, or a file of "a.com.au" would pass for "a.com".
  if (bytes.size() < stem.size() + 1 || bytes.compare(0, stem.size(), stem) != 0 ||
      bytes[stem.size()] != '\n')
    return std::nullopt;
  return bytes.substr(stem.size() + 1);
}

IconFacts FolderIconStore::Facts(const std::string& stem) const {
  IconFacts facts;
  for (const char* extension : kOwnExtensions) {
    // With an empty folder name the path would start at the separator, in the root directory.
    if (!own_folder_.empty() && files_.WrittenAt(PathOf(own_folder_, stem + extension)))
      facts.own_file = true;
  }
  // Another host's file (a collision) reads as unreadable: fetched again, it is replaced.
  facts.cached_at = files_.WrittenAt(CachePath(stem, kIconExtension));
  // This reads the whole file, so a wrong host or bytes that start like no image also count as
  // unreadable, and PlanIcon then passes the cache over.
  if (facts.cached_at) facts.cache_readable = Read(stem, IconFrom::kCache).has_value();
  // The failure's host is checked before its time is used, so a colliding host's failure does not
  // hold back this one's fetch.
  if (CacheBytes(stem, kFailureExtension))
    facts.failed_at = files_.WrittenAt(CachePath(stem, kFailureExtension));
  return facts;
}

std::optional<std::string> FolderIconStore::Read(const std::string& stem, IconFrom from) const {
  if (from == IconFrom::kCache) {
    std::optional<std::string> bytes = CacheBytes(stem, kIconExtension);
    if (!bytes || !LooksLikeImage(*bytes)) return std::nullopt;
    return bytes;
  }
  if (from != IconFrom::kOwnFile) return std::nullopt;
  // A .png that cannot be read or is no image gives way to the .ico.
  for (const char* extension : kOwnExtensions) {
    std::string bytes;
    if (files_.Read(PathOf(own_folder_, stem + extension), kMostIconBytes, bytes) ==
            ReadResult::Done &&
        LooksLikeImage(bytes))
      return bytes;
  }
  return std::nullopt;
}

bool FolderIconStore::SaveFetched(const std::string& stem, const std::string& bytes) {
  // The icon is written before the failure is removed; if writing fails, an earlier failure stays
  // remembered.
  if (!files_.Replace(CachePath(stem, kIconExtension), stem + '\n' + bytes)) return false;
  files_.Remove(CachePath(stem, kFailureExtension));
  return true;
}

bool FolderIconStore::SaveFailure(const std::string& stem) {
  return files_.Replace(CachePath(stem, kFailureExtension), stem + '\n');
}

void FolderIconStore::SaveUndecodable(const std::string& stem) {
  // The icon has to go as well: PlanIcon prefers a readable cached file even when a failure is
  // recorded, and would choose it again.
  files_.Remove(CachePath(stem, kIconExtension));
  SaveFailure(stem);
}

void FolderIconStore::Trim(std::size_t hosts) {
  std::vector<CachedFile> files;
  // Icons and failures are listed together, so both count towards the limits and either may be
  // dropped.
  for (const FolderFile& file : files_.List(cache_folder_))
    files.push_back({file.name, file.bytes, file.written_at});
  for (const std::string& name : CacheFilesToDrop(std::move(files), CacheFilesFor(hosts)))
    files_.Remove(PathOf(cache_folder_, name));
}

}  // namespace querlo::icons
