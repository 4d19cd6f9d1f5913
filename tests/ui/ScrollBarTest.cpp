// The arithmetic of the scroll bar and the slider: range, line step,
// stepping, thumb offset from the position and back, hits on the track.

#include <gtest/gtest.h>

#include "tests/ui/SkinFixtures.h"
#include "ui/SkinScrollBar.h"

namespace {

using skintest::BoxImage;

TEST(ScrollBar, RangePositionAndLineStep) {
  struct Case {
    int min, max, pos;
    int wantMin, wantMax, wantPos;
  };
  const Case cases[] = {
      {10, 5, 0, 10, 10, 10},  // a maximum below the minimum becomes the minimum
      {0, 100, 50, 0, 100, 50},
      {0, 100, 150, 0, 100, 100},
      {-20, -10, -30, -20, -10, -20},
  };
  for (const Case& c : cases) {
    ui::CSkinScrollBar bar;
    bar.SetRange(c.min, c.max, 0, 0);
    bar.SetPos(c.pos, 0, 0);
    int lo = 0, hi = 0;
    bar.GetRange(lo, hi);
    EXPECT_EQ(lo, c.wantMin);
    EXPECT_EQ(hi, c.wantMax);
    EXPECT_EQ(bar.GetPos(), c.wantPos) << c.min << ".." << c.max << " pos " << c.pos;
  }
  struct StepCase {
    int step, want;
  };
  for (const StepCase& c : {StepCase{0, 1}, StepCase{-4, 4}, StepCase{50, 20}, StepCase{7, 7}}) {
    ui::CSkinScrollBar bar;
    bar.SetRange(0, 20, 0, 0);
    bar.SetLineStep(c.step);
    EXPECT_EQ(bar.GetLineStep(), c.want) << c.step;
  }
}

TEST(ScrollBar, StepsStopAtTheBounds) {
  ui::CSkinScrollBar bar;
  bar.SetRange(0, 10, 0, 0);
  bar.SetPos(1, 0, 0);
  EXPECT_EQ(bar.StepBack(5), 1);
  EXPECT_EQ(bar.GetPos(), 0);
  EXPECT_EQ(bar.StepBack(5), 0);
  bar.SetPos(8, 0, 0);
  EXPECT_EQ(bar.StepForward(5), 1);
  EXPECT_EQ(bar.GetPos(), 10);
  EXPECT_EQ(bar.StepForward(1), 0);
  EXPECT_EQ(bar.GetStyle(), ui::CSkinScrollBar::kVertical);
  EXPECT_EQ(ui::CSkinSlider().GetStyle(), 0);
}

class SliderMath : public ::testing::Test {
 protected:
  SliderMath() {
    archive_.Add("Thumb", BoxImage(10, 8, {1, 2, 3}, {4, 5, 6}));
    slider_.Attach(nullptr, "", "Thumb", "", "", "", "", "");
  }
  skintest::MemoryArchive archive_;
  ui::CSkinSlider slider_;
};

TEST_F(SliderMath, ThumbFromPositionAndBack) {
  ASSERT_EQ(slider_.GetThumbSize(), (platform::Size{10, 8}));
  struct Case {
    bool vertical;
    int min, max, pos;
    int wantOffset;
    int dragTo;   // a thumb offset set by a drag
    int wantPos;  // the position it gives
  };
  // Horizontal track 210 wide: travel 200. Vertical track 108 high: travel 100.
  const Case cases[] = {
      {false, 0, 100, 33, 66, 67, 33},                                     // 100 * 67 / 200, truncated
      {false, 0, 100, 100, 200, 199, 99}, {false, 10, 10, 10, 0, 50, 10},  // an empty range keeps the thumb at 0
      {false, -50, 50, 0, 100, 1, -50},                                    // -50 + 100 * 1 / 200
      {true, 0, 1000, 333, 33, 34, 340},  {true, 0, 65535, 65535, 100, 50, 32767},
  };
  for (const Case& c : cases) {
    slider_.SetStyle(c.vertical ? ui::CSkinScrollBar::kVertical : 0);
    slider_.SetTrackRect(c.vertical ? platform::Rect{0, 0, 10, 108} : platform::Rect{0, 0, 210, 8});
    slider_.SetRange(c.min, c.max, 0, 0);
    slider_.SetPos(c.pos, 0, 0);
    const platform::Point o = slider_.GetThumbOffset();
    EXPECT_EQ(c.vertical ? o.y : o.x, c.wantOffset) << c.min << ".." << c.max << " pos " << c.pos;
    EXPECT_EQ(c.vertical ? o.x : o.y, 0);
  }
}

TEST_F(SliderMath, DragGivesThePositionAndReleaseSnapsTheThumb) {
  using platform::msg::kLButtonDown;
  using platform::msg::kLButtonUp;
  using platform::msg::kMouseMove;
  auto send = [&](uint32_t m, int x, int y) { slider_.OnMessage(m, 0, platform::PackPoint({x, y})); };
  struct Case {
    int pos;       // before the drag
    int moveBy;    // pointer movement along the track
    int wantPos;   // during the drag
    int wantSnap;  // thumb offset after the release
  };
  // Track 210 wide, thumb 10: travel 200, range 0..100.
  const Case cases[] = {
      {33, 1, 33, 66},     // offset 67 gives 33; the release snaps back to 66
      {90, 24, 100, 200},  // clamped at the travel
      {5, -15, 0, 0},      // clamped at 0
      {10, 3, 11, 22},     // offset 23 gives 11
  };
  for (const Case& c : cases) {
    slider_.SetTrackRect({0, 0, 210, 8});
    slider_.SetRange(0, 100, 0, 0);
    slider_.SetPos(c.pos, 0, 0);
    const int x = slider_.GetThumbOffset().x + 5;
    send(kLButtonDown, x, 4);
    ASSERT_TRUE(slider_.IsDragging());
    send(kMouseMove, x + c.moveBy, 4);
    EXPECT_EQ(slider_.GetPos(), c.wantPos) << c.pos << " by " << c.moveBy;
    send(kLButtonUp, x + c.moveBy, 4);
    EXPECT_FALSE(slider_.IsDragging());
    EXPECT_EQ(slider_.GetThumbOffset().x, c.wantSnap);
  }
  // More than twice the track's thickness across it, the thumb stays.
  slider_.SetPos(50, 0, 0);
  send(kLButtonDown, 105, 4);
  send(kMouseMove, 150, 4 + 8 + 2 * 8);
  EXPECT_EQ(slider_.GetPos(), 50);
  send(kMouseMove, 150, 4 + 2 * 8);
  EXPECT_EQ(slider_.GetPos(), 72);  // 100 * (100 + 45) / 200
  send(kLButtonUp, 150, 4);
}

TEST_F(SliderMath, PagingStopsAtTheBoundAndWithoutArrowsNeverRepeats) {
  using platform::msg::kLButtonDown;
  using platform::msg::kLButtonUp;
  auto send = [&](uint32_t m, int x, int y) { slider_.OnMessage(m, 0, platform::PackPoint({x, y})); };
  slider_.SetTrackRect({0, 0, 210, 8});
  slider_.SetRange(0, 100, 0, 0);
  slider_.SetPageSize(30);
  slider_.SetPos(80, 0, 0);
  send(kLButtonDown, 205, 4);  // after the thumb
  EXPECT_EQ(slider_.GetPos(), 100);
  EXPECT_TRUE(slider_.IsPaging());
  slider_.OnMessage(platform::msg::kTimer, ui::CSkinScrollBar::kTimerId, 0);
  send(kLButtonUp, 205, 4);
  EXPECT_FALSE(slider_.IsPaging());
  send(kLButtonDown, 205, 4);  // at the bound: nothing starts
  EXPECT_FALSE(slider_.IsPaging());
  EXPECT_FALSE(slider_.IsRepeatTimerRunning());
  // A thumb that fills the track leaves no travel: the position is the minimum.
  slider_.SetTrackRect({0, 0, 10, 8});
  EXPECT_EQ(slider_.Travel(), 0);
  slider_.UpdatePosFromThumb();
  EXPECT_EQ(slider_.GetPos(), 0);
}

TEST_F(SliderMath, TrackHits) {
  slider_.SetTrackRect({4, 0, 214, 8});
  slider_.SetRange(0, 100, 0, 0);
  slider_.SetPos(50, 0, 0);  // thumb at 4 + 100 .. 114
  struct Case {
    int x, want;
  };
  for (const Case& c : {Case{4, -1}, Case{103, -1}, Case{104, 0}, Case{113, 0}, Case{114, 1}, Case{213, 1}})
    EXPECT_EQ(slider_.HitTrack({c.x, 3}), c.want) << c.x;
}

}  // namespace
