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
    auto* tree = const_cast<typedb::ObjectTypeDef*>(install.Types().Object(WorldInstall::kTree));
    for (auto& step : tree->steps) step.flags |= typedb::kStepCollision;
  }
  CGameObject* Put(int type, int x, int y, int pose, int clan) {
    return CWorldBuilder(*world).Place(type, x, y, pose, clan);
  }
  // The screen pixels an object's sprite covers, near its screen point.
  std::vector<Point> PixelsOf(CGameObject* o) {
    int sx = 0, sy = 0;
    world->MapToScreen(o->fineX, o->fineY, &sx, &sy, 0);
    std::vector<Point> hits;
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
  CGameObject* found = unit;
  EXPECT_EQ(world->HitTest(sx, sy, &found), 0);
  EXPECT_EQ(found, nullptr);
}

TEST_F(HitTest, UnitBeforeATreeWinsAndATreeAnswersAlone) {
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
  const uint32_t before = world->ComputeStateHash();
  CGameObject* found = nullptr;
  unit->stateFlags |= kObjDying;
  EXPECT_EQ(world->HitTest(pixels[0].x, pixels[0].y, &found), 0);
  unit->stateFlags &= static_cast<uint16_t>(~kObjDying);
  unit->clan = 255;
  EXPECT_EQ(world->HitTest(pixels[0].x, pixels[0].y, &found), 0);
  unit->clan = 0;
  EXPECT_EQ(world->ComputeStateHash(), before);  // hit tests only read the world
}
