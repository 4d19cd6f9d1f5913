// Every keyword of the table, written by the writer and read back by the
// reader: a keyword the two spelled or numbered differently would fail here.
// The switch has no default so that a new keyword cannot go untested.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/GuiScriptKeywords.h"
#include "data/GuiScriptWriter.h"
#include "tests/data/LogCapture.h"
#include "ui/GuiScript.h"

namespace {

using data::CGuiScriptWriter;
using data::GuiKw;
using data::GuiWord;

// The same number picks the set's name for the writer and finds the set in the reader, so a name
// list and a reader that number the sets differently fail together here.
constexpr int kSet = 1;

// BASE and POSITIONS belong to the button-set block too, but they hold the set's own limits and
// points. Counting them as entries would shift the index of the entries after them.
bool IsEntrySection(const data::GuiKeyword& k) {
  return k.form == data::GuiForm::Section && k.blocks == data::kGuiButtonSet && k.id != GuiKw::Base &&
         k.id != GuiKw::Positions;
}

std::string N(std::string_view prefix, size_t i) { return std::string(prefix) + std::to_string(i); }

}  // namespace

TEST(GuiScript, EveryKeywordOfTheTableRoundTrips) {
  // One entry per entry section, in table order; POS runs backwards so that
  // it differs from the entry's index.
  std::vector<GuiKw> entries;
  // The place of a keyword in this list is its entry number in the loaded set; the section cases
  // below search the list again to get that number back.
  for (const data::GuiKeyword& k : data::GuiKeywords())
    if (IsEntrySection(k)) entries.push_back(k.id);
  const int max = static_cast<int>(entries.size());
  CGuiScriptWriter::ButtonSet set;
  set.name = std::string(data::GuiSetName(kSet));
  set.max = max;
  set.y = {11, 22, 33};
  for (int i = 0; i < max; ++i) {
    // X and y start 100 apart, so swapped coordinates cannot pass.
    set.points.push_back({unsigned(i), unsigned(100 + i)});
    CGuiScriptWriter::ButtonEntry e;
    const std::string_view word = GuiWord(entries[i]);
    // The table's word carries its closing character, which the writer's section name goes
    // without.
    e.section = std::string(word.substr(0, word.size() - 1));
    // With 30 entries, entry 0 would get POS 29 and entry 29 POS 0, so using the entry number in
    // place of POS gives a wrong point.
    e.pos = max - 1 - i;
    // Letter plus entry number makes each text unique, so a value stored in the wrong field or the
    // wrong entry shows up.
    e.icon = N("I", i), e.tooltip = N("T", i);
    e.button = {{N("B", i), N("b", i)}};
    e.cursor = {{N("C", i), N("c", i)}};
    set.entries.push_back(e);
  }
  CGuiScriptWriter::StyledText first, second;
  first.colours = {{1, 2, 3}, {4, 5, 6}};
  first.fontFace = "Face", first.fontSize = 12, first.fontStyle = "BOLD ITALIC";
  first.inter = 3, first.color = 4, first.room = 5;
  first.bodyLines = {"<b>x", "y"};
  // The second text has its own INTER and body, so that fields landing in the first record are
  // noticed.
  second.inter = 7, second.bodyLines = {"z"};

  CGuiScriptWriter w(false);
  ASSERT_TRUE(w.AddButtonSet(set)) << w.LastError();
  ASSERT_TRUE(w.AddStyledTexts(0, {first, second})) << w.LastError();
  ASSERT_TRUE(w.AddStrings({{7, "seven"}})) << w.LastError();
  ASSERT_TRUE(w.AddPaths({{3, "Maps"}})) << w.LastError();
  ASSERT_TRUE(w.AddReferences({{4, false, "ext", 0}, {5, true, "", 42}})) << w.LastError();
  // Nothing writes these two; the reader takes them and ignores the line,
  // and being earlier in the table they win over the IDX on the same line.
  w.AddLine(data::GuiBlockOpener(data::GuiBlock::References) + "X");
  w.AddLine(GuiWord(GuiKw::Alpha));
  // Number 6 is used by no other reference. The two lines further down would turn it into 60 or 61
  // if their IDX part were obeyed.
  w.AddLine(std::string(GuiWord(GuiKw::ValueIdx)) + "6");
  w.AddLine(std::string(GuiWord(GuiKw::ValueVal)) + "\"six\"");
  w.AddLine(std::string(GuiWord(GuiKw::ValueNombre)) + std::string(GuiWord(GuiKw::ValueIdx)) + "60");
  w.AddLine(std::string(GuiWord(GuiKw::ValueBatiments)) + std::string(GuiWord(GuiKw::ValueIdx)) + "61");
  w.AddLine(data::kGuiBlockEnd);

  // Made before the load so that it catches what the load reports.
  testsupport::LogCapture log;
  ui::CGuiScript s("INTERF.CFG");
  ASSERT_EQ(s.LoadText(w.Text()), 1);
  EXPECT_TRUE(log.Quiet());

  // The added newline lets the search below ask for a keyword at the start of a line and still
  // find one on the very first line.
  const std::string text = "\n" + w.Text();
  for (const data::GuiKeyword& k : data::GuiKeywords()) {
    SCOPED_TRACE(std::string(k.word));
    EXPECT_NE(text.find("\n" + std::string(k.word)), std::string::npos);
    std::optional<std::string> a, b;
    uint32_t x = 0, y = 0;
    int kind = -1, number = 0;
    std::string ref;
    switch (k.id) {
      case GuiKw::Base:
      case GuiKw::ValueMax:
        // BASE opens the section that MAX stands in, so the capacity proves both words at once.
        EXPECT_EQ(s.GetSetCapacity(kSet), max);
        break;
      case GuiKw::ValueY: {
        int out[3] = {};
        ASSERT_TRUE(s.GetSetValues(kSet, out));
        EXPECT_EQ(out[0], 11);
        EXPECT_EQ(out[1], 22);
        EXPECT_EQ(out[2], 33);
        break;
      }
      case GuiKw::Positions:
      case GuiKw::ValuePoint:
        ASSERT_NE(s.GetSetPoints(kSet), nullptr);
        EXPECT_EQ(s.GetSetPoints(kSet)->size(), size_t(max));
        break;
      case GuiKw::Menu:
      case GuiKw::Messages:
      case GuiKw::MonClan:
      case GuiKw::AutresClans:
      case GuiKw::Civil:
      case GuiKw::CorpsACorps:
      case GuiKw::Distance:
      case GuiKw::Magie:
      case GuiKw::Move:
      case GuiKw::Stop:
      case GuiKw::Workin:
      case GuiKw::Build:
      case GuiKw::Hunt:
      case GuiKw::Fishfor:
      case GuiKw::Workout:
      case GuiKw::Repair:
      case GuiKw::Submit:
      case GuiKw::Attack:
      case GuiKw::Sell:
      case GuiKw::Transport:
      case GuiKw::Keep:
      case GuiKw::Dissolve:
      case GuiKw::Join:
      case GuiKw::Split:
      case GuiKw::Sort:
      case GuiKw::Choose:
      case GuiKw::Land:
      case GuiKw::Peuples:
      case GuiKw::Peuple:
      case GuiKw::Bat: {
        // The search turns the keyword back into its entry number. A keyword listed here that
        // IsEntrySection turned down would give entries.size() and stop at the next check.
        const size_t i = std::find(entries.begin(), entries.end(), k.id) - entries.begin();
        ASSERT_LT(i, entries.size());
        ASSERT_TRUE(s.GetButtonValue(kSet, int(i), a));
        EXPECT_EQ(a, N("I", i));
        break;
      }
      case GuiKw::ValuePos:
        for (int i = 0; i < max; ++i) {
          ASSERT_TRUE(s.GetButtonPoint(kSet, i, x, y));
          // The reader goes from entry to POS to point: entry 0 has POS max - 1 and so gets the
          // last point written, (max - 1, 100 + max - 1).
          EXPECT_EQ(x, unsigned(max - 1 - i));
          EXPECT_EQ(y, unsigned(100 + max - 1 - i));
        }
        break;
      case GuiKw::ValueIcon:
      case GuiKw::ValueBulle:
        for (int i = 0; i < max; ++i) {
          ASSERT_TRUE(k.id == GuiKw::ValueIcon ? s.GetButtonValue(kSet, i, a) : s.GetButtonText(kSet, i, a));
          EXPECT_EQ(a, N(k.id == GuiKw::ValueIcon ? "I" : "T", i));
        }
        break;
      case GuiKw::ValueButton:
      case GuiKw::ValueCursor:
        for (int i = 0; i < max; ++i) {
          const bool button = k.id == GuiKw::ValueButton;
          ASSERT_TRUE(button ? s.GetButtonPair(kSet, i, a, b) : s.GetButtonPair2(kSet, i, a, b));
          EXPECT_EQ(a, N(button ? "B" : "C", i));
          EXPECT_EQ(b, N(button ? "b" : "c", i));
        }
        break;
      case GuiKw::Head:
        ASSERT_EQ(s.GetTextCount(), 2);
        // A second HEAD must open a second record; its INTER of 7 differs from the 3 of the first.
        EXPECT_EQ(s.GetText(1)->inter, 7u);
        break;
      case GuiKw::Body:
        ASSERT_EQ(s.GetTextCount(), 2);
        EXPECT_EQ(s.GetText(0)->body, "<b>xy");
        EXPECT_EQ(s.GetText(1)->body, "z");
        break;
      case GuiKw::ValueColordef:
        // The first number of a colour goes into the lowest byte: {1, 2, 3} becomes 0x030201.
        EXPECT_EQ(s.GetText(0)->colours, (std::vector<uint32_t>{0x030201, 0x060504}));
        break;
      case GuiKw::ValueFont:
        EXPECT_EQ(s.GetText(0)->fontFace, "Face");
        EXPECT_EQ(s.GetText(0)->fontSize, 12u);
        // BOLD sets bit 1 and ITALIC bit 2.
        EXPECT_EQ(s.GetText(0)->fontStyle, 1 | 2);
        break;
      case GuiKw::ValueInter:
        EXPECT_EQ(s.GetText(0)->inter, 3u);
        break;
      case GuiKw::ValueColor:
        EXPECT_EQ(s.GetText(0)->color, 4u);
        break;
      case GuiKw::ValueRoom:
        EXPECT_EQ(s.GetText(0)->room, 5u);
        break;
      case GuiKw::String:
        // The block's line is kept as it was written, keyword included, and is not split into
        // number and text.
        EXPECT_EQ(s.GetString(), std::string(k.word) + " 7 \"seven\"");
        break;
      case GuiKw::Path:
      case GuiKw::ValueName:
      case GuiKw::ValueIdx:
        ASSERT_NE(s.FindPath(3), nullptr);
        EXPECT_EQ(*s.FindPath(3), "Maps");
        // IDX numbers both paths and references, so it goes on to the reference check; PATH and
        // NAME are done here.
        if (k.id != GuiKw::ValueIdx) break;
        [[fallthrough]];
      case GuiKw::Alpha:
      case GuiKw::ValueVal:
        ASSERT_TRUE(s.FindRef(4, kind, ref, number));
        EXPECT_EQ(kind, ui::GuiRefRecord::kText);
        EXPECT_EQ(ref, "ext");
        break;
      case GuiKw::Num:
        ASSERT_TRUE(s.FindRef(5, kind, ref, number));
        EXPECT_EQ(kind, ui::GuiRefRecord::kNumber);
        EXPECT_EQ(number, 42);
        break;
      case GuiKw::ValueNombre:
      case GuiKw::ValueBatiments:
        ASSERT_TRUE(s.FindRef(6, kind, ref, number));
        EXPECT_EQ(ref, "six");
        // Had the reader taken IDX from the NOMBRE or BATIMENTS line, the record would be found
        // under 60 or 61 and be missing under 6.
        EXPECT_EQ(s.FindRefRecord(60), nullptr);
        EXPECT_EQ(s.FindRefRecord(61), nullptr);
        break;
      case GuiKw::Count:
        // Count closes the enumeration and is no keyword. It has a case because the switch lists
        // its values without a default.
        ADD_FAILURE() << "a row past the end";
        break;
    }
  }
}
