#include "icons/icon_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "icons/icon_fetch.h"

namespace querlo::icons {
namespace {

namespace fs = std::filesystem;

const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "rest";
const std::string kIco = std::string("\0\0\1\0", 4) + "frames";

class FolderIconStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = ::testing::TempDir() + "querlo-icon-store-" + std::to_string(::getpid());
    fs::remove_all(root_);
    fs::create_directories(root_ + "/own");
  }
  void TearDown() override { fs::remove_all(root_); }
  void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(root_ + "/" + path, std::ios::binary) << bytes;
  }
  std::string root_;
};

TEST_F(FolderIconStoreTest, TheUsersOwnFileWinsAndABrokenCacheFileIsFetchedAgain) {
  FolderIconStore store(root_ + "/own", root_ + "/cache");
  ASSERT_TRUE(store.SaveFetched("a.example", kPng));
  ASSERT_TRUE(store.SaveFetched("b.example", kPng));
  Put("own/a.example.ico", kIco);
  Put("cache/b.example.icon", "<html>not an image</html>");
  const std::int64_t now = store.Now();

  const IconFacts own = store.Facts("a.example");
  EXPECT_EQ(PlanIcon(own, now), (IconPlan{IconFrom::kOwnFile, false}));
  EXPECT_EQ(store.Read("a.example", IconFrom::kOwnFile), kIco);

  EXPECT_EQ(PlanIcon(store.Facts("b.example"), now), (IconPlan{IconFrom::kNone, true}));
  EXPECT_EQ(store.Read("b.example", IconFrom::kCache), std::nullopt);
  EXPECT_EQ(PlanIcon(store.Facts("c.example"), now), (IconPlan{IconFrom::kNone, true}));
}

TEST_F(FolderIconStoreTest, AFetchKeepsImagesOnlyAndAnIconClearsTheFailure) {
  FolderIconStore store(root_ + "/own", root_ + "/cache");
  const IconOrigin origin{"https", "x.example", ""};
  struct Case {
    suggest::FetchStatus status;
    int http_status;
    std::string body;
    bool saved;
    std::string why;
  };
  const Case cases[] = {
      {suggest::FetchStatus::HttpError, 404, "", false, "HTTP status 404"},
      {suggest::FetchStatus::Answered, 200, "<html>", false, "the answer is no image"},
      {suggest::FetchStatus::TooLarge, 200, "", false, "larger than 256 KiB"},
      {suggest::FetchStatus::Answered, 200, kPng, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::string asked;
    const IconFetched fetched =
        FetchIcon(store, origin, [&](const std::string& address, const suggest::FetchLimits& l) {
          asked = address;
          EXPECT_EQ(l.max_bytes, 256u * 1024);
          EXPECT_EQ(l.max_redirects, 3);
          suggest::FetchResult result;
          result.status = c.status;
          result.http_status = c.http_status;
          result.body = c.body;
          return result;
        });
    EXPECT_EQ(asked, "https://x.example/favicon.ico");
    EXPECT_EQ(fetched.saved, c.saved);
    EXPECT_EQ(fetched.why, c.why);
    const IconFacts facts = store.Facts("x.example");
    EXPECT_EQ(facts.failed_at.has_value(), !c.saved);
    EXPECT_EQ(facts.cached_at.has_value(), c.saved);
  }
}

TEST_F(FolderIconStoreTest, TrimKeepsTheNewestWithinTheLimits) {
  FolderIconStore store(root_ + "/own", root_ + "/cache");
  for (int i = 0; i < 515; ++i) ASSERT_TRUE(store.SaveFetched("h" + std::to_string(i), kPng));
  const auto now = fs::file_time_type::clock::now();
  for (int i = 0; i < 515; ++i)
    fs::last_write_time(root_ + "/cache/h" + std::to_string(i) + ".icon",
                        now - std::chrono::hours(515 - i));
  store.Trim();
  std::size_t left = 0;
  for (const auto& entry : fs::directory_iterator(root_ + "/cache")) {
    (void)entry;
    ++left;
  }
  EXPECT_EQ(left, kCacheMostFiles);
  for (const char* gone : {"h0", "h1", "h2"})
    EXPECT_FALSE(fs::exists(root_ + "/cache/" + gone + ".icon")) << gone;
  EXPECT_TRUE(fs::exists(root_ + "/cache/h3.icon"));
}

}  // namespace
}  // namespace querlo::icons
