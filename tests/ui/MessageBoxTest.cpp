// The skinned message box: captions, keys and buttons of every style, the
// results, and the box measured in whole tiles.

#include <gtest/gtest.h>

#include "tests/ui/ListDialog.h"
#include "ui/SkinMessageBox.h"

namespace {

using namespace skintest;

class MessageBoxTest : public ::testing::Test {
 protected:
  // The screen is 640 wide, exactly twenty tiles, which the test of the overlong text relies on.
  MessageBoxTest() : screen_(platform::Mode565(640, 480)), strings_(ListStrings()) { PrepareListDialog(archive_); }

  // Runs the box, acting at successive idle passes: 'E' Escape, 'R' Enter,
  // 'Y' and 'N' a click on a button; the box that is still open after the
  // script ends with 99.
  int Run(ui::CSkinMessageBox& box, const std::string& script) {
    // DoModal does not return until the box ends, so the script has to act from inside the idle
    // handler.
    size_t step = 0;
    int idles = 0;
    screen_.system().SetIdleHandler([&] {
      // Acting on even passes only leaves a pass between two inputs for the last one to take
      // effect. The script "ER" sends Escape at pass 2 and Enter at pass 4, and a box still open
      // at pass 6 ends with 99.
      if (++idles % 2) return;
      if (step >= script.size()) {
        // Without this a box that ignores the whole script would never return. 99 differs from
        // every result a button gives in these cases.
        box.EndDialog(99);
        return;
      }
      const char a = script[step++];
      if (a == 'E') screen_.video().PressKey(platform::vk::kEscape);
      if (a == 'R') screen_.video().PressKey(platform::vk::kReturn);
      if (a == 'Y' || a == 'N') {
        // The rectangle is read only when the click is due, while the box is open and in its place
        // on the screen.
        const platform::Rect r = (a == 'Y' ? box.yes : box.no).ScreenRect();
        screen_.video().Click({r.left + r.Width() / 2, r.top + r.Height() / 2});
      }
    });
    const int result = box.DoModal();
    // The handler refers to local variables of this function, so it must be removed before they
    // disappear.
    screen_.system().SetIdleHandler(nullptr);
    return result;
  }

  testsupport::HeadlessScreen screen_;
  MemoryArchive archive_;
  ScopedStrings strings_;
};

TEST_F(MessageBoxTest, KeysAndButtonsByStyle) {
  struct Case {
    int style;
    const char* script;
    int want;
  };
  // A key that should be ignored comes before an input that works, so the result shows which of
  // them ended the box. With style 5 and "RE", 2 proves that Enter did nothing. Y means the first
  // button whatever its caption, which is why "RY" gives 4 there.
  const Case cases[] = {
      {0, "ER", 1},                                                             // OK ignores Escape, takes Enter
      {0, "EY", 1},  {1, "E", 2},     {1, "R", 1}, {1, "N", 2}, {4, "ERY", 6},  // Yes/No ignores both keys
      {4, "ERN", 7}, {5, "RE", 2},                                              // Retry/Cancel ignores Enter
      {5, "RY", 4},  {3, "ERYN", 99},                                           // another style: nothing ends the box
  };
  for (const Case& c : cases) {
    ui::CSkinMessageBox box(nullptr, "Message", c.style, "TstTil");
    EXPECT_EQ(Run(box, c.script), c.want) << "style " << c.style << " script " << c.script;
  }
}

TEST_F(MessageBoxTest, CaptionsAndButtonsByStyle) {
  struct Case {
    int style;
    const char* yes;
    const char* no;
    bool noShown;
  };
  // Style 2 gets no captions of its own, so both buttons keep YES and NO. Style 0 hides the second
  // button, whose text stays NO.
  const Case cases[] = {{0, "OK", "NO", false},
                        {1, "OK", "Annuler", true},
                        {4, "Oui", "Non", true},
                        {5, "Encore", "Annuler", true},
                        {2, "YES", "NO", true}};
  for (const Case& c : cases) {
    ui::CSkinMessageBox box(nullptr, "Texte", c.style, "TstTil");
    std::string yes, no;
    bool noShown = false;
    platform::Rect yesRect, boxRect;
    screen_.system().SetIdleHandler([&] {
      // Everything is copied while the box is open and compared after DoModal has returned.
      yes = box.yes.GetText();
      no = box.no.GetText();
      noShown = box.no.IsShown();
      yesRect = box.yes.WindowRect();
      boxRect = box.ClientRect();
      box.EndDialog(0);
    });
    box.DoModal();
    screen_.system().SetIdleHandler(nullptr);
    EXPECT_EQ(yes, c.yes);
    EXPECT_EQ(no, c.no);
    EXPECT_EQ(noShown, c.noShown) << c.style;
    if (!c.noShown) {
      // In a box 160 wide the 80 pixel button starts at 40.
      EXPECT_EQ(yesRect.left, (boxRect.Width() - yesRect.Width()) / 2);  // one button, centred
    }
  }
}

TEST_F(MessageBoxTest, BoxIsWholeTilesAroundTheText) {
  for (const char* text : {"a", "Une ligne assez longue pour demander plus de tuiles", "Deux\nlignes"}) {
    ui::CSkinMessageBox box(nullptr, text, ui::CSkinMessageBox::kYesNo, "TstTil");
    // The label is measured inside the running box, so the bounds below follow the real font
    // instead of fixed numbers.
    platform::Size measured;
    screen_.system().SetIdleHandler([&] {
      measured = box.label.MeasureText();
      box.EndDialog(0);
    });
    box.DoModal();
    screen_.system().SetIdleHandler(nullptr);
    const platform::Size s = box.GetBoxSize();
    EXPECT_EQ(s.width % 32, 0);
    EXPECT_EQ(s.height % 32, 0);
    EXPECT_GE(s.width, measured.width + 32);
    EXPECT_GE(s.width, 2 * (80 + 32));
    EXPECT_GE(s.height, measured.height + 24 + 56);
    // One tile less must be too small. For "a" the two buttons decide: 2 * 112 = 224 is exactly
    // seven tiles, and 192 would not hold them.
    EXPECT_LT(s.width - 32, std::max(measured.width + 32, 2 * (80 + 32)));  // the smallest whole number
  }
  // Two lines: the widest line, the sum of the heights and 6 pixels per line.
  ui::CSkinLabel probe;
  probe.Attach(nullptr, "Arial", 14, false, true, 0, 0);
  probe.SetLineSpacing(6);
  probe.SetText("Deux\nlignes", 0, 0);
  const platform::Size two = probe.MeasureText();
  probe.SetText("lignes", 0, 0);
  const platform::Size one = probe.MeasureText();
  EXPECT_EQ(two.width, one.width);
  // A single line measures without the spacing, while two lines add it once for each. With a line
  // height of 16 that is 2 * 22 = 44, not 38.
  EXPECT_EQ(two.height, 2 * (one.height + 6));
}

TEST_F(MessageBoxTest, MissingTileGivesTheTemplateSize) {
  ui::CSkinMessageBox box(nullptr, "a", ui::CSkinMessageBox::kOk, "NoSuchTile");
  screen_.system().SetIdleHandler([&] { box.EndDialog(0); });
  box.DoModal();
  screen_.system().SetIdleHandler(nullptr);
  // Without a tile there is nothing to round to, so the size need not be a multiple of 32.
  EXPECT_EQ(box.GetBoxSize(), (platform::Size{398, 109}));
}

TEST_F(MessageBoxTest, TextFromTheExternalStrings) {
  // Entry 23 is the caption of the OK button; 77 is the number passed to the constructor in place
  // of a text.
  ScopedStrings strings({{23, "OK"}, {77, "Depuis la table"}});
  ui::CSkinMessageBox box(nullptr, 77, ui::CSkinMessageBox::kOk, "TstTil");
  std::string shown;
  screen_.system().SetIdleHandler([&] {
    // The first line may be read only when the label has split its text; otherwise the whole text
    // is taken.
    shown = box.label.Lines().empty() ? box.label.GetText() : box.label.Lines()[0];
    box.EndDialog(0);
  });
  box.DoModal();
  screen_.system().SetIdleHandler(nullptr);
  EXPECT_EQ(shown, "Depuis la table");
}

TEST_F(MessageBoxTest, ATextWiderThanTheScreenIsCutByTheBox) {
  ui::CSkinMessageBox box(nullptr, std::string(500, 'W'), ui::CSkinMessageBox::kOk, "TstTil");
  screen_.system().SetIdleHandler([&] { box.EndDialog(0); });
  box.DoModal();
  screen_.system().SetIdleHandler(nullptr);
  // The width stops at that of the screen, and the height still comes in whole tiles.
  EXPECT_EQ(box.GetBoxSize().width, 640);
  EXPECT_EQ(box.GetBoxSize().height % 32, 0);
}

}  // namespace
