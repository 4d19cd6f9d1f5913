// The resource planners and the construction planner of a settlement.
#include <gtest/gtest.h>

#include <vector>

#include "ai/AiAssigner.h"
#include "ai/AiConstruct.h"
#include "ai/AiGather.h"
#include "ai/AiParams.h"
#include "ai/AiWorkshop.h"
#include "tests/ai/AiFixture.h"

using aitest::SettlementFixture;

namespace {

class AiPlannersTest : public SettlementFixture, public ::testing::Test {
 protected:
  // A finished building (no world: every building reads as finished) that
  // needs or holds wood (slot 0) at a slot priority.
  CAiBuilding* Store(int need, int stock, float priority) {
    CAiBuilding* b = Building(0, 1);
    b->required[0] = need + stock;
    b->stock[0] = stock;
    b->slots[0] = {priority, 1.0f};
    S().AddBuilding(b);
    return b;
  }
};

TEST_F(AiPlannersTest, TheGoodsBalanceReportsWhatHoldersOfLowerPriorityCannotServe) {
  struct Needer {
    int need;
    float priority;
  };
  const struct Case {
    const char* what;
    std::vector<Needer> needers;
    int holderStock;
    float holderPriority;
    int reported;
  } cases[] = {
      {"a holder too small", {{5, 2.0f}}, 3, 1.0f, 2},
      {"a holder of equal priority keeps its stock", {{5, 2.0f}, {8, 1.5f}}, 20, 2.0f, 13},
      {"a large holder serves both", {{5, 2.0f}, {8, 1.5f}}, 20, 1.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settlement = std::make_unique<CAiSettlement>(nullptr, nullptr, 1, -1, -1);
    CAiBuilding* first = nullptr;
    for (const Needer& n : c.needers) {
      CAiBuilding* b = Store(n.need, 0, n.priority);
      if (!first) first = b;
    }
    Store(0, c.holderStock, c.holderPriority);
    S().GoodsBalance().Plan();
    EXPECT_EQ(S().FirstDemand().amount[0], c.reported);
    EXPECT_EQ(S().FirstDemand().building[0], c.reported ? first : nullptr);
  }
}

TEST_F(AiPlannersTest, FoodWithoutSourcesWantsNobodyAndTheSupplyGoalKeepsItsPriority) {
  S().AddBuilding(Building(0, 5));
  for (int i = 0; i < 3; ++i) S().AddUnit(Unit(1));
  S().PlanEconomy();
  S().GatherPlanner().Plan();
  CGatherGoal* food = S().GatherPlanner().Goal(2);
  ASSERT_NE(food, nullptr);
  EXPECT_EQ(food->Mask(), CAiGatherPlanner::kAnyFood);
  EXPECT_EQ(food->Wanted(), 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(S().GatherPlanner().Goal(i)->Wanted(), 0);
  // Little food: the supply goal is urgent, and stays so.
  CSupplyGoal* supply = S().GatherPlanner().Supply();
  ASSERT_NE(supply, nullptr);
  EXPECT_EQ(supply->Priority(), 10.0f);
  EXPECT_EQ(supply->Wanted(), 1);  // three of the combatant categories / 3
  S().GatherPlanner().Plan();
  EXPECT_EQ(S().GatherPlanner().Supply(), supply);
  EXPECT_EQ(supply->Priority(), 10.0f);
}

TEST_F(AiPlannersTest, AWorkshopWaitingForItsBuildingHoldsBackTheNextOne) {
  for (int i = 0; i < 3; ++i) S().AddUnit(Unit(1));
  S().PlanEconomy();
  for (int turn = 0; turn < 2; ++turn) {
    S().WorkshopPlanner().Plan();
    for (int j = 0; j < CAiWorkshopPlanner::kGoods; ++j) ASSERT_EQ(S().WorkshopPlanner().Goals(j).size(), 1u) << j;
  }
  const CWorkshopGoal* planks = S().WorkshopPlanner().Goals(0).front();
  EXPECT_EQ(planks->GetBuildingType(), 1);
  EXPECT_EQ(planks->Capacity(), 7);
  EXPECT_EQ(planks->Wanted(), 0);
  EXPECT_FLOAT_EQ(planks->Priority(), S().StockFactor(5, 0));
}

// A workshop goal whose proposal is overtaken by a finished building of its
// kind forgets the proposal, and the proposal forgets it: either may go
// first when a settlement's goals go, in list order.
TEST_F(AiPlannersTest, AProposalOvertakenByAFinishedBuildingNoLongerNamesItsOwner) {
  S().AddUnit(Unit(1));
  S().PlanEconomy();
  auto* workshop = new CWorkshopGoal(0, &S());
  S().RegisterGoal(workshop);
  workshop->Update();
  auto* proposal = static_cast<CConstructGoal*>(workshop->Linked());
  ASSERT_NE(proposal, nullptr);
  EXPECT_EQ(proposal->Owner(), workshop);
  S().AddBuilding(Building(0, workshop->GetBuildingType()));
  workshop->Update();
  ASSERT_NE(workshop->Building(), nullptr);
  EXPECT_EQ(workshop->Linked(), nullptr);
  EXPECT_EQ(proposal->Owner(), nullptr);
  delete workshop;
  delete proposal;  // it asked the freed workshop for its link before
}

TEST_F(AiPlannersTest, TheConstructionPlannerAdmitsTheFirstProposalOfATypeAndBreaksTiesByType) {
  S().AddUnit(Unit(1));
  S().PlanEconomy();
  auto propose = [&](int type, float priority) {
    auto* g = new CConstructGoal(type, &S());
    g->SetPriority(priority);
    S().ProposeConstruction(g);
    return g;
  };
  CConstructGoal* low = propose(3, 2.0f);
  CConstructGoal* high = propose(3, 5.0f);
  CConstructGoal* nine = propose(9, 5.0f);
  CConstructGoal* four = propose(4, 5.0f);
  CAiConstructionPlanner& planner = S().ConstructionPlanner();
  planner.Plan();
  // Type 3's list offers only its first (2, below the second's 5); 4 wins
  // the tie with 9.
  EXPECT_EQ(planner.ActiveA(), four);
  EXPECT_EQ(planner.ActiveB(), nine);
  EXPECT_EQ(planner.Candidate(3), low);
  EXPECT_EQ(planner.Proposals(3).front(), high);
  // No trees near (no world): race 0 does not build yet.
  EXPECT_EQ(four->Wanted(), 0);
  EXPECT_EQ(four->Claim(), 0.0f);
  // Unadmitted proposals belong to no goal here.
  delete high;
  delete low;
  EXPECT_TRUE(planner.Proposals(3).empty());
  EXPECT_EQ(planner.Candidate(3), nullptr);
}
}  // namespace
