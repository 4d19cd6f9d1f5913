// A ready workshop goal wants a worker for every worker slot of its
// building: a building produces only with all of them filled.
#include <gtest/gtest.h>

#include <memory>

#include "ai/AiWorkshop.h"
#include "data/TypeQueries.h"
#include "tests/ai/AiFixture.h"

namespace {

class AiWorkshopSlotsTest : public aitest::SettlementFixture, public ::testing::Test {};

TEST_F(AiWorkshopSlotsTest, AReadyWorkshopWantsOneWorkerPerSlot) {
  struct Case {
    int slots;  // of the building's production; 0: none
    int wanted;
  };
  for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 3}}) {
    SCOPED_TRACE(c.slots);
    settlement = std::make_unique<CAiSettlement>(nullptr, nullptr, 1, -1, -1);
    for (int i = 0; i < 8; ++i) S().AddUnit(Unit(1));
    S().PlanEconomy();
    // A finished sawmill (race 0, AI type 1: planks).
    CAiBuilding* sawmill = Building(0, 1);
    CGameObject* o = sawmill->GetObject();
    ASSERT_NE(o, nullptr);
    o->kind = ObjectKind::Building;
    if (c.slots > 0) {
      o->store.production = std::make_unique<StockState>();
      o->store.production->actorCounters.assign(size_t(c.slots), 0);
      o->store.production->actorBytes.assign(size_t(c.slots), 0);
    }
    S().AddBuilding(sawmill);
    S().WorkshopPlanner().Plan();
    ASSERT_FALSE(S().WorkshopPlanner().Goals(0).empty());
    CWorkshopGoal* planks = S().WorkshopPlanner().Goals(0).front();
    planks->Update();  // takes the building
    ASSERT_EQ(planks->Building(), sawmill);
    S().WorkshopPlanner().Plan();
    EXPECT_EQ(planks->Wanted(), c.wanted);
  }
}

}  // namespace
