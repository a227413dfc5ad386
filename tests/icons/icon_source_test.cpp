#include "icons/icon_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace querlo::icons {
namespace {

constexpr std::int64_t kNow = 1'800'000'000;
constexpr std::int64_t kDay = 24 * 60 * 60;

TEST(IconSource, FirstMatchWinsWithFreshnessAndFailureMemory) {
  struct Case {
    const char* name;
    IconFacts facts;
    IconPlan plan;
  };
  const Case cases[] = {
      {"nothing known: fetch, the globe meanwhile", {}, {IconFrom::kNone, true}},
      {"the user's own file wins over everything",
       {true, kNow - 40 * kDay, true, kNow - 1},
       {IconFrom::kOwnFile, false}},
      {"a fresh cached icon", {false, kNow - 29 * kDay, true, {}}, {IconFrom::kCache, false}},
      {"30 days old: shown, and fetched again",
       {false, kNow - 30 * kDay, true, {}},
       {IconFrom::kCache, true}},
      {"a cache file that cannot be read is fetched again",
       {false, kNow - kDay, false, {}},
       {IconFrom::kNone, true}},
      {"a failure an hour ago: not asked again",
       {false, {}, true, kNow - 3600},
       {IconFrom::kNone, false}},
      {"a failure a day ago: asked again", {false, {}, true, kNow - kDay}, {IconFrom::kNone, true}},
      {"a stale icon after a failure today stays, unasked",
       {false, kNow - 31 * kDay, true, kNow - 60},
       {IconFrom::kCache, false}},
      {"a clock set back: a cached file from the future is fresh",
       {false, kNow + kDay, true, {}},
       {IconFrom::kCache, false}},
      {"a clock set back: a failure from the future counts as now",
       {false, {}, true, kNow + 3 * kDay},
       {IconFrom::kNone, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlanIcon(c.facts, kNow), c.plan);
  }
}

TEST(IconSource, TheOldestFilesGoUntilBothLimitsHold) {
  struct Case {
    const char* name;
    std::vector<CachedFile> files;
    std::size_t most_files;
    std::uint64_t most_bytes;
    std::vector<std::string> dropped;
  };
  const Case cases[] = {
      {"within both", {{"a", 10, 1}, {"b", 10, 2}}, 2, 20, {}},
      {"one file too many", {{"new", 1, 9}, {"old", 1, 1}, {"mid", 1, 5}}, 2, 100, {"old"}},
      {"too many bytes: the oldest go, however small",
       {{"big-new", 60, 3}, {"small-old", 1, 1}, {"mid", 50, 2}},
       10,
       100,
       {"small-old", "mid"}},
      {"files of one time keep their order",
       {{"x", 5, 1}, {"y", 5, 1}, {"z", 5, 1}},
       1,
       100,
       {"x", "y"}},
      {"a single file over the byte limit goes too", {{"huge", 200, 1}}, 10, 100, {"huge"}},
      {"empty", {}, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CacheFilesToDrop(c.files, c.most_files, c.most_bytes), c.dropped);
  }
  EXPECT_EQ(CacheFilesToDrop({{"a", kCacheMostBytes, 1}, {"b", 1, 2}}, 10),
            std::vector<std::string>{"a"});
}

// Every host of a large link file keeps its icon and its failure across a restart.
TEST(IconSource, TheCacheGrowsWithTheHostsAsked) {
  const std::pair<std::size_t, std::size_t> cases[] = {
      {0, 512}, {256, 512}, {600, 1200}, {8192, 16384}, {10000, 16384}, {SIZE_MAX, 16384}};
  for (const auto& [hosts, files] : cases) EXPECT_EQ(CacheFilesFor(hosts), files) << hosts;
}

}  // namespace
}  // namespace querlo::icons
