// A fight run frame by frame: approach, weapons, turning, blows.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/SpellTable.h"
#include "data/TypeTable.h"
#include "platform/File.h"
#include "tests/support/TempDir.h"
#include "tests/world/FightSupport.h"

namespace fight {
namespace {

class FightActTest : public FightTest {};

TEST_F(FightActTest, TwoWarriorsFightToTheDeathAndTheFallenIsRemoved) {
  auto [a, b] = Duel();
  ASSERT_TRUE(a && b);
  W().GetClan(0)->upgrades[1] = W().GetClan(F::kEnemyClan)->upgrades[1] = 6;
  int blows = 0, counters = 0;
  for (int frame = 0; frame < 3000 && a->life && b->life; ++frame) {
    const uint8_t lives[2] = {a->life, b->life};
    const int classes[2] = {CGameMap::GetFightClass(a), CGameMap::GetFightClass(b)};
    const int frames[2] = {a->animFrame, b->animFrame};
    W().RunFrame();
    for (int i = 0; i < 2; ++i) {
      // Fighter i struck when the other lost life: only on its hit frame.
      if ((i ? a : b)->life >= lives[i ? 0 : 1]) continue;
      ++blows;
      counters += classes[i] == 3;
      const int hitFrame = classes[i] == 5 ? 20 : 10;
      EXPECT_TRUE(classes[i] == 2 || classes[i] == 3 || classes[i] == 5) << "frame " << frame;
      EXPECT_EQ(frames[i], hitFrame) << "frame " << frame;
    }
  }
  EXPECT_GT(blows, 10);
  EXPECT_GT(counters, 0);
  ASSERT_TRUE(!a->life || !b->life) << "nobody fell";
  CGameObject* dead = a->life ? b : a;
  const int id = dead->id, d = CGameMap::GetObjectDirection(dead);
  EXPECT_EQ(dead->pose, 129 + d);
  // Down, then lying still, then gone after two hundred frames.
  int gone = -1;
  for (int frame = 0; frame < 400 && gone < 0; ++frame) {
    W().RunFrame();
    if (W().GetObjectById(id) != dead)
      gone = frame;
    else if (frame > 20)
      EXPECT_EQ(dead->pose, 89 + d);
  }
  EXPECT_GE(gone, 200);
  EXPECT_LE(gone, 210);
}

TEST_F(FightActTest, ADuelGivesTheSameStatesRunTwice) {
  auto run = [&] {
    std::unique_ptr<CGameMap> world = f.LoadMap();
    CWorldBuilder builder(*world);
    CGameObject* a = builder.Place(F::kWarriorType, kArenaX, kArenaY, 2, 0);
    CGameObject* b = builder.Place(F::kWarriorType, kArenaX + 1, kArenaY, 6, F::kEnemyClan);
    CGameObject* archer = builder.Place(F::kArcherType, kArenaX - 3, kArenaY, 2, 0);
    EXPECT_TRUE(a && b && archer);
    std::vector<uint32_t> hashes;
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

TEST_F(FightActTest, AnArcherShootsFromAfarAndStepsAwayWhenTouched) {
  CGameObject* archer = Place(F::kArcherType, kArenaX, kArenaY, 0);
  CGameObject* enemy = Place(F::kWarriorType, kArenaX + 3, kArenaY, F::kEnemyClan);
  ASSERT_TRUE(archer && enemy);
  archer->linked = enemy;
  const int d = W().DirectionToObject(archer, enemy);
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
    W().DeleteObject(near, 1);
    W().DeleteObject(foe, 1);
  }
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
  rider->container = O(F::kLongship);
  rider->linked = enemy;
  W().ActOnTarget(rider, enemy);
  EXPECT_EQ(rider->orders, nullptr);
  EXPECT_EQ(rider->linked, enemy);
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
  W().SetSpellTable(&spells);
  auto casts = [&](bool selected) {
    int n = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      CGameObject* mage = Place(kMageType, kArenaX, kArenaY, 0);
      CGameObject* foe = Place(F::kWarriorType, kArenaX + 3, kArenaY, F::kEnemyClan);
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
  EXPECT_GT(casts(false), 0);
  EXPECT_EQ(casts(true), 0);
  W().SetSpellTable(nullptr);
}

}  // namespace
}  // namespace fight
