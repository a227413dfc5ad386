/*
 * Exercises the registry-backed settings store against the real registry API, under an application
 * name built from the process id. Most checks go through the store alone, writing a value and
 * reading it back, with a default that shows when nothing usable was found. Where the stored form
 * matters, a test steps around the store: it queries the value directly, or plants raw bytes and
 * then reads them through the store. Each test relies on starting with no keys, which the
 * fixture's clean-up after the previous one provides.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "settings/setting_values.h"
#include "settings/settings_registry_win.h"

namespace querlo {
namespace {

class RegistryStore : public ::testing::Test {
 protected:
  // A throw-away application name, so that a run on a real Windows leaves its settings alone.
  const std::string app_ = "QuerloTest" + std::to_string(GetCurrentProcessId());
  const std::string root_ = "Software\\" + app_;

  void TearDown() override {
    // RegDeleteKeyA refuses a key that still has subkeys, so the sections go before the root. A
    // test that writes to a new section must add it here, or both keys stay behind. Sections a
    // test never created just return an error, which is ignored.
    for (const char* section : {"System", "Horizontal", "Vertical", "History"})
      RegDeleteKeyA(HKEY_CURRENT_USER, (root_ + "\\" + section).c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, root_.c_str());
  }

  // Puts a value there as another program might: any type, any bytes.
  void PutRaw(const std::string& section, const std::string& key, DWORD type,
              const std::string& bytes) {
    HKEY handle = nullptr;
    // A failed ASSERT here leaves only PutRaw; the calling test runs on.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, (root_ + "\\" + section).c_str(), 0, nullptr, 0,
                              KEY_SET_VALUE, nullptr, &handle, nullptr),
              ERROR_SUCCESS);
    // The size is exactly that of `bytes`, with no NUL added, so a REG_SZ can be stored
    // unterminated.
    RegSetValueExA(handle, key.c_str(), 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                   static_cast<DWORD>(bytes.size()));
    RegCloseKey(handle);
  }

  RegistrySettingsStore store_;
};

TEST_F(RegistryStore, RoundTripsValues) {
  const std::string values[] = {"C:\\Program Files\\Querlo\\Main.txt",
                                "a=b",
                                "first\r\nsecond",
                                "",
                                " padded ",
                                std::string(5000, 'x'),
                                "\u00e9t\u00e9",  // every text is UTF-8
                                "C:\\Users\\\u738b\\Querlo\\Main.txt"};
  int n = 0;
  for (const std::string& value : values)
    store_.Write(app_, "System", "k" + std::to_string(n++), value);
  // Restarts the count so that k0 to k7 meet the values they were written with. The number in a
  // failure message is one past the key's: a mismatch at k0 prints 1.
  n = 0;
  for (const std::string& value : values)
    EXPECT_EQ(store_.Read(app_, "System", "k" + std::to_string(n++), "default"), value) << n;

  store_.Write(app_, "System", "bcolor", ColourText(kSysActiveCaption));
  EXPECT_EQ(ParseColour(store_.Read(app_, "System", "bcolor", "0")), kSysActiveCaption);
  store_.Write(app_, "System", "bcolor", "255");  // overwrites
  EXPECT_EQ(store_.Read(app_, "System", "bcolor", "0"), "255");
}

TEST_F(RegistryStore, StoresStringValuesUnderTheUsersSoftwareKey) {
  store_.Write(app_, "Vertical", "left", "-4010");
  HKEY handle = nullptr;
  ASSERT_EQ(
      RegOpenKeyExA(HKEY_CURRENT_USER, (root_ + "\\Vertical").c_str(), 0, KEY_QUERY_VALUE, &handle),
      ERROR_SUCCESS);
  char data[32] = {};
  // Goes in as the buffer's capacity, 32, and comes back as the bytes stored.
  DWORD size = sizeof data;
  DWORD type = 0;
  EXPECT_EQ(RegQueryValueExA(handle, "left", nullptr, &type, reinterpret_cast<BYTE*>(data), &size),
            ERROR_SUCCESS);
  RegCloseKey(handle);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(size, 6u);  // the text and its NUL
  EXPECT_STREQ(data, "-4010");
}

TEST_F(RegistryStore, AbsentOrForeignValuesGiveTheDefault) {
  EXPECT_EQ(store_.Read(app_, "System", "window", "horizontal"), "horizontal");  // no key at all
  store_.Write(app_, "System", "ontop", "False");
  EXPECT_EQ(store_.Read(app_, "System", "window", "horizontal"), "horizontal");  // no value
  EXPECT_EQ(store_.Read(app_, "Horizontal", "ontop", "d"), "d");                 // other section
  EXPECT_EQ(store_.Read(app_ + "x", "System", "ontop", "d"), "d");  // other application

  // The explicit length 4 keeps the zero bytes, which a plain C string would drop after \x10.
  PutRaw("System", "top", REG_DWORD, std::string("\x10\x00\x00\x00", 4));
  EXPECT_EQ(store_.Read(app_, "System", "top", "d"), "d");
  PutRaw("System", "noNul", REG_SZ, "vertical");  // written without its terminating NUL
  EXPECT_EQ(store_.Read(app_, "System", "noNul", "d"), "vertical");
  PutRaw("System", "twoNuls", REG_SZ, std::string("abc\0def\0", 8));
  EXPECT_EQ(store_.Read(app_, "System", "twoNuls", "d"), "abc");
}

TEST_F(RegistryStore, RemoveDeletesOneValue) {
  store_.Remove(app_, "System", "1");  // no key at all: nothing happens
  store_.Write(app_, "System", "1", "red wine");
  store_.Write(app_, "System", "2", "blue moon");
  store_.Remove(app_, "System", "1");
  store_.Remove(app_, "System", "1");  // gone already
  EXPECT_EQ(store_.Read(app_, "System", "1", "gone"), "gone");
  EXPECT_EQ(store_.Read(app_, "System", "2", "gone"), "blue moon");
}

// Every value, of any name and type; the values of other sections stay.
TEST_F(RegistryStore, ListsAndRemovesEveryValueOfASectionWhateverItsName) {
  EXPECT_TRUE(store_.Keys(app_, "History").empty());  // no key at all
  store_.RemoveAll(app_, "History");

  std::vector<std::string> names;
  // Gives 1, 3, 5 up to 29, so a listing that counted up from 1 and stopped at the first missing
  // name would end after one.
  for (int i = 1; i <= 30; i += 2) names.push_back(std::to_string(i));  // gaps between
  names.insert(names.end(), {"x", "01", "Z\u00fcrich \u6771\u4eac", std::string(300, 'n')});
  for (const std::string& name : names) store_.Write(app_, "History", name, "left");
  PutRaw("History", "dword", REG_DWORD, std::string("\x10\x00\x00\x00", 4));
  names.push_back("dword");
  // Shares the name "1" with a History value, so a removal that ignored the section would show.
  store_.Write(app_, "System", "1", "kept");

  std::vector<std::string> keys = store_.Keys(app_, "History");
  // The registry promises no order of enumeration, so both lists are sorted before they are
  // compared.
  std::sort(keys.begin(), keys.end());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(keys, names);

  store_.RemoveAll(app_, "History");
  EXPECT_TRUE(store_.Keys(app_, "History").empty());
  EXPECT_EQ(store_.Read(app_, "System", "1", "gone"), "kept");
}

}  // namespace
}  // namespace querlo
