// The About box's behaviour. The Windows dialog builds its controls from kAboutControls, then
// calls Load once and OnCommandClick for each button press.
#pragma once

#include <string>

#include "platform/toolkit.h"
#include "platform/window_system.h"
#include "tray/about_layout.h"

namespace querlo {

class AboutWindow {
 public:
  virtual ~AboutWindow() = default;
  virtual WindowHandle Handle() const = 0;
  virtual void SetIcon(WindowHandle icon) = 0;
  virtual void SetText(AboutControl control, const std::string& text) = 0;
  // The client area, without frame and caption, in twips.
  virtual int InnerWidth() const = 0;
  virtual int InnerHeight() const = 0;
  // Places the outer edges' top-left corner on the screen, in twips.
  virtual void Move(int left, int top) = 0;
  // Closes and destroys the box, ending its modal loop.
  virtual void Unload() = 0;
};

// Label4: the copyright sign (U+00A9, in UTF-8 like every text) directly followed by the
// copyright text.
std::string CopyrightLine();

class AboutController {
 public:
  AboutController(AboutWindow& window, Ui& ui, WindowSystem& window_system, WindowHandle tray_icon);

  void Load();
  // Command1's click: 0 opens the home page first; every index closes the box.
  void OnCommandClick(int index);
  // The close box.
  void OnClose();

 private:
  AboutWindow& window_;
  Ui& ui_;
  WindowSystem& window_system_;
  WindowHandle tray_icon_;
};

}  // namespace querlo
