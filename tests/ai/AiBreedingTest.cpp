// The breeding planner and its goals on settlements without a world: every
// building reads as finished and orders go nowhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ai/AiAssigner.h"
#include "ai/AiBreeding.h"
#include "ai/AiLinks.h"
#include "ai/AiParams.h"
#include "tests/ai/AiWorldFixture.h"
#include "world/StateWalk.h"

using aitest::WorldSettlementFixture;

namespace {

// Checks how a settlement breeds: the planner makes goals for its houses and chooses a young for
// each, and a goal then holds at most one father and one mother. Categories are numbers in Unit(n)
// and single bits, 1u << n, in the masks. Some tests drive the planner through Turns, others work
// on a CBreedGoal directly. Where such a goal chooses or updates by itself, UpdateUnitStats is
// called first, since no turn has counted the units.
class AiBreedingTest : public WorldSettlementFixture, public ::testing::Test {
 protected:
  CAiBreedingPlanner& Planner() { return S().BreedingPlanner(); }
};

TEST_F(AiBreedingTest, AGoalHoldsAtMostOneMaleAndOneFemale) {
  CBreedGoal goal(&S());
  // Offspring 2: father 1, mother 2.
  goal.SetOffspring(1u << 2, 1u << 1, 1u << 2);
  CAiUnit* father = Unit(1);
  CAiUnit* secondFather = Unit(1);
  CAiUnit* mother = Unit(2);
  CAiUnit* secondMother = Unit(2);
  // Category 4 is in neither parent mask, so this unit is refused in every row.
  CAiUnit* stranger = Unit(4);
  const struct Case {
    const char* what;
    std::vector<CAiUnit*> held;
    std::vector<CAiUnit*> accepted, refused;
  } cases[] = {
      {"empty: a parent of either mask", {}, {father, mother}, {stranger}},
      {"a male: only the female mask", {father}, {mother}, {secondFather, stranger}},
      {"a female: only the male mask", {mother}, {father}, {secondMother, stranger}},
      {"one of each: nobody", {father, mother}, {}, {secondFather, secondMother, stranger}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (CAiUnit* u : c.held) goal.AddUnit(u);
    for (CAiUnit* u : c.accepted) EXPECT_TRUE(goal.AcceptsUnit(u));
    for (CAiUnit* u : c.refused) EXPECT_FALSE(goal.AcceptsUnit(u));
    // The units are shared by all rows, so each row has to let go of those it added.
    goal.ReleaseAll();
    EXPECT_EQ(goal.Assigned(), 0);
  }
}

TEST_F(AiBreedingTest, WorkingCountsFollowTheUnitsAGoalReallyHolds) {
  CAiUnit* father = Unit(1);
  CAiUnit* mother = Unit(3);
  CAiUnit* other = Unit(1);
  // Made with new because the test deletes it while the units live on: the destructor has to give
  // back the counts and clear the units' goal pointers.
  auto* goal = new CBreedGoal(&S());
  goal->SetOffspring(1u << 1, 1u << 1, 1u << 3);
  goal->AddUnit(father);
  goal->AddUnit(mother);
  EXPECT_EQ(S().WorkingByCategory(1), 1);
  EXPECT_EQ(S().WorkingByCategory(3), 1);
  EXPECT_TRUE(goal->HasMale());
  EXPECT_TRUE(goal->HasFemale());
  // A unit it does not hold changes no count.
  goal->ReleaseUnit(other);
  EXPECT_EQ(S().WorkingByCategory(1), 1);
  // A mask that drops the mother gives her count back.
  goal->SetMask(1u << 1);
  EXPECT_EQ(S().WorkingByCategory(3), 0);
  EXPECT_FALSE(goal->HasFemale());
  EXPECT_EQ(mother->Goal(), nullptr);
  // A leader changes category while it works: its count goes back where it
  // was taken.
  father->categoryBit = 1u << 21;
  // The father was counted under category 1 and now carries bit 21. Going by the current bit would
  // leave category 1 at 1 and take one from category 21, which never got it.
  delete goal;
  EXPECT_EQ(S().WorkingByCategory(1), 0);
  EXPECT_EQ(S().WorkingByCategory(21), 0);
  EXPECT_EQ(father->Goal(), nullptr);
}

// Demand decides only among young that have a parent present. With categories 1 and 5 there, 5
// wins by 3.0 to 1.0; with 1 alone, the same demand yields 1.
TEST_F(AiBreedingTest, TheYoungChosenIsTheMostWantedCreatureWithAParentAtHand) {
  const struct Case {
    const char* what;
    std::vector<int> present;
    std::vector<std::pair<int, float>> demand;
    uint32_t offspring, father, mother;
  } cases[] = {
      {"highest demand", {1, 5}, {{1, 1.0f}, {5, 3.0f}}, 1u << 5, 1u << 5, 1u << 7},
      {"a parent must be present", {1}, {{1, 1.0f}, {5, 3.0f}}, 1u << 1, 1u << 1, 1u << 3},
      {"ties go to the lowest category", {1, 4}, {{5, 2.0f}, {2, 2.0f}}, 1u << 2, 1u << 1, 1u << 2},
      {"leaders are never bred", {1, 2}, {{21, 9.0f}, {3, 1.0f}}, 1u << 3, 1u << 1, 1u << 3},
      {"no demand, no young", {1, 2}, {}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Units and demand left from an earlier row would change the choice, most plainly in the last
    // row, which expects none.
    Renew();
    for (int k : c.present) S().AddUnit(Unit(k));
    S().UpdateUnitStats();
    // CategoryDemand gives a reference, so this writes the settlement's own value. It comes after
    // the statistics, which makes the row's figures the last ones set before the choice.
    for (const auto& [k, d] : c.demand) S().CategoryDemand(k) = d;
    CBreedGoal goal(&S());
    Planner().ChooseOffspring(&goal);
    EXPECT_EQ(goal.Offspring(), c.offspring);
    EXPECT_EQ(goal.FatherMask(), c.father);
    EXPECT_EQ(goal.MotherMask(), c.mother);
    // Straight after a choice the masks in use equal the parent masks; a later Update of the goal
    // may widen them.
    EXPECT_EQ(goal.MaleMask(), c.father);
    EXPECT_EQ(goal.FemaleMask(), c.mother);
  }
}

// The target of 5 less the two units present leaves 3. The first goal takes all of it, as its
// worker value and its house's level, so the second gets 0 and nothing remains. The first still
// wants just 2 units, the parents.
TEST_F(AiBreedingTest, TheCreatureNeedIsSharedOutAlongTheList) {
  // R = 3: the first house asks for 3, the second for nobody.
  S().Params().creatureTarget = 5;
  S().AddBuilding(Building(0, 0));
  S().AddBuilding(Building(0, 0));
  S().AddUnit(Unit(1));
  S().AddUnit(Unit(2));
  Turns(4);
  ASSERT_EQ(Planner().Goals().size(), 2u);
  const CBreedGoal* first = Planner().Goals()[0];
  const CBreedGoal* second = Planner().Goals()[1];
  EXPECT_EQ(first->WorkerValue(), 3);
  EXPECT_EQ(first->Building()->level, 3);
  EXPECT_EQ(first->Wanted(), 2);
  EXPECT_EQ(second->WorkerValue(), 0);
  EXPECT_EQ(second->Wanted(), 0);
  EXPECT_EQ(second->Signal(), 1);
  EXPECT_EQ(Planner().Remaining(), 0);
}

// Both rows have the same three houses and four units; the limit flag alone turns three goals into
// four.
TEST_F(AiBreedingTest, GoalsGrowWithTheHousesUnlessAtTheUnitLimit) {
  const struct Case {
    const char* what;
    uint8_t atLimit;
    size_t goals;
  } cases[] = {
      {"one goal per house", 0, 3},
      // Each turn its goals are all ready; the fourth waits for a house.
      {"at the unit limit", 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Renew();
    S().Params().atUnitLimit = c.atLimit;
    for (int i = 0; i < 3; ++i) S().AddBuilding(Building(0, 0));
    // Gives categories 1, 2, 1, 2, which makes two pairs.
    for (int i = 0; i < 4; ++i) S().AddUnit(Unit(1 + i % 2));
    // Eight turns exceed both expected counts, so a planner that added a goal every turn would
    // overshoot them.
    Turns(8);
    EXPECT_EQ(Planner().Goals().size(), c.goals);
  }
}

// Two possible fathers and two mothers are present, so the empty list comes from the lack of a
// house and not of units.
TEST_F(AiBreedingTest, WithoutAHouseOrAHouseTypeNoGoalIsMade) {
  for (int i = 0; i < 4; ++i) S().AddUnit(Unit(1 + i % 2));
  Turns(3);
  EXPECT_TRUE(Planner().Goals().empty());
}

TEST_F(AiBreedingTest, AReadyHouseTakesAFatherAndAMotherAndChoosesAgainWhenItReports) {
  CAiBuilding* house = Building(0, 0);
  S().AddBuilding(house);
  // One pair for the first young, a spare pair for the next, and a category 4 unit that must be
  // left out.
  for (int k : {1, 1, 2, 2, 4}) S().AddUnit(Unit(k));
  Turns(4);
  ASSERT_EQ(Planner().Goals().size(), 1u);
  CBreedGoal* goal = Planner().Goals()[0];
  ASSERT_EQ(goal->Building(), house);
  EXPECT_EQ(house->goal, goal);
  // No world samples the area: category 2 is the most wanted young.
  EXPECT_EQ(goal->Offspring(), 1u << 2);
  ASSERT_EQ(goal->Assigned(), 2);
  // The bits are joined because the order within Working does not matter; one father and one
  // mother give 2 | 4 = 6.
  uint32_t held = 0;
  for (const CAiUnit* u : goal->Working()) {
    held |= u->categoryBit;
    EXPECT_EQ(u->Role(), CBreedGoal::kRole);
  }
  EXPECT_EQ(held, (1u << 1) | (1u << 2));
  EXPECT_EQ(S().WorkingByCategory(1), 1);
  EXPECT_EQ(S().WorkingByCategory(2), 1);

  // The young is born: the house reports, the parents go and the spare
  // pair, idle for long, comes at once.
  const std::vector<CAiUnit*> parents(goal->Working().begin(), goal->Working().end());
  // The parents were copied beforehand, as the goal's own list no longer holds them after the next
  // turn.
  AiLink_GoalDone(house->goal);
  Turns(1);
  EXPECT_EQ(goal->Signal(), 0);
  EXPECT_EQ(S().wantsCreature, 1);
  for (const CAiUnit* u : parents) {
    EXPECT_EQ(u->Goal(), nullptr);
    EXPECT_EQ(u->Role(), 0);
  }
  EXPECT_EQ(goal->Assigned(), 2);
  // The new pair may still be arriving or already at work, so both lists are searched for the old
  // parents.
  for (const CAiUnit* u : goal->Arriving()) EXPECT_EQ(std::count(parents.begin(), parents.end(), u), 0);
  for (const CAiUnit* u : goal->Working()) EXPECT_EQ(std::count(parents.begin(), parents.end(), u), 0);
  // Still 1 each: the old pair gave its counts back and the new pair took them.
  EXPECT_EQ(S().WorkingByCategory(1), 1);
  EXPECT_EQ(S().WorkingByCategory(2), 1);
}

// Two units of a parent's category keep the mask narrow. In the third row the single father widens
// the male mask to any male, while two mothers hold the female one. The last row has the same
// units as the second, and enough stock widens both.
TEST_F(AiBreedingTest, MasksInUseFollowTheHouseStockAndTheSpareParents) {
  constexpr uint32_t kFather = 1u << 1, kMother = 1u << 2;
  const struct Case {
    const char* what;
    uint32_t offspring;
    uint8_t stockEnough;
    std::vector<int> units;  // the settlement's
    uint32_t male, female;
  } cases[] = {
      {"no young: any parents", 0, 0, {1, 2}, CBreedGoal::kMales, CBreedGoal::kFemales},
      {"spare parents: wait for them", 1u << 2, 0, {1, 1, 2, 2}, kFather, kMother},
      {"no spare father: any male", 1u << 2, 0, {1, 2, 2}, CBreedGoal::kMales, kMother},
      {"stock enough: any missing parent", 1u << 2, 1, {1, 1, 2, 2}, CBreedGoal::kMales, CBreedGoal::kFemales},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Renew();
    CAiBuilding* house = Building(0, 0);
    S().AddBuilding(house);
    for (int k : c.units) S().AddUnit(Unit(k));
    S().UpdateUnitStats();
    CBreedGoal goal(&S());
    goal.SetOffspring(c.offspring, kFather, kMother);
    goal.Update();  // first turn with the house
    // Set between the updates: the first one gives the goal its house, the second reads the
    // house's flag.
    house->stockEnough = c.stockEnough;
    goal.Update();
    EXPECT_EQ(goal.MaleMask(), c.male);
    EXPECT_EQ(goal.FemaleMask(), c.female);
  }
}

// The two category 1 units are the spare fathers that let the male mask narrow to 1u << 1 again,
// which shuts out the category 4 stray.
TEST_F(AiBreedingTest, AStrayMaleLeavesOnceTheMaskNarrowsToFathers) {
  CAiBuilding* house = Building(0, 0);
  S().AddBuilding(house);
  CAiUnit* stray = Unit(4);
  for (CAiUnit* u : {stray, Unit(1), Unit(1), Unit(2)}) S().AddUnit(u);
  S().UpdateUnitStats();
  CBreedGoal goal(&S());
  goal.SetOffspring(1u << 2, 1u << 1, 1u << 2);
  goal.Update();
  house->stockEnough = 1;
  goal.Update();  // widened: any male
  goal.AddUnit(stray);
  // The stray survives this update because stock is still enough and the mask still takes any
  // male.
  goal.Update();
  EXPECT_EQ(stray->Goal(), &goal);
  // Short of stock again, with fathers to spare: the stray goes.
  house->stockEnough = 0;
  goal.Update();
  EXPECT_EQ(goal.MaleMask(), 1u << 1);
  EXPECT_EQ(stray->Goal(), nullptr);
  // Releasing the stray leaves the goal empty; no father has been added to it in its place.
  EXPECT_EQ(goal.Assigned(), 0);
  EXPECT_EQ(S().WorkingByCategory(4), 0);
}

// Each call uses a new hasher, so two results differ only if the walked state does.
uint32_t HashOf(const CAiSettlement& s) {
  CStateHasher hasher;
  s.WalkState(hasher);
  return hasher.Result();
}

TEST_F(AiBreedingTest, TheHousesChoicesAreInTheStateHash) {
  S().AddBuilding(Building(0, 0));
  for (int k : {1, 1, 2, 2}) S().AddUnit(Unit(k));
  Turns(3);
  ASSERT_EQ(Planner().Goals().size(), 1u);
  CBreedGoal* goal = Planner().Goals()[0];
  const uint32_t before = HashOf(S());
  // Hashing the unchanged settlement twice gives the same value, so the difference found below
  // comes from the new offspring choice.
  EXPECT_EQ(HashOf(S()), before);
  goal->SetOffspring(1u << 5, 1u << 5, 1u << 7);
  EXPECT_NE(HashOf(S()), before);
}

}  // namespace
