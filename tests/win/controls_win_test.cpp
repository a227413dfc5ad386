// The toolkit's controls on Windows: what their own handlers throw stays inside their window
// procedure, and their texts come back whole.
#include "platform/controls_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

namespace querlo {
namespace {

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  return DefWindowProcW(window, message, w, l);
}

// A hidden parent window with a list and a label on it.
class Controls : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW window_class = {};
    window_class.lpfnWndProc = ParentProc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"QuerloControlsTest";
    RegisterClassW(&window_class);  // a second fixture finds it registered already
    parent_ = CreateWindowExW(0, L"QuerloControlsTest", L"", WS_POPUP, 0, 0, 400, 100, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(parent_, nullptr);
    ASSERT_TRUE(list_.Create(parent_, 1, TwipsPlace{0, 0, 3000, 300}, nullptr, 200));
    ASSERT_TRUE(label_.Create(parent_, 2, "", TwipsPlace{0, 600, 3000, 300}, nullptr));
  }
  void TearDown() override { DestroyWindow(parent_); }

  HWND parent_ = nullptr;
  Win32List list_;
  Win32Label label_;
};

// Waits up to 10 s for the program's message about a failed operation, and returns its text
// after pressing OK; empty when none came.
std::wstring AnswerFailureMessage() {
  for (int i = 0; i < 400; ++i) {
    HWND box = FindWindowW(L"#32770", L"Querlo");
    if (box != nullptr) {
      wchar_t text[256] = {};
      GetDlgItemTextW(box, 0xFFFF, text, 256);
      PostMessageW(box, WM_COMMAND, IDOK, 0);
      return text;
    }
    Sleep(25);
  }
  return std::wstring();
}

// Unwinding through user32's frames would end the program (the 32-bit build unwinds with
// DWARF-2 tables, which Windows' own frames lack): the control's procedure must catch.
TEST_F(Controls, WhatAHandlerThrowsIsShownAndGoesNoFurther) {
  const auto fail = [] { throw std::runtime_error("handler failed"); };
  list_.on_key_down = [&](int) { fail(); };
  list_.on_key_up = [&](int) { fail(); };
  label_.on_mouse_down = [&](int) { fail(); };
  label_.on_double_click = fail;
  const struct {
    const char* name;
    HWND window;
    UINT message;
    WPARAM wparam;
  } kCases[] = {
      {"Enter coming up on the list", list_.hwnd(), WM_KEYUP, VK_RETURN},
      {"a key going down on the list", list_.hwnd(), WM_KEYDOWN, VK_DOWN},
      {"a left press on the label", label_.hwnd(), WM_LBUTTONDOWN, 0},
      {"a right press on the label", label_.hwnd(), WM_RBUTTONDOWN, 0},
      {"a double-click on the label", label_.hwnd(), WM_LBUTTONDBLCLK, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::wstring shown;
    std::thread user([&] { shown = AnswerFailureMessage(); });
    try {
      SendMessageW(c.window, c.message, c.wparam, 0);
    } catch (...) {
      ADD_FAILURE() << "the exception left the window procedure";
    }
    user.join();
    EXPECT_EQ(shown, L"Querlo stopped an operation that failed: handler failed.");
  }
}

// Texts of three bytes a character in UTF-8, the process's code page under the manifest.
TEST_F(Controls, TextsComeBackWhole) {
  const std::string category = "\u65e5\u672c\u8a9e\u306e\u691c\u7d22\u30a8\u30f3\u30b8\u30f3";
  ASSERT_EQ(GetACP(), static_cast<UINT>(CP_UTF8));
  list_.Add("Web");
  list_.Add(category);
  EXPECT_EQ(list_.Item(1), category);
  EXPECT_EQ(list_.Item(0), "Web");
  EXPECT_EQ(list_.Item(2), "");
  EXPECT_EQ(list_.Item(-1), "");
  label_.SetText(category);
  EXPECT_EQ(label_.Text(), category);
}

}  // namespace
}  // namespace querlo
