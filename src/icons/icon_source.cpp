/*
 * Decides from plain facts and times passed in, touching no file or clock: PlanIcon picks an
 * icon's source and whether to fetch, while the two cache functions set a file limit and name the
 * oldest files beyond it.
 */
#include "icons/icon_source.h"

#include <algorithm>

namespace querlo::icons {

IconPlan PlanIcon(const IconFacts& facts, std::int64_t now) {
  if (facts.own_file) return {IconFrom::kOwnFile, false};
  // A clock set back makes times from the future: they count as now.
  const bool failed_lately = facts.failed_at && now - *facts.failed_at < kFailureMemorySeconds;
  if (facts.cached_at && facts.cache_readable) {
    const bool fresh = now - *facts.cached_at < kIconFreshSeconds;
    return {IconFrom::kCache, !fresh && !failed_lately};
  }
  return {IconFrom::kNone, !failed_lately};
}

std::size_t CacheFilesFor(std::size_t hosts) {
  // The comparison comes before the doubling, so 2 * hosts cannot overflow. 100 hosts give 200,
  // raised to 512; 10000 give 20000, cut to 16384.
  return std::clamp(hosts < kCacheMostFiles ? 2 * hosts : kCacheMostFiles, kCacheFewestFiles,
                    kCacheMostFiles);
}

std::vector<std::string> CacheFilesToDrop(std::vector<CachedFile> files, std::size_t most_files,
                                          std::uint64_t most_bytes) {
  std::stable_sort(files.begin(), files.end(), [](const CachedFile& a, const CachedFile& b) {
    return a.written_at < b.written_at;
  });
  std::uint64_t bytes = 0;
  for (const CachedFile& file : files) bytes += file.bytes;
  std::vector<std::string> dropped;
  std::size_t left = files.size();
  for (const CachedFile& file : files) {
    // Both limits must hold before it stops: files of 10, 20 and 30 bytes under a limit of 50 lose
    // only the oldest.
    if (left <= most_files && bytes <= most_bytes) break;
    dropped.push_back(file.name);
    bytes -= file.bytes;
    --left;
  }
  return dropped;
}

}  // namespace querlo::icons
