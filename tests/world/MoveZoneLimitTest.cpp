// How far a walk may go without leaving the start's zone, on two islands in
// one sea.
#include <gtest/gtest.h>

#include "tests/world/MoveSupport.h"
#include "world/Zones.h"

using namespace walk;

namespace {
// Builds a sea map with two islands for each test and looks up the zone of one known cell on each,
// (8, 8) in the west and (48, 8) in the east. The zones are looked up, not written down, so the
// tests do not depend on how they are numbered. The western zone then serves to probe cell
// membership, and walks starting at (8, 8) show whether a target is kept, moved or refused.
class ZoneLimitTest : public WalkTest {
 protected:
  void SetUp() override {
    WalkTest::SetUp();
    Build(testsupport::SeaMap());
    west = Zone_GetZoneOfCell(world->Zones(), 8, 8);
    east = Zone_GetZoneOfCell(world->Zones(), 48, 8);
  }
  int west = -1, east = -1;
};
}  // namespace

TEST_F(ZoneLimitTest, TheIslandsAreTwoZones) {
  ASSERT_GE(west, 0);
  ASSERT_GE(east, 0);
  EXPECT_NE(west, east);
}

TEST_F(ZoneLimitTest, IsCellInZone) {
  struct Case {
    const char* name;
    int x, y;
    bool inWest;
  } cases[] = {
      {"on the island", 8, 8, true},
      {"on the other island", 48, 8, false},
      {"open water far out", 32, 44, false},
      {"the shore block beside the island", 23, 8, true},
      {"water whose block touches the island", 2, 9, true},
      {"water a tile off the island, no land in its block", 25, 9, false},
  };
  for (const Case& c : cases) EXPECT_EQ(world->IsCellInZone(c.x, c.y, west), c.inWest ? 1 : 0) << c.name;
}

TEST_F(ZoneLimitTest, LimitTargetToZone) {
  struct Case {
    const char* name;
    int tx, ty, kind, search;
    int answer, outX, outY;
  } cases[] = {
      {"boats go anywhere", 48, 8, 8, 0, 1, 48, 8},
      {"same zone: kept", 16, 12, 1, 0, 1, 16, 12},
      {"other zone, no search: refused", 48, 8, 1, 0, 0, 48, 8},
      {"small walker: pulled back to the shore", 48, 8, 1, 1, 1, 23, 8},
      {"large walker: both feet on the island", 48, 8, 2, 1, 1, 22, 8},
      {"other kinds read no zones", 48, 8, 0, 1, 1, 48, 8},
      {"target off the map", 70, 8, 1, 1, 0, 70, 8},
      {"no target", 0xFFFF, 8, 1, 1, 0, 0xFFFF, 8},
  };
  for (const Case& c : cases) {
    // The target is passed by pointer and may be rewritten, so each case works on copies. A
    // refusal has to leave both coordinates as given; a search may move them, from 48 to 23 for
    // the small walker and to 22 for the large one.
    int tx = c.tx, ty = c.ty;
    EXPECT_EQ(world->LimitTargetToZone(8, 8, &tx, &ty, c.kind, c.search), c.answer) << c.name;
    EXPECT_EQ(tx, c.outX) << c.name;
    EXPECT_EQ(ty, c.outY) << c.name;
  }
}

TEST_F(ZoneLimitTest, AStartOffTheMapIsRefused) {
  int tx = 8, ty = 8;
  EXPECT_EQ(world->LimitTargetToZone(-1, 8, &tx, &ty, 1, 1), 0);
}
