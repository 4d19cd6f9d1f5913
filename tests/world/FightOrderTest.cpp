// A player's attack order (code 5) carried out through the unit agents: a
// warrior walks up and strikes until its foe falls, whatever it holds; an
// archer shoots from where it stands and keeps its bow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "data/SpellTable.h"
#include "platform/File.h"
#include "tests/support/TempDir.h"
#include "tests/world/FightSupport.h"

namespace fight {
namespace {

class FightOrderTest : public FightTest {
 protected:
  static constexpr int kPlayerRouting = 0x8000;

  void SetUp() override {
    FightTest::SetUp();
    // Bystanders stand still.
    for (int id = 0; id <= F::kLogs; ++id)
      if (CGameObject* o = W().GetObjectById(id); o && o->type < 60) o->stateFlags |= kObjNoIdle;
    W().GetClan(0)->upgrades[1] = W().GetClan(F::kEnemyClan)->upgrades[1] = 6;
    // A player's clan as a loaded map makes it: its units get agents.
    W().CreateClanController(0);
  }
  // The foe stands still: it is only struck at.
  CGameObject* Foe(int x, int y) {
    CGameObject* foe = Place(F::kWarriorType, x, y, F::kEnemyClan, 6);
    if (foe) foe->stateFlags |= kObjNoIdle;
    return foe;
  }
  bool Fallen(int id, const CGameObject* foe) {
    return W().GetObjectById(id) != foe || !foe->life || (foe->stateFlags & kObjDying);
  }
};

TEST_F(FightOrderTest, AWarriorOrderedToAttackWalksUpStrikesAndKills) {
  // Hands free (as placed) or holding its sword (as after a fight or a load).
  for (int held : {0, int(F::kSword)}) {
    SCOPED_TRACE(held);
    CGameObject* a = Place(F::kWarriorType, kArenaX, kArenaY + 10 * (held != 0), 0, 2);
    CGameObject* foe = Foe(kArenaX + 8, kArenaY + 2 + 10 * (held != 0));
    ASSERT_TRUE(a && foe);
    a->carriedItem = static_cast<int16_t>(held);
    const int foeId = foe->id;
    W().GiveOrder(5, a, foe, foe->x, foe->y, 0, kPlayerRouting);
    int firstBlow = -1, fell = -1;
    uint8_t life = foe->life;
    for (int frame = 0; frame < 2500 && fell < 0; ++frame) {
      W().RunFrame();
      if (Fallen(foeId, foe)) {
        fell = frame;
        break;
      }
      if (foe->life < life && firstBlow < 0) firstBlow = frame;
      life = foe->life;
    }
    EXPECT_GE(firstBlow, 0) << "never struck; at " << a->x << "," << a->y;
    EXPECT_LT(firstBlow, 300);
    EXPECT_GE(fell, 0) << "the foe still stands with life " << int(life);
    EXPECT_EQ(a->shownGear, F::kSword);
  }
}

TEST_F(FightOrderTest, AnArcherOrderedToAttackShootsFromRangeAndKeepsItsBow) {
  // The archer's arrow: the fourth spell, thrown at the target, flying
  // straight and taking life.
  testsupport::TempDir dir;
  const auto path = dir.path() / "ScriptMagie.cfg";
  ASSERT_TRUE(platform::WriteWholeFile(path, R"(CREATION_DES_CREATURES
TYPE: PROJECTILE_001 NOM: A RACINE: - MANA: 0
TYPE: PROJECTILE_002 NOM: B RACINE: - MANA: 0
TYPE: PROJECTILE_003 NOM: C RACINE: - MANA: 0
TYPE: PROJECTILE_004 NOM: Fleche RACINE: - VITESSE: 25 DUREE_SORT: ANIME DUREE_ANIM_COL: ANIME TEST_ATTACK: 0
DEGATS: 20 TIRAGES: 1 TYPE_JET: VERS_CIBLE TYPE_DEPL: LINEAIRE TYPE_COL: SUBLIFE MANA: 0
CIBLES: PERSONNES BATISSES BATEAUX ENNEMIS
MAX_MANA: 100
)"));
  CSpellTable spells(path);
  W().SetSpellTable(&spells);
  CGameObject* archer = Place(F::kArcherType, kArenaX, kArenaY, 0, 2);
  CGameObject* foe = Foe(kArenaX + 6, kArenaY);
  ASSERT_TRUE(archer && foe);
  const int foeId = foe->id;
  const int startX = archer->x, startY = archer->y;
  W().GiveOrder(5, archer, foe, foe->x, foe->y, 0, kPlayerRouting);
  int hits = 0, closest = 1000, fell = -1;
  uint8_t life = foe->life;
  for (int frame = 0; frame < 2500 && fell < 0; ++frame) {
    W().RunFrame();
    ASSERT_EQ(archer->shownGear, F::kBow) << "frame " << frame;
    closest = std::min(closest, std::max(std::abs(archer->x - foe->x), std::abs(archer->y - foe->y)));
    if (Fallen(foeId, foe)) {
      fell = frame;
      break;
    }
    hits += foe->life < life;
    life = foe->life;
  }
  EXPECT_GT(hits, 1) << "no arrows struck";
  EXPECT_GE(fell, 0) << "the foe still stands with life " << int(life);
  EXPECT_GT(closest, 1) << "the archer walked into contact";
  EXPECT_LE(std::abs(archer->x - startX) + std::abs(archer->y - startY), 2) << "the archer left its place";
  W().SetSpellTable(nullptr);
}

}  // namespace
}  // namespace fight
