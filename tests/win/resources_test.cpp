#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <string>

namespace querlo {
namespace {

// The bytes of a resource of this executable; empty when it has none.
std::string ResourceBytes(LPCSTR type, int id) {
  HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(id), type);
  if (found == nullptr) return std::string();
  HGLOBAL loaded = LoadResource(nullptr, found);
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (data == nullptr) return std::string();
  return std::string(static_cast<const char*>(data), SizeofResource(nullptr, found));
}

// The version resource keeps its texts in UTF-16: ASCII text as the bytes it is stored as.
std::string Utf16(const std::string& ascii) {
  std::string out;
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

TEST(Resources, ManifestAsksForVisualStylesSystemDpiAwarenessAndUtf8) {
  const std::string manifest = ResourceBytes(MAKEINTRESOURCEA(24), 1);  // RT_MANIFEST
  ASSERT_FALSE(manifest.empty());
  EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
            std::string::npos);
  EXPECT_NE(manifest.find("<dpiAware>true</dpiAware>"), std::string::npos);
  EXPECT_NE(manifest.find(">UTF-8</activeCodePage>"), std::string::npos);
}

TEST(Resources, VersionInformationNamesTheProduct) {
  const std::string version = ResourceBytes(MAKEINTRESOURCEA(16), 1);  // RT_VERSION
  ASSERT_FALSE(version.empty());
  for (const char* text : {"ProductName", "Querlo", "FileDescription", "ProductVersion", "2.1"})
    EXPECT_NE(version.find(Utf16(text)), std::string::npos) << text;
}

// Version 6 of the common controls lives in the side-by-side store, not in the system folder;
// only a manifest that asks for it brings it in.
TEST(Resources, ManifestLoadsVersion6OfTheCommonControls) {
  HMODULE comctl = LoadLibraryA("comctl32.dll");
  ASSERT_NE(comctl, nullptr);
  char path[MAX_PATH] = {};
  GetModuleFileNameA(comctl, path, MAX_PATH);
  FreeLibrary(comctl);
  std::string lower(path);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_NE(lower.find("\\winsxs\\"), std::string::npos) << path;
  EXPECT_NE(lower.find("common-controls"), std::string::npos) << path;
}

}  // namespace
}  // namespace querlo
