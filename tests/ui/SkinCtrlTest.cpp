// The control base and the passive controls: fonts, placement, names,
// captions, the drawing contract and what it presents.

#include <gtest/gtest.h>

#include "tests/ui/TestDialog.h"
#include "ui/SkinCtrl.h"

namespace {

using namespace skintest;
using ui::CSkinCtrl;

// Checks the font, alignment and name helpers as plain functions, then the controls inside a live
// test dialog. Controls draw into the dialog's back buffer and present from there to its surface,
// so many tests plant a pixel value in the buffer and see whether it crosses to the surface,
// survives or is restored. Tests that read the surface pump the screen first, so the dialog's
// first painting is already behind them. Redraws that should not happen are caught by a control
// that counts its Draw calls.
TEST(SkinFont, HeightTable) {
  // Row 0 agrees with points * 4 / 3 and row 1 with points * 5 / 3, rounded to the nearest: 11
  // points in row 0 are 14.67, hence 15. Points of -1 or 256 and a row of 2 give 0.
  struct Case {
    int row, points, height;
  } cases[] = {{0, 0, 0},   {0, 1, 1},     {0, 2, 3},     {0, 3, 4},   {0, 4, 5},  {0, 5, 7},
               {0, 11, 15}, {0, 255, 340}, {1, 0, 0},     {1, 1, 2},   {1, 2, 3},  {1, 3, 5},
               {1, 4, 7},   {1, 5, 8},     {1, 255, 425}, {0, 256, 0}, {0, -1, 0}, {2, 10, 0}};
  for (const Case& c : cases) EXPECT_EQ(ui::SkinFont_Height(c.row, c.points), c.height) << c.row << "/" << c.points;
}

TEST(SkinFont, GivesBackWhatItWasMadeOf) {
  ui::SkinFont f;
  f.Create("Arial", 11, true, true);
  std::string face;
  int points = 0;
  bool bold = false, italic = false;
  f.Get(face, points, bold, italic);
  EXPECT_EQ(face, "Arial");
  EXPECT_EQ(points, 11);
  EXPECT_TRUE(bold);
  EXPECT_TRUE(italic);
  // The height is derived, not passed in: 11 points give 15, as in row 0 of the height table.
  EXPECT_EQ(f.height, 15);
}

TEST(SkinAlign, CentreWinsOverTheEdge) {
  const platform::Rect area{10, 20, 110, 70};
  const platform::Size box{20, 10};
  // Bit 1 means right, 2 centred across, 4 bottom and 8 centred down. With a 20 x 10 box, right is
  // 110 - 20 = 90 and centred is 10 + (100 - 20) / 2 = 50; bottom is 70 - 10 = 60 and the middle
  // 20 + (50 - 10) / 2 = 40. Flags 3 and 12 set both bits of an axis.
  struct Case {
    int flags;
    platform::Point at;
  } cases[] = {{0, {10, 20}}, {1, {90, 20}}, {2, {50, 20}},  {3, {50, 20}},
               {4, {10, 60}}, {8, {10, 40}}, {12, {10, 40}}, {15, {50, 40}}};
  for (const Case& c : cases) EXPECT_EQ(ui::AlignBox(area, box, c.flags), c.at) << c.flags;
}

TEST(SkinNames, PrefixBaseNameAndState) {
  ui::SkinCtrl_SetBitmapPrefix("Interface\\");
  EXPECT_EQ(ui::SkinCtrl_BitmapPath("MenBt3U"), "Interface\\MenBt3U.wsk");
  EXPECT_EQ(ui::SkinCtrl_BitmapPath(ui::SkinCtrl_StateName("StrtBt1", 'D')), "Interface\\StrtBt1D.wsk");
  // The prefix is shared by all controls, so it is cleared before other tests load by name.
  ui::SkinCtrl_SetBitmapPrefix("");
}

// A control that counts its draws.
struct CountingCtrl : CSkinCtrl {
  int draws = 0;
  void Draw(int present) override {
    ++draws;
    CSkinCtrl::Draw(present);
  }
};

// Only the archive and the strings are prepared here; each test creates its own dialog afterwards.
// The table holds strings 12 and 20 alone, so 99 serves as an unknown number.
class SkinCtrlFixture : public ::testing::Test {
 protected:
  SkinCtrlFixture() : screen_(platform::Mode565(320, 200)), strings_({{12, "Douze"}, {20, "Essai"}}) {
    PrepareTestDialog(archive_);
  }
  testsupport::HeadlessScreen screen_;
  MemoryArchive archive_;
  ScopedStrings strings_;
};

TEST_F(SkinCtrlFixture, TemplateCaptionsAreResolved) {
  CTestDialog dialog(nullptr);
  ASSERT_EQ(dialog.Create(nullptr), 1);
  struct Case {
    const char* caption;
    const char* text;
  } cases[] = {{"_12", "Douze"}, {"a_12", "a_12"}, {"", ""}, {"_99", "_99"}};
  int id = 500;
  for (const Case& c : cases) {
    CountingCtrl ctrl;
    // The qualified call bypasses the control's own Create, so the raw caption is already in the
    // window when Attach resolves it. Only a leading underscore with a known number is replaced;
    // the other captions stay as they are.
    ASSERT_EQ(ctrl.platform::Window::Create(&dialog, {0, 0, 10, 10}, platform::ws::kChild, c.caption, id++), true);
    EXPECT_EQ(ctrl.Attach(dialog.BackBufferPtr()), 1);
    EXPECT_EQ(ctrl.GetText(), c.text);
  }
}

TEST_F(SkinCtrlFixture, EqualTextsAndVisibilityDoNotRedraw) {
  CTestDialog dialog(nullptr);
  ASSERT_EQ(dialog.Create(nullptr), 1);
  CountingCtrl ctrl;
  ASSERT_EQ(ctrl.Create("12", {4, 4, 20, 20}, &dialog, 600, dialog.BackBufferPtr()), 1);
  ctrl.SetText("12", 1, 1);
  EXPECT_EQ(ctrl.draws, 0);
  ctrl.SetText("13", 1, 0);
  EXPECT_EQ(ctrl.draws, 1);
  EXPECT_EQ(ctrl.GetTextAsInt(), 13);
  // The control is already visible, so asking for a redraw changes nothing.
  ctrl.Show(1, 1, 1);
  EXPECT_EQ(ctrl.draws, 1);
  ctrl.SetNumber(-1, false, 0, 0);
  // Without the signed flag, -1 is read as an unsigned 32-bit number: 2^32 - 1.
  EXPECT_EQ(ctrl.GetText(), "4294967295");
  ctrl.SetNumber(-7, true, 0, 0);
  EXPECT_EQ(ctrl.GetTextAsInt(), -7);
  ctrl.SetText("abc", 0, 0);
  EXPECT_EQ(ctrl.GetTextAsInt(), 0);
}

TEST_F(SkinCtrlFixture, BlitPresentsOnlyTheControlAndKeepsTheClip) {
  CTestDialog dialog(nullptr);
  ASSERT_EQ(dialog.Create(nullptr), 1);
  screen_.Pump();
  ui::SkinBackBuffer& b = *dialog.BackBufferPtr();
  // An unusual clip rectangle, so that a blit which replaced it without putting it back would be
  // noticed.
  b.SetClipRect(3, 4, 50, 60);
  // Paint the whole display buffer white: only the push button's rectangle reaches the window.
  platform::PixelView v = b.DisplayView();
  for (int y = 0; y < v.height; ++y)
    for (int x = 0; x < v.width; ++x) v.Row(y)[x] = 0xFFFF;
  EXPECT_EQ(dialog.push.BlitToParent(), 1);
  EXPECT_EQ(b.ClipRect(), (platform::Rect{3, 4, 50, 60}));
  const platform::Bitmap16* surface = dialog.Surface();
  const platform::Rect r = dialog.push.GetRectInParent();
  EXPECT_EQ(surface->At(r.left, r.top), 0xFFFF);
  // The right and bottom bounds are presented too.
  EXPECT_EQ(surface->At(r.right, r.bottom), 0xFFFF);
  // The blit reaches one column and one row past the usual half-open rectangle, 41 x 17 pixels for
  // a 40 x 16 button, and no further.
  EXPECT_NE(surface->At(r.right + 1, r.top), 0xFFFF);
  EXPECT_NE(surface->At(r.left, r.bottom + 1), 0xFFFF);
  EXPECT_NE(surface->At(r.left - 1, r.top), 0xFFFF);
}

TEST_F(SkinCtrlFixture, AnImageThatDidNotLoadPresentsNothing) {
  CTestDialog dialog(nullptr);
  ASSERT_EQ(dialog.Create(nullptr), 1);
  screen_.Pump();
  dialog.image.SetBitmap("Missing", 0, 0);
  EXPECT_FALSE(dialog.image.GetImage().IsLoaded());
  const platform::Rect r = dialog.image.GetRectInParent();
  const uint16_t before = dialog.Surface()->At(r.left + 16, r.top + 16);
  // A marker in the buffer only: if Draw presented in spite of the missing image, it would show up
  // on the surface.
  dialog.BackBufferPtr()->DisplayView().Row(r.top + 16)[r.left + 16] = 0x1234;
  dialog.image.Draw(1);
  EXPECT_EQ(dialog.Surface()->At(r.left + 16, r.top + 16), before);
}

TEST_F(SkinCtrlFixture, HiddenControlsPresentNothing) {
  CTestDialog dialog(nullptr);
  ASSERT_EQ(dialog.Create(nullptr), 1);
  screen_.Pump();
  ui::CSkinCtrl* controls[] = {&dialog.image, &dialog.labels[0], &dialog.plate, &dialog.push};
  for (ui::CSkinCtrl* c : controls) {
    c->Show(0, 1, 1);
    const platform::Rect r = c->GetRectInParent();
    // Taken after Show, so any repainting caused by hiding is already included.
    const uint16_t before = dialog.Surface()->At(r.left + 2, r.top + 2);
    // The exclusive or with a value other than zero makes the marker differ from the surface pixel
    // whatever that was.
    dialog.BackBufferPtr()->DisplayView().Row(r.top + 2)[r.left + 2] = static_cast<uint16_t>(before ^ 0x5A5A);
    c->Draw(1);
    EXPECT_EQ(dialog.Surface()->At(r.left + 2, r.top + 2), before) << "control " << c->Id();
  }
}

TEST_F(SkinCtrlFixture, BackgroundImagesSurviveRestores) {
  CTestDialog dialog(nullptr);
  ASSERT_EQ(dialog.Create(nullptr), 1);
  screen_.Pump();
  const platform::Rect r = dialog.image.GetRectInParent();
  ui::SkinBackBuffer& b = *dialog.BackBufferPtr();
  const uint16_t green = b.DisplayView().Row(r.top + 2)[r.left + 2];
  // Before the flag is set, the picture is in the display view only.
  EXPECT_NE(b.BackgroundView().Row(r.top + 2)[r.left + 2], green);
  dialog.image.SetAlignFlags(ui::align::kBackground, 0);
  EXPECT_EQ(b.BackgroundView().Row(r.top + 2)[r.left + 2], green);
  // A control over the same place restores the picture, not the plain background.
  CountingCtrl over;
  ASSERT_EQ(over.Create("", r, &dialog, 700, &b), 1);
  // The pixel is wiped so that the green found afterwards can only have come from the background
  // view.
  b.DisplayView().Row(r.top + 2)[r.left + 2] = 0;
  over.Draw(0);
  EXPECT_EQ(b.DisplayView().Row(r.top + 2)[r.left + 2], green);
}

TEST_F(SkinCtrlFixture, LabelLinesFollowTheCaption) {
  CTestDialog dialog(nullptr);
  ASSERT_EQ(dialog.Create(nullptr), 1);
  ui::CSkinLabel& label = dialog.labels[0];
  label.SetText("un\ndeux", 0, 0);
  // A caption with a line break is kept as separate lines and GetText turns empty; a caption of
  // one line goes back to the text and clears the lines.
  EXPECT_EQ(label.Lines().size(), 2u);
  EXPECT_EQ(label.GetText(), "");
  const platform::Size two = label.MeasureText();
  label.SetText("un", 0, 0);
  EXPECT_TRUE(label.Lines().empty());
  EXPECT_EQ(label.GetText(), "un");
  EXPECT_EQ(label.MeasureText().height * 2, two.height);
}

TEST_F(SkinCtrlFixture, ImageLabelWithoutTextOrOverlayShowsItsImage) {
  CTestDialog dialog(nullptr);
  ASSERT_EQ(dialog.Create(nullptr), 1);
  screen_.Pump();
  ui::SkinBackBuffer& b = *dialog.BackBufferPtr();
  dialog.plate.SetText("", 0, 0);
  dialog.plate.Draw(0);
  const platform::Rect r = dialog.plate.GetRectInParent();
  const uint16_t brown = b.DisplayView().Row(r.top + 10)[r.left + 50];
  // The scan leaves out the outermost columns on both sides, so a border in another colour does
  // not matter.
  for (int x = r.left + 1; x < r.right - 1; ++x) EXPECT_EQ(b.DisplayView().Row(r.top + 10)[x], brown) << x;
  // With an overlay and no caption, the overlay is centred.
  dialog.plate.SetOverlayBitmap("TstMark", 1);
  EXPECT_NE(b.DisplayView().Row(r.top + 10)[r.left + 50], brown);
  // The mark is 8 pixels wide, so when centred it changes column 50 and leaves column 40 alone.
  EXPECT_EQ(b.DisplayView().Row(r.top + 10)[r.left + 40], brown);
}

}  // namespace
