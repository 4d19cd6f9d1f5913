// Games saved around the scenario's timer reports and at a trigger's frame:
// the triggers' state comes back exactly, two runs from one save stay
// alike, and a trigger that fired before the save never fires again.
#include <gtest/gtest.h>

#include "ai/Scenario.h"
#include "ai/ScenarioPool.h"
#include "platform/File.h"
#include "tests/world/DemoWorld.h"
#include "world/MapFile.h"

using testsupport::WorldInstall;

namespace {

// Clan 0: at the first timer report, 100 gold and a message; at the third,
// victory; at game start, the next map.
constexpr const char* kTriggers =
    "T,0,1,0,3,1\nT,0,1,1,2,0,19,0,100\nT,0,1,1,13,Wood ahoy\n"
    "T,0,2,0,3,3\nT,0,2,1,11\n"
    "T,0,3,0,1\nT,0,3,1,14,Level2.ter\n";

std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(platform::ReadWholeFile(path, bytes)) << path;
  return bytes;
}

TEST(ScenarioSave, SavedGamesKeepTheTriggersAsTheyRun) {
  WorldInstall install;
  scenario::CScenarioPool pool;
  ASSERT_EQ(pool.LoadText(kTriggers), "");
  const std::vector<uint8_t> block = pool.BuildBlock();
  // Frames from the start: the timer reports at the 15th, 31st and 47th.
  for (int frames : {1, 15, 16, 17, 47}) {
    SCOPED_TRACE(frames);
    auto world = demo::Build();
    ASSERT_NE(world, nullptr);
    world->BuildSeasonZones();
    ASSERT_EQ(world->Scenario().Bind(block), "");
    Scenario_NotifyEvent(*world, -1, 1, 0, 0, 0);
    const int32_t startGold = world->GetClan(0)->gold;
    for (int f = 0; f < frames; ++f) world->RunFrame();
    const auto path = install.Root() / "Saved.ter";
    ASSERT_EQ(world->SaveMap(path.string().c_str()), kMapFileOk);

    Scenario_ResetStubCalls();
    CGameMap loaded(path.string().c_str(), 0, nullptr, nullptr);
    ASSERT_EQ(loaded.LoadError(), "");
    // No game start again for a saved game: its triggers come back as saved.
    EXPECT_EQ(
        std::count(Scenario_StubEvents().begin(), Scenario_StubEvents().end(), std::array<int, 5>{-1, 1, 0, 0, 0}), 0);
    EXPECT_EQ(loaded.Scenario().Block(), world->Scenario().Block());
    EXPECT_EQ(loaded.NextMapName(), "Level2.ter");
    EXPECT_EQ(loaded.IsScenarioMessageShown(), world->IsScenarioMessageShown());
    // A victory that fired before the save ends the loaded level too.
    EXPECT_EQ(loaded.ChangeCell(0, 46) == 46, frames >= 47);
    // Saved again at once: the same file.
    const auto again = install.Root() / "Again.ter";
    ASSERT_EQ(loaded.SaveMap(again.string().c_str()), kMapFileOk);
    EXPECT_EQ(FileBytes(again), FileBytes(path));

    // Two runs from the save stay alike, and the gold comes once.
    CGameMap second(path.string().c_str(), 0, nullptr, nullptr);
    for (int f = 0; f < 40; ++f) {
      loaded.RunFrame();
      second.RunFrame();
      ASSERT_EQ(loaded.ComputeStateHash(), second.ComputeStateHash()) << "frame " << f;
    }
    EXPECT_EQ(loaded.GetClan(0)->gold, startGold + 100);
    EXPECT_EQ(loaded.Scenario().Timer(), (frames + 40 + 1) / 16);
  }
}

}  // namespace
