#include "bar/bar_layouts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "bar_fixture.h"

namespace querlo {
namespace {

using Geometry = std::tuple<int, int, int, int>;  // left, top, width, height

template <class C>
Geometry GeometryOf(const C& c) {
  return {c.left, c.top, c.width, c.height};
}

// A screen of 1024 by 768 pixels at 15 twips per pixel with a 28-pixel taskbar at the bottom.
const WorkAreaTwips kArea{0, 0, 15360, 11100};

TEST(BarLayoutRules, WorkAreaInTwips) {
  const WorkAreaTwips a = ToTwips({0, 0, 1024, 740}, 15, 15);
  EXPECT_EQ(std::make_tuple(a.left, a.top, a.right, a.bottom), std::make_tuple(0, 0, 15360, 11100));
  // Horizontal twips per pixel for left and right, vertical for top and bottom; halves to even.
  const WorkAreaTwips b = ToTwips({1, 1, 3, 3}, 7.5, 12);
  EXPECT_EQ(std::make_tuple(b.left, b.top, b.right, b.bottom), std::make_tuple(8, 12, 22, 36));
}

TEST(BarLayoutRules, Clamps) {
  EXPECT_EQ(HorizontalDefaultTop(kArea), 10625);
  const struct {
    std::int64_t saved, top;
  } horizontal[] = {{20000, 10625}, {10626, 10625}, {10625, 10625}, {5000, 5000}, {-300, -300}};
  for (const auto& c : horizontal) EXPECT_EQ(ClampHorizontalTop(c.saved, kArea), c.top) << c.saved;

  EXPECT_EQ(BoxedDefaultTop(kArea), 10);
  EXPECT_EQ(BoxedDefaultLeft(kArea), 11350);
  const struct {
    WorkAreaTwips area;
    std::int64_t top, left;
    std::int32_t want_top, want_left;
  } boxed[] = {
      {kArea, 10, 11350, 10, 11350},
      {kArea, 9, 11370, 10, 11360},             // WR - 3990 gives WR - 4000
      {kArea, -500, -50, 10, 0},                // above the work area; left of WL
      {kArea, 20000, 100, 20000, 100},          // no limit at the bottom
      {{0, 0, 3000, 11100}, 10, -1010, 10, 0},  // narrower than the box: WL wins
      {{500, 200, 15360, 11100}, 205, 400, 210, 500},
  };
  for (const auto& c : boxed) {
    const BoxedPlace p = ClampBoxed(c.top, c.left, c.area);
    EXPECT_EQ(p.top, c.want_top) << c.top << "," << c.left;
    EXPECT_EQ(p.left, c.want_left) << c.top << "," << c.left;
  }
}

TEST(BarLayoutRules, ExtremeWorkAreasDoNotOverflow) {
  const WorkAreaTwips low{INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN};
  EXPECT_EQ(HorizontalDefaultTop(low), INT32_MIN);
  EXPECT_EQ(BoxedDefaultLeft(low), INT32_MIN);
  const WorkAreaTwips high{INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX};
  EXPECT_EQ(BoxedDefaultTop(high), INT32_MAX);
}

TEST_F(BarTest, SavedPositionsAreReadWithTheComputedDefault) {
  EXPECT_EQ(ReadPosition(settings, "Vertical", "top", 10), 10);
  Store("Vertical", "top", "-40");
  EXPECT_EQ(ReadPosition(settings, "Vertical", "top", 10), -40);
  Store("Vertical", "top", "abc");
  EXPECT_EQ(ReadPosition(settings, "Vertical", "top", 10), 10);
}

TEST_F(BarTest, HorizontalLayoutOf1024By768) {
  bar.LayoutHorizontal();
  EXPECT_EQ(GeometryOf(form), Geometry(0, 10625, 15360, 475));
  EXPECT_EQ(GeometryOf(combo), Geometry(75, 75, 3800, 315));  // height from its font
  EXPECT_EQ(GeometryOf(label), Geometry(3890, 75, 2900, 315));
  EXPECT_EQ(GeometryOf(go), Geometry(14770, 75, 500, 315));
  EXPECT_EQ(GeometryOf(text), Geometry(6805, 75, 7950, 315));
  EXPECT_FALSE(min.visible);
  EXPECT_TRUE(globals.horizontal);
  EXPECT_EQ(form.events, (std::vector<std::string>{"hide", "show"}));
  EXPECT_EQ(label.back, kSysActiveCaption);  // colours applied
}

TEST_F(BarTest, BoxedLayoutOf1024By768) {
  globals.horizontal = true;
  bar.LayoutBoxed();
  EXPECT_EQ(GeometryOf(form), Geometry(11350, 10, 4000, 1125));
  EXPECT_EQ(GeometryOf(label), Geometry(75, 75, 3300, 315));
  EXPECT_EQ(GeometryOf(min), Geometry(3390, 75, 535, 315));
  EXPECT_EQ(GeometryOf(text), Geometry(75, 405, 3300, 315));
  EXPECT_EQ(GeometryOf(go), Geometry(3390, 405, 535, 315));
  EXPECT_EQ(GeometryOf(combo), Geometry(75, 735, 3875, 315));
  EXPECT_TRUE(min.visible);
  EXPECT_FALSE(globals.horizontal);
  EXPECT_EQ(form.events, (std::vector<std::string>{"hide", "show"}));
}

TEST_F(BarTest, BoxedHeightFollowsTheListsHeight) {
  combo.height = 360;
  bar.LayoutBoxed();
  EXPECT_EQ(form.height, 735 + 360 + 75);
}

TEST_F(BarTest, SavedPositionsAreClampedThroughTheSettings) {
  Store("Horizontal", "top", "20000");
  bar.LayoutHorizontal();
  EXPECT_EQ(form.top, 10625);
  Store("Horizontal", "top", "-200");
  bar.LayoutHorizontal();
  EXPECT_EQ(form.top, -200);

  Store("Vertical", "top", "abc");
  Store("Vertical", "left", "11370");
  bar.LayoutBoxed();
  EXPECT_EQ(form.top, 10);
  EXPECT_EQ(form.left, 11360);
}

TEST_F(BarTest, ALayoutShowsAHiddenBarAtItsSavedPlaceNotWhereItWasDragged) {
  bar.LayoutHorizontal();
  form.Hide();
  form.top = 500;  // dragged
  bar.LayoutHorizontal();
  EXPECT_TRUE(form.visible);
  EXPECT_EQ(form.top, 10625);
}

// The old outline is painted over at the old size, before anything moves; the new one follows
// the box's edges.
TEST_F(BarTest, SwitchingLayoutsErasesTheOldFrameBeforeResizing) {
  bar.LayoutHorizontal();
  const fakes::Outline wide = form.drawn.back();
  EXPECT_EQ(std::make_tuple(wide.left, wide.top, wide.right, wide.bottom),
            std::make_tuple(2, 2, 1021, 28));  // 1024 by 31 pixels
  form.drawn.clear();
  bar.LayoutBoxed();
  ASSERT_EQ(form.drawn.size(), 2u);
  EXPECT_EQ(std::make_tuple(form.drawn[0].right, form.drawn[0].bottom, form.drawn[0].colour),
            std::make_tuple(1021, 28, form.back));
  EXPECT_EQ(std::make_tuple(form.drawn[1].right, form.drawn[1].bottom, form.drawn[1].colour),
            std::make_tuple(263, 72, label.back));  // 266 by 75 pixels
}

// A front end that keeps whole pixels changes what reads back; each formula uses the value read
// back at its own step.
TEST_F(BarTest, HorizontalLayoutReadsBackSnappedValues) {
  form.snap = combo.snap = label.snap = text.snap = go.snap = min.snap = 15;
  bar.LayoutHorizontal();
  EXPECT_EQ(combo.width, 3795);  // 3800 snapped
  EXPECT_EQ(label.left, 3885);   // 75 + 3795 + 15
  EXPECT_EQ(label.width, 2895);  // 2900 snapped
  EXPECT_EQ(go.width, 495);      // 500 snapped
  EXPECT_EQ(go.left, 14775);     // 15360 - (495 + 15) - 75
  EXPECT_EQ(text.left, 6795);    // 3885 + 2895 + 15
  EXPECT_EQ(text.width, 7965);   // 14775 - 15 - 6795
}

TEST_F(BarTest, BoxedLayoutReadsBackSnappedValues) {
  form.snap = combo.snap = label.snap = text.snap = go.snap = min.snap = 20;  // 72 DPI
  bar.LayoutBoxed();
  EXPECT_EQ(label.top, 80);      // 75 snapped
  EXPECT_EQ(text.top, 420);      // 80 + 330 = 410 snapped
  EXPECT_EQ(go.top, 420);        // the search box's top as read
  EXPECT_EQ(combo.top, 760);     // 420 + 330 = 750 snapped
  EXPECT_EQ(form.height, 1160);  // 760 + 315 + 75 = 1150 snapped
}

// The work area's pixels turn into twips at the bar's own scale: a bar on a monitor of 144 DPI,
// the system's being 96, still spans it and rests on its bottom edge.
TEST_F(BarTest, LayoutsTakeTheWorkAreaAtTheBarsOwnScale) {
  form.tpp_x = form.tpp_y = 10;
  bar.LayoutHorizontal();
  EXPECT_EQ(GeometryOf(form), Geometry(0, 6925, 10240, 475));  // 740 * 10 - 475
  bar.LayoutBoxed();
  EXPECT_EQ(form.left, 6230);  // 1024 * 10 - 4010
}

// After a change of scale the window system has placed the bar (1.5 times as large, as it
// suggests from 96 to 144 DPI, and moved) and the controls still have their pixels of the old
// scale, which read back as other twips: the bar stays where it was put, its size and every
// control's place come back to the layout's, and the bar is not hidden meanwhile.
TEST_F(BarTest, AChangeOfScalePlacesEveryControlAgain) {
  struct Case {
    bool horizontal;
    Geometry form, combo, label, text, go, min;
  };
  const Case cases[] = {
      {true,
       {0, 9000, 15360, 475},
       {75, 75, 3800, 315},
       {3890, 75, 2900, 315},
       {6805, 75, 7950, 315},
       {14770, 75, 500, 315},
       {9255, 105, 435, 315}},  // Min, hidden, where the design put it
      {false,
       {9000, 30, 4000, 1125},
       {75, 735, 3875, 315},
       {75, 75, 3300, 315},
       {75, 405, 3300, 315},
       {3390, 405, 535, 315},
       {3390, 75, 535, 315}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.horizontal ? "horizontal" : "boxed");
    if (c.horizontal) {
      bar.LayoutHorizontal();
    } else {
      bar.LayoutBoxed();
    }
    std::tie(form.left, form.top) = std::make_tuple(std::get<0>(c.form), std::get<1>(c.form));
    form.width = form.width * 3 / 2;
    form.height = form.height * 3 / 2;
    label.height = text.height = go.height = min.height = 210;
    combo.left = text.left = go.left = label.left = 50;
    form.events.clear();
    form.drawn.clear();
    bar.OnScaleChanged();
    EXPECT_EQ(GeometryOf(form), c.form);
    EXPECT_EQ(GeometryOf(combo), c.combo);
    EXPECT_EQ(GeometryOf(label), c.label);
    EXPECT_EQ(GeometryOf(text), c.text);
    EXPECT_EQ(GeometryOf(go), c.go);
    EXPECT_EQ(GeometryOf(min), c.min);
    EXPECT_TRUE(form.events.empty());
    ASSERT_FALSE(form.drawn.empty());
    EXPECT_EQ(form.drawn.back().colour, label.back);  // the frame at the new size
  }
}

TEST_F(BarTest, ANegativeWidthIsNotApplied) {
  windows.work_area = {0, 0, 400, 740};  // 6000 twips wide
  bar.LayoutHorizontal();
  EXPECT_EQ(form.width, 6000);
  EXPECT_EQ(go.left, 5410);
  EXPECT_EQ(text.left, 6805);
  EXPECT_EQ(text.width, 1605);  // 5410 - 15 - 6805 < 0: the design width stays
}

TEST_F(BarTest, AnUnreadableWorkAreaCountsAsZero) {
  windows.work_area = {0, 0, 0, 0};
  bar.LayoutHorizontal();
  EXPECT_EQ(GeometryOf(form), Geometry(0, -475, 0, 475));
  bar.LayoutBoxed();
  EXPECT_EQ(form.left, 0);  // -4010, then -4000, then WL
  EXPECT_EQ(form.top, 10);
}

}  // namespace
}  // namespace querlo
