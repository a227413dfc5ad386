// The icons' files through the Windows file layer: a folder and hosts beyond ASCII (the link
// file's text in UTF-8 whatever the code page) and hosts named like devices, each with files
// of its own, read back, listed and trimmed.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "icons/icon_store.h"
#include "platform/folder_files.h"
#include "platform/wide_text_win.h"

namespace querlo::icons {
namespace {

const std::string kPng("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10rest", 28);

class WinIconStore : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH] = {};
    ASSERT_NE(GetTempPathW(MAX_PATH, temp), 0u);
    root_ = Utf8FromWide(temp) + "querlo-\xC3\xBC-" + std::to_string(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(WideFromUtf8(root_).c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(WideFromUtf8(root_ + "\\own").c_str(), nullptr));
  }
  void TearDown() override {
    for (const std::string& folder : {root_ + "\\own", root_ + "\\cache"}) {
      for (const FolderFile& file : SystemFolderFiles().List(folder))
        SystemFolderFiles().Remove(folder + "\\" + file.name);
      RemoveDirectoryW(WideFromUtf8(folder).c_str());
    }
    RemoveDirectoryW(WideFromUtf8(root_).c_str());
  }
  std::string root_;
};

TEST_F(WinIconStore, HostsBeyondAsciiAndNamedLikeDevicesHaveFilesOfTheirOwn) {
  FolderIconStore store(root_ + "\\own", root_ + "\\cache", SystemFolderFiles());
  const std::string hosts[] = {
      "b\xC3\xBC"
      "cher.example",
      "nul.example.com", "con.", "com1.example", std::string(253, 'a')};
  for (const std::string& host : hosts) {
    SCOPED_TRACE(host);
    ASSERT_TRUE(store.SaveFetched(host, kPng));
    EXPECT_EQ(store.Read(host, IconFrom::kCache), kPng);
    EXPECT_EQ(PlanIcon(store.Facts(host), store.Now()), (IconPlan{IconFrom::kCache, false}));
  }
  EXPECT_EQ(SystemFolderFiles().List(root_ + "\\cache").size(), std::size(hosts));
  // The user's own file keeps the host's readable name.
  const std::string own = root_ +
                          "\\own\\b\xC3\xBC"
                          "cher.example.png";
  ASSERT_TRUE(SystemFolderFiles().Replace(own, kPng));
  EXPECT_EQ(store.Read("b\xC3\xBC"
                       "cher.example",
                       IconFrom::kOwnFile),
            kPng);
  store.Trim(0);  // within the 512 files kept at the least
  EXPECT_EQ(SystemFolderFiles().List(root_ + "\\cache").size(), std::size(hosts));
}

}  // namespace
}  // namespace querlo::icons
