// Units leaving a building: the ring search for a free cell out of reach,
// coming out, walking off, and being sent out toward a point.
#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>
#include <vector>

#include "tests/world/WorkSupport.h"

namespace worktest {
namespace {

using ExitTest = WorkWorld;

// The worker stands just below the sawmill's door; ring 0 runs x 20-22
// over rows 23 (the sawmill's own cells) and 25.
TEST_F(ExitTest, TheFreeCellOutOfReachIsTheFirstInRingOrder) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> blocked;
    int x, y;
  } const cases[] = {
      {"nothing in the way", {}, 20, 25},
      {"the first cell taken", {{20, 25}}, 21, 25},
      {"the bottom row taken", {{20, 25}, {21, 25}, {22, 25}}, 19, 22},  // (20, 24) reaches the door
  };
  CGameObject* w = workers[0];
  W().MoveObjectTo(w, 21, 24);
  for (const Case& c : cases) {
    std::vector<CGameObject*> goats;
    for (auto [x, y] : c.blocked) goats.push_back(Put(kGoatType, x, y, kPlayer));
    int x = 0, y = 0;
    EXPECT_TRUE(W().FindFreeCellOutOfReach(w, sawmill, &x, &y)) << c.what;
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(c.x, c.y)) << c.what;
    EXPECT_EQ(std::make_pair(int(w->x), int(w->y)), std::make_pair(21, 24)) << "put back: " << c.what;
    for (CGameObject* g : goats) W().DeleteObject(g, 1);
  }
}

TEST_F(ExitTest, AWorkerInsideComesOutBesideTheBuildingAndWalksOff) {
  CGameObject* w = workers[0];
  W().MoveObjectTo(w, 21, 24);
  PutInside(w, sawmill, 0);
  W().ExitContainer(w, sawmill, 1, 1, 1);
  EXPECT_FALSE(w->stateFlags & kObjOffGrid);
  EXPECT_EQ(PoseKind(w->pose), 14);
  EXPECT_EQ(w->animFrame, 0);
  EXPECT_EQ(W().GetSlotMark(sawmill, 0), 0);
  EXPECT_EQ(W().GetSlotWorker(sawmill, 0), w);  // the slot is kept
  CGameObject* found = nullptr;
  EXPECT_EQ(W().FindPlaceNear(w, w->x, w->y, &found, 1, 0), 0) << "on a free cell";
  ASSERT_NE(w->orders, nullptr);
  EXPECT_EQ(w->orders->code, 1);
  // Four to nine units in the exit direction.
  const int d = PoseDirection(w->pose);
  const int kDx[8] = {1, 1, 1, 0, -1, -1, -1, 0}, kDy[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
  const int sx = kDx[d] ? (w->orders->x - w->x) / kDx[d] : 4, sy = kDy[d] ? (w->orders->y - w->y) / kDy[d] : 4;
  EXPECT_GE(sx, 4);
  EXPECT_LE(sx, 9);
  EXPECT_GE(sy, 4);
  EXPECT_LE(sy, 9);
}

TEST_F(ExitTest, AWorkerThatNeverWentInHasNothingToLeave) {
  CGameObject* w = workers[0];
  W().AssignWorkerSlot(sawmill, w);
  W().SetSlotMark(sawmill, 0, CGameMap::kSlotFetch);
  const int x = w->x, y = w->y, pose = w->pose;
  W().ExitContainer(w, sawmill, 1, 1, 1);
  EXPECT_EQ(W().GetSlotMark(sawmill, 0), 0);
  EXPECT_EQ(std::make_tuple(int(w->x), int(w->y), int(w->pose)), std::make_tuple(x, y, pose));
  EXPECT_EQ(w->orders, nullptr);
}

TEST_F(ExitTest, SendingOutDropsTheOrderAndHeadsForThePoint) {
  CGameObject* w = workers[0];
  W().GiveOrder(75, w, sawmill, 30, 31, 0, 0x8002);
  W().GiveOrder(1, w, nullptr, 40, 40, 2, 0x8002);
  W().SendOutOfBuilding(w, sawmill, 30, 31, 0x8002);
  ASSERT_NE(w->orders, nullptr);
  EXPECT_EQ(w->orders->code, 1);  // only order 75 went
  EXPECT_EQ(std::make_pair(int(w->destX), int(w->destY)), std::make_pair(30, 31));
  // Without a point: in the leave direction, four to nine units away.
  W().SendOutOfBuilding(w, sawmill, -1, -1, 0x8002);
  EXPECT_EQ(PoseKind(w->pose), 14);
  const int dx = std::abs(int(w->destX) - w->x), dy = std::abs(int(w->destY) - w->y);
  EXPECT_LE(std::max(dx, dy), 9);
  EXPECT_GE(std::max(dx, dy), 4);
}

struct NetworkExitTest : WorkWorld {
  void SetUp() override {
    session = &peers;
    WorkWorld::SetUp();
  }
  Peers peers;
};

TEST_F(NetworkExitTest, APlayersSendOutGoesToThePeersAsOrder75) {
  W().SendOutOfBuilding(workers[0], sawmill, 30, 31, 0x8000);
  W().SendOutOfBuilding(stranger, sawmill, 30, 31, 0x8000);  // played elsewhere
  EXPECT_EQ(peers.sent, std::vector<int>{75});
  EXPECT_EQ(workers[0]->destX, 0xFFFF);  // nothing happens before it comes back
}

}  // namespace
}  // namespace worktest
