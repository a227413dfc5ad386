/*
 * Drives SuggestController through time without threads or a network. Type and RunTo move a fake
 * clock and fire the fake timer, the controller starts and cancels requests on FakeTransport, and
 * Reply hands it an answer under a request id. Lists it reports through its callback collect in
 * shows, while Shown gives the current one. The tests pin the 150 ms wait after typing, the 2
 * second limit, and that late answers are ignored.
 */
#include "suggest/suggest_controller.h"

#include <gtest/gtest.h>

#include <set>

namespace querlo::suggest {
namespace {

using List = std::vector<std::string>;
constexpr const char* kSource = "https://s.example/?q=|1|";

// A clock that only moves when told, and the window timer on it: it fires every `interval`
// until it is stopped or started anew, as SetTimer does.
struct FakeTimer : SuggestTimer {
  int now = 0;
  bool running = false;
  int interval = 0;
  int due = 0;
  void Start(int milliseconds) override {
    running = true;
    interval = milliseconds;
    // Starting anew replaces the old due time, so a wait begins again with each Start: started at
    // 240 for 150, it fires at 390.
    due = now + milliseconds;
  }
  void Stop() override { running = false; }
};

struct FakeTransport : SuggestTransport {
  struct Request {
    RequestId id;
    std::string address;
    int at;
  };
  const FakeTimer& clock;
  std::vector<Request> started;
  std::vector<RequestId> cancelled;
  std::set<RequestId> open;  // started, neither cancelled nor answered
  std::size_t most_open = 0;
  explicit FakeTransport(const FakeTimer& timer) : clock(timer) {}
  void Start(RequestId id, const std::string& address) override {
    started.push_back({id, address, clock.now});
    open.insert(id);
    most_open = std::max(most_open, open.size());
  }
  // Only notes the cancel and sends no answer back. A test can still call Reply with the same id
  // to play an answer that was already on its way.
  void Cancel(RequestId id) override {
    cancelled.push_back(id);
    open.erase(id);
  }
};

FetchResult Answer(const std::string& body) {
  FetchResult result;
  result.status = FetchStatus::Answered;
  result.body = body;
  return result;
}

class SuggestControllerTest : public ::testing::Test {
 protected:
  SuggestControllerTest() { controller.SetEnabled(true); }

  // Moves the clock to `until`, firing the timer on its way.
  void RunTo(int until) {
    while (timer.running && timer.due <= until) {
      timer.now = timer.due;
      // The next due time is set before OnTimer runs, because OnTimer may call Start or Stop and
      // those must have the last word. Set afterwards, it would shift a newly started wait by one
      // interval.
      timer.due += timer.interval;
      controller.OnTimer();
    }
    timer.now = until;
  }
  void Type(int at, const std::string& terms, const std::string& source = kSource) {
    RunTo(at);
    controller.OnTermsChanged(source, terms);
  }
  void Reply(RequestId id, const FetchResult& result) {
    // The request is closed before the controller hears of it, so a request started from within
    // OnAnswer would not count as a second open one in most_open.
    transport.open.erase(id);
    controller.OnAnswer(id, result);
  }

  // The order of these members matters: transport refers to timer, the controller is built from
  // both, and its callback writes to shows. Each must exist before the one that uses it.
  FakeTimer timer;
  FakeTransport transport{timer};
  std::vector<List> shows;
  SuggestController controller{timer, transport,
                               [this](const List& list) { shows.push_back(list); }};
};

// The gaps of 100 and 140 ms are shorter than the wait, so the first two keystrokes send nothing.
// The last one at 240 gives 240 + 150 = 390.
TEST_F(SuggestControllerTest, AsksOnce150msAfterTheLastKeystroke) {
  Type(0, "z");
  Type(100, "zü");
  Type(240, "zür");
  RunTo(389);
  EXPECT_TRUE(transport.started.empty());
  RunTo(390);
  ASSERT_EQ(transport.started.size(), 1u);
  EXPECT_EQ(transport.started[0].address, "https://s.example/?q=z%C3%BCr");
  Reply(transport.started[0].id, Answer(R"(["zür", ["zürich", "zürichsee"]])"));
  EXPECT_EQ(shows, (std::vector<List>{{"zürich", "zürichsee"}}));
  // The same terms again ask nothing new.
  Type(500, "zür");
  RunTo(5000);
  EXPECT_EQ(transport.started.size(), 1u);
}

// The first request goes out at 150 and is cancelled at 200; the second goes out at 350. The old
// answer comes once between them and once after, and its id alone must rule it out.
TEST_F(SuggestControllerTest, ANewerKeystrokeCancelsAndTheOldAnswerIsNeverShown) {
  Type(0, "zü");
  RunTo(150);
  ASSERT_EQ(transport.started.size(), 1u);
  const RequestId old_id = transport.started[0].id;
  Type(200, "zür");
  EXPECT_EQ(transport.cancelled, (std::vector<RequestId>{old_id}));
  Reply(old_id, Answer(R"(["zü", ["zürs"]])"));  // arrives after all
  RunTo(350);
  ASSERT_EQ(transport.started.size(), 2u);
  Reply(old_id, Answer(R"(["zü", ["zürs"]])"));  // and again, while the new one is in flight
  EXPECT_TRUE(shows.empty());
  Reply(transport.started[1].id, Answer(R"(["zür", ["zürich"]])"));
  EXPECT_EQ(shows, (std::vector<List>{{"zürich"}}));
  EXPECT_EQ(transport.most_open, 1u);
}

TEST_F(SuggestControllerTest, ASourceSilentFor2sIsDroppedAndItsAnswerIgnored) {
  Type(0, "a");
  RunTo(150);
  Reply(transport.started[0].id, Answer(R"(["a", ["ab"]])"));
  Type(300, "ab");
  RunTo(450);
  ASSERT_EQ(transport.started.size(), 2u);
  const RequestId silent = transport.started[1].id;
  // The second request left at 450, so its 2000 ms end at 2450: one millisecond earlier nothing
  // may happen yet.
  RunTo(2449);
  EXPECT_TRUE(transport.cancelled.empty());
  EXPECT_EQ(controller.Shown(), List{"ab"});  // the older list stays until the new one fails
  RunTo(2450);
  EXPECT_EQ(transport.cancelled, (std::vector<RequestId>{silent}));
  EXPECT_TRUE(controller.Shown().empty());
  Reply(silent, Answer(R"(["ab", ["abc"]])"));
  RunTo(10000);
  EXPECT_TRUE(controller.Shown().empty());
  EXPECT_FALSE(timer.running);
  EXPECT_EQ(transport.started.size(), 2u);
}

TEST_F(SuggestControllerTest, FailedAnswersClearAndGoodOnesAreCutAtEight) {
  // Good and failing answers take turns, so each failure has a list to clear. The HTTP error
  // carries a readable body to show that the status decides.
  const struct {
    FetchResult result;
    List shown;
  } cases[] = {
      {Answer(R"(["a", ["1","2","3","4","5","6","7","8","9","10"]])"),
       {"1", "2", "3", "4", "5", "6", "7", "8"}},
      {Answer("garbage"), {}},
      {Answer(R"(["a", ["ab"]])"), {"ab"}},
      {FetchResult{FetchStatus::HttpError, 500, R"(["a", ["ab"]])", ""}, {}},
      {Answer(R"(["a", ["ab"]])"), {"ab"}},
      {FetchResult{FetchStatus::TooLarge, 200, "", ""}, {}},
      // The eight shown are the first eight left once entries with controls are dropped.
      {Answer(R"(["a", ["0\n","1","2","\u0000","3","4","5","6","7","8","9"]])"),
       {"1", "2", "3", "4", "5", "6", "7", "8"}},
  };
  int at = 0;
  for (const auto& c : cases) {
    Type(at, std::to_string(at));  // other terms each time, so each one asks afresh
    RunTo(at + 150);
    Reply(transport.started.back().id, c.result);
    EXPECT_EQ(controller.Shown(), c.shown) << at;
    at += 1000;
  }
}

TEST_F(SuggestControllerTest, BlankTermsOrNoAddressSendNothingAndClear) {
  Type(0, "a");
  RunTo(150);
  Reply(transport.started[0].id, Answer(R"(["a", ["ab"]])"));
  const struct {
    std::string source, terms;
  } cases[] = {{kSource, ""}, {kSource, " \t "}, {"", "abc"}};
  for (const auto& c : cases) {
    Type(1000, "abc");  // a request waiting...
    RunTo(1150);        // ...and then in flight
    const std::size_t started = transport.started.size();
    Type(1200, c.terms, c.source);
    EXPECT_TRUE(controller.Shown().empty());
    EXPECT_EQ(transport.cancelled.back(), transport.started.back().id);
    RunTo(5000);
    EXPECT_EQ(transport.started.size(), started);
    // Winds the clock back so the next case can use the same times. Start counts from now, so the
    // new wait again ends at 1150.
    timer.now = 0;
  }
}

TEST_F(SuggestControllerTest, SwitchedOffNothingIsEverSent) {
  controller.SetEnabled(false);
  Type(0, "a");
  RunTo(5000);
  EXPECT_TRUE(transport.started.empty());
  controller.SetEnabled(true);
  // The same terms were typed while switched off. They must not count as already asked, so a
  // request follows.
  Type(5000, "a");
  RunTo(5150);
  ASSERT_EQ(transport.started.size(), 1u);
  controller.SetEnabled(false);  // in flight: cancelled, and its answer ignored
  EXPECT_EQ(transport.cancelled, (std::vector<RequestId>{transport.started[0].id}));
  Reply(transport.started[0].id, Answer(R"(["a", ["ab"]])"));
  Type(6000, "ab");
  RunTo(9000);
  EXPECT_EQ(transport.started.size(), 1u);
  // No list was ever shown, so the callback must not run even with an empty one.
  EXPECT_TRUE(shows.empty());
}

}  // namespace
}  // namespace querlo::suggest
