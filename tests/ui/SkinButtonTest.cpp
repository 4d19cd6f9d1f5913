// The button family's edge cases: type codes, disabled states, presses cut
// short, missing looks and the icon placement.

#include <gtest/gtest.h>

#include "tests/ui/TestDialog.h"

namespace {

using namespace skintest;
using platform::Point;

TEST(SkinButtonTypes, EachClassHasItsCode) {
  struct Case {
    std::unique_ptr<ui::CSkinCtrl> ctrl;
    int code;
  };
  Case cases[] = {
      {std::make_unique<ui::CSkinCtrl>(), 0},           {std::make_unique<ui::CSkinImage>(), 1},
      {std::make_unique<ui::CSkinLabel>(), 2},          {std::make_unique<ui::CSkinImageLabel>(), 21},
      {std::make_unique<ui::CSkinButton>(), 3},         {std::make_unique<ui::CSkinRepeatButton>(), 8},
      {std::make_unique<ui::CSkinTextButton>(), 4},     {std::make_unique<ui::CSkinIconTextButton>(), 5},
      {std::make_unique<ui::CSkinIconButton>(), 9},     {std::make_unique<ui::CSkinIconButton2>(), 12},
      {std::make_unique<ui::CSkinRadioButton>(), 11},   {std::make_unique<ui::CSkinRadioButton2>(), 13},
      {std::make_unique<ui::CSkinCheckButton>(), 10},   {std::make_unique<ui::CSkinTextRadio>(), 6},
      {std::make_unique<ui::CSkinIconTextRadio>(), 25}, {std::make_unique<ui::CSkinTextCheck>(), 7},
      {std::make_unique<ui::CSkinIconTextCheck>(), 24},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.ctrl->GetTypeCode(), c.code);
    EXPECT_EQ(c.ctrl->GetState(), 1);
    EXPECT_TRUE(c.ctrl->IsVisibleFlag());
  }
}

class SkinButtonFixture : public ::testing::Test {
 protected:
  SkinButtonFixture() : screen_(platform::Mode565(320, 200)), strings_(TestStrings()) {
    PrepareTestDialog(archive_);
    EXPECT_EQ(dialog_.Create(nullptr), 1);
    screen_.Pump();
  }
  Point Centre(const ui::CSkinCtrl& c) const {
    const platform::Rect r = c.ScreenRect();
    return {r.left + r.Width() / 2, r.top + r.Height() / 2};
  }
  void Click(const ui::CSkinCtrl& c) {
    screen_.video().Click(Centre(c));
    screen_.Pump();
  }
  testsupport::HeadlessScreen screen_;
  MemoryArchive archive_;
  ScopedStrings strings_;
  CTestDialog dialog_{nullptr};
};

TEST_F(SkinButtonFixture, DisabledButtonsAndTheTextCheckException) {
  ui::CSkinTextCheck textCheck;
  ASSERT_EQ(
      textCheck.Create("Option", {150, 120, 190, 132}, &dialog_, 120, dialog_.BackBufferPtr(), "TstRadU", "TstRadD"),
      1);
  dialog_.push.SetState(0, 1);
  dialog_.check.SetState(0, 1);
  dialog_.radios[2].SetState(0, 1);
  textCheck.SetState(0, 0);
  Click(dialog_.push);
  Click(dialog_.check);
  Click(dialog_.radios[2]);
  Click(textCheck);
  EXPECT_EQ(dialog_.commands, (std::vector<int>{120}));  // only the text check answers
  EXPECT_EQ(textCheck.GetCheck(), 1);
  EXPECT_EQ(dialog_.check.GetCheck(), 0);
  EXPECT_EQ(dialog_.radios[2].GetCheck(), 0);
}

TEST_F(SkinButtonFixture, DisablingDuringAPressSendsNothingOnRelease) {
  const Point in = Centre(dialog_.push);
  screen_.video().Button(platform::MouseButton::Left, true, in);
  screen_.Pump();
  EXPECT_TRUE(dialog_.push.IsDrawnPressed());
  dialog_.push.SetState(0, 1);
  screen_.video().Button(platform::MouseButton::Left, false, in);
  screen_.Pump();
  EXPECT_FALSE(dialog_.push.IsPressed());
  EXPECT_TRUE(dialog_.commands.empty());
}

TEST_F(SkinButtonFixture, ARepeatButtonWithoutADownLookSendsNothing) {
  ui::CSkinRepeatButton bare;
  ASSERT_EQ(bare.Create("", {150, 100, 174, 116}, &dialog_, 121, dialog_.BackBufferPtr(), "TstRepU", ""), 1);
  screen_.video().Button(platform::MouseButton::Left, true, Centre(bare));
  screen_.Pump();
  for (int i = 0; i < 20; ++i) {
    screen_.clock().Advance(ui::CSkinRepeatButton::kPeriodMs);
    screen_.Pump();
  }
  screen_.video().Button(platform::MouseButton::Left, false, Centre(bare));
  screen_.Pump();
  EXPECT_TRUE(dialog_.commands.empty());
}

struct CountingRadio : ui::CSkinTextRadio {
  int draws = 0;
  void Draw(int blit) override {
    ++draws;
    ui::CSkinTextRadio::Draw(blit);
  }
};

TEST_F(SkinButtonFixture, SetCheckWithTheSameValueChangesNothing) {
  CountingRadio radio;
  ASSERT_EQ(radio.Create("R", {150, 140, 190, 152}, &dialog_, 122, dialog_.BackBufferPtr(), "TstRadU", "TstRadD"), 1);
  radio.SetCheck(0, 1, 1);
  EXPECT_EQ(radio.draws, 0);
  radio.SetCheck(1, 1, 1);
  EXPECT_EQ(radio.draws, 1);
  radio.SetCheck(1, 1, 1);
  EXPECT_EQ(radio.draws, 1);
}

TEST_F(SkinButtonFixture, IconsAreCentredRoundingUp) {
  // A 16 x 16 button with a 7-pixel-wide difference: the icon starts 4 pixels in.
  ui::CSkinIconButton icon;
  archive_.Add("Ico9", BoxImage(9, 9, {250, 0, 0}, {250, 0, 0}));
  ASSERT_EQ(
      icon.Create("", {150, 20, 166, 36}, &dialog_, 123, dialog_.BackBufferPtr(), "TstBoxU", "TstBoxD", "Ico9", ""), 1);
  icon.Draw(0);
  const platform::PixelView v = dialog_.BackBufferPtr()->DisplayView();
  const uint16_t red = platform::PackPixel(v.format, 250, 0, 0);
  EXPECT_NE(v.Row(24)[153], red);
  EXPECT_EQ(v.Row(24)[154], red);
  EXPECT_EQ(v.Row(24)[162], red);
  EXPECT_NE(v.Row(24)[163], red);
  EXPECT_EQ(v.Row(32)[158], red);
  EXPECT_NE(v.Row(33)[158], red);
}

TEST_F(SkinButtonFixture, ExternalStringOutOfRangeGivesAnEmptyCaption) {
  ui::CSkinTextButton button;
  ASSERT_EQ(button.CreateByIndex(5000, {150, 60, 190, 76}, &dialog_, 124, dialog_.BackBufferPtr(), "TstBtU", "TstBtD"),
            1);
  EXPECT_EQ(button.GetText(), "");
  ui::CSkinTextButton named;
  ASSERT_EQ(named.CreateByIndex(21, {150, 80, 190, 96}, &dialog_, 125, dialog_.BackBufferPtr(), "TstBtU", "TstBtD"), 1);
  EXPECT_EQ(named.GetText(), "Centre");
}

}  // namespace
