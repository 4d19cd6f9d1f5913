// Goals and the work assigner: demand and unit values, releasing, masks,
// and how the assigner hands units to goals.
#include <gtest/gtest.h>

#include "ai/AiAssigner.h"
#include "ai/AiGoal.h"
#include "tests/ai/AiFixture.h"

using aitest::SettlementFixture;

namespace {
// A goal at a point whose update hands its arriving units order 1, role 0
// (no world is bound, so every unit with another role reads as idle).
class PointGoal : public CAiGoal {
 public:
  PointGoal(CAiSettlement* s, int32_t kind, uint32_t mask, int32_t x = 0, int32_t y = 0)
      : CAiGoal(s, kind), x_(x), y_(y) {
    StoreMask(mask);
  }
  int32_t GetX() const override { return x_; }
  int32_t GetY() const override { return y_; }
  void Update() override {
    ++updates;
    Dispatch(0, 1, nullptr);
  }
  int updates = 0;

 private:
  int32_t x_, y_;
};

class AiGoalTest : public SettlementFixture, public ::testing::Test {
 protected:
  // A registered goal (the assigner owns it).
  PointGoal* Goal(int32_t kind, uint32_t mask, float priority, int32_t wanted, int32_t x = 0, int32_t y = 0) {
    auto* g = new PointGoal(&S(), kind, mask, x, y);
    g->SetPriority(priority);
    g->SetWanted(wanted);
    S().RegisterGoal(g);
    return g;
  }
  // A free unit of the settlement that last changed `since` ticks ago.
  CAiUnit* Free(int category, int x, int y, int since = 100, float weight = 0.0f) {
    CAiUnit* u = Unit(category, x, y);
    S().AddUnit(u);
    u->timeChanged = -since;
    u->SetWeights(weight, 1.0f);
    return u;
  }
};

TEST_F(AiGoalTest, DemandAndUnitValueFollowTheAssignedShare) {
  PointGoal g(&S(), CAiGoal::kGather, 2);
  g.SetPriority(2.0f);
  g.SetWanted(3);
  CAiUnit* u = Unit(1);
  g.AddUnit(u);
  EXPECT_FLOAT_EQ(g.Demand(), 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(u->weightA, 2.0f);
  EXPECT_FALSE(g.IsSatisfied());
  // Wanted 0: no demand, no value, always satisfied.
  g.SetWanted(0);
  EXPECT_EQ(g.Demand(), 0.0f);
  EXPECT_TRUE(g.IsSatisfied());
  EXPECT_EQ(u->Goal(), nullptr);
  EXPECT_EQ(u->weightA, 0.0f);
}

TEST_F(AiGoalTest, LoweringWantedReleasesArrivingUnitsBeforeWorkingOnes) {
  PointGoal g(&S(), CAiGoal::kGather, 2);
  g.SetWanted(3);
  CAiUnit* working = Unit(1);
  g.AddUnit(working);
  g.Update();
  CAiUnit* a = Unit(1);
  CAiUnit* b = Unit(1);
  g.AddUnit(a);
  g.AddUnit(b);
  const struct {
    int32_t wanted;
    CAiUnit* released;
  } steps[] = {{2, a}, {1, b}, {0, working}};
  for (const auto& step : steps) {
    g.SetWanted(step.wanted);
    EXPECT_EQ(g.Assigned(), step.wanted);
    EXPECT_EQ(step.released->Goal(), nullptr);
    EXPECT_EQ(step.released->Role(), 0);
  }
  EXPECT_TRUE(g.Arriving().empty());
  EXPECT_TRUE(g.Working().empty());
}

TEST_F(AiGoalTest, MasksDropOnlyUnitsOutsideTheNewMask) {
  PointGoal g(&S(), CAiGoal::kGather, 0x6);
  g.SetWanted(5);
  CAiUnit* one = Unit(1);
  CAiUnit* two = Unit(2);
  g.AddUnit(one);
  g.AddUnit(two);
  g.SetMask(0x6);  // the mask in use: only recorded
  EXPECT_EQ(g.PreviousMask(), 0x6u);
  EXPECT_EQ(g.Assigned(), 2);
  g.SetMask(0x2);
  EXPECT_EQ(g.PreviousMask(), 0x6u);
  EXPECT_EQ(g.Assigned(), 1);
  EXPECT_EQ(g.Arriving().front(), one);
  EXPECT_EQ(two->Goal(), nullptr);
  // A unit added and released in one turn never hears an order.
  CAiUnit* brief = Unit(1);
  g.AddUnit(brief);
  g.ReleaseUnit(brief);
  EXPECT_EQ(brief->Goal(), nullptr);
  EXPECT_EQ(brief->Role(), 0);
  EXPECT_EQ(brief->weightA, 0.0f);
  g.ReleaseUnit(brief);  // not held: only cleared again
  EXPECT_EQ(g.Assigned(), 1);
}

TEST_F(AiGoalTest, AUnitGoesOnlyToAGoalThatClaimsMoreThanItWeighs) {
  const struct {
    float claim, weight;
    bool taken;
  } cases[] = {{2.0f, 1.99f, true}, {2.0f, 2.0f, false}, {0.0f, 0.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.weight);
    settlement = std::make_unique<CAiSettlement>(nullptr, nullptr, 1, -1, -1);
    PointGoal* g = Goal(CAiGoal::kGather, 0x2, c.claim, 1);
    CAiUnit* u = Free(1, 5, 5, 100, c.weight);
    S().Assigner().Assign();
    EXPECT_EQ(u->Goal() == g, c.taken);
  }
}

TEST_F(AiGoalTest, UnitsThatChangedWithinTwoTicksGoOnlyToArmiesAndExpeditions) {
  const int32_t kinds[] = {CAiGoal::kGather, CAiGoal::kArmy, CAiGoal::kZoneExpedition};
  for (int32_t kind : kinds) {
    for (int since = 1; since <= 3; ++since) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << ", " << since << " ticks");
      settlement = std::make_unique<CAiSettlement>(nullptr, nullptr, 1, -1, -1);
      PointGoal* g = Goal(kind, 0x2, 1.0f, 1);
      CAiUnit* u = Free(1, 0, 0, since);
      S().Assigner().Assign();
      EXPECT_EQ(u->Goal() == g, since > 2 || kind != CAiGoal::kGather);
    }
  }
}

TEST_F(AiGoalTest, TheNearestQualifyingUnitWinsAndGoalsResortAfterEachPick) {
  PointGoal* x = Goal(CAiGoal::kGather, 0x2, 4.0f, 2, 100, 100);
  PointGoal* y = Goal(CAiGoal::kGather, 0x2, 3.0f, 1, 0, 0);
  CAiUnit* far = Free(1, 0, 0);
  CAiUnit* near = Free(1, 90, 100);
  CAiUnit* tie = Free(1, 100, 90);
  S().Assigner().Assign();
  // x takes the first of the two nearest, its claim falls to 2 below y's 3,
  // so y picks next (the nearest to it), then x again.
  EXPECT_EQ(near->Goal(), x);
  EXPECT_EQ(far->Goal(), y);
  EXPECT_EQ(tie->Goal(), x);
  EXPECT_EQ(x->updates, 1);
  EXPECT_EQ(y->updates, 1);
}

TEST_F(AiGoalTest, AGoalWithoutAUnitKeepsItsWorkersOutOfTheTurn) {
  // The gather goal's worker changed a moment ago, so the gather goal finds
  // nobody; the army goal below it would take the worker but may not.
  PointGoal* gather = Goal(CAiGoal::kGather, 0x2, 10.0f, 2);
  CAiUnit* worker = Free(1, 0, 0, 100, 0.0f);
  gather->AddUnit(worker);
  gather->Update();
  worker->timeChanged = 0;
  worker->SetWeights(1.0f, 1.0f);
  PointGoal* army = Goal(CAiGoal::kArmy, 0x2, 3.0f, 1);
  S().Assigner().Assign();
  EXPECT_EQ(worker->Goal(), gather);
  EXPECT_EQ(army->Assigned(), 0);
  // What the goals still lack, per category: (wanted - assigned) x claim.
  EXPECT_FLOAT_EQ(S().CategoryDemand(1), 1.0f * gather->Claim());
  EXPECT_FLOAT_EQ(S().CategoryWant(1), gather->Claim());
}
}  // namespace
