// A map's scenario bound from its file, statistics reset for empty clans,
// and the crossing table the world picks children from.
#include <gtest/gtest.h>

#include <fstream>

#include "ai/Scenario.h"
#include "ai/ScenarioPool.h"
#include "data/DataFolders.h"
#include "data/GeneticTableWriter.h"
#include "platform/File.h"
#include "tests/world/WorldFixture.h"
#include "world/GameMapFile.h"
#include "world/MapFile.h"

using testsupport::WorldInstall;

namespace {

// A sound block whose one trigger says `text`.
std::vector<uint8_t> Block(const std::string& text) {
  // LoadText answers with an empty string on success, so a line it rejects shows its message in
  // the test's output.
  scenario::CScenarioPool pool;
  EXPECT_EQ(pool.LoadText("T,0,1,0,1\nT,0,1,1,12," + text + "\n"), "");
  return pool.BuildBlock();
}

// A block bound from a file: the file's bytes in twice their length.
std::vector<uint8_t> Doubled(std::vector<uint8_t> bytes) {
  // The added half is zeros: a block of 100 bytes becomes 200, the first 100 unchanged.
  bytes.resize(bytes.size() * 2, 0);
  return bytes;
}

// Two files share the name Deux.scn but hold different texts, so the bound block tells which
// folder was read.
class ScenarioBindingTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Write("Scenario", "Deux.scn", Block("Scenario"));
    Write("Campagne/Iles", "Deux.scn", Block("Campaign"));
  }
  void Write(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
    const auto dir = install.Root() / folder;
    std::filesystem::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // Puts the name and folder where a loaded map would have them and binds. The answer is 1 when a
  // block was bound, 0 when there is no name and -1 when the file is refused or absent.
  int Bind(const std::string& name, const std::string& folder) {
    world->FileState().scenarioName = name;
    world->FileState().scenarioFolder = folder;
    return world->LoadScenario();
  }
};

TEST_F(ScenarioBindingTest, TheNamedFileIsBoundInABlockOfTwiceItsSize) {
  struct Case {
    const char* name;
    const char* folder;
    std::vector<uint8_t> block;
  };
  // An empty folder means the Scenario folder. A folder given with backslashes has to reach the
  // directory that SetUp made with forward slashes.
  const Case cases[] = {
      {"Deux.scn", "", Doubled(Block("Scenario"))},
      {"DEUX.SCN", "", Doubled(Block("Scenario"))},  // any case
      {"Deux.scn", "Campagne\\Iles", Doubled(Block("Campaign"))},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that the single bind counted below belongs to this call.
    CGameMap::ResetStubCalls();
    EXPECT_EQ(Bind(c.name, c.folder), 1) << c.name;
    ASSERT_NE(world->BoundTriggerBlock(), nullptr);
    EXPECT_EQ(*world->BoundTriggerBlock(), c.block);
    EXPECT_EQ(world->TriggerSize(), c.block.size());
    EXPECT_EQ(CGameMap::StubCalls("Scenario_BindBlock"), 1);
    EXPECT_TRUE(world->WorldMessage().empty());
  }
  // The path follows the folder left in the file state by the last case, not the Scenario folder.
  EXPECT_EQ(world->BuildScenarioPath("Deux.scn"), GetInstallFolder() + "Campagne\\Iles\\Deux.scn");

  // No name: nothing is bound and the bound block stays; a new world
  // starts without the last map's triggers.
  EXPECT_EQ(Bind("", ""), 0);
  EXPECT_NE(world->BoundTriggerBlock(), nullptr);
  CGameMap next(16, 16, 0, nullptr, nullptr);
  EXPECT_EQ(next.BoundTriggerBlock(), nullptr);
}

TEST_F(ScenarioBindingTest, AMissingOrUnsafeNameIsCantOpenFileAndEndsTheGame) {
  const std::string tooLong(300, 'a');
  const auto large = install.Root() / "Scenario" / "Large.scn";
  { std::ofstream(large).put('x'); }
  // 17 << 20 is 17825792 bytes. The file exists and can be opened, so its size is what has to make
  // the bind fail.
  std::filesystem::resize_file(large, 17u << 20);  // sparse: nothing read
  struct Case {
    std::string name, folder, shown;
  };
  // A plain name that fails is shown with its full path. One that climbs out with dots, names a
  // drive, has an absolute folder or is too long is shown as it was given, without its folder.
  const Case cases[] = {
      {"Absent.scn", "", GetInstallFolder() + "Scenario\\Absent.scn"},
      {"Large.scn", "", GetInstallFolder() + "Scenario\\Large.scn"},
      {"../Scenario/Deux.scn", "", "../Scenario/Deux.scn"},
      {"..", "", ".."},
      {"Deux.scn", "..\\Scenario", "Deux.scn"},
      {"Deux.scn", "/tmp", "Deux.scn"},
      {"C:Deux.scn", "", "C:Deux.scn"},
      {tooLong, "", tooLong},
  };
  for (const Case& c : cases) {
    // A good block is bound first, so the null block below proves that the failed bind dropped it.
    ASSERT_EQ(Bind("Deux.scn", ""), 1);
    // Emptied before the failing bind, so the 49 read afterwards was set by that bind and not by
    // an earlier case.
    world->ClearChangeCell(0, 49);
    EXPECT_EQ(Bind(c.name, c.folder), -1) << c.name;
    EXPECT_EQ(world->WorldMessage(), "Can't open file " + c.shown);
    EXPECT_EQ(world->BoundTriggerBlock(), nullptr) << c.name;
    EXPECT_EQ(world->ChangeCell(0, 49), 49) << c.name;
  }
}

TEST_F(ScenarioBindingTest, SavedTriggersAreBoundAsSavedAndTextsBecomeTheObjectives) {
  world->FileState().triggers = Block("Saved");
  world->FileState().triggersFromFile = true;
  // The name points to no file, yet the bind succeeds: saved triggers come before the name. Their
  // block is compared without doubling, as only a block read from a scenario file gets the zero
  // half.
  EXPECT_EQ(Bind("Absent.scn", ""), 1);
  EXPECT_EQ(*world->BoundTriggerBlock(), Block("Saved"));

  // The texts of the first clan of kind 0.
  world->FileState().triggersFromFile = false;
  CWorldBuilder builder(*world);
  builder.Place(WorldInstall::kSmallCreature, 4, 4, 1, 3);
  builder.Place(WorldInstall::kSmallCreature, 8, 4, 1, 5);
  // Clan 3 has the lower number but is of kind 1, so the search has to pass over it and settle on
  // clan 5.
  world->GetClan(3)->kind = 1;
  world->GetClan(5)->kind = 0;
  EXPECT_EQ(Bind("Deux.scn", ""), 1);
  // Only clan 0 has triggers: clan 5's texts are empty; clan 0's are the
  // block's own.
  EXPECT_EQ(world->ObjectivesText(), "");
  // With clan 5 out of the choice, the creature placed next brings in clan 0 as the first of kind
  // 0.
  world->GetClan(5)->kind = 1;
  CWorldBuilder(*world).Place(WorldInstall::kSmallCreature, 12, 4, 1, 0);
  EXPECT_EQ(Bind("Deux.scn", ""), 1);
  EXPECT_EQ(world->ObjectivesText(), "Scenario\n");
}

TEST_F(ScenarioBindingTest, LoadingAMapBindsItsScenarioAndRecountsItsClans) {
  CWorldBuilder(*world).Place(WorldInstall::kSmallCreature, 8, 8, 1, 0);
  world->BuildSeasonZones();
  const auto saved = install.Root() / "Named.ter";
  for (const char* name : {"Deux.scn", "Absent.scn"}) {
    world->FileState().scenarioName = name;
    ASSERT_EQ(world->SaveMap(saved.string().c_str()), kMapFileOk);
    CGameMap loaded(16, 16, 0, nullptr, nullptr);
    // Both counters are cleared after the world is constructed, so what they hold later comes from
    // LoadMap alone.
    CGameMap::ResetStubCalls();
    Scenario_ResetStubCalls();
    ASSERT_EQ(loaded.LoadMap(saved.string().c_str()), kMapFileOk) << loaded.LoadError();
    EXPECT_EQ(loaded.GetClan(0)->People(), 1);
    // Every clan 0-15 without members had its statistics reset.
    EXPECT_GE(Scenario_StubEvents().size(), 15u * 28u);
    if (std::string(name) == "Deux.scn") {
      EXPECT_EQ(CGameMap::StubCalls("Scenario_BindBlock"), 1);
      EXPECT_TRUE(loaded.WorldMessage().empty());
      EXPECT_NE(loaded.ChangeCell(0, 49), 49);
    } else {
      // The game ends on the message (the map itself loaded).
      EXPECT_EQ(loaded.WorldMessage(), "Can't open file " + GetInstallFolder() + "Scenario\\Absent.scn");
      EXPECT_EQ(loaded.ChangeCell(0, 49), 49);
      EXPECT_TRUE(loaded.CanStart());
    }
  }
}

TEST_F(ScenarioBindingTest, OnlyClansWithoutMembersHaveTheirStatisticsReset) {
  CWorldBuilder(*world).Place(WorldInstall::kSmallCreature, 4, 4, 1, 2);
  Scenario_ResetStubCalls();
  // Clan 2 owns the placed creature, so the call has to leave its statistics alone and raise no
  // event.
  world->ResetClanStatistics(2);
  EXPECT_TRUE(Scenario_StubEvents().empty());
  world->ResetClanStatistics(7);
  const auto& e = Scenario_StubEvents();
  ASSERT_EQ(e.size(), 28u);
  // Four of the 28 events are checked by their place in the list, so a changed order fails as well
  // as a changed number.
  EXPECT_EQ(e.front(), (std::array<int, 5>{-1, 2, 7, 20, 0}));
  EXPECT_EQ(e[21], (std::array<int, 5>{-1, 2, 7, 2, 0}));
  EXPECT_EQ(e[26], (std::array<int, 5>{7, 4, 7, 7, 0}));
  EXPECT_EQ(e[27], (std::array<int, 5>{7, 9, 7, 0, 0}));
  Scenario_ResetStubCalls();
  world->ResetAllClanStatistics();
  EXPECT_EQ(Scenario_StubEvents().size(), 15u * 28u);
}

class GeneticPickTest : public WorldTest {
 protected:
  // Row 1: nothing weighted; row 2: {890, 0}, {891, 5}; row 3: {30, 2}, {31, 1}.
  void SetUp() override {
    WorldTest::SetUp();
    // Three rows of two entries. Rows are numbered from 1, so row 3 is the last, and row 1 keeps
    // its entries without weight.
    table.Resize(3, 2);
    table.Row(2)[0] = {890, 0};
    table.Row(2)[1] = {891, 5};
    table.Row(3)[0] = {30, 2};
    table.Row(3)[1] = {31, 1};
    world->SetGeneticRows(table);
  }
  data::CGeneticTable table;
};

TEST_F(GeneticPickTest, PicksFollowTheWeightsWithOneSyncedDraw) {
  struct Case {
    int first, second;
  };
  // Parents 9 and 0 have no row. Each pair still has one parent in row 2 or 3, so some entry has
  // weight and the result can't be 0.
  const Case cases[] = {{2, 2}, {2, 3}, {3, 2}, {3, 3}, {9, 3}, {3, 9}, {0, 2}};
  for (uint32_t seed = 1; seed <= 40; ++seed)
    for (const Case& c : cases) {
      world->Random().Seed(seed);
      // The copy is taken after seeding and draws once. Equal states afterwards show that the
      // world drew exactly once too; a draw more or less would put synced games out of step.
      CSyncRandom copy = world->Random();
      const int expected = data::Genetic_PickChild(table, c.first, c.second, uint32_t(copy.Draw()));
      EXPECT_EQ(world->PickGeneticChild(c.first, c.second), expected);
      EXPECT_EQ(world->Random().State(), copy.State());
      EXPECT_NE(expected, 0);
    }
  // Weight 0 never wins: the nursery's pair gives its second child; a
  // missing parent row leaves the other's.
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    world->Random().Seed(seed);
    EXPECT_EQ(world->PickGeneticChild(2, 2), 891);
    EXPECT_EQ(world->PickGeneticChild(9, 2), 891);
  }
  // Nothing weighted: 0, and no draw.
  world->Random().Seed(77);
  // Row 1 exists but has no weight, while 9 and 0 have no row at all; the three ways of having
  // nothing to pick from answer alike.
  for (const Case& c : {Case{1, 1}, Case{9, 9}, Case{1, 0}}) EXPECT_EQ(world->PickGeneticChild(c.first, c.second), 0);
  // The state right after seeding is the seed itself, so 77 means that nothing was drawn.
  EXPECT_EQ(world->Random().State(), 77u);
}

TEST_F(GeneticPickTest, TheTableLoadsFromItsFileAndABadFileKeepsIt) {
  testsupport::TempDir dir;
  const auto good = dir.path() / "OrloGenetic.gen";
  data::CGeneticTable other;
  other.Resize(5, 3);
  // The table's one weighted entry sits in the last row and column, so picking 12 below shows that
  // the whole table came through the file.
  other.Row(5)[2] = {12, 1};
  ASSERT_TRUE(data::Genetic_WriteFile(good, other));
  EXPECT_EQ(world->LoadGeneticTable(good.string().c_str()), 1);
  EXPECT_EQ(world->GeneticTable().RowCount(), 5);
  EXPECT_EQ(world->PickGeneticChild(5, 0), 12);
  EXPECT_EQ(world->LoadGeneticTable((dir.path() / "Absent.gen").string().c_str()), 0);
  EXPECT_EQ(world->GeneticTable().RowCount(), 5);
  const auto empty = dir.path() / "Empty.gen";
  // A table without rows can be written, but loading it counts as a failure, just like an absent
  // file.
  ASSERT_TRUE(data::Genetic_WriteFile(empty, data::CGeneticTable{}));
  EXPECT_EQ(world->LoadGeneticTable(empty.string().c_str()), 0);
  world->FreeGeneticTable();
  EXPECT_EQ(world->GeneticTable().RowCount(), 0);
}

TEST_F(GeneticPickTest, RowsGoThroughAWorldStreamAndAShortOneKeepsTheTable) {
  testsupport::TempDir dir;
  const auto path = dir.path() / "Rows.bin";
  platform::File out;
  ASSERT_TRUE(out.Open(path, platform::FileMode::Create));
  EXPECT_EQ(world->SaveGeneticTable(out), 1);
  out.Close();
  world->FreeGeneticTable();
  data::CGeneticTable sized;
  // The stream is read into rows of the size the world already has, so a blank table of the same 3
  // by 2 has to be set before reading.
  sized.Resize(3, 2);
  world->SetGeneticRows(sized);
  platform::File in;
  ASSERT_TRUE(in.Open(path, platform::FileMode::Read));
  EXPECT_EQ(world->ReadGeneticTable(in), 1);
  EXPECT_EQ(world->GeneticTable().Row(2)[1].childType, 891);
  EXPECT_EQ(world->GeneticTable().Row(3)[0].weight, 2);
  // Rows of another size: an error, the table as it was.
  data::CGeneticTable wider;
  wider.Resize(3, 4);
  world->SetGeneticRows(wider);
  // Back to the start, so the second read meets the same bytes and can fail only because 3 by 4
  // asks for twelve entries where six were saved.
  in.Seek(0, platform::SeekFrom::Begin);
  EXPECT_EQ(world->ReadGeneticTable(in), 0);
  // 0 is the blank wider table's own value; 891 or another number here would mean that the failed
  // read had written into it.
  EXPECT_EQ(world->GeneticTable().Row(2)[1].childType, 0);
}

}  // namespace
