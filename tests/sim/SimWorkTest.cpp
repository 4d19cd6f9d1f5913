// The work demonstration on the sample set's work map, run by the headless
// runner as `orlo-sim Work.ter --seed 1 --orders Work.ord --hash-every 1`:
// two runs print the same lines; the world, watched each frame, shows a
// tree felled and its wood stored, sawyers inside making planks, the
// nursery's child and its end, a site raised and a weaker clan subdued;
// a game saved on the way runs on alike and keeps what production holds.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/File.h"
#include "tests/sim/SampleMapTest.h"
#include "tests/sim/SaveDifference.h"
#include "tests/sim/SimFixture.h"
#include "tests/sim/WorkSnapshot.h"
#include "tests/sim/WorkWatch.h"
#include "tests/support/TempDir.h"
#include "tools/sample/SampleCatalog.h"
#include "tools/sample/WorkMaps.h"

namespace {

using namespace sample::workmap;
using simtest::Lines;
using simtest::RunSim;
using simtest::WorkWatch;

constexpr int64_t kFrames = 700;

class SimWork : public simtest::SampleMapTest {
 protected:
  sim::Options Options(int64_t frames) const {
    return SampleMapTest::Options(kWorkMap, kWorkOrders, kWorkSeed, frames);
  }

  testsupport::TempDir temp_;
};

// The frame hooks of later work the map reaches, and the seams the
// production issue routes to later issues: the clan controller's store
// (none yet), and the subdued computer clan's agent streams. Any other
// counted stand-in is a path the demonstration was not to take.
const std::set<std::string> kAllowedStubs = {"InitAnimals",       "FreeAnimals",       "IsSeaAnimal",
                                             "UpdateAnimals",     "UpdateTerrainMode", "MiniMap.ApplyFog",
                                             "MiniMap.MarkShape", "ControllerStore",   "AiStream_FreeAll"};

TEST_F(SimWork, TheWorkMapRunsAlikeTwiceAndShowsTheWork) {
  auto o = Options(kFrames);
  const auto plain = RunSim(o);
  WorkWatch watch;
  // The clans' housing limits, as the running game keeps them, against a
  // fresh count of their working buildings, each frame.
  std::string staleHousing;
  o.onFrame = [&](CGameMap& world, int64_t frame) {
    watch.Step(world, frame);
    for (int c = 0; c < 2 && staleHousing.empty(); ++c) {
      CClan* clan = world.GetClan(c);
      if (!clan) continue;
      const CGameMap::Housing h = world.TallyHousing(c);
      if (clan->PeopleLimit() != h.person || clan->AnimalCapacity() != h.livestock)
        staleHousing = "frame " + std::to_string(frame) + " clan " + std::to_string(c) + ": kept " +
                       std::to_string(clan->PeopleLimit()) + " + " + std::to_string(clan->AnimalCapacity()) +
                       ", counted " + std::to_string(h.person) + " + " + std::to_string(h.livestock);
    }
  };
  ResetSeams();
  const auto watched = RunSim(o);
  ASSERT_EQ(plain.status, sim::kExitOk) << plain.err;
  EXPECT_EQ(plain.err, "");
  EXPECT_EQ(Lines(plain.out).size(), size_t(kFrames + 2));
  EXPECT_EQ(watched.out, plain.out) << "the watch changed the run, or two runs differ";
  EXPECT_EQ(staleHousing, "") << "the housing limits went stale";

  for (const std::string& name :
       std::set<std::string>(CGameMap::StubSequence().begin(), CGameMap::StubSequence().end()))
    EXPECT_TRUE(kAllowedStubs.count(name)) << "the work map reached " << name;
  for (const char* seam : {"Net.SpawnCommand", "Net.ReleaseCommand", "CreateAllControllers", "StoreReserve",
                           "ReserveLimit", "Scenario_BindBlock", "Scenario_CollectTexts"})
    EXPECT_EQ(CGameMap::StubCalls(seam), 0) << seam;

  // Order 18 on the tree: tool strikes (order 9), then the wood carried
  // under order 12 to the storehouse; the clan's total and its panel cell.
  EXPECT_GE(watch.struck, 0) << "no tool strike at the tree";
  EXPECT_GE(watch.treeStrikes, 2);
  EXPECT_GT(watch.carried, watch.struck);
  EXPECT_GT(watch.stored, watch.carried);
  EXPECT_GE(watch.maxStoreWood, 2);
  EXPECT_EQ(watch.woodTotal, watch.woodHeld);
  EXPECT_NE(watch.woodTotal, watch.woodTotalAtStart);
  EXPECT_TRUE(watch.woodCell);
  // Two sawyers inside: two wood make one planks. Short of wood for the
  // next, they fetch what the woodcutter stored.
  EXPECT_GE(watch.bothInside, 0) << "the sawyers never went in";
  EXPECT_LT(watch.storeWood, watch.maxStoreWood) << "the sawyers left the stored wood";
  EXPECT_GT(watch.planked, watch.bothInside);
  EXPECT_EQ(watch.sawmillPlanks, 1);
  EXPECT_EQ(watch.sawmillWood, 0);
  // The nursery: the crossing table's second child (a fighter of a worker
  // and a fighter), then production ends and the parents come out.
  EXPECT_GT(watch.born, watch.parentsInside);
  EXPECT_GE(watch.parentsInside, 0);
  EXPECT_EQ(watch.newborns, std::vector<int>{sample::ids::kFighter});
  EXPECT_GT(watch.ended, watch.born);
  EXPECT_GE(watch.freed, watch.ended);
  // Code 3: the foundation takes the site's wood, axe strikes raise the
  // frame, the sawmill stands at work and the builder is free.
  EXPECT_GE(watch.siteFramed, 0);
  EXPECT_GT(watch.siteFinished, watch.siteFramed);
  EXPECT_GE(watch.builderFree, watch.siteFinished);
  // Code 33: the weaker clan's people and house are the player's.
  EXPECT_GE(watch.merged, 0) << "the weaker clan was not subdued";
}

TEST_F(SimWork, AGameSavedOnTheWayRunsOnAlikeAndKeepsWhatProductionHolds) {
  const auto save = temp_.path() / "work.sav";
  auto o = Options(kFrames);
  o.saves = {{kWorkSaveFrame, save}};
  std::vector<std::string> before;
  o.onFrame = [&](CGameMap& world, int64_t frame) {
    if (frame == kWorkSaveFrame) before = simtest::ProductionSnapshot(world, 2);
  };
  const auto whole = RunSim(o);
  ASSERT_EQ(whole.status, sim::kExitOk) << whole.err;
  ASSERT_FALSE(before.empty());

  // Two runs from the save print the same lines, those of the whole run.
  auto fromSave = Options(kFrames - kWorkSaveFrame);
  fromSave.map = save;
  fromSave.seedGiven = false;
  std::vector<std::string> after;
  fromSave.onFrame = [&](CGameMap& world, int64_t frame) {
    if (frame == kWorkSaveFrame) after = simtest::ProductionSnapshot(world, 2);
  };
  const auto first = RunSim(fromSave);
  fromSave.onFrame = nullptr;
  const auto second = RunSim(fromSave);
  ASSERT_EQ(first.status, sim::kExitOk) << first.err;
  EXPECT_EQ(first.out, second.out);
  ASSERT_EQ(Lines(first.out).size(), size_t(kFrames - kWorkSaveFrame + 2));

  // What production holds comes back, checked on the world after loading.
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], before[i]);
  // Inside the save: workers at work in the sawmill, the nursery's ended
  // production, goods carried under a work record.
  bool inside = false, ended = false, carrying = false;
  for (const std::string& line : before) {
    inside |= line.find("object " + std::to_string(kSawmill) + " ") == 0 && line.find("/1 ") != std::string::npos;
    ended |= line.find("object " + std::to_string(kNursery) + " ") == 0 && line.find(" flags 1 ") != std::string::npos;
    carrying |= line.find("object " + std::to_string(kWoodcutter) + " ") == 0 && line.find(" a") != std::string::npos;
  }
  EXPECT_TRUE(inside && ended && carrying) << "the save holds less production than the demonstration needs";

  // The save written at once after loading is the loaded file.
  auto again = Options(0);
  again.map = save;
  again.seedGiven = false;
  again.saves = {{kWorkSaveFrame, temp_.path() / "again.sav"}};
  ASSERT_EQ(RunSim(again).status, sim::kExitOk);
  std::vector<uint8_t> loaded, written;
  ASSERT_TRUE(platform::ReadWholeFile(save, loaded));
  ASSERT_TRUE(platform::ReadWholeFile(temp_.path() / "again.sav", written));
  EXPECT_EQ(loaded.size(), written.size());
  EXPECT_EQ(simtest::FirstDifference(loaded, written), -1) << simtest::DescribeDifference(loaded, written);
}

}  // namespace
