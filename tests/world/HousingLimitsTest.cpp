// A clan's housing limits follow its working buildings as they are placed,
// finished, destroyed, deleted, captured and handed over in a merge: after
// every event they equal a fresh count of the buildings.
#include <gtest/gtest.h>

#include <string>

#include "ai/AiStream.h"
#include "data/Footprint.h"
#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "tests/world/WorldFixture.h"
#include "world/Clan.h"
#include "world/MapFile.h"

using testsupport::WorldInstall;

namespace {

constexpr int kSite = 153, kWorking = 154, kRuin = 155;

class HousingLimitsTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // A person building of 80: a site, the building at work (the only
    // step that houses anyone) and its dead ruin.
    auto* def = const_cast<typedb::ObjectTypeDef*>(install.Types().Object(WorldInstall::kBuilding));
    ASSERT_NE(def, nullptr);
    def->flags |= 2;
    def->housing = 80;
    def->steps.assign(3, typedb::CycleStep{});
    def->stepCount = 3;
    for (auto& s : def->steps) s.frame = 1;
    def->steps[0].nextIfCivil = 1;
    def->steps[1].flags |= typedb::kStepProduction;
    def->steps[1].nextIfCivil = 2;
    def->steps[2].flags |= typedb::kStepDead;
    // A tool's work raises the site, a blow ruins the building.
    auto& shared = const_cast<typedb::TypeTableShared&>(*install.Types().Shared());
    shared.items[60].category = typedb::kOutil;
    shared.items[2].category = typedb::kArmeNormal;
    def->steps[1].nextIfArmed = 2;
    def->steps[0].nextIfArmed = 1;
    GiveBuildingFootprint();
  }

  CGameObject* Put(int x, int y, int pose, int clan, int type = WorldInstall::kBuilding) {
    return CWorldBuilder(*world).Place(type, x, y, pose, clan);
  }

  // A pen of 60 (livestock action) beside the building type.
  static constexpr int kPen = WorldInstall::kBuilding + 1;
  void MakePen() {
    auto* pen = const_cast<typedb::ObjectTypeDef*>(install.Types().Object(kPen));
    ASSERT_NE(pen, nullptr);
    *pen = *install.Types().Object(WorldInstall::kBuilding);
    pen->flags = (pen->flags & ~2) | 4;
    pen->housing = 60;
    const int8_t cells[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    Footprint_Set(kPen, kSite, 4, 4, 0, 0, cells);
  }

  // "kept" limit and the fresh count's, for clans 0 and 1.
  std::string Limits() {
    std::string out;
    for (int c = 0; c < 2; ++c) {
      CClan* clan = world->GetClan(c);
      if (!clan) continue;
      out += "clan " + std::to_string(c) + " kept " + std::to_string(clan->PeopleLimit()) + " counted " +
             std::to_string(world->TallyHousing(c).person) + "; ";
    }
    return out;
  }
};

TEST_F(HousingLimitsTest, EveryChangeOfAWorkingBuildingRecountsItsClan) {
  CGameObject* site = Put(8, 8, kSite, 0);
  ASSERT_NE(site, nullptr);
  world->GetClan(0)->limit = 100;
  EXPECT_EQ(Limits(), "clan 0 kept 0 counted 0; ");

  // Placed already at work, as a computer player places one.
  CGameObject* first = Put(20, 8, kWorking, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Limits(), "clan 0 kept 80 counted 80; ");

  // The site finished: the rest of the limit.
  world->StepPoseAnimation(site, 1);
  ASSERT_EQ(site->pose, kWorking);
  EXPECT_EQ(Limits(), "clan 0 kept 100 counted 100; ");

  // Destroyed: the ruin houses nobody.
  world->StepPoseAnimation(first, 0);
  ASSERT_EQ(first->pose, kRuin);
  EXPECT_EQ(Limits(), "clan 0 kept 80 counted 80; ");

  // A third one, of another clan, then captured by clan 0.
  CGameObject* other = Put(36, 8, kWorking, 1);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(Limits(), "clan 0 kept 80 counted 80; clan 1 kept 80 counted 80; ");
  world->TransferObjectToClan(other, world->GetClan(0));
  EXPECT_EQ(Limits(), "clan 0 kept 100 counted 100; clan 1 kept 0 counted 0; ");

  // Deleted outright, without a ruin step.
  world->MarkObjectRemoved(site);
  world->DeleteObject(site, 0);
  EXPECT_EQ(Limits(), "clan 0 kept 80 counted 80; clan 1 kept 0 counted 0; ");
}

TEST_F(HousingLimitsTest, AStepChangeOutsideTheAnimationAndAMergeRecountBothClans) {
  CGameObject* own = Put(8, 8, kWorking, 0);
  CGameObject* house = Put(20, 20, kWorking, 1);
  CGameObject* walker = CWorldBuilder(*world).Place(WorldInstall::kSmallCreature, 30, 30, 1, 1);
  ASSERT_TRUE(own && house && walker);
  EXPECT_EQ(Limits(), "clan 0 kept 80 counted 80; clan 1 kept 80 counted 80; ");

  // A step set directly (a timer, a spell) that stops the work.
  world->SetObjectPose(house, kSite);
  EXPECT_EQ(Limits(), "clan 0 kept 80 counted 80; clan 1 kept 0 counted 0; ");
  world->SetObjectPose(house, kWorking);
  EXPECT_EQ(Limits(), "clan 0 kept 80 counted 80; clan 1 kept 80 counted 80; ");

  // The donor keeps no housing; the receiver counts both, to its limit.
  AiStream_Alloc(5);
  world->MergeClanInto(0, 1, 1);
  ASSERT_EQ(house->clan, 0);
  EXPECT_EQ(Limits(), "clan 0 kept 160 counted 160; clan 1 kept 0 counted 0; ");
}

// People and animals share the limit of 200 in list order: a pen handed
// over in a merge stands first in the receiver's list, ahead of its older
// houses, and a saved game keeps that order for the count on loading.
TEST_F(HousingLimitsTest, ASavedGameLoadsTheSplitTheRunningGameKept) {
  MakePen();
  CGameObject* pen = Put(40, 40, kWorking, 1, kPen);
  CGameObject* walker = CWorldBuilder(*world).Place(WorldInstall::kSmallCreature, 50, 50, 1, 1);
  ASSERT_TRUE(pen && walker && Put(8, 8, kWorking, 0) && Put(20, 8, kWorking, 0));
  AiStream_Alloc(5);
  world->MergeClanInto(0, 1, 1);
  CClan* clan = world->GetClan(0);
  ASSERT_EQ(clan->buildings.Head()->object, pen);
  EXPECT_EQ(clan->PeopleLimit(), 140);
  EXPECT_EQ(clan->AnimalCapacity(), 60);

  const auto path = install.Root() / "Housing.sav";
  ASSERT_EQ(world->SaveMap(path.string().c_str()), kMapFileOk);
  CGameMap loaded(32, 32, 0, nullptr, nullptr, 3);
  ASSERT_EQ(loaded.LoadMap(path.string().c_str()), kMapFileOk) << loaded.LoadError();
  CClan* again = loaded.GetClan(0);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->buildings.Head()->object->id, pen->id);
  EXPECT_EQ(again->PeopleLimit(), 140);
  EXPECT_EQ(again->AnimalCapacity(), 60);

  // A list in falling id order, as loading files it, needs no record.
  MapFileData read;
  std::string error;
  ASSERT_EQ(ReadMapFile(path, &read, &error), kMapFileOk) << error;
  ASSERT_TRUE(read.extension.has_value());
  ASSERT_EQ(read.extension->buildingOrder.size(), 1u);
  EXPECT_EQ(read.extension->buildingOrder[0].clan, 0);
  EXPECT_EQ(read.extension->buildingOrder[0].ids.size(), 3u);
}

// A saved order is outside input: it reorders only when it names each
// member once.
TEST_F(HousingLimitsTest, ASavedOrderThatIsNoPermutationOfTheListIsIgnored) {
  CGameObject* a = Put(8, 8, kWorking, 0);
  CGameObject* b = Put(20, 8, kWorking, 0);
  CGameObject* c = Put(32, 8, kWorking, 1);
  ASSERT_TRUE(a && b && c);
  CClanList& list = world->GetClan(0)->buildings;
  struct Case {
    const char* what;
    std::vector<CGameObject*> order;
    bool taken;
  };
  const Case cases[] = {
      {"both, oldest first", {a, b}, true}, {"one missing", {a}, false},     {"one twice", {a, a}, false},
      {"a stranger", {a, c}, false},        {"a hole", {a, nullptr}, false}, {"one too many", {a, b, c}, false},
  };
  for (const Case& k : cases) {
    CClanList fresh;
    fresh.Push(a);
    fresh.Push(b);  // b, a
    EXPECT_EQ(fresh.Reorder(k.order), k.taken) << k.what;
    EXPECT_EQ(fresh.Head()->object, k.taken ? k.order[0] : b) << k.what;
    EXPECT_EQ(fresh.Count(), 2) << k.what;
  }
  EXPECT_EQ(list.Count(), 2);
}

}  // namespace
