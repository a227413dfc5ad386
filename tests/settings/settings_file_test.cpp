/*
 * Exercises the settings store on real files in a temporary directory. Tests write through the
 * store and compare the exact bytes, or place a file by hand and read it through the store;
 * FileText and PutFile go round the store for this. Failures are provoked with directories,
 * permissions and a file-size limit, and must leave the old contents whole. ScopedEnv serves the
 * last test, where the path comes from environment variables.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "settings/settings_file.h"

namespace querlo {
namespace {

namespace fs = std::filesystem;

class SettingsFile : public ::testing::Test {
 protected:
  // mkdtemp replaces the X's in the buffer itself, so pattern holds the real name afterwards. The
  // querlo directory below it is not made here, which leaves that to the store's first write.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "querlo-settings.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "querlo" / "settings.ini").string();
  }
  void TearDown() override {
    std::error_code ignored;
    // One test takes write permission from this directory, and its entries could not be removed
    // without it. The error code keeps the call from throwing where the directory was never made.
    fs::permissions(dir_ / "querlo", fs::perms::owner_all, ignored);
    fs::remove_all(dir_, ignored);
  }

  // Binary, so that carriage returns come through as stored. A missing file reads as empty text.
  std::string FileText() const {
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void PutFile(const std::string& text) const {
    fs::create_directories(fs::path(path_).parent_path());
    std::ofstream(path_, std::ios::binary) << text;
  }
  // Files in the settings directory other than the settings file: left-over temporaries.
  int StrayFiles() const {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(path_).parent_path()))
      count += entry.path() != fs::path(path_);
    return count;
  }

  fs::path dir_;
  std::string path_;
};

TEST_F(SettingsFile, RoundTripsAwkwardValuesAcrossStores) {
  const std::string values[] = {"/home/ann/links/Main.txt",
                                "C:\\Program Files\\Querlo\\Main.txt",
                                "a=b=c",
                                "first\nsecond\r\nthird\r",
                                " padded \t",
                                "",
                                "[Querlo/System]",
                                "; not a comment",
                                "ends in a backslash\\",
                                std::string("nul\0inside", 10),
                                "\xE9t\xE9 8-bit"};
  {
    // This store is gone before the next one reads, so the values can only come from the file.
    FileSettingsStore store(path_);
    int n = 0;
    for (const std::string& value : values)
      store.Write(kAppName, "System", "k" + std::to_string(n++), value);
    store.Write(kAppName, "Odd=Sec/tion]", "key=with;#[]", "x");
  }
  FileSettingsStore again(path_);
  int n = 0;
  for (const std::string& value : values)
    EXPECT_EQ(again.Read(kAppName, "System", "k" + std::to_string(n++), "default"), value) << n;
  EXPECT_EQ(again.Read(kAppName, "Odd=Sec/tion]", "key=with;#[]", "default"), "x");
  EXPECT_EQ(StrayFiles(), 0);
}

TEST_F(SettingsFile, AbsentKeysGiveTheDefault) {
  FileSettingsStore store(path_);
  EXPECT_EQ(store.Read(kAppName, "System", "window", "horizontal"), "horizontal");  // no file

  store.Write(kAppName, "System", "window", "vertical");
  store.Write(kAppName, "Horizontal", "top", "10560");
  EXPECT_EQ(store.Read(kAppName, "System", "window", "horizontal"), "vertical");
  EXPECT_EQ(store.Read(kAppName, "System", "ontop", "true"), "true");
  EXPECT_EQ(store.Read(kAppName, "Vertical", "top", "150"), "150");
  EXPECT_EQ(store.Read(kAppName, "system", "window", "d"), "d");  // sections match exactly
  EXPECT_EQ(store.Read(kAppName, "System", "Window", "d"), "d");  // and so do keys
  EXPECT_EQ(store.Read("Other", "System", "window", "d"), "d");   // per application
  EXPECT_EQ(store.Read(kAppName, "Horizontal", "top", "d"), "10560");

  store.Write(kAppName, "System", "window", "horizontal");  // rewriting keeps one entry
  EXPECT_EQ(store.Read(kAppName, "System", "window", "d"), "horizontal");
  EXPECT_EQ(FileText(), "[Querlo/System]\nwindow=horizontal\n\n[Querlo/Horizontal]\ntop=10560\n");
}

TEST_F(SettingsFile, RemoveTakesOutTheValueAndLeavesTheRest) {
  FileSettingsStore store(path_);
  store.Remove(kAppName, "History", "1");  // no file: none is made
  EXPECT_FALSE(fs::exists(path_));

  // The file changes behind a store that already exists, so Remove must work from what is on disk
  // now.
  PutFile("[Querlo/History]\n1=a\n2=b\n1=again\n\n[Querlo/System]\n1=kept\n");
  store.Remove(kAppName, "History", "1");
  EXPECT_EQ(store.Read(kAppName, "History", "1", "gone"), "gone");  // every copy
  EXPECT_EQ(FileText(), "[Querlo/History]\n2=b\n\n[Querlo/System]\n1=kept\n");
  store.Remove(kAppName, "History", "2");
  EXPECT_EQ(FileText(), "[Querlo/System]\n1=kept\n");  // an emptied section goes
  EXPECT_EQ(StrayFiles(), 0);
}

TEST_F(SettingsFile, ListsAndRemovesEveryValueOfASectionWhateverItsName) {
  FileSettingsStore store(path_);
  EXPECT_TRUE(store.Keys(kAppName, "History").empty());  // no file
  store.RemoveAll(kAppName, "History");                  // none is made
  EXPECT_FALSE(fs::exists(path_));

  PutFile(
      "[Querlo/History]\n1=a\n3=c\nx\\=y=d\n1=again\n\n[Querlo/System]\n1=kept\n\n"
      "[Other/History]\n1=other\n\n[Querlo/History]\n=empty name\n");
  // Both blocks of the section count as one. The repeated 1 is listed once, at its first place,
  // and the escaped equals sign comes back plain.
  EXPECT_EQ(store.Keys(kAppName, "History"), (std::vector<std::string>{"1", "3", "x=y", ""}));
  EXPECT_EQ(store.Keys(kAppName, "Nothing"), std::vector<std::string>{});
  store.RemoveAll(kAppName, "History");
  EXPECT_TRUE(store.Keys(kAppName, "History").empty());
  EXPECT_EQ(FileText(), "[Querlo/System]\n1=kept\n\n[Other/History]\n1=other\n");
  EXPECT_EQ(StrayFiles(), 0);
}

TEST_F(SettingsFile, EscapesWhatWouldOtherwiseBeAmbiguous) {
  FileSettingsStore store(path_);
  store.Write(kAppName, "System", "Links", "C:\\x=y\nz");
  store.Write("A/B", "[S]", "k=1", "v");
  // A key escapes its equals sign and a header its slash and brackets, but an equals sign in a
  // value stays, since the first plain one has already ended the key. Unescaped, application A/B
  // with section S would get the same header as A with B/S.
  EXPECT_EQ(FileText(),
            "[Querlo/System]\nLinks=C:\\\\x=y\\nz\n\n"
            "[A\\/B/\\[S\\]]\nk\\=1=v\n");
}

TEST_F(SettingsFile, DamagedFileReadsAsAbsentKeysAndIsRepairedByTheNextWrite) {
  const struct {
    const char* what;
    // A std::string with its length given, since the garbage holds a NUL that would cut a plain
    // literal short.
    std::string text;
  } cases[] = {
      {"garbage", std::string("\x7F"
                              "ELF\0\x01\xFF[=]\\",
                              11)},
      {"value before any header", "window=vertical\n"},
      {"header without its bracket", "[Querlo/System\nwindow=vertical\n"},
      {"header without application", "[System]\nwindow=vertical\n"},
      {"bad escape", "[Querlo/System]\nwindow=vert\\qical\n"},
      {"lone backslash at the end", "[Querlo/System]\nwindow=vertical\\"},
      {"no equals sign", "[Querlo/System]\nwindow vertical\n"},
      {"escaped equals sign only", "[Querlo/System]\nwindow\\=vertical\n"},
  };
  for (const auto& c : cases) {
    // The added line break ends the damaged line, so each case also shows that reading picks up
    // again at the next header.
    PutFile(c.text + "\n[Querlo/Vertical]\ntop=150\n");
    FileSettingsStore store(path_);
    EXPECT_EQ(store.Read(kAppName, "System", "window", "absent"), "absent") << c.what;
    EXPECT_EQ(store.Read(kAppName, "Vertical", "top", "absent"), "150") << c.what;

    store.Write(kAppName, "System", "ontop", "False");
    EXPECT_EQ(store.Read(kAppName, "System", "ontop", "absent"), "False") << c.what;
    EXPECT_EQ(store.Read(kAppName, "Vertical", "top", "absent"), "150") << c.what;
    EXPECT_EQ(FileText().find("window"), std::string::npos) << c.what;  // nothing damaged kept
  }
}

TEST_F(SettingsFile, ReadsWindowsLineEndsAndComments) {
  // The carriage return before a line feed belongs to the line end; kept, it would become part of
  // the value. One that is part of a value therefore has to be escaped when written.
  PutFile("; edited by hand\r\n[Querlo/System]\r\n# a note\r\nwindow=vertical\r\n\r\n");
  FileSettingsStore store(path_);
  EXPECT_EQ(store.Read(kAppName, "System", "window", "d"), "vertical");
}

TEST_F(SettingsFile, AFileThatCannotBeReadIsNeverOverwritten) {
  fs::create_directories(path_);  // something unreadable as a file stands at the path
  FileSettingsStore store(path_);
  EXPECT_EQ(store.Read(kAppName, "System", "window", "d"), "d");
  // The store must tell unreadable from absent: taken as absent, existing settings would be
  // replaced by a file with just this value.
  store.Write(kAppName, "System", "window", "vertical");
  EXPECT_TRUE(fs::is_directory(path_));
  EXPECT_EQ(StrayFiles(), 0);
}

TEST_F(SettingsFile, AWriteThatFailsMidwayIsSilentAndKeepsTheOldFile) {
  FileSettingsStore store(path_);
  store.Write(kAppName, "System", "Links", "/old/Main.txt");
  const std::string before = FileText();

  // A file-size limit makes the write of the temporary file fail part-way, as a full disk
  // would; it binds root as well.
  rlimit old_limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  // Passing the limit raises SIGXFSZ, which ends the process by default; with it ignored, the
  // write returns an error instead.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old_limit;
  // Sixteen bytes are the header line [Querlo/System] with its line feed, so the limit strikes
  // before the value. Only the soft limit is lowered, since an ordinary user could not raise a
  // hard one again.
  small.rlim_cur = 16;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  store.Write(kAppName, "System", "Links", std::string(4096, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_EQ(FileText(), before);
  EXPECT_EQ(store.Read(kAppName, "System", "Links", "d"), "/old/Main.txt");
  EXPECT_EQ(StrayFiles(), 0);
}

TEST_F(SettingsFile, AnUnwritableDirectoryLosesTheValueSilently) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
  FileSettingsStore store(path_);
  store.Write(kAppName, "System", "window", "vertical");
  const std::string before = FileText();
  // The file itself stays writable; only new entries in the directory are refused. The old text
  // therefore survives only if the store writes a new file and moves it into place.
  fs::permissions(fs::path(path_).parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
  store.Write(kAppName, "System", "window", "horizontal");
  EXPECT_EQ(FileText(), before);
  EXPECT_EQ(store.Read(kAppName, "System", "window", "d"), "vertical");
}

TEST_F(SettingsFile, ALocationThatCannotExistLosesTheValueSilently) {
  // A regular file in the middle of the path, so that no directory can be made below it.
  std::ofstream(dir_ / "plain-file") << "x";
  FileSettingsStore store((dir_ / "plain-file" / "querlo" / "settings.ini").string());
  store.Write(kAppName, "System", "window", "vertical");
  EXPECT_EQ(store.Read(kAppName, "System", "window", "d"), "d");
  FileSettingsStore nowhere("");
  nowhere.Write(kAppName, "System", "window", "vertical");
  EXPECT_EQ(nowhere.Read(kAppName, "System", "window", "d"), "d");
}

TEST_F(SettingsFile, CreatesItsDirectoryPrivately) {
  FileSettingsStore store(path_);
  store.Write(kAppName, "System", "ontop", "True");
  EXPECT_EQ(store.Read(kAppName, "System", "ontop", "d"), "True");
  const auto perms = fs::status(fs::path(path_).parent_path()).permissions();
  // Made with mode 0777 under the common umask of 022, the directory would be 0755 and fail here.
  EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

// Sets an environment variable for a scope, or unsets it when the value is null, and then puts
// back what was there. Objects for the same name must end in reverse order, as nested locals do.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied, because setenv and unsetenv may change or free the text that getenv points to.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  // Without a value when the variable was not set, so that the destructor unsets it instead of
  // leaving it set to nothing.
  std::optional<std::string> old_;
};

TEST(SettingsPath, FollowsXdgConfigHomeElseTheHomeDirectory) {
  ScopedEnv home("HOME", "/home/ann");
  {
    ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(DefaultSettingsPath(), "/cfg/querlo/settings.ini");
  }
  {
    ScopedEnv config("XDG_CONFIG_HOME", "relative/cfg");  // not absolute: ignored
    EXPECT_EQ(DefaultSettingsPath(), "/home/ann/.config/querlo/settings.ini");
  }
  {
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(DefaultSettingsPath(), "/home/ann/.config/querlo/settings.ini");
    // Hides the outer HOME for the last check; it ends first and puts back /home/ann before the
    // outer object restores the original.
    ScopedEnv no_home("HOME", nullptr);
    EXPECT_EQ(DefaultSettingsPath(), "");
  }
}

}  // namespace
}  // namespace querlo
