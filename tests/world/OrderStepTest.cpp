// The order step: the frame around every order, stop, hold, idle animation,
// the codes later modules carry out, and moving.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TerrainPicture.h"
#include "tests/world/WorldFixture.h"
#include "world/GameMap.h"

using testsupport::WorldInstall;

namespace {
std::vector<int> Codes(const COrderNode* n) {
  std::vector<int> codes;
  for (; n; n = n->next) codes.push_back(n->code);
  return codes;
}

class OrderStepTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    unit = CWorldBuilder(*world).Place(WorldInstall::kSmallCreature, 8, 8, 1 + 2, 0);  // standing, facing 2
    ASSERT_NE(unit, nullptr);
  }
  // Path requests filed for the unit: the counted stand-in or the real
  // request list's entry, whichever the build has.
  // The path dropped: the counted stand-in, or only the step under way
  // left by the real one.
  int PathDrops() const { return CGameMap::StubCalls("ClearPath") + (unit->path.size() == 1 ? 1 : 0); }
  // Stopped: the counted stand-in, or the destination gone.
  int Stops() const { return CGameMap::StubCalls("StopMoving") + (unit->destX == 0xFFFF ? 1 : 0); }
  int Requests() const { return CGameMap::StubCalls("ReserveTarget") + (unit->pathRequest ? 1 : 0); }
  int Order(int code, CGameObject* target = nullptr, int x = -1, int y = -1, int mode = 2) {
    return world->GiveOrder(code, unit, target, x, y, mode, 0x8000);
  }
  CGameObject* unit = nullptr;
};
}  // namespace

TEST_F(OrderStepTest, AnObjectThatCannotActLosesItsHeadOrder) {
  CGameObject* building = CWorldBuilder(*world).Place(WorldInstall::kBuilding, 30, 30, 153, 0);
  world->GiveOrder(1, building, nullptr, 5, 5, 2, 0x8000);
  world->GiveOrder(2, building, nullptr, -1, -1, 2, 0x8000);
  EXPECT_EQ(world->ExecuteOrder(building), 0);
  EXPECT_EQ(Codes(building->orders), (std::vector<int>{2}));
  EXPECT_EQ(world->ExecuteOrder(building), 0);
  EXPECT_EQ(building->orders, nullptr);
  EXPECT_EQ(world->ExecuteOrder(building), 0);
}

TEST_F(OrderStepTest, AParkedQueueReplacesTheCurrentOne) {
  Order(1, nullptr, 20, 20);
  Order(23, nullptr, 20, 20);
  world->GiveOrder(40, unit, nullptr, -1, -1, 2, 0x8000);
  COrderNode* parked = unit->orders->next->next;
  unit->orders->next->next = nullptr;
  parked->previous = nullptr;
  unit->pendingOrders = parked;
  EXPECT_EQ(world->ExecuteOrder(unit), 0);  // the hold runs at once
  EXPECT_EQ(Codes(unit->orders), (std::vector<int>{40}));
  EXPECT_EQ(unit->pendingOrders, nullptr);
}

TEST_F(OrderStepTest, HoldKeepsItsNodeUntilReplaced) {
  unit->path = {1, 1};
  unit->pathStep = 1;
  unit->pose = 214 + 2;
  unit->animFrame = 100;  // its animation played out
  Order(40);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(world->ExecuteOrder(unit), 0);
  EXPECT_EQ(Codes(unit->orders), (std::vector<int>{40}));
  EXPECT_TRUE(unit->path.empty());
  EXPECT_EQ(unit->pathStep, 0xFFFF);
  EXPECT_EQ(unit->pose, 1 + 2);  // stood up
  Order(2, nullptr, -1, -1, 0);
  EXPECT_EQ(Codes(unit->orders), (std::vector<int>{2}));
}

TEST_F(OrderStepTest, StopEmptiesTheQueue) {
  for (int code : {0, 2}) {
    CGameMap::ResetStubCalls();
    CGameObject* other = CWorldBuilder(*world).Place(WorldInstall::kSmallCreature, 20, 20, 1, 1);
    unit->linked = other;
    unit->path = {1, 1, 1};
    unit->pathStep = 2;
    world->GiveOrder(code == 0 ? 2 : code, unit, nullptr, -1, -1, 0, 0x8000);
    unit->orders->code = static_cast<uint8_t>(code);  // code 0 cannot be given, but a node may hold it
    Order(1, nullptr, 5, 5);
    EXPECT_EQ(world->ExecuteOrder(unit), 1) << code;
    EXPECT_EQ(unit->orders, nullptr) << code;
    EXPECT_EQ(unit->linked, nullptr) << code;
    EXPECT_EQ(PathDrops(), 1) << code;
  }
}

TEST_F(OrderStepTest, IdleAnimationTakesItsPoseOnce) {
  Order(26);
  Order(40);
  EXPECT_EQ(world->ExecuteOrder(unit), 1);
  EXPECT_EQ(unit->pose, 230 + 2);
  EXPECT_EQ(Codes(unit->orders), (std::vector<int>{40}));
}

TEST_F(OrderStepTest, AnUnfinishedAnimationComesFirst) {
  unit->pose = 9 + 2;  // walking, at the start of its cycle
  unit->animFrame = 0;
  Order(2);
  EXPECT_EQ(world->ExecuteOrder(unit), 2);
  EXPECT_EQ(Codes(unit->orders), (std::vector<int>{2}));
}

TEST_F(OrderStepTest, WorkCodesWithNothingToWorkOnDropTheirOrder) {
  // Given in the plain form, group codes have no work record: those that
  // carry fall through and keep waiting; the others drop their order.
  struct Case {
    int code, answer;
    bool kept;
  } cases[] = {{3, 1, false}, {9, 0, false},  {12, 0, true},  {13, 0, true},  {14, 0, true},
               {17, 0, true}, {18, 0, false}, {20, 0, false}, {28, 0, false}, {29, 1, false},
               {31, 0, true}, {32, 0, false}, {33, 0, false}, {38, 1, false}, {47, 0, false}};
  for (const Case& c : cases) {
    CGameMap::ResetStubCalls();
    Order(c.code, nullptr, -1, -1, 0);
    EXPECT_EQ(world->ExecuteOrder(unit), c.answer) << c.code;
    EXPECT_EQ(unit->orders != nullptr, c.kept) << c.code;
    world->ClearOrders(unit);
  }
}

TEST_F(OrderStepTest, UnknownCodesWaitAtTheHead) {
  for (int code : {6, 10, 15, 30, 48, 76}) {
    Order(code, nullptr, -1, -1, 0);
    EXPECT_EQ(world->ExecuteOrder(unit), 0) << code;
    ASSERT_NE(unit->orders, nullptr) << code;
    EXPECT_EQ(unit->orders->code, code);
  }
}

TEST_F(OrderStepTest, ASwingWithoutAToolStandsUp) {
  unit->pose = 33 + 5;
  unit->shownGear = 0;
  Order(1, nullptr, 20, 20);
  EXPECT_EQ(world->ExecuteOrder(unit), 1);
  EXPECT_EQ(unit->pose, 1 + 5);
  EXPECT_EQ(Codes(unit->orders), (std::vector<int>{1}));  // the order runs from the next step
}

TEST_F(OrderStepTest, MoveStartsThenEndsWithThePath) {
  Order(1, nullptr, 40, 8);
  EXPECT_EQ(world->ExecuteOrder(unit), 1);
  EXPECT_EQ(unit->destX, 40);
  EXPECT_EQ(unit->destY, 8);
  EXPECT_EQ(unit->startX, 8);
  EXPECT_EQ(unit->startY, 8);
  EXPECT_EQ(Requests(), 1);
  ASSERT_NE(unit->orders, nullptr);
  EXPECT_EQ(unit->orders->stepBits & 1, 1);
  unit->path = {0x81, 0x81};  // the path came
  unit->pathStep = 1;
  EXPECT_EQ(world->ExecuteOrder(unit), 0);
  EXPECT_EQ(Requests(), 1);  // not asked again
  unit->path.clear();        // walked to its end
  EXPECT_EQ(world->ExecuteOrder(unit), 1);
  EXPECT_EQ(unit->orders, nullptr);
}

TEST_F(OrderStepTest, MoveToWhereTheUnitAlreadyGoesChangesNothing) {
  unit->destX = 8;  // same column
  unit->destY = 30;
  unit->path = {3, 3};
  unit->pathStep = 1;
  unit->startX = 1;
  Order(1, nullptr, 8, 30);
  EXPECT_EQ(world->ExecuteOrder(unit), 1);
  EXPECT_EQ(Requests(), 0);
  EXPECT_EQ(unit->startX, 1);
  // Off its column and row, the same point is asked again, keeping the
  // origin of the path under way.
  unit->destX = 30;
  unit->destY = 30;
  Order(1, nullptr, 30, 30, 0);
  EXPECT_EQ(world->ExecuteOrder(unit), 1);
  EXPECT_EQ(Requests(), 1);
  EXPECT_EQ(unit->startX, 1);
}

TEST_F(OrderStepTest, AnImpossibleMoveStopsTheUnit) {
  unit->destX = unit->destY = 20;  // going somewhere
  Order(1, nullptr, 64 * 4, 8);    // beyond the map
  Order(40);
  EXPECT_EQ(world->ExecuteOrder(unit), 1);
  EXPECT_EQ(Stops(), 1);
  EXPECT_EQ(Codes(unit->orders), (std::vector<int>{40}));
}

TEST_F(OrderStepTest, AMoveTowardAnObjectWithoutAnApproachCellIsDropped) {
  // A building none of whose cells can be stood at or worked from.
  const int8_t cells[16] = {};
  Footprint_Set(WorldInstall::kBuilding, 153, 4, 4, 0, 0, cells);
  CGameObject* other = CWorldBuilder(*world).Place(WorldInstall::kBuilding, 20, 20, 153, 1);
  ASSERT_NE(other, nullptr);
  Order(1, other);
  EXPECT_EQ(world->ExecuteOrder(unit), 1);
  EXPECT_EQ(unit->orders, nullptr);
  EXPECT_EQ(Requests(), 0);
  // With a point, the point is the goal.
  Order(1, other, 20, 21);
  EXPECT_EQ(world->ExecuteOrder(unit), 1);
  EXPECT_EQ(unit->destY, 21);
}

TEST_F(OrderStepTest, StartMoveAnswers) {
  const int w = world->GetMapWidth(), h = world->GetMapHeight();
  struct Case {
    int x, y;
    bool offGrid;
    int answer;
  } cases[] = {
      {0, 0, false, 1},  {w - 1, h - 1, false, 1}, {-1, 5, false, -1}, {5, -1, false, -1},
      {w, 5, false, -1}, {5, h, false, -1},        {5, 5, true, -1},
  };
  for (const Case& c : cases) {
    world->RemovePathRequest(unit);
    CGameMap::ResetStubCalls();
    unit->destX = unit->destY = 0xFFFF;
    unit->stateFlags = c.offGrid ? kObjOffGrid : 0;
    EXPECT_EQ(world->StartMove(unit, nullptr, 1, c.x, c.y, 0), c.answer) << c.x << "," << c.y;
    EXPECT_EQ(Requests(), c.answer == 1 ? 1 : 0) << c.x << "," << c.y;
    if (c.answer == 1) {
      EXPECT_EQ(unit->destX, c.x);
      EXPECT_EQ(unit->destY, c.y);
    } else {
      EXPECT_EQ(unit->destX, 0xFFFF);
    }
  }
}

TEST_F(OrderStepTest, StartMoveOfABoatByItsPose) {
  ASSERT_TRUE(
      testsupport::PaintTerrainPicture(*world, std::vector<std::string>(16, std::string(16, '~'))));  // the boat's sea
  CGameObject* boat = world->CreateObject(20, 20, 60, 1, 1);
  ASSERT_NE(boat, nullptr);
  CGameObject* rower = CWorldBuilder(*world).Place(WorldInstall::kSmallCreature, 30, 30, 1, 0);
  struct Case {
    int pose;
    int crew;
    int answer;
  } cases[] = {
      {1 + 4, 0, 1},     // sailing: started, on whole tiles
      {182 + 4, 2, -1},  // coming alongside
      {190 + 4, 2, 0},   // casting off: not yet
      {198 + 4, 1, -1},  // moored without a crew
      {198 + 4, 2, 0},   // moored on open water: casts off toward the first place
  };
  for (const Case& c : cases) {
    boat->crew.assign(static_cast<size_t>(c.crew), rower);
    boat->pose = static_cast<uint16_t>(c.pose);
    boat->destX = boat->destY = 0xFFFF;
    EXPECT_EQ(world->StartMove(boat, nullptr, 23, 41, 43, 0), c.answer) << c.pose;
    if (c.answer == 1) {
      EXPECT_EQ(boat->destX, 40);
      EXPECT_EQ(boat->destY, 40);
    }
    if (c.pose == 198 + 4 && c.answer == 0) {
      // Ring direction 0, two tiles away: the leaving pose 190 and its place.
      EXPECT_EQ(boat->pose, 190);
      EXPECT_EQ(boat->startX, 20 + 8);
      EXPECT_EQ(boat->startY, 20 - 8);
    }
  }
  boat->crew.clear();
}
