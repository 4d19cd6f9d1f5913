#pragma once
// The fights fixture: the player-orders map (clan 0 with six warriors, two
// archers and a longship at sea east of the island; clan 1, hostile, with
// one warrior; a wolf of the wild clan) and helpers to set up a duel: a
// fighter of any type and clan at a place, a mage, a boat with its people,
// and a scripted generator that predicts the world's draws.
#include <gtest/gtest.h>

#include <vector>

#include "ai/Scenario.h"
#include "data/Pose.h"
#include "tests/support/OrdersFixture.h"
#include "world/GameMap.h"
#include "world/GearItems.h"
#include "world/SyncRandom.h"
#include "world/WorldBuilder.h"

namespace fight {

using F = testsupport::OrdersFixture;

class FightTest : public ::testing::Test {
 protected:
  static constexpr int kMageType = F::kDruidType;
  // Open heath in the middle of the island, away from the fixture's people.
  static constexpr int kArenaX = 40, kArenaY = 20;
  // Open sea east of the island, and the shore west of it.
  static constexpr int kSeaX = 112, kSeaY = 100;

  void SetUp() override {
    CGameMap::ResetStubCalls();
    Scenario_ResetStubCalls();
  }

  CGameMap& W() { return *f.World(); }
  CGameObject* O(int id) { return f.Object(id); }

  // A creature of the type and clan standing at (x, y), facing `direction`.
  CGameObject* Place(int type, int x, int y, int clan, int direction = 0) {
    CGameObject* o = CWorldBuilder(W()).Place(type, x, y, 1 + direction, clan);
    EXPECT_NE(o, nullptr) << "type " << type << " at " << x << ", " << y;
    if (!o) return o;
    o->animFrame = 1;
    // Armed: the best weapon of its type in hand.
    int melee = 0, throwing = 0;
    GetGearItems(o, &melee, &throwing, nullptr, nullptr);
    if (melee || throwing) W().SetShownGear(o, melee ? melee : throwing);
    return o;
  }
  // Two fighters a cell apart on the arena (the second east of the first),
  // facing each other, each linked to the other.
  std::pair<CGameObject*, CGameObject*> Duel(int typeA = F::kWarriorType, int typeB = F::kWarriorType) {
    CGameObject* a = Place(typeA, kArenaX, kArenaY, 0, 1);
    CGameObject* b = Place(typeB, kArenaX + 1, kArenaY, F::kEnemyClan, 5);
    if (a && b) {
      a->linked = b;
      b->linked = a;
    }
    return {a, b};
  }
  // The longship with `crew` rowers and `passengers` warriors of clan 0.
  CGameObject* CrewedBoat(int crew, int passengers) {
    CGameObject* boat = O(F::kLongship);
    for (int i = 0; i < crew + passengers; ++i) {
      CGameObject* m = Place(F::kWarriorType, kArenaX + 2 * i, kArenaY + 10, 0);
      if (!m || !boat) continue;
      W().UnlinkFromCell(m);
      m->stateFlags |= kObjOffGrid | kObjInContainer;
      m->container = boat;
      if (i < crew)
        boat->AddCrewMember(m);
      else
        boat->AddPassenger(m);
    }
    return boat;
  }
  // Seeds the world's generator; the copy answers what the world will draw.
  CSyncRandom Script(uint32_t seed) {
    W().Random().Seed(seed);
    return CSyncRandom(seed);
  }
  // Steps an object's animation frame as the frame step would.
  static void NextFrame(CGameObject* o) { ++o->animFrame; }

  F f;
};

}  // namespace fight
