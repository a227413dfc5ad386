/*
 * Tests the reading of profile lists against real files in a temporary folder. The fixture builds
 * a browser's data folder with Write, and ChromiumProfiles or FirefoxProfiles reads it through
 * StdFileSystem; Listed then flattens the result to "name=folder" texts, so one comparison covers
 * names, folders and order. ReadLocalState and JoinPath need no files and are tested alone.
 */
#include "browsers/browser_profiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace querlo::browsers {
namespace {

namespace fs = std::filesystem;

// A browser's folder of its own under the test's temporary folder, gone at the end.
class ProfileFolder : public testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps parallel runs apart; the folder is cleared first because a killed
    // run may have left one under the same number.
    root_ = testing::TempDir() + "querlo-profiles-" + std::to_string(::getpid());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  void Write(const std::string& name, const std::string& text) {
    // An ofstream does not create missing folders; without this the text would be lost with no
    // error.
    fs::create_directories(fs::path(root_ + "/" + name).parent_path());
    std::ofstream(root_ + "/" + name, std::ios::binary) << text;
  }
  std::string root_;
  StdFileSystem files_;
};

std::vector<std::string> Listed(const std::vector<BrowserProfile>& profiles) {
  std::vector<std::string> listed;
  for (const BrowserProfile& profile : profiles)
    listed.push_back(profile.name + "=" + profile.folder);
  return listed;
}

// "Profile 1" was renamed Work: the file keeps its folder and the new name only. "Profile 3"
// was deleted by hand, and stays in the file. Names beyond ASCII come both written out and
// escaped.
TEST_F(ProfileFolder, LocalStateGivesTheProfilesWhoseFoldersAreThere) {
  Write("User Data/Local State",
        R"({"browser":{"x":1},"profile":{"info_cache":{)"
        R"("Default":{"name":"Person 1","avatar_icon":"x"},)"
        R"("Profile 1":{"name":"Work"},)"
        R"("Profile 2":{"name":"B\u00fcro \u6771\u4eac"},)"
        R"("Profile 3":{"name":"Gone"},)"
        "\"Profile 4\":{\"name\":\"Caf\xC3\xA9\"},"
        R"("..":{"name":"Outside"},"Profile 5":{"shortcut_name":"no name"}}}})");
  // Profile 3 gets no folder and Profile 5 has no name, so neither is expected in the list.
  for (const char* folder : {"Default", "Profile 1", "Profile 2", "Profile 4"})
    Write(std::string("User Data/") + folder + "/Preferences", "{}");
  const std::vector<BrowserProfile> profiles = ChromiumProfiles(files_, root_ + "/User Data");
  EXPECT_EQ(Listed(profiles),
            (std::vector<std::string>{"Person 1=Default", "Work=Profile 1",
                                      "B\u00fcro \u6771\u4eac=Profile 2", "Caf\u00e9=Profile 4"}));
  ASSERT_NE(FindProfile(profiles, "work"), nullptr);
  EXPECT_EQ(FindProfile(profiles, "work")->folder, "Profile 1");
  EXPECT_EQ(FindProfile(profiles, "Person 2"), nullptr);
  EXPECT_EQ(FindProfile(profiles, "Gone"), nullptr);
  EXPECT_EQ(FindProfile(profiles, "B\u00dcro \u6771\u4eac"), nullptr);  // only ASCII folds
}

TEST(LocalState, AnythingElseGivesNoProfiles) {
  // The last text is well-formed but for the byte FF, which cannot occur in UTF-8.
  for (const char* text : {"", "{", "[]", R"({"profile":[]})", R"({"profile":{"info_cache":7}})",
                           "{\"profile\":{\"info_cache\":{\"D\":{\"name\":\"\xFF\"}}}}"})
    EXPECT_TRUE(ReadLocalState(text).empty()) << text;
}

TEST_F(ProfileFolder, ProfilesIniGivesNamesAndFolders) {
  Write("Mozilla/Firefox/profiles.ini",
        "\xEF\xBB\xBF[Install308046B0AF4A39CB]\r\nDefault=Profiles/x.default-release\r\n\r\n"
        "[Profile1]\r\nName=Private\r\nIsRelative=0\r\nPath=D:\\Profiles\\private\r\n\r\n"
        "[Profile0]\r\nName = default-release \r\nIsRelative=1\r\n"
        "Path=Profiles/x.default-release\r\nDefault=1\r\n\r\n"
        "[Profile2]\r\nName=No path\r\n\r\n[General]\r\nStartWithLastProfile=1\r\nName=General\n");
  const std::string folder = root_ + "/Mozilla/Firefox";
  // Profiles come in the order of their sections, not of their numbers. IsRelative=1 joins Path to
  // the folder of profiles.ini, IsRelative=0 takes it as it is. A section without a Path gives no
  // profile even if it has a Name, as [Profile2] and [General] show.
  EXPECT_EQ(
      Listed(FirefoxProfiles(files_, folder)),
      (std::vector<std::string>{"Private=D:\\Profiles\\private",
                                "default-release=" + folder + "/Profiles/x.default-release"}));
  EXPECT_TRUE(FirefoxProfiles(files_, root_).empty());  // no profiles.ini there
}

TEST(JoinPath, TakesTheFoldersSeparator) {
  // Separators inside the second part are turned to the folder's kind; "C:" has none and gets a
  // backslash.
  EXPECT_EQ(JoinPath("C:\\Users\\me", "Profiles/a.b"), "C:\\Users\\me\\Profiles\\a.b");
  EXPECT_EQ(JoinPath("/home/me/", "Profiles\\a"), "/home/me/Profiles/a");
  EXPECT_EQ(JoinPath("C:", "Local State"), "C:\\Local State");
}

}  // namespace
}  // namespace querlo::browsers
