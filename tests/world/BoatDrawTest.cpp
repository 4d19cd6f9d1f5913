// Drawing a boat reads the world only; the frame step sinks a wrecked boat
// and steers a landing boat to the water beside its landing place.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/TypeTable.h"
#include "tests/world/PermitsSupport.h"
#include "tools/sample/SampleCatalog.h"

namespace {

using F = testsupport::OrdersFixture;
using BoatDrawTest = permits::PermitsTest;

TEST_F(BoatDrawTest, ARowingBoatIsDrawnWithoutChangingTheWorld) {
  CGameObject* boat = O(F::kLongship);
  // The local player sees the water under the boat.
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      const int tx = (boat->x >> 2) + i, ty = (boat->y >> 2) + j;
      W().SetTileWord(tx, ty, W().GetTileWord(tx, ty) | 0x8000 | (15u << 11));
    }
  const uint32_t hash = W().ComputeStateHash();
  for (int zoom = 0; zoom < 3; ++zoom)
    for (const int state : {1, 2, 4, 6}) {
      W().zoomLevel = zoom;
      W().CreateSurfaces(320, 240);
      W().SetClipRect(0, 0, 320, 240);
      W().CentreViewOn(boat->x, boat->y);
      W().DrawViewFrame(false);
      boat->boatState = uint8_t(state);
      boat->stateFlags &= uint16_t(~kObjViewPhase);
      // On a cleared display: whatever shows is the boat's.
      const auto& d = W().Display();
      std::fill(d.pixels, d.pixels + d.width * d.height, uint16_t(0));
      W().DrawBoat(boat);
      EXPECT_TRUE(std::any_of(d.pixels, d.pixels + d.width * d.height, [](uint16_t p) { return p != 0; }))
          << "zoom " << zoom << " state " << state;
    }
  boat->boatState = 1;
  boat->stateFlags &= uint16_t(~kObjViewPhase);
  EXPECT_EQ(W().ComputeStateHash(), hash);
}

TEST_F(BoatDrawTest, ASunkBoatLeavesWreckageAndGoesOnEveryMachine) {
  CGameObject* boat = O(F::kLongship);
  const int delay = TypeTable_Instance()->GetDelay(boat->type);
  W().SetObjectPose(boat, 89);
  boat->frameStamp = W().FrameCounter() - delay;
  W().UpdateObject(boat);
  EXPECT_FALSE(boat->stateFlags & kObjDying);  // not yet past its delay
  boat->frameStamp = W().FrameCounter() - delay - 1;
  W().UpdateObject(boat);
  EXPECT_TRUE(boat->stateFlags & kObjDying);
  int pieces = 0;
  for (int id = 0; id < 400; ++id)
    if (CGameObject* o = W().GetObjectById(id); o && o->type == sample::ids::kWreckage && o->clan == 64) ++pieces;
  EXPECT_EQ(pieces, 1);
}

TEST_F(BoatDrawTest, TheBestNeighbourIsTheNearestFreeOpenWater) {
  struct Case {
    int x, y, targetX, targetY, found, resultX, resultY;
  } cases[] = {
      {100, 40, 120, 40, 1, 108, 40},  // open sea: straight toward the target
      {100, 40, 100, 20, 1, 100, 32},
      {88, 60, 60, 60, 1, 96, 60},  // the beach and the land behind it are no water
      {40, 40, 0, 0, 0, 40, 40},    // inland
  };
  for (const Case& c : cases) {
    int x = c.x, y = c.y;
    EXPECT_EQ(W().BestNeighbourStep(&x, &y, c.targetX, c.targetY), c.found) << c.x << "," << c.y;
    EXPECT_EQ(x, c.resultX) << c.x << "," << c.y;
    EXPECT_EQ(y, c.resultY) << c.x << "," << c.y;
  }
}

}  // namespace
