// The arithmetic of the two layouts, and QueryBar's layout methods (declared in query_bar.h):
// LayoutHorizontal, LayoutBoxed and the placing of the controls in each.
#include "bar/bar_layouts.h"

#include <algorithm>
#include <limits>

#include "bar/query_bar.h"
#include "platform/twips.h"
#include "settings/setting_values.h"

namespace querlo {

WorkAreaTwips ToTwips(const PixelRect& pixels, double twips_per_pixel_x, double twips_per_pixel_y) {
  return {PixelsToTwips(pixels.left, twips_per_pixel_x),
          PixelsToTwips(pixels.top, twips_per_pixel_y),
          PixelsToTwips(pixels.right, twips_per_pixel_x),
          PixelsToTwips(pixels.bottom, twips_per_pixel_y)};
}

int Saturate(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

std::int32_t HorizontalDefaultTop(const WorkAreaTwips& area) {
  return Saturate(std::int64_t{area.bottom} - kHorizontalHeight);
}

// Only a top that would push the strip below the work area is pulled back; a higher one, even
// above the screen, is the user's.
std::int32_t ClampHorizontalTop(std::int64_t top, const WorkAreaTwips& area) {
  return Saturate(std::min<std::int64_t>(top, HorizontalDefaultTop(area)));
}

std::int32_t BoxedDefaultTop(const WorkAreaTwips& area) {
  return Saturate(std::int64_t{area.top} + kBoxedTopOffset);
}

std::int32_t BoxedDefaultLeft(const WorkAreaTwips& area) {
  return Saturate(std::int64_t{area.right} - kBoxedRightOffset);
}

BoxedPlace ClampBoxed(std::int64_t top, std::int64_t left, const WorkAreaTwips& area) {
  top = std::max<std::int64_t>(top, BoxedDefaultTop(area));
  left = std::min<std::int64_t>(left, std::int64_t{area.right} - kBoxedWidth);
  left = std::max<std::int64_t>(left, area.left);
  return {Saturate(top), Saturate(left)};
}

std::int32_t ReadPosition(SettingsStore& settings, const std::string& section,
                          const std::string& key, std::int32_t fallback) {
  return ParseInt32(settings.Read(kAppName, section, key, Int32Text(fallback))).value_or(fallback);
}

namespace {

// A computed size below zero is not applied: the control keeps the size it had.
void SetWidthIfValid(Control& control, std::int64_t width) {
  if (width >= 0) control.SetWidth(Saturate(width));
}

void SetHeightIfValid(Control& control, std::int64_t height) {
  if (height >= 0) control.SetHeight(Saturate(height));
}

std::int64_t RightOf(const Control& control) {
  return std::int64_t{control.Left()} + control.Width();
}

}  // namespace

// The bar stays where the window system put it. Its size is the layout's rather than the one
// suggested, which scales the old size: a strip that spans the work area would reach past it.
// The heights that no layout sets are the design's.
void QueryBar::OnScaleChanged() {
  for (Control* control : {static_cast<Control*>(&w_.label1), static_cast<Control*>(&w_.txt_query),
                           static_cast<Control*>(&w_.btn_go), static_cast<Control*>(&w_.btn_d)}) {
    control->SetHeight(kControlHeight);
  }
  if (s_.globals.horizontal) {
    const WorkAreaTwips area =
        ToTwips(s_.windows.WorkArea(), w_.form.TwipsPerPixelX(), w_.form.TwipsPerPixelY());
    w_.form.SetHeight(kHorizontalHeight);
    SetWidthIfValid(w_.form, std::int64_t{area.right} - w_.form.Left());
    PlaceHorizontalControls();
  } else {
    w_.form.SetWidth(kBoxedWidth);
    PlaceBoxedControls();
    SetHeightIfValid(w_.form, std::int64_t{w_.combo1.Top()} + w_.combo1.Height() + kMargin);
  }
  ApplyColours(0);
}

// Every value read back from a control is read after the step that set it, because the front
// end may snap positions and sizes to whole pixels.
void QueryBar::LayoutHorizontal() {
  const WorkAreaTwips area =
      ToTwips(s_.windows.WorkArea(), w_.form.TwipsPerPixelX(), w_.form.TwipsPerPixelY());
  const std::int32_t top = ClampHorizontalTop(
      ReadPosition(s_.settings, "Horizontal", "top", HorizontalDefaultTop(area)), area);

  w_.form.Hide();
  w_.btn_d.SetVisible(false);
  EraseFrame();  // at the old size, before anything moves
  w_.form.SetTop(top);
  w_.form.SetLeft(area.left);
  w_.form.SetHeight(kHorizontalHeight);
  SetWidthIfValid(w_.form, std::int64_t{area.right} - w_.form.Left());
  w_.form.Repaint();
  PlaceHorizontalControls();
  ApplyColours(0);
  w_.form.Show();
  s_.globals.horizontal = true;
}

void QueryBar::PlaceHorizontalControls() {
  ListControl& combo = w_.combo1;
  combo.SetTop(kMargin);
  combo.SetLeft(kMargin);
  combo.SetWidth(kStripListWidth);

  LabelControl& label = w_.label1;
  label.SetLeft(Saturate(RightOf(combo) + kGap));
  label.SetTop(kMargin);
  label.SetWidth(kStripLabelWidth);
  label.SetHeight(kControlHeight);

  ButtonControl& go = w_.btn_go;
  go.SetTop(kMargin);
  go.SetWidth(kStripGoWidth);
  go.SetLeft(Saturate(std::int64_t{w_.form.InnerWidth()} - (go.Width() + kGap) - kMargin));
  go.SetHeight(kControlHeight);

  TextControl& text = w_.txt_query;
  text.SetTop(kMargin);
  text.SetLeft(Saturate(RightOf(label) + kGap));
  SetWidthIfValid(text, std::int64_t{go.Left()} - kGap - text.Left());
}

void QueryBar::LayoutBoxed() {
  const WorkAreaTwips area =
      ToTwips(s_.windows.WorkArea(), w_.form.TwipsPerPixelX(), w_.form.TwipsPerPixelY());
  const std::int32_t saved_top =
      ReadPosition(s_.settings, "Vertical", "top", BoxedDefaultTop(area));
  const std::int32_t saved_left =
      ReadPosition(s_.settings, "Vertical", "left", BoxedDefaultLeft(area));
  const BoxedPlace place = ClampBoxed(saved_top, saved_left, area);

  w_.form.Hide();
  w_.btn_d.SetVisible(true);
  EraseFrame();  // at the old size, before anything moves
  w_.form.SetTop(place.top);
  w_.form.SetLeft(place.left);
  w_.form.SetWidth(kBoxedWidth);
  w_.form.Repaint();
  PlaceBoxedControls();
  // The list's height comes from its font, so the box's height follows the list.
  SetHeightIfValid(w_.form, std::int64_t{w_.combo1.Top()} + w_.combo1.Height() + kMargin);
  ApplyColours(0);
  w_.form.Show();
  s_.globals.horizontal = false;
}

void QueryBar::PlaceBoxedControls() {
  w_.label1.SetLeft(kMargin);
  w_.label1.SetTop(kMargin);
  w_.label1.SetWidth(kBoxLeftColumnWidth);

  w_.btn_d.SetLeft(kBoxRightColumnLeft);
  w_.btn_d.SetTop(kMargin);
  w_.btn_d.SetWidth(kBoxRightColumnWidth);

  w_.txt_query.SetTop(Saturate(std::int64_t{w_.label1.Top()} + kRowPitch));
  w_.txt_query.SetLeft(kMargin);
  w_.txt_query.SetWidth(kBoxLeftColumnWidth);

  w_.btn_go.SetLeft(kBoxRightColumnLeft);
  w_.btn_go.SetTop(w_.txt_query.Top());
  w_.btn_go.SetWidth(kBoxRightColumnWidth);

  w_.combo1.SetTop(Saturate(std::int64_t{w_.txt_query.Top()} + kRowPitch));
  w_.combo1.SetLeft(kMargin);
  w_.combo1.SetWidth(kBoxListWidth);
}

}  // namespace querlo
