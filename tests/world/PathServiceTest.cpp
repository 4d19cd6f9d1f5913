/*
 * Checks how the world answers path requests, from painted terrain to the bytes in an object.
 * ReplanMove searches for one object at once, while ReserveTarget files a request that
 * RunObjectTimers serves from the head of the queue. The requests share one finder, so a suspended
 * search holds up those behind it, and settings such as the cost threshold outlast a search.
 * Single-player worlds spread a long search over several calls; network worlds finish it in one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/Clock.h"
#include "tests/support/TerrainPicture.h"
#include "tests/world/PathMaze.h"
#include "tests/world/WorldFixture.h"
#include "world/Zones.h"

using testsupport::WorldInstall;

namespace {
// Handing this session to the world is what makes it a network game here. It reports the local
// player as host and answers an order with 1 without carrying it out.
struct FakeSession : IWorldSession {
  uint32_t PlayerFlags(int) const override { return 0; }
  int PlayerId(int) const override { return 0; }
  bool IsHost() const override { return true; }
  int SendOrder(int, CGameObject*, CGameObject*, CGameObject*, int, int, int, int, int, int, int, int) override {
    return 1;
  }
};

// Sea bars that leave a gap at alternate ends: from the top left to the
// bottom left is a long way round.
const std::vector<std::string>& Winding() {
  // A character covers 4 x 4 units of the 64 x 64 map. The bar in row 2 is sea at y = 8 to 11 with
  // its gap at x = 56 to 63; the next, at y = 20, opens at x = 0 to 7.
  static const std::vector<std::string> rows = {
      "................", "................", "~~~~~~~~~~~~~~..", "................",
      "................", "..~~~~~~~~~~~~~~", "................", "................",
      "~~~~~~~~~~~~~~..", "................", "................", "..~~~~~~~~~~~~~~",
      "................", "................", "................", "................",
  };
  return rows;
}

// Land in the west, sea in the middle, land in the east.
const std::vector<std::string>& TwoShores() {
  static const std::vector<std::string> rows(16, "........~~~~....");
  return rows;
}
}  // namespace

class PathServiceTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    previousClock_ = platform::InstallClock(&clock_);  // the service's deadline never passes
  }
  void TearDown() override {
    // The world belongs to the base fixture, whose members are destroyed after this class's own.
    // It has to go here, while the session and clock it uses still exist.
    world.reset();
    platform::InstallClock(previousClock_);
  }
  void MakeNetworkWorld() {
    // This replaces the fixture's world and its objects, so call it before Paint and Walker;
    // pointers taken earlier no longer hold.
    world = std::make_unique<CGameMap>(64, 64, 0, nullptr, &session_);
    CGameMap::ResetStubCalls();
  }
  void Paint(const std::vector<std::string>& rows) { ASSERT_TRUE(testsupport::PaintTerrainPicture(*world, rows)); }
  CGameObject* Walker(int x, int y, int destX, int destY, int clan = 0) {
    CGameObject* o = CWorldBuilder(*world).Place(WorldInstall::kSmallCreature, x, y, 1, clan);
    // ASSERT_NE would not compile in a function that returns a value, hence the plain check and
    // the null return.
    EXPECT_NE(o, nullptr);
    if (!o) return nullptr;
    o->destX = static_cast<uint16_t>(destX);
    o->destY = static_cast<uint16_t>(destY);
    return o;
  }
  // Visits the path from the object's position; the last place it reaches.
  static MazePoint PathEnd(const CGameObject* o) { return FollowPath({o->x, o->y}, o->path).back(); }

  platform::ManualClock clock_;
  platform::Clock* previousClock_ = nullptr;
  FakeSession session_;
};

TEST_F(PathServiceTest, ReplanningGivesTheObjectItsPath) {
  Paint(Winding());
  CGameObject* o = Walker(8, 4, 20, 4);
  o->stateFlags |= kObjTurnCw;
  EXPECT_EQ(world->ReplanMove(o, 1, 0, 1), 0);
  // From x = 8 to 20 is twelve steps of one unit. The step index starts at 11, the last byte,
  // because a path is walked from its end down to index 0.
  ASSERT_EQ(o->path.size(), 12u);
  EXPECT_EQ(o->pathStep, 11);
  EXPECT_EQ(o->path[0], 0x81);
  EXPECT_EQ(PathEnd(o), (MazePoint{20, 4}));
  EXPECT_EQ(o->destX, 20);
  EXPECT_EQ(o->destY, 4);
  EXPECT_NE(o->selection & kSelPathDone, 0);
  EXPECT_EQ(o->stateFlags & (kObjTurnCw | kObjTurnCcw), 0);
  EXPECT_EQ(o->stateFlags & kObjOffGrid, 0);    // back on the grid after the search
  EXPECT_EQ(world->ReplanMove(o, 1, 0, 1), 3);  // answered already
}

TEST_F(PathServiceTest, ObjectsThatCannotSearchAreRefused) {
  Paint(Winding());
  struct Case {
    const char* name;
    void (*prepare)(CGameObject*);
  };
  const Case cases[] = {
      {"no destination, in the water",
       [](CGameObject* o) {
         o->destX = o->destY = 0xFFFF;
         o->stateFlags |= 0x1000;
       }},
      {"dead", [](CGameObject* o) { o->life = 0; }},
      {"answered", [](CGameObject* o) { o->selection |= kSelPathDone; }},
      {"off the grid", [](CGameObject* o) { o->stateFlags |= kObjOffGrid; }},
      {"dying", [](CGameObject* o) { o->stateFlags |= kObjDying; }},
  };
  for (const Case& c : cases) {
    CGameObject* o = Walker(8, 4, 20, 4);
    c.prepare(o);
    EXPECT_EQ(world->ReplanMove(o, 1, 0, 1), 3) << c.name;
    EXPECT_TRUE(o->path.empty()) << c.name;
    // The first letter of the name picks the case: 'n' has no destination to keep, and 'o' below
    // was off the grid beforehand. A new or renamed case must not start with either by chance.
    if (c.name[0] != 'n') EXPECT_EQ(o->destX, 20) << c.name;
    EXPECT_FALSE(world->PathFinder().Searching()) << c.name;
    EXPECT_EQ(o->stateFlags & kObjOffGrid, c.name[0] == 'o' ? kObjOffGrid : 0) << c.name;
  }
}

TEST_F(PathServiceTest, LocalRequestsGoFirstOnlyInSinglePlayer) {
  world->SetLocalPlayerClan(0);
  CGameObject* other = Walker(4, 4, 8, 8, 1);
  CGameObject* mine = Walker(6, 4, 8, 8, 0);
  EXPECT_EQ(world->ReserveTarget(other, 0, 0), 1);
  EXPECT_EQ(world->ReserveTarget(mine, 0, 0), 1);
  EXPECT_EQ(world->PathRequests().Head()->object, mine);

  MakeNetworkWorld();
  other = Walker(4, 4, 8, 8, 1);
  mine = Walker(6, 4, 8, 8, 0);
  world->ReserveTarget(other, 0, 0);
  world->ReserveTarget(mine, 0, 0);
  // Network machines have to serve requests in the same order, so the clan played on this one must
  // not count.
  EXPECT_EQ(world->PathRequests().Head()->object, other);  // filing order, whoever plays here
}

TEST_F(PathServiceTest, ALongSearchEndsOnTheThirdCallAndTheRequestsBehindWait) {
  Paint(Winding());
  CGameObject* far = Walker(2, 2, 30, 26);  // three runs of 250 steps
  CGameObject* near = Walker(20, 4, 24, 4);
  world->ReserveTarget(far, 0, 0);
  world->ReserveTarget(near, 0, 0);
  ASSERT_EQ(world->PathRequests().Head()->object, near);  // same clan: the newer goes first
  world->RunObjectTimers();                               // serves `near`, then starts `far`
  EXPECT_FALSE(near->path.empty());
  EXPECT_TRUE(far->path.empty());
  CGameObject* late = Walker(30, 4, 34, 4);
  world->ReserveTarget(late, 0, 0);  // files behind the search under way
  ASSERT_NE(world->PathRequests().Head()->next, nullptr);
  EXPECT_EQ(world->PathRequests().Head()->next->object, late);

  // The second run of `far` stops short again. A suspended search keeps the head of the queue, so
  // `late` goes without an answer although its way is only four units long.
  world->RunObjectTimers();
  EXPECT_TRUE(far->path.empty());
  EXPECT_TRUE(late->path.empty());
  EXPECT_EQ(world->PathFinder().State(), CPathFinder::kSuspended);
  // The third run finishes `far`, and the same call goes on to serve `late`.
  world->RunObjectTimers();
  ASSERT_FALSE(far->path.empty());
  EXPECT_EQ(PathEnd(far), (MazePoint{30, 26}));
  EXPECT_FALSE(late->path.empty());
  EXPECT_EQ(world->PathRequests().Count(), 0);
  EXPECT_EQ(far->pathRequest, nullptr);
}

TEST_F(PathServiceTest, NetworkGamesFinishEverySearchInOneCall) {
  MakeNetworkWorld();
  Paint(Winding());
  CGameObject* far = Walker(2, 2, 2, 58);
  CGameObject* near = Walker(20, 4, 24, 4);
  world->ReserveTarget(far, 0, 0);
  world->ReserveTarget(near, 0, 0);
  world->RunObjectTimers();
  ASSERT_FALSE(far->path.empty());
  EXPECT_EQ(PathEnd(far), (MazePoint{2, 58}));
  EXPECT_FALSE(near->path.empty());
  EXPECT_EQ(world->PathRequests().Count(), 0);
}

TEST_F(PathServiceTest, RemovingTheRequestUnderSearchDropsTheSearch) {
  Paint(Winding());
  CGameObject* far = Walker(2, 2, 2, 58);
  CGameObject* next = Walker(20, 4, 24, 4);
  world->ReserveTarget(far, 0, 0);
  world->RunObjectTimers();
  world->ReserveTarget(next, 0, 0);  // behind the search under way
  ASSERT_TRUE(world->PathFinder().Searching());
  EXPECT_EQ(world->PathFinder().Requester(), far);
  // The finder remembers its requester by pointer. If the search outlived the object, the next
  // call would go on for an object that is gone.
  world->DeleteObject(far, 1);  // takes its request, and the search, with it
  EXPECT_FALSE(world->PathFinder().Searching());
  ASSERT_EQ(world->PathRequests().Count(), 1);
  world->RunObjectTimers();
  EXPECT_FALSE(next->path.empty());
}

TEST_F(PathServiceTest, EveryCreatureInTheWaterMayLeaveIt) {
  // The selection is this machine's: it must not decide who gets out.
  Paint(TwoShores());
  for (uint8_t selection : {uint8_t(0), uint8_t(kSelSelected | kSelSeveral)}) {
    CGameObject* swimmer = Walker(40, 20, 20, 20);
    swimmer->stateFlags |= 0x1000;  // swimming
    swimmer->selection = selection;
    EXPECT_EQ(world->ReplanMove(swimmer, 1, 0, 1), 0) << int(selection);
    ASSERT_FALSE(swimmer->path.empty()) << int(selection);
    EXPECT_EQ(PathEnd(swimmer), (MazePoint{20, 20}));
    // A swimmer's search runs with another threshold. It must be put back afterwards, or the next
    // walker on land could cross the sea as well.
    EXPECT_EQ(world->PathFinder().CostThreshold(), CPathFinder::kDefaultThreshold);
  }
}

TEST_F(PathServiceTest, AWalkerOnLandNeverCrossesTheSea) {
  MakeNetworkWorld();  // one run to the end
  Paint(TwoShores());
  world->PathFinder().SetCostThreshold(14);  // as a dropped swimmer's search leaves it
  CGameObject* o = Walker(8, 8, 56, 8);
  o->stateFlags |= 0x1000;  // just out of the water: only the ground cost holds it back
  EXPECT_EQ(world->ReplanMove(o, 1, 0, 1), 0);
  ASSERT_FALSE(o->path.empty());
  EXPECT_EQ(PathEnd(o), (MazePoint{31, 8}));  // the nearest shore
  // The destination is rewritten to the place the path reaches, 31 instead of 56, so the object
  // does not keep a goal it cannot get to.
  EXPECT_EQ(o->destX, 31);
}

TEST_F(PathServiceTest, NoPathLeavesNoDestination) {
  Paint(TwoShores());
  ASSERT_TRUE(world->BuildZones());
  CGameObject* o = Walker(8, 8, 56, 8);
  o->path = {1, 2, 3};
  o->pathStep = 2;
  EXPECT_EQ(world->ApplyPath(o, {}), 3);
  EXPECT_TRUE(o->path.empty());
  EXPECT_EQ(o->pathStep, 0xFFFF);
  EXPECT_EQ(o->destX, 0xFFFF);
  EXPECT_EQ(o->destY, 0xFFFF);
  // Having no path is an answer too: the request counts as done, and 0xFFFF stands for no step and
  // no destination.
  EXPECT_NE(o->selection & kSelPathDone, 0);
}

TEST_F(PathServiceTest, ANewPathKeepsTheStepUnderWay) {
  struct Case {
    int pose;
    uint16_t oldIndex;
    CPathFinder::Path expected;
    int index;
  };
  // The step under way is kept by adding its old byte after the new ones, since the last byte is
  // walked first. In the first case 0x42 follows {0x83, 0x81} and the index becomes 2 instead of
  // 1. Poses 16 and 17 lie on either side of the limit, and index 0xFFFF means there is no old
  // byte to keep.
  const Case cases[] = {
      {9 + 1, 1, {0x83, 0x81, 0x42}, 2},  // walking: the old byte at index 1 stays first
      {16, 0, {0x83, 0x81, 0x41}, 2},     // the last walking pose
      {1 + 1, 1, {0x83, 0x81}, 1},        // standing: the new path alone
      {17, 1, {0x83, 0x81}, 1},           // not a walking pose
      {10, 0xFFFF, {0x83, 0x81}, 1},      // walking without a path index
  };
  for (const Case& c : cases) {
    CGameObject* o = Walker(8, 8, 20, 8);
    o->pose = static_cast<uint16_t>(c.pose);
    o->path = {0x41, 0x42, 0x43};
    o->pathStep = c.oldIndex;
    world->CopyPathBytes(o, {0x83, 0x81}, 1);
    EXPECT_EQ(o->path, c.expected) << c.pose;
    EXPECT_EQ(o->pathStep, c.index) << c.pose;
  }
}

TEST_F(PathServiceTest, ABlockedWalkerIsQueuedAgainWithItsDestination) {
  CGameObject* o = Walker(8, 8, 20, 8);
  o->motionByte = 0x41;
  EXPECT_EQ(world->StopAndKeepDestination(o), 0);
  EXPECT_EQ(o->destX, 20);
  EXPECT_EQ(o->destY, 8);
  // The low bit of 0x41 is cleared and 0x40 stays.
  EXPECT_EQ(o->motionByte, 0x40);
  ASSERT_NE(o->pathRequest, nullptr);
  EXPECT_EQ(o->pathRequest->flags, 128);
}

TEST_F(PathServiceTest, TargetsAreLimitedToTheStartsZone) {
  Paint(TwoShores());
  ASSERT_TRUE(world->BuildZones());
  struct Case {
    int tx, ty, kind, search, answer, outX, outY;
  };
  // Land ends at x = 31 and begins again at x = 48. A refused target, answer 0, keeps its
  // coordinates, while one that is pulled back is changed in place. Kind 2 also stands on (x + 1,
  // y + 1), so 31 would put a foot on the sea at 32 and it stops at 30.
  const Case cases[] = {
      {20, 8, 1, 1, 1, 20, 8},          // same zone
      {56, 8, 8, 0, 1, 56, 8},          // boats are not limited
      {0xFFFF, 8, 1, 1, 0, 0xFFFF, 8},  // no destination
      {56, 8, 1, 0, 0, 56, 8},          // other zone, no search
      {56, 8, 1, 1, 1, 31, 8},          // pulled back to the shore
      {56, 8, 2, 1, 1, 30, 8},          // both feet on the shore
  };
  for (const Case& c : cases) {
    int x = c.tx, y = c.ty;
    EXPECT_EQ(world->LimitTargetToZone(8, 8, &x, &y, c.kind, c.search), c.answer) << c.tx << " " << c.kind;
    EXPECT_EQ(x, c.outX) << c.tx << " " << c.kind;
    EXPECT_EQ(y, c.outY) << c.tx << " " << c.kind;
  }
  const int west = Zone_GetZoneOfCell(world->Zones(), 8, 8);
  EXPECT_EQ(world->IsCellInZone(8, 8, west), 1);
  EXPECT_EQ(world->IsCellInZone(40, 8, west), 0);  // open water
}

TEST_F(PathServiceTest, FreeingTheWorldDropsPendingRequestsFirst) {
  Paint(Winding());
  CGameObject* far = Walker(2, 2, 2, 58);
  world->ReserveTarget(far, 0, 0);
  world->RunObjectTimers();  // a search under way
  world->ReserveTarget(Walker(20, 4, 24, 4), 0, 0);
  // One request is under search and one still waits, so freeing has to deal with both while their
  // objects exist.
  ASSERT_EQ(world->PathRequests().Count(), 2);
  world->FreeWorld();
  EXPECT_EQ(world->PathRequests().Count(), 0);
  EXPECT_FALSE(world->PathFinder().Searching());
}

TEST_F(PathServiceTest, ALargeWalkerKeepsBothFeetOnLand) {
  MakeNetworkWorld();  // one run to the end
  Paint(TwoShores());
  CGameObject* o = CWorldBuilder(*world).Place(WorldInstall::kLargeCreature, 8, 8, 1, 0);
  ASSERT_NE(o, nullptr);
  o->destX = 31;  // one foot would stand in the sea
  o->destY = 20;
  world->ReserveTarget(o, 0, 0);
  world->RunObjectTimers();
  ASSERT_FALSE(o->path.empty());
  EXPECT_EQ(PathEnd(o), (MazePoint{30, 20}));
  // The end place alone would not show a foot in the water on the way, so the path is replayed
  // from where the creature was placed and both feet are tested at each step.
  for (const MazePoint& p : FollowPath({8, 8}, o->path)) {
    EXPECT_TRUE(world->IsUnitWalkable(p.x, p.y)) << p.x << "," << p.y;
    EXPECT_TRUE(world->IsUnitWalkable(p.x + 1, p.y + 1)) << p.x << "," << p.y;
  }
}
