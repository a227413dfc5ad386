#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "res/engine_ids.h"
#include "res/settings_ids.h"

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

TEST(Resources, ManifestAsksForVisualStylesPerMonitorDpiAwarenessAndUtf8) {
  const std::string manifest = ResourceBytes(MAKEINTRESOURCEA(24), 1);  // RT_MANIFEST
  ASSERT_FALSE(manifest.empty());
  for (const char* part : {
           "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
           "<dpiAware>true/pm</dpiAware>", ">PerMonitorV2, PerMonitor</dpiAwareness>",
           ">UTF-8</activeCodePage>",
           "<supportedOS Id=\"{e2011457-1546-43c5-a5fe-008deee3d3f0}\"/>",  // Vista
           "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",  // 10 and 11
       }) {
    EXPECT_NE(manifest.find(part), std::string::npos) << part;
  }
}

TEST(Resources, VersionInformationNamesTheProduct) {
  const std::string version = ResourceBytes(MAKEINTRESOURCEA(16), 1);  // RT_VERSION
  ASSERT_FALSE(version.empty());
  for (const char* text : {"ProductName", "Querlo", "FileDescription", "ProductVersion", "2.1"})
    EXPECT_NE(version.find(Utf16(text)), std::string::npos) << text;
}

// The icon group's entries: (size, bits a pixel) and the id of each image.
struct IconEntry {
  int size;
  int bits;
  int id;
};

std::vector<IconEntry> IconGroup(int id) {
  const std::string group = ResourceBytes(MAKEINTRESOURCEA(14), id);  // RT_GROUP_ICON
  std::vector<IconEntry> entries;
  if (group.size() < 6) return entries;
  auto u8 = [&](std::size_t at) { return static_cast<unsigned char>(group[at]); };
  auto u16 = [&](std::size_t at) { return u8(at) | u8(at + 1) << 8; };
  for (int i = 0; i < u16(4) && group.size() >= 6 + 14 * (i + 1u); ++i) {
    const std::size_t at = 6 + 14 * static_cast<std::size_t>(i);
    entries.push_back({u8(at) == 0 ? 256 : u8(at), u16(at + 6), u16(at + 12)});
  }
  return entries;
}

// Windows picks the image that fits the size it shows: the tray at 100 % to 200 % scaling
// (16 to 32), window captions, Explorer's views (48, 64, 256). Beside the 16-colour images,
// each of those sizes has its own true-colour image, not one scaled from another.
TEST(Resources, IconHasTrueColourImagesAtEverySizeBesideThe16ColourOnes) {
  const std::vector<IconEntry> entries = IconGroup(1);
  auto has = [&](int size, int bits) {
    for (const IconEntry& entry : entries)
      if (entry.size == size && entry.bits == bits) return true;
    return false;
  };
  EXPECT_TRUE(has(32, 4));
  EXPECT_TRUE(has(16, 4));
  for (int size : {16, 20, 24, 32, 40, 48, 64, 256}) EXPECT_TRUE(has(size, 32)) << size;

  // Each true-colour image has soft edges: alpha values between clear and solid.
  for (const IconEntry& entry : entries) {
    if (entry.bits != 32) continue;
    SCOPED_TRACE(entry.size);
    const std::string image = ResourceBytes(MAKEINTRESOURCEA(3), entry.id);  // RT_ICON
    if (entry.size == 256) {
      EXPECT_EQ(image.substr(0, 4), "\x89PNG");  // the one size stored compressed
      continue;
    }
    const std::size_t pixels = static_cast<std::size_t>(entry.size) * entry.size;
    ASSERT_GE(image.size(), 40 + pixels * 4);
    int soft = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
      const unsigned alpha = static_cast<unsigned char>(image[40 + i * 4 + 3]);
      soft += alpha > 0 && alpha < 255;
    }
    EXPECT_GT(soft, entry.size / 2);
  }
}

// The windows' templates are numbered in two headers; two of the same number left one window
// without its template, and its button opened nothing. Each number must hold its own window:
// a DLGTEMPLATEEX with no menu and no class of its own has its caption at byte 30.
TEST(Resources, EachDialogNumberHoldsItsOwnWindow) {
  const std::pair<int, const char*> windows[] = {{IDD_SETTINGS, "Querlo Settings"},
                                                 {IDD_BROWSERS, "Browsers"},
                                                 {IDD_ADD_ENGINE, "Add Engine"},
                                                 {IDD_IMPORT_ENGINES, "Import Engines"}};
  for (const auto& [id, caption] : windows) {
    const std::string caption_bytes = Utf16(caption) + std::string(2, '\0');
    const std::string bytes = ResourceBytes(RT_DIALOG, id);
    EXPECT_EQ(bytes.substr(std::min<std::size_t>(30, bytes.size()), caption_bytes.size()),
              caption_bytes)
        << "dialog " << id << " is not \"" << caption << "\" (" << bytes.size() << " bytes)";
  }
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
