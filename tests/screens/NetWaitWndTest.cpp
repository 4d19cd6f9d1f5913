// The wait window: values stored before it exists, its place and picture,
// its texts from the external strings, fonts from the height table, and the
// one centred line drawn over the picture.
#include <gtest/gtest.h>

#include "screens/WaitWnd.h"
#include "tests/platform/HeadlessScreen.h"
#include "tests/ui/SkinFixtures.h"
#include "ui/SkinCtrl.h"

namespace {

using screens::CWaitWnd;
namespace wait = screens::wait;

class NetWaitWndTest : public ::testing::Test {
 protected:
  NetWaitWndTest()
      : screen(platform::Mode565(800, 600)),
        strings({{12, "Veuillez patienter..."}, {13, "En attente des autres joueurs..."}}) {
    archive.Add(std::string(wait::kPicture),
                skintest::BoxImage(wait::kWidth, wait::kHeight, {20, 40, 90}, {200, 200, 200}));
  }

  // The pixels of one row of the window's picture that differ from the
  // picture's fill.
  static int ChangedInRow(CWaitWnd& w, int y) {
    const platform::PixelView v = w.BackBufferPtr()->DisplayView();
    // The reference pixel lies 200 columns left of the middle, column 56 of a picture 512 wide.
    // The count is meaningful only while the text stays clear of that column, as a short centred
    // line does.
    const uint16_t fill = v.Row(y)[v.width / 2 - 200];
    int n = 0;
    for (int x = 1; x < wait::kWidth - 1; ++x) n += v.Row(y)[x] != fill;
    return n;
  }

  testsupport::HeadlessScreen screen;
  skintest::MemoryArchive archive;
  skintest::ScopedStrings strings;
};

TEST_F(NetWaitWndTest, ValuesBeforeShowAreKeptAndTheWindowIsCentred) {
  CWaitWnd plain;
  EXPECT_EQ(plain.Text(), "");
  EXPECT_EQ(plain.TextColor(), wait::kWhite);
  EXPECT_EQ(plain.Font(), nullptr);

  CWaitWnd w(12, wait::kWhite);
  EXPECT_EQ(w.Text(), "Veuillez patienter...");
  w.SetText(13, true);  // no window yet: stored only
  w.SetTextColor(255, true);
  w.SetFont("Arial", 18, false, false);
  EXPECT_EQ(w.Text(), "En attente des autres joueurs...");
  EXPECT_EQ(w.TextColor(), 255u);
  ASSERT_NE(w.Font(), nullptr);
  EXPECT_FALSE(w.IsCreated());

  ASSERT_EQ(w.Show(nullptr), 1);
  EXPECT_TRUE(w.IsShown());
  // Centred on the 800 x 600 screen: (800 - 512) / 2 = 144 and (600 - 360) / 2 = 120, with the
  // right and bottom edges at 656 and 480.
  EXPECT_EQ(w.ScreenRect(), (platform::Rect{144, 120, 656, 480}));
  EXPECT_EQ(w.BackBufferPtr()->Width(), wait::kWidth);
  w.Destroy();

  CWaitWnd missing(999, wait::kWhite);  // an absent string: no text
  EXPECT_EQ(missing.Text(), "");
}

TEST_F(NetWaitWndTest, FontHeightsComeFromTheTableAndOutOfRangeGivesZero) {
  CWaitWnd w;
  struct Case {
    int size;
    int height;
  };
  // 255 is the last size looked up in the table. 0 is expected to give height 0, as are 256 and -1
  // just outside the range; a font object exists in all these cases.
  const Case cases[] = {
      {18, ui::SkinFont_Height(0, 18)}, {0, 0}, {255, ui::SkinFont_Height(0, 255)}, {256, 0}, {-1, 0}};
  for (const Case& c : cases) {
    w.SetFont("Arial", c.size, false, c.size == 18);
    ASSERT_NE(w.Font(), nullptr);
    EXPECT_EQ(w.Font()->height, c.height) << c.size;
  }
  // Without this, a table of zeros would pass the cases above.
  EXPECT_GT(ui::SkinFont_Height(0, 18), 0);
  w.SetFont("Arial", 18, true, true);
  EXPECT_TRUE(w.Font()->italic);
  EXPECT_EQ(w.Font()->weight, platform::kFontWeightBold);
}

TEST_F(NetWaitWndTest, TheLineIsCentredOverThePictureAndClippedAtBothSides) {
  CWaitWnd w(std::string_view(), wait::kWhite);
  w.SetFont("Arial", 18, false, false);
  ASSERT_EQ(w.Show(nullptr), 1);
  const int mid = wait::kHeight / 2;
  EXPECT_EQ(ChangedInRow(w, mid), 0);  // empty text: the picture alone

  w.SetText("Veuillez patienter...", true);
  // The same view is read again after the later SetText calls, which works only as long as the
  // window keeps drawing into the same back buffer.
  const platform::PixelView v = w.BackBufferPtr()->DisplayView();
  int first = -1, last = -1, rowsWithText = 0;
  for (int y = 0; y < wait::kHeight; ++y) {
    if (ChangedInRow(w, y) == 0) continue;
    ++rowsWithText;
    for (int x = 1; x < wait::kWidth - 1; ++x)
      if (v.Row(y)[x] != v.Row(mid - 100)[x]) {
        if (first < 0 || x < first) first = x;
        if (x > last) last = x;
      }
  }
  ASSERT_GT(rowsWithText, 0);
  EXPECT_LT(rowsWithText, 40);                 // one line
  // Equal margins mean first = 511 - last, so the sum is 511 for a width of 512; text from 150 to
  // 361 would fit exactly. The tolerance covers uneven space around the letters.
  EXPECT_NEAR(first + last, wait::kWidth, 8);  // centred
  EXPECT_GT(ChangedInRow(w, mid), 0);

  w.SetText(std::string(200, 'W'), true);  // wider than the window
  int reachesLeft = 0, reachesRight = 0;
  for (int y = 0; y < wait::kHeight; ++y) {
    // Text near both edges shows that an overlong line stays centred and loses both ends, instead
    // of starting at the left and losing only its tail.
    reachesLeft += v.Row(y)[2] != v.Row(mid - 100)[2];
    reachesRight += v.Row(y)[wait::kWidth - 3] != v.Row(mid - 100)[wait::kWidth - 3];
  }
  EXPECT_GT(reachesLeft, 0);
  EXPECT_GT(reachesRight, 0);

  w.SetText("", true);
  // An emptied text has to bring the bare picture back, with nothing of the long line left.
  EXPECT_EQ(ChangedInRow(w, mid), 0);
  w.Destroy();
}

}  // namespace
