// Where each engine's icon comes from, and which cached icons go when the cache is full. Pure
// decisions on what the file system reported: the reading, the fetching and the deleting are
// the callers'. Times are seconds since the epoch.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace querlo::icons {

constexpr std::int64_t kIconFreshSeconds = 30 * 24 * 60 * 60;
constexpr std::int64_t kFailureMemorySeconds = 24 * 60 * 60;
constexpr std::size_t kCacheFewestFiles = 512;
constexpr std::size_t kCacheMostFiles = 16384;
constexpr std::uint64_t kCacheMostBytes = 64u * 1024 * 1024;

// The files the cache may hold when `hosts` hosts were asked for: each host's icon and its
// failure, within kCacheFewestFiles and kCacheMostFiles, so that a link file's hosts all stay.
std::size_t CacheFilesFor(std::size_t hosts);

// What is known of one host's icon before anything is read.
struct IconFacts {
  bool own_file = false;                  // icons\HOST.png or .ico beside the program
  std::optional<std::int64_t> cached_at;  // the cache's file, when it was fetched
  bool cache_readable = true;             // false: the cache's file could not be read
  std::optional<std::int64_t> failed_at;  // the last failed fetch for the host
};

enum class IconFrom {
  kOwnFile,  // the user's own file
  kCache,    // the cache, fresh
  kNone,     // nothing: a fetch failed less than a day ago; the globe shows
};

struct IconPlan {
  IconFrom from = IconFrom::kNone;
  bool fetch = false;  // ask the network (also while a stale cached icon shows meanwhile)
  bool operator==(const IconPlan& other) const {
    return from == other.from && fetch == other.fetch;
  }
};

// First match wins: the user's own file, then the cache, then the network. A stale cached
// icon shows while a new one is fetched; a failure is not asked again for a day.
IconPlan PlanIcon(const IconFacts& facts, std::int64_t now);

struct CachedFile {
  std::string name;
  std::uint64_t bytes = 0;
  std::int64_t written_at = 0;
};

// The files to delete, oldest first, so that at most `most_files` files of at most
// `most_bytes` in all remain.
std::vector<std::string> CacheFilesToDrop(std::vector<CachedFile> files, std::size_t most_files,
                                          std::uint64_t most_bytes = kCacheMostBytes);

}  // namespace querlo::icons
