// The main menu and the single-player menu: their templates, looks and
// results, Escape, and the background shown at once with the present flag.
#include <gtest/gtest.h>

#include "screens/MainMenus.h"
#include "tests/screens/StartScreenFixture.h"

namespace {

using screens::CMainMenuDlg;
using screens::CSoloMenuDlg;

// Runs both start menus on a test screen and compares what a player gets with fixed ids,
// rectangles, texts and looks. The modal tests click or press a key through RunModal and look at
// the id it returns. The other tests call Create directly, inspect the controls or the screen
// without running the menu, and call Destroy themselves.
class MainMenuTest : public ::testing::Test, public screentest::StartScreenFixture {};

TEST_F(MainMenuTest, EachButtonEndsTheMenuWithItsIdAndEscapeGoesBack) {
  // Button index in the main menu: 0-2 large, 3-7 small (1118, 1120, 1117, 1119, 2).
  struct Case {
    int large;  // -1: a small button
    int small;
    int want;
  };
  // One of the two indices is -1 and the other picks the button: {-1, 3, 1119} clicks small[3] and
  // expects 1119. The last small button gives 2, the same result as Escape.
  const Case cases[] = {{0, -1, 1114}, {1, -1, 1115}, {2, -1, 1116}, {-1, 0, 1118},
                        {-1, 1, 1120}, {-1, 2, 1117}, {-1, 3, 1119}, {-1, 4, 2}};
  for (const Case& c : cases) {
    // Each case takes a new menu, since the click ends the one it is made on.
    CMainMenuDlg menu(nullptr, 1);
    const int result = RunModal(
        menu, {[&] {
          ClickCentre(c.large >= 0 ? static_cast<platform::Window&>(menu.large[c.large]) : menu.small[c.small]);
        }});
    EXPECT_EQ(result, c.want);
  }
  CMainMenuDlg menu(nullptr, 1);
  EXPECT_EQ(RunModal(menu, {[&] { screen.video().PressKey(platform::vk::kEscape); }}), 2);
  CMainMenuDlg enter(nullptr, 1);
  // 99 is none of the button ids, so Enter has chosen nothing.
  EXPECT_EQ(RunModal(enter, {[&] { screen.video().PressKey(platform::vk::kReturn); }}), 99);  // no OK

  const int soloIds[3] = {1123, 1124, 2};
  for (int i = 0; i < 3; ++i) {
    CSoloMenuDlg solo(nullptr, 1);
    // The third button also returns 2, so a caller cannot tell it from Escape.
    EXPECT_EQ(RunModal(solo, {[&] { ClickCentre(solo.buttons[i]); }}), soloIds[i]);
  }
  CSoloMenuDlg solo(nullptr, 1);
  EXPECT_EQ(RunModal(solo, {[&] { screen.video().PressKey(platform::vk::kEscape); }}), 2);
}

TEST_F(MainMenuTest, TemplatesPlaceTheControlsWithTheirLooks) {
  CMainMenuDlg menu(nullptr, 1);
  ASSERT_EQ(menu.Create(nullptr), 1);
  EXPECT_EQ(menu.ScreenRect(), (platform::Rect{0, 0, 800, 600}));
  struct Place {
    const ui::CSkinCtrl* control;
    platform::Rect rect;
    const char* caption;
  };
  // The caption of small[3] is written as two literals because a hex escape runs on over every hex
  // digit after it, and the d of "dits" is one.
  const Place places[] = {
      {&menu.title, {210, 38, 588, 179}, ""},
      {&menu.large[0], {192, 217, 608, 263}, "Un joueur"},
      {&menu.large[1], {192, 282, 608, 328}, "Multijoueur"},
      {&menu.large[2], {192, 347, 608, 393}, "Configuration"},
      {&menu.small[0], {192, 418, 364, 453}, "Lisez-moi"},
      {&menu.small[1], {436, 418, 608, 453}, "Introduction"},
      {&menu.small[2], {192, 473, 364, 508}, "Aide"},
      {&menu.small[3],
       {436, 473, 608, 508},
       "Cr\xE9"
       "dits"},
      {&menu.small[4], {313, 529, 485, 564}, "Quitter"},
  };
  for (const Place& p : places) {
    EXPECT_EQ(p.control->ScreenRect(), p.rect) << p.caption;
    EXPECT_EQ(p.control->GetText(), p.caption);
  }
  // Eight buttons listed; the title picture lies in the saved background.
  EXPECT_EQ(menu.Controls().size(), 8u);
  EXPECT_EQ(menu.title.GetAlignFlags(), 26);
  EXPECT_EQ(menu.title.GetBitmapName(), "StrtTitr");
  // One large and one small button are compared, as both sizes share the same font, colours and
  // flags.
  for (const ui::CSkinTextButton* b : {&menu.large[0], &menu.small[4]}) {
    std::string face;
    int points = 0;
    bool bold = false, italic = false;
    b->GetFont(face, points, bold, italic);
    EXPECT_EQ(face, "Arial");
    EXPECT_EQ(points, 18);
    EXPECT_TRUE(bold);
    EXPECT_EQ(b->GetTextColor(), 255u);
    EXPECT_EQ(b->GetPressedTextColor(), 255u);
    EXPECT_EQ(b->GetTextFlags(), 10);
  }
  EXPECT_EQ(menu.large[0].GetBitmapName(), "StrtBt1U");
  EXPECT_EQ(menu.small[0].GetBitmapName(), "StrtBt2U");
  menu.Destroy();

  CSoloMenuDlg solo(nullptr, 1);
  ASSERT_EQ(solo.Create(nullptr), 1);
  EXPECT_EQ(solo.title.ScreenRect(), (platform::Rect{210, 82, 588, 223}));
  EXPECT_EQ(solo.title.GetAlignFlags(), 10);
  EXPECT_EQ(solo.buttons[2].ScreenRect(), (platform::Rect{191, 447, 607, 493}));
  EXPECT_EQ(solo.buttons[0].GetText(), "Campagne");
  EXPECT_EQ(solo.buttons[2].GetText(), "Retour");
  // One more than the three buttons, whereas the main menu lists its buttons alone.
  EXPECT_EQ(solo.Controls().size(), 4u);
  solo.Destroy();
}

TEST_F(MainMenuTest, ThePresentFlagShowsTheBackgroundBeforeTheFirstPaint) {
  for (int present : {0, 1}) {
    CMainMenuDlg menu(nullptr, present);
    ASSERT_EQ(menu.Create(nullptr), 1);  // start-up only: no paint has run
    const platform::RgbImage shot = screen.system().Screenshot();
    // The screenshot has three bytes a pixel and rows of 800 pixels, so pixel (5, 5) starts at
    // byte (5 * 800 + 5) * 3 = 12015.
    const size_t corner = (static_cast<size_t>(5) * 800 + 5) * 3;  // inside the background's border
    // Lower limits for red, green and blue are enough to tell the border from a screen not yet
    // drawn, without tying the test to exact picture values.
    const bool bronze = shot.rgb[corner] > 100 && shot.rgb[corner + 1] > 60 && shot.rgb[corner + 2] > 30;
    EXPECT_EQ(bronze, present == 1) << "present " << present;
    EXPECT_EQ(menu.GetPresentFlag(), present);
    menu.Destroy();
  }
}

}  // namespace
