// Spells meant for friends and the foe a caster fights: the fighter's pick
// passes over what cannot go against the foe, and a friend's gift that
// reaches a hostile creature does nothing.
#include <gtest/gtest.h>

#include "tests/world/SpellSupport.h"

namespace {

using spelltest::SpellObjects;

// Power (and defence) order: Bolt, Heal, Ring, Fire; then the heal bolt.
const char* const kSpells = R"(
TYPE: PROJECTILE_001 NOM: Bolt RACINE: - TYPE_JET: SUR_CIBLE TYPE_COL: SUBLIFE DUREE_SORT: 1 DEGATS: 5
  CIBLES: PERSONNES ENNEMIS MANA: 50
TYPE: PROJECTILE_002 NOM: Heal RACINE: - TYPE_JET: SUR_CIBLE TYPE_COL: SOIN DUREE_SORT: 1
  CIBLES: PERSONNES AMIS MANA: 10
TYPE: PROJECTILE_003 NOM: Ring RACINE: - TYPE_JET: ZONE TYPE_DEPL: ZONE TYPE_COL: SOIN DUREE_SORT: 1
  CIBLES: PERSONNES AMIS MANA: 10
TYPE: PROJECTILE_004 NOM: Fire RACINE: - TYPE_JET: CERCLE TYPE_DEPL: LINEAIRE TYPE_COL: SUBLIFE VITESSE: 100
  DUREE_SORT: 1 CIBLES: PERSONNES ENNEMIS MANA: 10
TYPE: PROJECTILE_005 NOM: Mend RACINE: - TYPE_JET: SUR_CIBLE TYPE_COL: SOIN ANIM_DEB_COL: H3.wsk DUREE_SORT: 1
  CIBLES: PERSONNES AMIS MANA: 0
TYPE: PROJECTILE_006 NOM: Any RACINE: - TYPE_JET: SUR_CIBLE TYPE_COL: SOIN ANIM_DEB_COL: H3.wsk DUREE_SORT: 1
  MANA: 0
LISTE_DES_SORTS_PAR_ORDRE_DE_PUISSANCE: BEGIN_LISTE_SORT PROJECTILE_001 AUTO_DEFENSE PROJECTILE_002 AUTO_DEFENSE
  PROJECTILE_003 AUTO_DEFENSE PROJECTILE_004 AUTO_DEFENSE END_LISTE_SORT
MAX_MANA: 255 MIN_ADD_MANA: 2
)";

constexpr int kBolt = 701, kHeal = 702, kRing = 703, kFire = 704, kMend = 705, kAny = 706, kNone = 0xFFFF;

class SpellFoeTest : public spelltest::SpellWorld {
 protected:
  void SetUp() override {
    SpellWorld::SetUp();
    Spells(kSpells);
    mage = Put(kMage, 20, 20, kPlayer);
    friendly = Put(kWeak, 20, 30, kPlayer);
    enemy = Put(kStrong, 30, 20, kEnemy);
    ASSERT_TRUE(mage && friendly && enemy);
  }
  // Steps the spells until every spell object is gone.
  void PlayOut() {
    for (int i = 0; i < 200 && !SpellObjects(*world).empty(); ++i) Step();
    EXPECT_TRUE(SpellObjects(*world).empty());
  }

 public:  // the tables name them
  CGameObject *mage = nullptr, *friendly = nullptr, *enemy = nullptr;
};

TEST_F(SpellFoeTest, TheFightersPickPassesOverWhatCannotGoAgainstTheFoe) {
  struct Case {
    bool hostile;
    int32_t mana;
    int8_t level;
    int32_t random;
    CGameObject* SpellFoeTest::*foe;
    int plain, against;  // the table's pick, the fighter's pick
  };
  const Case cases[] = {
      {true, 100, 1, 1, &SpellFoeTest::enemy, kHeal, kBolt},     // heal passed over, the bolt next
      {false, 100, 1, 1, &SpellFoeTest::enemy, kHeal, kBolt},    // a neutral foe is no friend either
      {true, 20, 1, 1, &SpellFoeTest::enemy, kHeal, kNone},      // the bolt unaffordable: none
      {true, 100, 0, 0, &SpellFoeTest::enemy, kBolt, kBolt},     // the bolt itself
      {true, 100, 2, 2, &SpellFoeTest::enemy, kRing, kRing},     // a ring heals around the caster
      {true, 100, 3, 3, &SpellFoeTest::enemy, kFire, kFire},     // a circle takes no target
      {true, 100, 1, 1, &SpellFoeTest::friendly, kHeal, kNone},  // a bolt never goes at a friend
      {true, 100, 3, -1, &SpellFoeTest::enemy, kNone, kNone},    // a negative value picks nothing
  };
  for (const Case& c : cases) {
    if (CClan* clan = world->GetClan(kPlayer); clan && clan->relations)
      clan->relations->At(kEnemy)->hostility = c.hostile ? 1.0f : 0.0f;
    SpellClanState state;
    state.mana = c.mana;
    state.spellLevel = c.level;
    SCOPED_TRACE(testing::Message() << "random " << c.random << " mana " << c.mana << " hostile " << c.hostile);
    EXPECT_EQ(spells->PickSpellFor(state, 0, c.random), c.plain);
    EXPECT_EQ(world->PickSpellAgainst(mage, this->*c.foe, state, c.random), c.against);
  }
  // No such spell: nothing fits.
  EXPECT_FALSE(world->CanCastAtFoe(700, mage, enemy));
}

// The target was taken while no war stood between the clans; war is
// declared while the hit begins: the heal must not land on the foe.
TEST_F(SpellFoeTest, AHealThatReachesAHostileCreatureDoesNothing) {
  struct Case {
    int spell;
    bool hostile;  // from the hit's start
    CGameObject* SpellFoeTest::*target;
    int life;  // after the spell, from 23
  };
  const Case cases[] = {
      {kMend, true, &SpellFoeTest::enemy, 23},      // now a foe: no heal
      {kMend, false, &SpellFoeTest::enemy, 255},    // a neutral may be healed
      {kMend, true, &SpellFoeTest::friendly, 255},  // a friend is healed
      {kAny, true, &SpellFoeTest::enemy, 255},      // a heal for anyone heals anyone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "spell " << c.spell << " hostile " << c.hostile);
    CClan* clan = world->GetClan(kPlayer);
    ASSERT_TRUE(clan && clan->relations);
    clan->relations->At(kEnemy)->hostility = 0.0f;
    CGameObject* target = this->*c.target;
    target->life = 23;
    ASSERT_EQ(world->CastSpell(c.spell, mage, target, 0, 0, 0, 0), 2);
    Step();
    ASSERT_EQ(SpellObjects(*world).size(), 1u);
    ASSERT_EQ(spell::PhaseOf(*SpellObjects(*world)[0]), spell::kHitStart);
    clan->relations->At(kEnemy)->hostility = c.hostile ? 1.0f : 0.0f;
    PlayOut();
    EXPECT_EQ(target->life, c.life);
  }
}

// The caster gone, its spell still carries its clan: the foe stays unhealed.
TEST_F(SpellFoeTest, TheSpellKeepsItsCastersSideWhenTheCasterFalls) {
  enemy->life = 23;
  ASSERT_EQ(world->CastSpell(kMend, mage, enemy, 0, 0, 0, 0), 2);
  Step();
  MakeHostile();
  mage->stateFlags |= kObjDying;  // the spell forgets it
  PlayOut();
  EXPECT_EQ(enemy->life, 23);
}

}  // namespace
