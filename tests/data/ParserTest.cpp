/*
 * Opens ini texts written to a temporary folder and checks the values CParser gives back. A lookup
 * finds the section first, keeps it for later lookups, and then searches its keys; the scan
 * counter makes that visible. The default is returned when the file, section or key is missing,
 * but not when a key is there with an empty value. Opening again or closing has to drop what was
 * kept.
 */
#include <gtest/gtest.h>

#include "data/KeyValueWriter.h"
#include "data/Parser.h"
#include "platform/File.h"
#include "tests/support/TempDir.h"

namespace {

using data::CParser;

class ParserTest : public ::testing::Test {
 protected:
  std::filesystem::path WriteFile(const std::string& text) {
    auto path = dir_ / "Orlo.ini";
    EXPECT_TRUE(platform::WriteWholeFile(path, text));
    return path;
  }
  testsupport::TempDir dir_;
};

TEST_F(ParserTest, LooksUpKeysWithoutRegardToCase) {
  data::CKeyValueWriter w;
  ASSERT_TRUE(w.Section("config"));
  // The stray blanks and the tab around keys and values are there on purpose: the lookups below
  // use the bare names and must still match.
  ASSERT_TRUE(w.Key("Music ", " 200"));
  ASSERT_TRUE(w.Key("\tName", "  Olaf le Rouge  "));
  ASSERT_TRUE(w.Key("Negative", "-17"));
  ASSERT_TRUE(w.Key("Words", "12abc"));
  ASSERT_TRUE(w.Key("Empty", ""));
  ASSERT_TRUE(w.Section("Other"));
  ASSERT_TRUE(w.Key("Late", 5));
  CParser p;
  ASSERT_TRUE(p.Open(WriteFile(w.Text())));

  struct IntCase {
    const char* section;
    const char* key;
    int expected;
  };
  // "12abc" reads as 12, stopping at the first letter. Empty gives 0 and not 42, because the key
  // exists.
  const IntCase ints[] = {
      {"CONFIG", "Music", 200},
      {"config", "MUSIC", 200},
      {"Config", "negative", -17},
      {"CONFIG", "Words", 12},
      {"CONFIG", "Empty", 0},
      {"CONFIG", "Missing", 42},
      {"NOPE", "Music", 42},
      {"OTHER", "Late", 5},
      // A key standing only in a later section is not found from an earlier one.
      {"CONFIG", "Late", 42},
  };
  for (const IntCase& c : ints) EXPECT_EQ(p.GetInt(c.section, c.key, 42), c.expected) << c.section << "/" << c.key;

  // Values come back trimmed and in upper case; line ends are not part of them.
  EXPECT_EQ(p.GetString("CONFIG", "Name", "x"), "OLAF LE ROUGE");
  // A default is returned just as given, without the upper case applied to values from the file.
  EXPECT_EQ(p.GetString("CONFIG", "Missing", "Default kept"), "Default kept");
}

TEST_F(ParserTest, SecondLookupUsesTheCachedSection) {
  CParser p;
  ASSERT_TRUE(p.Open(WriteFile("[A]\nx=1\n[B]\ny=2\nz=3\n")));
  EXPECT_EQ(p.GetInt("B", "y", 0), 2);
  EXPECT_EQ(p.SectionScans(), 1);
  EXPECT_EQ(p.GetInt("B", "z", 0), 3);
  // z was not asked for before, yet no new scan is needed: the whole section was kept, not just
  // the key looked up.
  EXPECT_EQ(p.SectionScans(), 1);
  EXPECT_EQ(p.CachedSections(), 1u);
  EXPECT_EQ(p.ForgetSection("b"), 1);
  EXPECT_EQ(p.ForgetSection("b"), 0);
  EXPECT_EQ(p.GetInt("B", "z", 0), 3);
  // After ForgetSection the section has to be found in the file again, which raises the count to
  // 2.
  EXPECT_EQ(p.SectionScans(), 2);
}

TEST_F(ParserTest, StartFromLastSection) {
  CParser p;
  // With this flag a search does not return to the top of the file, so sections must be asked for
  // in file order.
  ASSERT_TRUE(p.Open(WriteFile("[A]\nx=1\n[B]\ny=2\n"), true));
  EXPECT_EQ(p.GetInt("B", "y", 0), 2);
  // Searching on from B's position, A is never reached again.
  EXPECT_EQ(p.GetInt("A", "x", 0), 0);
}

TEST_F(ParserTest, OddLinesAndDamagedText) {
  CParser p;
  ASSERT_TRUE(
      p.Open(WriteFile("garbage line\n[broken\n[ S ]\r\nnoequals\r\nk==v\r\nx=[not a section]\r\n"
                       "y = 7\r\n\x01\xFF\xFE=9\n[T]\nlast=")));
  // The line is split at its first '=', so "k==v" has the value "=v", given back in upper case.
  // The blanks in "[ S ]" are not part of the section name.
  EXPECT_EQ(p.GetString("S", "k", "-"), "=V");
  // y stands after "x=[not a section]", so finding it shows that a bracket inside a value does not
  // end the section.
  EXPECT_EQ(p.GetInt("S", "y", 0), 7);
  EXPECT_EQ(p.GetString("S", "\x01\xFF\xFE", "-"), "9");
  EXPECT_EQ(p.GetString("T", "last", "-"), "");
  EXPECT_EQ(p.GetInt("T", "last", 3), 0);
  EXPECT_EQ(p.GetInt("S", "huge", 1), 1);
}

TEST_F(ParserTest, HugeNumbersClamp) {
  CParser p;
  ASSERT_TRUE(p.Open(WriteFile("[N]\nbig=99999999999999\nsmall=-99999999999999\n")));
  EXPECT_EQ(p.GetInt("N", "big", 0), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, so the smallest int has no
  // plain literal.
  EXPECT_EQ(p.GetInt("N", "small", 0), -2147483647 - 1);
}

TEST_F(ParserTest, MissingFileKeepsDefaults) {
  CParser p;
  EXPECT_FALSE(p.Open(dir_ / "none.ini"));
  EXPECT_FALSE(p.IsLoaded());
  EXPECT_EQ(p.GetInt("CONFIG", "Music", 9), 9);
  EXPECT_EQ(p.GetString("CONFIG", "Music", "d"), "d");
}

TEST_F(ParserTest, ReopenReplacesTheFile) {
  CParser p;
  ASSERT_TRUE(p.Open(WriteFile("[A]\nx=1\n")));
  EXPECT_EQ(p.GetInt("A", "x", 0), 1);
  // Path and section are the same as before, so a section kept from the first Open would still
  // answer 1.
  ASSERT_TRUE(p.Open(WriteFile("[A]\nx=2\n")));
  EXPECT_EQ(p.GetInt("A", "x", 0), 2);
  p.Close();
  EXPECT_EQ(p.GetInt("A", "x", 5), 5);
}

TEST(ParserTrim, Flags) {
  EXPECT_EQ(CParser::TrimValue(" \ta b \r\n", 1), "a b \r\n");
  EXPECT_EQ(CParser::TrimValue(" \ta b \r\n", 2), " \ta b");
  EXPECT_EQ(CParser::TrimValue(" \ta b \r\n", 3), "a b");
  // Bit 1 trims the front, bit 2 the end, and 3 does both. 4 also takes out blanks inside the
  // text, so "a b" becomes "ab".
  EXPECT_EQ(CParser::TrimValue(" \ta b \r\n", 4), "ab");
}

}  // namespace
