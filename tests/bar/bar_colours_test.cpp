/*
 * Checks on fakes how the bar takes its two colours from the settings, steps them on a
 * double-click, outlines itself and starts a drag. Most tests store texts or leave the store
 * empty, fire bar events, then compare the label's colours, the outlines recorded by the form and
 * the list of settings writes. Colours are 0xBBGGRR numbers kept as signed decimal text, so system
 * colours, which have the top bit set, are stored as negatives.
 */
#include "bar/bar_colours.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bar_fixture.h"
#include "settings/setting_values.h"

namespace querlo {
namespace {

class ColoursTest : public BarTest {
 protected:
  // Replaces the design size set by BarRig; 4500 by 480 twips at 15 per pixel give the round
  // numbers the frame tests count on.
  ColoursTest() { Place(form, 0, 0, 300 * 15, 32 * 15); }  // an inner area of 300 by 32 pixels

  std::string Stored(const std::string& key) { return settings.values[{"System", key}]; }
};

TEST_F(ColoursTest, EmptyStoreGivesTheSystemSchemeAndTheFrameInItsBackground) {
  bar.ApplyColours(0);
  EXPECT_EQ(label.back, kSysActiveCaption);
  EXPECT_EQ(label.fore, kSysCaptionText);
  ASSERT_EQ(form.drawn.size(), 1u);
  EXPECT_EQ(form.drawn[0].colour, kSysActiveCaption);
  EXPECT_TRUE(settings.writes.empty());
}

TEST_F(ColoursTest, NineDoubleClicksRunThroughTheCycleAndStoreEachScheme) {
  const struct {
    Colour back, fore;
    const char* back_text;
    const char* fore_text;
  } steps[] = {
      {0x000000, 0xFFFFFF, "0", "16777215"},         // black
      {0xFF0000, 0xFFFFFF, "16711680", "16777215"},  // blue
      {0xFFFF00, 0x000000, "16776960", "0"},         // cyan
      {0x00FF00, 0x000000, "65280", "0"},            // green
      {0xFF00FF, 0xFFFFFF, "16711935", "16777215"},  // magenta
      {0x0000FF, 0xFFFFFF, "255", "16777215"},       // red
      {0xFFFFFF, 0x000000, "16777215", "0"},         // white
      {0x00FFFF, 0x000000, "65535", "0"},            // yellow
      {kSysActiveCaption, kSysCaptionText, "-2147483646", "-2147483639"},
  };
  // Nothing is stored at first, so the first step leaves the system scheme for black; each later
  // one starts from the pair just stored, and the ninth is back at the system scheme.
  for (const auto& s : steps) {
    bar.OnLabelDoubleClick();
    EXPECT_EQ(label.back, s.back) << s.back_text;
    EXPECT_EQ(label.fore, s.fore) << s.back_text;
    EXPECT_EQ(Stored("bcolor"), s.back_text);
    EXPECT_EQ(Stored("fcolor"), s.fore_text);
    EXPECT_EQ(form.drawn.back().colour, s.back) << s.back_text;
  }
  // Nine steps with two writes each, background and text.
  EXPECT_EQ(settings.writes.size(), 18u);
}

// The next scheme is looked up by background alone: 255 is red whatever its text colour, so white
// on black follows. Text that is no number reads as 0, hence "abc" counts as black and steps to
// blue. A background outside the cycle, such as 100, stays put, yet both values are written again.
TEST(BarColours, StoredTextsAndTheirStep) {
  const struct {
    const char* name;
    const char* bcolor;
    const char* fcolor;
    Colour back, fore;            // after ApplyColours(0)
    Colour next_back, next_fore;  // after a double-click
  } cases[] = {
      {"no row matches", "100", "255", 100, 255, 100, 255},
      {"background not a number", "abc", "16777215", 0, 0xFFFFFF, 0xFF0000, 0xFFFFFF},
      {"text not a number", "65280", "abc", 0xFF00, 0, 0xFF00FF, 0xFFFFFF},
      {"a step ignores the stored text", "255", "255", 0xFF, 0xFF, 0xFFFFFF, 0},
  };
  for (const auto& c : cases) {
    // A new rig for each row keeps one row's writes out of the next.
    BarRig rig;
    rig.Store("System", "bcolor", c.bcolor);
    rig.Store("System", "fcolor", c.fcolor);
    rig.bar.ApplyColours(0);
    EXPECT_EQ(rig.label.back, c.back) << c.name;
    EXPECT_EQ(rig.label.fore, c.fore) << c.name;
    rig.bar.OnLabelDoubleClick();
    EXPECT_EQ(rig.label.back, c.next_back) << c.name;
    EXPECT_EQ(rig.label.fore, c.next_fore) << c.name;
    EXPECT_EQ(rig.settings.writes,
              (std::vector<std::string>{"System/bcolor=" + ColourText(c.next_back),
                                        "System/fcolor=" + ColourText(c.next_fore)}))
        << c.name;
  }
}

TEST_F(ColoursTest, AValueThatIsNoColourLeavesTheLabelsOwn) {
  label.back = 0x123456;
  Store("System", "bcolor", "-1");  // 0xFFFFFFFF
  bar.ApplyColours(0);
  EXPECT_EQ(label.back, 0x123456u);
  EXPECT_EQ(label.fore, kSysCaptionText);
  EXPECT_EQ(form.drawn.size(), 1u);  // the frame step still runs
}

TEST_F(ColoursTest, FrameOnA300By32AreaAndItsErasure) {
  bar.ApplyColours(0);
  bar.EraseFrame();
  ASSERT_EQ(form.drawn.size(), 2u);
  const auto& frame = form.drawn[0];
  // Left and top are inset by 2, right is 300 - 3 = 297 and bottom 32 - 3 = 29.
  EXPECT_EQ(frame.left, 2);
  EXPECT_EQ(frame.top, 2);
  EXPECT_EQ(frame.right, 297);
  EXPECT_EQ(frame.bottom, 29);
  EXPECT_EQ(frame.pen, 3);
  const auto& erased = form.drawn[1];
  EXPECT_EQ(erased.colour, form.back);
  // Erasing paints the same outline with the same pen in the form's own background; any other
  // geometry would leave traces of the old frame.
  EXPECT_EQ(std::make_tuple(erased.left, erased.top, erased.right, erased.bottom, erased.pen),
            std::make_tuple(2, 2, 297, 29, 3));
  EXPECT_EQ(form.repaints, 2);
  // Erasing leaves the label and the settings alone.
  EXPECT_EQ(label.back, kSysActiveCaption);
  EXPECT_TRUE(settings.writes.empty());
}

TEST(BarColours, FrameOutlinesAreOneOutlineAtInsetTwo) {
  const auto outlines = FrameOutlines(300, 32);
  ASSERT_EQ(outlines.size(), 1u);
  EXPECT_EQ(outlines[0].left, 2);
  EXPECT_EQ(outlines[0].top, 2);
  EXPECT_EQ(outlines[0].right, 297);
  EXPECT_EQ(outlines[0].bottom, 29);
}

TEST_F(ColoursTest, FocusOfTheBarRecoloursOnlyTheLabelBackground) {
  Store("System", "bcolor", "0");
  Store("System", "fcolor", "16777215");
  bar.ApplyColours(0);
  // Taken after ApplyColours has drawn its frame, so the later comparison shows that focus changes
  // draw none.
  const std::size_t drawn = form.drawn.size();
  bar.OnFormLostFocus();
  EXPECT_EQ(label.back, kSysInactiveCaption);
  EXPECT_EQ(label.fore, 0xFFFFFFu);
  bar.OnFormGotFocus();
  EXPECT_EQ(label.back, kSysActiveCaption);
  bar.OnFormLostFocus();
  EXPECT_EQ(form.drawn.size(), drawn);
  EXPECT_TRUE(settings.writes.empty());
  // A step starts from the stored black, not from the inactive colour shown.
  bar.OnLabelDoubleClick();
  EXPECT_EQ(label.back, 0xFF0000u);
}

TEST(BarDrag, OnlyALeftPressOnTheLabelOrTheBarDragsTheBar) {
  for (int button : {1, 2, 4}) {
    for (bool on_label : {true, false}) {
      BarRig rig;
      if (on_label) {
        rig.bar.OnLabelMouseDown(button);
      } else {
        rig.bar.OnFormMouseDown(button);
      }
      if (button == 1) {
        // The order matters: the pressed window holds the mouse capture, which must be released
        // before Windows can run its own move loop.
        EXPECT_EQ(rig.windows.calls,
                  (std::vector<std::string>{"ReleaseCapture", "BeginCaptionDrag"}));
        // The form is what moves, even when the press was on the label.
        EXPECT_EQ(rig.windows.drags, std::vector<WindowHandle>{rig.form.handle});
      } else {
        EXPECT_TRUE(rig.windows.calls.empty()) << button;
      }
      EXPECT_TRUE(rig.settings.writes.empty());
    }
  }
}

}  // namespace
}  // namespace querlo
