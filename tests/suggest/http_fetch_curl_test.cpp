/*
 * Sends HttpGet to a test server and checks that each way a fetch can end has its own FetchStatus.
 * FillAddress puts the terms into the address of a route first, as for a real source.
 */
#include <gtest/gtest.h>

#include <thread>

#include "suggest/http_fetch.h"
#include "suggest/suggest_terms.h"
#include "suggest_server.h"

namespace querlo::suggest {
namespace {

TEST(HttpFetchCurl, SortsEachAnswerByWhatWentWrong) {
  fakes::SuggestServer server;
  const struct {
    std::string route;
    FetchStatus status;
    int http_status;
  } cases[] = {
      {"good", FetchStatus::Answered, 200},     {"error", FetchStatus::HttpError, 500},
      {"huge", FetchStatus::TooLarge, 200},     {"slow", FetchStatus::TimedOut, 200},
      {"nowhere", FetchStatus::HttpError, 404},
  };
  for (const auto& c : cases) {
    const FetchResult result = HttpGet(FillAddress(server.Address(c.route), "zür"));
    EXPECT_EQ(result.status, c.status) << c.route << ": " << result.error;
    // The HTTP status of a timed-out get is left open, so the 200 in that row is not compared.
    if (c.status != FetchStatus::TimedOut) {
      EXPECT_EQ(result.http_status, c.http_status) << c.route;
    }
    if (c.status == FetchStatus::Answered) {
      EXPECT_EQ(result.body, R"(["zür", ["zürich", "zürichsee"]])");
    }
  }
}

TEST(HttpFetchCurl, RefusesOtherProtocolsAndReportsNoConnection) {
  for (const std::string address :
       {"file:///etc/passwd", "ftp://127.0.0.1/x", "not an address", "http://127.0.0.1:1/?q=a"}) {
    const FetchResult result = HttpGet(address);
    EXPECT_EQ(result.status, FetchStatus::Failed) << address;
    EXPECT_FALSE(result.error.empty()) << address;
    EXPECT_TRUE(result.body.empty()) << address;
  }
}

TEST(HttpFetchCurl, ACancelStopsAWaitingGet) {
  fakes::SuggestServer server;
  FetchCancel cancel;
  std::thread canceller([&cancel] {
    // The pause lets the get reach its wait on the slow route. It is far shorter than the 2 second
    // limit, so the result must be Cancelled and not TimedOut.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    cancel.Cancel();
  });
  const FetchResult result = HttpGet(FillAddress(server.Address("slow"), "a"), &cancel);
  canceller.join();
  EXPECT_EQ(result.status, FetchStatus::Cancelled);
  // A cancel made before the get counts too, even on a route that would answer.
  FetchCancel already;
  already.Cancel();
  EXPECT_EQ(HttpGet(FillAddress(server.Address("good"), "a"), &already).status,
            FetchStatus::Cancelled);
}

}  // namespace
}  // namespace querlo::suggest
