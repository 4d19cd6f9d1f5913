/*
 * Checks the parser of STRING: entries and the table of numbered strings that it fills. The
 * constructor does the parsing, so a LogCapture must exist before the table in order to see its
 * boxes and warnings. Strings are then fetched by index, by a caption such as "_12", or into a
 * fixed buffer; an absent string gives 0 and leaves the output as it was. The last test uses the
 * process-wide table behind ResolveCaption.
 */
#include <gtest/gtest.h>

#include "data/ExternalStrings.h"
#include "data/MessageBoxes.h"
#include "tests/data/LogCapture.h"

namespace {

using data::CExternalStrings;

// The marker is put in s first and returned inside the absent text, so "<absent:<unset>>" proves
// both that the lookup failed and that it did not write to s.
std::string Get(const CExternalStrings& t, int n) {
  std::string s = "<unset>";
  return t.GetString(n, s) ? s : "<absent:" + s + ">";
}

TEST(ExternalStrings, ReadsEntriesInAnyOrderWithNewLines) {
  testsupport::LogCapture log;
  CExternalStrings t(
      "STRING: 3 \"A|B\"\r\n"
      "STRING:\t0 \"z\xE9ro\" trailing words ignored\n"
      "STRING:\n2 \"\"\n");
  // Entries 3, 0 and 2 are defined and 1 is not. The bar in "A|B" becomes a new line, and an empty
  // pair of quotes is an entry, not an absent one.
  EXPECT_EQ(t.EntryCount(), 3);
  EXPECT_EQ(t.LargestIndex(), 3);
  EXPECT_EQ(Get(t, 3), "A\nB");
  EXPECT_EQ(Get(t, 0), "z\xE9ro");
  EXPECT_EQ(Get(t, 2), "");
  EXPECT_TRUE(log.Quiet());
}

TEST(ExternalStrings, IndexesOutsideOrUndefinedAreAbsent) {
  CExternalStrings t("STRING: 0 \"a\" STRING: 2 \"c\"");
  EXPECT_EQ(t.LargestIndex(), 2);
  EXPECT_EQ(Get(t, 0), "a");
  EXPECT_EQ(Get(t, 2), "c");
  // 1 lies inside the range but no entry defines it: absent, out untouched.
  EXPECT_EQ(Get(t, 1), "<absent:<unset>>");
  EXPECT_EQ(Get(t, 3), "<absent:<unset>>");
  EXPECT_EQ(Get(t, -1), "<absent:<unset>>");
  char buffer[4] = {'x', 'y', 'z', 0};
  EXPECT_EQ(t.CopyString(1, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "xyz");
}

TEST(ExternalStrings, LaterEntryWinsForARepeatedIndex) {
  CExternalStrings t("STRING: 7 \"first\" STRING: 7 \"second\"");
  EXPECT_EQ(Get(t, 7), "second");
}

TEST(ExternalStrings, CaptionsAndCopies) {
  CExternalStrings t("STRING: 0 \"zero\" STRING: 12 \"douze\" STRING: 1 \"0123456789\"");
  std::string s;
  EXPECT_EQ(t.GetCaptionString("_12", s), 1);
  EXPECT_EQ(s, "douze");
  // An underscore with no digits reads as index 0, and digits end at the first other character, so
  // "_12abc" is 12.
  EXPECT_EQ(t.GetCaptionString("_", s), 1);
  EXPECT_EQ(s, "zero");
  EXPECT_EQ(t.GetCaptionString("_12abc", s), 1);
  EXPECT_EQ(s, "douze");
  s = "keep";
  EXPECT_EQ(t.GetCaptionString("12", s), 0);
  EXPECT_EQ(t.GetCaptionString("", s), 0);
  EXPECT_EQ(t.GetCaptionString("_99999999999", s), 0);
  EXPECT_EQ(s, "keep");

  // Room for four characters and the zero: a long string is cut and the copy still counts as done.
  // Only a size of 0, which has no room even for the zero, gives 0.
  char small[5];
  EXPECT_EQ(t.CopyString(1, small, sizeof small), 1);
  EXPECT_STREQ(small, "0123");
  char exact[11];
  EXPECT_EQ(t.CopyString(1, exact, sizeof exact), 1);
  EXPECT_STREQ(exact, "0123456789");
  EXPECT_EQ(t.CopyCaptionString("_12", small, sizeof small), 1);
  EXPECT_STREQ(small, "douz");
  EXPECT_EQ(t.CopyString(1, small, 0), 0);
}

struct BadCase {
  const char* text;
  const char* box;
};

// Each syntax error shows one box and leaves the table empty.
TEST(ExternalStrings, SyntaxErrorsEmptyTheTable) {
  // The number in brackets counts entries, not indexes: index 5 in the first case is entry 1.
  // 4294967296 would become 0 in 32 bits and 3000000000 is above the largest int, so both must be
  // refused rather than wrapped.
  const BadCase cases[] = {
      {"STRING: 5 no quotes here", "External Strings (1): missing string..."},
      {"STRING: 1 \"a\" STRING: 2 \"unterminated", "External Strings (2): no matching quote found..."},
      {"STRING: x \"a\"", "External Strings: missing string idx..."},
      {"STRING: 1 \"a\" STRING:", "External Strings: missing string idx..."},
      {"STRING: 1 \"a\" STRING: 4294967296 \"big\"", "External Strings (2): out of range idx..."},
      {"STRING: 1 \"a\" STRING: 3000000000 \"big\"", "External Strings (2): out of range idx..."},
  };
  for (const BadCase& c : cases) {
    // A fresh capture for each case, so that the count of one box holds for that case alone.
    testsupport::LogCapture log;
    CExternalStrings t(c.text);
    ASSERT_EQ(log.boxes.size(), 1u) << c.text;
    EXPECT_EQ(log.boxes[0].text, c.box) << c.text;
    EXPECT_EQ(log.boxes[0].icon, platform::MbIcon::Error);
    EXPECT_TRUE(log.AnyWarningHas("INTERF.CFG")) << c.text;
    EXPECT_EQ(t.EntryCount(), 0);
    EXPECT_EQ(t.LargestIndex(), -1);
    std::string s;
    // In several cases entry 1 was well formed and came before the error, yet it is gone too.
    EXPECT_EQ(t.GetString(1, s), 0);
  }
}

TEST(ExternalStrings, ErrorBoxCarriesTheProgramsName) {
  const std::string before = App_GetName();
  App_SetName("Orlo Editor");
  testsupport::LogCapture log;
  CExternalStrings t("STRING: 5 no quotes here");
  // The name is shared by the whole process, so it is put back before the ASSERT, which may leave
  // the test early.
  App_SetName(before);
  ASSERT_EQ(log.boxes.size(), 1u);
  EXPECT_EQ(log.boxes[0].caption, "Orlo Editor");
  EXPECT_EQ(log.boxes[0].icon, platform::MbIcon::Error);
}

// The index is the largest int, so storage must grow with the entries and not with the largest
// index.
TEST(ExternalStrings, HugeIndexCostsNoTable) {
  CExternalStrings t("STRING: 2147483647 \"last\"");
  EXPECT_EQ(Get(t, 2147483647), "last");
  EXPECT_EQ(Get(t, 5), "<absent:<unset>>");
}

TEST(ExternalStrings, EmptyOrEntrylessTextGivesEmptyTable) {
  testsupport::LogCapture log;
  CExternalStrings a("");
  CExternalStrings b("no entries at all\n\x01\xFF");
  EXPECT_EQ(a.LargestIndex(), -1);
  EXPECT_EQ(b.EntryCount(), 0);
  EXPECT_TRUE(log.Quiet());
}

TEST(ExternalStrings, GlobalTableResolvesCaptions) {
  data::SetExternalStrings(std::make_unique<CExternalStrings>("STRING: 4 \"Quitter\""));
  // A caption that cannot be resolved comes back unchanged: an unknown number, an underscore that
  // is not first, or no table at all.
  EXPECT_EQ(data::ResolveCaption("_4"), "Quitter");
  EXPECT_EQ(data::ResolveCaption("_5"), "_5");
  EXPECT_EQ(data::ResolveCaption("a_4"), "a_4");
  // Clears the shared table so that later tests do not find this one's string.
  data::SetExternalStrings(nullptr);
  EXPECT_EQ(data::ResolveCaption("_4"), "_4");
}

}  // namespace
