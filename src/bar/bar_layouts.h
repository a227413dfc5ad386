// The arithmetic of the bar's two layouts, in twips.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"
#include "settings/settings_store.h"

namespace querlo {

// The work area's edges in twips (WL, WT, WR, WB).
struct WorkAreaTwips {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

// Left and right take the horizontal twips per pixel, top and bottom the vertical one.
WorkAreaTwips ToTwips(const PixelRect& pixels, double twips_per_pixel_x, double twips_per_pixel_y);

constexpr int kHorizontalHeight = 475;
constexpr int kBoxedWidth = 4000;
constexpr int kBoxedRightOffset = 4010;
constexpr int kBoxedTopOffset = 10;
constexpr int kMargin = 75;
constexpr int kGap = 15;
constexpr int kRowPitch = 330;
// The label's and GO's height in both layouts; the list's and the text box's follow their font.
constexpr int kControlHeight = 315;
// The horizontal strip, left to right: the list, the label, the text box (whatever width is
// left) and GO at the right edge.
constexpr int kStripListWidth = 3800;
constexpr int kStripLabelWidth = 2900;
constexpr int kStripGoWidth = 500;
// The box: a left column of label, text box and list, a right column of Min and GO beside the
// label and the text box; the list below them spans both.
constexpr int kBoxLeftColumnWidth = 3300;
constexpr int kBoxRightColumnLeft = 3390;
constexpr int kBoxRightColumnWidth = 535;
constexpr int kBoxListWidth = 3875;

// Defaults and limits of the saved positions. Worked in 64 bits so that no work area, however
// odd, can overflow them; the results are brought back into 32 bits.
std::int32_t HorizontalDefaultTop(const WorkAreaTwips& area);
std::int32_t ClampHorizontalTop(std::int64_t top, const WorkAreaTwips& area);

std::int32_t BoxedDefaultTop(const WorkAreaTwips& area);
std::int32_t BoxedDefaultLeft(const WorkAreaTwips& area);
struct BoxedPlace {
  std::int32_t top;
  std::int32_t left;
};
// Top no higher than WT + 10; left no further right than WR - 4000, then no further left than
// WL (which wins on a work area narrower than the box).
BoxedPlace ClampBoxed(std::int64_t top, std::int64_t left, const WorkAreaTwips& area);

// A saved position: the key read with the computed default as its text; text that does not
// convert leaves the default.
std::int32_t ReadPosition(SettingsStore& settings, const std::string& section,
                          const std::string& key, std::int32_t fallback);

// A sum or difference of positions, brought into the range of a control's coordinates.
int Saturate(std::int64_t value);

}  // namespace querlo
