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

// A PNG's signature and header: the store and the header check read no further.
std::string Png(unsigned side) {
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (int i = 0; i < 2; ++i) {
    png += std::string(2, '\0');
    png += static_cast<char>(side >> 8);
    png += static_cast<char>(side & 0xFF);
  }
  return png + "rest";
}
const std::string kPng = Png(16);
const std::string kIco = std::string("\0\0\1\0", 4) + "frames";

class FolderIconStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(root_);
    fs::create_directories(root_ + "/own");
  }
  void TearDown() override { fs::remove_all(root_); }
  void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(root_ + "/" + path, std::ios::binary) << bytes;
  }
  std::string CacheFile(const std::string& stem, const char* extension) {
    return root_ + "/cache/" + CacheName(stem) + extension;
  }
  const std::string root_ =
      ::testing::TempDir() + "querlo-icon-store-" + std::to_string(::getpid());
  FolderIconStore store{root_ + "/own", root_ + "/cache", SystemFolderFiles()};
};

TEST_F(FolderIconStoreTest, TheUsersOwnFileWinsAndABrokenCacheFileIsFetchedAgain) {
  ASSERT_TRUE(store.SaveFetched("a.example", kPng));
  ASSERT_TRUE(store.SaveFetched("b.example", kPng));
  Put("own/a.example.ico", kIco);
  Put("cache/" + CacheName("b.example") + ".icon", "b.example\n<html>not an image</html>");
  // A collision: the file of c's name holds another host's icon, and is only a miss.
  Put("cache/" + CacheName("c.example") + ".icon", "z.example\n" + kPng);
  const std::int64_t now = store.Now();

  const IconFacts own = store.Facts("a.example");
  EXPECT_EQ(PlanIcon(own, now), (IconPlan{IconFrom::kOwnFile, false}));
  EXPECT_EQ(store.Read("a.example", IconFrom::kOwnFile), kIco);
  for (const char* stem : {"b.example", "c.example", "d.example"}) {
    EXPECT_EQ(PlanIcon(store.Facts(stem), now), (IconPlan{IconFrom::kNone, true})) << stem;
    EXPECT_EQ(store.Read(stem, IconFrom::kCache), std::nullopt) << stem;
  }
}

// Device names, a host of 253 characters and one beyond ASCII all have files of 16 digits.
TEST_F(FolderIconStoreTest, EveryHostHasACacheFileOfItsOwn) {
  const std::string hosts[] = {"nul.example.com",
                               "con.",
                               "aux.example",
                               "com1.example",
                               "lpt1.example",
                               std::string(253, 'a'),
                               "b\xC3\xBC"
                               "cher.example"};
  for (const std::string& host : hosts) {
    SCOPED_TRACE(host);
    ASSERT_TRUE(store.SaveFetched(host, kPng));
    EXPECT_EQ(PlanIcon(store.Facts(host), store.Now()), (IconPlan{IconFrom::kCache, false}));
    EXPECT_EQ(store.Read(host, IconFrom::kCache), kPng);
    ASSERT_TRUE(store.SaveFailure(host));
    EXPECT_TRUE(store.Facts(host).failed_at.has_value());
    EXPECT_EQ(CacheName(host).size(), 16u);
  }
  EXPECT_EQ(CacheName("a"), "af63dc4c8601ec8c");  // FNV-1a's own test vector
}

TEST_F(FolderIconStoreTest, AFetchKeepsIconsWithinTheLimitsAndAnIconClearsTheFailure) {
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
      {suggest::FetchStatus::Answered, 200, Png(8000), false,
       "the image declares more than 256 pixels a side, or more than 16 entries"},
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
    if (c.saved) {
      EXPECT_EQ(store.Read("x.example", IconFrom::kCache), kPng);
    }
  }
  // Bytes from elsewhere go through the same check.
  EXPECT_TRUE(KeepIcon(store, "y.example", kPng));
  EXPECT_FALSE(KeepIcon(store, "z.example", Png(257)));
  EXPECT_TRUE(store.Facts("z.example").failed_at.has_value());
  // A kept icon that would not decode is not decoded again at the next start.
  store.SaveUndecodable("y.example");
  EXPECT_EQ(PlanIcon(store.Facts("y.example"), store.Now()), (IconPlan{IconFrom::kNone, false}));
}

TEST_F(FolderIconStoreTest, TrimKeepsTheNewestWithinTheLimitForTheHostsAsked) {
  const int kHosts = 600;
  const auto now = fs::file_time_type::clock::now();
  for (int i = 0; i < kHosts; ++i) {
    const std::string stem = "h" + std::to_string(i);
    ASSERT_TRUE(store.SaveFetched(stem, kPng));
    fs::last_write_time(CacheFile(stem, ".icon"), now - std::chrono::hours(kHosts - i));
  }
  store.Trim(kHosts);  // 600 hosts: room for all
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ + "/cache"), {}), kHosts);
  store.Trim(10);  // 10 hosts: room for 512 files, the newest
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ + "/cache"), {}), 512);
  EXPECT_FALSE(fs::exists(CacheFile("h87", ".icon")));
  EXPECT_TRUE(fs::exists(CacheFile("h88", ".icon")));
}

}  // namespace
}  // namespace querlo::icons
