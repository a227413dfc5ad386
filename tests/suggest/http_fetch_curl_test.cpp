#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "suggest/http_fetch.h"
#include "suggest/suggest_terms.h"
#include "suggest_server.h"

namespace querlo::suggest {
namespace {

// A throw-away certificate for 127.0.0.1, made with openssl and trusted through CURL_CA_BUNDLE
// while it lives.
class LoopbackCertificate {
 public:
  LoopbackCertificate() {
    const std::string stem = "/tmp/querlo-tls-" + std::to_string(::getpid());
    files.cert = stem + ".crt";
    files.key = stem + ".key";
    const std::string command =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
        "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
        files.key + " -out " + files.cert + " 2>/dev/null";
    made = std::system(command.c_str()) == 0;
    ::setenv("CURL_CA_BUNDLE", files.cert.c_str(), 1);
  }
  ~LoopbackCertificate() {
    ::unsetenv("CURL_CA_BUNDLE");
    std::remove(files.cert.c_str());
    std::remove(files.key.c_str());
  }
  fakes::SuggestServer::Tls files;
  bool made = false;
};

// Every byte but letters and digits as %XX, for an address inside a query.
std::string Escaped(const std::string& text) {
  std::string escaped;
  for (const unsigned char c : text) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%%%02X", c);
    escaped += std::isalnum(c) ? std::string(1, static_cast<char>(c)) : std::string(hex);
  }
  return escaped;
}

std::string RedirectTo(const std::string& scheme, const fakes::SuggestServer& from,
                       const std::string& to) {
  return scheme + "://127.0.0.1:" + std::to_string(from.Port()) + "/to?u=" + Escaped(to);
}

int Asked(const fakes::SuggestServer& server, const std::string& route) {
  int asked = 0;
  for (const std::string& line : server.Requests())
    asked += line.rfind("GET /" + route + "?", 0) == 0 ? 1 : 0;
  return asked;
}

// As WinHTTP: a hop from HTTPS down to plain HTTP is not taken, and its 3xx is the answer.
TEST(HttpFetchCurl, ARedirectNeverGoesFromHttpsDownToPlainHttp) {
  const LoopbackCertificate certificate;
  ASSERT_TRUE(certificate.made) << "openssl could not make a certificate";
  const fakes::SuggestServer plain;
  const fakes::SuggestServer secure(5, &certificate.files);
  const std::string plain_good = FillAddress(plain.Address("good"), "a");
  const std::string secure_good = FillAddress(secure.Address("good"), "a");
  const struct {
    const char* name;
    std::string address;
    FetchStatus status;
    int http_status;
    int plain_good_asked;  // over the cases so far
  } cases[] = {
      {"https to http", RedirectTo("https", secure, plain_good), FetchStatus::HttpError, 302, 0},
      {"https to https", RedirectTo("https", secure, secure_good), FetchStatus::Answered, 200, 0},
      {"http to http", RedirectTo("http", plain, plain_good), FetchStatus::Answered, 200, 1},
      {"http up to https, then down to http",
       RedirectTo("http", plain, RedirectTo("https", secure, plain_good)), FetchStatus::HttpError,
       302, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FetchResult result = HttpGet(c.address);
    EXPECT_EQ(result.status, c.status) << result.error;
    EXPECT_EQ(result.http_status, c.http_status);
    EXPECT_EQ(result.body.empty(), c.status != FetchStatus::Answered);
    EXPECT_EQ(Asked(plain, "good"), c.plain_good_asked);
  }
}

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
