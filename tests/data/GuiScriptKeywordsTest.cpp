// The keyword table of the GUI script: its numbering is the reader's, the
// writer spells every keyword it writes from it, and a text holding any value
// keyword is refused (the reader finds a line's keyword anywhere in it).

#include <gtest/gtest.h>

#include <string>

#include "data/GuiScriptKeywords.h"
#include "data/GuiScriptWriter.h"

using namespace data;

TEST(GuiScriptKeywords, RowsAreInTheReadersNumbering) {
  const auto rows = GuiKeywords();
  ASSERT_EQ(rows.size(), size_t(GuiKw::Count));
  EXPECT_EQ(kGuiSectionCount, 37);
  EXPECT_EQ(kGuiValueCount, 18);
  // A row's index has to equal its id, so a lookup by GuiKw and a walk over the rows meet the same
  // keyword. A row put in the middle without its enum value fails here with the word printed.
  for (size_t i = 0; i < rows.size(); ++i) {
    const GuiKeyword& k = rows[i];
    EXPECT_EQ(size_t(k.id), i) << k.word;
    EXPECT_LE(k.lo, k.hi) << k.word;
    EXPECT_NE(k.blocks, 0) << k.word;
    if (k.form == GuiForm::Section) {
      EXPECT_EQ(GuiSectionNumber(k.id), int(i)) << k.word;
      EXPECT_EQ(k.word.back(), ':') << k.word;
    } else if (k.id != GuiKw::String) {
      // Value numbers start again at 0 from kGuiFirstValue, so row kGuiFirstValue + 3 is value 3.
      // String is kept out of both branches, so it is held to neither numbering nor to an ending
      // sign.
      EXPECT_EQ(GuiValueNumber(k.id), int(i) - kGuiFirstValue) << k.word;
      EXPECT_EQ(k.word.back(), '=') << k.word;
    }
  }
  EXPECT_EQ(GuiWord(GuiKw::Base), "BASE:");
  EXPECT_EQ(GuiWord(GuiKw::Num), "NUM:");
  EXPECT_EQ(GuiWord(GuiKw::ValuePos), "POS=");
  EXPECT_EQ(GuiWord(GuiKw::ValueVal), "VAL=");
  // An id of the wrong kind gives -1 rather than a number from the other range. The refusal test
  // below relies on this to skip rows that are not values.
  EXPECT_EQ(GuiSectionNumber(GuiKw::ValuePos), -1);
  EXPECT_EQ(GuiValueNumber(GuiKw::Base), -1);
  EXPECT_EQ(GuiSetName(3), "CONSTRUCTION");
  EXPECT_EQ(GuiSetName(4), "");
  EXPECT_EQ(GuiBlockOpener(GuiBlock::RichText), "#DEF_RT_");
}

TEST(GuiScriptKeywords, TheWriterSpellsEveryKeywordItWritesFromTheTable) {
  CGuiScriptWriter w(false);
  CGuiScriptWriter::ButtonSet set;
  set.name = std::string(GuiSetName(2));
  set.max = 1, set.y = {1, 2, 3}, set.points = {{4, 5}};
  CGuiScriptWriter::ButtonEntry e;
  e.section = "STOP", e.pos = 0, e.icon = "I", e.tooltip = "T", e.button = {{"A", "B"}}, e.cursor = {{"C", "D"}};
  set.entries = {e};
  CGuiScriptWriter::StyledText t;
  t.colours = {{1, 2, 3}}, t.bodyLines = {"x"};
  ASSERT_TRUE(w.AddButtonSet(set));
  ASSERT_TRUE(w.AddStyledTexts(0, {t}));
  ASSERT_TRUE(w.AddStrings({{1, "s"}}));
  ASSERT_TRUE(w.AddPaths({{0, "P"}}));
  ASSERT_TRUE(w.AddReferences({{0, false, "V", 0}, {1, true, "", 5}}));
  const std::string& text = w.Text();
  EXPECT_EQ(text.rfind(kGuiScriptMagic, 0), 0u);
  for (GuiBlock b : {GuiBlock::ButtonSet, GuiBlock::RichText, GuiBlock::Strings, GuiBlock::Paths, GuiBlock::References})
    EXPECT_NE(text.find(GuiBlockOpener(b)), std::string::npos) << GuiBlockKind(b);
  // The reader takes these two but nothing writes them; the entry sections
  // are the caller's words.
  for (const GuiKeyword& k : GuiKeywords()) {
    if (k.id == GuiKw::ValueNombre || k.id == GuiKw::ValueBatiments) continue;
    // The comparison is for equality, so a section whose blocks value is anything but
    // kGuiButtonSet alone is still looked for.
    if (k.form == GuiForm::Section && k.blocks == kGuiButtonSet && k.id != GuiKw::Base && k.id != GuiKw::Positions)
      continue;
    // The leading line end demands the keyword at the start of a line, so a longer word that
    // merely ends in "POS=" cannot satisfy the check.
    EXPECT_NE(text.find("\n" + std::string(k.word)), std::string::npos) << k.word;
  }
}

TEST(GuiScriptKeywords, TextsHoldingAValueKeywordAreRefused) {
  for (const GuiKeyword& k : GuiKeywords()) {
    if (GuiValueNumber(k.id) < 0) continue;
    // A fresh writer per keyword ties LastError to this one refusal.
    CGuiScriptWriter w;
    EXPECT_FALSE(w.AddPaths({{0, "a" + std::string(k.word) + "b"}})) << k.word;
    EXPECT_NE(w.LastError().find(k.word), std::string::npos) << w.LastError();
  }
}
