/*
 * Checks how a world finds, loads and lets go of sprite images, and how placing a building makes
 * its footprint known. For an object's sprite, BuildSpriteFileName first gives the name and
 * archive selector, and LoadObjectSprite then takes both, so the cache test calls them in that
 * order. The cache counts uses per image, while the world separately remembers one attached image,
 * which must be forgotten once that image is freed.
 */
#include <gtest/gtest.h>

#include "data/Footprint.h"
#include "gfx/WskImage.h"
#include "tests/world/WorldFixture.h"

using testsupport::WorldInstall;

TEST_F(WorldTest, MarkersAndFlagsComeFromTheArchivesOfEachZoomLevel) {
  for (int z = 0; z <= 2; ++z) {
    for (int m = 0; m < 3; ++m) EXPECT_NE(world->SelectionMarker(z, m), nullptr) << z << " " << m;
    EXPECT_NE(world->FlagImage(0, z), nullptr);
    EXPECT_NE(world->FlagImage(1, z), nullptr);
  }
  // Zoom levels run from 0 to 2, so level 3 has to give null instead of reading past the last one.
  EXPECT_EQ(world->SelectionMarker(3, 0), nullptr);
}

TEST_F(WorldTest, FootprintIsLearnedFromTheBuildingsIconBlock) {
  // The footprint must be unknown at the start, or finding it later would not prove that creating
  // the building taught it.
  ASSERT_EQ(Footprint_Get(WorldInstall::kBuilding, 153), nullptr);
  CGameObject* first = world->CreateObject(0, 0, WorldInstall::kSmallCreature, 1, 1);
  ASSERT_NE(first, nullptr);
  // Into an occupied cell: the footprint is made known first.
  CGameObject* b = world->CreateObject(0, 0, WorldInstall::kBuilding, 153, 1);
  ASSERT_NE(b, nullptr);
  const FootprintRecord* fp = Footprint_Get(WorldInstall::kBuilding, 153);
  ASSERT_NE(fp, nullptr);
  EXPECT_EQ(fp->width, WorldInstall::kBuildingFootprintSize);
  // The building was created at (0, 0) but is looked up at (1, 1), which shows that its entries
  // cover more than the cell it was placed on.
  EXPECT_NE(world->FindFootprintEntry(1, 1, b), nullptr);
}

TEST_F(WorldTest, SpriteFileNamesByBand) {
  CGameObject* c = world->CreateObject(8, 8, WorldInstall::kSmallCreature, 3, 1);
  int selector = -1, spriteType = 0;
  std::string name;
  EXPECT_EQ(world->BuildSpriteFileName(c, &selector, &name, &spriteType), 1);
  EXPECT_EQ(name.substr(0, 2), "0N");
  EXPECT_EQ(selector, 1);  // zoom level 0 sprites live in archive 1
  CGameObject* b = world->CreateObject(16, 16, WorldInstall::kBuilding, 153, 1);
  EXPECT_GE(world->BuildSpriteFileName(b, &selector, &name, &spriteType), 0);
  EXPECT_EQ(name.substr(0, 2), "0E");
  CGameObject* cloud = world->CreateObject(16, 16, 762, 1, 0);
  EXPECT_EQ(world->BuildSpriteFileName(cloud, &selector, &name, &spriteType), 1);
  EXPECT_EQ(name, "_ENuages.wsk");
  CGameObject dummy;
  dummy.type = 72;
  // An object of type 72 has no sprite name and gives -1, where the creature and the cloud give 1.
  EXPECT_EQ(world->BuildSpriteFileName(&dummy, &selector, &name, &spriteType), -1);
}

TEST_F(WorldTest, CacheLoadsOnceAndTheSurfaceDropsAFreedImageFirst) {
  CGameObject* c = world->CreateObject(8, 8, WorldInstall::kSmallCreature, 3, 1);
  int selector = 0, spriteType = 0;
  std::string name;
  world->BuildSpriteFileName(c, &selector, &name, &spriteType);
  CWskImage* image = world->LoadObjectSprite(c, &selector, name, 1, 0);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(world->LoadObjectSprite(c, &selector, name, 1, 0), image);  // a hit keeps the count
  EXPECT_EQ(world->CountCachedSprites(), 1);
  world->AttachImage(image);
  ASSERT_EQ(world->GetWskImage(), image);
  // The image is still attached when its only use is given back, so the world has to clear its
  // pointer or GetWskImage would return freed memory.
  world->ReleaseObjectSprite(c);  // count 1: freed
  EXPECT_EQ(world->GetWskImage(), nullptr);
  EXPECT_EQ(world->CountCachedSprites(), 0);
  // Releasing at count 0 with an image present frees it.
  world->LoadObjectSprite(c, &selector, name, 1, 0);
  // Forces a state that loading does not leave behind, as the load above counts one use: an image
  // present with a count of 0.
  world->SpriteCache().Find(c->type, 3, 0, false)->uses = 0;
  world->ReleaseObjectSprite(c);
  EXPECT_EQ(world->CountCachedSprites(), 0);
  // A name that is not in the archives leaves the entry empty.
  EXPECT_EQ(world->LoadObjectSprite(c, &selector, "0NNOTHERE.wsk", 1, 0), nullptr);
}

TEST_F(WorldTest, FreeingTheWorldLetsGoOfTheMarkerItDrewLast) {
  CWskImage* marker = world->SelectionMarker(0, 0);
  ASSERT_NE(marker, nullptr);
  world->AttachImage(marker);
  world->FreeWorld();
  EXPECT_EQ(world->GetWskImage(), nullptr);
}
