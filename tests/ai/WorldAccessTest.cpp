/*
 * Checks the facade through which AI code questions and commands a world, first with no world
 * behind it and then on small maps built from text. Actions run from the facade into a unit's
 * order queue, or out to the network session, and the tests read the queue or the session's record
 * afterwards. Route tests use a second facade as a probe: it is linked to a unit's mailbox, files
 * a path request, and the world's object timers run the search that fills the caller's variables.
 * Type data is changed in place in the install's shared tables, so such a change affects every
 * object of the type.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/PlayerCtrl.h"
#include "ai/WorldAccess.h"
#include "behaviour/Agent.h"
#include "behaviour/AgentNode.h"
#include "data/TypeTable.h"
#include "tests/support/WorldInstall.h"
#include "tests/support/WorldInstallMaps.h"
#include "world/GameMap.h"
#include "world/WorldBuilder.h"

using testsupport::WorldInstall;

namespace {
// Gives the creature type an item of the category in its inventory.
void Arm(CTypeTable& types, int type, int code, int category) {
  // The shared tables are read-only to their users, so the cast is what lets a test rearm a type
  // after its units were placed. Filling the whole inventory with one item makes the result
  // independent of which slot is looked at.
  auto* shared = const_cast<typedb::TypeTableShared*>(types.Shared());
  shared->items[size_t(code)].category = uint8_t(category);
  auto* creature = const_cast<typedb::CreatureTypeDef*>(types.Creature(type));
  creature->inventory.fill(uint8_t(code));
}

// Follows the links from the head order; a unit with no orders counts 0.
int OrderCount(const CGameObject* o) {
  int n = 0;
  for (const COrderNode* node = o->orders; node; node = node->next) ++n;
  return n;
}
}  // namespace

// A world of 16 by 16 open cells, with 4 positions to a cell, so coordinates run from 0 to 63.
// Clan 0 owns the unit and the building, clan 1 the other unit, which gives the tests both an own
// and a foreign target.
class WorldAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CGameMap::ResetStubCalls();
    world = testsupport::BuildTextWorld(std::vector<std::string>(16, std::string(16, '.')));
    ASSERT_NE(world, nullptr);
    access = std::make_unique<CWorldAccess>(world.get());
    CWorldBuilder b(*world);
    unit = b.Place(WorldInstall::kSmallCreature, 20, 20, 1, 0);
    other = b.Place(WorldInstall::kSmallCreature, 30, 30, 1, 1);
    building = b.Place(WorldInstall::kBuilding, 40, 12, 153, 0);
    ASSERT_TRUE(unit && other && building);
  }

  // Members are destroyed in reverse order: the facade goes before the world it points to, and the
  // world before the install whose type tables it uses. Keep this order when adding members.
  WorldInstall install;
  std::unique_ptr<CGameMap> world;
  std::unique_ptr<CWorldAccess> access;
  CGameObject *unit = nullptr, *other = nullptr, *building = nullptr;
};

// The object asked about is set up as a creature with 10 hit points, so a neutral answer comes
// from the lack of a world and not from a dead unit. Neutral is mostly 0, but -1 for an id, a
// walkable cell or a stock, where 0 could be taken for a real value, and 1 for idleness.
TEST(WorldAccessNoWorld, EveryQuestionGetsItsNeutralAnswer) {
  CWorldAccess a(nullptr);
  CGameObject o;
  o.type = 1;
  o.life = 10;
  // Each question is a function that turns its answer into a long, pointers becoming 0 for null
  // and 1 otherwise, so that one table can hold them all. The name identifies the failing row.
  struct Case {
    const char* name;
    std::function<long()> ask;
    long expected;
  };
  const Case cases[] = {
      {"ReadObjectId of none", [&] { return a.ReadObjectId(nullptr); }, -1},
      {"IsIdle of none", [&] { return a.IsIdle(nullptr); }, 1},
      {"GetObjectById", [&] { return long(a.GetObjectById(0) != nullptr); }, 0},
      {"GetFootprintSize", [&] { return a.GetFootprintSize(&o); }, 0},
      {"GetPoseStep", [&] { return a.GetPoseStep(&o); }, 0},
      {"IsWalkable", [&] { return a.IsWalkable(4, 4); }, -1},
      {"SetPathData",
       [&] { return long(a.SetPathData(&a, 0, 0, 8, 8, 1, nullptr, nullptr, (int32_t*)nullptr, nullptr)); }, 0},
      {"SetLinkedObject", [&] { return a.SetLinkedObject(&o, nullptr); }, 0},
      {"FindPlaceNear", [&] { return a.FindPlaceNear(4, 4, nullptr, 1); }, 0},
      {"FindApproachPoint", [&] { return a.FindApproachPoint(0, &o, nullptr, nullptr); }, 0},
      {"FindApproachPoint of a unit", [&] { return a.FindApproachPoint(&o, &o, nullptr, nullptr); }, 0},
      {"FindMooringPlace", [&] { return a.FindMooringPlace(&o); }, 0},
      {"GetObjectRelation", [&] { return a.GetObjectRelation(&o, &o); }, 0},
      {"CollectObjects", [&] { return long(a.CollectObjects(nullptr, 0) != nullptr); }, 0},
      {"ApplyAction", [&] { return a.ApplyAction(2, &o, nullptr, nullptr, 0, 0, 0, 0); }, 0},
      {"ExecuteCommand", [&] { return a.ExecuteCommand(1, &o, 0, 0); }, 0},
      {"CreateBuilding", [&] { return long(a.CreateBuilding(8, 8, 0, 106, 0, nullptr) != nullptr); }, 0},
      {"GetClan", [&] { return long(a.GetClan(0) != nullptr); }, 0},
      {"GetFrameCount", [&] { return long(a.GetFrameCount()); }, 0},
      {"GetSeason", [&] { return a.GetSeason(); }, 0},
      {"GetSeasonCount", [&] { return a.GetSeasonCount(0); }, 0},
      {"GetCoarseGrid", [&] { return long(a.GetCoarseGrid() != nullptr); }, 0},
      {"GetCreatureTypeValue", [&] { return a.GetCreatureTypeValue(&o); }, 0},
      {"GetResourceStock", [&] { return a.GetResourceStock(&o, 0); }, -1},
      {"MarketBuyResource", [&] { return a.MarketBuyResource(&o, 0, 1); }, 0},
      {"MarketSellItem", [&] { return a.MarketSellItem(&o, 1, 1); }, 0},
      {"GetWeaponKind", [&] { return a.GetWeaponKind(&o); }, 0},
      {"PlaceShoreBuilding", [&] { return a.PlaceShoreBuilding(&o, 0); }, 0},
      {"FindStoreForCarrier", [&] { return long(a.FindStoreForCarrier(&o) != nullptr); }, 0},
      {"GetCellUnitCount", [&] { return a.GetCellUnitCount(4, 4, 0); }, 0},
      {"GetClanMembers", [&] { return long(a.GetClanMembers(0) != nullptr); }, 0},
      {"GetClanGold", [&] { return long(a.GetClanGold(0)); }, 0},
      {"GetMarket", [&] { return long(a.GetMarket() != nullptr); }, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.ask(), c.expected) << c.name;
  // Both coordinates are folded into one number: 5 * 100 + 7 = 507, so a change to either one
  // shows.
  int x = 5, y = 7;
  a.StepInDirection(&x, &y, 3);
  EXPECT_EQ(x * 100 + y, 507) << "a step without a world moves nothing";
  a.StepToNeighbour(&o, 6, 8, 0);
  EXPECT_TRUE(o.path.empty());
}

TEST_F(WorldAccessTest, ApplyActionGivesEachCodeItsOrder) {
  world->ResetStubCalls();
  const int woodSlot = 0;
  // The result and the filed order are separate facts. Code 33 returns 0 for the unit and still
  // queues an order, while 36 and 99 return 0 and queue nothing. Codes 1 and 33 are also tried on
  // the building, which gets no order from either.
  struct Case {
    int code;
    bool onBuilding;
    int result;
    int order;  // head order code, 0 none
    bool group;
  };
  const Case cases[] = {
      {1, false, 1, 1, false},  {1, true, 0, 0, false},   {2, false, 1, 2, false},   {3, false, 1, 3, false},
      {5, false, 1, 5, false},  {9, false, 1, 9, false},  {19, false, 1, 19, false}, {12, false, 1, 12, true},
      {14, false, 1, 14, true}, {17, false, 1, 17, true}, {18, false, 1, 18, false}, {28, false, 1, 28, false},
      {29, false, 1, 29, true}, {38, false, 1, 38, true}, {33, false, 0, 33, false}, {33, true, 0, 0, false},
      {36, false, 0, 0, false}, {99, false, 0, 0, false},
  };
  for (const Case& c : cases) {
    CGameObject* who = c.onBuilding ? building : unit;
    // Clearing first makes the head order the work of this call alone, since the same unit serves
    // nearly every row.
    world->ClearOrders(who);
    EXPECT_EQ(access->ApplyAction(c.code, who, other, building, 24, 28, 0, woodSlot), c.result) << c.code;
    if (!c.order) {
      EXPECT_EQ(who->orders, nullptr) << c.code;
      continue;
    }
    ASSERT_NE(who->orders, nullptr) << c.code;
    EXPECT_EQ(who->orders->code, c.order);
    EXPECT_EQ(who->orders->group != nullptr, c.group) << c.code;
    // Group orders carry both objects, the first as source and the second as destination. The
    // others keep the first as their target, except the stop, for which no target is checked.
    if (c.group) {
      EXPECT_EQ(who->orders->group->source, other) << c.code;
      EXPECT_EQ(who->orders->group->destination, building) << c.code;
    } else if (c.code != 2) {
      EXPECT_EQ(who->orders->target, other) << c.code;
    }
  }
  // The move without a target goes to the point; a stop to none.
  world->ClearOrders(unit);
  access->ApplyAction(1, unit, nullptr, nullptr, 24, 28, 0, 0);
  // The point 24, 28 folds to 24 * 100 + 28 = 2428. The stop is handed the same point but stores
  // -1, -1, which folds to -101.
  EXPECT_EQ(unit->orders->x * 100 + unit->orders->y, 2428);
  access->ApplyAction(2, unit, nullptr, nullptr, 24, 28, 0, 0);
  EXPECT_EQ(unit->orders->x * 100 + unit->orders->y, -101);
}

// The argument before the last is the queue mode. Mode 2 puts the second order behind the stop,
// giving two; mode 0 then drops both and leaves the new one alone.
TEST_F(WorldAccessTest, QueueModeAppendsOrReplaces) {
  access->ApplyAction(2, unit, nullptr, nullptr, 0, 0, 0, 0);
  access->ApplyAction(5, unit, other, nullptr, 0, 0, 2, 0);
  EXPECT_EQ(OrderCount(unit), 2);
  access->ApplyAction(3, unit, other, nullptr, 0, 0, 0, 0);
  EXPECT_EQ(OrderCount(unit), 1);
}

// The unit is given 10 hit points and a stop order, then 0 hit points just before the call. Mode 2
// would append for a living unit, yet here each code, even the unknown 99, returns 0 and leaves an
// empty queue.
TEST_F(WorldAccessTest, UnitWithoutHitPointsOnlyLosesItsQueue) {
  for (int code : {1, 2, 5, 12, 32, 33, 99}) {
    world->ClearOrders(unit);
    unit->life = 10;
    world->GiveOrder(2, unit, nullptr, -1, -1, 0, 0x8002);
    unit->life = 0;
    EXPECT_EQ(access->ApplyAction(code, unit, other, building, 4, 4, 2, 0), 0) << code;
    EXPECT_EQ(unit->orders, nullptr) << code;
  }
}

TEST_F(WorldAccessTest, GoIntoRefusesArmedCreaturesAndOrdersOthersInReplacingMode) {
  world->GiveOrder(2, unit, nullptr, -1, -1, 0, 0x8002);
  // Code 32 returns 0 even when it files its order, so a caller can't tell acceptance from refusal
  // by the result. Mode 2 asks for appending, but the stop already queued is replaced.
  EXPECT_EQ(access->ApplyAction(32, unit, building, nullptr, 0, 0, 2, 0), 0);
  ASSERT_EQ(OrderCount(unit), 1) << "the go-into order replaces the queue";
  EXPECT_EQ(unit->orders->code, 32);
  EXPECT_EQ(unit->orders->target, building);
  EXPECT_EQ(access->ApplyAction(32, building, building, nullptr, 0, 0, 0, 0), 0);
  EXPECT_EQ(building->orders, nullptr);

  struct Weapon {
    int category;
    const char* what;
  };
  for (Weapon w : {Weapon{3, "melee"}, Weapon{4, "melee"}, Weapon{5, "throwing"}}) {
    // Only the type's inventory changes here, after the unit was placed and had accepted the same
    // order unarmed. The refusal therefore depends on the type data as it stands at the time of
    // the call.
    Arm(install.Types(), WorldInstall::kSmallCreature, 20, w.category);
    world->ClearOrders(unit);
    EXPECT_EQ(access->ApplyAction(32, unit, building, nullptr, 0, 0, 0, 0), 0) << w.what;
    EXPECT_EQ(unit->orders, nullptr) << w.what;
  }
}

TEST_F(WorldAccessTest, StepToNeighbourInstallsOneStepOrAsksForAPath) {
  struct Case {
    int dx, dy, direction;
  };
  // The low bits of the stored step hold the direction: an offset of -1, 0 gives 0x80 | 5 = 0x85.
  // No offset at all still installs one step, with direction 0 as for 1, -1; the two differ in the
  // destination.
  for (Case c : {Case{0, 0, 0}, Case{1, -1, 0}, Case{1, 1, 2}, Case{-1, 0, 5}, Case{0, -1, 7}}) {
    world->GiveOrder(2, unit, nullptr, -1, -1, 0, 0x8002);
    // Three old steps are planted so that a path of size 1 proves replacement, not appending.
    unit->path.assign(3, 0x81);
    access->StepToNeighbour(unit, unit->x + c.dx, unit->y + c.dy, 0);
    ASSERT_EQ(unit->path.size(), 1u);
    EXPECT_EQ(unit->path[0], 0x80 | c.direction) << c.dx << "," << c.dy;
    EXPECT_EQ(unit->pathStep, 0);
    EXPECT_EQ(unit->destX, unit->x + c.dx);
    EXPECT_EQ(unit->destY, unit->y + c.dy);
    EXPECT_NE(unit->orders, nullptr) << "no order is touched";
  }
  // Five positions away is no neighbour. The call now clears the orders, which a single step
  // leaves alone, and files a path request towards the new destination.
  access->StepToNeighbour(unit, unit->x + 5, unit->y, 0);
  EXPECT_EQ(unit->orders, nullptr);
  EXPECT_EQ(unit->destX, unit->x + 5);
  EXPECT_NE(unit->pathRequest, nullptr);
}

// A copy of the facade asks the path search for a route on behalf of the
// unit's agent; the search fills the route fields it was given.
TEST_F(WorldAccessTest, RouteProbeReceivesTheRoute) {
  // The probe begins without a world and gets it by assignment, so this also checks that copying
  // carries the world along.
  auto probe = std::make_unique<CWorldAccess>(nullptr);
  *probe = *access;
  // The link must be set before the request: the probe takes its clan from the agent's unit, and
  // without a link nothing is filed.
  probe->SetAgentLink(unit->mailbox.get());
  std::vector<uint8_t> route;
  int16_t index = -1;
  int32_t endX = 0, endY = 0;
  EXPECT_EQ(access->SetPathData(probe.get(), 8, 8, 40, 24, 1, &route, &index, &endX, &endY), 1);
  EXPECT_EQ(probe->type, 884);
  EXPECT_EQ(probe->clan, unit->clan);
  // A search may need several timer runs. The limit of 50 turns one that never ends into a failed
  // check instead of a hang.
  for (int i = 0; i < 50 && world->PathRequests().Count(); ++i) world->RunObjectTimers();
  ASSERT_EQ(world->PathRequests().Count(), 0);
  ASSERT_FALSE(route.empty());
  // The route is stored backwards: the index starts at the last element and counts down to 0, so
  // the first step to take is the last one in the vector.
  ASSERT_EQ(index, int(route.size()) - 1);
  int x = 8, y = 8;
  // The mask keeps the direction and drops the other bits of the step. Replaying the whole route
  // from 8, 8 has to arrive at 40, 24, folded to 40 * 1000 + 24 = 40024.
  for (int i = index; i >= 0; --i) access->StepInDirection(&x, &y, route[size_t(i)] & 7);
  EXPECT_EQ(x * 1000 + y, 40024);
  EXPECT_EQ(endX * 1000 + endY, 40024);
  EXPECT_TRUE(probe->path.empty()) << "the probe keeps no path of its own";
  EXPECT_EQ(unit->path.size(), 0u) << "the unit itself is not moved";
}

TEST_F(WorldAccessTest, RouteProbeWithoutRouteAndReleasedRequest) {
  CWorldAccess probe(*access);
  probe.SetAgentLink(unit->mailbox.get());
  std::vector<uint8_t> route{1, 2};
  // The end point is held in 16-bit variables here and in 32-bit ones in the tests around it;
  // SetPathData accepts either. The starting values are stale on purpose, so that a failed search
  // must be seen to overwrite them.
  int16_t index = 1, endX = 5, endY = 5;
  // Off the map: no route.
  probe.SetPathData(&probe, 8, 8, 4000, 8, 2, &route, &index, &endX, &endY);
  for (int i = 0; i < 5 && world->PathRequests().Count(); ++i) world->RunObjectTimers();
  EXPECT_TRUE(route.empty());
  // Index and both end coordinates become -1, which folds to -100 - 10 - 1 = -111.
  EXPECT_EQ(index * 100 + endX * 10 + endY, -111);

  probe.SetPathData(&probe, 8, 8, 40, 8, 1, &route, &index, &endX, &endY);
  EXPECT_EQ(world->PathRequests().Count(), 1);
  // Releasing takes the waiting request out of the world's queue and clears the probe's own
  // pointer to it.
  probe.ReleasePathRequest();
  EXPECT_EQ(world->PathRequests().Count(), 0);
  EXPECT_EQ(probe.pathRequest, nullptr);

  // A probe dropped while it waits leaves the queue with it.
  auto dropped = std::make_unique<CWorldAccess>(*access);
  dropped->SetAgentLink(unit->mailbox.get());
  dropped->SetPathData(dropped.get(), 8, 8, 40, 8, 1, &route, &index, &endX, &endY);
  dropped.reset();
  EXPECT_EQ(world->PathRequests().Count(), 0);
  // The probe is gone by now, so this run would follow a dangling pointer if the queue still held
  // its request.
  world->RunObjectTimers();
}

TEST_F(WorldAccessTest, ProbeWithoutAgentFilesNothing) {
  CWorldAccess probe(*access);
  std::vector<uint8_t> route;
  int16_t index = -1;
  int32_t endX = 0, endY = 0;
  // Without an agent the call returns the probe's own address instead of 1. A non-zero result is
  // therefore no proof that a request is waiting; the queue count is.
  EXPECT_EQ(access->SetPathData(&probe, 8, 8, 40, 8, 1, &route, &index, &endX, &endY),
            reinterpret_cast<intptr_t>(&probe));
  EXPECT_EQ(probe.clan, 255);
  EXPECT_EQ(world->PathRequests().Count(), 0);
}

TEST_F(WorldAccessTest, BuildingRefusedBySiteTestIsUndone) {
  world->ResetStubCalls();
  // This object is created and deleted just to learn which id the next one will get. If a refused
  // building kept its id, the object created after the refusals would receive a different number.
  CGameObject* probe = world->CreateObject(30, 30, WorldInstall::kGoods, 0, 1);
  ASSERT_NE(probe, nullptr);
  const int freeId = probe->id;
  world->DeleteObject(probe, 1);
  const int objects = world->ClanCount();
  EXPECT_EQ(access->CreateBuilding(60, 60, 0, WorldInstall::kBuilding, 0, nullptr), nullptr);
  EXPECT_EQ(access->CreateBuilding(60, 60, 0, -1, 0, nullptr), nullptr);
  // Undone, it leaves its id free for the next object.
  CGameObject* next = world->CreateObject(30, 30, WorldInstall::kGoods, 0, 1);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->id, freeId);
  EXPECT_EQ(world->ClanCount(), objects);
  CGameObject* found = nullptr;
  // The whole condition is compared with false, so it fails only when the search both succeeds and
  // names an object. Nothing may remain around the refused site.
  EXPECT_EQ(world->FindObjectInSquare(60, 60, 4, &found, 0, 1, 1, 0) && found, false);
}

TEST_F(WorldAccessTest, WorldValues) {
  // A clan number outside the range yields this very large sum instead of 0, so code that compares
  // a price with it finds the clan able to pay.
  EXPECT_EQ(access->GetClanGold(world->ClanCount() + 1), 0x0FFFFFFF);
  EXPECT_EQ(access->GetClanGold(-1), 0x0FFFFFFF);
  EXPECT_EQ(access->GetClan(17), nullptr);
  EXPECT_EQ(access->GetClan(0), world->GetClan(0));
  EXPECT_EQ(access->GetObjectById(unit->id), unit);
  const uint16_t id = unit->id;
  EXPECT_EQ(access->ReadObjectId(unit), id);
  // Read as a signed 16-bit number, 0xF001 would be -4095 and look like a missing object. The real
  // id is put back afterwards, because later calls use the same unit.
  unit->id = 0xF001;
  EXPECT_EQ(access->ReadObjectId(unit), 0xF001) << "spell ids read unsigned";
  unit->id = id;
  EXPECT_EQ(access->GetObjectById(0xFFFF), nullptr);
  EXPECT_EQ(access->IsWalkable(8, 8), 1);
  EXPECT_EQ(access->IsIdle(building), 0) << "a building's pose is a construction step";
  EXPECT_EQ(access->IsIdle(unit), 1);
  world->GiveOrder(2, unit, nullptr, -1, -1, 0, 0x8002);
  EXPECT_EQ(access->IsIdle(unit), 0);
  EXPECT_EQ(access->GetFootprintSize(building), 2);
  // The building belongs to clan 0 too but isn't counted as a creature.
  EXPECT_EQ(access->CountClanCreatures(0), 1);
  EXPECT_EQ(access->GetClanMembers(0)->object != nullptr, true);
}

// Resource slot 3 holds item 23; the grid counts it by item.
TEST_F(WorldAccessTest, CellResourceOfASlot) {
  auto* shared = const_cast<typedb::TypeTableShared*>(install.Types().Shared());
  // The lookup goes from slot 3 to its item row 23 and then to the amount of item 23 in the cell.
  // The item's own slot number is set as well, so that the two tables agree.
  shared->items[23].category = 7;
  shared->items[23].resourceSlot = 3;
  shared->resourceSlots[3].itemRow = 23;
  world->AddResourceAt(20, 20, 23, 50);
  EXPECT_EQ(access->GetCellResource(20, 20, 3), 50);
  EXPECT_EQ(access->GetCellResource(20, 20, 2), 0);
  EXPECT_EQ(access->GetCellResource(-1, 20, 3), 0) << "outside the map";
}

namespace {
// Counts the orders a network game would send.
struct CountingSession : IWorldSession {
  uint32_t PlayerFlags(int) const override { return 0; }
  int PlayerId(int) const override { return 0; }
  bool IsHost() const override { return true; }
  int SendOrder(int code, CGameObject*, CGameObject*, CGameObject*, int, int, int, int, int, int, int, int) override {
    sent.push_back(code);
    return 1;
  }
  std::vector<int> sent;
};
}  // namespace

// Actions are a player's orders: sent to every peer in a network game,
// unless they go to the front of the queue.
TEST(WorldAccessNetwork, ActionsAreSentUnlessQueuedInFront) {
  WorldInstall install;
  CountingSession session;
  auto world = testsupport::BuildTextWorld(std::vector<std::string>(16, std::string(16, '.')), 1, &session);
  ASSERT_NE(world, nullptr);
  CGameObject* unit = CWorldBuilder(*world).Place(WorldInstall::kSmallCreature, 20, 20, 1, 0);
  CGameObject* target = CWorldBuilder(*world).Place(WorldInstall::kSmallCreature, 30, 30, 1, 1);
  ASSERT_TRUE(unit && target);
  CWorldAccess access(world.get());
  // Modes 0 and 2 both go to the session, and the result is 1 though the unit has no order yet.
  // Mode 1, the front of the queue, is applied at once in this world and adds nothing to the
  // session's list.
  EXPECT_EQ(access.ApplyAction(5, unit, target, nullptr, 0, 0, 0, 0), 1);
  EXPECT_EQ(access.ApplyAction(29, unit, target, nullptr, 0, 0, 2, 0), 1);
  EXPECT_EQ(session.sent, (std::vector<int>{5, 29}));
  EXPECT_EQ(unit->orders, nullptr);
  EXPECT_EQ(access.ApplyAction(2, unit, nullptr, nullptr, 0, 0, 1, 0), 1);
  ASSERT_NE(unit->orders, nullptr);
  EXPECT_EQ(unit->orders->code, 2);
  EXPECT_EQ(session.sent.size(), 2u);
}

TEST_F(WorldAccessTest, ObjectQueriesReadTheTypeDatabase) {
  auto* shared = const_cast<typedb::TypeTableShared*>(install.Types().Shared());
  // Item codes 21 to 23 are redefined for this test. The two weapons get slot 11, so a carried
  // value of -1 for them shows that the category decides, not the slot number.
  auto set = [&](int code, int category, int slot) {
    shared->items[size_t(code)].category = uint8_t(category);
    shared->items[size_t(code)].resourceSlot = uint8_t(slot);
  };
  set(21, 3, 11);  // melee
  set(22, 5, 11);  // ranged
  set(23, 7, 3);   // raw material of resource slot 3
  struct Case {
    int gear, gearSlot, weapon, carried;
  };
  // Weapon kind is 0 for none, 1 for melee and 2 for ranged. With melee item 21 shown and ranged
  // item 22 carried, ranged wins. With raw material 23 shown and 21 carried, the unit has a melee
  // weapon and also reports resource slot 3.
  for (Case c : {Case{0, 0, 0, -1}, Case{21, 0, 1, -1}, Case{21, 22, 2, -1}, Case{23, 0, 0, 3}, Case{23, 21, 1, 3}}) {
    unit->shownGear = int16_t(c.gear);
    unit->carriedItem = int16_t(c.gearSlot);
    EXPECT_EQ(access->GetWeaponKind(unit), c.weapon) << c.gear << "/" << c.gearSlot;
    EXPECT_EQ(access->GetCarriedItemValue(unit), c.carried) << c.gear << "/" << c.gearSlot;
  }
  EXPECT_EQ(access->GetWeaponKind(building), 0);

  // A building's step: its pose counted from the first step marked 2; the
  // poses of its working cycle after that one read as finished too.
  auto* def = const_cast<typedb::ObjectTypeDef*>(install.Types().Object(WorldInstall::kBuilding));
  EXPECT_EQ(access->GetPoseStep(building), building->pose) << "no marked step";
  def->steps.resize(3);
  // Pose 153 belongs to step 0, so marking step 1 makes 154 the finished pose. Then 153 gives 0 -
  // 1 = -1 and 154 gives 0, while 155 would give 1 but is held at 0.
  def->steps[1].flags = 2;
  building->pose = 153;
  EXPECT_EQ(access->GetPoseStep(building), -1) << "under construction";
  building->pose = 155;
  EXPECT_EQ(access->GetPoseStep(building), 0) << "a later production pose";
  building->pose = 154;
  EXPECT_EQ(access->GetPoseStep(building), 0) << "finished";
  EXPECT_EQ(access->GetPoseStep(unit), unit->pose);
  // The building's answer is the tens digit and the unit's the ones digit, so 10 means yes for the
  // first and no for the second.
  EXPECT_EQ(access->IsBuilding(building) * 10 + access->IsBuilding(unit), 10);
  EXPECT_EQ(access->IsBusyAnimating(building), 0);
}

namespace {
// An agent acting together with the objects of the given mailboxes.
class CMatesAgent : public CAgent {
 public:
  std::vector<CAgentNode*> GetGroupMailboxes() override { return mates; }
  std::vector<CAgentNode*> mates;
};
}  // namespace

// The probe's search looks through the objects of the group it plans for,
// not through others: here four of them fill the only gap in a wall.
TEST(WorldAccessRoute, SearchLooksThroughTheGroupItPlansFor) {
  WorldInstall install;
  auto world = testsupport::BuildTextWorld(testsupport::WallMap());
  ASSERT_NE(world, nullptr);
  CWorldBuilder b(*world);
  CGameObject* leader = b.Place(WorldInstall::kSmallCreature, 8, 8, 1, 0);
  ASSERT_NE(leader, nullptr);
  const int gapX = 4 * testsupport::kWallColumn, gapY = 4 * testsupport::kWallGapRow;
  std::vector<CGameObject*> plug;
  // Offsets 0 and 2 in both directions place four creatures over the 4 by 4 positions of the gap
  // cell, which leaves no way past them.
  for (int dy : {0, 2})
    for (int dx : {0, 2}) plug.push_back(b.Place(WorldInstall::kLargeCreature, gapX + dx, gapY + dy, 1, 0));
  for (CGameObject* o : plug) ASSERT_NE(o, nullptr);
  CWorldAccess access(world.get());

  for (bool mates : {false, true}) {
    SCOPED_TRACE(mates ? "the plug is the group" : "the plug is strangers");
    // The agent is attached to the leader's mailbox and lists its mates; the probe reaches it
    // through the same mailbox. The test owns it and deletes it at the end of each round, before
    // the next round attaches another.
    auto* agent = new CMatesAgent;
    agent->InitWithNode(leader->mailbox.get());
    agent->mates.push_back(leader->mailbox.get());
    if (mates)
      for (CGameObject* o : plug) agent->mates.push_back(o->mailbox.get());
    CWorldAccess probe(access);
    probe.SetAgentLink(leader->mailbox.get());
    std::vector<uint8_t> route;
    int16_t index = -1;
    int32_t endX = 0, endY = 0;
    probe.SetPathData(&probe, 8, 8, 40, 8, 1, &route, &index, &endX, &endY);
    for (int i = 0; i < 50 && world->PathRequests().Count(); ++i) world->RunObjectTimers();
    // The goal counts as reached only in the round where the plug belongs to the group. Against
    // strangers the search must end somewhere else.
    EXPECT_EQ(endX == 40 && endY == 8, mates) << endX << "," << endY;
    // Looking through the mates must not outlast the search: no plug creature may still be marked
    // as off the grid, in either round.
    for (CGameObject* o : plug) EXPECT_FALSE(o->stateFlags & kObjOffGrid) << "back on the grid";
    delete agent;
  }
}

// Released half way through its search, a probe may go at once: the search
// under way is dropped with it.
TEST(WorldAccessRoute, ReleasedDuringItsSearchTheProbeMayGo) {
  WorldInstall install;
  // A wall down the middle with its gap at the far end.
  std::vector<std::string> rows(64, std::string(32, '.') + "#" + std::string(31, '.'));
  rows.back()[32] = '.';
  auto world = testsupport::BuildTextWorld(rows);
  ASSERT_NE(world, nullptr);
  CGameObject* leader = CWorldBuilder(*world).Place(WorldInstall::kSmallCreature, 8, 8, 1, 0);
  ASSERT_NE(leader, nullptr);
  CWorldAccess access(world.get());
  std::vector<uint8_t> route;
  int16_t index = -1;
  int32_t endX = 0, endY = 0;
  auto probe = std::make_unique<CWorldAccess>(access);
  probe->SetAgentLink(leader->mailbox.get());
  probe->SetPathData(probe.get(), 8, 8, 200, 8, 1, &route, &index, &endX, &endY);
  world->RunObjectTimers();
  ASSERT_NE(probe->pathRequest, nullptr);
  ASSERT_TRUE(probe->pathRequest->flags & CPathRequestNode::kSearching) << "the search takes more than one call";
  // The release comes while the search is running, not while the request waits its turn. Search
  // state kept from one call to the next must be let go as well, before the probe is destroyed.
  probe->ReleasePathRequest();
  probe.reset();
  // The leader now asks for a path of its own. It would get none, or a wrong one, if the search
  // were still tied to the released request.
  world->GiveOrder(1, leader, nullptr, 20, 20, 0, 0x8002);
  world->SetDestination(leader, 20, 20);
  world->ReserveTarget(leader, 0, 0);
  for (int i = 0; i < 50 && world->PathRequests().Count(); ++i) world->RunObjectTimers();
  EXPECT_FALSE(leader->path.empty()) << "the next search starts afresh";
  // The route variables outlive the probe, so a late delivery would show here.
  EXPECT_EQ(index, -1) << "nothing was delivered";
}
