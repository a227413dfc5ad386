/*
 * Drives the transport that runs GETs on a worker thread, with a scripted GET in place of the
 * network. Test and worker meet in a shared Gate: the GET records its address there and blocks,
 * the ready callback records its id, and the test waits for those records before its next step.
 * Steps are thus ordered by what the worker has done, and a fixed sleep serves just to show that
 * nothing more happens. The cases cover delivery, cancelling, exceptions and a shutdown with a
 * stuck GET.
 */
#include "suggest/threaded_transport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <new>

namespace querlo::suggest {
namespace {

using namespace std::chrono_literals;

// A GET that blocks until the test lets it go or it is cancelled (if it honours cancels).
// Shared with the worker by pointer, since a worker left behind may outlive the test's scope.
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  bool honour_cancel = true;
  // Counts cancels even when honour_cancel is false, so a test can tell an ignored cancel from one
  // that never came.
  int stopped = 0;
  int running = 0;
  std::vector<std::string> fetched;
  std::vector<RequestId> ready;

  // Waits (at most 10 s, so a fault fails instead of hanging) until `done` holds.
  template <class Done>
  bool WaitFor(Done done) {
    // `done` runs with the mutex held, so it may read the fields but must not lock the gate again.
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, 10s, done);
  }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex);
    open = true;
    changed.notify_all();
  }
};

FetchResult Fetch(const std::shared_ptr<Gate>& gate, const std::string& address,
                  FetchCancel& cancel) {
  FetchResult result;
  result.status = FetchStatus::Cancelled;
  bool stopped = false;
  const bool armed = cancel.Arm([&] {
    std::lock_guard<std::mutex> lock(gate->mutex);
    ++gate->stopped;
    stopped = gate->honour_cancel;
    gate->changed.notify_all();
  });
  std::unique_lock<std::mutex> lock(gate->mutex);
  gate->fetched.push_back(address);
  if (!armed) return result;
  ++gate->running;
  gate->changed.notify_all();
  gate->changed.wait_for(lock, 10s, [&] { return gate->open || stopped; });
  --gate->running;
  gate->changed.notify_all();
  // The cancel callback locks this same mutex, so it is released before Disarm; a cancel arriving
  // just then can finish.
  lock.unlock();
  cancel.Disarm();
  if (!stopped) result.status = FetchStatus::Answered;
  result.body = address;
  return result;
}

void Announce(Gate& gate, RequestId id) {
  std::lock_guard<std::mutex> lock(gate.mutex);
  gate.ready.push_back(id);
  gate.changed.notify_all();
}

struct Rig {
  // Declared before the transport, whose callbacks copy it: members are initialised in this order
  // and destroyed in reverse.
  std::shared_ptr<Gate> gate = std::make_shared<Gate>();
  ThreadedTransport transport{[g = gate](const std::string& address, FetchCancel& cancel) {
                                return Fetch(g, address, cancel);
                              },
                              [g = gate](RequestId id) { Announce(*g, id); }};
};

TEST(ThreadedTransport, DeliversEachResultOnceThroughReadyAndTake) {
  Rig rig;
  rig.transport.Start(7, "https://s.example/?q=a");
  ASSERT_TRUE(rig.gate->WaitFor([&] { return rig.gate->running == 1; }));
  EXPECT_FALSE(rig.transport.Take());
  rig.gate->Open();
  ASSERT_TRUE(rig.gate->WaitFor([&] { return !rig.gate->ready.empty(); }));
  EXPECT_EQ(rig.gate->ready, std::vector<RequestId>{7});
  const auto taken = rig.transport.Take();
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->first, 7u);
  EXPECT_EQ(taken->second.body, "https://s.example/?q=a");
  EXPECT_FALSE(rig.transport.Take());
}

TEST(ThreadedTransport, CancelStopsTheGetAndDropsItsResult) {
  Rig rig;
  rig.transport.Start(1, "one");
  ASSERT_TRUE(rig.gate->WaitFor([&] { return rig.gate->running == 1; }));
  rig.transport.Start(2, "two");  // waits behind one, then is replaced by three
  rig.transport.Start(3, "three");
  // Stopping 1 frees the worker for 3, so `fetched` grows to two entries. "two" is not among them,
  // as it was replaced before it began.
  rig.transport.Cancel(1);
  ASSERT_TRUE(rig.gate->WaitFor([&] { return rig.gate->fetched.size() == 2; }));
  EXPECT_EQ(rig.gate->stopped, 1);
  EXPECT_EQ(rig.gate->fetched, (std::vector<std::string>{"one", "three"}));
  rig.gate->Open();
  ASSERT_TRUE(rig.gate->WaitFor([&] { return !rig.gate->ready.empty(); }));
  EXPECT_EQ(rig.gate->ready, std::vector<RequestId>{3});
  EXPECT_EQ(rig.transport.Take()->first, 3u);
}

// Whatever is thrown on the worker thread costs the request its answer (a failed GET where
// the GET threw), never the program, and the next request is served as usual.
TEST(ThreadedTransport, AThrowOnTheWorkerCostsOneAnswerAndNothingMore) {
  enum class Thrown { kBadAllocInGet, kOtherInGet, kBadAllocInReady };
  const struct {
    const char* name;
    Thrown thrown;
  } cases[] = {
      {"bad_alloc in the GET", Thrown::kBadAllocInGet},
      {"an int in the GET", Thrown::kOtherInGet},
      {"bad_alloc in Ready", Thrown::kBadAllocInReady},
  };
  for (const auto& c : cases) {
    const auto gate = std::make_shared<Gate>();
    gate->Open();
    const Thrown thrown = c.thrown;
    ThreadedTransport transport(
        [gate, thrown, calls = 0](const std::string& address, FetchCancel& cancel) mutable {
          // calls++ runs whatever `thrown` is, so in the first GET the counter is already 1 at the
          // next line. Both conditions therefore pick the first call, and the second GET goes
          // through.
          if (calls++ == 0 && thrown == Thrown::kBadAllocInGet) throw std::bad_alloc();
          if (calls == 1 && thrown == Thrown::kOtherInGet) throw 42;
          return Fetch(gate, address, cancel);
        },
        [gate, thrown, calls = 0](RequestId id) mutable {
          // Thrown before Announce, so id 1 never shows up in `ready`; that case has to wait on
          // `fetched` instead.
          if (calls++ == 0 && thrown == Thrown::kBadAllocInReady) throw std::bad_alloc();
          Announce(*gate, id);
        });
    transport.Start(1, "one");
    if (thrown != Thrown::kBadAllocInReady) {
      ASSERT_TRUE(gate->WaitFor([&] { return !gate->ready.empty(); })) << c.name;
      const auto failed = transport.Take();
      ASSERT_TRUE(failed) << c.name;
      EXPECT_EQ(failed->first, 1u) << c.name;
      EXPECT_EQ(failed->second.status, FetchStatus::Failed) << c.name;
    } else {
      // Taken by the worker, so that the next request cannot replace it before it begins.
      ASSERT_TRUE(gate->WaitFor([&] { return gate->fetched.size() == 1; })) << c.name;
    }
    transport.Start(2, "two");
    // Looks for id 2 and not just for a non-empty list, because after a failed GET `ready` already
    // holds 1.
    ASSERT_TRUE(gate->WaitFor([&] {
      return std::find(gate->ready.begin(), gate->ready.end(), 2u) != gate->ready.end();
    })) << c.name;
    const auto answered = transport.Take();
    ASSERT_TRUE(answered) << c.name;
    EXPECT_EQ(answered->first, 2u) << c.name;
    EXPECT_EQ(answered->second.body, "two") << c.name;
  }
}

TEST(ThreadedTransport, ShutdownLeavesAGetThatWillNotStopAndNeverCallsReadyAgain) {
  const auto gate = std::make_shared<Gate>();
  gate->honour_cancel = false;
  {
    ThreadedTransport transport(
        [gate](const std::string& address, FetchCancel& cancel) {
          return Fetch(gate, address, cancel);
        },
        [gate](RequestId id) { Announce(*gate, id); });
    transport.Start(1, "stuck");
    ASSERT_TRUE(gate->WaitFor([&] { return gate->running == 1; }));
    // The GET ignores the cancel, so Shutdown has to give up after 50 ms and say so by returning
    // false.
    EXPECT_FALSE(transport.Shutdown(50ms));
    EXPECT_EQ(gate->stopped, 1);
  }
  gate->Open();  // the worker left behind ends now, and must not announce anything
  ASSERT_TRUE(gate->WaitFor([&] { return gate->running == 0; }));
  // `running` drops to 0 inside Fetch, before the worker gets its result back. The pause gives a
  // wrong Ready call time to show.
  std::this_thread::sleep_for(50ms);
  std::lock_guard<std::mutex> lock(gate->mutex);
  EXPECT_TRUE(gate->ready.empty());
}

}  // namespace
}  // namespace querlo::suggest
