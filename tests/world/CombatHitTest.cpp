// ApplyHit: life lost, the victim's answer, death and what it leaves, and
// blows on boats and buildings.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "behaviour/AgentNode.h"
#include "data/TypeTable.h"
#include "tests/world/FightSupport.h"
#include "world/EventRing.h"

namespace fight {
namespace {

class CombatHitTest : public FightTest {
 protected:
  // The first object of the type made after the fixture's own, or null.
  CGameObject* FindMade(int type) {
    for (int id = 17; id < 400; ++id)
      if (CGameObject* o = W().GetObjectById(id); o && o->type == type) return o;
    return nullptr;
  }
};

TEST_F(CombatHitTest, NoDamageOrALifelessVictimChangesNothing) {
  CGameObject* a = O(F::kFighters[0]);
  CGameObject* v = O(F::kEnemy);
  const uint8_t life = v->life;
  EXPECT_EQ(W().ApplyHit(v, a, 0), 0);
  EXPECT_EQ(v->life, life);
  v->life = 0;
  EXPECT_EQ(W().ApplyHit(v, a, 12), 12);
  EXPECT_EQ(v->life, 0);
  EXPECT_EQ(v->linked, nullptr);
}

TEST_F(CombatHitTest, ASurvivorLosesLifeAndTurnsOnItsAttacker) {
  CGameObject* a = O(F::kFighters[0]);
  CGameObject* v = O(F::kEnemy);
  ASSERT_GT(W().GetRenownValue(v), 0);  // an armed fighter takes no extra damage
  v->life = 100;
  EXPECT_EQ(W().ApplyHit(v, a, 10), 90);
  EXPECT_EQ(v->life, 90);
  EXPECT_EQ(v->linked, a);
  // Already fighting another: it keeps its foe.
  CGameObject* other = O(F::kFighters[1]);
  EXPECT_EQ(W().ApplyHit(v, other, 5), 85);
  EXPECT_EQ(v->linked, a);
}

TEST_F(CombatHitTest, AnUnarmedOrWildVictimTakesUpTo149More) {
  CGameObject* a = O(F::kFighters[0]);
  // A peasant with its tools (the wolf bites with its fangs).
  CGameObject* unarmed = O(F::kWorker);
  ASSERT_EQ(W().GetRenownValue(unarmed), 0);
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    unarmed->life = 250;
    CSyncRandom s = Script(seed);
    const int extra = s.Draw() % 150;  // single player: a peek draws
    EXPECT_EQ(W().ApplyHit(unarmed, a, 1), std::max(0, 250 - 1 - extra));
    if (!unarmed->life) break;
  }
}

TEST_F(CombatHitTest, DeathFellsTheVictimEndsBothLinksAndMovesRenown) {
  CGameObject* a = O(F::kFighters[0]);
  CGameObject* v = O(F::kEnemy);
  a->linked = v;
  v->linked = a;
  v->animFrame = 7;
  const int d = CGameMap::GetObjectDirection(v);
  CClan* clan = W().GetClan(F::kEnemyClan);
  clan->special = v;  // its spell caster
  EXPECT_EQ(W().ApplyHit(v, a, 300), 0);
  EXPECT_EQ(v->life, 0);
  EXPECT_EQ(v->pose, 129 + d);
  EXPECT_EQ(v->animFrame, 0);
  EXPECT_EQ(a->linked, nullptr);
  EXPECT_EQ(v->linked, nullptr);
  EXPECT_EQ(v->mailbox, nullptr);
  EXPECT_EQ(clan->special, nullptr);
  EXPECT_GT(W().GetClan(0)->renown, 0.0f);
  EXPECT_EQ(v->stateFlags & kObjDying, 0);  // on land the body stays for its fall
  EXPECT_EQ(FindMade(551), nullptr);
}

// Every frame of a fight off screen warns its player (the frame's hit may
// do no damage): the ring holds one warning per fight while it waits or
// shows, a fight elsewhere gets its own, and once the warning has been shown
// and retired the fight going on is told again.
TEST_F(CombatHitTest, AFightOffScreenIsToldOnceWhileItsWarningIsInTheRing) {
  CGameMap::ResetMessages();
  CGameObject* v = O(F::kFighters[0]);
  CGameObject* a = O(F::kEnemy);
  ASSERT_TRUE(v->mailbox && a->mailbox);
  a->pose = static_cast<uint16_t>(41 + CGameMap::GetObjectDirection(a));  // striking
  auto warnings = [] {
    int n = 0;
    for (int i = 0; i < kEventRingSize; ++i) n += EventRing_Entry(i).kind == 0;
    return n;
  };
  W().CentreViewOn(a->x, a->y);
  W().ApplyHit(v, a, 0);
  EXPECT_EQ(warnings(), 0) << "a fight on screen is seen, not told";
  W().CentreViewOn(a->x + 120, a->y + 120);
  for (int frame = 0; frame < 8; ++frame) W().ApplyHit(v, a, 0);
  EXPECT_EQ(warnings(), 1);
  EXPECT_EQ(EventRing_Entry(EventRing_ReadIndex()).x, a->x);
  // The attacker steps about within its fight: still the one warning.
  a->x = static_cast<int16_t>(a->x + 3);
  W().ApplyHit(v, a, 0);
  EXPECT_EQ(warnings(), 1);
  // Another fight, far from the first.
  CGameObject* other = O(F::kFighters[1]);
  a->x = static_cast<int16_t>(a->x + 40);
  W().ApplyHit(other, a, 0);
  EXPECT_EQ(warnings(), 2);
  CGameMap::ResetMessages();
  W().ApplyHit(v, a, 0);
  EXPECT_EQ(warnings(), 1) << "told again once its warning has gone";
  CGameMap::ResetMessages();
}

TEST_F(CombatHitTest, DrowningLeavesRemainsAndStartsRemoval) {
  CGameObject* a = O(F::kFighters[0]);
  CGameObject* v = O(F::kEnemy);
  v->stateFlags |= 0x1000;  // swimming
  const int size = TypeTable_Instance()->GetDim(v->type);
  EXPECT_EQ(W().ApplyHit(v, a, 300), 0);
  CGameObject* remains = FindMade(size == 1 ? 551 : 552);
  ASSERT_NE(remains, nullptr);
  EXPECT_EQ(remains->clan, 64);
  EXPECT_EQ(remains->x, v->x);
  EXPECT_LE(remains->frameStamp, W().FrameCounter());
  EXPECT_NE(v->stateFlags & kObjDying, 0);
}

TEST_F(CombatHitTest, ABuildingLosesLifeUntilItFalls) {
  CGameObject* a = O(F::kFighters[0]);
  CGameObject* b = O(F::kWorkshop);
  // Worth no renown, a building takes up to 149 more.
  CSyncRandom s = Script(5);
  const int left = 250 - 20 - s.Draw() % 150;
  b->life = 250;
  EXPECT_EQ(W().ApplyHit(b, a, 20), left);
  EXPECT_EQ(b->life, left);
  ASSERT_NE(b->mailbox, nullptr);
  EXPECT_EQ(W().ApplyHit(b, a, 300), 0);
  EXPECT_EQ(b->life, 0);
  EXPECT_EQ(b->mailbox, nullptr);
}

TEST_F(CombatHitTest, ABlowOnABoatStrikesItsPeopleOneTimeInFour) {
  CGameObject* boat = CrewedBoat(2, 2);
  ASSERT_EQ(boat->CountCrew() + boat->CountPassengers(), 4);
  int people = 0;
  for (uint32_t seed = 1; seed <= 1000; ++seed) {
    Script(seed);
    if (W().PickBoatVictim(boat) != boat) ++people;
  }
  // A quarter of the blows, less those whose steps run past a list (one in
  // three of them here): about 167.
  EXPECT_GT(people, 120);
  EXPECT_LT(people, 220);
}

TEST_F(CombatHitTest, ASunkBoatAtSeaSinksAndScattersItsCargo) {
  CGameObject* boat = O(F::kLongship);
  CGameObject* a = O(F::kEnemy);
  // A seed whose first draw spares the people (the hull is hit).
  uint32_t seed = 1;
  while (CSyncRandom(seed).Draw() % 100 < 25) ++seed;
  Script(seed);
  const int d = CGameMap::GetObjectDirection(boat);
  // Two warriors carried in its hold leave the clan's count with it.
  boat->store.creatures[F::kWarriorType] = 2;
  W().GetClan(0)->People() = 10;
  EXPECT_EQ(W().ApplyHit(boat, a, 300), 0);
  EXPECT_EQ(W().GetClan(0)->People(), 8);
  EXPECT_EQ(boat->store.creatures[F::kWarriorType], 0);
  EXPECT_EQ(boat->pose, 89 + d);
  EXPECT_EQ(boat->frameStamp, W().FrameCounter());
  EXPECT_EQ(boat->CountCrew() + boat->CountPassengers(), 0);  // its people went to the water
  // Whatever floats is the boat's cargo, on water, owned by clan 64.
  for (int type : {531, 532, 533})
    for (CGameObject* c = FindMade(type); c; c = nullptr) {
      EXPECT_EQ(c->clan, 64);
      EXPECT_TRUE(W().GetSubCellCode(c->x, c->y) == 5 || W().GetSubCellCode(c->x, c->y) == 6);
    }
}

// A network game's session: every clan played elsewhere, no orders.
class QuietSession : public IWorldSession {
 public:
  uint32_t PlayerFlags(int) const override { return 0; }
  int PlayerId(int) const override { return 1; }
  bool IsHost() const override { return false; }
  int SendOrder(int, CGameObject*, CGameObject*, CGameObject*, int, int, int, int, int, int, int, int) override {
    return 0;
  }
};

TEST_F(CombatHitTest, InANetworkGameCargoFloatsOnAWholeRingOrNotAtAll) {
  QuietSession session;
  for (uint32_t seed : {12u, 1705u, 2713u, 3999u, 4720u}) {  // a seed is the first peek
    std::unique_ptr<CGameMap> world = f.LoadMap(&session);
    CGameObject* boat = world->GetObjectById(F::kLongship);
    ASSERT_NE(boat, nullptr);
    world->Random().Seed(seed);
    const int peek = world->Random().Peek();
    world->ScatterCargo(boat);
    std::vector<int> types;
    for (int id = 17; id < 400; ++id)
      if (CGameObject* o = world->GetObjectById(id); o && o->type >= 531 && o->type <= 533) types.push_back(o->type);
    // Every peek of the frame is the same number: it skips every place, or
    // takes them all with one kind of goods, up to its count.
    if (peek % 1000 < 700 || peek % 20 == 0) {
      EXPECT_TRUE(types.empty()) << seed;
    } else {
      EXPECT_EQ(static_cast<int>(types.size()), peek % 20) << seed;
      for (int t : types) EXPECT_EQ(t, types.front());
    }
    EXPECT_EQ(world->Random().Peek(), peek);  // peeks never advance
  }
}

}  // namespace
}  // namespace fight
