// Damaged blocks, one per rule: each is refused with its fault, and a world
// that meets one ends the level naming the file, as for a missing file.
#include <gtest/gtest.h>

#include <functional>

#include "ai/Scenario.h"
#include "ai/ScenarioBlock.h"
#include "ai/ScenarioPool.h"
#include "data/DataFolders.h"
#include "platform/File.h"
#include "tests/world/WorldFixture.h"
#include "world/GameMapFile.h"
#include "world/MapFile.h"

using namespace scenario;

namespace {

// Clan 0: trigger 2 (variable 2 -> centre on zone 1), then trigger 1
// (a unit of clan 0 in zone 1 -> message "Go"). One zone, two variables.
std::vector<uint8_t> Sound() {
  // Trigger 1 is written first, but trigger 2 is compiled first because variable groups come
  // before the -1 group. The offsets in Find rely on that order.
  CScenarioPool p;
  EXPECT_EQ(p.LoadText("T,0,1,0,6,0,1,1\nT,0,1,1,13,Go\nT,0,2,0,17,2\nT,0,2,1,21,1\n\nZ,1,0,0,9,9\n"), "");
  return p.BuildBlock();
}

// Byte positions in the block from Sound; they fit no other text.
struct Layout {
  size_t list, second, first;  // clan 0's list, trigger 2, trigger 1
};

Layout Find(const std::vector<uint8_t>& b) {
  const size_t list = size_t(ReadInt(&b[12]));
  // The list has three entries of 8 bytes, two groups and the end, hence 24. Trigger 2 takes 9
  // bytes up to the marker, 8 for its condition, 1 for 0x7F, 6 for its consequence and 1 to close:
  // 25.
  return {list, list + 24, list + 24 + 25};
}

// Overwrites four bytes in place and leaves the size alone, so the position must lie inside the
// block.
void Put(std::vector<uint8_t>& b, size_t at, int32_t v) { WriteInt(&b[at], v); }

TEST(ScenarioCheck, EveryDamagedBlockIsRefusedWithItsFault) {
  const std::vector<uint8_t> sound = Sound();
  ASSERT_EQ(CheckBlock(sound), "");
  const Layout l = Find(sound);
  // Confirms that the computed positions hit the marker and the condition type; otherwise the
  // cases below would damage other bytes than they mean to.
  ASSERT_EQ(sound[l.first + 8], kConditionMarker);
  ASSERT_EQ(sound[l.first + 14], kZonePresence);
  struct Case {
    const char* fault;
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  // Positions within trigger 1: 8 marker, 9 holds byte, 10 length, 14 type, 15 clan, 20 zone, 22
  // consequence length, 29 the text's NUL. A variable offset of 157 leaves 81 bytes for zones, not
  // a multiple of 80. The overlap case aims the second entry at trigger 2, which the first entry
  // already uses.
  const Case cases[] = {
      {"block shorter than its header", [](auto& b) { b.resize(40); }},
      {"first offset is not 76", [](auto& b) { Put(b, 0, 75); }},
      {"variable offset outside the block", [](auto& b) { Put(b, 4, int32_t(b.size()) + 1); }},
      {"zone records of a broken size", [](auto& b) { Put(b, 4, 157); }},
      {"more than 255 zones",
       [](auto& b) {
         // Room for 256 zones, one over the limit. Clan 0's list offset is cleared because it
         // would now lie before the variables, which is a different fault.
         b.resize(76 + 80 * 256 + 100, 0);
         Put(b, 4, 76 + 80 * 256);
         Put(b, 12, 0);
       }},
      {"a trigger list before the variables", [](auto& b) { Put(b, 12, 100); }},
      {"a trigger list before the variables", [](auto& b) { Put(b, 12, INT32_MIN); }},
      {"trigger list of clan 5 out of place", [](auto& b) { Put(b, 12 + 20, int32_t(b.size()) + 8); }},
      {"bad group key", [&](auto& b) { Put(b, l.list, 300); }},
      {"group entry not pointing forward inside", [&](auto& b) { Put(b, l.list + 4, -8); }},
      {"group entry not pointing forward inside", [&](auto& b) { Put(b, l.list + 4, 1 << 20); }},
      {"trigger overlapping what comes before", [&](auto& b) { Put(b, l.list + 12, int32_t(l.second - l.list - 12)); }},
      {"chain link not pointing forward inside", [&](auto& b) { Put(b, l.first + 4, -30); }},
      {"bad trigger number", [&](auto& b) { Put(b, l.first, 0); }},
      {"condition marker missing", [&](auto& b) { b[l.first + 8] = 0x81; }},
      {"holds byte neither 0 nor 1", [&](auto& b) { b[l.first + 9] = 2; }},
      {"record length outside the block", [&](auto& b) { Put(b, l.first + 10, 100000); }},
      {"ZonePresence of a wrong length", [&](auto& b) { Put(b, l.first + 10, 8); }},
      {"unknown command type 29", [&](auto& b) { b[l.first + 14] = 29; }},
      {"Defeat as a condition", [&](auto& b) { b[l.first + 14] = kDefeat; }},
      {"zone presence clan or zone out of range", [&](auto& b) { b[l.first + 20] = 2; }},
      {"zone presence clan or zone out of range", [&](auto& b) { b[l.first + 15] = 16; }},
      {"variable beyond the variable bytes", [&](auto& b) { b[l.second + 15] = 3; }},
      {"zone out of range", [&](auto& b) { b[l.second + 23] = 0; }},
      {"text not ending in NUL", [&](auto& b) { b[l.first + 29] = 'x'; }},
      {"trigger without a consequence", [&](auto& b) { b[l.first + 22] = 0; }},
      {"trigger past the block", [&](auto& b) { b.resize(l.first + 5); }},
  };
  for (const Case& c : cases) {
    // Damage goes to a copy, so one case cannot affect the next.
    std::vector<uint8_t> b = sound;
    c.damage(b);
    const std::string fault = CheckBlock(b);
    // Searched for as a part, since the full message may say more than the table does.
    EXPECT_NE(fault.find(c.fault), std::string::npos) << c.fault << " / got: " << fault;
    CScenario scenario;
    // Bind must refuse with the same message and stay unbound, and collecting texts from such a
    // block gives nothing.
    EXPECT_EQ(scenario.Bind(b), fault);
    EXPECT_FALSE(scenario.IsBound());
    EXPECT_EQ(Scenario_CollectBlockTexts(b, 0), "");
  }
}

class ScenarioFileTest : public WorldTest {};

TEST_F(ScenarioFileTest, ADamagedFileOrSavedBlockEndsTheLevelNamingTheFile) {
  std::vector<uint8_t> bad = Sound();
  Put(bad, 0, 75);
  const auto folder = install.Root() / "Scenario";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(platform::WriteWholeFile(folder / "Bad.sna", bad));
  ASSERT_TRUE(platform::WriteWholeFile(folder / "Good.sna", Sound()));
  {  // just over the size the game reads
    // Half the limit plus one byte still loads, and the zeros after the last trigger do no harm.
    // One byte over the full limit is reported as a file that can't be opened.
    std::vector<uint8_t> large = Sound();
    large.resize(kScenarioMaxFileBytes / 2 + 1);
    ASSERT_TRUE(platform::WriteWholeFile(folder / "Large.sna", large));
    large.resize(kScenarioMaxFileBytes + 1);
    ASSERT_TRUE(platform::WriteWholeFile(folder / "Huge.sna", large));
  }
  struct Case {
    const char* name;
    int result;
    std::string message;
  };
  const std::string base = GetInstallFolder() + "Scenario\\";
  const Case cases[] = {
      {"Good.sna", 1, ""},
      {"Large.sna", 1, ""},
      {"Bad.sna", -1, base + "Bad.sna: first offset is not 76"},
      {"Huge.sna", -1, "Can't open file " + base + "Huge.sna"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world per case, so that no message or marked cell is left over from the one before.
    auto w = std::make_unique<CGameMap>(64, 64, 0, nullptr, nullptr);
    w->FileState().scenarioName = c.name;
    EXPECT_EQ(w->LoadScenario(), c.result);
    EXPECT_EQ(w->WorldMessage(), c.message);
    EXPECT_EQ(w->Scenario().IsBound(), c.result == 1);
    // Cell 49 is marked exactly when loading failed; both sides are truth values.
    EXPECT_EQ(w->ChangeCell(0, 49) == 49, c.result != 1);
  }
  // A saved game's own block is checked the same way.
  world->FileState().triggers = bad;
  // The block now comes from the saved state, so the message names the scenario block instead of a
  // file.
  world->FileState().triggersFromFile = true;
  EXPECT_EQ(world->LoadScenario(), -1);
  EXPECT_NE(world->WorldMessage().find("scenario block: first offset is not 76"), std::string::npos);
  EXPECT_EQ(world->ChangeCell(0, 49), 49);
}

TEST_F(ScenarioFileTest, TheMapListsReadTheBriefingOfTheFirstClanWithOne) {
  CScenarioPool pool;
  // Clans 2 and 3 both have a briefing, and clan 2's is the one expected. Its '|' comes back as a
  // line feed, with another at the end.
  ASSERT_EQ(pool.LoadText("T,2,1,0,1\nT,2,1,1,12,Take the hall|Hold it\nT,3,2,0,1\nT,3,2,1,12,Later\n"), "");
  const auto folder = install.Root() / "Scenario";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(platform::WriteWholeFile(folder / "Hall.sna", pool.BuildBlock()));
  std::vector<uint8_t> bad = Sound();
  Put(bad, 0, 75);
  ASSERT_TRUE(platform::WriteWholeFile(folder / "Bad.sna", bad));
  world->BuildSeasonZones();
  for (const auto& [name, text] :
       {std::pair<std::string, std::string>{"Hall.sna", "Take the hall\nHold it\n"}, {"Bad.sna", " "}}) {
    world->FileState().scenarioName = name;
    // Both passes write the same map file; what differs is the scenario name saved in it, which
    // leads the reader to the block. A damaged block gives a single blank instead of a briefing.
    const auto map = install.Root() / "Hall.ter";
    ASSERT_EQ(world->SaveMap(map.string().c_str()), kMapFileOk);
    EXPECT_EQ(LoadMapScenario(map), text) << name;
  }
}

}  // namespace
