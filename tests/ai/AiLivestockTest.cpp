// The livestock planner's pens and hunt, and the special-building planner.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ai/AiAssigner.h"
#include "ai/AiLinks.h"
#include "ai/AiLivestock.h"
#include "ai/AiParams.h"
#include "ai/AiShrine.h"
#include "ai/WorldAccess.h"
#include "tests/ai/AiWorldFixture.h"
#include "tests/support/WorldInstallMaps.h"
#include "world/GameMap.h"

using aitest::WorldSettlementFixture;

namespace {

// Runs the livestock and special-building planners on a settlement bound to a world and checks the
// goals they leave behind. Most tests add buildings and units, let some planning turns pass, then
// read the goals' wanted counts, values and priorities; the hunt tests call the goal or the
// planner directly instead. Pen goals share one livestock need in list order, the hunt goal
// follows the world's season, and the special planner switches between two goals. Parameters have
// to be set before the turns that are to read them.
class AiLivestockTest : public WorldSettlementFixture, public ::testing::Test {
 protected:
  CAiLivestockPlanner& Planner() { return S().LivestockPlanner(); }
};

// Three animals and one pen end with a single animal at work in it. The category 1 unit is there
// as well, but the mask of 1 admits category 0 alone.
TEST_F(AiLivestockTest, APenFillsWithLivestock) {
  CAiBuilding* pen = Building(0, 8);
  S().AddBuilding(pen);
  S().AddUnit(Unit(1));
  std::vector<CAiUnit*> herd;
  for (int i = 0; i < 3; ++i) {
    herd.push_back(Unit(0));
    S().AddUnit(herd.back());
  }
  Turns(4);
  ASSERT_GE(Planner().Goals().size(), 1u);
  const CPenGoal* goal = Planner().Goals()[0];
  EXPECT_EQ(goal->Building(), pen);
  EXPECT_EQ(goal->Mask(), 1u);  // livestock only
  EXPECT_EQ(goal->Wanted(), 1);
  EXPECT_EQ(goal->WorkerValue(), goal->Capacity());
  ASSERT_EQ(goal->Working().size(), 1u);
  const CAiUnit* in = goal->Working().front();
  EXPECT_EQ(in->categoryBit, 1u);
  EXPECT_EQ(in->Role(), 5);
  // The need is 60 less the 3 animals owned, which is 57; the pen's goal covers its capacity of 7,
  // so 50 are left over for further pens.
  EXPECT_EQ(Planner().Remaining(), 60 - 3 - 7);
}

// The need R is the target less the 3 animals owned, and each pen takes at most 7 of what the pens
// before it left. With a target of 12, R is 9 and is split 7 and 2; with 8, R is 5 and the first
// pen takes it whole; with 2 it would be -1 and both values stay at 0.
TEST_F(AiLivestockTest, TheLivestockNeedIsSharedOutAlongThePens) {
  const struct Case {
    const char* what;
    int target;
    int firstValue, secondValue, secondWanted;
  } cases[] = {
      // R = 9: the first pen takes 7, the second the last 2.
      {"two pens share the need", 12, 7, 2, 1},
      // R = 5 fits the first: the second wants nobody.
      {"the first pen covers it", 8, 5, 0, 0},
      {"nothing lacking", 2, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Renew();
    for (int i = 0; i < 2; ++i) S().AddBuilding(Building(0, 8));
    S().AddUnit(Unit(1));
    for (int i = 0; i < 3; ++i) S().AddUnit(Unit(0));
    // Grown while livestock lacked: two pens staffed, a third goal waits
    // for a pen of its own and holds back a fourth.
    S().Params().livestockTarget = 20;
    Turns(4);
    // Lowering the target after the goals have grown keeps all three in the list, so the case
    // measures only how the need is shared out, not how many goals are made.
    S().Params().livestockTarget = c.target;
    Turns(3);
    ASSERT_EQ(Planner().Goals().size(), 3u);
    const auto& goals = Planner().Goals();
    EXPECT_EQ(goals[0]->WorkerValue(), c.firstValue);
    // The first goal goes on wanting its one animal even when its value is 0, unlike the second,
    // which wants nobody once nothing is left for it.
    EXPECT_EQ(goals[0]->Wanted(), 1);
    EXPECT_EQ(goals[1]->WorkerValue(), c.secondValue);
    EXPECT_EQ(goals[1]->Wanted(), c.secondWanted);
    EXPECT_EQ(goals[2]->Wanted(), 0);
    EXPECT_EQ(goals[2]->Building(), nullptr);
  }
}

// Goals may number one more than the pens, but never more than the animals: one pen gives 2 goals
// with 3 animals and 1 goal with a single animal. The limit flag makes goals grow even where the
// target of 2 is already passed.
TEST_F(AiLivestockTest, PenGoalsGrowWhileLivestockLacksOrAtTheLimit) {
  const struct Case {
    const char* what;
    int target, livestock;
    uint8_t atLimit;
    int pens;
    size_t goals;
  } cases[] = {
      {"lacking: one more than the pens", 20, 3, 0, 1, 2},
      {"no more goals than livestock", 20, 1, 0, 1, 1},
      {"nothing lacking", 2, 3, 0, 1, 0},
      {"at the livestock limit", 2, 3, 1, 1, 2},
      // Neither a pen nor a pen type: a goal would wait for ever.
      {"no pen to have", 20, 3, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Renew();
    S().Params().livestockTarget = c.target;
    S().Params().atLivestockLimit = c.atLimit;
    for (int i = 0; i < c.pens; ++i) S().AddBuilding(Building(0, 8));
    S().AddUnit(Unit(1));
    for (int i = 0; i < c.livestock; ++i) S().AddUnit(Unit(0));
    Turns(5);
    EXPECT_EQ(Planner().Goals().size(), c.goals);
  }
}

// Drives one hunt goal by hand, without the assigner, so each Update() is a step the test
// controls. With two animals the first is picked as prey; with one left, none may be taken.
TEST_F(AiLivestockTest, AHuntTakesASpareAnimalAndKeepsItByIdUntilItIsGone) {
  S().AddBuilding(Building(0, 5));  // a ready storehouse
  CAiUnit* hunter = Unit(1);
  S().AddUnit(hunter);
  CAiUnit* first = Unit(0);
  CAiUnit* second = Unit(0);
  S().AddUnit(first);
  S().AddUnit(second);
  S().UpdateUnitStats();
  CHuntGoal hunt(&S());
  EXPECT_EQ(hunt.Mask(), AiTable_CategoryMask(4));
  EXPECT_EQ(hunt.Wanted(), 0);
  hunt.Update();
  EXPECT_EQ(hunt.PreyId(), first->ObjectId());
  EXPECT_EQ(hunt.Wanted(), 1);
  hunter->SetGoal(&hunt);
  hunt.AddUnit(hunter);
  hunt.Update();
  EXPECT_EQ(hunter->Role(), CHuntGoal::kRole);
  ASSERT_EQ(hunt.Working().size(), 1u);

  // The prey is slaughtered: its record goes with its mailbox.
  const int firstId = first->ObjectId();
  // Resetting the mailbox destroys the record it owns, so `first` dangles from here on; that is
  // why its id was copied beforehand.
  first->GetObject()->mailbox.reset();
  hunt.Update();
  EXPECT_EQ(hunt.LastPreyId(), firstId);
  EXPECT_EQ(hunt.PreyId(), -1);  // one animal left: none to spare
  EXPECT_EQ(hunt.Wanted(), 1);   // the hunter under way stays
  EXPECT_EQ(hunt.Assigned(), 1);
  // Only the assigned hunter kept the wanted count at 1 without prey; once released, the next
  // update brings it down to 0.
  hunt.ReleaseUnit(hunter);
  hunt.Update();
  EXPECT_EQ(hunt.Wanted(), 0);
  (void)second;
}

// Calls Plan() directly, so the season set just before is what the planner sees. A set flag must
// give a registered goal of priority 5, and a cleared one must leave no goal.
TEST_F(AiLivestockTest, TheHuntLastsWhileTheSeasonFlagIsSet) {
  const struct {
    int season;
    bool hunt;
  } turns[] = {{0, false}, {1, true}, {1, true}, {0, false}, {1, true}};
  CHuntGoal* previous = nullptr;
  for (const auto& t : turns) {
    world->SetSeason(t.season);
    Planner().Plan();
    ASSERT_EQ(Planner().Hunt() != nullptr, t.hunt) << t.season;
    if (!t.hunt) {
      // The goal of the ended season is gone, so its pointer must not be compared with the one the
      // next season brings.
      previous = nullptr;
      continue;
    }
    EXPECT_EQ(Planner().Hunt()->Priority(), 5.0f);
    const auto& goals = S().Assigner().Goals();
    EXPECT_NE(std::find(goals.begin(), goals.end(), Planner().Hunt()), goals.end());
    if (previous) EXPECT_EQ(Planner().Hunt(), previous);  // one per season
    previous = Planner().Hunt();
  }
}

// ---- the special building

class AiSpecialTest : public WorldSettlementFixture, public ::testing::Test {
 protected:
  // Hides the fixture's Turns() and runs one turn at a time, writing both flags afresh before
  // each, so every turn starts from the test's values whatever the last one left in the
  // parameters. Tests therefore change `enabled` and `sw`, not the parameters.
  void Turns(int n) {
    for (int i = 0; i < n; ++i) {
      S().Params().specialEnabled = enabled;
      S().Params().specialSwitch = sw;
      WorldSettlementFixture::Turns(1);
    }
  }
  CAiSpecialPlanner& Planner() { return S().SpecialPlanner(); }
  uint8_t enabled = 1;
  int32_t sw = 0;
};

// Follows goal B through work, report, rest and work again. The mask 0x40 is bit 6, so the
// category 6 unit qualifies and the category 1 unit does not. The building's level goes along with
// it: 1 while the goal is staffed, 0 during the turn off.
TEST_F(AiSpecialTest, TheSpecialBuildingIsUsedAndItsWorkerRestsATurnAfterEachReport) {
  S().Params().altMode = 0;  // special AI type 12, mask 0x40
  CAiBuilding* shrine = Building(1, 12);
  S().AddBuilding(shrine);
  CAiUnit* priest = Unit(6);
  S().AddUnit(priest);
  S().AddUnit(Unit(1));
  Turns(5);
  CSpecialGoal* goal = Planner().GoalB();
  ASSERT_NE(goal, nullptr);
  EXPECT_EQ(Planner().GoalA(), nullptr);
  EXPECT_EQ(goal->GetBuildingType(), 12);
  EXPECT_EQ(goal->Building(), shrine);
  EXPECT_EQ(goal->Mask(), 0x40u);
  EXPECT_EQ(goal->Wanted(), 1);
  EXPECT_EQ(goal->Priority(), 50.0f);
  EXPECT_EQ(shrine->level, 1);
  ASSERT_EQ(goal->Assigned(), 1);
  EXPECT_EQ(priest->Goal(), goal);
  EXPECT_EQ(priest->Role(), CSpecialGoal::kRole);

  // The worker reports: one turn off, then back to work.
  AiLink_GoalDone(shrine->goal);
  // The turn after the report drops the wanted count and the priority to 0 and lets the worker go;
  // the second turn restores both, and the three after it give the assigner time to bring the same
  // unit back.
  Turns(1);
  EXPECT_EQ(goal->Wanted(), 0);
  EXPECT_EQ(goal->Priority(), 0.0f);
  EXPECT_EQ(goal->Assigned(), 0);
  EXPECT_EQ(shrine->level, 0);
  Turns(1);
  EXPECT_EQ(goal->Wanted(), 1);
  EXPECT_EQ(goal->Priority(), 50.0f);
  Turns(3);
  EXPECT_EQ(priest->Goal(), goal);
}

// Each case first checks which goal the switch creates, then flips the switch and checks that the
// older goal stays but rests, with wanted count, value and priority all 0, while the other one
// takes over.
TEST_F(AiSpecialTest, TheSwitchPicksTheGoalAndTheOtherOrBothRest) {
  const struct Case {
    const char* what;
    uint8_t enabled;
    int32_t sw;
    bool a, b;
  } cases[] = {
      {"switch 0: goal B", 1, 0, false, true},
      {"switch 1: goal A", 1, 1, true, false},
      {"disabled: no goal", 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Renew();
    enabled = c.enabled;
    sw = c.sw;
    S().Params().altMode = 1;  // special AI type 7
    S().AddBuilding(Building(0, 7));
    S().AddBuilding(Building(0, 7));
    S().AddUnit(Unit(2));
    S().AddUnit(Unit(1));
    Turns(3);
    EXPECT_EQ(Planner().GoalA() != nullptr, c.a);
    EXPECT_EQ(Planner().GoalB() != nullptr, c.b);
    // Switched over: the goal made before rests.
    if (!c.enabled) continue;
    sw = c.sw ? 0 : 1;
    Turns(3);
    // Picked by the case's original switch, not the flipped one: a case that began with 0 made
    // goal B, so B must now rest and A be active.
    CSpecialGoal* resting = c.sw ? Planner().GoalA() : Planner().GoalB();
    ASSERT_NE(resting, nullptr);
    EXPECT_EQ(resting->Wanted(), 0);
    EXPECT_EQ(resting->WorkerValue(), 0);
    EXPECT_EQ(resting->Priority(), 0.0f);
    CSpecialGoal* active = c.sw ? Planner().GoalB() : Planner().GoalA();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->Wanted(), 1);
  }
}

// A category 6 unit alone does not call for a goal: without a building to use or a type to build,
// both pointers stay null.
TEST_F(AiSpecialTest, NoSpecialBuildingAndNoTypeMakesNoGoal) {
  S().AddUnit(Unit(6));
  S().AddUnit(Unit(1));
  Turns(3);
  EXPECT_EQ(Planner().GoalA(), nullptr);
  EXPECT_EQ(Planner().GoalB(), nullptr);
}

}  // namespace
