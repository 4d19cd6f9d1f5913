// Tagged text: lines, runs, fonts shared between runs, colours carried
// over, layout of mixed fonts and images (the place of every run), the
// justifications, and the error boxes of a damaged text.

#include <gtest/gtest.h>

#include "data/MessageBoxes.h"
#include "platform/MessageBox.h"
#include "tests/ui/SkinFixtures.h"
#include "ui/RichText.h"
#include "ui/SkinCtrl.h"

namespace {

class RichTextTest : public ::testing::Test {
 protected:
  RichTextTest() {
    // Gem is taller than the fonts used with it and Dot is lower, so the tests can tell whether an
    // image or the font sets the height of a line.
    archive_.Add("Gem", skintest::BoxImage(10, 30, {1, 2, 3}, {4, 5, 6}));
    archive_.Add("Dot", skintest::BoxImage(6, 4, {1, 2, 3}, {4, 5, 6}));
    // Error boxes are collected as text and answered with Ok at once, so a damaged text neither
    // waits for a user nor goes unnoticed.
    previous_ = platform::SetMessageBoxBackend([this](const platform::MessageBoxRequest& r) {
      boxes_.push_back(r.text);
      return platform::MbResult::Ok;
    });
    style_.colours = {0x000000, 0x0000FF, 0x00FF00};
    style_.fontFace = "Arial";
    style_.fontSize = 8;
  }
  // The installed function holds a pointer to this fixture and must not stay in place after it.
  ~RichTextTest() override { platform::SetMessageBoxBackend(previous_); }

  // Makes the font a text is expected to use, so that expected widths and heights come from its
  // own metrics and not from numbers tied to one machine.
  static std::shared_ptr<platform::Font> Font(int points, bool bold, bool italic = false) {
    return platform::Font::Create({"Arial", ui::SkinFont_Height(0, points),
                                   bold ? platform::kFontWeightBold : platform::kFontWeightNormal, italic});
  }

  skintest::MemoryArchive archive_;
  ui::CRichText text_{"Skins\\"};
  ui::GuiTextRecord style_;
  std::vector<std::string> boxes_;
  platform::MessageBoxBackend previous_;
};

TEST_F(RichTextTest, LinesEndAtEolAndAnEmptyLineTakesTheLastFontHeight) {
  struct Case {
    const char* text;
    int lines;
  };
  // The count is the number of EOL tags plus one, so even an empty text has one line.
  for (const Case& c : {Case{"\"a\"", 1}, Case{"\"a\"<EOL>", 2}, Case{"<EOL><EOL>", 3}, Case{"", 1}}) {
    text_.SetText(style_, c.text);
    EXPECT_EQ(text_.LineCount(), c.lines) << c.text;
  }
  // Spaces outside quotes make no run. The second line is therefore empty and takes its height
  // from the bold 12 point font still in force.
  text_.SetText(style_, "[FONT \"Arial\",12,BOLD]\"a\"<EOL>   ");
  const auto big = Font(12, true);
  EXPECT_EQ(text_.GetLine(1).runCount, 0);
  EXPECT_EQ(text_.GetLine(1).height, big->Height());
  EXPECT_EQ(text_.GetLine(1).ascent, 0);
}

TEST_F(RichTextTest, MixedFontsAndImagesPlaceEveryRun) {
  style_.room = 2;
  style_.inter = 3;
  text_.SetText(style_,
                "[FONT \"Arial\",12,BOLD]\"Big\"[FONT \"Arial\",8,NORMAL]\"small\"[IMAGE \"Gem\",CENTER]\" x\""
                "<EOL><ROOM 5>[SPC 4]\"next\"[IMAGE \"Dot\",BASE]<EOL>\"last\"");
  const auto big = Font(12, true), small = Font(8, false);
  ASSERT_EQ(text_.LineCount(), 3);
  const auto& l0 = text_.GetLine(0);
  ASSERT_EQ(l0.runCount, 3);
  // The image is taller than the fonts: the line takes its height and the
  // baseline moves down by half the difference.
  EXPECT_EQ(l0.height, 30);
  // With a font height of 18 and an ascent of 14, the baseline would lie at 14 + (30 - 18) / 2 =
  // 20.
  EXPECT_EQ(l0.ascent, big->Ascent() + (30 - big->Height()) / 2);
  const int wBig = big->TextWidth("Big"), wSmall = small->TextWidth("small"), wX = small->TextWidth(" x");
  EXPECT_EQ(l0.width, wBig + wSmall + 10 + wX);
  // An image belongs to the run of the text after it. The third position is therefore where Gem
  // starts, and " x" follows 10 pixels later.
  EXPECT_EQ(text_.RunPositions(0, 100, 400), (std::vector<int>{100, 100 + wBig, 100 + wBig + wSmall}));
  const auto& l1 = text_.GetLine(1);
  EXPECT_EQ(l1.room, 5);
  EXPECT_EQ(l1.top, 30 + 3 + 2 * 2);
  EXPECT_EQ(l1.height, small->Height());
  const int wNext = small->TextWidth("next");
  EXPECT_EQ(l1.width, 4 + wNext + 6);
  // An image with no text after it forms a run of its own, so this line has two positions.
  EXPECT_EQ(text_.RunPositions(1, 0, 400), (std::vector<int>{4, 4 + wNext}));
  // ROOM holds for the lines after it.
  EXPECT_EQ(text_.GetLine(2).room, 5);
  EXPECT_EQ(text_.GetLine(2).top, l1.top + l1.height + 3 + 2 * 5);
  // The last line adds its room twice but no further line gap.
  EXPECT_EQ(text_.DocumentHeight(), l1.top + l1.height + 3 + 2 * 5 + text_.GetLine(2).height + 2 * 5);
}

TEST_F(RichTextTest, JustificationIndentAndTabs) {
  text_.SetText(style_,
                "<JUSTIFY CENTER>[FONT \"Arial\",12,BOLD]\"word\"<EOL>"
                "<JUSTIFY RIGHT,7>[TAB 100]\"r\"<EOL>"
                "<JUSTIFY LEFT,5>\"a\"[TAB 100]\"b\"");
  const auto big = Font(12, true);
  const int w = big->TextWidth("word");
  EXPECT_EQ(text_.GetLine(0).width, w);
  EXPECT_EQ(text_.RunPositions(0, 10, 200), (std::vector<int>{10 + (200 - w) / 2}));
  // A tab stop on a right-justified line changes nothing.
  const int wr = big->TextWidth("r");
  // The 7 is kept free at the right edge: a text 6 wide would start at 10 + 200 - 6 - 7 = 197.
  EXPECT_EQ(text_.RunPositions(1, 10, 200), (std::vector<int>{10 + 200 - wr - 7}));
  // The tab stop counts from the indented start, 10 + 5 + 100 = 115, and not from the end of "a".
  EXPECT_EQ(text_.RunPositions(2, 10, 200), (std::vector<int>{15, 115}));
  // The width leaves out the indent of 5.
  EXPECT_EQ(text_.GetLine(2).width, 100 + big->TextWidth("b"));
}

TEST_F(RichTextTest, FontsAreSharedAndColoursCarryOver) {
  text_.SetText(style_,
                "[FONT \"Arial\",10,BOLD;COLOR 2]\"a\"\"b\"<EOL>[FONT \"Arial\",10,BOLD]\"c\"[FONT ,,ITALIC]\"d\"");
  // The style's default font, bold 10, then italic 10 made from the face and size in force.
  EXPECT_EQ(text_.FontCount(), 3);
  const auto& l0 = text_.GetLine(0);
  // Two quoted texts side by side stay two runs even when font and colour are the same.
  ASSERT_EQ(l0.runCount, 2);
  EXPECT_EQ(l0.runs[0].colour, 2);
  EXPECT_EQ(l0.runs[1].colour, 2);
  // Comparing pointers shows that both runs use one font record, not two equal ones.
  EXPECT_EQ(l0.runs[0].font, l0.runs[1].font);
  const auto& l1 = text_.GetLine(1);
  EXPECT_EQ(l1.runs[0].font, l0.runs[0].font);
  // A new style replaces the old one, so bold does not survive ITALIC.
  EXPECT_EQ(l1.runs[1].font->style, ui::CRichText::kItalic);
  EXPECT_EQ(l1.runs[1].font->size, 10);
  EXPECT_EQ(l1.runs[1].colour, 2);
}

TEST_F(RichTextTest, ColoursOutsideTheTableAndTextsWithoutAFont) {
  text_.SetText(style_, "[COLOR 9]\"a\"");
  EXPECT_EQ(text_.ColourOf(9), 0x000000u);  // the default colour, entry 0
  EXPECT_EQ(text_.ColourOf(-1), 0x000000u);
  EXPECT_EQ(text_.ColourOf(1), 0x0000FFu);
  // Even an empty colour table must give a colour, as the last check of this test shows.
  ui::GuiTextRecord bare;  // no face, no colours
  text_.SetText(bare, "\"plain\"");
  ASSERT_EQ(text_.GetLine(0).runCount, 1);
  ASSERT_NE(text_.GetLine(0).runs[0].font, nullptr);  // Arial 8 stands in
  EXPECT_EQ(text_.GetLine(0).runs[0].font->size, 8);
  EXPECT_EQ(text_.ColourOf(0), 0x000000u);
}

TEST_F(RichTextTest, AnImageThatDoesNotLoadTakesNoWidth) {
  text_.SetText(style_, "[IMAGE \"Missing\",TOP,3]\"a\"[IMAGE \"Dot\",BOTTOM,2]");
  const auto small = Font(8, false);
  // The missing image adds 0 and the text after it stays; the 6 is the width of Dot.
  EXPECT_EQ(text_.GetLine(0).width, small->TextWidth("a") + 6);
  EXPECT_EQ(text_.GetLine(0).runs[1].placement, ui::CRichText::kBottom);
  EXPECT_EQ(text_.GetLine(0).runs[1].imageOffset, 2);
}

TEST_F(RichTextTest, DamagedTextsShowTheirErrorAndLoseNothingElse) {
  // A missing quote in line 3 of 10 stops the parse: lines 3 to 10 stay empty.
  std::string body;
  // The tenth line gets no EOL, as one more tag would make eleven lines.
  for (int i = 1; i <= 10; ++i) body += (i == 3 ? std::string("\"broken") : "\"line\"") + (i < 10 ? "<EOL>" : "");
  text_.SetText(style_, body);
  ASSERT_EQ(text_.LineCount(), 10);
  EXPECT_EQ(text_.GetLine(1).runCount, 1);
  // -1 marks the line where parsing stopped, while a line with no runs has 0.
  EXPECT_EQ(text_.GetLine(2).runCount, -1);
  for (int i = 3; i < 10; ++i) EXPECT_TRUE(text_.GetLine(i).runs.empty());
  EXPECT_FALSE(text_.LaidOut());
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0], "Rich Text '\"broken':\nNo matching quote found...");
  EXPECT_TRUE(text_.RunPositions(0, 0, 100).empty());  // no layout: nothing to paint

  boxes_.clear();
  // Two kinds of damage in one text: an open angle bracket costs only its own line and parsing
  // goes on, while an open square bracket stops it. That is why two boxes appear and "b" still
  // gets its run.
  text_.SetText(style_, "<JUSTIFY CENTER \"a\"<EOL>\"b\"<EOL>[FONT \"Arial\",8 \"c\"");
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[0], "Rich Text '<JUSTIFY CENTER \"a\"':\nNo matching < > found...");
  EXPECT_EQ(boxes_[1], "Rich Text '[FONT \"Arial\",8 \"c\"':\nNo matching bracket found...");
  EXPECT_EQ(text_.GetLine(0).runCount, -1 + 1);  // no runs, parsing goes on
  EXPECT_EQ(text_.GetLine(1).runCount, 1);
  EXPECT_EQ(text_.GetLine(2).runCount, -1);
  // A percent sign in the text is shown, never taken as a format.
  boxes_.clear();
  text_.SetText(style_, "\"%s%n%d");
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0], "Rich Text '\"%s%n%d':\nNo matching quote found...");
}

TEST_F(RichTextTest, LinesOutsideTheTextAreEmptyRecords) {
  text_.SetText(style_, "\"a\"<EOL>\"b\"");
  ASSERT_EQ(text_.LineCount(), 2);
  // The values lie just outside both ends and at the limits of int, where careless arithmetic on
  // the index would overflow.
  for (int bad : {-1, 2, 1000, INT32_MIN, INT32_MAX}) {
    const ui::CRichText::Line& l = text_.GetLine(bad);
    EXPECT_TRUE(l.runs.empty()) << bad;
    EXPECT_EQ(l.runCount, 0) << bad;
    EXPECT_EQ(l.height, 0) << bad;
  }
  // A text that was never set has to answer in the same way.
  ui::CRichText empty;
  EXPECT_TRUE(empty.GetLine(0).runs.empty());
}

TEST_F(RichTextTest, HugeNumbersSaturateInsteadOfOverflowing) {
  std::string body;
  // The ROOM number does not fit in 64 bits, and the first SPC number does not fit in a signed 32
  // bit int.
  for (int i = 0; i < 10000; ++i) body += "<ROOM 99999999999999999999>[SPC 4000000000;TAB 0]\"a\"[SPC 99999]\"b\"<EOL>";
  text_.SetText(style_, body);
  ASSERT_TRUE(text_.LaidOut());
  EXPECT_EQ(text_.GetLine(0).room, 32767);
  // The body ends with EOL, so this is the empty line after the 10000 filled ones.
  const auto& last = text_.GetLine(text_.LineCount() - 1);
  EXPECT_GT(last.top, 0);
  // The room alone adds 2 * 32767 = 65534 for each line, over 655 million in all. The top stops at
  // 268435456, reached after at most 4097 lines.
  EXPECT_EQ(last.top, 1 << 28);  // 10000 lines of 65534 pixels and more
  EXPECT_GT(text_.DocumentHeight(), 0);
  EXPECT_GT(text_.GetLine(0).width, 0);
  // A number that is too large is cut to the limit and does not count as damage.
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(RichTextTest, ScrambledTextsParseLayOutAndPaintSafely) {
  // Pieces of the syntax in random order: every text must parse (with or
  // without an error box), lay out and paint without touching anything
  // outside the buffer.
  const char* pieces[] = {"<",        ">",      "[",      "]",         "\"",      ";",    ",",       "<EOL>",
                          "FONT",     "COLOR",  "SPC",    "TAB",       "IMAGE",   "ROOM", "JUSTIFY", "CENTER",
                          "RIGHT",    "BOLD",   "ITALIC", "\"Arial\"", "\"Gem\"", "12",   "-3",      "99999999",
                          "COLORDEF", "BOTTOM", "TOP",    " ",         "x",       "%s%n", "EOL",     "\"Dot\""};
  ui::SkinBackBuffer buffer;
  ASSERT_EQ(buffer.CreateSurfaces(120, 60), 2);
  platform::Canvas canvas(buffer.DisplayView());
  // The fixed seed gives the same 400 texts on every run, so a failure can be repeated. It must
  // not be 0, because the shifts and exclusive ors below would then return 0 for ever.
  uint32_t seed = 12345;
  auto next = [&] {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return seed;
  };
  for (int round = 0; round < 400; ++round) {
    std::string body;
    const int count = 1 + static_cast<int>(next() % 24);
    for (int k = 0; k < count; ++k) body += pieces[next() % std::size(pieces)];
    text_.SetText(style_, body);
    for (int i = -1; i <= text_.LineCount(); ++i) text_.PaintLine(canvas, buffer, i, -30, 50 - 7 * i, 150);
    text_.PaintLines(canvas, buffer, -1, 5, -10, 100);
  }
  // Getting here is the test; the number of boxes is only reported.
  SUCCEED() << boxes_.size() << " error boxes";
}

}  // namespace
