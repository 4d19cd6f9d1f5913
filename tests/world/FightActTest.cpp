// A fight run frame by frame: approach, weapons, turning, blows.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "behaviour/AgentNode.h"
#include "data/SpellTable.h"
#include "data/TypeTable.h"
#include "platform/File.h"
#include "tests/support/TempDir.h"
#include "tests/world/FightSupport.h"

namespace fight {
namespace {

// Tests fights at two levels: whole frames through RunFrame for the duels, and single calls of
// ActOnTarget, BoatFightStep or ExecuteOrder whose effect on an object is read back at once. An
// object's `linked` field holds its foe; a test sets it directly, or an order may set it. Poses
// are a base number plus the direction, hence checks such as 89 + d. Where an outcome depends on
// chance, the test reseeds the world's generator through Script and counts the results over many
// seeds.
class FightActTest : public FightTest {};

TEST_F(FightActTest, TwoWarriorsFightToTheDeathAndTheFallenIsRemoved) {
  auto [a, b] = Duel();
  ASSERT_TRUE(a && b);
  // Bystanders stand still: their idle choices would draw from the generator
  // the duel's rolls come from.
  for (int id = 0; id <= F::kLogs; ++id)
    if (CGameObject* o = W().GetObjectById(id); o && o != a && o != b) o->stateFlags |= kObjNoIdle;
  W().GetClan(0)->upgrades[1] = W().GetClan(F::kEnemyClan)->upgrades[1] = 6;
  int blows = 0, counters = 0;
  bool finished = false;  // the last blow: a finishing blow on the fallen
  // The cap turns a duel that never ends into the "nobody fell" failure below instead of a hang.
  for (int frame = 0; frame < 3000 && a->life && b->life; ++frame) {
    // Taken before the frame runs, because RunFrame changes life, fight class and animation frame.
    // A blow is judged by the state its striker was in when the frame began.
    const uint8_t lives[2] = {a->life, b->life};
    const int classes[2] = {CGameMap::GetFightClass(a), CGameMap::GetFightClass(b)};
    const int frames[2] = {a->animFrame, b->animFrame};
    W().RunFrame();
    // With i = 0 the striker is a, so b's life is compared with lives[1]; with i = 1 it is the
    // other way round.
    for (int i = 0; i < 2; ++i) {
      // Fighter i struck when the other lost life: only on its hit frame.
      if ((i ? a : b)->life >= lives[i ? 0 : 1]) continue;
      ++blows;
      counters += classes[i] == 3;
      // Overwritten by each blow, so after the loop it describes the last one: a striker of class
      // 5 against a foe of class 8. Class 5 lands on frame 20, the others on frame 10.
      finished = classes[i] == 5 && classes[1 - i] == 8;
      const int hitFrame = classes[i] == 5 ? 20 : 10;
      EXPECT_TRUE(classes[i] == 2 || classes[i] == 3 || classes[i] == 5) << "frame " << frame;
      EXPECT_EQ(frames[i], hitFrame) << "frame " << frame;
    }
  }
  EXPECT_GE(blows, 10);
  EXPECT_GT(counters, 0);
  ASSERT_TRUE(!a->life || !b->life) << "nobody fell";
  CGameObject* dead = a->life ? b : a;
  // Id and direction are read now, while the object surely exists. Later the pointer is compared
  // with the lookup by id before it is read again.
  const int id = dead->id, d = CGameMap::GetObjectDirection(dead);
  // Down (a fallen one finished off lies on as it fell), then lying still,
  // then gone once its frame count passes two hundred.
  const int count = dead->animFrame;
  if (finished)
    EXPECT_TRUE(dead->pose == 129 + d || dead->pose == 89 + d) << dead->pose;
  else
    EXPECT_EQ(dead->pose, 129 + d);
  // The first frames leave time for the fall to end; after frame 30 the body must hold the lying
  // pose until it is removed.
  int gone = -1;
  for (int frame = 0; frame < 400 && gone < 0; ++frame) {
    W().RunFrame();
    if (W().GetObjectById(id) != dead)
      gone = frame;
    else if (frame > 30)
      EXPECT_EQ(dead->pose, 89 + d);
  }
  // The frame count at death plus the frames run since gives the count at removal. If the fighter
  // died at count 10, it must go between loop frames 190 and 200.
  EXPECT_GE(gone + count, 200);
  EXPECT_LE(gone + count, 210);
}

// Each run loads its own map and sets no seed, so loading must itself give the same starting
// state. Hashing after each frame, and not only at the end, also catches runs that part and meet
// again.
TEST_F(FightActTest, ADuelGivesTheSameStatesRunTwice) {
  auto run = [&] {
    std::unique_ptr<CGameMap> world = f.LoadMap();
    CWorldBuilder builder(*world);
    CGameObject* a = builder.Place(F::kWarriorType, kArenaX, kArenaY, 2, 0);
    CGameObject* b = builder.Place(F::kWarriorType, kArenaX + 1, kArenaY, 6, F::kEnemyClan);
    CGameObject* archer = builder.Place(F::kArcherType, kArenaX - 3, kArenaY, 2, 0);
    EXPECT_TRUE(a && b && archer);
    std::vector<uint32_t> hashes;
    // Stops before a null fighter is used. Two empty lists would compare equal, but the
    // expectation above has already failed the test.
    if (!a || !b || !archer) return hashes;
    world->SetShownGear(a, F::kSword);
    world->SetShownGear(b, F::kSword);
    a->linked = b;
    b->linked = a;
    archer->linked = b;
    for (int frame = 0; frame < 300; ++frame) {
      world->RunFrame();
      hashes.push_back(world->ComputeStateHash());
    }
    return hashes;
  };
  const std::vector<uint32_t> first = run();
  EXPECT_EQ(run(), first);
}

// Without this clearing, the survivor would keep a pointer to a deleted object and follow it on
// its next fight step.
TEST_F(FightActTest, ADeletedFoeLeavesNoLinkBehind) {
  auto [a, b] = Duel();
  ASSERT_TRUE(a && b);
  W().DeleteObject(b, 1);
  EXPECT_EQ(a->linked, nullptr);
}

TEST_F(FightActTest, AnArcherShootsFromAfarAndStepsAwayWhenTouched) {
  CGameObject* archer = Place(F::kArcherType, kArenaX, kArenaY, 0);
  CGameObject* enemy = Place(F::kWarriorType, kArenaX + 3, kArenaY, F::kEnemyClan);
  ASSERT_TRUE(archer && enemy);
  archer->linked = enemy;
  const int d = W().DirectionToObject(archer, enemy);
  // The archer already faces its target and is on the last frame of its pose, so a single step
  // goes straight to drawing the bow.
  archer->pose = static_cast<uint16_t>(1 + d);
  archer->animFrame = static_cast<uint16_t>(CGameMap::GetPoseFrameCount(archer->type, archer->pose));
  EXPECT_EQ(W().ActOnTarget(archer, enemy), 0);
  EXPECT_EQ(archer->shownGear, F::kBow);
  EXPECT_EQ(archer->pose, 41 + d);  // drawing the bow, facing its target
  EXPECT_EQ(archer->orders, nullptr);
  // In contact, without a blade: it walks off (four times in five).
  int walks = 0;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    CGameObject* near = Place(F::kArcherType, kArenaX + 10, kArenaY + 10, 0);
    CGameObject* foe = Place(F::kWarriorType, kArenaX + 11, kArenaY + 10, F::kEnemyClan);
    near->linked = foe;
    near->carriedItem = F::kBow;  // it was shooting
    Script(seed);
    EXPECT_EQ(W().ActOnTarget(near, foe), 7);
    walks += near->orders && near->orders->code == 1;
    // Both are removed each round so that the next seed finds the same two cells free.
    W().DeleteObject(near, 1);
    W().DeleteObject(foe, 1);
  }
  // Four in five of 20 seeds is about 16 walks. The bounds leave room for chance but demand that
  // both outcomes occur.
  EXPECT_GT(walks, 10);
  EXPECT_LT(walks, 20);
}

TEST_F(FightActTest, OutOfSightAFighterApproachesUnlessItSitsInABoat) {
  CGameObject* enemy = Place(F::kWarriorType, kArenaX + 30, kArenaY, F::kEnemyClan);
  CGameObject* walker = Place(F::kWarriorType, kArenaX, kArenaY, 0);
  ASSERT_TRUE(enemy && walker);
  walker->linked = enemy;
  EXPECT_EQ(W().ActOnTarget(walker, enemy), 7);
  ASSERT_NE(walker->orders, nullptr);
  EXPECT_EQ(walker->orders->code, 1);
  EXPECT_EQ(walker->orders->target, enemy);
  EXPECT_NE(walker->motionByte & 1, 0);  // approaching
  // Inside a container the target counts as in sight: no walk.
  CGameObject* rider = Place(F::kArcherType, kArenaX, kArenaY + 8, 0);
  // Only the container field is set, and the boat's passenger list is left alone; the field is
  // enough to keep the archer from walking.
  rider->container = O(F::kLongship);
  rider->linked = enemy;
  W().ActOnTarget(rider, enemy);
  EXPECT_EQ(rider->orders, nullptr);
  EXPECT_EQ(rider->linked, enemy);
}

TEST_F(FightActTest, ABoatClosesInThenItsPassengersFight) {
  CGameObject* boat = CrewedBoat(1, 2);
  CGameObject* far = O(F::kEnemy);
  boat->linked = far;
  EXPECT_EQ(W().BoatFightStep(boat, far), 0);
  ASSERT_NE(boat->orders, nullptr);  // rows toward it
  EXPECT_EQ(boat->orders->target, far);
  // In reach: it stops and every passenger takes up the fight, with the
  // boat's sight for the time of its turn.
  CGameObject* near = Place(F::kWarriorType, 88, boat->y, F::kEnemyClan);
  ASSERT_NE(near, nullptr);
  boat->linked = near;
  boat->sightShape = 80;
  // Both passengers are of one type, so the first one's sight stands for both. The boat's sight is
  // lent for the turn only, so each must have its own back afterwards.
  const uint8_t sight = boat->passengers.front()->sightShape;
  EXPECT_EQ(W().BoatFightStep(boat, near), 0);
  // All twelve low bits set means the boat has no destination, so it has stopped.
  EXPECT_EQ(boat->boatDestX & 0x0FFF, 0x0FFF);
  for (CGameObject* p : boat->passengers) {
    EXPECT_EQ(p->linked, near);
    EXPECT_EQ(p->sightShape, sight);
  }
  // Rowers stay out of the fight; only passengers are linked to the foe.
  for (CGameObject* c : boat->crew) EXPECT_EQ(c->linked, nullptr);
}

TEST_F(FightActTest, AnAttackOrderGoesToTheAgentsOrLinksTheTarget) {
  CGameObject* enemy = O(F::kEnemy);
  // Clears old orders first so that ExecuteOrder meets just the new one, then carries it out once.
  // The result is 1 in each case below, dropped or taken, so the checks on orders, link and
  // mailbox tell them apart.
  auto order = [&](CGameObject* o, int code, CGameObject* target) {
    W().ClearOrders(o);
    W().GiveOrder(code, o, target, -1, -1, 0, 0x8002);
    return W().ExecuteOrder(o);
  };
  // No target: dropped.
  CGameObject* warrior = O(F::kFighters[0]);
  EXPECT_EQ(order(warrior, 5, nullptr), 1);
  EXPECT_EQ(warrior->orders, nullptr);
  // A player's fighter gets a unit agent, which takes the attack.
  EXPECT_EQ(order(warrior, 5, enemy), 1);
  EXPECT_EQ(warrior->orders, nullptr);
  ASSERT_NE(warrior->mailbox, nullptr);
  EXPECT_NE(warrior->mailbox->Agent(), nullptr);
  // The agent now holds the attack, so the link stays empty, unlike the wolf's below.
  EXPECT_EQ(warrior->linked, nullptr);
  // A wild animal fights through its link.
  CGameObject* wolf = O(F::kPrey);
  EXPECT_EQ(order(wolf, 5, O(F::kFighters[1])), 1);
  EXPECT_EQ(wolf->linked, O(F::kFighters[1]));
  EXPECT_EQ(wolf->orders, nullptr);
  // Through the agents without one: dropped, nothing linked.
  CGameObject* other = O(F::kFighters[2]);
  EXPECT_EQ(order(other, 24, enemy), 1);
  EXPECT_EQ(other->orders, nullptr);
  EXPECT_EQ(other->linked, nullptr);
  // The counters were reset in SetUp, so zero means that neither order code ended in a stub.
  EXPECT_EQ(CGameMap::StubCalls("ExecuteOrder.5") + CGameMap::StubCalls("ExecuteOrder.24"), 0);
}

TEST_F(FightActTest, AClansCasterCastsOnItsOwnOnlyWhenNotSelected) {
  testsupport::TempDir dir;
  const auto path = dir.path() / "ScriptMagie.cfg";
  ASSERT_TRUE(platform::WriteWholeFile(path, R"(CREATION_DES_CREATURES
TYPE: PROJECTILE_001 NOM: A RACINE: - MANA: 0
LISTE_DES_SORTS_PAR_ORDRE_DE_PUISSANCE: BEGIN_LISTE_SORT PROJECTILE_001 AUTO_DEFENSE END_LISTE_SORT
MAX_MANA: 100
)"));
  CSpellTable spells(path);
  // The world keeps using this local table, so it is detached at the end of the test, before the
  // table is destroyed.
  W().SetSpellTable(&spells);
  // Counts the seeds out of 40 on which the mage receives a cast order, code 35. ActOnTarget
  // returns 0 whether it casts or not, so the order has to be inspected.
  auto casts = [&](bool selected) {
    int n = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      CGameObject* mage = Place(kMageType, kArenaX, kArenaY, 0);
      CGameObject* foe = Place(F::kWarriorType, kArenaX + 3, kArenaY, F::kEnemyClan);
      // Makes this mage the clan's caster. The field is emptied again before the mage is deleted,
      // so the clan never points at a deleted object.
      W().GetClan(0)->special = mage;
      mage->carriedItem = 1;  // its staff
      mage->linked = foe;
      mage->pose = static_cast<uint16_t>(1 + W().DirectionToObject(mage, foe));
      mage->animFrame = static_cast<uint16_t>(CGameMap::GetPoseFrameCount(mage->type, mage->pose));
      if (selected) mage->selection |= kSelSelected;
      Script(seed);
      EXPECT_EQ(W().ActOnTarget(mage, foe), 0);
      if (mage->orders && mage->orders->code == 35) {
        ++n;
        EXPECT_EQ(mage->chosenSpell, 701);
        EXPECT_EQ(mage->orders->target, foe);
      }
      W().GetClan(0)->special = nullptr;
      W().DeleteObject(mage, 1);
      W().DeleteObject(foe, 1);
    }
    return n;
  };
  // Casting is a matter of chance, so one cast in 40 seeds is enough here, while a selected mage
  // must not cast on any seed.
  EXPECT_GT(casts(false), 0);
  EXPECT_EQ(casts(true), 0);
  W().SetSpellTable(nullptr);
}

TEST_F(FightActTest, AClansCasterPicksOnlyTheSpellsItsMagicHasUnlocked) {
  testsupport::TempDir dir;
  const auto path = dir.path() / "ScriptMagie.cfg";
  // The one defence spell is second in power (rank 1).
  ASSERT_TRUE(platform::WriteWholeFile(path, R"(CREATION_DES_CREATURES
TYPE: PROJECTILE_001 NOM: A RACINE: - MANA: 0
TYPE: PROJECTILE_002 NOM: B RACINE: - MANA: 0
LISTE_DES_SORTS_PAR_ORDRE_DE_PUISSANCE: BEGIN_LISTE_SORT PROJECTILE_001 PROJECTILE_002 AUTO_DEFENSE END_LISTE_SORT
MAX_MANA: 100
)"));
  CSpellTable spells(path);
  W().SetSpellTable(&spells);
  // The value in flags[0] is the highest rank allowed. PROJECTILE_001 has rank 0 and
  // PROJECTILE_002 rank 1, so 0 leaves no defence spell to pick and 1 admits spell 702.
  auto casts = [&](int unlocked) {
    W().GetClan(0)->flags[0] = static_cast<uint8_t>(unlocked);
    int n = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      CGameObject* mage = Place(kMageType, kArenaX, kArenaY, 0);
      CGameObject* foe = Place(F::kWarriorType, kArenaX + 3, kArenaY, F::kEnemyClan);
      W().GetClan(0)->special = mage;
      mage->carriedItem = 1;  // its staff
      mage->linked = foe;
      mage->pose = static_cast<uint16_t>(1 + W().DirectionToObject(mage, foe));
      mage->animFrame = static_cast<uint16_t>(CGameMap::GetPoseFrameCount(mage->type, mage->pose));
      Script(seed);
      W().ActOnTarget(mage, foe);
      if (mage->orders && mage->orders->code == 35) {
        ++n;
        EXPECT_EQ(mage->chosenSpell, 702);
      }
      W().GetClan(0)->special = nullptr;
      W().DeleteObject(mage, 1);
      W().DeleteObject(foe, 1);
    }
    return n;
  };
  EXPECT_EQ(casts(0), 0);
  EXPECT_GT(casts(1), 0);
  W().GetClan(0)->flags[0] = 0;
  W().SetSpellTable(nullptr);
}

}  // namespace
}  // namespace fight
