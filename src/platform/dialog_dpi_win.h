// A dialog from a template in dialog units, laid out again when its monitor's DPI changes. The
// dialog manager places a template once, at the DPI the dialog was created at; Windows 10's own
// rescaling of dialogs comes only to a PerMonitorV2 process, from version 1703 on, and not under
// Wine. So the dialog does it itself, the same way everywhere: the system's part is switched off.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>
#include <vector>

namespace querlo {

class DialogDpi {
 public:
  // Reads the places the dialog manager gave the dialog and its controls, as dialog units of
  // the font it was created with. Call it from WM_INITDIALOG, before anything moves them.
  void Capture(HWND dialog);
  // WM_DPICHANGED: the dialog's font at `dpi` for every control, each control where its dialog
  // units fall with that font, the inner area likewise, and the frame at the suggested place.
  void Change(int dpi, const RECT& suggested);

 private:
  struct FontDeleter {
    void operator()(HFONT font) const { DeleteObject(font); }
  };
  using FontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;
  struct Placed {
    HWND control;
    RECT units;  // left, top, width, height: the dialog manager maps each on its own
  };

  HWND dialog_ = nullptr;
  LOGFONTA font_ = {};
  int points_ = 0;
  SIZE inner_units_ = {0, 0};
  std::vector<Placed> controls_;
  FontHandle scaled_;  // the controls' font since the first change; the original is the dialog's
};

// The dialog base units of a font, as the dialog manager takes them: the average width of the
// 52 letters, rounded, and the font's height.
SIZE DialogBaseUnits(HWND window, HFONT font);

}  // namespace querlo
