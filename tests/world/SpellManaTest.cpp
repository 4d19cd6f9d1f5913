// Mana from the magic around a clan's caster, the map's magic-source counts,
// and the aura circling the caster.
#include <gtest/gtest.h>

#include "tests/world/SpellSupport.h"

namespace {

using spelltest::SpellObjects;

// Checks mana gain and the caster's aura on a world whose magic layer is filled by hand. SetUp
// gives the blocks identical counts, so an average over any of them equals the figure written
// there and the expected gains can be worked out on paper. The tests then set the clan's caster,
// switches and rate directly, call a world method and compare the exact result. The tree test is
// the exception: it replaces the handmade counts with ones taken from the map.
class SpellManaTest : public spelltest::SpellWorld {
 protected:
  void SetUp() override {
    SpellWorld::SetUp();
    Spells("TYPE: ZONE NOM: Aura RACINE: - MANA: 0\nMAX_MANA: 255 MIN_ADD_MANA: 2\n");
    // Every block: sea 8, forest 4, marsh 0, mountain 12.
    ColumnGrid<MagicCell>* layer = world->MagicLayer();
    // The channel order matters: index 1 is forest here and in the clan's magicSwitches, so the
    // "no forest" case turns off exactly the 4 set here.
    for (int bx = 0; bx < world->GetMagicColumns(); ++bx)
      for (int by = 0; by < world->GetMagicRows(); ++by) layer->At(bx, by).channel = {8, 4, 0, 12};
    mage = Put(kMage, 32, 32, kPlayer);
    plain = Put(kWeak, 33, 32, kPlayer);
  }
  CGameObject *mage = nullptr, *plain = nullptr;
};

TEST_F(SpellManaTest, TheCasterDrawsOnTheMagicAroundIt) {
  CClan* clan = world->GetClan(kPlayer);
  struct Case {
    const char* what;
    bool magicCaster;
    int forest, general, rate, before, after;
  };
  // A magic caster: each kind switched on gives its average + 1 (sea 9,
  // forest 5, mountain 13, marsh 1); any other caster the general sum + 4.
  const Case cases[] = {
      {"all kinds", true, 1, 1, 1, 100, 100 + 28 + 2}, {"no forest", true, 0, 1, 1, 100, 100 + 23 + 2},
      {"rate 2", true, 1, 1, 2, 100, 100 + 56 + 2},    {"general", false, 1, 1, 1, 100, 100 + 28 + 2},
      {"general off", false, 1, 0, 1, 100, 100 + 2},   {"at the limit", true, 1, 1, 1, 250, 255},
  };
  // With all kinds on, a magic caster draws 9 + 5 + 1 + 13 = 28. The rate multiplies that sum but
  // not the minimum of 2, so rate 2 gives 2 * 28 + 2 = 58. With the general magic off only the
  // minimum is left, and 250 + 30 stops at MAX_MANA.
  for (const Case& c : cases) {
    clan->special = c.magicCaster ? mage : plain;
    clan->magicSwitches = {1, int16_t(c.forest), 1, 1};
    clan->generalMagic = int16_t(c.general);
    clan->manaRate = int16_t(c.rate);
    clan->mana = c.before;
    world->RegenerateMana(kPlayer);
    EXPECT_EQ(clan->mana, c.after) << c.what;
  }
  clan->special = nullptr;
  world->RegenerateMana(kPlayer);
  EXPECT_EQ(clan->mana, 255);
  // The member update regenerates once per frame.
  clan->special = mage;
  clan->mana = 0;
  clan->manaRate = 1;
  // The clan has two members, yet the gain is 28 + 2 = 30 and not 60: it belongs to the clan, not
  // to each member.
  world->UpdateClanMembers();
  EXPECT_EQ(clan->mana, 30);
}

TEST_F(SpellManaTest, ATreeCountsAsForestWhenTheMapIsSaved) {
  const int8_t cells[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  Footprint_Set(kTree, 153, 4, 4, 0, 0, cells);
  // This first count overwrites the forest figure of 4 from SetUp, giving a baseline without
  // trees.
  world->CountMagicSources();
  const MagicCell empty = world->MagicLayer()->At(0, 0);
  EXPECT_EQ(empty.channel[1], 0);
  ASSERT_NE(CWorldBuilder(*world).Place(kTree, 4, 4, 153, 0), nullptr);
  world->CountMagicSources();
  const MagicCell counted = world->MagicLayer()->At(0, 0);
  // The footprint is 4 by 4 with every cell set, so one tree adds 16 to its own block and nothing
  // to the neighbour.
  EXPECT_EQ(counted.channel[1], 16);
  EXPECT_EQ(counted.channel[0], empty.channel[0]);
  EXPECT_EQ(world->MagicLayer()->At(1, 0).channel[1], 0);
}

// The radius grows by 96 sixteenths per step of k: 288 + 96 * k, so k = 2 gives 480. At 45 degrees
// that is 339.4, stored as 339; at 225 degrees it is -339, cut toward zero where rounding down
// would give -340.
TEST_F(SpellManaTest, OrbitTablesHoldTruncatedOffsets) {
  struct Case {
    int k, angle, x, y;
  };
  const Case cases[] = {{0, 0, 288, 0},  {7, 0, 960, 0},    {1, 180, -384, 0},
                        {3, 90, 0, 576}, {2, 45, 339, 339}, {2, 225, -339, -339}};
  for (const Case& c : cases) {
    EXPECT_EQ(world->OrbitX(c.k, c.angle), c.x) << c.k << " " << c.angle;
    EXPECT_EQ(world->OrbitY(c.k, c.angle), c.y) << c.k << " " << c.angle;
  }
}

TEST_F(SpellManaTest, TheAuraCirclesTheCasterAndGoesWithIt) {
  mage->sightRadius = 2;
  world->GetClan(kPlayer)->special = mage;
  // The sight radius of 2 serves as k, so the ring lies 480 sixteenths, or 30 cells, from the
  // caster.
  ASSERT_EQ(world->SpawnOrbitingSpellObjects(mage), 16);
  auto aura = SpellObjects(*world, 116);
  ASSERT_EQ(aura.size(), 16u);
  std::vector<int> angles;
  for (CGameObject* o : aura) {
    angles.push_back(spell::Direction(*o));
    EXPECT_EQ(o->type, 749);
    EXPECT_EQ(o->fineX, mage->fineX + world->OrbitX(2, spell::Direction(*o)));
    EXPECT_EQ(o->fineY, mage->fineY + world->OrbitY(2, spell::Direction(*o)));
  }
  // Sorted, so the check does not depend on the order of the objects. The spacing is 22.5 degrees
  // with the fraction dropped: 22, 45, 67.
  std::sort(angles.begin(), angles.end());
  EXPECT_EQ(angles, (std::vector<int>{0, 22, 45, 67, 90, 112, 135, 157, 180, 202, 225, 247, 270, 292, 315, 337}));
  // A degree a frame, around wherever the caster stands; 359 comes round to 0.
  spell::Direction(*aura[0]) = 359;
  // The mage leaves its cell before its coordinates change and is placed again afterwards; x and
  // fineX must agree, as the aura is measured from fineX.
  world->MarkObjectRemoved(mage);
  mage->x = 30;
  mage->fineX = 30 * 16;
  world->PlaceObjectInCell(mage);
  world->StepOrbitingSpellObjects();
  EXPECT_EQ(spell::Direction(*aura[0]), 0);
  // At angle 0 the whole radius lies along x: 480 + 480 = 960 sixteenths, which is cell 60.
  EXPECT_EQ(aura[0]->fineX, 30 * 16 + 480);
  EXPECT_EQ(aura[0]->x, aura[0]->fineX >> 4);
  // Without its caster the aura goes.
  world->RemoveObjectFromClan(mage, -1, 1);
  world->DeleteObject(mage, 1);
  EXPECT_EQ(world->GetClan(kPlayer)->special, nullptr);
  // The clan has to drop its caster before this step, or special would point at a deleted object.
  world->StepOrbitingSpellObjects();
  EXPECT_TRUE(SpellObjects(*world, 116).empty());
}

}  // namespace
