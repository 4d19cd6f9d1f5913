/*
 * Loads message tables from text built with CMsgTableWriter or typed by hand, then reads them back
 * through the getters. The current section decides how an entry line is understood: orders and
 * general numbers pick a slot, while build entries are appended and need the name callbacks to
 * turn words into ids. Bad entries are mostly dropped in silence, and the two limits that do
 * report are watched through LogCapture. Getters answer an empty text or 0 for what was not
 * filled.
 */
#include <gtest/gtest.h>

#include <array>

#include "data/InterfaceMsgTable.h"
#include "data/MsgTableWriter.h"
#include "data/TextFormat.h"
#include "tests/data/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using data::CInterfaceMsgTable;

// Names as the type database gives them: creatures CREATURE_001.., item short
// names for a few codes.
data::MsgTableNames TestNames() {
  data::MsgTableNames names;
  names.typeName = [](int id) -> std::string_view {
    // The callback hands out views into these strings, so the array has to outlive the call;
    // static also builds it just once.
    static const std::array<std::string, 60> table = [] {
      std::array<std::string, 60> t;
      t[0] = "INERTE_OBET";
      for (int i = 1; i < 60; ++i) {
        char buf[16];
        // Number 33 is left out, so from index 33 on the name runs one ahead of the id: id 33 is
        // CREATURE_034. The build test looks that entry up as 33.
        std::snprintf(buf, sizeof buf, "CREATURE_%03d", i <= 32 ? i : i + 1);
        t[i] = buf;
      }
      return t;
    }();
    return id >= 0 && id < 60 ? std::string_view(table[id]) : std::string_view();
  };
  names.itemShortName = [](int code) -> std::string_view {
    switch (code) {
      case 0:
        return "__";
      case 1:
        return "MA";
      case 2:
        return "EP";
      case 109:
        return "BEBE";  // beyond the codes the table looks at
      default:
        return "";
    }
  };
  return names;
}

class MsgTableTest : public ::testing::Test {
 protected:
  void Load(const std::string& text) { table_.LoadText(text, names_); }
  data::MsgTableNames names_ = TestNames();
  CInterfaceMsgTable table_;
};

TEST_F(MsgTableTest, SectionsOrdersAndEntries) {
  data::CMsgTableWriter w;
  w.Comment("header: a comment with a colon");
  w.Line("a line without colon is ignored");
  w.Line("DEFAUT: before any section");
  w.Section("aucune_selection");
  ASSERT_TRUE(w.Entry("DEFAUT", "CurDef", "Rien"));
  // Just the first word, "CurCre", becomes the name. The text literal is split because a hex
  // escape takes in as many hex digits as follow, and the 'a' of "ature" would be read as part of
  // \xE9.
  ASSERT_TRUE(w.Entry("creature", "CurCre extra words",
                      "Une cr\xE9"
                      "ature"));
  w.Section("ORDRE_DEFAUT");
  ASSERT_TRUE(w.Entry("ATTAQUER", "W1 W2", "T"));
  // The first entry for an order wins, so "W1" and "T" must survive this line.
  ASSERT_TRUE(w.Entry("ATTAQUER", "Second", "ignored"));
  ASSERT_TRUE(w.Entry("DEFAUT", "never", "never"));
  ASSERT_TRUE(w.Entry("???", "Code4", "quatre"));
  ASSERT_TRUE(w.Entry("UNKNOWN_ORDER", "x", "x"));
  w.Line("  // a comment:   with colon");
  w.Section("Ordre_Interface");
  // The number in brackets counts from 1, so (2) fills variant index 1. Both words are kept apart,
  // as S2a and S2b.
  ASSERT_TRUE(w.Entry("STOP(2)", "S2a S2b", "stop 2"));
  ASSERT_TRUE(w.Entry("STOP", "S1", "stop 1"));
  ASSERT_TRUE(w.Entry("STOP(3)", "S3", "ignored: variant 0 is filled"));
  // A 3 falls back to the first variant. STOP(3) above found that slot taken and was ignored,
  // while AVANCER has it free and so fills index 0.
  ASSERT_TRUE(w.Entry("AVANCER (3)", "A3", "avancer"));
  // An unknown section has to switch the previous one off, or the entry below would land in
  // Ordre_Interface.
  w.Section("NOWHERE");
  ASSERT_TRUE(w.Entry("0", "x", "dropped"));
  w.Section("GENERAL");
  ASSERT_TRUE(w.Entry("15", "7", "Le clan %s attaque"));
  ASSERT_TRUE(w.Entry("-1", "1", "dropped"));
  // Without a closing quote the text runs to the end of the line. The line after it has no quote
  // at all and leaves an empty text and the value 0.
  w.Line("3: 12 \"only one quote");
  w.Line("4:    lone words   ");
  Load(w.Text());

  EXPECT_EQ(table_.GetNoSelectionName(0), "CurDef");
  EXPECT_EQ(table_.GetNoSelectionText(0), "Rien");
  EXPECT_EQ(table_.GetNoSelectionName(1), "CurCre");
  EXPECT_EQ(table_.GetNoSelectionText(1),
            "Une cr\xE9"
            "ature");
  EXPECT_EQ(table_.GetNoSelectionName(2), "");
  EXPECT_EQ(table_.GetNoSelectionName(3), "");

  EXPECT_EQ(table_.GetDefaultOrderName(5), "W1");
  EXPECT_EQ(table_.GetDefaultOrderText(5), "T");
  EXPECT_EQ(table_.GetDefaultOrderName(0), "");  // DEFAUT can never be filled
  EXPECT_EQ(table_.GetDefaultOrderName(4), "Code4");
  EXPECT_EQ(table_.GetDefaultOrderName(38), "");
  EXPECT_EQ(table_.GetDefaultOrderName(-1), "");

  EXPECT_EQ(table_.GetInterfaceOrderWord(2, 1, 0), "S2a");
  EXPECT_EQ(table_.GetInterfaceOrderWord(2, 1, 1), "S2b");
  EXPECT_EQ(table_.GetInterfaceOrderText(2, 1), "stop 2");
  EXPECT_EQ(table_.GetInterfaceOrderWord(2, 0, 0), "S1");
  EXPECT_EQ(table_.GetInterfaceOrderText(2, 0), "stop 1");
  EXPECT_EQ(table_.GetInterfaceOrderWord(1, 0, 0), "A3");
  EXPECT_EQ(table_.GetInterfaceOrderWord(2, 2, 0), "");
  EXPECT_EQ(table_.GetInterfaceOrderWord(2, 0, 2), "");

  EXPECT_EQ(table_.GetGeneralValue(15), 7);
  EXPECT_EQ(data::FormatText(table_.GetGeneralText(15), {"Olaf"}), "Le clan Olaf attaque");
  EXPECT_EQ(table_.GetGeneralText(3), "only one quote");
  EXPECT_EQ(table_.GetGeneralValue(3), 12);
  EXPECT_EQ(table_.GetGeneralText(4), "");
  EXPECT_EQ(table_.GetGeneralValue(4), 0);
  EXPECT_EQ(table_.GetGeneralValue(16), 0);
  EXPECT_EQ(table_.GetGeneralText(0), "");
}

TEST_F(MsgTableTest, BuildEntriesAndTheirLimit) {
  testsupport::LogCapture log;
  data::CMsgTableWriter w;
  w.Section("CONSTRUIRE");
  ASSERT_TRUE(w.Entry("CREATURE_001(EP)", "",
                      "Guerrier \xE0 l'\xE9p\xE9"
                      "e"));
  // Type and item names are matched without regard to case: this is id 2 with item code 1.
  ASSERT_TRUE(w.Entry("creature_002(ma)", "", "Ouvrier"));
  ASSERT_TRUE(w.Entry("CREATURE_002(BEBE)", "", "unknown item code: dropped"));
  ASSERT_TRUE(w.Entry("NOBODY(EP)", "", "unknown type: dropped"));
  ASSERT_TRUE(w.Entry("CREATURE_003", "", "no item: dropped"));
  // Two entries are stored so far, as the three dropped ones take no slot. These six bring the
  // count to the limit of 8, and repeated pairs count like others.
  for (int i = 3; i <= 8; ++i) ASSERT_TRUE(w.Entry("CREATURE_034(__)", "", "more " + std::to_string(i)));
  ASSERT_TRUE(w.Entry("CREATURE_005(EP)", "", "ninth: dropped"));
  Load(w.Text());

  EXPECT_EQ(table_.BuildCount(), 8);
  EXPECT_EQ(table_.GetBuildText(1, 2),
            "Guerrier \xE0 l'\xE9p\xE9"
            "e");
  EXPECT_EQ(table_.GetBuildText(2, 1), "Ouvrier");
  EXPECT_EQ(table_.GetBuildText(33, 0), "more 3");  // first match of a repeated pair
  EXPECT_EQ(table_.GetBuildText(5, 2), "");
  // The single box comes from the ninth entry; unknown types, unknown items and a missing item
  // raise none.
  ASSERT_EQ(log.boxes.size(), 1u);
  EXPECT_EQ(log.boxes[0].text, "Trop de valeurs dans la section \"CONSTRUIRE\" (8 max).");
  EXPECT_EQ(log.boxes[0].caption, "SCR_MSG.CFG");
  EXPECT_EQ(log.boxes[0].icon, platform::MbIcon::Warning);
}

TEST_F(MsgTableTest, GeneralNumberLimit) {
  testsupport::LogCapture log;
  // Slots run from 0 to 15, so 15 is the last one accepted and 16 is the first to be reported.
  Load("SECTION: GENERAL\n15: 1 \"ok\"\n16: 1 \"too far\"\n");
  EXPECT_EQ(table_.GetGeneralText(15), "ok");
  ASSERT_EQ(log.boxes.size(), 1u);
  EXPECT_EQ(log.boxes[0].text, "Valeur incorrect dans la section \"GENERAL\" (16 max).");
  EXPECT_TRUE(log.AnyWarningHas("SCR_MSG.CFG"));
}

TEST_F(MsgTableTest, HugeVariantNumbersMeanTheFirstVariant) {
  Load(
      "SECTION: ORDRE_INTERFACE\nSTOP(-99999999999): a \"min\"\nAVANCER(99999999999): b \"max\"\n"
      "AVANCER(2): c \"second\"\n");
  // Numbers too large for 32 bits must not wrap to some other variant. Both go to index 0, and a
  // plain 2 still reaches index 1.
  EXPECT_EQ(table_.GetInterfaceOrderText(2, 0), "min");
  EXPECT_EQ(table_.GetInterfaceOrderText(1, 0), "max");
  EXPECT_EQ(table_.GetInterfaceOrderText(1, 1), "second");
}

TEST_F(MsgTableTest, BuildEntriesNeedTheNames) {
  // Default-made names carry no callbacks, so the reader has to cope with empty functions and
  // store nothing.
  data::MsgTableNames none;
  table_.LoadText("SECTION: CONSTRUIRE\nCREATURE_001(EP): \"x\"\n", none);
  EXPECT_EQ(table_.BuildCount(), 0);
}

TEST_F(MsgTableTest, BinaryAndDamagedLinesDoNotHurt) {
  testsupport::LogCapture log;
  std::string text = "SECTION: ORDRE_DEFAUT\n\x01\x02:\x03\nSTOP: \"\n:\n::::\n(:)\nSTOP(:x\n";
  text += std::string(100000, 'A') + ":" + std::string(100000, '"') + "\n";
  text += "junk";
  // The zero byte sits in the middle of the text, so the loader must go by length: the AVANCER
  // line after it still has to load.
  text.push_back('\0');
  text += "line:\nAVANCER: w \"t\"";
  Load(text);
  EXPECT_EQ(table_.GetDefaultOrderText(2), "");
  EXPECT_EQ(table_.GetDefaultOrderName(1), "w");
  EXPECT_TRUE(log.Quiet());
}

TEST(MsgTableStatics, Lookups) {
  EXPECT_EQ(CInterfaceMsgTable::FindSection("general"), 4);
  EXPECT_EQ(CInterfaceMsgTable::FindSection("GENERALE"), -1);
  EXPECT_EQ(CInterfaceMsgTable::FindOrder("lancer_sort"), 35);
  EXPECT_EQ(CInterfaceMsgTable::FindOrder("???"), 4);
  EXPECT_EQ(CInterfaceMsgTable::FindOrder("DEFAUT"), 0);
  EXPECT_EQ(CInterfaceMsgTable::FindOrder("X"), -1);
  EXPECT_EQ(CInterfaceMsgTable::OrderName(33), "SOUMETTRE");

  std::string name, param;
  // The split is at the first '(' and the last ')', which leaves the inner brackets in the
  // parameter. With ')' ahead of '(' there is no parameter, and the name is the whole input.
  EXPECT_TRUE(CInterfaceMsgTable::SplitNameParam("STOP (2) (x)", name, param));
  EXPECT_EQ(name, "STOP");
  EXPECT_EQ(param, "2) (x");
  EXPECT_FALSE(CInterfaceMsgTable::SplitNameParam("STOP)(", name, param));
  EXPECT_EQ(name, "STOP)(");

  auto e = CInterfaceMsgTable::SplitEntry("  W1   W2 W3  \"a \"q\" b\" tail");
  EXPECT_EQ(e.firstWord, "  W1   W2 W3");  // a blank at position 0: all words are the first word
  EXPECT_EQ(e.otherWords, "");
  e = CInterfaceMsgTable::SplitEntry("W1   W2 W3  \"a \"q\" b\" tail");
  EXPECT_EQ(e.firstWord, "W1");
  EXPECT_EQ(e.otherWords, "W2 W3");
  // The quoted part reaches from the first quote to the last, so inner quotes stay in and the tail
  // after the last one is dropped.
  EXPECT_EQ(e.quotedText, "a \"q\" b");
}

TEST(MsgTableFile, LoadsFromTheInstallFolderAndMissingFileIsQuiet) {
  testsupport::TempDir dir;
  testsupport::LogCapture log;
  CInterfaceMsgTable table;
  table.Load(dir.path(), TestNames());
  EXPECT_EQ(table.GetDefaultOrderName(2), "");
  std::filesystem::create_directories(dir / "SYSTEM");
  data::CMsgTableWriter w;
  w.Section("ORDRE_DEFAUT");
  ASSERT_TRUE(w.Entry("STOP", "CurStop", "Arr\xEAter"));
  ASSERT_TRUE(w.Write(dir / "SYSTEM" / "scr_msg.cfg"));
  table.Load(dir.path(), TestNames());
  EXPECT_EQ(table.GetDefaultOrderText(2), "Arr\xEAter");
  // Loading again replaces the table; a missing file leaves it alone.
  data::CMsgTableWriter other;
  other.Section("ORDRE_DEFAUT");
  ASSERT_TRUE(other.Entry("AVANCER", "CurMove", "Avancer"));
  ASSERT_TRUE(other.Write(dir / "SYSTEM" / "scr_msg.cfg"));
  table.Load(dir.path(), TestNames());
  // STOP is not in the new file, and its old text must be gone: entries are not merged over the
  // earlier load.
  EXPECT_EQ(table.GetDefaultOrderText(2), "");
  EXPECT_EQ(table.GetDefaultOrderText(1), "Avancer");
  std::filesystem::remove(dir / "SYSTEM" / "scr_msg.cfg");
  table.Load(dir.path(), TestNames());
  EXPECT_EQ(table.GetDefaultOrderText(1), "Avancer");
  EXPECT_TRUE(log.Quiet());
}

}  // namespace
