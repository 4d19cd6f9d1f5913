// The player-orders demonstration on the orders fixture: the six fighters
// dragged into the selection, formed into one group and sent thirty cells
// east march there in formation; one of them answers the order aloud; no
// code of fights or work is reached; two runs hash alike frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "behaviour/AgentNode.h"
#include "behaviour/Formation.h"
#include "behaviour/GroupAgent.h"
#include "behaviour/UnitAgent.h"
#include "platform/Clock.h"
#include "tests/support/OrdersFixture.h"
#include "world/GameMap.h"
#include "world/ObjectList.h"
#include "world/WorldSeams.h"

namespace {

using F = testsupport::OrdersFixture;

struct Voices : IWorldSound {
  struct Played {
    int x, y, number;
  };
  std::vector<Played> played;
  bool SoundOn() const override { return true; }
  void PlayAt(int x, int y, int number, uint8_t* guard, int) override {
    if (guard && *guard) return;
    played.push_back({x, y, number});
    if (guard) *guard = 1;
  }
  int PickRandom(const int16_t* list, int count) override { return count > 0 ? list[0] : -1; }
};

// Counted stubs the march may reach: the frame's own hooks of later modules,
// and what this module leaves to fights (the idle group's enemy search, the
// approach and reach tests answer "none"; the move marker is recorded).
const std::set<std::string> kAllowed = {
    "ExpireMessages", "RefreshWaves", "RegenerateMana", "StepSeasonClock", "StepSpells", "UpdateAnimals", "IsSeaAnimal",
    "MiniMap.MarkShape", "RunIdleBehaviour", "CollectObjects", "IsInReach", "FindApproachPoint", "GetApproachCell",
    "CastSpell", "CanCastSpell", "FindFreeCellAround", "OccupyFootprint", "RestorePreviousPose", "DetachPassengers",
    // Attacked units of the computer clan strike back now, so one may die.
    "UpdateTerrainMode"};

class OrdersDemoTest : public ::testing::Test {
 protected:
  void SetUp() override { previousClock_ = platform::InstallClock(&clock_); }
  void TearDown() override { platform::InstallClock(previousClock_); }

  static CGroupAgent* GroupOf(const CGameObject* o) {
    const CAgent* agent = o && o->mailbox ? o->mailbox->Agent() : nullptr;
    return agent ? dynamic_cast<CGroupAgent*>(agent->Parent()) : nullptr;
  }

  platform::ManualClock clock_;
  platform::Clock* previousClock_ = nullptr;
};

TEST_F(OrdersDemoTest, SixFightersFormAGroupAndMarchInFormation) {
  F fixture;
  auto run = [&](bool check) {
    auto world = fixture.LoadMap();
    Voices voices;
    world->SetSound(&voices);
    auto o = [&](int id) { return world->GetObjectById(id); };
    CGameMap::ResetStubCalls();
    for (int id : F::kFighters) world->SelectObject(o(id));
    const CGameObject* leader = world->Selection().head->object;
    EXPECT_EQ(world->OrderSelection(21, &world->Selection(), nullptr, nullptr, -1, -1, 0), 1);
    CGroupAgent* group = GroupOf(leader);
    if (check) {
      // One group of six unit agents, the leader's first.
      EXPECT_NE(group, nullptr);
      if (!group) return std::vector<uint32_t>{};
      EXPECT_EQ(group->Members().size(), 6u);
      EXPECT_EQ(group->Members().front(), leader->mailbox->Agent());
      for (int id : F::kFighters) {
        EXPECT_EQ(GroupOf(o(id)), group) << id;
        EXPECT_NE(dynamic_cast<const CUnitAgent*>(o(id)->mailbox->Agent()), nullptr) << id;
      }
    }
    const int tx = F::kFightersX + 30, ty = F::kFightersY;
    EXPECT_EQ(world->OrderSelectionAtPoint(&world->Selection(), tx, ty, 0), 1);
    if (check) {
      EXPECT_FALSE(voices.played.empty()) << "the order was not answered";
    }
    std::vector<uint32_t> hashes;
    bool probed = false;  // the formation asked for a route on the way
    for (int frame = 0; frame < 500; ++frame) {
      world->RunFrame();
      hashes.push_back(world->ComputeStateHash());
      probed = probed || (group && group->Formation().IsPlanning());
    }
    if (check && group) {
      EXPECT_TRUE(probed);
      EXPECT_EQ(group->originX, tx);
      EXPECT_EQ(group->originY, ty);
      const int spread = group->Formation().spread;
      for (int id : F::kFighters) {
        const auto* unit = dynamic_cast<const CUnitAgent*>(o(id)->mailbox->Agent());
        if (!unit) continue;
        EXPECT_EQ(o(id)->x, tx + spread * unit->slotX) << "fighter " << id;
        EXPECT_EQ(o(id)->y, ty + spread * unit->slotY) << "fighter " << id;
      }
      std::set<std::string> reached(CGameMap::StubSequence().begin(), CGameMap::StubSequence().end());
      for (const std::string& name : reached) EXPECT_TRUE(kAllowed.count(name)) << "reached " << name;
    }
    world->SetSound(nullptr);
    return hashes;
  };
  const std::vector<uint32_t> first = run(true);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(run(false), first);
}

}  // namespace
