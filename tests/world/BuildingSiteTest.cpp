// Building sites: the site check with its margin, the placement cursor's
// markers (as text and as a picture), and the crowding and zone test.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/TypeTable.h"
#include "tests/support/Golden.h"
#include "tests/world/SiteSupport.h"
#include "world/ViewPicture.h"

using namespace sitetest;

namespace {

// The cursor's markers over the site box as text, row by row: '+' free
// (frame 3), 'x' blocked (frame 1), '?' a unit without a marker.
std::vector<std::string> MarkerPicture(const CGameMap& world, int left, int top, int width, int height) {
  // Cells start as '?', so a unit that got no marker shows up in the comparison instead of passing
  // as free.
  std::vector<std::string> rows(size_t(height), std::string(size_t(width), '?'));
  for (const CGameMap::SiteMarker& m : world.SiteMarkers()) {
    const int i = m.x - left, j = m.y - top;
    // One stray marker replaces the whole picture with a single row of text. No expected picture
    // here equals it, so the comparison fails and prints the reason.
    if (i < 0 || j < 0 || i >= width || j >= height) return {"marker outside the site box"};
    // A frame other than 1 and 3 becomes '!', which no expected picture contains.
    rows[size_t(j)][size_t(i)] = m.frame == 3 ? '+' : m.frame == 1 ? 'x' : '!';
  }
  return rows;
}

// The test building covers 4 x 4 units from its x and y, and the margin adds 2 on each side, so a
// site at x spans x - 2 to x + 5. On the map of 64 x 64 units a site at y 59 reaches row 64 and is
// blocked, while y 58 ends on row 63 and passes. The sea begins at column 48: x 44 reaches column
// 49, x 42 ends at 47.
TEST_F(SiteTest, CheckBuildingSiteByCase) {
  struct Case {
    const char* name;
    int x, y;
    // A function rather than a list, so that each case makes its crowd just before its own check.
    std::function<std::vector<CGameObject*>(SiteTest&)> crowd;
    int blocked;
  };
  auto none = [](SiteTest&) { return std::vector<CGameObject*>{}; };
  const Case cases[] = {
      {"open heath", 20, 44, none, 0},
      {"margin off the left edge", 1, 20, none, 1},
      {"margin off the bottom edge", 20, 59, none, 1},
      {"margin on the last row", 20, 58, none, 0},
      {"margin reaching the sea", 44, 30, none, 1},
      {"beside the sea", 42, 30, none, 0},
      {"marsh under the margin", 20, 20, none, 1},
      {"unit in the margin", 20, 44,
       [](SiteTest& t) { return std::vector{t.Place(WorldInstall::kSmallCreature, 18, 45)}; }, 0},
      {"unit on the footprint", 20, 44,
       [](SiteTest& t) { return std::vector{t.Place(WorldInstall::kSmallCreature, 21, 45)}; }, 1},
      {"tree in the margin", 20, 44, [](SiteTest& t) { return std::vector{t.Place(WorldInstall::kTree, 25, 42, 90)}; },
       1},
      {"spell effect on the footprint", 20, 44,
       [](SiteTest& t) { return std::vector{t.world->CreateObject(21, 45, 705, 0, 1)}; }, 0},
  };
  for (const Case& c : cases) {
    std::vector<CGameObject*> crowd = c.crowd(*this);
    CGameObject* b = world->CreateObject(c.x, c.y, WorldInstall::kBuilding, 153, 1);
    ASSERT_NE(b, nullptr) << c.name;
    EXPECT_EQ(world->CheckBuildingSite(b, 1), c.blocked) << c.name;
    EXPECT_EQ(b->stateFlags & kObjOffGrid, 0) << c.name << ": back on the grid";
    EXPECT_TRUE(world->SiteMarkers().empty()) << c.name << ": check mode draws nothing";
    // Building and crowd both go before the next case, because several cases share the site at
    // (20, 44) and a leftover object could block it.
    Remove(b);
    for (CGameObject* o : crowd) Remove(o);
  }
  // Nothing to test, or no building: blocked.
  EXPECT_EQ(world->CheckBuildingSite(nullptr, 1), 1);
  CGameObject* unit = Place(WorldInstall::kSmallCreature, 30, 30);
  EXPECT_EQ(world->CheckBuildingSite(unit, 1), 1);
}

// The first two cases use the same ground and differ only in the type's mobile value. As a
// building the site needs its margin, which runs to column 49 and into the sea. As a hull only its
// own columns 44 to 47 count, and these are dry with the sea beside them. The inland site at (20,
// 44), free for a building, is refused to a hull because no water is near.
TEST_F(SiteTest, AHullNeedsAMooringAndNoMargin) {
  // The test building named as a boat's hull for this test only.
  auto* def = const_cast<typedb::ObjectTypeDef*>(TypeTable_Instance()->Object(WorldInstall::kBuilding));
  ASSERT_NE(def, nullptr);
  struct Restore {
    // The definition sits in the type table, not in this test, so the change has to be undone. A
    // destructor does it even when an ASSERT returns early.
    typedb::ObjectTypeDef* d;
    ~Restore() { d->mobile = 0; }
  } restore{def};
  struct Case {
    const char* name;
    int x, y;
    bool hull;
    int unitX, unitY;  // -1: no unit
    int blocked;
  };
  // Units 44-47 are the last land before the sea at 48.
  const Case cases[] = {
      {"a building's margin on the sea", 44, 28, false, -1, 0, 1},
      {"a hull on the coast", 44, 28, true, -1, 0, 0},
      {"a hull on the coast with a unit aboard", 44, 28, true, 45, 29, 1},
      {"a hull inland", 20, 44, true, -1, 0, 1},
  };
  for (const Case& c : cases) {
    // Set before the building is created and confirmed through the world, since a case proves
    // nothing if the type is not read as intended.
    def->mobile = c.hull ? 60 : 0;
    ASSERT_EQ(world->IsBoatHullType(WorldInstall::kBuilding), c.hull) << c.name;
    CGameObject* unit = c.unitX < 0 ? nullptr : Place(WorldInstall::kSmallCreature, c.unitX, c.unitY);
    CGameObject* b = world->CreateObject(c.x, c.y, WorldInstall::kBuilding, 153, 1);
    ASSERT_NE(b, nullptr) << c.name;
    EXPECT_EQ(world->CheckBuildingSite(b, 1), c.blocked) << c.name;
    Remove(b);
    Remove(unit);
  }
}

// The box starts at (18, 18), so row r and column c of a picture stand for unit (18 + c, 18 + r).
// The tree at (24, 19) is the 'x' in row 1, column 6, and the creature at (21, 21) the one in row
// 3, column 3. The creature at (18, 19) leaves its margin unit '+'.
TEST_F(SiteTest, CursorMarksEveryUnitOfTheSite) {
  Place(WorldInstall::kSmallCreature, 18, 19);  // margin: free
  Place(WorldInstall::kSmallCreature, 21, 21);  // footprint: blocked
  Place(WorldInstall::kTree, 24, 19, 90);       // margin: blocked
  CGameObject* ghost = world->CreateGhost(20, 20, WorldInstall::kBuilding);
  ASSERT_NE(ghost, nullptr);
  // Unexplored ground: every unit blocked.
  world->PlaceObjectInCell(ghost);
  // With 0 as the second argument the check still answers free or blocked, but also leaves its
  // markers in the world.
  EXPECT_EQ(world->CheckBuildingSite(ghost, 0), 1);
  EXPECT_EQ(MarkerPicture(*world, 18, 18, 8, 8), std::vector<std::string>(8, "xxxxxxxx"));
  // Explored: the marsh tile at (24-27, 24-27) and the two crowders.
  Explore();
  EXPECT_EQ(world->CheckBuildingSite(ghost, 0), 1);
  EXPECT_EQ(ghost->stateFlags & kObjOffGrid, 0) << "put back as it came";
  const std::vector<std::string> expected = {
      "++++++++", "++++++x+", "++++++++", "+++x++++", "++++++++", "++++++++", "++++++xx", "++++++xx",
  };
  EXPECT_EQ(MarkerPicture(*world, 18, 18, 8, 8), expected);
  // Near the edge the visit stops at the first unit off the map.
  world->MarkObjectRemoved(ghost);
  // The ghost leaves the grid before its position changes and returns afterwards. At x 1 its
  // margin starts at column -1. The empty list also shows that markers of the call before do not
  // linger.
  world->MoveObjectTo(ghost, 1, 30);
  world->PlaceObjectInCell(ghost);
  EXPECT_EQ(world->CheckBuildingSite(ghost, 0), 1);
  EXPECT_TRUE(world->SiteMarkers().empty());
  world->DeleteGhost(ghost);
}

TEST_F(SiteTest, PlacementCursorPicture) {
  Place(WorldInstall::kSmallCreature, 21, 21);
  Place(WorldInstall::kTree, 24, 19, 90);
  // Without this the ground is unexplored and every unit would be drawn as blocked, hiding what
  // the two crowders do.
  Explore();
  world->zoomLevel = 1;
  world->ReloadOverlays(1);
  world->LoadBorderSprites(1);
  world->CreateSurfaces(160, 120);
  world->SetClipRect(0, 0, 160, 120);
  world->CentreViewOn(22, 22);
  CGameObject* ghost = world->CreateGhost(20, 20, WorldInstall::kBuilding);
  ASSERT_NE(ghost, nullptr);
  // As the placement mode does each frame: on the grid only for the test.
  world->PlaceObjectInCell(ghost);
  EXPECT_EQ(world->CheckBuildingSite(ghost, 0), 1);
  // The markers are in a list of the world, not on the grid, so they can still be drawn once the
  // ghost is off it.
  world->MarkObjectRemoved(ghost);
  world->DrawViewFrame(false);
  world->UpdateView(31, 31);
  testsupport::ExpectGoldenPicture(testsupport::SourcePath("tests/world/golden/site-cursor-z1.tga"),
                                   View_DisplayPicture(*world));
  world->DeleteGhost(ghost);
  // No marker may outlive the ghost it was made for.
  EXPECT_TRUE(world->SiteMarkers().empty());
}

// The answer runs the other way from CheckBuildingSite: 1 is clear, 0 is not. The edges are
// stricter too: x 2 is refused although the margin would start on column 0, and x 58 although it
// would end on 63. A building at x 26, just past the margin's last column 25, still counts as
// crowding, and one at 27 does not.
TEST_F(SiteTest, IsSiteClearByCase) {
  const int land = ZoneAt(20, 44);
  ASSERT_GE(land, 0);
  struct Case {
    const char* name;
    int x, y;
    int crowdType, cx, cy;  // crowdType -1: none
    int zone;               // -2: the land's
    int clear;
  };
  const Case cases[] = {
      {"open heath", 20, 44, -1, 0, 0, -2, 1},
      {"another zone", 20, 44, -1, 0, 0, land + 1, 0},
      {"box on the first column", 2, 20, -1, 0, 0, -2, 0},
      {"box on the first row", 20, 1, -1, 0, 0, -2, 0},
      {"box past the last column", 58, 20, -1, 0, 0, -2, 0},
      {"a sea tile under the box", 46, 30, -1, 0, 0, -2, 0},
      {"the sea only in the last column", 42, 30, -1, 0, 0, -2, 1},
      {"a marsh tile under the box", 22, 22, -1, 0, 0, -2, 0},
      {"unit at the outer edge", 20, 44, WorldInstall::kSmallCreature, 18, 44, -2, 1},
      {"unit inside the edge", 20, 44, WorldInstall::kSmallCreature, 21, 45, -2, 0},
      {"tree at the outer edge", 20, 44, WorldInstall::kTree, 18, 44, -2, 0},
      {"building beside the box", 20, 44, WorldInstall::kBuilding, 26, 44, -2, 0},
      {"building clear of the box", 20, 44, WorldInstall::kBuilding, 27, 44, -2, 1},
  };
  for (const Case& c : cases) {
    CGameObject* crowd = c.crowdType < 0 ? nullptr : Place(c.crowdType, c.cx, c.cy, c.crowdType == 455 ? 90 : 1);
    CGameObject* b = world->CreateObject(c.x, c.y, WorldInstall::kBuilding, 153, 1);
    ASSERT_NE(b, nullptr) << c.name;
    // Unlike CheckBuildingSite, this test is asked with the building off the grid, so its own
    // cells are not there to be taken for a crowd.
    world->MarkObjectRemoved(b);
    EXPECT_EQ(world->IsSiteClear(b, c.zone == -2 ? land : c.zone), c.clear) << c.name;
    Remove(b);
    Remove(crowd);
  }
  // Null is refused here as well, which in this function means 0.
  EXPECT_EQ(world->IsSiteClear(nullptr, land), 0);
  // Both the position near the corner and the zone number would fail a building, yet a creature
  // gets 1.
  CGameObject* unit = Place(WorldInstall::kSmallCreature, 2, 2);
  EXPECT_EQ(world->IsSiteClear(unit, 12345), 1) << "only buildings are tested";
}

}  // namespace
