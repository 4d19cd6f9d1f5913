// Fonts: face mapping, height conventions, stable extents, Windows-1252.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/text/Cp1252.h"
#include "platform/text/Font.h"
#include "platform/text/TextDraw.h"

namespace {

using namespace platform;

// Uses EXPECT_NE because the ASSERT macros work only in functions that return void. A missing font
// is reported with its face, and the null pointer is still returned.
std::shared_ptr<Font> Make(const char* face, int height, bool bold = false, bool italic = false) {
  auto f = Font::Create({face, height, bold ? kFontWeightBold : kFontWeightNormal, italic});
  EXPECT_NE(f, nullptr) << face;
  return f;
}

TEST(TextFontTest, FaceNamesMapToLiberationFiles) {
  // Face names match without regard to case, bold and italic pick one of the family's files, and
  // an unknown face falls back to the sans family.
  struct Case {
    const char* face;
    bool bold, italic;
    const char* file;
  } cases[] = {
      {"Arial", false, false, "LiberationSans-Regular.ttf"},
      {"arial", true, false, "LiberationSans-Bold.ttf"},
      {"Times New Roman", false, true, "LiberationSerif-Italic.ttf"},
      {"Lucida Console", true, true, "LiberationMono-BoldItalic.ttf"},
      {"MS Sans Serif", false, false, "LiberationSans-Regular.ttf"},
      {"Small Fonts", false, false, "LiberationSans-Regular.ttf"},
      {"Unknown Face", false, false, "LiberationSans-Regular.ttf"},
  };
  // Compares the file name alone, so the fonts may be installed in any directory.
  for (const Case& c : cases)
    EXPECT_EQ(std::filesystem::path(FontFileFor(c.face, c.bold, c.italic)).filename(), c.file) << c.face;
}

TEST(TextFontTest, NegativeHeightIsTheCharacterHeightPositiveTheCell) {
  for (int h : {8, 11, 12, 15, 16, 20, 27}) {
    auto cell = Make("Arial", h);
    EXPECT_EQ(cell->Height(), h) << h;
    EXPECT_EQ(cell->Ascent() + cell->Descent(), h);
    auto chr = Make("Arial", -h);
    EXPECT_EQ(chr->CharHeight(), h) << h;
    EXPECT_GT(chr->Height(), h);  // the cell adds the internal leading
    // For Arial at -12 the cell is 14 pixels high, which leaves an internal leading of 2.
    EXPECT_EQ(chr->InternalLeading(), chr->Height() - h);
  }
  EXPECT_GT(Make("Arial", 0)->Height(), 0);  // the default height
}

TEST(TextFontTest, ExtentsOfATableOfStringsAndFontsAreStable) {
  // Exact pixel sizes, so a change of font file, scaling or rounding shows up here before it moves
  // line breaks elsewhere. In the monospaced row ten digits of 6 pixels make 60.
  struct Case {
    const char* face;
    int height;
    bool bold;
    const char* text;
    int width;
    int cellHeight;
  } cases[] = {
      {"Arial", -12, false, "Hello, world", 65, 14},
      {"Arial", -12, true, "Hello, world", 65, 14},
      {"Arial", 15, false, "Orlo", 24, 15},
      {"Times New Roman", -16, false, "Le ch\xE2teau", 66, 17},
      {"Lucida Console", -10, false, "0123456789", 60, 11},
      {"MS Sans Serif", 11, false, "Options", 36, 11},
      {"Small Fonts", -9, true, "Wood: 120", 48, 10},
  };
  for (const Case& c : cases) {
    auto f = Make(c.face, c.height, c.bold);
    Size s = MeasureLine(*f, c.text);
    EXPECT_EQ(s.width, c.width) << c.face << " " << c.text;
    EXPECT_EQ(s.height, c.cellHeight) << c.face << " " << c.text;
  }
}

TEST(TextFontTest, MonospacedFaceGivesEveryCharacterOneAdvance) {
  auto f = Make("Lucida Console", -12);
  // "i" and "W" are normally among the narrowest and widest letters, so equal widths show a fixed
  // advance.
  EXPECT_EQ(f->TextWidth("iiii"), f->TextWidth("WWWW"));
  EXPECT_EQ(f->TextWidth("iiii"), 4 * f->Advance('i'));
}

TEST(TextFontTest, BoldIsWiderAndControlCharactersTakeNoRoom) {
  // Needs a word like this one: "Hello, world" measures 65 pixels both in regular and in bold
  // Arial at this size.
  EXPECT_GT(Make("Arial", -12, true)->TextWidth("Mammoth"), Make("Arial", -12)->TextWidth("Mammoth"));
  auto f = Make("Arial", -12);
  // The literal is split because "b" is a hex digit and would otherwise become part of the "\x02"
  // escape.
  EXPECT_EQ(f->TextWidth("a\x01\x02"
                         "b"),
            f->TextWidth("ab"));
}

TEST(TextFontTest, Windows1252ConvertsBothWays) {
  EXPECT_EQ(Cp1252ToUnicode(0x80), 0x20ACu);  // euro
  EXPECT_EQ(Cp1252ToUnicode(0xE9), 0xE9u);
  EXPECT_EQ(Cp1252ToUnicode(0x81), 0x81u);  // unassigned: itself
  EXPECT_EQ(UnicodeToCp1252(0x2019), 0x92);
  // 0 reports that the code page lacks the character.
  EXPECT_EQ(UnicodeToCp1252(0x4E2D), 0);
  EXPECT_EQ(Cp1252ToUtf8("Caf\xE9 \x80"), "Caf\xC3\xA9 \xE2\x82\xAC");
  EXPECT_EQ(Utf8ToCp1252("Caf\xC3\xA9 \xE2\x82\xAC"), "Caf\xE9 \x80");
  // The three bytes form one character, so they give one "?" and not three. That mark is the
  // default replacement.
  EXPECT_EQ(Utf8ToCp1252("a\xE4\xB8\xAD"
                         "b"),
            "a?b");  // no such character
  // 0xC3 announces a second byte, but "b" cannot be one. With a replacement of 0 the stray byte
  // disappears and "b" is still read as a letter.
  EXPECT_EQ(Utf8ToCp1252("a\xC3"
                         "b",
                         0),
            "ab");                                        // broken sequence dropped
  EXPECT_EQ(Utf8ToCp1252("\xF0\x9F\x98\x80", '?'), "?");  // outside the basic plane
}

}  // namespace
