#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "platform/twips_win.h"
#include "platform/window_system_win.h"

namespace querlo {
namespace {

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  return DefWindowProcA(window, message, w, l);
}

// A top-level window of the test's own, hidden unless asked.
class WinCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA window_class = {};
    window_class.lpfnWndProc = PlainProc;
    window_class.hInstance = GetModuleHandleA(nullptr);
    window_class.lpszClassName = "QuerloTestWindow";
    RegisterClassA(&window_class);  // a second fixture finds it registered already
    window_ = CreateWindowExA(0, "QuerloTestWindow", "Querlo test", WS_POPUP, 10, 10, 200, 30,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override { DestroyWindow(window_); }
  WindowHandle Handle() const { return reinterpret_cast<WindowHandle>(window_); }

  HWND window_ = nullptr;
  Win32WindowSystem system_;
};

TEST_F(WinCalls, WorkAreaLiesWithinTheScreen) {
  const PixelRect area = system_.WorkArea();
  EXPECT_GE(area.left, 0);
  EXPECT_GE(area.top, 0);
  EXPECT_GT(area.right, area.left);
  EXPECT_GT(area.bottom, area.top);
  EXPECT_LE(area.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_LE(area.bottom, GetSystemMetrics(SM_CYSCREEN));
}

// The part of the screen that the taskbar leaves free, not the screen: the rig, like a desktop
// with a taskbar, keeps a strip of the screen out of the work area.
TEST_F(WinCalls, WorkAreaIsTheSystemsWorkAreaNotTheScreen) {
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  ASSERT_TRUE(GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor));
  ASSERT_FALSE(EqualRect(&monitor.rcWork, &monitor.rcMonitor))
      << "the desktop has no taskbar: nothing here tells the work area from the screen";
  const PixelRect area = system_.WorkArea();
  EXPECT_EQ(area.left, monitor.rcWork.left);
  EXPECT_EQ(area.top, monitor.rcWork.top);
  EXPECT_EQ(area.right, monitor.rcWork.right);
  EXPECT_EQ(area.bottom, monitor.rcWork.bottom);
}

TEST_F(WinCalls, ScreenTwipsPerPixelFollowTheDpi) {
  HDC screen = GetDC(nullptr);
  const int dpi_x = GetDeviceCaps(screen, LOGPIXELSX);
  const int dpi_y = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  ASSERT_GT(dpi_x, 0);
  EXPECT_DOUBLE_EQ(ScreenTwipsPerPixelX(), 1440.0 / dpi_x);
  EXPECT_DOUBLE_EQ(ScreenTwipsPerPixelY(), 1440.0 / dpi_y);
}

TEST_F(WinCalls, NotifyIconAddsModifiesAndDeletes) {
  NotifyIconData data;
  data.window = Handle();
  data.id = 1;
  data.flags = 7;
  data.callback_message = 512;
  data.icon = reinterpret_cast<WindowHandle>(LoadIconA(nullptr, MAKEINTRESOURCEA(32512)));
  std::memset(data.tip, ' ', sizeof data.tip);
  std::memcpy(data.tip, "Querlo 2.1", 11);  // the text, its NUL, blanks to the end
  EXPECT_TRUE(system_.NotifyIcon(NotifyAction::Add, data));
  EXPECT_TRUE(system_.NotifyIcon(NotifyAction::Modify, data));
  EXPECT_TRUE(system_.NotifyIcon(NotifyAction::Delete, data));
  EXPECT_FALSE(system_.NotifyIcon(NotifyAction::Modify, data));  // it is gone
}

TEST_F(WinCalls, SetWindowPosMovesIntoAndOutOfTheTopmostBand) {
  auto topmost = [this] { return (GetWindowLongA(window_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
  ASSERT_FALSE(topmost());
  system_.SetWindowPos(Handle(), true, 40, 50, 300, 32, true);
  EXPECT_TRUE(topmost());
  RECT rect = {};
  GetWindowRect(window_, &rect);
  EXPECT_EQ(rect.left, 40);
  EXPECT_EQ(rect.top, 50);
  EXPECT_EQ(rect.right - rect.left, 300);
  EXPECT_EQ(rect.bottom - rect.top, 32);

  system_.SetWindowPos(Handle(), false, 60, 70, 310, 33, true);
  EXPECT_FALSE(topmost());
  GetWindowRect(window_, &rect);
  EXPECT_EQ(rect.left, 60);
  EXPECT_EQ(rect.bottom - rect.top, 33);
}

TEST_F(WinCalls, ShowDropDownOpensTheList) {
  ShowWindow(window_, SW_SHOWNORMAL);
  HWND list = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 0, 0,
                              150, 200, window_, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(list, nullptr);
  SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("UP TO CATEGORIES"));
  EXPECT_EQ(SendMessageA(list, CB_GETDROPPEDSTATE, 0, 0), FALSE);
  system_.ShowDropDown(reinterpret_cast<WindowHandle>(list));
  EXPECT_EQ(SendMessageA(list, CB_GETDROPPEDSTATE, 0, 0), TRUE);
  SendMessageA(list, CB_SHOWDROPDOWN, FALSE, 0);
}

TEST_F(WinCalls, HelpReportsOnlyACallThatCannotBeMade) {
  // HELP_QUIT with no viewer running asks nothing of anyone: the call is made, nothing failed.
  EXPECT_FALSE(system_.WinHelp(Handle(), "C:\\nowhere\\querlo.hlp", HelpCommand::Quit).failed);

  const HelpFailure missing =
      CallWinHelp("user32.dll", "NoSuchWinHelpA", Handle(), "C:\\querlo.hlp", 3);
  EXPECT_TRUE(missing.failed);
  EXPECT_EQ(missing.number, static_cast<long>(ERROR_PROC_NOT_FOUND));
  EXPECT_FALSE(missing.description.empty());
  EXPECT_EQ(missing.description.find('\n'), std::string::npos);
  EXPECT_TRUE(CallWinHelp("no-such-module.dll", "WinHelpA", Handle(), "x", 3).failed);
}

// The recording stand-in for the browser appends to the file that QUERLO_OPENED names; the rig
// runs the tests with the Unix root as drive Z:.
TEST_F(WinCalls, ShellOpenHandsAnAddressToTheBrowser) {
  const char* opened = std::getenv("QUERLO_OPENED");
  if (opened == nullptr || opened[0] != '/') GTEST_SKIP() << "needs the Wine rig's stand-in";
  std::string path = std::string("Z:") + opened;
  for (char& c : path)
    if (c == '/') c = '\\';
  const std::string address =
      "https://www.querlo.example/search?q=wine+rig&n=" + std::to_string(GetCurrentProcessId());
  system_.ShellOpen(Handle(), address);

  bool seen = false;
  for (int i = 0; i < 200 && !seen; ++i) {  // the browser starts asynchronously
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) seen = seen || line == address;
    if (!seen) Sleep(50);
  }
  EXPECT_TRUE(seen) << address << " not in " << path;
}

// Works the open-file dialog from a second thread as a user would: types a name, presses OK.
class FileDialog : public WinCalls {
 protected:
  void SetUp() override {
    WinCalls::SetUp();
    char temp[MAX_PATH] = {};
    ASSERT_NE(GetTempPathA(MAX_PATH, temp), 0u);
    dir_ = std::string(temp) + "querlo-dialog-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(dir_.c_str(), nullptr);
    HANDLE file = CreateFileA((dir_ + "\\Links.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    CloseHandle(file);
    request_.owner = 0;
    request_.filter = std::string("Text Files\0*.txt\0", 17);
    request_.filter_index = 1;
    request_.initial_buffer = std::string(256, ' ');
    request_.initial_directory = dir_;
    request_.title = "Querlo Link File To Open";
    request_.flags = 6144;
    request_.default_extension = "txt";
  }
  void TearDown() override {
    DeleteFileA((dir_ + "\\Links.txt").c_str());
    RemoveDirectoryA(dir_.c_str());
    WinCalls::TearDown();
  }
  // Finds the dialog by its title, then types `name` (empty: presses Cancel). Should the
  // dialog refuse the name, its complaint and then the dialog are dismissed, so that a failure
  // ends the test instead of hanging it.
  static void Answer(std::string name) {
    HWND dialog = WaitForWindow("Querlo Link File To Open", true);
    if (dialog == nullptr) return;
    if (name.empty()) {
      PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
      return;
    }
    // The file-name box is edt1 (0x480) in the dialog, or cmb13 (0x47C) on later versions.
    for (int id : {0x480, 0x47C}) SetDlgItemTextA(dialog, id, name.c_str());
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    if (WaitForWindow("Querlo Link File To Open", false) == nullptr) return;
    EnumThreadWindows(GetWindowThreadProcessId(dialog, nullptr), DismissMessageBox, 0);
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  }
  // Waits up to 10 s for the dialog titled `title` to be there (or gone); returns it.
  static HWND WaitForWindow(const char* title, bool present) {
    HWND found = nullptr;
    for (int i = 0; i < 400; ++i) {
      found = FindWindowA("#32770", title);
      if ((found != nullptr) == present) return found;
      Sleep(25);
    }
    return present ? nullptr : found;
  }
  static BOOL CALLBACK DismissMessageBox(HWND window, LPARAM) {
    char title[64] = {};
    GetWindowTextA(window, title, sizeof title);
    if (std::strcmp(title, "Querlo Link File To Open") != 0)
      PostMessageA(window, WM_COMMAND, IDOK, 0);
    return TRUE;
  }

  std::string dir_;
  OpenFileRequest request_;
};

TEST_F(FileDialog, ReturnsThePickedPath) {
  std::thread user(Answer, "links.TXT");  // file names are not case-sensitive
  std::string path = "unchanged";
  const bool picked = system_.GetOpenFileName(request_, path);
  user.join();
  ASSERT_TRUE(picked);
  EXPECT_EQ(path.size(), dir_.size() + 10) << path;
  EXPECT_EQ(CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, path.c_str(), -1,
                           (dir_ + "\\Links.txt").c_str(), -1),
            CSTR_EQUAL)
      << path;
}

// A path longer than the 256 blanks the buffer starts with still comes back whole.
TEST_F(FileDialog, ReturnsAPathLongerThanTheInitialBlanks) {
  const std::string name = std::string(258 - dir_.size() - 1 - 4, 'n') + ".txt";
  const std::string long_path = dir_ + "\\" + name;
  ASSERT_EQ(long_path.size(), 258u);
  request_.buffer_size = 778;
  HANDLE file = CreateFileA(long_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  std::thread user(Answer, name);
  std::string path = "unchanged";
  const bool picked = system_.GetOpenFileName(request_, path);
  user.join();
  DeleteFileA(long_path.c_str());
  EXPECT_TRUE(picked);
  EXPECT_EQ(path, long_path);
}

TEST_F(FileDialog, CancelLeavesThePathAlone) {
  std::thread user(Answer, std::string());
  std::string path = "unchanged";
  EXPECT_FALSE(system_.GetOpenFileName(request_, path));
  user.join();
  EXPECT_EQ(path, "unchanged");
}

}  // namespace
}  // namespace querlo
