// Where a unit stands to act, whether it reaches its target, the squares a
// computer player asks about and where a boat's people sit.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "ai/WorldAccess.h"
#include "data/Footprint.h"
#include "data/TypeTable.h"
#include "tests/world/FightSupport.h"

namespace fight {
namespace {

class ReachTest : public FightTest {};

TEST_F(ReachTest, WalkableAreasAreLandInsideTheMap) {
  struct Case {
    int x, y, size;
    bool walkable;
  } cases[] = {{kArenaX, kArenaY, 1, true}, {kArenaX, kArenaY, 2, true}, {kSeaX, kSeaY, 1, false},
               {-1, kArenaY, 1, false},     {kArenaX, 9999, 1, false},   {91, kArenaY, 2, false}};
  for (const Case& c : cases)
    EXPECT_EQ(W().IsAreaWalkable(c.x, c.y, c.size), c.walkable) << c.x << ", " << c.y << " size " << c.size;
  // A cell at sea is moved to the first land neighbour; none at open sea.
  int x = 0, y = 0;
  CGameObject* w = O(F::kFighters[0]);
  EXPECT_EQ(W().AdjustApproachCell(w, kArenaX, kArenaY, 1, 1, &x, &y), 1);
  EXPECT_EQ(std::pair(x, y), std::pair(kArenaX, kArenaY));
  EXPECT_EQ(W().AdjustApproachCell(w, kSeaX, kSeaY, 1, 1, &x, &y), 0);
}

TEST_F(ReachTest, ACreatureIsApproachedFromItsNearestFreeNeighbour) {
  CGameObject* target = Place(F::kWarriorType, kArenaX, kArenaY, F::kEnemyClan);
  CGameObject* unit = Place(F::kWarriorType, kArenaX + 6, kArenaY + 1, 0);
  ASSERT_EQ(TypeTable_Instance()->GetDim(unit->type), 1);
  int x = unit->x, y = unit->y;
  ASSERT_EQ(W().FindPlaceForObject(unit, target, 1, 1, &x, &y, 1), 1);
  EXPECT_EQ(std::pair(x, y), std::pair(1, 1));  // relative: the south-east neighbour
  // The same cell through the approach searches.
  int ax = 0, ay = 0;
  ASSERT_EQ(W().FindApproachPoint(unit, target, &ax, &ay), 1);
  EXPECT_EQ(std::pair(ax, ay), std::pair(kArenaX + 1, kArenaY + 1));
  EXPECT_EQ(W().GetApproachCell(unit, target, -1, &ax, &ay, 1, 2), 1);
  EXPECT_EQ(std::pair(ax, ay), std::pair(kArenaX + 1, kArenaY + 1));
  // A taken neighbour is passed over.
  Place(F::kWarriorType, kArenaX + 1, kArenaY + 1, 0);
  x = unit->x, y = unit->y;
  ASSERT_EQ(W().FindPlaceForObject(unit, target, 1, 1, &x, &y, 1), 1);
  EXPECT_NE(std::pair(x, y), std::pair(1, 1));
  // Without a target: nothing, -1000.
  EXPECT_EQ(W().GetApproachCell(unit, nullptr, -1, &ax, &ay, 1, 2), 0);
  EXPECT_EQ(std::pair(ax, ay), std::pair(-1000, -1000));
}

TEST_F(ReachTest, TheFightsReachTestAnswersZeroOrSix) {
  CGameObject* a = Place(F::kWarriorType, kArenaX, kArenaY, 0);
  CGameObject* b = Place(F::kWarriorType, kArenaX + 1, kArenaY, F::kEnemyClan);
  CGameObject* far = Place(F::kWarriorType, kArenaX + 12, kArenaY, F::kEnemyClan);
  EXPECT_EQ(W().IsInReach(a, b, -1, 1), 0);  // touching
  EXPECT_EQ(W().IsInReach(a, far, -1, 1), 6);
  EXPECT_EQ(W().IsInReach(a, far, 4 * 20, 1), 6);   // beyond five cells of sight
  EXPECT_EQ(W().IsInReach(a, far, 16 * 12, 1), 0);  // a sight of twelve cells
  EXPECT_EQ(W().IsInReach(nullptr, b, 10, 1), 6);
  // The work test: beside a building, within the margin.
  CGameObject* shop = O(F::kWorkshop);
  CGameObject* worker = O(F::kWorker);
  EXPECT_FALSE(W().IsInReach(worker, shop, -1, 8, 1));
  int l = 0, t = 0, r = 0, bt = 0;
  Footprint_GetRect(shop->type, shop->pose, l, t, r, bt);
  CGameObject* beside = Place(F::kPeasantType, shop->x + r, shop->y + t, 0);
  EXPECT_TRUE(W().IsInReach(beside, shop, -1, 8, 1));
  EXPECT_TRUE(W().TouchesFootprint(beside, shop, 8));
  EXPECT_FALSE(W().TouchesFootprint(worker, shop, 8));
}

TEST_F(ReachTest, ABuildingIsApproachedFromTheNearestFreeCellAroundIt) {
  CGameObject* shop = O(F::kWorkshop);
  CGameObject* unit = Place(F::kWarriorType, shop->x - 6, shop->y, 0);
  int l = 0, t = 0, r = 0, b = 0;
  Footprint_GetRect(shop->type, shop->pose, l, t, r, b);
  int x = unit->x, y = unit->y;
  ASSERT_EQ(W().FindDoorApproach(unit, shop, 1, &x, &y), 1);
  EXPECT_EQ(x, shop->x + l - 1);  // the west side, where the unit stands
  EXPECT_GE(y, shop->y + t - 1);
  EXPECT_LE(y, shop->y + b);
}

TEST_F(ReachTest, CollectedSquaresTakeEachNonFriendOnce) {
  const int ex = O(F::kEnemy)->x, ey = O(F::kEnemy)->y;
  // One column of cells asks for nothing.
  const CGameMap::ObjectQuery thin{ex, ey, 0, 0};
  EXPECT_EQ(W().CollectObjects(&thin, 1), nullptr);
  Place(F::kWarriorType, ex + 1, ey, 0);  // a friend beside the enemy
  const CGameMap::ObjectQuery two[2] = {{ex, ey, 8, 0}, {ex + 2, ey, 8, 0}};
  std::unique_ptr<CObjectList> list = W().CollectObjects(two, 2);
  ASSERT_NE(list, nullptr);
  std::set<int> ids;
  int n = 0;
  for (ObjectListNode* node = list->head; node; node = node->next, ++n) {
    ids.insert(node->object->id);
    EXPECT_EQ(node->object->stateFlags & 0x200, 0);  // marks cleared
  }
  EXPECT_EQ(n, static_cast<int>(ids.size()));
  EXPECT_EQ(list->count, n);
  EXPECT_EQ(ids, std::set<int>{F::kEnemy});
  // The same through a computer player's world access, which frees it.
  CWorldAccess access(&W());
  CollectQuery query;
  query.x = static_cast<int16_t>(ex);
  query.y = static_cast<int16_t>(ey);
  query.half = 8;
  query.player = 0;
  CObjectList* asked = access.CollectObjects(&query, 1);
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked->head->object, O(F::kEnemy));
  access.FreeObjectList(&asked);
  int x = 0, y = 0, ax = 0, ay = 0;
  EXPECT_EQ(access.FindApproachPoint(O(F::kFighters[0]), O(F::kEnemy), &x, &y),
            W().FindApproachPoint(O(F::kFighters[0]), O(F::kEnemy), &ax, &ay));
  EXPECT_EQ(std::pair(x, y), std::pair(ax, ay));
}

TEST_F(ReachTest, ABoatsPeopleSitInARowAndShareTheFirstOnesCell) {
  CGameObject* boat = CrewedBoat(0, 3);
  const int passengers = TypeTable_Instance()->GetBoatPassengers(boat->type);
  ASSERT_GE(passengers, 2);
  boat->pose = 1 + 2;  // facing direction 2: (1, 1)
  boat->stateFlags = static_cast<uint16_t>((boat->stateFlags & ~7) | 2);
  W().LayOutBoatMembers(boat);
  const std::vector<CGameObject*>& list = boat->passengers;
  ASSERT_EQ(list.size(), 3u);
  for (size_t i = 0; i < list.size(); ++i) {
    const int place = static_cast<int>(i) % (passengers + 1);
    EXPECT_EQ(list[i]->fineX, boat->fineX + 32 + 16 * place) << i;
    EXPECT_EQ(list[i]->fineY, boat->fineY + 32 + 16 * place) << i;
    EXPECT_EQ(list[i]->x, list[0]->fineX / 16);
    EXPECT_EQ(list[i]->y, list[0]->fineY / 16);
  }
  EXPECT_GT(Scenario_StubCalls("Scenario_CountZoneEntry"), 0);  // they changed tile
}

}  // namespace
}  // namespace fight
