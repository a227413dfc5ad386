#include "icons/icon_fetch_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace querlo::icons {
namespace {

using namespace std::chrono_literals;

// A fetch that holds every request until the test lets it go, and records who ran at once.
class Gate {
 public:
  IconFetched Fetch(const IconOrigin& origin, suggest::FetchCancel& cancel) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      asked_.push_back(origin.host);
      most_at_once_ = std::max(most_at_once_, ++running_);
      changed_.notify_all();
    }
    // A cancel lets the fetch give up, as HttpGet does; one that came first, at once.
    const auto give_up = [this] {
      std::lock_guard<std::mutex> lock(mutex_);
      cancelled_ = true;
      changed_.notify_all();
    };
    if (!cancel.Arm(give_up)) give_up();
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait_for(lock, 20s, [&] { return open_ || cancelled_; });
      --running_;
    }
    cancel.Disarm();
    const bool bad = origin.host == "bad.example";
    return {!bad, bad ? "HTTP status 404" : ""};
  }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  // Waits (bounded) until `count` fetches have begun.
  bool WaitForAsked(std::size_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, 20s, [&] { return asked_.size() >= count; });
  }
  std::vector<std::string> Asked() {
    std::lock_guard<std::mutex> lock(mutex_);
    return asked_;
  }
  int MostAtOnce() {
    std::lock_guard<std::mutex> lock(mutex_);
    return most_at_once_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> asked_;
  int running_ = 0;
  int most_at_once_ = 0;
  bool open_ = false;
  bool cancelled_ = false;
};

IconOrigin Origin(const std::string& host) {
  return {"https", host, ""};
}

TEST(IconFetchPool, AtMostFourAtOnceEachHostOnceAndEveryOutcomeTaken) {
  Gate gate;
  std::mutex ready_mutex;
  std::condition_variable ready_wake;
  int ready = 0;
  IconFetchPool pool([&](const IconOrigin& o, suggest::FetchCancel& c) { return gate.Fetch(o, c); },
                     [&] {
                       std::lock_guard<std::mutex> lock(ready_mutex);
                       ++ready;
                       ready_wake.notify_all();
                     });
  for (const char* host : {"a.example", "b.example", "a.example", "c.example", "d.example",
                           "bad.example", "f.example", "b.example"})
    pool.Request(Origin(host));
  ASSERT_TRUE(gate.WaitForAsked(4));
  EXPECT_EQ(gate.Asked().size(), 4u);  // the fifth waits for a worker
  gate.Open();
  {
    std::unique_lock<std::mutex> lock(ready_mutex);
    ASSERT_TRUE(ready_wake.wait_for(lock, 20s, [&] { return ready == 6; }));
  }
  EXPECT_EQ(gate.MostAtOnce(), 4);
  auto asked = gate.Asked();
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(asked, (std::vector<std::string>{"a.example", "b.example", "bad.example", "c.example",
                                             "d.example", "f.example"}));
  auto done = pool.TakeDone();
  ASSERT_EQ(done.size(), 6u);
  std::sort(done.begin(), done.end(),
            [](const auto& x, const auto& y) { return x.first < y.first; });
  EXPECT_EQ(done[2].first, "bad.example");
  EXPECT_FALSE(done[2].second.saved);
  EXPECT_TRUE(done[0].second.saved);
  EXPECT_TRUE(pool.TakeDone().empty());
  pool.Request(Origin("a.example"));  // asked already while the pool lives
  EXPECT_TRUE(pool.Shutdown(5s));
  EXPECT_EQ(gate.Asked().size(), 6u);
}

TEST(IconFetchPool, ShutdownCancelsWhatRunsAndDropsTheQueue) {
  Gate gate;
  int ready = 0;
  IconFetchPool pool([&](const IconOrigin& o, suggest::FetchCancel& c) { return gate.Fetch(o, c); },
                     [&] { ++ready; }, 2);
  for (const char* host : {"a.example", "b.example", "c.example"}) pool.Request(Origin(host));
  ASSERT_TRUE(gate.WaitForAsked(2));
  EXPECT_TRUE(pool.Shutdown(5s));
  EXPECT_EQ(gate.Asked().size(), 2u);
  EXPECT_EQ(ready, 0);
  EXPECT_TRUE(pool.TakeDone().empty());
  pool.Request(Origin("d.example"));  // after a shutdown: nothing
  EXPECT_EQ(gate.Asked().size(), 2u);
}

// Icons switched off: the fetches queued and running end, and nothing more is asked; the
// rows on the screen still get their icons meanwhile, from a worker no fetch holds.
TEST(IconFetchPool, DroppedFetchesAskNothingMoreWhileDecodesGoOn) {
  Gate gate;
  std::mutex mutex;
  std::condition_variable wake;
  int ready = 0;
  IconFetchPool pool(
      [&](const IconOrigin& o, suggest::FetchCancel& c) { return gate.Fetch(o, c); },
      [&] {
        std::lock_guard<std::mutex> lock(mutex);
        ++ready;
        wake.notify_all();
      },
      2,
      [](const DecodeJob& job) -> std::optional<IconImage> {
        if (job.stem == "broken.example") return std::nullopt;
        return IconImage{job.size, std::vector<std::uint32_t>(job.size * job.size, 7)};
      });
  for (const char* host : {"a.example", "b.example", "c.example", "d.example"})
    pool.Request(Origin(host));
  ASSERT_TRUE(gate.WaitForAsked(2));
  pool.RequestDecode({"x.example", IconFrom::kCache, 16});
  pool.RequestDecode({"broken.example", IconFrom::kCache, 16});
  {
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(wake.wait_for(lock, 20s, [&] { return ready == 2; }));
  }
  const auto decoded = pool.TakeDecoded();
  ASSERT_EQ(decoded.size(), 2u);
  EXPECT_EQ(decoded[0].first.stem, "x.example");
  ASSERT_TRUE(decoded[0].second.has_value());
  EXPECT_EQ(decoded[0].second->pixels.size(), 256u);
  EXPECT_FALSE(decoded[1].second.has_value());

  pool.DropFetches();
  EXPECT_TRUE(pool.Shutdown(5s));
  EXPECT_EQ(gate.Asked(), (std::vector<std::string>{"a.example", "b.example"}));
  EXPECT_TRUE(pool.TakeDone().empty());  // cancelled: no outcome, no failure
}

// A host dropped before it was asked to the end is asked again when wanted again.
TEST(IconFetchPool, ADroppedHostMayBeAskedAgain) {
  Gate gate;
  IconFetchPool pool([&](const IconOrigin& o, suggest::FetchCancel& c) { return gate.Fetch(o, c); },
                     [] {}, 1);
  pool.Request(Origin("a.example"));
  pool.Request(Origin("b.example"));
  ASSERT_TRUE(gate.WaitForAsked(1));
  pool.DropFetches();
  gate.Open();
  pool.Request(Origin("b.example"));
  pool.Request(Origin("a.example"));
  ASSERT_TRUE(gate.WaitForAsked(3));
  EXPECT_TRUE(pool.Shutdown(5s));
  const std::vector<std::string> asked = gate.Asked();
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "b.example"), 1);
}

}  // namespace
}  // namespace querlo::icons
