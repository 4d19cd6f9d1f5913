// The season clock and the season change: defaults, the first-time notice,
// seasonal steps and objects that die with their season.
#include <gtest/gtest.h>

#include "ai/AiStream.h"
#include "ai/PlayerCtrl.h"
#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "tests/support/TerrainPicture.h"
#include "tests/world/WorldFixture.h"
#include "world/Clan.h"
#include "world/MapFile.h"
#include "world/TileTypes.h"

using testsupport::WorldInstall;

namespace {

// A network session with one player, which sends nothing.
class QuietSession : public IWorldSession {
 public:
  uint32_t PlayerFlags(int) const override { return 0; }
  int PlayerId(int) const override { return 0; }
  bool IsHost() const override { return true; }
  int SendOrder(int, CGameObject*, CGameObject*, CGameObject*, int, int, int, int, int, int, int, int) override {
    return 1;
  }
};

class SeasonClockTest : public WorldTest {
 protected:
  // The tree's winter step is a dead one; the timed tree has a winter and a
  // summer step that live.
  void GiveSeasonSteps() {
    auto* tree = const_cast<typedb::ObjectTypeDef*>(install.Types().Object(WorldInstall::kTree));
    auto* timed = const_cast<typedb::ObjectTypeDef*>(install.Types().Object(WorldInstall::kTimedTree));
    ASSERT_TRUE(tree && timed);
    typedb::CycleStep dead = tree->steps[0];
    dead.flags |= typedb::kStepDead;
    tree->steps.push_back(dead);
    tree->stepCount = 2;
    tree->winterStep = 1;
    timed->winterStep = 0;
    timed->summerStep = 0;
  }
  // Seasons of `length` frames, the countdown at `left`.
  static void Clock(CGameMap& w, int length, int left) { w.SeasonClock() = {length, length, left}; }
  bool Notice(int cell) const { return world->ChangeCell(0, cell) == cell; }
};

TEST_F(SeasonClockTest, DefaultsFillOnlyWhatTheFileLeftUnset) {
  struct Case {
    int season;
    std::array<int32_t, 3> before, after;
  };
  const Case cases[] = {
      {0, {0, 0, 0}, {14400, 14400, 14400}}, {1, {100, 0, 0}, {100, 14400, 14400}}, {0, {100, 200, 50}, {100, 200, 50}},
      {1, {100, 200, 0}, {100, 200, 200}},   {0, {-5, 7, 0}, {14400, 7, 14400}},  // a damaged length counts as unset
  };
  for (const Case& c : cases) {
    world->SetSeason(c.season);
    world->SeasonClock() = c.before;
    world->SetSeasonDefaults(14400, 14400);
    EXPECT_EQ(world->SeasonClock(), c.after) << c.before[0] << "," << c.before[1] << "," << c.before[2];
  }
}

TEST_F(SeasonClockTest, ASeasonIsAnnouncedOnlyTheFirstTimeItBegins) {
  Clock(*world, 3, 1);
  world->SeasonClock()[1] = 5;
  ASSERT_EQ(world->GetSeason(), 0);
  world->StepSeasonClock();
  EXPECT_EQ(world->GetSeason(), 1);
  EXPECT_EQ(world->SeasonClock()[2], 5);
  EXPECT_TRUE(Notice(51));
  EXPECT_FALSE(Notice(50));
  for (int i = 0; i < 4; ++i) world->StepSeasonClock();
  EXPECT_EQ(world->GetSeason(), 1);
  world->StepSeasonClock();
  EXPECT_EQ(world->GetSeason(), 0);
  EXPECT_EQ(world->SeasonClock()[2], 3);
  EXPECT_TRUE(Notice(50));
  world->ClearChangeCell(0, 51);
  world->CreateAllControllers(0);
  // A mark outside the streams: a rebuilt controller does not carry it.
  for (int i = 0; i < 4; ++i)
    if (CClan* c = world->GetClan(i); c && c->controller) c->controller->savedVersion = 77;
  AiStream_Alloc(5);
  for (int i = 0; i < 3; ++i) world->StepSeasonClock();
  EXPECT_EQ(world->GetSeason(), 1);
  EXPECT_FALSE(Notice(51)) << "winter begins for the second time";
  EXPECT_EQ(world->MapCounters(), (std::array<int32_t, 2>{1, 2}));
  // Each season keeps its quadtrees while they follow the world.
  EXPECT_TRUE(world->IsQuadSetFresh(0) && world->IsQuadSetFresh(1));
  // The change rebuilt the controllers and freed the computer players' streams.
  for (int i = 0; i < 4; ++i)
    if (CClan* c = world->GetClan(i); c && c->controller) EXPECT_EQ(c->controller->savedVersion, 0) << i;
  EXPECT_EQ(AiStream_Buffer(5), nullptr);
}

TEST_F(SeasonClockTest, NetworkPlayShowsNoNoticeAndAnUnsetClockNeverRuns) {
  QuietSession session;
  CGameMap network(64, 64, 0, nullptr, &session);
  Clock(network, 4, 1);
  network.StepSeasonClock();
  EXPECT_EQ(network.GetSeason(), 1);
  EXPECT_NE(network.ChangeCell(0, 51), 51);
  EXPECT_EQ(network.MapCounters()[1], 1);
  // Lengths never set (a world built in code): the season stays.
  Clock(*world, 0, 0);
  for (int i = 0; i < 3; ++i) world->StepSeasonClock();
  EXPECT_EQ(world->GetSeason(), 0);
  EXPECT_EQ(world->SeasonClock()[2], 0);
}

TEST_F(SeasonClockTest, ObjectsTakeTheirSeasonsStepAndADeadStepIsDeletedInTheSameTick) {
  GiveSeasonSteps();
  CWorldBuilder builder(*world);
  CGameObject* tree = builder.Place(WorldInstall::kTree, 10, 10, 153, 90);
  CGameObject* timed = builder.Place(WorldInstall::kTimedTree, 20, 10, 153, 90);
  ASSERT_TRUE(tree && timed);
  const int treeId = tree->id, timedId = timed->id;
  Clock(*world, 50, 1);
  world->StepFrame();
  world->StepSeasonClock();
  EXPECT_EQ(tree->pose, 154);
  EXPECT_TRUE(tree->stateFlags & kObjDying);
  EXPECT_EQ(tree->frameStamp, world->FrameCounter());
  EXPECT_EQ(timed->pose, 153);
  EXPECT_EQ(timed->frameStamp, world->FrameCounter());
  EXPECT_TRUE(timed->stateFlags & kObjRefresh);
  // The rest of the tick: the season list is emptied, the dead tree goes.
  world->UpdateObjects();
  world->DeleteExpiredObjects();
  EXPECT_EQ(world->GetObjectById(treeId), nullptr);
  ASSERT_EQ(world->GetObjectById(timedId), timed);
  EXPECT_FALSE(timed->stateFlags & kObjRefresh);
}

TEST_F(SeasonClockTest, ASavedGameKeepsItsSeasonClockAndCounters) {
  CWorldBuilder(*world).Place(WorldInstall::kSmallCreature, 8, 8, 1, 0);
  world->BuildSeasonZones();
  world->SeasonClock() = {30, 40, 2};
  for (int i = 0; i < 3; ++i) {
    world->StepFrame();
    world->StepSeasonClock();
  }
  ASSERT_EQ(world->GetSeason(), 1);
  const auto saved = install.Root() / "Seasons.ter";
  ASSERT_EQ(world->SaveMap(saved.string().c_str()), kMapFileOk);
  CGameMap loaded(16, 16, 0, nullptr, nullptr);
  ASSERT_EQ(loaded.LoadMap(saved.string().c_str()), kMapFileOk) << loaded.LoadError();
  EXPECT_EQ(loaded.GetSeason(), 1);
  EXPECT_EQ(loaded.SeasonClock(), (std::array<int32_t, 3>{30, 40, 39}));
  EXPECT_EQ(loaded.MapCounters(), (std::array<int32_t, 2>{0, 1}));
  // The map start leaves a saved clock as it is.
  loaded.SetSeasonDefaults(14400, 14400);
  EXPECT_EQ(loaded.SeasonClock(), world->SeasonClock());
}

TEST_F(SeasonClockTest, ABoatCaughtInIceIsMooredAndOneAfloatStaysAsItIs) {
  ASSERT_TRUE(testsupport::PaintTerrainPicture(*world, std::vector<std::string>(16, std::string(16, '~'))));
  const int8_t cells[4] = {1, 1, 1, 1};
  Footprint_Set(60, 1, 2, 2, 0, 0, cells);
  CGameObject* afloat = world->CreateObject(16, 16, 60, 1, 1);
  CGameObject* iced = world->CreateObject(40, 40, 60, 1, 1);
  ASSERT_TRUE(afloat && iced);
  ASSERT_TRUE(world->SetTileWord(10, 10, uint32_t(TileType_Plain(kGroupIce, 0))));
  ASSERT_EQ(world->GetSubCellCode(40, 40), 7);
  world->RefitBoatAfterSeasonChange(afloat);
  EXPECT_EQ(afloat->pose, 1);
  world->RefitBoatAfterSeasonChange(iced);
  EXPECT_EQ(iced->pose, 198 + CGameMap::GetObjectDirection(iced));
}

}  // namespace
