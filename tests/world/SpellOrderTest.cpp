// A unit's cast order up to the casting pose and the cast on its tenth
// frame; a building sending out a creature of its stock.
#include <gtest/gtest.h>

#include "tests/world/SpellSupport.h"

namespace {

using spelltest::SpellObjects;

// Follows a cast order from GiveOrder through ExecuteOrder: the order moves from orders to
// pendingOrders, and the caster then turns, walks or raises its casting pose depending on where
// the target stands. The tests set pose, position and animation frame by hand between calls, so no
// frames need to run. The last two tests cover LaunchProjectile, which releases a creature
// directly in a local game and only sends a command when the map has a session.
const char* const kSpells = R"(
TYPE: PROJECTILE_001 NOM: Heal RACINE: - TYPE_JET: SUR_CIBLE TYPE_COL: SOIN DUREE_SORT: 1 MANA: 10
TYPE: PROJECTILE_002 NOM: Far RACINE: - TYPE_JET: SUR_CIBLE TYPE_COL: SOIN DUREE_SORT: 1 PROPRIETES: NOLIMIT MANA: 0
MAX_MANA: 255
)";

class SpellOrderTest : public spelltest::SpellWorld {
 protected:
  void SetUp() override {
    SpellWorld::SetUp();
    Spells(kSpells);
    mage = Put(kMage, 20, 20, kPlayer);
    mage->sightShape = 18;  // casts from within 6 units
    // 701 is PROJECTILE_001, which costs 10 mana and has a limited reach; 702 is PROJECTILE_002,
    // free and marked NOLIMIT.
    mage->chosenSpell = 701;
    world->GetClan(kPlayer)->mana = 100;
  }
  // Faces direction 1 (toward +x) and orders a cast on the target.
  void Order(CGameObject* target) {
    // The pose is set first because it carries the facing: pose 2 reads as direction 1, and the
    // casting pose for that direction is 1 + 41 = 42.
    world->SetObjectPose(mage, 2);
    ASSERT_EQ(CGameMap::GetPoseDirection(mage->pose), 1);
    world->GiveOrder(35, mage, target, target->x, target->y, 0, 0x8002);
  }
  CGameObject* mage = nullptr;
};

// The target is 4 cells away along +x, inside the reach and straight ahead, so neither walking nor
// turning comes before the pose.
TEST_F(SpellOrderTest, WithinReachTheCasterRaisesItsCastingPose) {
  CGameObject* friendly = Put(kWeak, 24, 20, kPlayer);
  Order(friendly);
  world->ExecuteOrder(mage);
  EXPECT_EQ(mage->pose, 1 + 41);
  EXPECT_EQ(mage->animFrame, 0);
  EXPECT_EQ(mage->orders, nullptr);
  ASSERT_NE(mage->pendingOrders, nullptr);
  EXPECT_EQ(mage->pendingOrders->code, 35);
  EXPECT_TRUE(SpellObjects(*world).empty());
  // The spell leaves on the tenth frame of the pose, paid by the clan.
  mage->animFrame = 10;
  // The frame was set by hand, so this one call launches the spell and takes its 10 mana from the
  // clan's 100.
  world->ExecuteOrder(mage);
  ASSERT_EQ(SpellObjects(*world).size(), 1u);
  EXPECT_EQ(spell::Target(*SpellObjects(*world)[0]), friendly);
  EXPECT_EQ(world->GetClan(kPlayer)->mana, 90);
  // A launched order only waits for its pose.
  world->SetObjectPose(mage, 2);
  // The pose was put back to 2 while the order is still pending. It must stay 2: raising the
  // casting pose again would start a second cast from the same order.
  world->ExecuteOrder(mage);
  EXPECT_EQ(mage->pose, 2);
  ASSERT_NE(mage->pendingOrders, nullptr);
}

// The target is again 4 cells off, so only the facing holds the cast back; stepBits stays 0
// because the casting step has not begun.
TEST_F(SpellOrderTest, TheCasterTurnsTowardItsAimFirst) {
  CGameObject* friendly = Put(kWeak, 20, 24, kPlayer);  // direction 3
  Order(friendly);
  world->ExecuteOrder(mage);
  EXPECT_NE(mage->pose, 1 + 41);
  EXPECT_TRUE(mage->stateFlags & (kObjTurnCcw | kObjTurnCw));
  ASSERT_NE(mage->pendingOrders, nullptr);
  EXPECT_EQ(mage->pendingOrders->stepBits, 0);
}

TEST_F(SpellOrderTest, OutOfReachTheCasterWalksToTheAim) {
  CGameObject* friendly = Put(kWeak, 30, 20, kPlayer);
  Order(friendly);
  // The target moves after the order was given for x = 30. The destination of 31 shows that
  // ExecuteOrder reads the target's present place, not the stored point.
  world->MarkObjectRemoved(friendly);
  friendly->x = 31;
  friendly->fineX = 31 * 16;
  world->PlaceObjectInCell(friendly);
  world->ExecuteOrder(mage);
  EXPECT_EQ(mage->destX, 31);
  EXPECT_EQ(mage->destY, 20);
  EXPECT_NE(mage->pathRequest, nullptr);
  ASSERT_NE(mage->pendingOrders, nullptr);
  EXPECT_EQ(mage->pendingOrders->x, 31);  // the order follows its target
  EXPECT_NE(mage->pose, 1 + 41);
  // A spell without a limit is cast from anywhere.
  mage->orders = mage->pendingOrders;
  // The pending order goes back into orders and this field is emptied before ClearOrders, so the
  // next order starts with nothing pending. The target is now 11 cells away, well past the reach
  // of 6.
  mage->pendingOrders = nullptr;
  world->ClearOrders(mage);
  mage->chosenSpell = 702;
  Order(friendly);
  world->ExecuteOrder(mage);
  EXPECT_EQ(mage->pose, 1 + 41);
}

// The stock is counted per creature type, and each release takes one from it. New creatures get
// ids downward from kLastOrdinaryId, so the second has the next lower id and a third would be at
// kLastOrdinaryId - 2.
TEST_F(SpellOrderTest, ABuildingSendsOutOneCreatureOfItsStock) {
  CGameObject* hall = Put(kBuilding, 40, 40, kPlayer);
  hall->store.creatures[kWeak] = 2;
  ASSERT_EQ(world->LaunchProjectile(kWeak, hall, 52, 41, 0x8002), 1);
  EXPECT_EQ(hall->store.creatures[kWeak], 1);
  CGameObject* first = world->GetObjectById(CGameMap::kLastOrdinaryId);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->type, kWeak);
  EXPECT_EQ(first->clan, kPlayer);
  EXPECT_GT(first->x, hall->x);  // the side nearest the point
  // The creature leaves with an order of code 1 to the requested point, so it walks on by itself.
  ASSERT_NE(first->orders, nullptr);
  EXPECT_EQ(first->orders->code, 1);
  EXPECT_EQ(first->orders->x, 52);
  ASSERT_EQ(world->LaunchProjectile(kWeak, hall, 52, 41, 0x8002), 1);
  EXPECT_NE(world->GetObjectById(CGameMap::kLastOrdinaryId - 1), nullptr);
  // The stock is empty: nobody leaves.
  EXPECT_EQ(world->LaunchProjectile(kWeak, hall, 52, 41, 0x8002), 0);
  EXPECT_EQ(hall->store.creatures[kWeak], 0);
  EXPECT_EQ(world->GetObjectById(CGameMap::kLastOrdinaryId - 2), nullptr);
}

// A session that keeps the code and the x2 and y2 arguments of each order, which carry the clan
// and the creature type for a release. It returns 7, a value unlike the 0 and 1 of a local launch,
// so the test can tell that the session's answer is passed back.
struct Recorder : IWorldSession {
  uint32_t PlayerFlags(int) const override { return 0; }
  int PlayerId(int) const override { return 0; }
  bool IsHost() const override { return true; }
  int SendOrder(int code, CGameObject*, CGameObject*, CGameObject*, int, int, int, int, int, int x2, int y2,
                int) override {
    sent.push_back({code, x2, y2});
    return 7;
  }
  struct Sent {
    int code, clan, kind;
  };
  std::vector<Sent> sent;
};

TEST_F(SpellOrderTest, ANetworkGameSendsTheReleaseAsCommand46) {
  Recorder session;
  // A separate map is built because the session is given to the constructor.
  CGameMap net(64, 64, 0, nullptr, &session);
  CGameObject* hall = CWorldBuilder(net).Place(kBuilding, 40, 40, 153, 3);
  ASSERT_NE(hall, nullptr);
  hall->store.creatures[kWeak] = 1;
  EXPECT_EQ(net.LaunchProjectile(kWeak, hall, 50, 40, 0), 7);
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0].code, 46);
  EXPECT_EQ(session.sent[0].clan, 3);
  EXPECT_EQ(session.sent[0].kind, kWeak);
  // The stock is untouched: sending the command releases nothing yet, so taking one here as well
  // as on its execution would count the creature twice.
  EXPECT_EQ(hall->store.creatures[kWeak], 1);
}

}  // namespace
