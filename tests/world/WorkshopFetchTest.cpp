// Workers in a sawmill that lacks its wood go out to fetch it, from the
// clan's storehouse or, when the storehouse keeps it back, from a tree,
// carry it into the sawmill and saw planks: for a person's clan and a
// computer clan, whose buildings' records decide what a store gives.
#include <gtest/gtest.h>

#include <set>

#include "ai/AiRecord.h"
#include "behaviour/AgentNode.h"
#include "tests/world/WorkSupport.h"
#include "world/OrderNode.h"

namespace worktest {
namespace {

struct WorkshopFetchTest : WorkWorld {
  // Runs whole frames until the sawmill holds planks (at most `limit`):
  // the frames run, or -1. Notes each carry order's source on the way.
  int RunUntilPlanks(int limit = 6000) {
    for (int i = 1; i <= limit; ++i) {
      W().RunFrame();
      for (CGameObject* w : workers)
        if (w->orders && w->orders->code == 12 && w->orders->group && w->orders->group->source &&
            w->orders->group->destination == sawmill)
          carriedFrom.insert(w->orders->group->source == store ? kFromStore : kFromElsewhere);
      for (int slot = 0; slot < 2; ++slot) fetchMarked |= (W().GetSlotMark(sawmill, slot) & CGameMap::kSlotFetch) != 0;
      if (Stock(sawmill, kPlanks) > 0) return i;
    }
    return -1;
  }
  // The clan becomes a computer clan; the sawmill's and the storehouse's
  // records weigh every slot by `sawmillNeed` and `storeReserve`.
  void ComputerClan(float sawmillNeed, float storeReserve) {
    W().GetClan(kPlayer)->kind = 3;
    Record(sawmill, 1, sawmillNeed);
    Record(store, 5, storeReserve);
  }
  void Record(CGameObject* building, int aiType, float need) {
    if (!building->mailbox) building->mailbox = std::make_unique<CAgentNode>(building);
    auto* record = new CAiBuilding(building->mailbox.get(), 0, aiType);  // the mailbox owns it
    record->SetValue(1.0f);
    for (int slot = 0; slot < kAiSlots; ++slot) record->SetSlotNeed(slot, need);
  }

  static constexpr int kFromStore = 1, kFromElsewhere = 2;
  std::set<int> carriedFrom;
  bool fetchMarked = false;
};

TEST_F(WorkshopFetchTest, WorkersShortOfWoodFetchItAndSawPlanks) {
  struct Case {
    const char* clan;
    bool computer;
    float sawmillNeed, storeReserve;
    bool fromStore;  // else from a tree
  };
  const Case cases[] = {
      {"a person's clan: the storehouse gives", false, 0, 0, true},
      {"a computer clan: the storehouse keeps less back than the sawmill needs", true, 1.1f, 1.0f, true},
      {"a computer clan: the storehouse keeps its wood, a tree gives", true, 1.0f, 1.1f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clan);
    TearDown();
    SetUp();
    carriedFrom.clear();
    fetchMarked = false;
    if (c.computer) ComputerClan(c.sawmillNeed, c.storeReserve);
    Stock(store, kWood) = 5;
    for (CGameObject* w : workers) ASSERT_EQ(W().GiveOrder(19, w, sawmill, -1, -1, 0, 0x8002), 1);
    ASSERT_GT(RunUntilPlanks(), 0) << "no planks";
    EXPECT_TRUE(fetchMarked) << "a worker's slot was never marked as out fetching";
    // Two sawyers may both set out for the second log: one may lie over.
    if (c.fromStore)
      EXPECT_GE(5 - Stock(store, kWood), 2);
    else
      EXPECT_EQ(Stock(store, kWood), 5);
    EXPECT_EQ(carriedFrom, std::set<int>{c.fromStore ? kFromStore : kFromElsewhere});
    // Both sawyers are back in their slots for the next planks.
    EXPECT_EQ(W().CountWorkers(sawmill), 2);
  }
}

// The other fetches for a building weigh a computer clan's store by the
// destination's record as the workshop's own does: the supply search of a
// site, and order 17. A store that keeps back more than the destination's
// priority gives nothing; the worker is sent to a tree, or order 17 ends.
TEST_F(WorkshopFetchTest, AComputerClansFetchForABuildingKeepsTheStoresReserve) {
  struct Case {
    float destinationNeed;
    int supplyOrder;  // put in front by the supply search: 12 from the store, 9 at a tree
    int fetchOrder;   // what order 17 leaves at the head: 12 from the store, none
  };
  for (const Case& c : {Case{2.5f, 12, 12}, Case{0.9f, 9, 0}}) {
    SCOPED_TRACE(c.destinationNeed);
    TearDown();
    SetUp();
    ComputerClan(c.destinationNeed, 1.0f);
    Stock(store, kWood) = 5;
    CGameObject* w = workers[0];
    ASSERT_EQ(W().OrderFetchItem(w, sawmill, kSawmillX, kSawmillY, kPlayer, kPlayer, kWoodId, kWorkerType, sawmill, 0),
              1);
    ASSERT_NE(w->orders, nullptr);
    EXPECT_EQ(w->orders->code, c.supplyOrder);
    W().ClearOrders(w);
    ASSERT_EQ(W().GiveGroupOrder(17, w, nullptr, sawmill, kWood, 0, 0, 0x8002), 1);
    W().ExecuteOrder(w);
    EXPECT_EQ(w->orders ? w->orders->code : 0, c.fetchOrder);
  }
}

// With no wood anywhere the workers wait at the sawmill with their order.
TEST_F(WorkshopFetchTest, WithNoWoodToBeHadTheWorkersKeepTheirOrder) {
  for (CGameObject* t : trees) W().BeginObjectRemoval(t);
  for (CGameObject* w : workers) ASSERT_EQ(W().GiveOrder(19, w, sawmill, -1, -1, 0, 0x8002), 1);
  EXPECT_EQ(RunUntilPlanks(400), -1);
  EXPECT_FALSE(fetchMarked);
  for (CGameObject* w : workers) {
    ASSERT_NE(w->orders, nullptr);
    EXPECT_EQ(w->orders->code, 19);
  }
}

}  // namespace
}  // namespace worktest
