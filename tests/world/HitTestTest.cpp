/*
 * Checks which object the world reports under a screen pixel, along with sprite rectangles,
 * minimap colours and directions between objects. Most tests place objects and collect the pixels
 * their sprites cover by probing IsPointOnObject. They then hold HitTest or the rectangle to those
 * pixels, so expected results follow the sprite shapes instead of fixed coordinates. Each test
 * asserts that the pixel list is not empty before relying on it, since a loop over no pixels would
 * pass without checking anything.
 */
#include <gtest/gtest.h>

#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "tests/world/WorldFixture.h"

using testsupport::WorldInstall;

namespace {
struct Point {
  int x, y;
};
}  // namespace

class HitTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The type table hands out const records, so the cast is needed to set the collision flag in
    // place. It is set on all steps of the type and so holds for each tree the tests place.
    auto* tree = const_cast<typedb::ObjectTypeDef*>(install.Types().Object(WorldInstall::kTree));
    for (auto& step : tree->steps) step.flags |= typedb::kStepCollision;
  }
  CGameObject* Put(int type, int x, int y, int pose, int clan) {
    return CWorldBuilder(*world).Place(type, x, y, pose, clan);
  }
  // The screen pixels an object's sprite covers, near its screen point.
  std::vector<Point> PixelsOf(CGameObject* o) {
    // MapToScreen gives a position without the grid origin, which is added to get the coordinates
    // that IsPointOnObject is probed with.
    int sx = 0, sy = 0;
    world->MapToScreen(o->fineX, o->fineY, &sx, &sy, 0);
    sx += world->gridOriginX;
    sy += world->gridOriginY;
    std::vector<Point> hits;
    // Scans a square of 81 by 81 pixels around that point. Sprite parts more than 40 pixels away
    // are not collected, so the list may be a subset of the sprite.
    for (int y = sy - 40; y <= sy + 40; ++y)
      for (int x = sx - 40; x <= sx + 40; ++x)
        if (world->IsPointOnObject(x, y, o)) hits.push_back({x, y});
    return hits;
  }
};

TEST_F(HitTest, CreaturePixelsAndBareGround) {
  CGameObject* unit = Put(WorldInstall::kSmallCreature, 20, 20, 1, 0);
  const auto pixels = PixelsOf(unit);
  ASSERT_FALSE(pixels.empty());
  for (const Point& p : pixels) {
    CGameObject* found = nullptr;
    EXPECT_EQ(world->HitTest(p.x, p.y, &found), WorldInstall::kSmallCreature);
    EXPECT_EQ(found, unit);
  }
  int sx = 0, sy = 0;
  world->MapToScreen(40 * 16, 40 * 16, &sx, &sy, 0);
  // Starts out non-null on purpose: the check below then proves that a miss clears the pointer
  // instead of leaving it alone.
  CGameObject* found = unit;
  EXPECT_EQ(world->HitTest(sx, sy, &found), 0);
  EXPECT_EQ(found, nullptr);
}

TEST_F(HitTest, UnitBeforeATreeWinsAndATreeAnswersAlone) {
  // Tree and unit share one cell so that their sprites overlap. The lone tree stands twelve cells
  // away to be hit with no unit in front of it.
  CGameObject* tree = Put(WorldInstall::kTree, 20, 20, 153, 0);
  CGameObject* unit = Put(WorldInstall::kSmallCreature, 20, 20, 1, 0);
  CGameObject* lone = Put(WorldInstall::kTree, 32, 20, 153, 0);
  ASSERT_TRUE(tree && unit && lone);
  const auto treePixels = PixelsOf(tree), lonePixels = PixelsOf(lone);
  ASSERT_FALSE(treePixels.empty());
  ASSERT_FALSE(lonePixels.empty());
  int shared = 0;
  for (const Point& p : treePixels) {
    if (!world->IsPointOnObject(p.x, p.y, unit)) continue;
    ++shared;
    CGameObject* found = nullptr;
    EXPECT_EQ(world->HitTest(p.x, p.y, &found), WorldInstall::kSmallCreature);
    EXPECT_EQ(found, unit);
  }
  // Without at least one shared pixel the loop above would have skipped everything and proved
  // nothing.
  EXPECT_GT(shared, 0);
  for (const Point& p : lonePixels) {
    CGameObject* found = nullptr;
    EXPECT_EQ(world->HitTest(p.x, p.y, &found), WorldInstall::kTree);
    EXPECT_EQ(found, lone);
  }
}

TEST_F(HitTest, ObjectsWithoutClanOrDyingAreIgnored) {
  CGameObject* unit = Put(WorldInstall::kSmallCreature, 20, 20, 1, 0);
  const auto pixels = PixelsOf(unit);
  ASSERT_FALSE(pixels.empty());
  // Taken before the flag and the clan are changed. Both are restored before the second hash, so
  // any difference would come from the hit tests.
  const uint32_t before = world->ComputeStateHash();
  CGameObject* found = nullptr;
  unit->stateFlags |= kObjDying;
  EXPECT_EQ(world->HitTest(pixels[0].x, pixels[0].y, &found), 0);
  unit->stateFlags &= static_cast<uint16_t>(~kObjDying);
  // 255 marks an object without a clan, which the hit test passes over even though its sprite
  // still covers the pixel.
  unit->clan = 255;
  EXPECT_EQ(world->HitTest(pixels[0].x, pixels[0].y, &found), 0);
  unit->clan = 0;
  EXPECT_EQ(world->ComputeStateHash(), before);  // hit tests only read the world
}

TEST_F(HitTest, SpriteRectangleHoldsTheSpritePixels) {
  world->SetOrigin(0, 0);
  CGameObject* tree = Put(WorldInstall::kTree, 8, 14, 153, 0);  // inside the view
  const auto pixels = PixelsOf(tree);
  ASSERT_FALSE(pixels.empty());
  int rect[4] = {};
  ASSERT_EQ(world->GetObjectSpriteRect(tree, rect), 1);
  // Checks one direction only: each sprite pixel lies in the rectangle, which may itself be larger
  // than the sprite.
  for (const Point& p : pixels) {
    EXPECT_TRUE(CGameMap::PointInRect(p.x, p.y, rect[0], rect[1], rect[2], rect[3])) << p.x << "," << p.y;
  }
  // Far outside the view: nothing to redraw.
  CGameObject* far = Put(WorldInstall::kTree, 60, 2, 153, 0);
  world->SetClipRect(0, 0, 10, 10);
  EXPECT_EQ(world->GetObjectSpriteRect(far, rect), 0);
}

TEST_F(HitTest, MinimapColourAndDirectionToObject) {
  CGameObject* tree = Put(WorldInstall::kTree, 20, 20, 153, 0);
  CGameObject* unit = Put(WorldInstall::kSmallCreature, 20, 10, 1, 0);
  uint8_t colour[3] = {1, 2, 3};
  // A column left of the map returns 0. A valid cell returns 1 even when no object there supplies
  // a colour.
  EXPECT_EQ(world->GetMinimapColourAt(-1, 0, colour), 0);
  EXPECT_EQ(world->GetMinimapColourAt(40, 40, colour), 1);
  EXPECT_EQ(colour[0], 1);                             // no object: untouched
  EXPECT_EQ(world->DirectionToObject(unit, tree), 3);  // straight down the map's y axis
  // Swapping the two objects turns the direction by half a circle, four steps: 3 becomes 7.
  EXPECT_EQ(world->DirectionToObject(tree, unit), 7);
}
