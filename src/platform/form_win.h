// The toolkit's top-level window.
#pragma once

#include <functional>

#include "platform/widget_win.h"

namespace querlo {

// A top-level window with a retained image: outlines are drawn into an off-screen bitmap the
// size of the inner area, which every WM_PAINT shows and which keeps its content (new parts in
// the window's own colour) when the window changes size.
class Win32Form : public Win32Widget<FormWindow> {
 public:
  bool Create(const char* window_class, const char* title, DWORD style, DWORD ex_style,
              const TwipsPlace& place);
  ~Win32Form() override;
  void Show() override;  // shown and made the foreground window
  void Hide() override;
  int InnerWidth() const override;
  int InnerHeight() const override;
  int InnerWidthPixels() const override;
  int InnerHeightPixels() const override;
  Colour BackColour() const override { return 0x8000000Fu; }  // button face
  double TwipsPerPixelX() const override;
  double TwipsPerPixelY() const override;
  void SetDpi(int dpi) { SetDrawingDpi(hwnd(), dpi); }
  void DrawOutline(int left, int top, int right, int bottom, int pen_width, Colour colour) override;
  void Repaint() override;
  void Destroy();

  // Sees every message first; returns true, with the result, when it has handled it.
  std::function<bool(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result)> on_message;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void FitImage();
  void ReleaseImage();
  void Paint();
  HWND DefaultButton() const;

  HDC image_dc_ = nullptr;
  HBITMAP image_ = nullptr;
  HGDIOBJ image_old_ = nullptr;
  int image_width_ = 0;
  int image_height_ = 0;
};

}  // namespace querlo
