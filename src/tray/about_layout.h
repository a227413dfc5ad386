// The About box's form and controls: every place, size, caption and font lives here, and the
// front end builds the dialog from this table. Twips; left, top, width, height.
#pragma once

#include <array>
#include <cstddef>

namespace querlo {

constexpr const char* kAboutCaption = "About";
// The size of the box's inner area. Taken with frame and caption, the box would cut off the
// buttons, which stand 2175 to 2475 twips down.
constexpr int kAboutWidth = 4680;
constexpr int kAboutHeight = 2655;

enum class AboutControl { Image1, Label1, Label2, Label3, Label4, Label5, HomePage, Close };
enum class AboutControlKind { Picture, Label, Button };
enum class TextAlign { Left, Centre };

constexpr int kHomePageButton = 0;  // Command1 index
constexpr int kCloseButton = 1;

struct AboutControlSpec {
  AboutControl control;
  const char* name;
  AboutControlKind kind;
  int index;  // within the Command1 array; -1 for the others
  int left, top, width, height;
  // Fixed text; nullptr for the picture and for Label4/Label5, which are set when the box loads.
  const char* caption;
  const char* font;    // nullptr: the form's standard dialog font
  double font_points;  // 0 with the standard font
  bool bold;
  TextAlign align;
  bool transparent;
};

// The product name in capitals reads across the 64x64 emblem: "QUER" fills Label1 up to the
// emblem's left edge, "LO" starts just right of it.
constexpr std::array<AboutControlSpec, 8> kAboutControls = {{
    {AboutControl::Image1, "Image1", AboutControlKind::Picture, -1, 1560, 30, 960, 960, nullptr,
     nullptr, 0, false, TextAlign::Left, false},
    {AboutControl::Label1, "Label1", AboutControlKind::Label, -1, 375, 450, 1230, 480, "QUER",
     "Arial", 20.25, true, TextAlign::Left, true},
    {AboutControl::Label2, "Label2", AboutControlKind::Label, -1, 2535, 450, 1800, 510, "LO",
     "Arial", 20.25, true, TextAlign::Left, true},
    {AboutControl::Label3, "Label3", AboutControlKind::Label, -1, 0, 930, 4695, 255,
     "Version:  2.1", "Arial", 12, false, TextAlign::Centre, true},
    {AboutControl::Label4, "Label4", AboutControlKind::Label, -1, 0, 1260, 4695, 360, nullptr,
     nullptr, 0, false, TextAlign::Centre, true},
    {AboutControl::Label5, "Label5", AboutControlKind::Label, -1, 15, 1800, 4695, 255, nullptr,
     "Arial", 8.25, false, TextAlign::Centre, true},
    {AboutControl::HomePage, "Command1", AboutControlKind::Button, kHomePageButton, 330, 2175, 1000,
     300, "Home Page", nullptr, 0, false, TextAlign::Centre, false},
    {AboutControl::Close, "Command1", AboutControlKind::Button, kCloseButton, 3330, 2175, 1000, 300,
     "&Close", nullptr, 0, false, TextAlign::Centre, false},
}};

}  // namespace querlo
