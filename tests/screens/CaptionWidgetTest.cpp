// The caption widget: an icon button that writes a number over its picture
// and blinks it on its timer, three ticks shown and one hidden.
#include <gtest/gtest.h>

#include "platform/window/Messages.h"
#include "screens/CaptionWidget.h"
#include "tests/ui/SkinFixtures.h"

namespace {

using screens::CCaptionWidget;

class CaptionWidgetTest : public ::testing::Test {
 protected:
  CaptionWidgetTest() : screen_(platform::Mode565(320, 240)) {
    archive_.Add("CapU", skintest::BoxImage(40, 30, {60, 60, 90}, {20, 20, 20}));
    archive_.Add("CapD", skintest::BoxImage(40, 30, {30, 30, 60}, {20, 20, 20}));
    archive_.Add("CapIcon", skintest::BoxImage(10, 10, {200, 40, 40}, {20, 20, 20}));
    EXPECT_TRUE(parent_.Create(nullptr, {0, 0, 320, 240}, platform::ws::kPopup | platform::ws::kVisible));
    buffer_.CreateSurfaces(320, 240);
    EXPECT_EQ(widget_.Create("", {100, 50, 140, 80}, &parent_, 1401, &buffer_, "CapU", "CapD", "CapIcon", "CapIcon"),
              1);
    widget_.CreateFont("Arial", 10, false, true);
  }
  ~CaptionWidgetTest() override {
    if (widget_.IsCreated()) widget_.Destroy();
    parent_.Destroy();
  }

  // White pixels (the number's colour) inside the widget's rectangle.
  int NumberPixels() const {
    const platform::PixelView v = buffer_.DisplayView();
    int n = 0;
    for (int y = 50; y < 80; ++y)
      for (int x = 100; x < 140; ++x) n += v.Row(y)[x] == 0xFFFF;
    return n;
  }
  void Advance(uint32_t ms) {
    screen_.clock().Advance(ms);
    screen_.Pump();
  }

  testsupport::HeadlessScreen screen_;
  skintest::MemoryArchive archive_;
  ui::CSkinWindow parent_;
  ui::SkinBackBuffer buffer_;
  CCaptionWidget widget_;
};

TEST_F(CaptionWidgetTest, BlinksThreeTicksShownAndOneHidden) {
  EXPECT_EQ(widget_.GetTypeCode(), 9);
  widget_.SetNumber(7, 1, 0);
  EXPECT_EQ(NumberPixels(), 0);  // hidden until the timer shows it
  widget_.StartBlinkTimer();
  EXPECT_EQ(widget_.GetTimer(), CCaptionWidget::kTimerId);
  // Every 350 ms from the start: shown at 350, hidden at 1400, and so on.
  const bool shown[] = {true, true, true, false, true, true, true, false, true};
  for (size_t tick = 0; tick < std::size(shown); ++tick) {
    Advance(CCaptionWidget::kPeriodMs);
    EXPECT_EQ(widget_.IsNumberVisible(), shown[tick] ? 1 : 0) << "at " << (tick + 1) * 350 << " ms";
    EXPECT_EQ(NumberPixels() > 0, shown[tick]) << "at " << (tick + 1) * 350 << " ms";
  }
  // The number back to 0 while shown: erased at the next drawing, and the
  // ticks no longer move the phase.
  widget_.SetNumber(0, 1, 1);
  EXPECT_EQ(NumberPixels(), 0);
  Advance(5 * CCaptionWidget::kPeriodMs);
  EXPECT_EQ(widget_.IsNumberVisible(), 1);
  // Another timer id changes nothing.
  widget_.SetNumber(3, 1, 0);
  for (int i = 0; i < 5; ++i) widget_.Send(platform::msg::kTimer, 129);
  EXPECT_EQ(widget_.IsNumberVisible(), 1);
  // Destroying the widget stops its timer.
  widget_.Destroy();
  EXPECT_EQ(widget_.GetTimer(), 0u);
}

TEST_F(CaptionWidgetTest, TheBlinkFlagGuardsTheNumberAndRedrawsOnlyOnAChange) {
  widget_.StartBlinkTimer();
  widget_.SetNumber(5, 0, 0);
  Advance(CCaptionWidget::kPeriodMs);
  ASSERT_GT(NumberPixels(), 0);
  widget_.SetBlink(0, 1, 0);
  EXPECT_EQ(NumberPixels(), 0);
  Advance(10 * CCaptionWidget::kPeriodMs);  // the ticks do nothing while it is off
  widget_.SetNumber(8, 1, 0);
  EXPECT_EQ(NumberPixels(), 0);
  // Setting the value it has stores nothing and draws nothing: a mark in
  // the widget's rectangle stays.
  platform::PixelView v = buffer_.DisplayView();
  v.Row(60)[110] = 0xFFFF;
  widget_.SetBlink(0, 1, 0);
  EXPECT_EQ(NumberPixels(), 1);
  widget_.SetBlink(1, 1, 0);
  EXPECT_EQ(widget_.GetBlink(), 1);
  EXPECT_GT(NumberPixels(), 1);  // redrawn with the number, the mark gone
}

TEST_F(CaptionWidgetTest, TextFlagsPlaceTheNumber) {
  widget_.StartBlinkTimer();
  widget_.SetNumber(42, 0, 0);
  Advance(CCaptionWidget::kPeriodMs);
  const platform::Rect r{100, 50, 140, 80};
  struct Case {
    int flags;
    bool right, bottom, centreX, centreY;
  };
  const Case cases[] = {
      {0, false, false, false, false},
      {1 | 4, true, true, false, false},
      {2 | 8, false, false, true, true},
      {1 | 2 | 4 | 8, false, false, true, true},  // centre wins
  };
  for (const Case& c : cases) {
    widget_.SetTextFlags(c.flags);
    widget_.Draw(0);
    const platform::Rect n = widget_.NumberRect();
    ASSERT_FALSE(n.IsEmpty()) << c.flags;
    const int w = n.Width() - 1, h = n.Height() - 1;  // the shadow adds one pixel
    EXPECT_EQ(n.left, c.right ? r.right - w : c.centreX ? r.left + (r.Width() - w) / 2 : r.left) << c.flags;
    EXPECT_EQ(n.top, c.bottom ? r.bottom - h : c.centreY ? r.top + (r.Height() - h) / 2 : r.top) << c.flags;
  }
}

}  // namespace
