// Text boxes: line breaks, word wrap, alignment, colours and accents.

#include <gtest/gtest.h>

#include "platform/text/TextDraw.h"
#include "platform/window/Canvas.h"

namespace {

using namespace platform;
using Lines = std::vector<std::string>;

// The negative height asks for 12 pixel characters; the line cell is taller, so the tests take
// line heights from font->Height().
class TextDrawTest : public ::testing::Test {
 protected:
  std::shared_ptr<Font> font = Font::Create({"Arial", -12, kFontWeightNormal, false});

  // The ink of `text` drawn alone: count of pixels in the text colour, and the
  // topmost row that has any.
  struct Ink {
    int count = 0;
    // Lies below the 30 rows of the bitmap, so the first inked row replaces it; text without ink
    // leaves it at 1000.
    int top = 1000;
  };
  // Draws with a transparent background, so the pixels equal to 0xFFFF are glyph pixels and
  // nothing else. Text that runs past the 60 pixel bitmap is cut and counts for less.
  Ink InkOf(const std::string& text) {
    auto bmp = Bitmap16::Create(60, 30, PixelFormat::Rgb565);
    DrawTextLine(bmp->View(), bmp->View().Bounds(), *font, {2, 2}, text, TextStyle{0xFFFF, false, 0});
    Ink ink;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 60; ++x)
        if (bmp->At(x, y) == 0xFFFF) ink.count++, ink.top = std::min(ink.top, y);
    return ink;
  }
};

TEST_F(TextDrawTest, WordWrapBreaksBeforeTheWordThatDoesNotFit) {
  // Exactly the width of three words: a line that fills the box to the last pixel still fits, and
  // one pixel less sends "brown" to the next line.
  const int width = font->TextWidth("the quick brown");
  // A word wider than the box stays whole on its own line, and "\r\n" counts as one break.
  // Single-line mode drops the line feed without putting in a blank. "&&" gives one "&" and a lone
  // "&" vanishes, unless kNoPrefix keeps both as typed.
  struct Case {
    const char* text;
    int width;
    uint32_t format;
    Lines lines;
  } cases[] = {
      {"the quick brown fox jumps", width, dt::kWordBreak, {"the quick brown", "fox jumps"}},
      {"the quick brown fox jumps", width - 1, dt::kWordBreak, {"the quick", "brown fox", "jumps"}},
      {"the   quick", font->TextWidth("the"), dt::kWordBreak, {"the", "quick"}},  // blanks at a break go
      {"unbreakablewordhere ok", 10, dt::kWordBreak, {"unbreakablewordhere", "ok"}},
      {"line one\r\nline two\nthree", 1000, dt::kWordBreak, {"line one", "line two", "three"}},
      {"no wrap without the flag", 10, 0, {"no wrap without the flag"}},
      {"one\nline", 10, dt::kSingleLine, {"oneline"}},
      {"Save && &Quit", 1000, 0, {"Save & Quit"}},
      {"Save && &Quit", 1000, dt::kNoPrefix, {"Save && &Quit"}},
      {"a\n\nb", 1000, dt::kWordBreak, {"a", "", "b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(LayoutLines(*font, c.text, c.width, c.format), c.lines) << c.text;
}

TEST_F(TextDrawTest, CalcRectMeasuresWithoutDrawing) {
  // Wide enough for "the quick" alone, so the text takes two lines. The bottom of 25 is a dummy
  // that measuring must overwrite.
  Rect r{10, 20, 10 + font->TextWidth("the quick"), 25};
  // With kCalcRect nothing is drawn, so an empty view and an empty clip rectangle will do.
  int h = DrawTextBox(PixelView{}, {}, *font, "the quick the quick", r, dt::kWordBreak | dt::kCalcRect, {});
  EXPECT_EQ(h, 2 * font->Height());
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.bottom, 20 + 2 * font->Height());
  EXPECT_EQ(r.right, 10 + font->TextWidth("the quick"));
  Rect e{0, 0, 50, 50};
  EXPECT_EQ(DrawTextBox(PixelView{}, {}, *font, "", e, dt::kCalcRect, {}), 0);
  EXPECT_EQ(e, (Rect{0, 0, 0, 0}));
}

TEST_F(TextDrawTest, AlignmentPlacesEachLine) {
  auto bmp = Bitmap16::Create(100, 40, PixelFormat::Rgb565);
  const int w = font->TextWidth("ab");
  // The free width is 100 - w: centring puts half of it on the left, right alignment all of it. If
  // w were 14, the lines would start at 43 and 86.
  struct Case {
    uint32_t format;
    int expectLeft;
  } cases[] = {{dt::kLeft, 0}, {dt::kCenter, (100 - w) / 2}, {dt::kRight, 100 - w}};
  for (const Case& c : cases) {
    // Without clearing, the scan below could find the background box left by the previous case.
    bmp->Fill(0);
    Rect r{0, 0, 100, 40};
    DrawTextBox(bmp->View(), bmp->View().Bounds(), *font, "ab", r, c.format | dt::kSingleLine | dt::kVCenter,
                TextStyle{0xFFFF, true, 0x1111});
    // The opaque background marks the line's cell box exactly.
    int left = -1, top = -1;
    // The break leaves just the inner loop; the test on top ends the outer one. Going row by row,
    // the first pixel found is the top-left corner of the box.
    for (int y = 0; y < 40 && top < 0; ++y)
      for (int x = 0; x < 100; ++x)
        if (bmp->At(x, y) != 0) {
          top = y, left = x;
          break;
        }
    EXPECT_EQ(left, c.expectLeft) << c.format;
    // A 14 pixel cell in the 40 pixel box starts at row (40 - 14) / 2 = 13.
    EXPECT_EQ(top, (40 - font->Height()) / 2) << c.format;
  }
}

TEST_F(TextDrawTest, TransparentTextLeavesTheBackgroundAndClipsToTheBox) {
  auto bmp = Bitmap16::Create(40, 20, PixelFormat::Rgb565);
  bmp->Fill(0x1234);
  // Too narrow for "WWWW", so the letters past column 11 must be cut although the bitmap has room
  // for them.
  Rect r{0, 0, 12, 20};
  DrawTextBox(bmp->View(), bmp->View().Bounds(), *font, "WWWW", r, 0, TextStyle{0xFFFF, false, 0});
  int ink = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) {
      uint16_t p = bmp->At(x, y);
      // Two values only: glyph edges are not blended with the background.
      EXPECT_TRUE(p == 0x1234 || p == 0xFFFF);
      if (p == 0xFFFF) {
        ++ink;
        EXPECT_LT(x, 12);
      }
    }
  EXPECT_GT(ink, 0);
}

TEST_F(TextDrawTest, Windows1252AccentsRenderAsTheirOwnGlyphs) {
  Ink e = InkOf("e"), eAcute = InkOf("\xE9"), E = InkOf("E"), EAcute = InkOf("\xC9");
  EXPECT_GT(eAcute.count, e.count);  // the accent adds ink
  EXPECT_LT(EAcute.top, E.top);      // above the capital
  // 0x80 is the euro sign in Windows-1252 and 0x81 has no character. Different ink counts show
  // that the euro gets a glyph of its own and not the one drawn for an unassigned code.
  Ink euro = InkOf("\x80"), unassigned = InkOf("\x81");
  EXPECT_GT(euro.count, 0);
  EXPECT_NE(euro.count, unassigned.count);
  EXPECT_GT(InkOf("\xE7\xE0\xF4\xFC").count, InkOf("cao").count);
}

TEST_F(TextDrawTest, CanvasDrawsTextInItsColoursAndReportsTheArea) {
  auto bmp = Bitmap16::Create(60, 30, PixelFormat::Rgb555);
  // Canvas coordinates start at bitmap pixel (5, 5), so text drawn at the canvas origin must leave
  // the first five rows and columns alone.
  Canvas c(bmp->View(), {5, 5}, {0, 0, 50, 20});
  EXPECT_EQ(c.DrawText("x", *std::make_unique<Rect>(Rect{0, 0, 10, 10}), 0), 0);  // no font yet
  c.SelectFont(font);
  c.SetTextColor(Rgb(255, 0, 0));
  c.SetBackMode(BackMode::Transparent);
  Rect r{0, 0, 50, 20};
  EXPECT_EQ(c.DrawText("Hi", r, 0), font->Height());
  const uint16_t red = PackColor(PixelFormat::Rgb555, Rgb(255, 0, 0));
  bool any = false;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x)
      if (bmp->At(x, y) == red) {
        any = true;
        EXPECT_GE(x, 5);
        EXPECT_GE(y, 5);
      }
  EXPECT_TRUE(any);
  // Given in canvas coordinates, without the offset of 5, and covering the whole text box instead
  // of just the inked pixels.
  EXPECT_EQ(c.Touched(), (Rect{0, 0, 50, 20}));
  EXPECT_EQ(c.TextExtent("Hi"), MeasureLine(*font, "Hi"));
}

}  // namespace

namespace {

using namespace platform;

TEST(TextDrawMoreTest, TabsExpandToStopsOnlyWhenAsked) {
  auto font = Font::Create({"Arial", -12, kFontWeightNormal, false});
  ASSERT_NE(font, nullptr);
  // Tab stops lie eight average character widths apart.
  const int stop = font->AverageCharWidth() * 8;
  auto expanded = LayoutLines(*font, "a\tb", 1000, dt::kExpandTabs);
  ASSERT_EQ(expanded.size(), 1u);
  const std::string& line = expanded[0];
  // Leaves out the final "b", which gives the place where that letter starts.
  int beforeB = font->TextWidth(line.substr(0, line.size() - 1));
  // The tab is filled with whole blanks, so "b" may miss the stop a little: from half a blank
  // before it to less than one blank after. With a stop at 40 and a blank of 3, it may start at 39
  // to 42.
  EXPECT_GE(beforeB + font->Advance(' ') / 2, stop);
  EXPECT_LT(beforeB, stop + font->Advance(' '));
  EXPECT_EQ(LayoutLines(*font, "a\tb", 1000, 0), (std::vector<std::string>{"a b"}));
}

TEST(TextDrawMoreTest, BottomAlignedSingleLineEndsAtTheBoxBottom) {
  // A positive height is that of the whole cell, so the line must fill rows 26 to 39 of the 40.
  auto font = Font::Create({"Arial", 14, kFontWeightNormal, false});
  auto bmp = Bitmap16::Create(60, 40, PixelFormat::Rgb565);
  Rect r{0, 0, 60, 40};
  // The opaque background colours the cell even where no glyph has ink, so scanning column 0 is
  // enough to find its first and last row.
  DrawTextBox(bmp->View(), bmp->View().Bounds(), *font, "Ag", r, dt::kSingleLine | dt::kBottom,
              TextStyle{0xFFFF, true, 0x0001});
  int lastRow = -1, firstRow = -1;
  for (int y = 0; y < 40; ++y)
    if (bmp->At(0, y) != 0) {
      if (firstRow < 0) firstRow = y;
      lastRow = y;
    }
  EXPECT_EQ(lastRow, 39);
  EXPECT_EQ(firstRow, 40 - 14);
}

}  // namespace
