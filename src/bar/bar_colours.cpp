// The colour schemes and the frame, and QueryBar's methods of colour, frame and dragging
// (declared in query_bar.h): ApplyColours, EraseFrame, the label's double click, the mouse
// presses that start a drag, and the bar's own focus events, which colour the label.
#include "bar/bar_colours.h"

#include <iterator>

#include "bar/query_bar.h"
#include "settings/setting_values.h"

namespace querlo {

namespace {

struct SchemeRow {
  Colour back;
  ColourScheme next;
};

// The cycle: system colours, black, blue, cyan, green, magenta, red, white, yellow, and round.
constexpr SchemeRow kSchemes[] = {
    {kSysActiveCaption, {0x00000000u, 0x00FFFFFFu}},     {0x00000000u, {0x00FF0000u, 0x00FFFFFFu}},
    {0x00FF0000u, {0x00FFFF00u, 0x00000000u}},           {0x00FFFF00u, {0x0000FF00u, 0x00000000u}},
    {0x0000FF00u, {0x00FF00FFu, 0x00FFFFFFu}},           {0x00FF00FFu, {0x000000FFu, 0x00FFFFFFu}},
    {0x000000FFu, {0x00FFFFFFu, 0x00000000u}},           {0x00FFFFFFu, {0x0000FFFFu, 0x00000000u}},
    {0x0000FFFFu, {kSysActiveCaption, kSysCaptionText}},
};

}  // namespace

std::optional<ColourScheme> NextScheme(Colour back) {
  for (const SchemeRow& row : kSchemes) {
    if (row.back == back) return row.next;
  }
  return std::nullopt;
}

std::vector<PixelRect> FrameOutlines(int width, int height) {
  std::vector<PixelRect> outlines;
  for (int inset = kFramePenWidth - 1; inset <= 4; inset += 3) {
    outlines.push_back({inset, inset, width - 1 - inset, height - 1 - inset});
  }
  return outlines;
}

// A step starts from the stored background, never from the one the label shows: a focus
// event may have recoloured the label since the scheme was applied.
void QueryBar::ApplyColours(int advance) {
  Colour back = ParseColour(s_.settings.Read(kAppName, "System", "bcolor", kDefaultBackText));
  Colour fore = ParseColour(s_.settings.Read(kAppName, "System", "fcolor", kDefaultForeText));
  if (advance > 0) {
    if (const auto next = NextScheme(back)) {
      back = next->back;
      fore = next->fore;
    }
  }
  w_.label1.SetBackColour(back);  // a value that is no colour leaves the label's own
  w_.label1.SetForeColour(fore);
  DrawFrame(back);
}

// Painting the old outline over in the bar's own colour before a resize leaves no piece of it
// inside the new size.
void QueryBar::EraseFrame() {
  DrawFrame(w_.form.BackColour());
}

void QueryBar::DrawFrame(Colour colour) {
  const auto outlines = FrameOutlines(w_.form.InnerWidthPixels(), w_.form.InnerHeightPixels());
  for (const PixelRect& r : outlines) {
    w_.form.DrawOutline(r.left, r.top, r.right, r.bottom, kFramePenWidth, colour);
  }
  w_.form.Repaint();
}

// The label's colours after the step are what is stored, so the next double-click continues
// from the scheme now shown.
void QueryBar::OnLabelDoubleClick() {
  ApplyColours(1);
  s_.settings.Write(kAppName, "System", "bcolor", ColourText(w_.label1.BackColour()));
  s_.settings.Write(kAppName, "System", "fcolor", ColourText(w_.label1.ForeColour()));
}

void QueryBar::OnLabelMouseDown(int button) {
  StartDrag(button);
}
void QueryBar::OnFormMouseDown(int button) {
  StartDrag(button);
}

// The bar has no title bar: a left press on the label or the bare surface is handed to the
// window system as a press on a caption, which then moves the whole bar until the release.
// The message goes to the bar's window also for a press on the label.
void QueryBar::StartDrag(int button) {
  if (button != kLeftButton) return;
  s_.windows.ReleaseCapture();
  s_.windows.BeginCaptionDrag(w_.form.Handle());
}

void QueryBar::OnFormGotFocus() {
  w_.label1.SetBackColour(kSysActiveCaption);
}
void QueryBar::OnFormLostFocus() {
  w_.label1.SetBackColour(kSysInactiveCaption);
}

}  // namespace querlo
