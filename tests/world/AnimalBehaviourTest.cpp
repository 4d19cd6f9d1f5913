// What wild animals do on small worlds with fixed seeds: wander, join a
// herd, flee, look around, and the shark and the sea serpent at sea.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/world/AnimalWorld.h"

using namespace animalcfg;
using testsupport::AnimalTypes;

namespace {

// Puts a few animals on small generated worlds, calls one behaviour step at a time and reads the
// outcome from the animal's own fields: orders, linked, path, pose and state flags. Tests that
// change a type's table row do so before they make the world. Land animals show their choice as an
// order, sea animals as a linked object and then as steps in their path. The third argument of
// MakeWorld sets the shore in blocks of four, so 8 puts it at x = 32. The last two tests run whole
// frames and spawn animals in groups.
class AnimalBehaviourTest : public ::testing::Test {
 protected:
  // An animal without orders gives -1, so the ASSERT_EQ checks stop a test before it reads through
  // a null order.
  static int OrderCode(const CGameObject* o) { return o->orders ? o->orders->code : -1; }
  // Removes what an earlier step left behind, so that the next result can be put down to the next
  // call alone.
  static void Clear(CGameMap& world, CGameObject* o) {
    world.ClearOrders(o);
    o->linked = nullptr;
  }
  AnimalTypes types;
};

TEST_F(AnimalBehaviourTest, WanderGoesWithinTurnAndLengthOnAllowedGround) {
  types.RowOf(AnimalTypes::kDeer)[kMoveLength] = 5;
  types.RowOf(AnimalTypes::kDeer)[kRotation] = 1;
  for (uint32_t seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE(seed);
    auto world = types.MakeWorld(64, 64, -1, seed);
    CGameObject* deer = AnimalTypes::Place(*world, AnimalTypes::kDeer, 30, 30, 1);  // facing (1, 0)
    world->AnimalWander(deer);
    ASSERT_EQ(OrderCode(deer), 23);
    // Facing direction 1 with a rotation of 1 allows one eighth to either side. A goal at (33, 27)
    // gives dx = 3 and dy = -3, which is direction 0 at length 3. The loop over seeds checks that
    // no draw leaves this fan.
    const int dx = deer->orders->x - 30, dy = deer->orders->y - 30;
    // Directions 0, 1, 2: (1, -1), (1, 0), (1, 1) times 1 to 5.
    EXPECT_TRUE(dx >= 1 && dx <= 5 && (dy == 0 || dy == dx || dy == -dx)) << dx << "," << dy;
  }
}

TEST_F(AnimalBehaviourTest, WanderTurnsAwayFromForbiddenGroundEvenFacingDirectionFour) {
  types.RowOf(AnimalTypes::kDeer)[kMoveLength] = 6;
  // Without rotation the goals lie on one line, from (16, 21) at length 1 to (11, 26) at length 6.
  // Only the first has x = 16 and is still on heath.
  types.RowOf(AnimalTypes::kDeer)[kRotation] = 0;
  int turned = 0;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    // Sea left of x = 16; facing direction 4, (-1, 1): most goals lie at sea.
    auto world = types.MakeWorld(64, 64, 4, seed, true);
    CGameObject* deer = AnimalTypes::Place(*world, AnimalTypes::kDeer, 17, 20, 4);
    deer->animFrame = 200;  // its pose has played: it may turn
    world->AnimalWander(deer);
    // A one-step goal stays on heath; a goal far out at sea, where even the
    // ground around it is forbidden, sends it off in a random direction.
    if (deer->orders) continue;
    ++turned;
    EXPECT_NE(deer->stateFlags & (kObjTurnCcw | kObjTurnCw), 0);
  }
  // At least one seed must have led to a turn, otherwise the check inside the loop would never
  // have run.
  EXPECT_GT(turned, 0);
}

// With no allowed ground anywhere the rule against forbidden goals cannot be met. The deer must
// still get a move order and not stay stuck.
TEST_F(AnimalBehaviourTest, WanderFarFromAllowedGroundStillMoves) {
  auto world = types.MakeWorld(64, 64, 0);  // all sea: nothing for a deer
  CGameObject* deer = AnimalTypes::Place(*world, AnimalTypes::kDeer, 30, 30, 1);
  world->AnimalWander(deer);
  EXPECT_EQ(OrderCode(deer), 23);
}

TEST_F(AnimalBehaviourTest, JoinHerdFindsTheNearestMateOfItsTypeWithinReach) {
  types.RowOf(AnimalTypes::kDeer)[kMoveLength] = 32;
  types.RowOf(AnimalTypes::kFish)[kMoveLength] = 32;
  auto world = types.MakeWorld(128, 64, 16);
  CGameObject* deer = AnimalTypes::Place(*world, AnimalTypes::kDeer, 20, 20);
  // This one stands only 2 cells away while the mate is 10 away in x, so picking by distance alone
  // would give the wrong target.
  AnimalTypes::Place(*world, AnimalTypes::kDeer2, 22, 20);  // another species
  CGameObject* mate = AnimalTypes::Place(*world, AnimalTypes::kDeer, 30, 24);
  world->AnimalJoinHerd(deer);
  ASSERT_EQ(OrderCode(deer), 23);
  EXPECT_EQ(deer->orders->target, mate);
  // A sea animal takes its mate as its target.
  CGameObject* fish = AnimalTypes::Place(*world, AnimalTypes::kFish, 80, 20);
  CGameObject* school = AnimalTypes::Place(*world, AnimalTypes::kFish, 84, 22);
  world->AnimalJoinHerd(fish);
  EXPECT_EQ(fish->linked, school);
  // The fish gets no move order: the link is the whole result of the call.
  EXPECT_EQ(fish->orders, nullptr);
}

TEST_F(AnimalBehaviourTest, JoinHerdBeyondReachDoesNothing) {
  // A move length of 1 is set against a mate 90 cells away on both axes, so the deer finds no herd
  // to join.
  types.RowOf(AnimalTypes::kDeer)[kMoveLength] = 1;
  auto world = types.MakeWorld(128, 128, -1);
  CGameObject* deer = AnimalTypes::Place(*world, AnimalTypes::kDeer, 10, 10);
  AnimalTypes::Place(*world, AnimalTypes::kDeer, 100, 100);
  world->AnimalJoinHerd(deer);
  EXPECT_EQ(deer->orders, nullptr);
}

TEST_F(AnimalBehaviourTest, FleeRunsTheMoveLengthWithinTwoEighths) {
  types.RowOf(AnimalTypes::kDeer)[kMoveLength] = 7;
  for (uint32_t seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE(seed);
    auto world = types.MakeWorld(64, 64, -1, seed);
    // It faces 6 but is sent along 1, so the goal can be seen to follow the direction passed in
    // and not the one it faces.
    CGameObject* deer = AnimalTypes::Place(*world, AnimalTypes::kDeer, 30, 30, 6);
    world->AnimalFlee(deer, 1);  // away along (1, 0)
    ASSERT_EQ(OrderCode(deer), 23);
    EXPECT_EQ(deer->pose, 7);  // the plain pose of its own direction
    const int dx = deer->orders->x - 30, dy = deer->orders->y - 30;
    // Directions 7, 0, 1, 2, 3.
    EXPECT_TRUE((dx == 0 && dy == -7) || (dx == 7 && std::abs(dy) <= 7 && dy % 7 == 0) || (dx == 0 && dy == 7))
        << dx << "," << dy;
  }
}

// The linked object is what disturbed the animal. The deer drops the link and gets a destination,
// while the wolf keeps the link as its target. A fighter whose linked object is dead drops it too,
// which the lone wolf shows.
TEST_F(AnimalBehaviourTest, DisturbedAnimalsFleeUnlessTheyFight) {
  auto world = types.MakeWorld(64, 64, -1);
  CGameObject* walker = AnimalTypes::Place(*world, AnimalTypes::kWalker, 20, 20, 1, 0);
  CGameObject* deer = AnimalTypes::Place(*world, AnimalTypes::kDeer, 22, 20);
  CGameObject* wolf = AnimalTypes::Place(*world, AnimalTypes::kWolf, 22, 24);
  CGameObject* lone = AnimalTypes::Place(*world, AnimalTypes::kWolf, 40, 40);
  CGameObject* dead = AnimalTypes::Place(*world, AnimalTypes::kWalker, 44, 40, 1, 0);
  dead->life = 0;
  deer->linked = walker, wolf->linked = walker, lone->linked = dead;
  world->UpdateAnimals(0);
  EXPECT_EQ(deer->linked, nullptr);
  EXPECT_NE(deer->destX, 0xFFFF);  // on its way
  EXPECT_EQ(wolf->linked, walker);
  EXPECT_EQ(lone->linked, nullptr);
}

TEST_F(AnimalBehaviourTest, LookAroundFleesFromStrangersAndFightersAttack) {
  auto world = types.MakeWorld(64, 64, -1);
  CGameObject* walker = AnimalTypes::Place(*world, AnimalTypes::kWalker, 24, 20, 1, 0);
  CGameObject* deer = AnimalTypes::Place(*world, AnimalTypes::kDeer, 20, 20);
  world->AnimalLookAround(deer);
  ASSERT_EQ(OrderCode(deer), 23);
  // The walker stands to the right at x = 24, so a flight within two eighths of straight left
  // never ends at a larger x than 20.
  EXPECT_LE(deer->orders->x, 20);  // away from the walker
  CGameObject* wolf = AnimalTypes::Place(*world, AnimalTypes::kWolf, 20, 24);
  world->AnimalLookAround(wolf);
  ASSERT_EQ(OrderCode(wolf), 5);
  EXPECT_EQ(wolf->orders->target, walker);
  // Nothing to see: its own clan, the dead and the dying.
  struct Case {
    // Each case differs in one point from a living stranger of clan 0 with life 255 and no flags:
    // the first in its clan, the second in its life, the third in the dying flag. Any one of them
    // must be enough to keep the deer calm.
    int clan, life;
    uint16_t flags;
  } const quiet[] = {{AnimalTypes::kWildClan, 255, 0}, {0, 0, 0}, {0, 255, kObjDying}};
  for (const Case& c : quiet) {
    // The deer still has the order to flee from above; without this step the null check below
    // would fail for the wrong reason.
    Clear(*world, deer);
    walker->clan = uint8_t(c.clan), walker->life = uint8_t(c.life), walker->stateFlags = c.flags;
    world->AnimalLookAround(deer);
    EXPECT_EQ(deer->orders, nullptr);
  }
}

TEST_F(AnimalBehaviourTest, SharkCirclesASwimmerAndTurnsAwayWhenItIsAboard) {
  auto world = types.MakeWorld(96, 64, 8);  // sea from x = 32
  CGameObject* onShore = AnimalTypes::Place(*world, AnimalTypes::kWalker, 36, 20, 1, 0);
  onShore->x = 30;  // on the heath, beside the shark: never its prey
  CGameObject* shark = AnimalTypes::Place(*world, AnimalTypes::kShark, 40, 20, 1);
  world->AnimalLookAround(shark);
  // The walker on the heath is only 10 cells away, so it is the ground under it and not the
  // distance that rules it out.
  EXPECT_EQ(shark->linked, nullptr);
  CGameObject* swimmer = AnimalTypes::Place(*world, AnimalTypes::kWalker, 46, 20, 1, 0);
  ASSERT_NE(swimmer, nullptr);
  world->AnimalLookAround(shark);
  ASSERT_EQ(shark->linked, swimmer);
  int circled = 0;
  for (int i = 0; i < 12; ++i) {
    // The path is emptied before each step, so it holds just the one new entry. No frame runs in
    // between, so the shark stays put and the swimmer keeps lying in direction 1.
    shark->path.clear();
    world->AnimalSeaStep(shark);
    ASSERT_EQ(shark->path.size(), 1u);
    // The low seven bits hold the direction, and the top bit is a separate mark that each of these
    // steps must carry.
    const int d = shark->path[0] & 0x7F;
    EXPECT_TRUE(d == 1 || d == 2) << d;  // toward it, or one eighth further
    EXPECT_NE(shark->path[0] & 0x80, 0);
    circled += d == 2;
  }
  // Twelve steps have to include at least one that goes an eighth further, or the shark would be
  // swimming straight at its prey and not circling.
  EXPECT_GT(circled, 0);
  EXPECT_EQ(shark->linked, swimmer);
  // Setting a container puts the swimmer aboard. The shark then drops its link and turns to
  // direction 5, which is the opposite of 1, four eighths round.
  swimmer->container = onShore;
  shark->path.clear();
  world->AnimalSeaStep(shark);
  EXPECT_EQ(shark->linked, nullptr);
  ASSERT_EQ(shark->path.size(), 1u);
  EXPECT_EQ(shark->path[0] & 0x7F, 5);  // away
}

TEST_F(AnimalBehaviourTest, SerpentApproachPointsAndStandingOnOne) {
  auto world = types.MakeWorld(128, 128, 0);
  CGameObject* boat =
      AnimalTypes::Place(*world, AnimalTypes::kWalker, 67, 61, 1, 0);  // stands in for a boat: reference (64, 56)
  struct Case {
    int k, x, y;
  } const points[] = {{0, 54, 72}, {1, 54, 59}, {2, 54, 46}, {4, 80, 46}, {6, 80, 72}};
  // The points lie at fixed offsets from the reference (64, 56). Point 0 is (64 - 10, 56 + 16) =
  // (54, 72), point 4 is (64 + 16, 56 - 10) = (80, 46), and point 6 adds 16 to both.
  for (const Case& c : points) {
    int x = 0, y = 0;
    CGameMap::SerpentApproachPoint(boat, c.k, &x, &y);
    EXPECT_EQ(x, c.x) << c.k;
    EXPECT_EQ(y, c.y) << c.k;
  }
  CGameObject* serpent = AnimalTypes::Place(*world, AnimalTypes::kSerpent, 82, 72);
  // The serpent at (82, 72) is 2 cells from point 6 at (80, 72), nearer than to the other points
  // listed above.
  EXPECT_EQ(world->BestApproachPoint(serpent, boat), 6);
  serpent->linked = boat;
  world->AnimalSeaStep(serpent);
  ASSERT_EQ(serpent->path.size(), 1u);
  EXPECT_EQ(serpent->path[0] & 0x7F, 5);  // toward (80, 72)
  serpent->path.clear();
  // The position is written by hand below, so the path and its index are cleared first; no
  // half-walked path may carry over to the new place.
  world->SetPathIndex(serpent, -1);
  serpent->x = 80, serpent->y = 72;
  world->AnimalSeaStep(serpent);
  // On the point itself it takes no step and gets a pose that depends on the point, here 41 + 6 =
  // 47.
  EXPECT_TRUE(serpent->path.empty());
  EXPECT_EQ(serpent->pose, 41 + 6);
}

TEST_F(AnimalBehaviourTest, AnimalsOnAWorldRunAlikeTwiceAndKeepToTheirGround) {
  for (int t : {AnimalTypes::kDeer, AnimalTypes::kWolf, AnimalTypes::kShark, AnimalTypes::kFish}) {
    Row& r = types.RowOf(t);
    r[kMoveFrequency] = 20, r[kMealFrequency] = 50, r[kAttackFrequency] = 10, r[kDiveFrequency] = 30;
  }
  types.RowOf(AnimalTypes::kDeer)[kGrouping] = 1;
  // Builds a fresh world with the same seed on each call and returns one state hash per frame, so
  // a difference between two runs shows at the first frame where they part. The shore lies at x =
  // 48, with the deer starting on the heath between x = 10 and x = 28.
  const auto run = [&](std::vector<std::pair<int, int>>* deerPlaces) {
    auto world = types.MakeWorld(96, 64, 12, 99);
    for (int i = 0; i < 4; ++i) AnimalTypes::Place(*world, AnimalTypes::kDeer, 10 + 6 * i, 10 + 4 * i);
    AnimalTypes::Place(*world, AnimalTypes::kWolf, 20, 40);
    AnimalTypes::Place(*world, AnimalTypes::kWalker, 30, 30, 1, 0);
    AnimalTypes::Place(*world, AnimalTypes::kShark, 70, 30);
    AnimalTypes::Place(*world, AnimalTypes::kFish, 80, 20);
    AnimalTypes::Place(*world, AnimalTypes::kWalker, 60, 34, 1, 0);  // a swimmer
    std::vector<uint32_t> hashes;
    for (int f = 0; f < 300; ++f) {
      world->RunFrame();
      hashes.push_back(world->ComputeStateHash());
      // The clan's list is walked afresh after each frame. It holds the other wild animals too,
      // and a node may have no object, so both are skipped.
      for (ClanListNode* n = world->GetClan(AnimalTypes::kWildClan)->creatures.Head(); n; n = n->next) {
        const CGameObject* o = n->object;
        if (!o || o->type != AnimalTypes::kDeer) continue;
        EXPECT_NE(world->GetSubCellCode(o->x, o->y), kGroupDeepSea) << "deer at sea, frame " << f;
        if (f == 299) deerPlaces->emplace_back(o->x, o->y);
      }
    }
    return hashes;
  };
  std::vector<std::pair<int, int>> first, second;
  // Each call fills its own vector, so it does not matter which of the two arguments is evaluated
  // first.
  EXPECT_EQ(run(&first), run(&second));
  EXPECT_EQ(first, second);
  // Counts the deer that are no longer at their starting place, (10, 10) for the first and (16,
  // 14) for the second. If none had moved, the check that they keep off the deep sea would prove
  // nothing.
  int moved = 0;
  for (int i = 0; i < int(first.size()); ++i) moved += first[size_t(i)] != std::make_pair(10 + 6 * i, 10 + 4 * i);
  EXPECT_GT(moved, 0);
}

TEST_F(AnimalBehaviourTest, SpawnPlacesOnlyOnBlocksOfTheWantedGrounds) {
  auto world = types.MakeWorld(128, 64, 16);  // heath blocks left of x = 64, sea blocks right
  const int fishRow = world->Animals().rowOfType[AnimalTypes::kFish];
  // The count must be above 0, or the loop over the creatures below could pass without looking at
  // a single fish.
  EXPECT_GT(world->SpawnAnimals(fishRow, 40, 1, 0, 0, 0, 0), 0);
  CClan* wild = world->GetClan(AnimalTypes::kWildClan);
  ASSERT_NE(wild, nullptr);
  EXPECT_EQ(wild->kind, 4);
  for (ClanListNode* n = wild->creatures.Head(); n; n = n->next) EXPECT_GE(n->object->x, 64);
  // The same row and count give 0 once the only ground asked for does not exist on this map; the
  // fish are not put elsewhere instead.
  EXPECT_EQ(world->SpawnAnimals(fishRow, 40, 0, 0, 1, 0, 0), 0);  // no sand anywhere
  // A row of -1 stands for no animal and must give 0 without being used as an index.
  EXPECT_EQ(world->SpawnAnimals(-1, 40, 1, 0, 0, 0, 0), 0);
}

}  // namespace
