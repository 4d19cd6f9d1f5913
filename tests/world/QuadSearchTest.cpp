// Quadtree searches against a scan of every object, on seeded random worlds,
// and when a season's set of trees is reused or built again.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <random>
#include <set>

#include "data/TypeTable.h"
#include "tests/support/ResourceWorld.h"
#include "world/GameMap.h"
#include "world/WorldBuilder.h"
#include "world/Zones.h"

using testsupport::ResourceTypes;

namespace {
// Compares the quadtree searches for raw material sources with a plain scan of every object, and
// follows when the trees are built. Slot3 and Slot2 restate which result slot an object belongs
// to, and ForEachSource feeds them from the id table. Distances are compared, not objects, so
// sources equally near cannot cause a failure. The trees are built by the first search that needs
// them and kept per season until an object enters or leaves play or changes zone. kNone means that
// a slot is empty, and it is larger than any distance on these maps.
constexpr int kNone = 0x10000;

// The slot an object takes in the three-slot search and its value there.
std::pair<int, int> Slot3(CGameMap& w, const CGameObject* o, int x, int y) {
  const CTypeTable& types = *TypeTable_Instance();
  const int v = std::abs(x - o->x) + std::abs(y - o->y);
  int step = 0;
  types.FindRawMaterialStep(o->type, o->pose, step);
  // Slot 1 takes sources with work left that are not waiting on a timer, and only there is the
  // distance scaled by condition. The rest go to slot 2 when they stand at their raw material
  // step, otherwise to slot 3.
  if (types.GetRemainingWork(o->type, o->secondBar) != 0 && !types.StepHasTimer(o->type, o->pose))
    return {0, CGameMap::ScaleByCondition(o, v)};
  (void)w;
  return {step == o->pose ? 1 : 2, v};
}

// The two-slot search's slot (-1 for an object it passes over).
std::pair<int, int> Slot2(const CGameObject* o, int x, int y) {
  const CTypeTable& types = *TypeTable_Instance();
  const int v = std::abs(x - o->x) + std::abs(y - o->y);
  int step = 0;
  types.FindRawMaterialStep(o->type, o->pose, step);
  // A source at its raw material step counts as ready however much work is left. Away from that
  // step only a spent one is kept, and one with work left gets -1.
  if (step == o->pose) return {0, v};
  return {types.GetRemainingWork(o->type, o->secondBar) == 0 ? 1 : -1, v};
}

// Every object of the category in the zone that the clan sees.
template <class Visit>
void ForEachSource(CGameMap& w, int category, int zone, int clan, const Visit& visit) {
  for (int id = 0; id < 4096; ++id) {
    CGameObject* o = w.GetObjectById(id);
    // Dying objects stay in the id table until they are deleted, so they must be passed over here
    // by their flag.
    if (o && !(o->stateFlags & kObjDying) && o->zone == zone && w.GetQuadCategory(o) == category &&
        w.IsVisibleToClan(o, clan))
      visit(o);
  }
}

class QuadSearchTest : public ::testing::Test {
 protected:
  CGameObject* Put(int type, int x, int y, int pose, int progress = 0) {
    CGameObject* o = CWorldBuilder(*world).Place(type, x, y, pose, CWorldBuilder::kWorldClan);
    if (!o) return nullptr;
    if (o->pose != pose) world->SetObjectPose(o, pose);  // sources start at 153
    // secondBar counts the work already done, so 0 is an untouched source and 255 one with nothing
    // left.
    o->secondBar = uint8_t(progress);
    return o;
  }
  int ZoneAt(int x, int y) const { return Zone_GetZoneOfCell(world->Zones(), x, y); }

  ResourceTypes types;
  std::unique_ptr<CGameMap> world;
};
}  // namespace

// Random sources on one cell each: the trees answer what a scan of every
// object answers. Slot 1 always; slots 2 and 3 where slot 1 is empty (they
// are what the callers use then).
TEST_F(QuadSearchTest, AnswersEqualAScanOfEveryObject) {
  struct World {
    uint32_t seed;
    int width, height, sources;
    bool spent;  // no source has work left: slot 1 stays empty
    bool fog;    // the top rows unexplored
  };
  const World worlds[] = {
      {1, 128, 128, 300, false, false},
      {2, 128, 64, 200, false, true},
      {3, 128, 128, 400, true, false},
      {4, 64, 128, 150, true, true},
  };
  const int kTypes[] = {ResourceTypes::kTree, ResourceTypes::kRock, ResourceTypes::kBush, ResourceTypes::kTimedTree,
                        ResourceTypes::kManagedTree};
  ASSERT_TRUE(types.Types().IsLifeReservoir(ResourceTypes::kManagedTree)) << "conditions by life as well";
  for (const World& wd : worlds) {
    SCOPED_TRACE(wd.seed);
    // The last argument is the tile column of a strip two tiles wide that divides the land. With 4
    // cells to a tile, 14 puts it at x 56 to 63. On the world 64 wide that is the right edge, so
    // only one side remains.
    world = ResourceTypes::MakeWorld(wd.width, wd.height, 14);
    std::mt19937 rng(wd.seed);
    // The remainder is taken unsigned, because a negative int would give an index below 0. The
    // result runs from 0 to n - 1.
    auto pick = [&](int n) { return int(rng() % uint32_t(n)); };
    std::set<std::pair<int, int>> used;
    for (int i = 0; i < wd.sources; ++i) {
      const int cx = pick(wd.width / 4), cy = pick(wd.height / 4);
      // Leaves out the dividing strip and any tile already used, so a world may hold fewer sources
      // than its row asks for.
      if ((cx == 14 || cx == 15) || !used.insert({cx, cy}).second) continue;
      const int progress = wd.spent ? 255 : pick(256);
      // A tile is 4 by 4 cells: cx 5 with an offset of 3 gives x 23. The poses run from 153 to
      // 155, so sources both at and away from their raw material step occur.
      CGameObject* o = Put(kTypes[pick(5)], cx * 4 + pick(4), cy * 4 + pick(4), 153 + pick(3), progress);
      ASSERT_NE(o, nullptr);
      o->life = uint8_t(1 + pick(255));
    }
    if (wd.fog)
      for (int ty = 0; ty < 6; ++ty)
        for (int tx = 0; tx < wd.width / 4; ++tx) world->SetTileWord(tx, ty, world->GetTileWord(tx, ty) & ~0x8000u);
    for (int q = 0; q < 60; ++q) {
      const int x = pick(wd.width), y = pick(wd.height), zone = ZoneAt(x, y);
      for (int category : {ResourceTypes::kWoodCategory, ResourceTypes::kFoodCategory, ResourceTypes::kStoneCategory}) {
        std::array<int, 3> scan3{kNone, kNone, kNone};
        std::array<int, 2> scan2{kNone, kNone};
        int work = 0, total = 0;
        // Half the side of the counting square, from 8 to 47 cells.
        const int h = 8 + pick(40);
        ForEachSource(*world, category, zone, 0, [&](CGameObject* o) {
          const auto [s3, v3] = Slot3(*world, o, x, y);
          scan3[size_t(s3)] = std::min(scan3[size_t(s3)], v3);
          const auto [s2, v2] = Slot2(o, x, y);
          if (s2 >= 0) scan2[size_t(s2)] = std::min(scan2[size_t(s2)], v2);
        });
        // The square count has its own loop because it ignores what the clan can see. The square
        // includes its lower edge and leaves out its upper one: x 50 with h 10 covers 40 to 59.
        for (int id = 0; id < 4096; ++id)
          if (CGameObject* o = world->GetObjectById(id); o && o->zone == zone &&
                                                         world->GetQuadCategory(o) == category && o->x >= x - h &&
                                                         o->x < x + h && o->y >= y - h && o->y < y + h) {
            total += TypeTable_Instance()->GetTotalRawWork(o->type);
            // A source waiting on its timer adds to the full total but not to the work that can be
            // done now.
            if (!TypeTable_Instance()->StepHasTimer(o->type, o->pose))
              work += TypeTable_Instance()->GetRemainingWork(o->type, o->secondBar);
          }
        CGameObject* found[3] = {};
        world->FindNearestTarget3(category, x, y, 0, zone, &found[0], &found[1], &found[2]);
        for (int s = 0; s < 3; ++s) {
          if (s > 0 && scan3[0] != kNone) break;
          // The search returns an object, so its value is worked out again by the scan's own rule
          // before the two are compared.
          const int value = found[s] ? Slot3(*world, found[s], x, y).second : kNone;
          EXPECT_EQ(value, scan3[size_t(s)])
              << "slot " << s + 1 << " of category " << category << " from " << x << "," << y;
        }
        CGameObject* ready = nullptr;
        CGameObject* spent = nullptr;
        world->FindNearestTarget(category, x, y, 0, zone, &ready, &spent);
        EXPECT_EQ(ready ? Slot2(ready, x, y).second : kNone, scan2[0]);
        if (scan2[0] == kNone) EXPECT_EQ(spent ? Slot2(spent, x, y).second : kNone, scan2[1]);
        // The last argument chooses the sum: 0 for the full work of each source, 1 for the work
        // remaining.
        EXPECT_EQ(world->CountTargetsInSquare(category, x, y, h, zone, 0), total);
        EXPECT_EQ(world->CountTargetsInSquare(category, x, y, h, zone, 1), work);
      }
    }
  }
}

TEST_F(QuadSearchTest, EdgeCases) {
  world = ResourceTypes::MakeWorld(64, 64, -1);
  const int zone = ZoneAt(8, 8);
  CGameObject* tree = Put(ResourceTypes::kTree, 40, 40, 153);
  ASSERT_NE(tree, nullptr);
  CGameObject* slots[3] = {};
  // A category without objects, and zones that are none.
  struct Case {
    int category, zone;
    bool found;
  };
  for (const Case& c :
       {Case{ResourceTypes::kStoneCategory, zone, false}, Case{ResourceTypes::kWoodCategory, 0, false},
        Case{ResourceTypes::kWoodCategory, -3, false}, Case{ResourceTypes::kWoodCategory, 0xFFFF, false},
        Case{ResourceTypes::kWoodCategory, 99, false}, Case{ResourceTypes::kWoodCategory, zone, true},
        Case{15, zone, false}}) {
    EXPECT_EQ(world->FindNearestTarget3(c.category, 8, 8, 0, c.zone, &slots[0], &slots[1], &slots[2]), c.found ? 1 : 0)
        << c.category << " in " << c.zone;
    // 20 is the full raw work of one tree.
    EXPECT_EQ(world->CountTargetsInSquare(c.category, 40, 40, 8, c.zone, 0), c.found ? 20 : 0);
  }
  // The condition scales slot 1: 255 gives v >> 4, 0 gives v.
  struct Scale {
    int condition, value, scaled;
  };
  // The expected values fit v * (16 - condition / 16) / 16 in whole numbers: condition 255 gives
  // 100 * 1 / 16 = 6, and 16 gives 32 * 15 / 16 = 30. A source worked on for longer therefore
  // counts as nearer.
  for (const Scale& s : {Scale{0, 100, 100}, Scale{255, 100, 6}, Scale{128, 64, 32}, Scale{16, 32, 30}}) {
    tree->secondBar = uint8_t(s.condition);
    EXPECT_EQ(CGameMap::ScaleByCondition(tree, s.value), s.scaled) << s.condition;
  }
  // A spent source waiting on its timer is never slot 1, at its step or not.
  CGameObject* timed = Put(ResourceTypes::kTimedTree, 10, 10, 154);
  // The scaling cases left 16 here, so the tree is set back to untouched. It is 64 away from the
  // query point and the timed one only 4, yet the tree must take slot 1.
  tree->secondBar = 0;
  world->FindNearestTarget3(ResourceTypes::kWoodCategory, 8, 8, 0, zone, &slots[0], &slots[1], &slots[2]);
  EXPECT_EQ(slots[0], tree);
  EXPECT_EQ(slots[1], timed);
  // More than 16 sources on one cell: the cell is a leaf that keeps 16.
  for (int i = 0; i < 20; ++i) Put(ResourceTypes::kRock, 24 + (i & 3), 24 + (i >> 3), 153);
  CGameObject* rock = nullptr;
  world->FindNearestTarget(ResourceTypes::kStoneCategory, 0, 0, 0, zone, &rock, nullptr);
  EXPECT_EQ(rock, nullptr) << "rocks at their tool step are not ready";
  // A null pointer may be passed for a slot the caller does not want.
  world->FindNearestTarget3(ResourceTypes::kStoneCategory, 24, 24, 0, zone, &rock, nullptr, nullptr);
  ASSERT_NE(rock, nullptr);
  // The four rocks beyond the leaf's 16 are missing from the sum as well.
  EXPECT_EQ(world->CountTargetsInSquare(ResourceTypes::kStoneCategory, 24, 24, 8, zone, 0),
            16 * ResourceTypes::kRockWork);
}

TEST_F(QuadSearchTest, FreshSetsAreReusedAndStaleOnesBuiltAgain) {
  // Two land zones: west of x 24, east of x 32.
  world = ResourceTypes::MakeWorld(64, 64, 6);
  const int east = ZoneAt(40, 40);
  ASSERT_NE(east, ZoneAt(8, 8));
  CGameObject* far = Put(ResourceTypes::kTree, 56, 56, 153);
  auto nearest = [&] {
    CGameObject* found = nullptr;
    world->FindNearestTarget3(ResourceTypes::kWoodCategory, 40, 40, 0, east, &found, nullptr, nullptr);
    return found;
  };
  EXPECT_FALSE(world->IsQuadSetFresh(0));
  EXPECT_EQ(nearest(), far);
  EXPECT_TRUE(world->IsQuadSetFresh(0));
  EXPECT_EQ(nearest(), far);
  EXPECT_EQ(world->QuadBuildCount(), 1) << "a fresh set is searched again";
  // A source entering play: the next search sees it.
  CGameObject* near = Put(ResourceTypes::kTree, 44, 44, 153);
  // Placing the object only makes the set stale. The build waits for the next search, which is why
  // the count rises after that.
  EXPECT_FALSE(world->IsQuadSetFresh(0));
  EXPECT_EQ(nearest(), near);
  EXPECT_EQ(world->QuadBuildCount(), 2);
  // The other season builds its own set; coming back reuses the fresh one.
  world->SetSeason(1);
  // The new tree is 8 away from the query point and the far one 32.
  EXPECT_EQ(nearest(), near);
  EXPECT_EQ(world->QuadBuildCount(), 3);
  world->SetSeason(0);
  EXPECT_EQ(nearest(), near);
  EXPECT_EQ(world->QuadBuildCount(), 3);
  // Leaving play makes both seasons' sets stale.
  world->BeginObjectRemoval(near);
  EXPECT_FALSE(world->IsQuadSetFresh(0));
  EXPECT_FALSE(world->IsQuadSetFresh(1));
  EXPECT_EQ(nearest(), far);
  world->SetSeason(1);
  EXPECT_EQ(nearest(), far);
  // Each season had to build once more after the removal, which takes the count from 3 to 5.
  EXPECT_EQ(world->QuadBuildCount(), 5);
  // A zone assigned again: the same one keeps the sets, another one does not.
  world->RefreshObjectZone(far);
  EXPECT_TRUE(world->IsQuadSetFresh(1));
  // The object leaves its cell before its coordinates change and is placed again afterwards. The
  // fine position has 16 units to a cell, so both pairs must be set together.
  world->MarkObjectRemoved(far);
  far->x = far->y = 8;
  far->fineX = far->fineY = 8 * 16;
  world->PlaceObjectInCell(far);
  EXPECT_FALSE(world->IsQuadSetFresh(0));
  EXPECT_FALSE(world->IsQuadSetFresh(1));
  // The tree now stands in the west zone, so a search of the east finds nothing. It still builds
  // the set again, and that is the sixth build.
  EXPECT_EQ(nearest(), nullptr);
  world->FreeQuadTrees();
  EXPECT_FALSE(world->IsQuadSetFresh(1));
  world->SetSeason(0);
  // Neither freeing the trees nor changing the season builds anything, so the count stays at 6.
  EXPECT_EQ(world->QuadBuildCount(), 6);
}

TEST_F(QuadSearchTest, ZoneSearchKeepsPointsWithTheAskedResourcesAndASite) {
  world = ResourceTypes::MakeWorld(512, 256, -1);
  // Wood around (256, 128) and (384, 128); stone only near (384, 128).
  for (int i = 0; i < 6; ++i) {
    Put(ResourceTypes::kTree, 240 + 4 * i, 100, 153);
    Put(ResourceTypes::kTree, 370 + 4 * i, 100, 153);
  }
  Put(ResourceTypes::kRock, 400, 150, 153);
  struct Case {
    int mask;
    std::vector<std::pair<int, int>> sites;
  };
  // The sites lie 64 apart, and each needs every asked category within 64 cells. The rock at x 400
  // is 16 from 384 and 48 from 448 but 80 from 320, so asking for stone as well leaves two sites.
  const Case cases[] = {
      {1 << ResourceTypes::kWoodCategory, {{192, 128}, {256, 128}, {320, 128}, {384, 128}, {448, 128}}},
      {(1 << ResourceTypes::kWoodCategory) | (1 << ResourceTypes::kStoneCategory), {{384, 128}, {448, 128}}},
      {1 << ResourceTypes::kFoodCategory, {}},
  };
  for (const Case& c : cases) {
    std::vector<CGameMap::CZoneSiteCandidate> list;
    EXPECT_EQ(world->SearchZonesForTargets(32, 32, c.mask, &list), int(c.sites.size())) << c.mask;
    std::vector<std::pair<int, int>> sites;
    for (const auto& k : list) sites.emplace_back(k.x, k.y);
    EXPECT_EQ(sites, c.sites) << c.mask;
  }
  std::vector<CGameMap::CZoneSiteCandidate> list;
  world->SearchZonesForTargets(32, 32, 1, &list);
  ASSERT_FALSE(list.empty());
  // The square around x 192 ends before 256, so the fifth tree, at exactly 256, is not counted.
  EXPECT_EQ(list[0].totals[ResourceTypes::kWoodCategory], 4 * 20) << "the trees at x 240 to 252";
}

// A game saved and loaded again builds the trees the running game searches:
// both answer alike, object for object.
TEST_F(QuadSearchTest, ALoadedGameSearchesAsTheRunningOne) {
  world = ResourceTypes::MakeWorld(128, 128, 14);
  std::mt19937 rng(11);
  auto pick = [&](int n) { return int(rng() % uint32_t(n)); };
  std::vector<CGameObject*> placed;
  // x stays below 56, where the dividing strip begins, so all the sources are on the west side.
  for (int i = 0; i < 150; ++i)
    if (CGameObject* o =
            Put(pick(2) ? ResourceTypes::kTree : ResourceTypes::kRock, pick(56), pick(128), 153, pick(256)))
      placed.push_back(o);
  auto answers = [&](CGameMap& w) {
    std::vector<int> ids;
    // The generator is seeded anew in each call, so both worlds are asked the same questions.
    std::mt19937 queries(5);
    for (int q = 0; q < 40; ++q) {
      const int x = int(queries() % 56), y = int(queries() % 128);
      CGameObject* slots[3] = {};
      w.FindNearestTarget3(ResourceTypes::kStoneCategory, x, y, 0, Zone_GetZoneOfCell(w.Zones(), x, y), &slots[0],
                           &slots[1], &slots[2]);
      // Ids are kept because pointers differ between the worlds, and -1 for an empty slot keeps
      // the two lists in step.
      for (CGameObject* s : slots) ids.push_back(s ? s->id : -1);
    }
    return ids;
  };
  // The answers are dropped. The call is there to build the trees, so that the changes below
  // happen to a set already in use.
  answers(*world);
  // The running game changes after its trees were built.
  for (int i = 0; i < 20; ++i) world->SetObjectPose(placed[size_t(pick(int(placed.size())))], 154);
  world->BeginObjectRemoval(placed[3]);
  world->DeleteExpiredObjects();
  // A removed object is deleted only at a later frame, so the clock moves on before the second
  // deletion.
  world->SetFrameCounter(world->FrameCounter() + 5);
  world->DeleteExpiredObjects();
  const std::vector<int> running = answers(*world);
  testsupport::TempDir dir;
  const auto path = dir.path() / "Quad.ter";
  ASSERT_EQ(world->SaveMap(path.string().c_str()), 0);
  // The world starts at 32 by 32 and must take its real size from the file, since the queries
  // reach y 127.
  CGameMap loaded(32, 32, 0, nullptr, nullptr, 3);
  ASSERT_EQ(loaded.LoadMap(path.string().c_str()), 0) << loaded.LoadError();
  // The search passes over sources the clan cannot see, so the map is revealed to keep fog from
  // changing the answers.
  loaded.RevealWholeMap();
  EXPECT_EQ(answers(loaded), running);
}
