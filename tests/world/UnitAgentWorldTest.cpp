// A unit agent on a walker of a real world: its tick starting steps and
// giving up unreachable points, the spell it picks, the world's callbacks
// into it while the walker moves, and the order steps of formations.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ai/PlayerCtrl.h"
#include "ai/WorldAccess.h"
#include "behaviour/AgentMessages.h"
#include "behaviour/ClanAgent.h"
#include "behaviour/GroupAgent.h"
#include "behaviour/OrderMsg.h"
#include "behaviour/UnitAgent.h"
#include "data/SpellTable.h"
#include "data/TypeTable.h"
#include "platform/File.h"
#include "tests/support/TempDir.h"
#include "tests/world/MoveSupport.h"
#include "tests/world/UnitAgentRig.h"

using testsupport::WorldInstall;
using unittest::UnitRig;
using namespace walk;

namespace {

std::vector<int> Codes(const COrderNode* n) {
  std::vector<int> codes;
  for (; n; n = n->next) codes.push_back(n->code);
  return codes;
}

class UnitAgentWorldTest : public WalkTest {
 protected:
  void SetUp() override {
    WalkTest::SetUp();
    Build(OpenMap());
    c = PlaceWalker(*world, WorldInstall::kWalker[0][1], 8, 8, 1);
    ASSERT_NE(c, nullptr);
    access = std::make_unique<CWorldAccess>(world.get());
    rig = std::make_unique<UnitRig>(c, access.get());
    unit = rig->unit;
  }
  void TearDown() override { rig.reset(); }
  CGameObject* Walker(int x, int y, int direction = 1) {
    return PlaceWalker(*world, WorldInstall::kWalker[0][1], x, y, direction);
  }

  std::unique_ptr<CWorldAccess> access;
  std::unique_ptr<UnitRig> rig;
  CGameObject* c = nullptr;
  CUnitAgent* unit = nullptr;
};

TEST_F(UnitAgentWorldTest, AStepThatNeverEndsIsGivenUpAfterSixtyTicks) {
  rig->Queue({{9, 8}});
  unit->ready = 0;
  unit->moving = 1;
  for (int tick = 1; tick < CUnitAgent::kWaitTicks; ++tick) {
    unit->Update();
    ASSERT_EQ(unit->ready, 0) << tick;
    ASSERT_TRUE(c->path.empty()) << tick;
  }
  unit->Update();  // ready again: the next step starts at once
  EXPECT_EQ(unit->waitCountdown, CUnitAgent::kWaitTicks);
  EXPECT_EQ(unit->ready, 0);
  EXPECT_EQ(unit->stepGoalX, 9);
  ASSERT_EQ(c->path.size(), 1u);
  EXPECT_EQ(c->path[0] & 7, 1);  // one cell east
  EXPECT_EQ(c->destX, 9);
}

TEST_F(UnitAgentWorldTest, AFarFirstWaypointOffTheMapIsGivenUp) {
  struct Case {
    int x, y;
    bool givesUp;
  };
  const Case cases[] = {{0, 8, true}, {64, 8, true}, {8, 70, true}, {8, 9, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.x) + "," + std::to_string(k.y));
    unit->ClearWaypoints();
    rig->Queue({{k.x, k.y}});
    unit->ready = 1;
    unit->gaveUp = 0;
    unit->Update();
    EXPECT_EQ(unit->gaveUp != 0, k.givesUp);
    EXPECT_EQ(rig->Queued(), k.givesUp ? std::vector<int>{20} : std::vector<int>{});
  }
}

TEST_F(UnitAgentWorldTest, ADefenceSpellIsPickedWithOneDrawOfTheWorldsGenerator) {
  testsupport::TempDir dir;
  const auto path = dir.path() / "ScriptMagie.cfg";
  ASSERT_TRUE(platform::WriteWholeFile(path, R"(CREATION_DES_CREATURES
TYPE: PROJECTILE_001 NOM: A RACINE: - MANA: 0
TYPE: PROJECTILE_002 NOM: B RACINE: - MANA: 0
LISTE_DES_SORTS_PAR_ORDRE_DE_PUISSANCE: BEGIN_LISTE_SORT PROJECTILE_002 AUTO_DEFENSE PROJECTILE_001 END_LISTE_SORT
MAX_MANA: 100
)"));
  CSpellTable spells(path);
  CClan* clan = world->GetClan(c->clan);
  ASSERT_NE(clan, nullptr);
  clan->mana = 50;
  // Without a table nothing is drawn.
  const uint32_t start = world->Random().State();
  EXPECT_EQ(unit->PickSpellFor(), -1);
  EXPECT_EQ(world->Random().State(), start);
  world->SetSpellTable(&spells);
  CSyncRandom expected = world->Random();
  expected.Draw();
  EXPECT_EQ(unit->PickSpellFor(), 702);
  EXPECT_EQ(world->Random().State(), expected.State());
  // A clan short of mana gets none, still for one draw.
  clan->mana = -1;
  expected.Draw();
  EXPECT_EQ(unit->PickSpellFor(), -1);
  EXPECT_EQ(world->Random().State(), expected.State());
  world->SetSpellTable(nullptr);
}

TEST_F(UnitAgentWorldTest, TheReportAtACellReachesTheGroupAndAsksForTheNextStep) {
  rig->Queue({{9, 8}, {10, 8}});
  unit->waiting = 1;
  unit->stepGoalX = 9;
  unit->stepGoalY = 8;
  GivePath(c, {1});
  for (int frame = 0; frame < 100 && rig->Reports().empty(); ++frame) world->RunFrame();
  EXPECT_EQ(rig->Reports(), (std::vector<int>{17}));
  // The next waypoint became the step under way, taken without stopping.
  EXPECT_EQ(unit->stepGoalX, 10);
  EXPECT_EQ(c->x, 10);
  EXPECT_EQ(c->destX, 10);
  EXPECT_EQ(CGameMap::StubCalls("SendReport"), 0);
}

TEST_F(UnitAgentWorldTest, AUnitInTheWayIsPassedOrBlocksAsTheAgentDecides) {
  CGameObject* b = Walker(9, 8);
  rig->Queue({{9, 8}, {10, 8}});
  CGameObject* found = nullptr;
  // An object without agent that is not the target: blocked, the oldest
  // waypoint dropped.
  EXPECT_NE(world->FindPlaceNear(c, 9, 8, &found, 1, 1), 0);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(rig->Points(), (std::vector<std::pair<int, int>>{{10, 8}}));
  // A member of its own group that it came with: passed.
  CUnitAgent* member = rig->AddMember(b);
  unit->formerGroup = rig->group;
  EXPECT_EQ(world->FindPlaceNear(c, 9, 8, &found, 1, 1), 0);
  // Two members blocking each other swap their places instead.
  unit->formerGroup = nullptr;
  unit->slotX = 0;
  member->slotX = 1;
  unit->Mailbox()->AttachNode(member->Mailbox());
  EXPECT_NE(world->FindPlaceNear(c, 9, 8, &found, 1, 1), 0);
  EXPECT_EQ(unit->slotX, 1);
  EXPECT_EQ(member->slotX, 0);
  EXPECT_EQ(rig->group->Members().front(), member);
}

TEST_F(UnitAgentWorldTest, ThePathSearchMayCrossOnlyCellsTheAgentLetsGo) {
  CGameObject* mate = Walker(20, 20);
  CGameObject* stranger = Walker(22, 20);
  CGameObject* dead = Walker(24, 20);
  CGameObject* target = Walker(26, 20);
  rig->AddMember(mate);
  UnitRig other(stranger, access.get());
  UnitRig fallen(dead, access.get());
  dead->life = 0;
  EXPECT_TRUE(world->UnitMayPathThrough(c, mate));
  EXPECT_FALSE(world->UnitMayPathThrough(c, stranger));  // another tree, routing only
  EXPECT_FALSE(world->UnitMayPathThrough(c, dead));
  EXPECT_FALSE(world->UnitMayPathThrough(c, target));  // a creature without agent
  UnitRig enemy(target, access.get());
  EXPECT_FALSE(world->UnitMayPathThrough(c, target));
  rig->group->Listens().Set(enemy.group->Mailbox());
  EXPECT_TRUE(world->UnitMayPathThrough(c, target));  // a member of the group's target
  // A route probe asks the unit it searches for.
  CWorldAccess probe(*access);
  EXPECT_FALSE(world->UnitMayPathThrough(&probe, mate));
  probe.SetAgentLink(unit->Mailbox());
  EXPECT_TRUE(world->UnitMayPathThrough(&probe, mate));
}

TEST_F(UnitAgentWorldTest, FormationOrderSteps) {
  CGameObject* b = Walker(12, 8, 1);
  rig->AddMember(b);
  // 34: the group is told to spread out; the order goes.
  world->GiveOrder(34, c, nullptr, -1, -1, 0, 0x8002);
  EXPECT_EQ(world->ExecuteOrder(c), 1);
  EXPECT_EQ(c->orders, nullptr);
  EXPECT_EQ(rig->Queued(), (std::vector<int>{43}));
  // 22: the member leaves by a point beyond the group's box in its facing
  // direction; the next step ends the order.
  world->GiveOrder(22, c, b, -1, -1, 0, 0x8002);
  EXPECT_EQ(world->ExecuteOrder(c), 1);
  EXPECT_EQ(Codes(c->orders), (std::vector<int>{22}));
  std::vector<std::pair<int, int>> exits;
  rig->group->onMessage = [&exits](CAgentMsg& m) {
    if (m.type == kMsgType44)
      exits.emplace_back(static_cast<CMsgType44&>(m).valueA, static_cast<CMsgType44&>(m).valueB);
  };
  rig->group->Mailbox()->UrgentQueue().Dispatch();
  rig->group->onMessage = nullptr;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  rig->group->GetExtent(x0, y0, x1, y1);
  const int l = install.Types().GetDim(b->type) + 1;
  EXPECT_EQ(exits, (std::vector<std::pair<int, int>>{{x1 + l, 8}}));
  EXPECT_EQ(world->ExecuteOrder(c), 1);
  EXPECT_EQ(c->orders, nullptr);
}

TEST_F(UnitAgentWorldTest, OrderStepsWithoutAgentOrPermissionOnlyDropTheOrder) {
  CGameObject* loner = Walker(30, 30);
  CGameObject* mate = Walker(32, 30);
  for (int code : {21, 22, 34, 77, 78}) {
    SCOPED_TRACE(code);
    world->GiveOrder(code, loner, mate, -1, -1, 0, 0x8002);
    const int answer = world->ExecuteOrder(loner);
    EXPECT_EQ(answer, code >= 77 ? 0 : 1);
    EXPECT_EQ(loner->orders, nullptr);
    EXPECT_EQ(CGameMap::UnitAgentOf(loner), nullptr);
    EXPECT_EQ(CGameMap::UnitAgentOf(mate), nullptr);
  }
}

TEST_F(UnitAgentWorldTest, MembersMoveBetweenCrewAndPassengers) {
  CGameObject* hull = CWorldBuilder(*world).Place(WorldInstall::kBuilding, 40, 40, 153, 0);
  ASSERT_NE(hull, nullptr);
  std::vector<CGameObject*> people;
  for (int i = 0; i < 5; ++i) {
    people.push_back(Walker(30 + i, 50));
    hull->AddPassenger(people.back());
  }
  for (int i = 0; i < 4; ++i) EXPECT_EQ(world->BoardAsCrew(hull, people[static_cast<size_t>(i)]), 1);
  EXPECT_EQ(hull->CountCrew(), 4);
  EXPECT_EQ(hull->CountPassengers(), 1);
  EXPECT_EQ(hull->oarPairs, 2);
  EXPECT_EQ(world->BoardAsPassenger(hull, people[0]), 1);
  EXPECT_EQ(hull->CountCrew(), 3);
  EXPECT_EQ(hull->CountPassengers(), 2);
  EXPECT_EQ(hull->oarPairs, 1);
  EXPECT_EQ(world->BoardAsCrew(c, people[1]), 0);  // a creature carries nobody
}

TEST_F(UnitAgentWorldTest, AnAttachedAgentReplacesTheOldOneInAGroupOfItsClansTree) {
  rig.reset();  // the controller gives the clan's members new mailboxes
  world->CreateClanController(c->clan);
  CGameObject* d = Walker(30, 8);
  CClan* clan = world->GetClan(d->clan);
  ASSERT_TRUE(clan && clan->controller);
  clan->controller->SetClanAgent(nullptr);  // none yet: one is made
  agenttest::Journal journal;
  auto* probe = new agenttest::CProbeAgent("old", &journal);
  probe->InitWithNode(d->mailbox.get());
  CUnitAgent* fresh = world->AttachUnitAgent(d);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(journal, (agenttest::Journal{"old~"}));
  EXPECT_EQ(CGameMap::UnitAgentOf(d), fresh);
  EXPECT_EQ(fresh->Stance(), 1);
  auto* root = dynamic_cast<CClanAgent*>(clan->controller->GetClanAgent());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(fresh->GetWorld(), clan->controller->WorldAccess());
  auto* group = dynamic_cast<CGroupAgent*>(fresh->Group());
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->MemberCount(), 1);
  ASSERT_NE(group->Parent(), nullptr);
  EXPECT_EQ(group->Parent()->Parent(), root);  // under an order agent
  // A second one gets a group of its own in the same tree.
  CUnitAgent* second = world->AttachUnitAgent(Walker(32, 8));
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->Group(), fresh->Group());
  EXPECT_EQ(second->GetRoot(), root);
  EXPECT_EQ(CGameMap::StubCalls("AttachUnitAgent"), 0);
}

}  // namespace

namespace {

TEST_F(UnitAgentWorldTest, ARouteThroughThreeBlockingMembersRotatesTheirSlots) {
  // With the group's origin at (0, 0) and spread 1 a slot is a place.
  std::vector<CUnitAgent*> units{unit};
  for (int x : {9, 10, 11}) units.push_back(rig->AddMember(Walker(x, 8)));
  for (CUnitAgent* u : units) {
    u->GetPosition(u->slotX, u->slotY);
    u->ClearWaypoints();
  }
  unit->routeBuffer = {1, 1, 1, 1};  // east, read from index 3 down
  unit->routeIndex = 3;
  unit->routeProbe = std::make_unique<CWorldAccess>(world.get());
  unit->Update();
  EXPECT_EQ(unit->routeProbe, nullptr);
  EXPECT_EQ(unit->routeIndex, -1);
  const std::pair<int, int> slots[] = {{9, 8}, {10, 8}, {11, 8}, {8, 8}};
  for (size_t i = 0; i < units.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(std::make_pair(units[i]->slotX, units[i]->slotY), slots[i]);
    ASSERT_EQ(units[i]->WaypointCount(), 1);  // sent to its new place
    EXPECT_EQ(units[i]->Waypoints().front()->x, slots[i].first);
  }
  // The member list follows the route: the last blocker leads.
  EXPECT_EQ(rig->group->Members().front(), units[3]);
}

TEST_F(UnitAgentWorldTest, AProbeIsKeptUntilItsSearchEndsEvenWithoutARoute) {
  unit->routeProbe = std::make_unique<CWorldAccess>(world.get());
  unit->routeIndex = -1;
  unit->Update();
  EXPECT_NE(unit->routeProbe, nullptr);  // still searching
  unit->routeProbe->selection |= kSelPathDone;
  unit->Update();
  EXPECT_EQ(unit->routeProbe, nullptr);  // no route came: the unit goes on
}

TEST_F(UnitAgentWorldTest, ATargetOutOfReachIsDroppedAtTheNextEngagement) {
  CGameObject* enemy = Walker(20, 20);
  unit->Listens().Set(enemy->mailbox.get());
  unit->engaged = 1;
  unit->engageDelay = 0;
  unit->Update();
  EXPECT_EQ(unit->Target(), nullptr);
  EXPECT_FALSE(world->IsInReach(c, enemy, -1, 4 * c->sightShape, 1));  // the test the agent asked
  EXPECT_EQ(CGameMap::StubCalls("CanCastSpell") + CGameMap::StubCalls("CastSpell"), 0);
}

}  // namespace

namespace {

TEST_F(UnitAgentWorldTest, AUnitOfItsClansTreeWalksToItsPlaceAndSettles) {
  rig.reset();
  world->CreateClanController(c->clan);
  CUnitAgent* u = world->AttachUnitAgent(c);
  ASSERT_NE(u, nullptr);
  auto* group = dynamic_cast<CGroupAgent*>(u->Group());
  ASSERT_NE(group, nullptr);
  CAgent* root = u->GetRoot();
  // The group stands four cells east: the unit's place is there.
  group->originX = group->targetX = 12;
  group->originY = group->targetY = 8;
  std::vector<std::pair<int, int>> cells{{c->x, c->y}};
  for (int frame = 0; frame < 400; ++frame) {
    world->RunFrame();
    root->Tick();
    if (cells.back() != std::make_pair(int(c->x), int(c->y))) cells.emplace_back(c->x, c->y);
  }
  EXPECT_EQ(cells.back(), std::make_pair(12, 8));
  EXPECT_EQ(cells.size(), 5u);  // one cell a step, no detour
  EXPECT_FALSE(u->IsOutOfPlace());
  EXPECT_EQ(u->WaypointCount(), 0);
  EXPECT_EQ(u->waiting, 0);
}

}  // namespace

namespace {

TEST_F(UnitAgentWorldTest, AMoveOrderMarchesTheUnitsGroupToThePoint) {
  rig.reset();
  world->CreateClanController(c->clan);
  CUnitAgent* u = world->AttachUnitAgent(c);
  ASSERT_NE(u, nullptr);
  auto* group = dynamic_cast<CGroupAgent*>(u->Group());
  ASSERT_NE(group, nullptr);
  // The order goes to the clan agent, the group plans a route and marches.
  world->GiveOrder(1, c, nullptr, 30, 20, 0, 0x8002);
  int frames = 0;
  for (; frames < 2000 && !(c->x == 30 && c->y == 20 && group->originX == 30 && u->WaypointCount() == 0); ++frames)
    world->RunFrame();
  EXPECT_EQ(std::make_pair(int(group->originX), int(group->originY)), std::make_pair(30, 20));
  EXPECT_EQ(std::make_pair(int(c->x), int(c->y)), std::make_pair(30, 20));
  EXPECT_LT(frames, 2000);
}

}  // namespace

namespace {

// Per-frame state hashes of a march from a fresh world.
std::vector<uint32_t> MarchHashes() {
  auto world = testsupport::BuildTextWorld(OpenMap());
  CGameObject* c = PlaceWalker(*world, WorldInstall::kWalker[0][1], 8, 8, 1);
  world->CreateClanController(c->clan);
  world->AttachUnitAgent(c);
  world->GiveOrder(1, c, nullptr, 20, 14, 0, 0x8002);
  std::vector<uint32_t> hashes;
  for (int frame = 0; frame < 300; ++frame) {
    world->RunFrame();
    hashes.push_back(world->ComputeStateHash());
  }
  return hashes;
}

TEST_F(UnitAgentWorldTest, TwoMarchesGiveTheSameHashesFrameByFrame) {
  rig.reset();
  const std::vector<uint32_t> first = MarchHashes();
  EXPECT_EQ(first, MarchHashes());
  // The unit's waypoints are part of the state.
  world->CreateClanController(c->clan);
  CUnitAgent* u = world->AttachUnitAgent(c);
  const uint32_t before = world->ComputeStateHash();
  u->AppendWaypoint(9, 8, u->Mailbox());
  EXPECT_NE(world->ComputeStateHash(), before);
}

}  // namespace

namespace {

TEST_F(UnitAgentWorldTest, ALargeUnitLooksFartherForARangedSpotThanASmallOne) {
  rig.reset();
  world->CreateClanController(c->clan);
  CGameObject* large = PlaceWalker(*world, WorldInstall::kWalker[1][1], 20, 20, 1);
  CUnitAgent* small = world->AttachUnitAgent(c);
  CUnitAgent* big = world->AttachUnitAgent(large);
  ASSERT_TRUE(small && big);
  ASSERT_EQ(install.Types().GetDim(large->type), 2);
  // Strangers of another clan, each one cell beyond the small unit's ring.
  CGameObject* nearBig = CWorldBuilder(*world).Place(WorldInstall::kWalker[0][1], 22, 19, 1, 1);
  CGameObject* nearSmall = CWorldBuilder(*world).Place(WorldInstall::kWalker[0][1], 10, 7, 1, 1);
  ASSERT_TRUE(nearBig && nearSmall);
  EXPECT_FALSE(small->FindRangedSpot());
  EXPECT_EQ(small->Target(), nullptr);
  EXPECT_TRUE(big->FindRangedSpot());
  EXPECT_EQ(big->Target(), nearBig->mailbox.get());
  EXPECT_EQ(big->Stance(), 1);
}

}  // namespace
