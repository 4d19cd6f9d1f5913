// The spell step: phases frame by frame, flight and aim, counter-magic, and
// what each effect does to its target when it begins and ends.
#include <gtest/gtest.h>

#include "data/TypeTable.h"
#include "tests/world/SpellSupport.h"

namespace {

using spelltest::SpellObjects;

const char* const kSpells = R"(
TYPE: PROJECTILE_001 NOM: Arrow RACINE: - TYPE_JET: VERS_CIBLE TYPE_DEPL: LINEAIRE TYPE_COL: SUBLIFE VITESSE: 100
  ANIM_FIN: E3.wsk DUREE_SORT: 1 TIRAGES: 1 DEGATS: 0 CIBLES: PERSONNES ENNEMIS MANA: 0
TYPE: PROJECTILE_002 NOM: Stone RACINE: - TYPE_JET: SUR_CIBLE TYPE_COL: PETRIFICATION DUREE_SORT: 4
  ANIM_DEB_COL: B2.wsk ANIM_COL: C3.wsk ANIM_FIN_COL: D2.wsk DUREE_ANIM_COL: ANIME
  CIBLES: PERSONNES ENNEMIS MANA: 40
TYPE: PROJECTILE_003 NOM: Shadow RACINE: - TYPE_JET: SUR_CIBLE TYPE_COL: OMBRE DUREE_SORT: 2
  MODIF_CARAC: ARMURE -2 MELEE 3 DISTANCE 4 CIVIL 5 CIBLES: PERSONNES MANA: 0
TYPE: PROJECTILE_004 NOM: Heal RACINE: - TYPE_JET: SUR_CIBLE TYPE_COL: SOIN DUREE_SORT: 1 MANA: 0
TYPE: PROJECTILE_005 NOM: Raise RACINE: - TYPE_JET: SUR_CIBLE TYPE_COL: RISE_DEAD DUREE_SORT: 3 MANA: 0
TYPE: PROJECTILE_006 NOM: Summon RACINE: - TYPE_JET: SUR_CIBLE TYPE_COL: INVOC_NORMAL DUREE_SORT: 3
  CIBLES: TERRAIN MANA: 0
TYPE: PROJECTILE_007 NOM: Control RACINE: - TYPE_JET: SUR_CIBLE TYPE_COL: CONTROLE DUREE_SORT: 3 MANA: 0
TYPE: PROJECTILE_008 NOM: Hold RACINE: - TYPE_JET: SUR_CIBLE TYPE_COL: INERTIE DUREE_SORT: 3 MANA: 0
TYPE: PROJECTILE_009 NOM: Burn RACINE: - TYPE_JET: SUR_CIBLE TYPE_COL: SUBLIFE DUREE_SORT: 3 TIRAGES: 3
  DEGATS: 0 MANA: 0
TYPE: PROJECTILE_010 NOM: Freeze RACINE: - TYPE_JET: SUR_CIBLE TYPE_COL: INERTIE DUREE_SORT: INFINI MANA: 0
LISTE_DES_SORTS_PAR_ORDRE_DE_PUISSANCE: BEGIN_LISTE_SORT PROJECTILE_003 PROJECTILE_002 END_LISTE_SORT
ANIM_CONTRE: K4.wsk ANIM_MISS: M2.wsk MAX_MANA: 255 MIN_ADD_MANA: 2
)";

// Every strike of these spells has power 0: its damage roll draws twice
// and the hit changes nothing. The game is a network one, where nothing
// else the hit does draws from the generator.
class SpellStepTest : public spelltest::SpellWorld {
 protected:
  void SetUp() override {
    session = &peers;
    SpellWorld::SetUp();
    Spells(kSpells);
    mage = Put(kMage, 20, 20, kPlayer);
    friendly = Put(kWeak, 24, 20, kPlayer);
    enemy = Put(kStrong, 30, 20, kEnemy);
    MakeHostile();
    world->GetClan(kPlayer)->special = mage;
  }
  CGameObject* Only() {
    const auto objects = SpellObjects(*world);
    return objects.size() == 1 ? objects[0] : nullptr;
  }
  // The generator's state after n draws from `from`.
  static uint32_t After(uint32_t from, int n) {
    CSyncRandom r(from);
    for (int i = 0; i < n; ++i) r.Draw();
    return r.State();
  }
  spelltest::Peers peers;
  CGameObject *mage = nullptr, *friendly = nullptr, *enemy = nullptr;
};

TEST_F(SpellStepTest, ARankedSpellGoesThroughItsPhasesFrameByFrame) {
  ASSERT_EQ(world->CastSpell(702, mage, enemy, 0, 0, 0, 0), 2);
  CGameObject* o = Only();
  ASSERT_NE(o, nullptr);
  struct Frame {
    int phase;
    uint8_t frameByte;
    bool held;  // the target's "leaving" flag
  };
  // Arrives, is not countered, marks the target and plays the hit start (2
  // frames); the hit (3 frames) turns the target to stone for 4 frames; the
  // hit end (2 frames) waits for the effect to run out.
  const Frame frames[] = {{132, 0x80, false}, {132, 0x80, false}, {131, 3, true}, {131, 3, true},
                          {131, 3, true},     {133, 0, false},    {133, 0, false}};
  for (size_t i = 0; i < std::size(frames); ++i) {
    Step();
    ASSERT_EQ(SpellObjects(*world).size(), 1u) << "frame " << i + 1;
    EXPECT_EQ(spell::PhaseOf(*o), frames[i].phase) << "frame " << i + 1;
    EXPECT_EQ(enemy->subCounter, frames[i].frameByte) << "frame " << i + 1;
    EXPECT_EQ((enemy->stateFlags & kObjNoIdle) != 0, frames[i].held) << "frame " << i + 1;
  }
  Step();
  EXPECT_TRUE(SpellObjects(*world).empty());
}

TEST_F(SpellStepTest, AnArrowPassesAFriendAndHitsTheEnemy) {
  ASSERT_EQ(world->CastSpell(701, mage, enemy, 0, 0, 0, 0), 2);
  CGameObject* o = Only();
  const uint32_t start = world->Random().State();
  // 160 sixteenths at speed 100: 16 frames of 10 sixteenths.
  for (int n = 1; n <= 15; ++n) {
    Step();
    ASSERT_EQ(Only(), o) << n;
    EXPECT_EQ(o->fineX, mage->fineX + 10 * n) << n;
    EXPECT_EQ(spell::PhaseOf(*o), spell::kTravel) << n;
  }
  EXPECT_EQ(world->Random().State(), start);
  Step();
  // Arrived, struck once, gone in the same frame.
  EXPECT_TRUE(SpellObjects(*world).empty());
  EXPECT_EQ(world->Random().State(), After(start, 2));
}

TEST_F(SpellStepTest, AnArrowWithoutTargetPlaysItsEndAndGoes) {
  ASSERT_EQ(world->CastSpell(701, mage, nullptr, 0, 0, 20, 26), 2);
  CGameObject* o = Only();
  const uint32_t start = world->Random().State();
  // 96 sixteenths at speed 100: 9 frames; then 3 frames of its end.
  Step(9);
  EXPECT_EQ(spell::PhaseOf(*o), spell::kTravel);
  Step();
  EXPECT_EQ(spell::PhaseOf(*o), spell::kTravelEnd);
  Step(2);
  EXPECT_EQ(Only(), o);
  Step();
  EXPECT_TRUE(SpellObjects(*world).empty());
  EXPECT_EQ(world->Random().State(), start);  // nothing struck
}

TEST_F(SpellStepTest, AFreedTargetIsForgotten) {
  ASSERT_EQ(world->CastSpell(701, mage, enemy, 0, 0, 0, 0), 2);
  CGameObject* o = Only();
  const uint32_t start = world->Random().State();
  Step(3);
  world->RemoveObjectFromClan(enemy, -1, 1);
  world->DeleteObject(enemy, 1);
  EXPECT_EQ(spell::Target(*o), nullptr);
  Step(30);
  EXPECT_TRUE(SpellObjects(*world).empty());
  EXPECT_EQ(world->Random().State(), start);
}

TEST_F(SpellStepTest, ACounterMagicianNearEnoughStopsARankedSpell) {
  CGameObject* counter = Put(kMage, 33, 20, kEnemy);
  counter->sightShape = 19;
  CClan* enemyClan = world->GetClan(kEnemy);
  struct Case {
    const char* what;
    int x, counterRank, mana;
    bool special, countered;
  };
  // The stone is rank 1; the caster's reach is ((19 - 1) >> 1) = 9 units.
  const Case cases[] = {
      {"in reach", 39, 1, 100, true, true},         {"out of reach", 40, 1, 100, true, false},
      {"rank too low", 33, 0, 100, true, false},    {"too little mana", 33, 1, 39, true, false},
      {"not its caster", 33, 1, 100, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world->MarkObjectRemoved(counter);
    counter->x = int16_t(c.x);
    counter->fineX = 16 * c.x;
    world->PlaceObjectInCell(counter);
    enemyClan->counterRank = uint8_t(c.counterRank);
    enemyClan->mana = c.mana;
    enemyClan->special = c.special ? counter : nullptr;
    enemy->subCounter = 0;
    ASSERT_EQ(world->CastSpell(702, mage, enemy, 0, 0, 0, 0), 2);
    CGameObject* o = Only();
    const uint32_t seed = world->Random().State();
    Step();
    // The caster's power is 0: any draw counters it.
    EXPECT_EQ(spell::PhaseOf(*o), c.countered ? spell::kArrived : spell::kHitStart);
    EXPECT_EQ(enemyClan->mana, c.countered ? c.mana - 40 : c.mana);
    CSyncRandom drawn(seed);
    if (c.countered) drawn.Draw(), drawn.Draw();
    EXPECT_EQ(world->Random().State(), drawn.State());
    if (c.countered) {
      Step(3);  // the counter animation: 4 frames from the arrival
      EXPECT_EQ(Only(), o);
      Step();
      EXPECT_TRUE(SpellObjects(*world).empty());
      EXPECT_EQ(enemy->subCounter, 0);
    } else {
      Step(20);
      EXPECT_TRUE(SpellObjects(*world).empty());
    }
  }
}

TEST_F(SpellStepTest, AShadowChangesTheTargetsFiguresForItsDuration) {
  ASSERT_EQ(world->CastSpell(703, mage, enemy, 0, 0, 0, 0), 2);
  Step();
  EXPECT_EQ(enemy->spellModifiers[0], -2);
  EXPECT_EQ(enemy->spellModifiers[3], 5);
  EXPECT_EQ(enemy->subCounter, 2);  // the mark of its start is gone too
  Step();
  EXPECT_TRUE(SpellObjects(*world).empty());
  for (int8_t m : enemy->spellModifiers) EXPECT_EQ(m, 0);
  EXPECT_EQ(enemy->subCounter, 0);
}

TEST_F(SpellStepTest, AnEndlessEffectOutlivesItsSpell) {
  ASSERT_EQ(world->CastSpell(710, mage, enemy, 0, 0, 0, 0), 2);
  const int dir = CGameMap::GetPoseDirection(enemy->pose);
  Step();
  EXPECT_TRUE(SpellObjects(*world).empty());
  Step(50);
  EXPECT_EQ(enemy->pose, dir + 129);
  EXPECT_TRUE(enemy->stateFlags & kObjNoIdle);
}

TEST_F(SpellStepTest, HealingNeedsALivingTarget) {
  for (int life : {0, 40}) {
    enemy->life = uint8_t(life);
    ASSERT_EQ(world->CastSpell(704, mage, enemy, 0, 0, 0, 0), 2);
    Step(3);
    EXPECT_EQ(enemy->life, life ? 255 : 0);
  }
}

TEST_F(SpellStepTest, RaisingTheDeadMakesACreatureOfTheCastersClan) {
  const int people = world->GetClan(kPlayer)->People();
  ASSERT_EQ(world->CastSpell(705, mage, enemy, 0, 0, 0, 0), 2);
  Step(2);
  EXPECT_EQ(world->GetClan(kPlayer)->creatures.Count(), 2) << "nothing rises from the living";
  enemy->life = 0;
  ASSERT_EQ(world->CastSpell(705, mage, enemy, 0, 0, 0, 0), 2);
  Step(2);
  EXPECT_EQ(world->GetClan(kPlayer)->creatures.Count(), 3);
  CGameObject* risen = world->GetClan(kPlayer)->creatures.Head()->object;
  EXPECT_EQ(risen->type, kRaised);
  EXPECT_EQ(risen->x, enemy->x);
  EXPECT_EQ(enemy->pose, CGameMap::GetPoseDirection(enemy->pose) + 89);
  EXPECT_EQ(world->GetClan(kPlayer)->People(), people + 1);
}

TEST_F(SpellStepTest, ASummoningNeedsAFreePlaceAndEnds) {
  // On the enemy's cell there is no room: the counter animation plays.
  ASSERT_EQ(world->CastSpell(706, mage, nullptr, 0, 0, 30, 20), 2);
  CGameObject* o = Only();
  const uint32_t seed = world->Random().State();
  Step();
  EXPECT_EQ(spell::PhaseOf(*o), spell::kArrived);
  EXPECT_EQ(spell::EffectTimer(*o), 0u);
  CSyncRandom drawn(seed);
  drawn.Draw();  // the type only
  EXPECT_EQ(world->Random().State(), drawn.State());
  Step(5);
  EXPECT_TRUE(SpellObjects(*world).empty());
  // On free ground a creature of a normal type joins the caster's clan,
  // and leaves when the spell ends.
  ASSERT_EQ(world->CastSpell(706, mage, nullptr, 0, 0, 40, 40), 2);
  o = Only();
  Step();
  CGameObject* summoned = spell::Target(*o);
  ASSERT_NE(summoned, nullptr);
  EXPECT_EQ(summoned->clan, kPlayer);
  EXPECT_EQ(Types().Creature(summoned->type)->category, 1);
  EXPECT_FALSE(summoned->stateFlags & kObjDying);
  Step(2);
  EXPECT_TRUE(summoned->stateFlags & kObjDying);
}

TEST_F(SpellStepTest, ControlLendsTheTargetToTheCastersClanAndGivesItBack) {
  CClan* player = world->GetClan(kPlayer);
  CClan* other = world->GetClan(kEnemy);
  const int mine = player->People(), theirs = other->People();
  ASSERT_EQ(world->CastSpell(707, mage, enemy, 0, 0, 0, 0), 2);
  CAgentNode* before = enemy->mailbox.get();
  Step();
  EXPECT_EQ(enemy->clan, kPlayer);
  EXPECT_TRUE(player->allMembers.Contains(enemy));
  EXPECT_FALSE(other->allMembers.Contains(enemy));
  EXPECT_NE(enemy->mailbox.get(), before);
  EXPECT_EQ(player->People(), mine + 1);
  EXPECT_EQ(other->People(), theirs - 1);
  EXPECT_EQ(world->ChangeCell(kPlayer, 24), 24);
  Step(2);
  EXPECT_EQ(enemy->clan, kEnemy);
  EXPECT_TRUE(other->allMembers.Contains(enemy));
  // Lent and given back: both counts as before.
  EXPECT_EQ(player->People(), mine);
  EXPECT_EQ(other->People(), theirs);
  EXPECT_EQ(enemy->controlledFrom, 255);
}

TEST_F(SpellStepTest, HoldStopsTheTargetAndLetsItGo) {
  ASSERT_EQ(world->CastSpell(708, mage, enemy, 0, 0, 0, 0), 2);
  const int dir = CGameMap::GetPoseDirection(enemy->pose);
  Step();
  EXPECT_EQ(enemy->pose, dir + 129);
  EXPECT_TRUE(enemy->stateFlags & kObjNoIdle);
  Step(2);
  EXPECT_EQ(enemy->pose, dir + 121);
  EXPECT_EQ(enemy->animFrame, 9);
  EXPECT_FALSE(enemy->stateFlags & kObjNoIdle);
}

TEST_F(SpellStepTest, ABurnStrikesAtItsStartEveryFrameAndAtItsEnd) {
  // Three draws over three frames: D / T = 1, so every frame strikes.
  ASSERT_EQ(world->CastSpell(709, mage, enemy, 0, 0, 0, 0), 2);
  const uint32_t start = world->Random().State();
  for (int strikes = 1; strikes <= 3; ++strikes) {
    Step();
    EXPECT_EQ(world->Random().State(), After(start, 2 * strikes)) << strikes;
  }
  Step(3);
  EXPECT_EQ(world->Random().State(), After(start, 6));
  EXPECT_TRUE(SpellObjects(*world).empty());
}

}  // namespace
