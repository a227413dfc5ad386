// The seam between the portable behaviour and the user-interface toolkit.
//
// Everything here is what the behaviour needs of a widget, nothing more. The Windows front end
// implements it with raw Win32 controls; the tests implement it with plain recording fakes.
// Positions and sizes are in twips (1440 to the inch) unless a name says Pixels; a front end
// converts with the screen's twips per pixel, so a value read back may differ from the one set.
#pragma once

#include <functional>
#include <string>

#include "platform/types.h"

namespace querlo {

enum class MsgIcon { Stop, Exclamation, Information, Question };
// YesNo: Yes is the default button; YesNoDefaultNo: No is, for a question where Enter
// pressed by habit must not set much going.
enum class MsgButtons { Ok, YesNo, YesNoDefaultNo };
enum class MsgAnswer { Ok, Yes, No };

// Application-wide services of the toolkit.
class Ui {
 public:
  virtual ~Ui() = default;
  virtual MsgAnswer MessageBox(MsgIcon icon, MsgButtons buttons, const std::string& title,
                               const std::string& text) = 0;
  virtual void SetWaitCursor(bool on) = 0;
  // Lets the pending window events run, then returns. Handlers may re-enter from here.
  virtual void PumpEvents() = 0;
  // Screen metrics: twips per pixel (1440 / DPI) and the screen's size in twips.
  virtual double TwipsPerPixelX() const = 0;
  virtual double TwipsPerPixelY() const = 0;
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
  // Ends the whole process at once, running no unload steps. A fake may return; callers then
  // stop what they were doing.
  virtual void EndProgram() = 0;
};

// A window or a control placed in twips within its parent (a top-level window: on the screen).
class Control {
 public:
  virtual ~Control() = default;
  virtual WindowHandle Handle() const = 0;
  virtual int Left() const = 0;
  virtual int Top() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // A setter returns false, changing nothing, when the toolkit refuses the value (a negative
  // width or height).
  virtual bool SetLeft(int twips) = 0;
  virtual bool SetTop(int twips) = 0;
  virtual bool SetWidth(int twips) = 0;
  virtual bool SetHeight(int twips) = 0;
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool visible) = 0;
};

// A list-only drop-down list. Setting the selection by code raises the click handler at once,
// before SetSelectedIndex returns, exactly as a pick by the user does.
class ListControl : public Control {
 public:
  virtual void SetClickHandler(std::function<void()> handler) = 0;
  virtual void Clear() = 0;  // also makes the selected index -1; raises no click
  virtual void Add(const std::string& text) = 0;
  virtual int Count() const = 0;
  virtual std::string Item(int index) const = 0;  // empty text out of range
  virtual int SelectedIndex() const = 0;          // -1: none
  // False, changing nothing and raising nothing, when index is outside -1 .. Count()-1.
  virtual bool SetSelectedIndex(int index) = 0;
  // What each row shows beside its text changed (icons switched, or engines listed anew): the
  // rows are drawn again. Nothing for a list that draws no icons.
  virtual void RowIconsChanged() {}
  // How many rows the opened list shows at once: a page.
  virtual int RowsShown() const { return 30; }
};

class LabelControl : public Control {
 public:
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
  virtual Colour BackColour() const = 0;
  virtual Colour ForeColour() const = 0;
  // False, keeping the old colour, for a value that is no valid colour.
  virtual bool SetBackColour(Colour colour) = 0;
  virtual bool SetForeColour(Colour colour) = 0;
  virtual void SetBold(bool bold) = 0;
  virtual void Refresh() = 0;  // repaint at once
};

class TextControl : public Control {
 public:
  virtual std::string Text() const = 0;
  // Replaces the whole text. The box reports it as a change, as it reports typing.
  virtual void SetText(const std::string& text) = 0;
  virtual void Select(int start, int length) = 0;
  virtual bool SetFocus() = 0;
};

class ButtonControl : public Control {
 public:
  virtual void SetDefault(bool is_default) = 0;
};

// A top-level window (the query bar). Left/Top/Width/Height are its outer edges on the screen.
class FormWindow : public Control {
 public:
  virtual void Show() = 0;  // not modal; also brings it up when it was hidden
  virtual void Hide() = 0;
  virtual int InnerWidth() const = 0;  // drawing area, twips
  virtual int InnerHeight() const = 0;
  virtual int InnerWidthPixels() const = 0;
  virtual int InnerHeightPixels() const = 0;
  virtual Colour BackColour() const = 0;
  // The window's own scale, 1440 / the DPI of the monitor it shows on: its places in twips and
  // the pixels of the window system meet here, not at the screen's scale.
  virtual double TwipsPerPixelX() const = 0;
  virtual double TwipsPerPixelY() const = 0;
  // Persistent drawing: the outline goes into the window's retained image and is repainted with
  // it until something is drawn over it. Pixel coordinates of the inner area; not filled.
  virtual void DrawOutline(int left, int top, int right, int bottom, int pen_width,
                           Colour colour) = 0;
  virtual void Repaint() = 0;  // at once
};

}  // namespace querlo
