/*
 * Checks the map's geometry queries against small tables: directions in eight and sixteen sectors,
 * rectangle tests, the side on which a cell touches a creature, and the choice of the local
 * player's clan. The direction and rectangle queries are static and work on bare coordinates. The
 * last two tests need the fixture's world, to create creatures and clans in.
 */
#include <gtest/gtest.h>

#include "tests/world/WorldFixture.h"

using testsupport::WorldInstall;

TEST(Directions, SectorsOfTheIsometricProjection) {
  struct Case {
    int dx, dy, sector;
  };
  // With dx 10, a dy of 5 is still sector 1, 6 and 20 are sector 2, and 21 is sector 3. A value on
  // a threshold thus stays in the sector nearer the x axis. Equal points have no direction and
  // give 255.
  const Case cases[] = {
      {0, 0, 255}, {0, 5, 3},     {0, -5, 7},   {10, 0, 1},   {-10, 0, 5},  // axes
      {10, 10, 2}, {-10, -10, 6}, {10, -10, 0}, {-10, 10, 4},               // diagonals
      {10, 21, 3}, {10, 20, 2},   {10, 5, 1},   {10, 6, 2},                 // thresholds h and 2dx
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CGameMap::DirectionTo(100, 100, 100 + c.dx, 100 + c.dy), c.sector) << c.dx << "," << c.dy;
    // The same offset from another start must give the same sector, also where the end point is
    // negative.
    EXPECT_EQ(CGameMap::DirectionTo(0, 0, c.dx, c.dy), c.sector) << c.dx << "," << c.dy;
  }
}

TEST(Directions, SixteenIsoSectors) {
  struct Case {
    int dx, dy, sector;
  };
  // Equal points give -1 here, unlike the 255 of DirectionTo.
  const Case cases[] = {{0, 0, -1}, {8, 0, 2}, {8, 8, 4}, {8, 40, 6}, {-8, 0, 10}, {-8, -8, 12}, {8, -8, 0}};
  for (const Case& c : cases) EXPECT_EQ(CGameMap::IsoDirectionTo(0, 0, c.dx, c.dy), c.sector) << c.dx << "," << c.dy;
}

TEST(Rectangles, InclusiveBounds) {
  EXPECT_TRUE(CGameMap::PointInRect(5, 5, 5, 5, 5, 5));
  EXPECT_FALSE(CGameMap::PointInRect(6, 5, 0, 0, 5, 5));
  // Touching at an edge overlaps.
  EXPECT_TRUE(CGameMap::RectsOverlap(0, 0, 10, 10, 10, 10, 20, 20));
  EXPECT_FALSE(CGameMap::RectsOverlap(0, 0, 10, 10, 11, 0, 20, 10));
  EXPECT_TRUE(CGameMap::RectsOverlap(0, 0, 100, 100, 40, 40, 50, 50));  // one inside the other
  EXPECT_TRUE(CGameMap::RectOverlapsOneWay(0, 0, 100, 100, 40, 40, 50, 50));
}

TEST_F(WorldTest, AdjacentSideBySizeClass) {
  CGameObject* small = world->CreateObject(20, 20, WorldInstall::kSmallCreature, 1, 1);
  CGameObject* large = world->CreateObject(40, 40, WorldInstall::kLargeCreature, 1, 1);
  struct Case {
    CGameObject* o;
    int x, y, side;
  };
  // The small creature at (20, 20) is touched at 18 and 21 on either axis, but its diagonal
  // corners give -1. The large one does have sides at its corners. Its own cell and cells further
  // off give -1 too.
  const Case cases[] = {
      {small, 20, 21, 7},  {small, 21, 20, 5},  {small, 18, 20, 1},  {small, 20, 18, 3},
      {small, 21, 21, -1}, {small, 18, 18, -1}, {small, 10, 10, -1}, {large, 42, 41, 6},
      {large, 38, 39, 2},  {large, 40, 40, -1}, {large, 38, 41, 0},  {large, 43, 40, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(CGameMap::GetAdjacentSide(c.x, c.y, c.o), c.side) << c.x << "," << c.y;
}

TEST_F(WorldTest, LocalPlayerIsTheFirstHumanClan) {
  CWorldBuilder b(*world);
  world->FindLocalPlayerClan();
  EXPECT_EQ(world->LocalPlayerClan(), -1);
  // Without a local clan the mask is bit 31 and not zero.
  EXPECT_EQ(world->LocalClanMask(), 1u << 31);
  b.Place(WorldInstall::kSmallCreature, 4, 4, 1, 3);
  b.Place(WorldInstall::kSmallCreature, 8, 4, 1, 5);
  // Clan 3 comes first but is a computer player, so the search must pass over it to clan 5.
  world->GetClan(3)->kind = 3;
  world->GetClan(5)->kind = 0;
  world->FindLocalPlayerClan();
  EXPECT_EQ(world->LocalPlayerClan(), 5);
  EXPECT_EQ(world->LocalClanMask(), 1u << 5);
}
