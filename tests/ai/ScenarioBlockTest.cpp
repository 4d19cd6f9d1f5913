// The scenario writer and the block it compiles: the byte layout, the pool's
// rules, the text form, and the checks every block passes before use.
#include <gtest/gtest.h>

#include <algorithm>

#include "ai/Scenario.h"
#include "ai/ScenarioBlock.h"
#include "ai/ScenarioPool.h"
#include "platform/File.h"
#include "tests/support/TempDir.h"

using namespace scenario;

namespace {

// Loads the text into the caller's pool, or a temporary one, and returns the compiled block.
// Passing a pool lets the caller inspect it afterwards. The check is an EXPECT because gtest's
// ASSERT macros need a function returning void, so a bad text is reported but the build still
// runs.
std::vector<uint8_t> Compile(const std::string& text, CScenarioPool* pool = nullptr) {
  CScenarioPool own;
  CScenarioPool& p = pool ? *pool : own;
  EXPECT_EQ(p.LoadText(text), "");
  return p.BuildBlock();
}

// Little-endian writer of hand-made blocks.
struct Bytes {
  std::vector<uint8_t> b;
  // Goes through uint32_t so that a negative value shifts cleanly: -1 gives four 0xFF bytes, 500
  // gives F4 01 00 00. Returning the object allows chained calls that mirror the layout.
  Bytes& I(int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    return *this;
  }
  Bytes& B(std::initializer_list<int> v) {
    for (int x : v) b.push_back(uint8_t(x));
    return *this;
  }
};

TEST(ScenarioBlock, HandMadeTwoClanBlockEqualsTheCompiledOne) {
  // Clan 0: trigger 1 (timer >= 2 -> victory) and trigger 2 (variable 1 ->
  // message "Hi"); clan 3: trigger 7 (game start -> give 500 gold to clan 3).
  // One zone, one variable.
  const std::string text =
      "T,0,1,0,3,2\nT,0,1,1,11\n"
      "T,0,2,0,17,1\nT,0,2,1,13,Hi\n"
      "T,3,7,0,1\nT,3,7,1,2,3,19,0,500\n"
      "\nZ,1,2,3,4,5\n";
  // The header is 19 integers, 76 bytes: the zone offset, the variable offset, one more integer,
  // then one list offset per clan. One zone takes 80 bytes, so the variables begin at 156 and clan
  // 0's list at 157, after the single variable byte.
  Bytes h;
  h.I(76).I(76 + 80).I(0);
  const int32_t list0 = 76 + 80 + 1;
  // list 0: entries {1,..} {-1,..} {0,0} = 24 bytes; trigger 2 (var group)
  // first: 4+4+1 + (1+4+3) + 1 + (4+4) + 1 = 27 bytes; then trigger 1.
  const int32_t list3 = list0 + 24 + 27 + (4 + 4 + 1 + (1 + 4 + 5) + 1 + (4 + 1) + 1);
  h.I(list0).I(0).I(0).I(list3);
  for (int c = 4; c < 16; ++c) h.I(0);
  // A zone record is four corner integers and sixteen counters, one per clan: 20 integers, 80
  // bytes.
  h.I(2).I(3).I(4).I(5);
  for (int c = 0; c < 16; ++c) h.I(0);
  h.B({0});  // variable 1
  // clan 0's list: groups in variable order, then -1
  h.I(1).I(24 - 4).I(-1).I(24 - 12 + 27).I(0).I(0);
  // A trigger is its number, the link to the next in its chain (0 ends it), 0x80, then a holds
  // byte, length and record for each condition. 0x7F closes the conditions; each consequence has a
  // length and a record, and a 0 byte closes the trigger. The offsets in the list entries above
  // count from the offset field itself: trigger 2 starts at list + 24 and its field is at list +
  // 4, hence 20.
  h.I(2).I(0).B({0x80, 0}).I(3).B({17, 1, 1, 0x7F}).I(4).B({13, 'H', 'i', 0, 0});
  h.I(1).I(0).B({0x80, 0}).I(5).B({3, 2, 0, 0, 0, 0x7F}).I(1).B({11, 0});
  // clan 3's list
  h.I(-1).I(12).I(0).I(0);
  h.I(7).I(0).B({0x80, 0}).I(1).B({1, 0x7F}).I(8).B({2, 3, 19, 0}).I(500).B({0});
  EXPECT_EQ(Compile(text), h.b);
  EXPECT_EQ(CheckBlock(h.b), "");
}

TEST(ScenarioBlock, LayoutAndPoolRules) {
  // The check gets the pool as well as the block, because some cases load the block back into that
  // pool and look at the result.
  struct Case {
    const char* what;
    std::string text;
    std::function<void(const std::vector<uint8_t>&, CScenarioPool&)> check;
  };
  auto intAt = [](const std::vector<uint8_t>& b, size_t at) { return ReadInt(&b[at]); };
  // The length counts the type byte and the closing NUL, so 124 characters give 126. The padded
  // cases are those whose length would have a low byte of 0x7F, 0x80 or 0, the values that also
  // serve as markers: 125 characters would give 127, 254 would give 256. Two blanks move the
  // length past them, to 129 and 258.
  auto textLength = [&](const std::vector<uint8_t>& b) {
    // the only consequence of clan 0's only trigger: after {-1,..}{0,0},
    // number, next, 0x80, holds, length 1, GameStart, 0x7F
    return intAt(b, size_t(intAt(b, 12)) + 16 + 9 + 6 + 1);
  };
  const std::string start = "T,0,1,0,1\nT,0,1,1,12,";
  const std::vector<Case> cases = {
      {"no zone and no variable", "T,0,1,0,1\nT,0,1,1,11\n",
       [&](auto& b, auto&) {
         // With no zones the variable offset equals the zone offset, so the zone area is empty.
         EXPECT_EQ(intAt(b, 0), 76);
         EXPECT_EQ(intAt(b, 4), 76);
       }},
      {"a clan without triggers has 0 and no list", "T,2,1,0,1\nT,2,1,1,11\n",
       [&](auto& b, auto&) {
         // List offsets start at byte 12, four bytes a clan, so clan 2's is at 12 + 8.
         EXPECT_EQ(intAt(b, 12), 0);
         EXPECT_EQ(intAt(b, 12 + 8), 76);
       }},
      {"variables 3 and 7 go to group 3", "T,0,1,0,17,7\nT,0,1,0,17,3\nT,0,1,1,11\n",
       [&](auto& b, auto&) {
         // The lower variable is the group key although 7 comes first in the text. The next entry,
         // eight bytes on, has key 0 and ends the list.
         const size_t list = size_t(intAt(b, 12));
         EXPECT_EQ(intAt(b, list), 3);
         EXPECT_EQ(intAt(b, list + 8), 0);
       }},
      {"124 characters: no blanks", start + std::string(124, 'a') + "\nZ,1,0,0,0,0\n",
       [&](auto& b, auto&) { EXPECT_EQ(textLength(b), 126); }},
      {"125 characters: two blanks", start + std::string(125, 'a') + "\n",
       [&](auto& b, auto&) { EXPECT_EQ(textLength(b), 129); }},
      {"126 characters: two blanks", start + std::string(126, 'a') + "\n",
       [&](auto& b, auto&) { EXPECT_EQ(textLength(b), 130); }},
      {"254 characters: two blanks", start + std::string(254, 'a') + "\n",
       [&](auto& b, auto&) { EXPECT_EQ(textLength(b), 258); }},
      {"381 characters: two blanks", start + std::string(381, 'a') + "\n",
       [&](auto& b, auto&) { EXPECT_EQ(textLength(b), 385); }},
      {"382 characters: two blanks", start + std::string(382, 'a') + "\n",
       [&](auto& b, auto&) { EXPECT_EQ(textLength(b), 386); }},
      {"510 characters: two blanks, still within 512", start + std::string(510, 'a') + "\n",
       [&](auto& b, auto&) { EXPECT_EQ(textLength(b), 514); }},
      {"conditions only: dropped at the build, gone after the parse", "T,0,1,0,1\nT,0,2,0,1\nT,0,2,1,11\n",
       [&](auto& b, auto& p) {
         // LoadBlock returns the highest trigger number and replaces the pool's contents, so
         // trigger 1, dropped at the build, has no records left.
         EXPECT_EQ(p.LoadBlock(b), 2);
         EXPECT_EQ(p.CountRecordsOfEvent(1), 0);
         EXPECT_EQ(p.CountRecordsOfEvent(2), 2);
       }},
      {"numbers above 127 survive", "T,1,300,0,1\nT,1,300,1,10\n",
       [&](auto& b, auto& p) {
         EXPECT_EQ(p.LoadBlock(b), 300);
         EXPECT_EQ(p.GetEventPlayer(300), 1);
       }},
      {"variable 250 then 3 leaves 250 variables", "T,0,1,0,17,250\nT,0,1,1,17,3,1\n",
       [&](auto& b, auto& p) {
         // The count follows the highest variable used, so the later 3 does not lower it. The gap
         // between the variable offset and the first list is one byte per variable.
         EXPECT_EQ(p.VariableCount(), 250u);
         EXPECT_EQ(intAt(b, 12) - intAt(b, 4), 250);
       }},
      {"six zones, 2 and 5 unused", "T,0,1,0,1\nT,0,1,1,11\n\nZ,1,0,0,1,1\nZ,3,2,2,3,3\nZ,4,4,4,5,5\nZ,6,6,6,7,7\n",
       [&](auto& b, auto& p) {
         ASSERT_GE(p.LoadBlock(b), 0);
         EXPECT_EQ(p.ZoneCount(), 6);
         EXPECT_EQ(p.FindZone(2), ZoneRect{});
         EXPECT_EQ(p.FindZone(5), ZoneRect{});
         EXPECT_EQ(p.FindZone(6), (ZoneRect{6, 6, 7, 7}));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new pool per case keeps triggers, zones and the variable count from carrying over.
    CScenarioPool pool;
    const std::vector<uint8_t> block = Compile(c.text, &pool);
    EXPECT_EQ(CheckBlock(block), "");
    c.check(block, pool);
  }
}

TEST(ScenarioBlock, AddRecordCodesAndZones) {
  CScenarioPool p;
  // Type 3 followed by the integer 5 in little-endian order. In AddRecord the third argument is 0
  // for a condition and 1 for a consequence.
  const std::vector<uint8_t> timer{3, 5, 0, 0, 0};
  EXPECT_EQ(p.AddRecord(0, 1, 0, timer), kAdded);
  EXPECT_EQ(p.AddRecord(0, 1, 0, timer), kDuplicate);
  EXPECT_EQ(p.AddRecord(0, 1, 1, timer), kAdded);  // a consequence is another record
  EXPECT_EQ(p.AddRecord(0, 1, 0, {10}), kNotCondition);
  EXPECT_EQ(p.AddRecord(0, 1, 1, {4, 0, 1, 0, 0, 0}), kNotConsequence);
  // 0 and 29 lie just outside the command types, 1 to 28.
  EXPECT_EQ(p.AddRecord(0, 1, 0, {0}), kNotCommand);
  EXPECT_EQ(p.AddRecord(0, 1, 0, {29}), kNotCommand);
  EXPECT_EQ(p.AddRecord(0, 1, 0, {3, 5}), kNotCommand);  // shorter than a timer
  std::vector<uint8_t> name{14};
  name.insert(name.end(), 254, 'm');  // padded past the 255 a map name holds
  EXPECT_EQ(p.AddRecord(0, 1, 1, name), kTextTooLong);
  EXPECT_EQ(p.AddRecord(16, 1, 1, {11}), kBadOwner);
  // Removal returns 0 on success and 1 when nothing matches; DeleteZone does the same. The
  // condition with the same bytes is a separate record and is not touched.
  EXPECT_EQ(p.RemoveRecord(0, 1, 1, timer), 0);
  EXPECT_EQ(p.RemoveRecord(0, 1, 1, timer), 1);

  EXPECT_FALSE(p.SetZone(0, 1, 1, 2, 2));
  EXPECT_FALSE(p.SetZone(256, 1, 1, 2, 2));
  EXPECT_EQ(p.ZoneCount(), 0);
  EXPECT_TRUE(p.SetZone(255, 1, 1, 2, 2));
  // The count is the highest zone number, so a single zone 255 gives 255.
  EXPECT_EQ(p.ZoneCount(), 255);
  EXPECT_EQ(p.FindZone(255), (ZoneRect{1, 1, 2, 2}));
  EXPECT_EQ(p.DeleteZone(255), 0);
  EXPECT_EQ(p.DeleteZone(255), 1);

  // The pool and block grow past the 512 KiB the editor's buffers held.
  CScenarioPool big;
  // 1200 triggers with over 500 bytes each come to more than 600,000 bytes, well past 524,288.
  std::vector<uint8_t> text{13};
  text.insert(text.end(), 500, 'x');
  for (int n = 1; n <= 1200; ++n) {
    ASSERT_EQ(big.AddRecord(0, n, 0, {1}), kAdded);
    ASSERT_EQ(big.AddRecord(0, n, 1, text), kAdded);
  }
  const std::vector<uint8_t> block = big.BuildBlock();
  EXPECT_GT(block.size(), 524288u);
  EXPECT_EQ(CheckBlock(block), "");
  EXPECT_EQ(big.LoadBlock(block), 1200);
}

TEST(ScenarioBlock, TextBlockTextRoundTrip) {
  const std::string text =
      "T,0,1,0,1\nT,0,1,1,12,Hold the ford|Bring wood\n"
      "T,0,2,0,3,2\nT,0,2,0,6,0,1,1\nT,0,2,1,2,0,26,0,500\nT,0,2,1,13,Help comes, by sea.\n"
      "T,0,3,0,2,0,26,0,1000\nT,0,3,1,11\nT,0,3,1,14,Level2.ter\n"
      "T,0,5,0,17,240\nT,0,5,1,17,3,1\n"
      "T,0,6,0,17,3\nT,0,6,1,18,3,40,7\nT,0,6,1,20,2,-5\nT,0,6,1,28,255,60,1\nT,0,6,1,27,255\n"
      "T,2,9,0,9,1,4\nT,2,9,0,4,1,-3\nT,2,9,1,10\n"
      "\nZ,1,10,10,20,20\nZ,2,-1,-1,-1,-1\n";
  CScenarioPool pool;
  const std::vector<uint8_t> block = Compile(text, &pool);
  ASSERT_EQ(CheckBlock(block), "");
  // 9 is the highest number, not a count: the text has six triggers.
  ASSERT_EQ(pool.LoadBlock(block), 9);
  const std::string dumped = pool.DumpText();
  // Compiled order: clan 0's variable groups (3, 240) come before its -1 group.
  CScenarioPool again;
  // Recompiling the dumped text must give identical bytes, which shows that neither a field nor
  // the order is lost on the way.
  EXPECT_EQ(Compile(dumped, &again), block);
  EXPECT_NE(dumped.find("T,0,6,1,28,255,60,1\n"), std::string::npos);
  EXPECT_NE(dumped.find("T,0,5,0,17,240\n"), std::string::npos);
  EXPECT_NE(dumped.find("Z,2,-1,-1,-1,-1\n"), std::string::npos);
  // A text's '|' is a line feed in the block, and '|' again in the text form.
  const std::string briefing = "Hold the ford\nBring wood";
  EXPECT_NE(std::search(block.begin(), block.end(), briefing.begin(), briefing.end()), block.end());
  EXPECT_NE(dumped.find("T,0,1,1,12,Hold the ford|Bring wood\n"), std::string::npos);

  // Through files, as the editor's calls do.
  testsupport::TempDir dir;
  const auto path = dir.path() / "Round.sna";
  // The file calls work on the shared pool that Pool() returns, not on the local ones above.
  Pool().LoadText(text);
  {
    platform::File out;
    ASSERT_TRUE(out.Open(path, platform::FileMode::Create));
    EXPECT_EQ(Scenario_Save(out), 1);
  }
  platform::File in;
  ASSERT_TRUE(in.Open(path, platform::FileMode::Read));
  EXPECT_EQ(Scenario_Load(in), 9);
  EXPECT_EQ(Pool().DumpText(), dumped);
}

TEST(ScenarioBlock, BadTextFormLinesNameTheirLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"T,0,1,0,1\nT,x,1,0,1\n", "line 2: bad clan"},
      {"T,0,1,0,99\n", "line 1: not a command type"},
      {"T,0,1,0,3\n", "line 1: bad field of Timer"},
      {"T,0,1,0,3,99999999999\n", "line 1: bad field of Timer"},
      {"T,0,1,1,4,0,1\n", "line 1: a condition-only type as a consequence"},
      {"\n\nZ,0,1,1,1,1\n", "line 3: bad zone field 1"},
      {"T,0,1,0,1\nT,0,1,0,1\n", "line 2: the same record twice"},
  };
  // Each text gets its own pool. Empty lines count towards the number in the message, and a number
  // too large for 32 bits is reported just like a missing field.
  for (const auto& [text, fault] : cases) {
    CScenarioPool p;
    EXPECT_EQ(p.LoadText(text), fault) << text;
  }
  CScenarioPool p;
  // Comments, leading blanks, a carriage return and lower-case letters are all accepted.
  EXPECT_EQ(p.LoadText("# a comment\n  \t T,0,1,0,1\r\nt,0,1,1,11\nz,3,1,2,3,4\n"), "");
  EXPECT_EQ(p.CountRecordsOfEvent(1), 2);
  EXPECT_EQ(p.ZoneCount(), 3);
}

}  // namespace
