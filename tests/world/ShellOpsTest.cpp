// The world operations the game shell calls: view edges, the minimap's
// click point and recentre flag, the interface request flags and the ghost
// building of placement mode.
#include <gtest/gtest.h>

#include <functional>

#include "tests/world/WorldFixture.h"

namespace {
using testsupport::WorldInstall;

// Drives a world through view, minimap, panel and ghost calls and checks the state they leave
// behind. View changes are read back as edges or a centre, and requests to the shell travel as
// flags that a Take call reads and clears in one step. A ghost is created outside the hashed world
// state, may be moved, and ends either deleted or placed. Placement turns the same object into a
// real building with an id, a clan and a cell entry. The cell helper tells the two states apart.
class ShellOpsTest : public WorldTest {
 protected:
  // Whether the object stands in the cell list of its position.
  bool InItsCell(const CGameObject* o) const {
    // The shifts turn a position into the cell the object should be listed under, so an object
    // linked under an old position is not found here.
    for (CMapObject* e = world->CellHead(o->x >> world->GetShiftX(), o->y >> world->GetShiftY()); e; e = e->next)
      if (e->Owner() == o) return true;
    return false;
  }
};

TEST_F(ShellOpsTest, ViewEdgesAreTheQuadsExtremesAndFollowTheView) {
  world->SetClipRect(0, 0, 640, 480);
  world->CentreViewOn(32, 32);
  const auto edges = world->GetViewEdges();
  const auto& q = world->ViewQuad();
  // The quad is four corners stored as x, y pairs, x at even and y at odd indices. Seeding from
  // the first corner keeps the extremes real corner values, where a seed of 0 would win wrongly
  // for a view with no corner at or below 0.
  int minX = q[0], maxX = q[0], minY = q[1], maxY = q[1];
  for (int i = 0; i < 8; i += 2) {
    minX = std::min(minX, q[i]), maxX = std::max(maxX, q[i]);
    minY = std::min(minY, q[i + 1]), maxY = std::max(maxY, q[i + 1]);
  }
  // The edges come in the order right, top, left, bottom: largest x, smallest y, smallest x,
  // largest y.
  EXPECT_EQ(edges[0], maxX);
  EXPECT_EQ(edges[1], minY);
  EXPECT_EQ(edges[2], minX);
  EXPECT_EQ(edges[3], maxY);
  // A scroll to the right (screen delta -48) moves the view toward +x +y.
  world->ScrollView(-48, 0, 0, 0, 0);
  // ScrollView's step is read back and applied by a separate call, so the edges are compared after
  // both.
  world->ShiftViewOrigin(world->GetScrollStepX(), world->GetScrollStepY());
  const auto moved = world->GetViewEdges();
  EXPECT_GT(moved[0], edges[0]);
  EXPECT_GT(moved[3], edges[3]);
}

TEST_F(ShellOpsTest, ViewEdgesTellWhichMapEdgesTheViewReaches) {
  // A 256-cell map under a 320 x 240 view leaves room round the middle, which the first case
  // needs: there no edge of the view may pass the map.
  auto big = std::make_unique<CGameMap>(256, 256, 0, nullptr, nullptr);
  big->SetClipRect(0, 0, 320, 240);
  struct Case {
    int x, y;
    bool pastRight, pastTop, pastLeft, pastBottom;  // the tick's four tests
  };
  // With the centre at 0,0 the view spills over the top and left, so those two edges are negative
  // while the right and bottom ones stay below 256.
  const Case cases[] = {
      {128, 128, false, false, false, false}, {0, 0, false, true, true, false},   {256, 256, true, false, false, true},
      {256, 0, true, true, false, false},     {0, 256, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "centre " << c.x << "," << c.y);
    big->CentreViewOn(c.x, c.y);
    const auto e = big->GetViewEdges();
    // The tests differ by side because cells run from 0 to width - 1: a right edge of 256 is
    // already outside, while a left edge of 0 is still inside.
    EXPECT_EQ(e[0] >= big->GetMapWidth(), c.pastRight);
    EXPECT_EQ(e[1] < 0, c.pastTop);
    EXPECT_EQ(e[2] < 0, c.pastLeft);
    EXPECT_EQ(e[3] >= big->GetMapHeight(), c.pastBottom);
  }
}

TEST_F(ShellOpsTest, MinimapPointAndRecentreFlag) {
  world->SetClipRect(0, 0, 640, 480);
  EXPECT_FALSE(world->TakeMinimapRecentre());
  world->SetMinimapPoint(40, 20);
  EXPECT_EQ(world->CentreOnMinimapPoint(), 1);
  int x = 0, y = 0;
  world->GetViewCentre(&x, &y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(40, 20));
  // Looking at the flag leaves it up. Taking it returns true once and lowers it, so the second
  // take returns false.
  EXPECT_TRUE(world->MinimapRecentreRaised());
  EXPECT_TRUE(world->TakeMinimapRecentre());
  EXPECT_FALSE(world->TakeMinimapRecentre());
  // A point off the map leaves the view and the flag alone.
  world->SetMinimapPoint(-1, 20);
  // The flag was taken just above, so finding it down here shows that the refused call did not
  // raise it.
  EXPECT_EQ(world->CentreOnMinimapPoint(), 0);
  EXPECT_FALSE(world->MinimapRecentreRaised());
  world->RequestOpenWindowsRedraw();
  EXPECT_TRUE(world->TakeOpenWindowsRedraw());
  EXPECT_FALSE(world->OpenWindowsRedrawRequested());
}

TEST_F(ShellOpsTest, CentringOnAnObjectOrAClansHome) {
  world->SetClipRect(0, 0, 640, 480);
  CGameObject* house = world->CreateObject(48, 12, WorldInstall::kBuilding, 153, 1);
  ASSERT_NE(house, nullptr);
  house->clan = 2;
  world->AddObjectToClan(house, nullptr, -1);
  ASSERT_NE(world->GetClan(2), nullptr);
  auto centre = [&] {
    int x = 0, y = 0;
    world->GetViewCentre(&x, &y);
    return std::make_pair(x, y);
  };
  struct Case {
    const char* what;
    std::function<int()> jump;
    int result;
    std::pair<int, int> centre;
  };
  // The rows run in order on one view, so a refused jump expects the centre of the row before it:
  // "no object" still has 48,12. Clan 2 gets its home inside its own row, after the row that needs
  // it homeless.
  const Case cases[] = {
      {"object", [&] { return world->CentreOnObject(house); }, 1, {48, 12}},
      {"no object", [&] { return world->CentreOnObject(nullptr); }, 0, {48, 12}},
      {"point", [&] { return world->CentreOnPoint(20, 30); }, 1, {20, 30}},
      {"clan without home", [&] { return world->JumpToClanHome(2); }, 0, {20, 30}},
      {"clan home",
       [&] {
         world->GetClan(2)->home = house;
         return world->JumpToClanHome(2);
       },
       1,
       {48, 12}},
      {"no clan", [&] { return world->JumpToClanHome(7); }, 0, {48, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing the flag first makes the last check see what this jump did and nothing older.
    world->TakeMinimapRecentre();
    EXPECT_EQ(c.jump(), c.result);
    EXPECT_EQ(centre(), c.centre);
    // Only a jump asks the shell to recentre its minimap window.
    EXPECT_EQ(world->TakeMinimapRecentre(), c.result == 1);
  }
}

TEST_F(ShellOpsTest, WindowRefreshListIsThePanelListUntilFlushed) {
  CGameObject* a = world->CreateObject(16, 16, WorldInstall::kBuilding, 153, 1);
  CGameObject* b = world->CreateObject(40, 16, WorldInstall::kBuilding, 153, 1);
  world->QueuePanelRefresh(a);
  world->QueuePanelRefresh(b);
  world->QueuePanelRefresh(a);
  // Queued as a, b, a, the list holds two entries: the repeat adds no second a, and b comes first.
  EXPECT_EQ(world->WindowRefreshList(), (std::vector<CGameObject*>{b, a}));
  world->FlushPanelRefresh();
  EXPECT_TRUE(world->WindowRefreshList().empty());
}

TEST_F(ShellOpsTest, GhostStaysOutOfTheWorldUntilPlaced) {
  GiveBuildingFootprint();
  // The hash is taken before the ghost exists. Equal hashes after creating, moving and deleting it
  // show that the ghost never entered the hashed state, which peers could otherwise see differ.
  const uint32_t hash = world->ComputeStateHash();
  CGameObject* ghost = world->CreateGhost(20, 20, WorldInstall::kBuilding);
  ASSERT_NE(ghost, nullptr);
  EXPECT_TRUE(world->IsGhost(ghost));
  EXPECT_EQ(ghost->clan, 255);
  EXPECT_EQ(ghost->life, 1);
  EXPECT_EQ(ghost->id, 0xFFFF);  // no id: no peer can name it
  EXPECT_EQ(world->GetObjectById(ghost->id), nullptr);
  EXPECT_TRUE(ghost->stateFlags & kObjOffGrid);
  EXPECT_EQ(world->ComputeStateHash(), hash);
  // The placement moves it and tests its site: the world is unchanged after.
  world->MoveObjectTo(ghost, 28, 24);
  world->MarkObjectRemoved(ghost);
  EXPECT_EQ(std::make_pair(int(ghost->x), int(ghost->y)), std::make_pair(28, 24));
  EXPECT_EQ(world->ComputeStateHash(), hash);
  // The helper looks under the new position 28,24, so this shows that the move did not link the
  // ghost into the grid.
  EXPECT_FALSE(InItsCell(ghost));
  world->DeleteGhost(ghost);
  EXPECT_EQ(world->ComputeStateHash(), hash);

  // Refused: not a building type, off the map.
  EXPECT_EQ(world->CreateGhost(20, 20, WorldInstall::kSmallCreature), nullptr);
  EXPECT_EQ(world->CreateGhost(20, 20, WorldInstall::kTree), nullptr);
  EXPECT_EQ(world->CreateGhost(-1, 20, WorldInstall::kBuilding), nullptr);
  EXPECT_EQ(world->CreateGhost(20, 64, WorldInstall::kBuilding), nullptr);
}

TEST_F(ShellOpsTest, TheViewsPassDrawsTheGhostWhereItStands) {
  GiveBuildingFootprint();
  world->zoomLevel = 1;
  world->ReloadOverlays(1);
  world->LoadBorderSprites(1);
  world->CreateSurfaces(320, 240);
  world->SetClipRect(0, 0, 320, 240);
  world->CentreViewOn(32, 32);
  auto pixels = [&] {
    // The pixels are copied because later frames are drawn into the same display surface; a kept
    // pointer would compare a frame with itself.
    const SurfaceRecord& d = world->Display();
    return std::vector<uint16_t>(d.pixels, d.pixels + d.width * d.height);
  };
  world->DrawViewFrame(false);
  const auto empty = pixels();
  CGameObject* ghost = world->CreateGhost(32, 32, WorldInstall::kBuilding);
  ASSERT_NE(ghost, nullptr);
  // A scroll of zero still runs the redraw. The same pair of calls precedes each later capture, so
  // the pictures differ by the ghost alone.
  world->ScrollAndRedraw(0, 0, 0);
  world->UpdateView(31, 31);
  const auto shown = pixels();
  EXPECT_NE(shown, empty);
  // It follows the cursor: the next frame shows it at its new place only.
  world->MoveObjectTo(ghost, 40, 36);
  world->ScrollAndRedraw(0, 0, 0);
  world->UpdateView(31, 31);
  // Both checks are needed. Differing from the old picture could also mean that the ghost
  // vanished, and differing from the empty one that it never moved.
  EXPECT_NE(pixels(), shown);
  EXPECT_NE(pixels(), empty);
  world->DeleteGhost(ghost);
  world->ScrollAndRedraw(0, 0, 0);
  world->UpdateView(31, 31);
  // Full equality with the first picture means that neither of the ghost's two places left a
  // trace.
  EXPECT_EQ(pixels(), empty);
}

TEST_F(ShellOpsTest, DeleteObjectFreesAGhostToo) {
  CGameObject* ghost = world->CreateGhost(20, 20, WorldInstall::kBuilding);
  ASSERT_NE(ghost, nullptr);
  world->MarkObjectRemoved(ghost);
  // The general deletion has to recognise a ghost, which has no id and stands in no cell list, and
  // drop it from the world's record of ghosts.
  world->DeleteObject(ghost, 1);
  EXPECT_FALSE(world->IsGhost(ghost));
  // One still pending when the map ends goes with the world.
  EXPECT_NE(world->CreateGhost(24, 20, WorldInstall::kBuilding), nullptr);
}

TEST_F(ShellOpsTest, PlacedGhostBecomesARealBuildingOfTheClan) {
  GiveBuildingFootprint();
  // This building takes an id first. The ghost is made after it but gets the next id at placement,
  // which the check on first->id + 1 relies on.
  CGameObject* first = world->CreateObject(8, 8, WorldInstall::kBuilding, 153, 1);
  ASSERT_NE(first, nullptr);
  CGameObject* ghost = world->CreateGhost(20, 20, WorldInstall::kBuilding);
  ASSERT_NE(ghost, nullptr);
  // Clan 255 is what an unplaced ghost carries, so it is refused as an owner. The refusal leaves
  // the ghost intact, and the same pointer can be placed again below.
  EXPECT_EQ(world->PlaceGhost(ghost, 255), nullptr);
  EXPECT_TRUE(world->IsGhost(ghost));
  EXPECT_EQ(world->PlaceGhost(nullptr, 0), nullptr);
  CGameObject* placed = world->PlaceGhost(ghost, 0);
  // Placement converts the object in place, so pointers held to the ghost now name the building.
  ASSERT_EQ(placed, ghost);
  EXPECT_FALSE(world->IsGhost(placed));
  EXPECT_EQ(placed->id, first->id + 1);
  EXPECT_EQ(world->GetObjectById(placed->id), placed);
  EXPECT_EQ(placed->clan, 0);
  EXPECT_FALSE(placed->stateFlags & kObjOffGrid);
  ASSERT_NE(world->GetClan(0), nullptr);
  EXPECT_TRUE(world->GetClan(0)->allMembers.Contains(placed));
  EXPECT_TRUE(InItsCell(placed));
}

}  // namespace
