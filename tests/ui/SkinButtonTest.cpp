// The button family's edge cases: type codes, disabled states, presses cut
// short, missing looks and the icon placement.

#include <gtest/gtest.h>

#include "tests/ui/TestDialog.h"

namespace {

using namespace skintest;
using platform::Point;

// Drives the button controls with pointer events on a headless screen, then reads the dialog's
// command list for what was sent and its back buffer for what was drawn. The fixture supplies the
// screen, the skins, the strings and a created dialog; extra controls are local to a test, draw
// into the same back buffer and are destroyed before the dialog. Events take effect only once the
// screen is pumped, so a pump stands between each event and the check that depends on it. This
// first test needs none of that and looks at bare objects.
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
    // State 1 and the visible flag hold straight after construction, before a window exists.
    EXPECT_EQ(c.ctrl->GetState(), 1);
    EXPECT_TRUE(c.ctrl->IsVisibleFlag());
  }
}

// Member order matters: the dialog is declared last, so it is destroyed while the screen, the
// archive and the strings still exist.
class SkinButtonFixture : public ::testing::Test {
 protected:
  SkinButtonFixture() : screen_(platform::Mode565(320, 200)), strings_(TestStrings()) {
    // The archive is filled before Create, so the dialog finds its skins when it is made.
    PrepareTestDialog(archive_);
    // EXPECT is used because a fatal assertion cannot stand in a constructor.
    EXPECT_EQ(dialog_.Create(nullptr), 1);
    screen_.Pump();
  }
  // Works in screen coordinates, as the video's events do. Halves are whole numbers: a 40 x 16
  // button gives its left + 20 and top + 8.
  Point Centre(const ui::CSkinCtrl& c) const {
    const platform::Rect r = c.ScreenRect();
    return {r.left + r.Width() / 2, r.top + r.Height() / 2};
  }
  void Click(const ui::CSkinCtrl& c) {
    screen_.video().Click(Centre(c));
    // Without this pump the caller would check the commands before the control had seen the click.
    screen_.Pump();
  }
  testsupport::HeadlessScreen screen_;
  MemoryArchive archive_;
  ScopedStrings strings_;
  CTestDialog dialog_{nullptr};
};

// All four controls are put in state 0 and clicked once. Comparing the whole command list shows
// both that the text check answered once and that the other three stayed silent.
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
  // The press must be delivered before the button is disabled. Otherwise the disabled button would
  // merely ignore it, and the case of a press under way would not be tested.
  screen_.Pump();
  EXPECT_TRUE(dialog_.push.IsDrawnPressed());
  dialog_.push.SetState(0, 1);
  screen_.video().Button(platform::MouseButton::Left, false, in);
  screen_.Pump();
  // The release still has to clear the pressed flag, although it sends no command.
  EXPECT_FALSE(dialog_.push.IsPressed());
  EXPECT_TRUE(dialog_.commands.empty());
}

TEST_F(SkinButtonFixture, ARepeatButtonWithoutADownLookSendsNothing) {
  ui::CSkinRepeatButton bare;
  // An empty down name does not make Create fail; the effect shows only in what the button sends.
  ASSERT_EQ(bare.Create("", {150, 100, 174, 116}, &dialog_, 121, dialog_.BackBufferPtr(), "TstRepU", ""), 1);
  screen_.video().Button(platform::MouseButton::Left, true, Centre(bare));
  screen_.Pump();
  // The clock moves one period at a time with a pump after each, giving a repeat 20 chances to
  // fire while the button is held.
  for (int i = 0; i < 20; ++i) {
    screen_.clock().Advance(ui::CSkinRepeatButton::kPeriodMs);
    screen_.Pump();
  }
  screen_.video().Button(platform::MouseButton::Left, false, Centre(bare));
  screen_.Pump();
  EXPECT_TRUE(dialog_.commands.empty());
}

// Draw is overridden to count calls and then pass them on, so redraws started inside SetCheck are
// seen too.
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
  // A new radio is unchecked, so setting 0 is no change and draws nothing, even with the redraw
  // argument at 1.
  EXPECT_EQ(radio.draws, 0);
  radio.SetCheck(1, 1, 1);
  EXPECT_EQ(radio.draws, 1);
  radio.SetCheck(1, 1, 1);
  EXPECT_EQ(radio.draws, 1);
}

TEST_F(SkinButtonFixture, IconsAreCentredRoundingUp) {
  // A 16 x 16 button with a 7-pixel-wide difference: the icon starts 4 pixels in.
  ui::CSkinIconButton icon;
  // Both colours are the same, so one packed value identifies the icon wherever it is sampled.
  archive_.Add("Ico9", BoxImage(9, 9, {250, 0, 0}, {250, 0, 0}));
  ASSERT_EQ(
      icon.Create("", {150, 20, 166, 36}, &dialog_, 123, dialog_.BackBufferPtr(), "TstBoxU", "TstBoxD", "Ico9", ""), 1);
  icon.Draw(0);
  const platform::PixelView v = dialog_.BackBufferPtr()->DisplayView();
  const uint16_t red = platform::PackPixel(v.format, 250, 0, 0);
  // The offset is (16 - 9 + 1) / 2 = 4. The icon therefore covers columns 154 to 162 and rows 24
  // to 32, and the pixels at 153, 163 and row 33 lie just outside it.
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
  // The counterpart: an index that the table holds gives its string through the same call.
  ASSERT_EQ(named.CreateByIndex(21, {150, 80, 190, 96}, &dialog_, 125, dialog_.BackBufferPtr(), "TstBtU", "TstBtD"), 1);
  EXPECT_EQ(named.GetText(), "Centre");
}

}  // namespace

namespace {

// Reads the back buffer and not the window, so a drawing can be checked before it is presented.
// Coordinates are the dialog's.
uint16_t Pixel(const CTestDialog& d, int x, int y) { return d.BackBufferPtr()->DisplayView().Row(y)[x]; }
// Packs in the buffer's own format. A 16-bit pixel drops low bits, so the colours can be compared
// only after packing.
uint16_t Packed(const CTestDialog& d, Colour c) {
  return platform::PackPixel(d.BackBufferPtr()->DisplayView().format, c.r, c.g, c.b);
}

TEST_F(SkinButtonFixture, AlternateLooks) {
  const Colour red{200, 0, 0}, blue{0, 0, 200}, green{0, 200, 0}, white{250, 250, 250};
  // Each image has one plain colour, so a single pixel tells which was drawn. In a 20 x 20 control
  // the 6 x 6 icon covers offsets 7 to 12: the sample at offset 1 shows the button and the one at
  // offset 10 the icon.
  archive_.Add("AltU", BoxImage(20, 20, red, red));
  archive_.Add("AltD", BoxImage(20, 20, blue, blue));
  archive_.Add("AltIcU", BoxImage(6, 6, green, green));
  archive_.Add("AltIcD", BoxImage(6, 6, white, white));

  // Icon button with an alternate set: pressed shows the alternate down button and icon.
  ui::CSkinIconButton2 icon2;
  ASSERT_EQ(icon2.Create("", {150, 10, 170, 30}, &dialog_, 130, dialog_.BackBufferPtr(), "TstBoxU", "TstBoxD", "", ""),
            1);
  icon2.AttachAlternate("AltU", "AltD");
  icon2.SetBitmaps("", "", "", "", "AltIcU", "AltIcD", 0, 0);
  icon2.SetAlternate(1, 1);
  // Read without a pump, so SetAlternate itself must have drawn the new look.
  EXPECT_EQ(Pixel(dialog_, 151, 11), Packed(dialog_, red));
  EXPECT_EQ(Pixel(dialog_, 160, 20), Packed(dialog_, green));
  screen_.video().Button(platform::MouseButton::Left, true, Centre(icon2));
  screen_.Pump();
  EXPECT_EQ(Pixel(dialog_, 151, 11), Packed(dialog_, blue));
  EXPECT_EQ(Pixel(dialog_, 160, 20), Packed(dialog_, white));
  EXPECT_TRUE(icon2.IsDrawnPressed());
  screen_.video().Button(platform::MouseButton::Left, false, Centre(icon2));
  screen_.Pump();
  EXPECT_EQ(dialog_.commands, (std::vector<int>{130}));
  // Disabled: the normal looks.
  icon2.SetState(0, 1);
  EXPECT_NE(Pixel(dialog_, 151, 11), Packed(dialog_, red));

  // Radio with an alternate set follows its checked flag.
  ui::CSkinRadioButton2 radio2;
  ASSERT_EQ(radio2.Create("", {150, 40, 170, 60}, &dialog_, 131, dialog_.BackBufferPtr(), "TstBoxU", "TstBoxD", "", ""),
            1);
  radio2.AttachAlternate("AltU", "AltD");
  radio2.SetBitmaps("", "", "", "", "AltIcU", "AltIcD", 0, 0);
  radio2.SetAlternate(1, 1);
  EXPECT_EQ(Pixel(dialog_, 151, 41), Packed(dialog_, red));
  // No pointer event is involved: the checked flag alone selects the down image and the down icon.
  radio2.SetCheck(1, 1, 0);
  EXPECT_EQ(Pixel(dialog_, 151, 41), Packed(dialog_, blue));
  EXPECT_EQ(Pixel(dialog_, 160, 50), Packed(dialog_, white));

  // Text radio and text check with an alternate pair.
  ui::CSkinIconTextRadio textRadio;
  ASSERT_EQ(textRadio.Create("R", {150, 70, 200, 90}, &dialog_, 132, dialog_.BackBufferPtr(), "TstRadU", "TstRadD"), 1);
  textRadio.AttachAlternate("AltU", "AltD");
  textRadio.SetAlternate(1, 1);
  EXPECT_EQ(Pixel(dialog_, 151, 71), Packed(dialog_, red));
  ui::CSkinIconTextCheck textCheck;
  ASSERT_EQ(textCheck.Create("C", {150, 100, 200, 120}, &dialog_, 133, dialog_.BackBufferPtr(), "TstRadU", "TstRadD"),
            1);
  textCheck.AttachAlternate("AltU", "AltD");
  textCheck.SetAlternate(1, 0);
  // The pixel is read only after this call, so it shows the alternate set and the checked state
  // together.
  textCheck.SetCheck(1, 1, 0);
  EXPECT_EQ(Pixel(dialog_, 151, 101), Packed(dialog_, blue));

  // Icon-text button: the alternate images and colour while alternate is on.
  ui::CSkinIconTextButton iconText;
  ASSERT_EQ(iconText.Create("T", {150, 130, 170, 150}, &dialog_, 134, dialog_.BackBufferPtr(), "TstBtU", "TstBtD"), 1);
  // The first pair of names is the normal look and the second the alternate; UseAlternateColor
  // then switches to the second.
  iconText.Attach(dialog_.BackBufferPtr(), "TstBtU", "TstBtD", "AltU", "AltD");
  iconText.UseAlternateColor(1, 1);
  EXPECT_TRUE(iconText.IsAlternate());
  EXPECT_EQ(Pixel(dialog_, 151, 131), Packed(dialog_, red));
}

TEST_F(SkinButtonFixture, MovingRestoresTheOldPlaceAndDrawsAtTheNew) {
  const platform::Rect old = dialog_.push.GetRectInParent();
  const uint16_t face = Pixel(dialog_, old.left + 5, old.top + 5);
  const uint16_t back = dialog_.BackBufferPtr()->BackgroundView().Row(old.top + 5)[old.left + 5];
  // If face and background were the same colour, the comparisons below would prove nothing.
  ASSERT_NE(face, back);
  dialog_.push.MoveTo(150, 100, 1);
  EXPECT_EQ(Pixel(dialog_, old.left + 5, old.top + 5), back);
  EXPECT_EQ(Pixel(dialog_, 155, 105), face);
  EXPECT_EQ(dialog_.push.GetRectInParent(), (platform::Rect{150, 100, 190, 116}));
  // Resizing keeps the top left corner: 150 + 20 and 100 + 10 give the new right and bottom.
  dialog_.push.Resize({20, 10}, 1);
  EXPECT_EQ(dialog_.push.GetRectInParent(), (platform::Rect{150, 100, 170, 110}));
  dialog_.push.SetRect({100, 110, 140, 126});
  EXPECT_EQ(dialog_.push.GetRectInParent(), (platform::Rect{100, 110, 140, 126}));
  // The point (155, 105) lay inside the resized button and lies outside the new rectangle, so
  // SetRect must have restored the background there.
  EXPECT_EQ(Pixel(dialog_, 155, 105), dialog_.BackBufferPtr()->BackgroundView().Row(105)[155]);
}

}  // namespace
