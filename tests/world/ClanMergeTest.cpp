// One clan merged into another: members, stock, gold and statistics pass to
// the receiver and the donor is left with nothing.
#include <gtest/gtest.h>

#include "ai/AiStream.h"
#include "tests/world/StockSupport.h"

using stocktest::kId;
using testsupport::WorldInstall;

namespace {

class ClanMergeTest : public stocktest::StockTest {};

TEST_F(ClanMergeTest, TheDonorsMembersStockAndStatisticsPassToTheReceiver) {
  // Clans 0 and 1 have a walker each (stock fixture); clan 1 gets a store.
  CGameObject* store = Put(WorldInstall::kBuilding, 24, 24, 153, 1);
  ASSERT_NE(store, nullptr);
  CGameObject* walker = world->GetClan(1)->creatures.Head()->object;
  ASSERT_EQ(world->AddToStock(store, kId + stocktest::kWood, 5), 5);
  CClan* r = world->GetClan(0);
  CClan* d = world->GetClan(1);
  Total(0, 0) = 2;
  r->gold = 10;
  d->gold = 30;
  r->upgrades[3] = 10;
  d->upgrades[3] = 250;
  d->renown = 12.5f;
  const int people = r->People();
  Scenario_ResetStubCalls();

  AiStream_Alloc(5);  // a merge frees the computer players' streams
  world->MergeClanInto(0, 1, 1);
  EXPECT_EQ(AiStream_Buffer(5), nullptr);
  EXPECT_EQ(walker->clan, 0);
  EXPECT_EQ(store->clan, 0);
  EXPECT_TRUE(r->creatures.Contains(walker) && r->allMembers.Contains(walker));
  EXPECT_TRUE(r->buildings.Contains(store));
  EXPECT_EQ(d->allMembers.Count() + d->creatures.Count() + d->buildings.Count(), 0);
  EXPECT_EQ(r->People(), people + 1);
  EXPECT_EQ(d->People(), 0);
  EXPECT_EQ(Total(0, 0), 7);
  EXPECT_EQ(Total(1, 0), 0);
  EXPECT_EQ(r->gold, 40);
  EXPECT_EQ(d->gold, 0);
  EXPECT_EQ(r->upgrades[3], 4);  // byte by byte, wrapping
  EXPECT_EQ(d->renown, 0.0f);
  EXPECT_EQ(r->byte4, 1);  // the join counted
  EXPECT_EQ(world->ChangeCell(0, 0), 0);
  EXPECT_EQ(world->ChangeCell(0, 19), 19);
  EXPECT_EQ(world->ChangeCell(1, 47), 47);
  const auto& e = Scenario_StubEvents();
  EXPECT_NE(std::find(e.begin(), e.end(), std::array<int, 5>{0, 7, 1, 0, 1}), e.end());
  EXPECT_NE(std::find(e.begin(), e.end(), std::array<int, 5>{-1, 2, 0, 26, 7}), e.end());

  // Clan 1 is empty now; a second merge still counts the join.
  world->MergeClanInto(0, 1, 1);
  EXPECT_EQ(r->byte4, 2);
}

TEST_F(ClanMergeTest, NothingHappensForTheSameClanAMissingOneOrOneAbove16) {
  struct Case {
    int receiver, donor;
  };
  Put(WorldInstall::kSmallCreature, 30, 30, 1, 17);
  const Case cases[] = {{0, 0}, {0, 17}, {17, 0}, {0, 9}, {9, 0}, {-1, 0}, {0, 300}};
  for (const Case& c : cases) world->MergeClanInto(c.receiver, c.donor, 1);
  EXPECT_EQ(CGameMap::StubCalls("AiStream_FreeAll"), 0);
  EXPECT_EQ(world->GetClan(17)->allMembers.Count(), 1);
  EXPECT_EQ(world->GetClan(0)->byte4, 0);
}

}  // namespace
