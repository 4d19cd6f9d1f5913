// Casting: who may be the target of a spell, the objects a cast makes by its
// launch kind, and what the clan pays.
#include <gtest/gtest.h>

#include "tests/world/SpellSupport.h"

namespace {

using spelltest::SpellObjects;

// CanCastSpell takes an entry's place counted from 0, while CastSpell takes 700 plus its number,
// so Circle is index 1 there and type 702 here. Stone alone is on the ranked list at the end.
// Nothing has a cost but no TYPE_JET, and Any has a TYPE_JET but no CIBLES; the tests use both
// gaps.
const char* const kSpells = R"(
TYPE: PROJECTILE_001 NOM: Arrow RACINE: - TYPE_JET: VERS_CIBLE TYPE_DEPL: LINEAIRE TYPE_COL: SUBLIFE VITESSE: 100
  DUREE_SORT: 1 TIRAGES: 1 DEGATS: 5 CIBLES: PERSONNES ENNEMIS MANA: 0
TYPE: PROJECTILE_002 NOM: Circle RACINE: - TYPE_JET: CERCLE TYPE_DEPL: LINEAIRE TYPE_COL: SUBLIFE VITESSE: 100
  DUREE_SORT: 1 CIBLES: PERSONNES ENNEMIS MANA: 30
TYPE: PROJECTILE_003 NOM: Ring RACINE: - TYPE_JET: ZONE TYPE_DEPL: ZONE TYPE_COL: SOIN DUREE_SORT: 1
  CIBLES: PERSONNES AMIS MANA: 20
TYPE: PROJECTILE_004 NOM: Heal RACINE: - TYPE_JET: SUR_CIBLE TYPE_COL: SOIN DUREE_SORT: 1 CIBLES: PERSONNES MANA: 10
TYPE: PROJECTILE_005 NOM: Stone RACINE: - TYPE_JET: SUR_CIBLE TYPE_COL: PETRIFICATION DUREE_SORT: 4
  CIBLES: PERSONNES ENNEMIS NO_MAGICIEN MANA: 40
TYPE: PROJECTILE_006 NOM: Ground RACINE: - TYPE_JET: SUR_CIBLE CIBLES: TERRAIN MANA: 0
TYPE: PROJECTILE_007 NOM: Raise RACINE: - TYPE_JET: SUR_CIBLE TYPE_COL: RISE_DEAD CIBLES: PERSONNES MORTES MANA: 0
TYPE: PROJECTILE_008 NOM: Weak RACINE: - TYPE_JET: SUR_CIBLE CIBLES: PERSONNES FAIBLE MANA: 0
TYPE: PROJECTILE_009 NOM: Strong RACINE: - TYPE_JET: SUR_CIBLE CIBLES: PERSONNES NORMAL FORT MANA: 0
TYPE: PROJECTILE_010 NOM: Works RACINE: - TYPE_JET: SUR_CIBLE CIBLES: BATISSES BATEAUX MANA: 0
TYPE: PROJECTILE_011 NOM: Nothing RACINE: - MANA: 5
TYPE: PROJECTILE_012 NOM: Any RACINE: - TYPE_JET: SUR_CIBLE MANA: 0
LISTE_DES_SORTS_PAR_ORDRE_DE_PUISSANCE: BEGIN_LISTE_SORT PROJECTILE_005 END_LISTE_SORT
MAX_MANA: 255 MIN_ADD_MANA: 2
)";

// Two clans with a caster each, a weak friend, a strong enemy and an enemy house. The pointers are
// plain references into the world, and no test here deletes what they point to.
class SpellCastTest : public spelltest::SpellWorld {
 protected:
  // The base set-up has to run first, because the rest works on the world and its clans.
  void SetUp() override {
    SpellWorld::SetUp();
    Spells(kSpells);
    mage = Put(kMage, 20, 20, kPlayer);
    friendly = Put(kWeak, 24, 20, kPlayer);
    enemy = Put(kStrong, 30, 20, kEnemy);
    enemyMage = Put(kMage, 34, 24, kEnemy);
    MakeHostile();
    // The NO_MAGICIEN case expects this unit to be refused as its clan's caster, so the clan has
    // to name it.
    world->GetClan(kEnemy)->special = enemyMage;
    house = Put(kBuilding, 40, 40, kEnemy);
    // 100 covers the dearest spell of the table (40), so what is left shows exactly what was
    // charged: 70 after Circle, 80 after Ring.
    world->GetClan(kPlayer)->mana = 100;
  }
  CGameObject *mage = nullptr, *friendly = nullptr, *enemy = nullptr, *enemyMage = nullptr, *house = nullptr;
};

// Each spell is tried on a target that fits its flags and, where it has flags, on one that fails
// them. The marked enemy comes last, because the mark would turn the earlier yes for index 4 into
// a no.
TEST_F(SpellCastTest, TargetFlagsDecideWhoMayBeTheTarget) {
  // Placed like a living unit and then given life 0: that alone makes it one of the dead for
  // MORTES, and it can still be handed over as a target.
  CGameObject* dead = Put(kStrong, 12, 12, kEnemy);
  dead->life = 0;
  // A null target stands for the ground or for no target at all. The index counts from 0, so 11 is
  // the last entry and 50 lies past the end.
  struct Case {
    int index;
    CGameObject* target;
    bool can;
  };
  const Case cases[] = {
      {11, nullptr, true},  {11, house, true},     {11, enemy, true},     // no flags: anything
      {5, nullptr, true},   {5, enemy, false},                            // ground only
      {3, nullptr, false},  {3, friendly, true},   {3, enemy, true},      // people, any clan
      {0, enemy, true},     {0, friendly, false},  {0, house, false},     // enemies among people
      {4, enemy, true},     {4, enemyMage, false},                        // not the clan's caster
      {7, friendly, true},  {7, enemy, false},                            // the weak only
      {8, enemy, true},     {8, mage, true},       {8, friendly, false},  // normal and strong
      {9, house, true},     {9, enemy, false},                            // works: buildings and boats
      {6, dead, true},      {6, enemy, false},     {3, dead, false},      // the dead, and only them
      {2, friendly, true},  {2, enemy, false},                            // friends
      {-1, nullptr, false}, {50, nullptr, false},                         // no such spell
  };
  // The last argument 0 leaves the mana test out, so a refusal here comes from the target or the
  // index and not from the cost.
  for (const Case& c : cases)
    EXPECT_EQ(world->CanCastSpell(c.index, mage, c.target, 0), c.can)
        << c.index << " on " << (c.target ? c.target->id : -1);
  // Relations need a caster.
  EXPECT_FALSE(world->CanCastSpell(0, nullptr, enemy, 0));
  // A spell being cast on a target marks it: no second ranked spell then.
  enemy->subCounter = spell::kSpellMark;
  // Index 4 is on the ranked list and is refused on the marked enemy; index 0 is not on it and may
  // still be cast on the same unit.
  EXPECT_FALSE(world->CanCastSpell(4, mage, enemy, 0));
  EXPECT_TRUE(world->CanCastSpell(0, mage, enemy, 0));
}

// Circle costs 30, so 29 and 30 lie on both sides of the limit: having exactly the cost is enough.
// With the last argument 0 the same 29 does not matter.
TEST_F(SpellCastTest, TheManaTestAsksForTheCostAndACaster) {
  world->GetClan(kPlayer)->mana = 29;
  EXPECT_FALSE(world->CanCastSpell(1, mage, enemy, 1));
  EXPECT_TRUE(world->CanCastSpell(1, mage, enemy, 0));
  world->GetClan(kPlayer)->mana = 30;
  EXPECT_TRUE(world->CanCastSpell(1, mage, enemy, 1));
  // Ground costs nothing and needs no target, yet with the mana test on it is refused, as there is
  // no caster whose clan could pay.
  EXPECT_FALSE(world->CanCastSpell(5, nullptr, nullptr, 1));
}

TEST_F(SpellCastTest, AnArrowLeavesTheCasterTowardTheTarget) {
  // CastSpell answers 2 when it made its objects and 3 when it made none; the tests below rely on
  // both values.
  ASSERT_EQ(world->CastSpell(701, mage, enemy, 0, 0, 0, 0), 2);
  const auto objects = SpellObjects(*world);
  ASSERT_EQ(objects.size(), 1u);
  CGameObject& o = *objects[0];
  EXPECT_EQ(o.type, 701);
  EXPECT_GE(o.id, CGameMap::kFirstSpellId);
  EXPECT_EQ(o.fineX, mage->fineX);
  EXPECT_EQ(o.fineY, mage->fineY);
  // Directions count from 0 and poses from 1, hence the one added.
  EXPECT_EQ(o.pose, CGameMap::IsoDirectionTo(mage->fineX, mage->fineY, enemy->fineX, enemy->fineY) + 1);
  EXPECT_EQ(spell::EndX(o), enemy->fineX);  // a creature of size 1: its own point
  EXPECT_EQ(spell::EndY(o), enemy->fineY);
  EXPECT_EQ(spell::StartX(o), mage->fineX);
  EXPECT_EQ(spell::Target(o), enemy);
  EXPECT_EQ(spell::Caster(o), mage);
  EXPECT_EQ(o.clan, kPlayer);
  EXPECT_EQ(spell::PhaseOf(o), spell::kTravel);
  // The spell's DEGATS of 5 go through the caster's attack value, so the power is compared with
  // that result and not with a bare 5.
  EXPECT_EQ(spell::Power(o), world->GetAttackValue(mage, 5));
  EXPECT_FALSE(o.stateFlags & kObjOffGrid);
}

// The sixteen poses stand 22.5 degrees apart, pose p pointing at (p - 3) * 22.5: pose 3 at 0, pose
// 7 at 90 and pose 1 at -45, which is 315. The cost of 30 is taken once for the whole circle, so
// 100 becomes 70.
TEST_F(SpellCastTest, ACircleMakesSixteenObjectsAndChargesOnce) {
  mage->sightShape = 6;
  ASSERT_EQ(world->CastSpell(702, mage, nullptr, 0, 0, 0, 0), 2);
  const auto objects = SpellObjects(*world);
  ASSERT_EQ(objects.size(), 16u);
  EXPECT_EQ(world->GetClan(kPlayer)->mana, 70);
  // Poses 1-16; the third points along +x (0 degrees), the seventh along +y.
  std::vector<int> poses;
  // Sorted before the comparison, so the test does not depend on the order in which the objects
  // are listed.
  for (CGameObject* o : objects) poses.push_back(o->pose);
  std::sort(poses.begin(), poses.end());
  for (int i = 0; i < 16; ++i) EXPECT_EQ(poses[size_t(i)], i + 1);
  auto withPose = [&](int pose) {
    for (CGameObject* o : objects)
      if (o->pose == pose) return o;
    // The cast gives both returns of the lambda the same type; a bare nullptr would not let the
    // return type be deduced.
    return static_cast<CGameObject*>(nullptr);
  };
  // The range is the caster's sightShape in map units, and a unit is 16 sixteenths: 6 gives 96.
  const int reach = 6 * 16;
  EXPECT_EQ(spell::EndX(*withPose(3)), mage->fineX + reach);
  EXPECT_EQ(spell::EndY(*withPose(3)), mage->fineY);
  EXPECT_EQ(spell::EndX(*withPose(7)), mage->fineX);
  EXPECT_EQ(spell::EndY(*withPose(7)), mage->fineY + reach);
  // 315 degrees: cos = sin of 45 degrees, truncated.
  EXPECT_EQ(spell::EndX(*withPose(1)), mage->fineX + int(reach * 0.70710678118654752));
  // 96 * 0.7071 is 67.88, which truncates to 67, so the end point is 67 to the right and 67 up.
  // Rounding would give 68 and fail.
  EXPECT_EQ(spell::EndY(*withPose(1)), mage->fineY - int(reach * 0.70710678118654752));
}

// Eighteen objects stand 20 degrees apart, from 0 to 340. The radius is 8 sixteenths for each step
// of sightShape less 8: for 5 that is 32, or two map units. The one at 0 degrees thus stands at
// 320 + 32 = 352, in column 22.
TEST_F(SpellCastTest, ARingStandsAroundTheCaster) {
  mage->sightShape = 5;
  ASSERT_EQ(world->CastSpell(703, mage, nullptr, 0, 0, 0, 0), 2);
  const auto objects = SpellObjects(*world);
  ASSERT_EQ(objects.size(), 18u);
  std::vector<int> angles;
  for (CGameObject* o : objects) {
    angles.push_back(spell::Direction(*o));
    // The caster is also the target of each ring object.
    EXPECT_EQ(spell::Target(*o), mage);
    // A ring object does not travel, so its end point is the place where it stands.
    EXPECT_EQ(o->fineX, spell::EndX(*o));
    EXPECT_EQ(o->x, o->fineX >> 4);
    if (spell::Direction(*o) == 0) EXPECT_EQ(o->fineX, mage->fineX + 5 * 8 - 8);
    if (spell::Direction(*o) == 180) EXPECT_EQ(o->fineX, mage->fineX - (5 * 8 - 8));
  }
  std::sort(angles.begin(), angles.end());
  for (int i = 0; i < 18; ++i) EXPECT_EQ(angles[size_t(i)], 20 * i);
  EXPECT_EQ(world->GetClan(kPlayer)->mana, 80);
}

TEST_F(SpellCastTest, OnTheTargetOrOnAPointInsideTheMap) {
  ASSERT_EQ(world->CastSpell(704, mage, friendly, 0, 0, 0, 0), 2);
  CGameObject* on = SpellObjects(*world)[0];
  EXPECT_EQ(on->pose, 1);
  EXPECT_EQ(spell::Target(*on), friendly);
  EXPECT_EQ(on->fineX, friendly->fineX);  // the middle of a one-cell footprint
  struct Case {
    int x, y, result;
  };
  // Column 0 and row 64 are refused, while 63,63 is still taken.
  const Case cases[] = {{10, 12, 2}, {0, 12, 3}, {10, 64, 3}, {63, 63, 2}};
  for (const Case& c : cases) {
    // Objects of earlier rows stay in the world, so each row compares with its own count.
    const size_t before = SpellObjects(*world).size();
    EXPECT_EQ(world->CastSpell(706, nullptr, nullptr, 0, 0, c.x, c.y), c.result) << c.x << "," << c.y;
    EXPECT_EQ(SpellObjects(*world).size(), before + (c.result == 2 ? 1 : 0));
    // The newest object comes first in the list, ahead of the Heal and of earlier rows' objects,
    // so front() is the one just cast.
    if (c.result == 2) EXPECT_EQ(spell::EndX(*SpellObjects(*world).front()), c.x * 16);
  }
}

// Entry 711 has a cost of 5 but no launch kind, and 790 has no entry in the table. Both answer 3,
// and the mana is still 100 after all three refusals.
TEST_F(SpellCastTest, NothingIsMadeOrChargedWithoutALaunchKind) {
  EXPECT_EQ(world->CastSpell(711, mage, enemy, 0, 0, 0, 0), 3);
  EXPECT_EQ(world->CastSpell(790, mage, enemy, 0, 0, 0, 0), 3);
  // Kinds that leave from a caster need one.
  EXPECT_EQ(world->CastSpell(701, nullptr, enemy, 0, 0, 0, 0), 3);
  EXPECT_TRUE(SpellObjects(*world).empty());
  EXPECT_EQ(world->GetClan(kPlayer)->mana, 100);
}

// A circle needs sixteen ids and finds ten, so it fails part way. The objects already made have to
// go again, and the charge must not be taken.
TEST_F(SpellCastTest, ACircleThatRunsOutOfIdsLeavesNothing) {
  // Every spell id but ten is taken.
  for (int id = CGameMap::kFirstSpellId; id <= CGameMap::kLastSpellId - 10; ++id)
    ASSERT_NE(world->CreateObject(5, 5, 706, 1, 1), nullptr);
  const size_t before = SpellObjects(*world).size();
  EXPECT_EQ(world->CastSpell(702, mage, nullptr, 0, 0, 0, 0), 3);
  EXPECT_EQ(SpellObjects(*world).size(), before);
  EXPECT_EQ(world->GetClan(kPlayer)->mana, 100);
  // The ten ids are free again.
  EXPECT_NE(world->CreateObject(5, 5, 706, 1, 1), nullptr);
}

// CastSpell does not refuse a caster who is short of mana; asking for the cost is up to
// CanCastSpell. Stone costs 40, and a clan with 12 ends at 0 and not at -28.
TEST_F(SpellCastTest, ManaNeverGoesBelowZero) {
  world->GetClan(kPlayer)->mana = 12;
  EXPECT_EQ(world->CastSpell(705, mage, enemy, 0, 0, 0, 0), 2);
  EXPECT_EQ(world->GetClan(kPlayer)->mana, 0);
}

}  // namespace
