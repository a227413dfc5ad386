// WinHTTP and the bar's suggestion machinery against the test suggestion source, which
// tests/support/suggest_server.py runs on the Linux side while this program runs under Wine;
// its port comes in QUERLO_SUGGEST_PORT and its request log in QUERLO_SUGGEST_LOG.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "suggest/http_fetch.h"
#include "suggest/suggest_controller.h"
#include "suggest/suggest_terms.h"
#include "suggest/suggest_transport_win.h"

namespace querlo::suggest {
namespace {

constexpr UINT kAnswerMessage = WM_APP + 7;
constexpr UINT_PTR kTimerId = 42;

std::string Address(const std::string& route) {
  const char* port = std::getenv("QUERLO_SUGGEST_PORT");
  return "http://127.0.0.1:" + std::string(port ? port : "1") + "/" + route + "?q=|1|";
}

// The request lines the server received, read through Wine's drive for the Unix root.
std::vector<std::string> Requests() {
  const char* log = std::getenv("QUERLO_SUGGEST_LOG");
  std::string path = std::string("Z:") + (log ? log : "");
  for (char& c : path) c = c == '/' ? '\\' : c;
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool Logged(const std::string& line) {
  const std::vector<std::string> lines = Requests();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(HttpFetchWin, SortsEachAnswerByWhatWentWrong) {
  ASSERT_NE(std::getenv("QUERLO_SUGGEST_PORT"), nullptr) << "run through suggest_server.py --run";
  const struct {
    std::string route;
    FetchStatus status;
    int http_status;
  } cases[] = {
      {"good", FetchStatus::Answered, 200},   {"garbage", FetchStatus::Answered, 200},
      {"error", FetchStatus::HttpError, 500}, {"huge", FetchStatus::TooLarge, 200},
      {"slow", FetchStatus::TimedOut, 0},  // the server would answer after 10 s
  };
  for (const auto& c : cases) {
    const FetchResult result = HttpGet(FillAddress(Address(c.route), "zür"));
    EXPECT_EQ(result.status, c.status) << c.route << ": " << result.error;
    EXPECT_EQ(result.http_status, c.http_status) << c.route;
  }
  EXPECT_EQ(HttpGet(FillAddress(Address("good"), "zür")).body,
            R"(["zür", ["zürich", "zürichsee"]])");
  const std::vector<std::string> requests = Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.front(), "GET /good?q=z%C3%BCr HTTP/1.1");
  EXPECT_EQ(HttpGet("ftp://127.0.0.1/x").status, FetchStatus::Failed);
}

// The bar's wiring in small: a window whose timer and posted answers drive the controller.
class SuggestWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA window_class = {};
    window_class.lpfnWndProc = Procedure;
    window_class.hInstance = GetModuleHandleA(nullptr);
    window_class.lpszClassName = "QuerloSuggestTest";
    RegisterClassA(&window_class);
    window_ = CreateWindowExA(0, "QuerloSuggestTest", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window_, nullptr);
    current_ = this;
    timer_ = std::make_unique<WinSuggestTimer>(window_, kTimerId);
    MakeBar();
  }
  // The bar's side, as each load of the bar makes it anew on its window.
  void MakeBar() {
    transport_ = std::make_unique<WinSuggestTransport>(window_, kAnswerMessage);
    controller_ = std::make_unique<SuggestController>(
        *timer_, *transport_,
        [this](const std::vector<std::string>& list) { shows_.push_back(list); });
    controller_->SetEnabled(true);
  }
  void TearDown() override {
    controller_.reset();
    transport_.reset();
    timer_.reset();
    DestroyWindow(window_);
    current_ = nullptr;
  }

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (current_ != nullptr && message == WM_TIMER && w == kTimerId) {
      current_->controller_->OnTimer();
      return 0;
    }
    if (current_ != nullptr && message == kAnswerMessage) {
      if (auto taken = current_->transport_->Take())
        current_->controller_->OnAnswer(taken->first, taken->second);
      return 0;
    }
    return DefWindowProcA(window, message, w, l);
  }

  // Runs the window's messages until `done` or 10 s have passed.
  template <class Done>
  bool Pump(Done done) {
    const DWORD start = GetTickCount();
    while (!done() && GetTickCount() - start < 10000) {
      MSG message;
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
      if (!done()) MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    return done();
  }

  static SuggestWindow* current_;
  HWND window_ = nullptr;
  std::unique_ptr<WinSuggestTimer> timer_;
  std::unique_ptr<WinSuggestTransport> transport_;
  std::unique_ptr<SuggestController> controller_;
  std::vector<std::vector<std::string>> shows_;
};

SuggestWindow* SuggestWindow::current_ = nullptr;

TEST_F(SuggestWindow, AnswersArriveOnTheWindowsThread) {
  controller_->OnTermsChanged(Address("good"), "zü");
  controller_->OnTermsChanged(Address("good"), "zür");
  ASSERT_TRUE(Pump([&] { return !shows_.empty(); }));
  EXPECT_EQ(shows_.back(), (std::vector<std::string>{"zürich", "zürichsee"}));
  EXPECT_EQ(Requests().back(), "GET /good?q=z%C3%BCr HTTP/1.1");
}

TEST_F(SuggestWindow, ASilentSourceIsDroppedAndExitDoesNotWaitForIt) {
  controller_->OnTermsChanged(Address("good"), "a");
  ASSERT_TRUE(Pump([&] { return !shows_.empty(); }));
  controller_->OnTermsChanged(Address("slow"), "ab");
  // The controller's deadline clears the list; the request is cancelled.
  ASSERT_TRUE(Pump([&] { return shows_.back().empty(); }));
  EXPECT_EQ(shows_.size(), 2u);
  // A request that never answers is in flight when the transport goes away.
  controller_->OnTermsChanged(Address("slow"), "abc");
  ASSERT_TRUE(Pump([&] { return Requests().back() == "GET /slow?q=abc HTTP/1.1"; }));
  const DWORD start = GetTickCount();
  controller_.reset();
  transport_.reset();
  EXPECT_LT(GetTickCount() - start, 1500u);  // the source would hold it for 10 s
}

// Open Link File while a request hangs: the bar's controller and transport go and new ones
// come. The old GET must end with the cancel (closing its request on its own thread), not run
// on to its time limit beside the new worker; and its answer, let go later, reaches nobody.
TEST_F(SuggestWindow, AReloadWhileARequestHangsLeavesNothingOfIt) {
  controller_->OnTermsChanged(Address("hang"), "old");
  ASSERT_TRUE(Pump([] { return Logged("GET /hang?q=old HTTP/1.1"); }))
      << "the request never reached the source";
  controller_.reset();
  const bool ended = transport_->Shutdown(std::chrono::milliseconds(kFetchTimeoutMs / 2));
  EXPECT_TRUE(ended) << "the hanging GET kept its worker after the cancel";
  MakeBar();
  controller_->OnTermsChanged(Address("good"), "new");
  ASSERT_TRUE(Pump([&] { return !shows_.empty(); })) << "the new bar got no answer";
  EXPECT_EQ(shows_.back(), (std::vector<std::string>{"newich", "newichsee"}));

  EXPECT_EQ(HttpGet(FillAddress(Address("release"), "old")).status, FetchStatus::Answered);
  ASSERT_TRUE(Pump([] { return Logged("RELEASED GET /hang?q=old HTTP/1.1"); }))
      << "the source never let the old request go";
  controller_->OnTermsChanged(Address("good"), "next");
  ASSERT_TRUE(Pump([&] { return shows_.back().size() == 2 && shows_.back()[0] == "nextich"; }))
      << "the new bar got no second answer";
  for (const std::vector<std::string>& shown : shows_)
    EXPECT_TRUE(shown.empty() || shown[0] != "oldich") << "the old request's answer was shown";
}

}  // namespace
}  // namespace querlo::suggest
