// The bar's list with the engines' icons, on the real bar window and the real icon book: at
// 96 and at 144 DPI, each row drawn into a bitmap shows its icon at the row's left (a user's
// own file, the globe for a host with no icon, the folder for a category) and its text after
// it; the texts and the selection stay what the list's messages say; and an icon that arrives
// later is drawn without the selection moving.
#include <gtest/gtest.h>
#include <windows.h>

#include <objbase.h>

// Straight after windows.h: they take back the names that its macros would give the
// interfaces' members.
#include "platform/ui_win.h"
#include "platform/window_system_win.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bar/bar_window_win.h"
#include "globals.h"
#include "icons/icon_book_win.h"
#include "icons/icon_store.h"
#include "links/legacy_code_page_win.h"
#include "platform/default_browser_win.h"
#include "platform/file_system_win.h"
#include "platform/twips.h"
#include "platform/twips_win.h"
#include "res/icon_ids.h"
#include "settings/settings_registry_win.h"
#include "suggest/suggest_table.h"

namespace querlo {
namespace {

// 32 x 32 PNGs of one colour, opaque.
const std::string kRedPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x20\x00\x00\x00"
    "\x20\x08\x06\x00\x00\x00\x73\x7a\x7a\xf4\x00\x00\x00\x2b\x49\x44\x41\x54\x78\xda\xed\xce\x21"
    "\x01\x00\x00\x0c\x04\xa1\xeb\x5f\x7a\x8b\xf1\x06\x81\xa7\xab\x5b\x4a\x40\x40\x40\x40\x40\x40"
    "\x40\x40\x40\x40\x40\x40\x40\x40\x60\x1d\x78\x54\x0d\xf8\x6a\x78\xfe\x6e\x80\x00\x00\x00\x00"
    "\x49\x45\x4e\x44\xae\x42\x60\x82",
    100);
const std::string kBluePng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x20\x00\x00\x00"
    "\x20\x08\x06\x00\x00\x00\x73\x7a\x7a\xf4\x00\x00\x00\x2a\x49\x44\x41\x54\x78\xda\xed\xce\x21"
    "\x01\x00\x00\x00\x02\x20\xff\x9f\xd6\x19\x16\x02\x9d\x24\xed\x97\x80\x80\x80\x80\x80\x80\x80"
    "\x80\x80\x80\x80\x80\x80\x80\xc0\x39\x30\x5b\x95\xf8\x6a\x70\x05\x48\x48\x00\x00\x00\x00\x49"
    "\x45\x4e\x44\xae\x42\x60\x82",
    99);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Category 1 "Web": an engine with its own icon file, one whose host has none, and one whose
// icon the network gives late.
constexpr const char* kLinks =
    "Web\r\n"
    "Own|||https://127.0.0.2/?q=|1|---Own icon\r\n"
    "Missing|||https://127.0.0.3/?q=|1|---No icon\r\n"
    "Late|||http://127.0.0.4:8080/?q=|1|---Fetched icon\r\n"
    "\r\n"
    "News\r\n"
    "Wire|||https://127.0.0.3/wire?q=|1|---News wire\r\n";

std::string TempFolder(const char* name) {
  char base[MAX_PATH] = "";
  GetTempPathA(MAX_PATH, base);
  const std::string folder = std::string(base) + name + "-" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// One GET at a time is let through when the test says so; 127.0.0.4 answers blue, any other
// host 404.
class Gate {
 public:
  suggest::FetchResult Get(const std::string& address) {
    std::unique_lock<std::mutex> lock(mutex_);
    asked_.push_back(address);
    opened_.wait_for(lock, std::chrono::seconds(10), [&] { return open_; });
    suggest::FetchResult result;
    if (address == "http://127.0.0.4:8080/favicon.ico") {
      result.status = suggest::FetchStatus::Answered;
      result.body = kBluePng;
    } else {
      result.status = suggest::FetchStatus::HttpError;
      result.http_status = 404;
    }
    return result;
  }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    opened_.notify_all();
  }
  std::vector<std::string> Asked() {
    std::lock_guard<std::mutex> lock(mutex_);
    return asked_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
  std::vector<std::string> asked_;
};

class ComApartment {
 public:
  ComApartment() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  ~ComApartment() { CoUninitialize(); }
};

// A row drawn into a bitmap of its own, as the list draws it.
class DrawnRow {
 public:
  DrawnRow(HWND bar, HWND combo, int index, bool field = false) {
    height_ = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, field ? -1 : 0, 0));
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof info.bmiHeader, kWidth, -height_, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
    DRAWITEMSTRUCT item = {};
    item.CtlType = ODT_COMBOBOX;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(combo));
    item.itemID = static_cast<UINT>(index);
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = field ? ODS_COMBOBOXEDIT : 0;
    item.hwndItem = combo;
    item.hDC = dc_;
    item.rcItem = {0, 0, kWidth, height_};
    drawn_ = SendMessageA(bar, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item)) == TRUE;
  }
  ~DrawnRow() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  DrawnRow(const DrawnRow&) = delete;
  DrawnRow& operator=(const DrawnRow&) = delete;

  bool drawn() const { return drawn_; }
  int height() const { return height_; }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y) & 0xFFFFFF; }
  // Every pixel of the square at `left`, vertically centred, is `colour`, and the square
  // ends where it should.
  bool SquareIs(int left, int size, COLORREF colour) const {
    return Filled(left, size, colour) && At(left - 1, height_ / 2) != colour &&
           At(left + size, height_ / 2) != colour;
  }
  bool Blank(int left, int size) const {
    return Filled(left, size, GetSysColor(COLOR_WINDOW) & 0xFFFFFF);
  }
  // The square is the program's own icon `id`, drawn on the row's background.
  bool SquareIsOwnIcon(int left, int size, int id) const {
    DrawnIcon reference(id, size);
    const int top = (height_ - size) / 2;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if (At(left + x, top + y) != reference.At(x, y)) return false;
    return true;
  }
  // The leftmost column at which the text's colour shows.
  int TextLeft() const {
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT) & 0xFFFFFF;
    for (int x = 0; x < kWidth; ++x)
      for (int y = 0; y < height_; ++y)
        if (At(x, y) == text) return x;
    return -1;
  }

 private:
  struct DrawnIcon {
    DrawnIcon(int id, int size) : dc(CreateCompatibleDC(nullptr)) {
      bitmap = CreateCompatibleBitmap(GetDC(nullptr), size, size);
      old = SelectObject(dc, bitmap);
      const RECT all = {0, 0, size, size};
      FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
      HICON icon = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id),
                                                 IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
      DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
      DestroyIcon(icon);
    }
    ~DrawnIcon() {
      SelectObject(dc, old);
      DeleteObject(bitmap);
      DeleteDC(dc);
    }
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y) & 0xFFFFFF; }
    HDC dc;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
  };

  static constexpr int kWidth = 200;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  bool Filled(int left, int size, COLORREF colour) const {
    const int top = (height_ - size) / 2;
    for (int y = top; y < top + size; ++y)
      for (int x = left; x < left + size; ++x)
        if (At(x, y) != colour) return false;
    return true;
  }

  int height_ = 0;
  bool drawn_ = false;
};

void Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchOne(message);
}

class ListIcons : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    const std::string links = TempFolder("querlo-list-icons") + "\\links.txt";
    WriteFile(links, kLinks);
    own_ = TempFolder("querlo-own-icons");
    cache_ = TempFolder("querlo-icon-cache");
    WriteFile(own_ + "\\127.0.0.2.png", kRedPng);
    globals_.link_file = links;
    book_ = std::make_unique<icons::IconBook>(
        GetModuleHandleA(nullptr), own_, cache_,
        [this](const std::string& address, const suggest::FetchLimits&) {
          return gate_.Get(address);
        });
    settings_.Write("Querlo", "System", "ontop", "False");
    services_.icons = book_.get();
    window_ = BarWindow::Create(services_, book_.get());
    ASSERT_NE(window_, nullptr);
    bar_ = window_->hwnd();
    combo_ = GetDlgItem(bar_, kComboId);
    window_->Controller().Load();
    if (GetParam() != DrawingDpi(bar_)) ChangeDpi(GetParam());
    ASSERT_EQ(DrawingDpi(bar_), GetParam());
  }
  void TearDown() override {
    gate_.Open();
    if (window_) window_->Close();
    book_.reset();
    for (const std::string& file :
         {own_ + "\\127.0.0.2.png", cache_ + "\\" + icons::CacheName("127.0.0.3") + ".failed",
          cache_ + "\\" + icons::CacheName("127.0.0.4") + ".icon"})
      DeleteFileA(file.c_str());
  }

  // Draws row `index` until `ready` holds of it, for at most 10 s: a row first drawn asks for
  // its bitmap, decoded on a worker, and shows the globe until it is made.
  template <typename Ready>
  bool DrawsSoon(int index, bool field, Ready ready) {
    for (int i = 0; i < 400; ++i) {
      const DrawnRow row(bar_, combo_, index, field);
      if (ready(row)) return true;
      Sleep(25);
      Pump();
    }
    return false;
  }

  void ChangeDpi(int dpi) {
    RECT old = {0, 0, 0, 0};
    GetWindowRect(bar_, &old);
    SendMessageA(bar_, kDpiChangedMessage, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&old));
  }

  // Picks a row as the user does: the selection, then the list's Click.
  void Pick(int index) {
    SendMessageA(combo_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    window_->Controller().OnListClick();
    SendMessageA(combo_, CB_SHOWDROPDOWN, FALSE, 0);
  }

  int Size() const { return PixelsAtDpi(16, GetParam()); }
  int Margin() const { return PixelsAtDpi(2, GetParam()); }
  std::string Text(int index) const { return ListItemText(combo_, index); }

  ComApartment com_;
  Globals globals_;
  Win32Ui ui_;
  Win32WindowSystem windows_;
  RegistrySettingsStore settings_;
  Win32FileSystem files_;
  Win32CodePage legacy_{Win32CodePage::SystemLegacyNumber()};
  SearchHistory history_{settings_};
  Win32DefaultBrowser browser_;
  suggest::SuggestTable suggest_table_;
  Gate gate_;
  std::string own_, cache_;
  std::unique_ptr<icons::IconBook> book_;
  BarServices services_{ui_,     windows_, settings_, files_,        globals_,
                        legacy_, history_, browser_,  suggest_table_};
  std::shared_ptr<BarWindow> window_;
  HWND bar_ = nullptr;
  HWND combo_ = nullptr;
};

TEST_P(ListIcons, CategoriesShowTheFolderAndTheHomeEntryNone) {
  ASSERT_EQ(Text(1), "Web");
  const DrawnRow home(bar_, combo_, 0), web(bar_, combo_, 1);
  ASSERT_TRUE(web.drawn());
  EXPECT_GE(web.height(), Size()) << "a row is at least as high as an icon";
  EXPECT_TRUE(web.SquareIsOwnIcon(Margin(), Size(), IDI_FOLDER));
  EXPECT_TRUE(home.Blank(Margin(), Size())) << "no icon for the home-page entry";
  // Both texts start after the icon column, the home entry's too.
  const int column = Margin() + Size() + PixelsAtDpi(4, GetParam());
  EXPECT_GE(home.TextLeft(), column);
  EXPECT_LE(home.TextLeft(), column + PixelsAtDpi(3, GetParam()));
  EXPECT_GE(web.TextLeft(), column);
  EXPECT_LE(web.TextLeft(), column + PixelsAtDpi(3, GetParam()));
}

TEST_P(ListIcons, EnginesShowTheirOwnIconOrTheGlobeAndKeepTheirTexts) {
  Pick(1);
  ASSERT_EQ(Text(0), "UP TO CATEGORIES");
  EXPECT_EQ(Text(1), "Own");
  EXPECT_EQ(Text(2), "Missing");
  EXPECT_EQ(Text(3), "Late");
  const DrawnRow up(bar_, combo_, 0), missing(bar_, combo_, 2);
  EXPECT_TRUE(DrawsSoon(1, false, [&](const DrawnRow& own) {
    return own.SquareIs(Margin(), Size(), kRed);
  })) << "the user's own icons\\127.0.0.2.png";
  EXPECT_TRUE(missing.SquareIsOwnIcon(Margin(), Size(), IDI_GLOBE));
  EXPECT_TRUE(up.Blank(Margin(), Size())) << "no icon for UP TO CATEGORIES";
  // The closed field shows the selected row's icon too.
  SendMessageA(combo_, CB_SETCURSEL, 1, 0);
  EXPECT_TRUE(DrawsSoon(1, true, [&](const DrawnRow& field) {
    return field.SquareIs(Margin(), std::min(Size(), field.height()), kRed);
  }));
}

TEST_P(ListIcons, AnIconThatArrivesIsDrawnWithTheSelectionKept) {
  Pick(1);
  SendMessageA(combo_, CB_SETCURSEL, 3, 0);
  {
    const DrawnRow late(bar_, combo_, 3);
    EXPECT_TRUE(late.SquareIsOwnIcon(Margin(), Size(), IDI_GLOBE)) << "before it arrives";
  }
  gate_.Open();
  // Both fetches end, each on a worker of its own: 127.0.0.4's icon, 127.0.0.3's 404.
  EXPECT_TRUE(DrawsSoon(3, false, [&](const DrawnRow& late) {
    return gate_.Asked().size() == 2 && late.SquareIs(Margin(), Size(), kBlue);
  })) << "the fetched icon of 127.0.0.4:8080";
  EXPECT_EQ(SendMessageA(combo_, CB_GETCURSEL, 0, 0), 3);
  EXPECT_EQ(Text(3), "Late");
  // Each host once: 127.0.0.2 has its own file, and 127.0.0.3 and 127.0.0.4 are asked once.
  std::vector<std::string> asked = gate_.Asked();
  std::sort(asked.begin(), asked.end());  // the workers ask in either order
  EXPECT_EQ(asked, (std::vector<std::string>{"http://127.0.0.4:8080/favicon.ico",
                                             "https://127.0.0.3/favicon.ico"}));
  Pick(0);  // up to the categories
  Pick(2);  // News, whose engine's host was asked already
  Pump();
  EXPECT_EQ(gate_.Asked().size(), 2u) << "a second opening asks nothing";
}

TEST_P(ListIcons, SwitchedOffTheRowsShowTheirTextsOnly) {
  globals_.icons = false;
  Pick(1);
  window_->Controller().OnIconsSwitched();
  const DrawnRow own(bar_, combo_, 1);
  EXPECT_LT(own.TextLeft(), Margin() + Size()) << "no icon column";
  EXPECT_TRUE(gate_.Asked().empty()) << "nothing fetched";
}

INSTANTIATE_TEST_SUITE_P(AtEachDpi, ListIcons, ::testing::Values(96, 144));

}  // namespace
}  // namespace querlo
