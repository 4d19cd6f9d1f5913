#include <gtest/gtest.h>

#include <vector>

#include "data/TextFormat.h"

namespace {

using data::FormatText;

struct FormatCase {
  const char* format;
  std::vector<data::TextArg> args;
  const char* expected;
};

TEST(TextFormat, SubstitutesMatchingConversions) {
  const FormatCase cases[] = {
      {"%d joueurs", {3}, "3 joueurs"},
      {"%s: %d x %d", {"carte", 3, 64}, "carte: 3 x 64"},
      {"%5d|%-5d|%05d", {3, 64, -7}, "    3|64   |-0007"},
      {"%u%%", {64u}, "64%"},
      {"%x %X %o", {255, 255, 8}, "ff FF 10"},
      {"%.3s|%6s|%-6s|", {"carte", "ab", "ab"}, "car|    ab|ab    |"},
      {"%ld %lld %I64d %hd %i", {3, 64, -7, 255, 1}, "3 64 -7 255 1"},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(FormatText(c.format, c.args), c.expected) << c.format;
}

TEST(TextFormat, KeepsAccentedBytes) {
  EXPECT_EQ(FormatText("\xC9quipe %s pr\xEAte", {"\xE9lue"}), "\xC9quipe \xE9lue pr\xEAte");
}

// A text from a data file with conversions the caller did not pass, of the
// wrong kind, or dangerous ones: shown as written, no argument is read.
TEST(TextFormat, BadConversionsAreShownAsWritten) {
  EXPECT_EQ(FormatText("%s %s %s", {"a"}), "a %s %s");
  EXPECT_EQ(FormatText("%d", {"texte"}), "%d");
  EXPECT_EQ(FormatText("%s", {5}), "%s");
  EXPECT_EQ(FormatText("%n%d", {5}), "%n5");
  EXPECT_EQ(FormatText("%*d", {5, 6}), "%*d");
  EXPECT_EQ(FormatText("%f", {1}), "%f");
  EXPECT_EQ(FormatText("%99999d", {1}), "%99999d");
  EXPECT_EQ(FormatText("trailing %", {}), "trailing %");
  EXPECT_EQ(FormatText("%", {1}), "%");
}

TEST(TextFormat, WrongConversionDoesNotShiftLaterOnes) {
  // The text asks for a number where a name is passed: the name stays for %s.
  EXPECT_EQ(FormatText("%d %s", {"Olaf"}), "%d Olaf");
}

TEST(TextFormat, CutKeepsWhatAFixedBufferHolds) {
  EXPECT_EQ(data::FormatTextCut(5, "%s", {"abcdefgh"}), "abcd");
  EXPECT_EQ(data::FormatTextCut(0, "%s", {"abc"}), "");
  EXPECT_EQ(data::FormatTextCut(1024, "%s", {"abc"}), "abc");
}

TEST(TextFormat, CharacterConversion) { EXPECT_EQ(FormatText("[%c]", {'A'}), "[A]"); }

}  // namespace
