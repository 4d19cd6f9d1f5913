// Each command of a frame's batch runs the operation its sender would have
// run: a world given the packet ends like a twin given the call directly.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/world/WorkSupport.h"

namespace worktest {
namespace {

// Holds packets to the direct calls by comparing whole worlds instead of single effects. Twin
// rebuilds the fixture's world from nothing; each case takes two twins, sends a packed order to
// one, makes the matching call on the other and expects equal state hashes. The cases name objects
// by id, so Twin has to place the same objects in the same order as the fixture for those ids to
// fit. Its starting orders, stock and gear give the commands something to change.
class NetDispatchTest : public WorkWorld {
 protected:
  // The fixture's world again, object for object (ids alike).
  std::unique_ptr<CGameMap> Twin() {
    auto w = std::make_unique<CGameMap>(64, 64, 0, nullptr, nullptr);
    // Sixteen rows of sixteen tiles cover the 64 by 64 cells, at four cells to a tile side.
    EXPECT_TRUE(testsupport::PaintTerrainPicture(*w, std::vector<std::string>(16, std::string(16, '.'))));
    EXPECT_TRUE(w->BuildZones());
    CWorldBuilder b(*w);
    auto put = [&](int type, int x, int y, int clan) { b.Place(type, x, y, type <= 59 ? 1 : 153, clan); };
    put(kSawmillType, kSawmillX, kSawmillY, kPlayer);
    put(kStoreType, kStoreX, kStoreY, kPlayer);
    put(kWorkerType, 18, 26, kPlayer);
    put(kWorkerType, 26, 26, kPlayer);
    put(kFighterType, 28, 28, kPlayer);
    put(kWorkerType, 50, 50, kWeaker);
    for (int i = 0; i < 3; ++i) put(kTreeType, 8 + 4 * i, 8, CWorldBuilder::kWorldClan);
    w->GetClan(kPlayer)->PeopleLimit() = 50;
    w->GetClan(kPlayer)->AnimalCapacity() = 10;
    // Something to stop, and goats to let out.
    w->GiveOrder(1, w->GetObjectById(workers[0]->id), nullptr, 40, 40, 0, 0x8002);
    w->GetObjectById(sawmill->id)->store.creatures[kGoatType] = 2;
    w->GetObjectById(workers[1]->id)->carriedItem = kAxe;
    return w;
  }
};

TEST_F(NetDispatchTest, EachCodeRunsTheOperationItsSenderWouldHaveRun) {
  const int worker = workers[0]->id, second = workers[1]->id, mill = sawmill->id, shop = store->id,
            other = stranger->id;
  using Direct = std::function<void(CGameMap&, CGameObject * (*)(CGameMap&, int))>;
  struct Case {
    const char* what;
    OrderArgs args;
    Direct direct;
    bool seen = true;  // gear modes need a group agent, which this world has none of
  };
  auto by = [](CGameMap& w, int id) { return w.GetObjectById(id); };
  // A packet names a raw item by its slot in the type table, while the direct call takes the
  // item's id. The slot is looked up here so that the case for code 12 can pack it beside the id.
  const int wood = Types().GetRawMaterialSlot(kWood);
  const Case cases[] = {
      {"40 stop, destination kept",
       {.type = 40, .obj1 = worker},
       [&](CGameMap& w, auto f) { w.StopAndKeepDestination(f(w, worker)); }},
      {"41 a gear slot, the value in TAG",
       {.type = 41, .obj1 = second, .x = 0, .y = 0, .tag = 1},
       [&](CGameMap& w, auto f) { w.SelectGearSlot(f(w, second), 0, 1, 0x8002); }},
      {"46 a creature out of the stock toward a point",
       {.type = 46, .obj1 = mill, .x = 40, .y = 45, .x2 = kPlayer, .y2 = kGoatType},
       [&](CGameMap& w, auto f) { w.ReleaseStockedCreature(kGoatType, f(w, mill), 40, 45, 0x8002); }},
      {"a spawn has its own code",
       {.type = CGameMap::kSpawnCommand, .obj1 = worker, .obj2 = mill, .x = 30, .y = 30, .prod = kGoatType, .nbr = 255},
       [&](CGameMap& w, auto f) { w.SpawnUnitFromBuilding(f(w, worker), f(w, mill), kGoatType, 30, 30, 0x8002); }},
      {"71 the spell, then the cast",
       {.type = 71, .obj1 = worker, .obj2 = other, .prod = 5, .nbr = 255},
       [&](CGameMap& w, auto f) {
         // The packet carries only spell number 5. Running it also has to leave 706 on the caster,
         // so the direct side sets that by hand before the cast; without it the two hashes would
         // differ.
         f(w, worker)->chosenSpell = 706;
         w.ExpandCompositeOrder(71, f(w, worker), f(w, other), nullptr, -1, -1, 5, 255, 0, 0x8002);
       }},
      {"72 a gear mode",
       {.type = 72, .obj1 = worker},
       [&](CGameMap& w, auto f) { w.SetGearMode(0, f(w, worker), 1, 0x8002); },
       false},
      {"74 another",
       {.type = 74, .obj1 = worker},
       [&](CGameMap& w, auto f) { w.SetGearMode(2, f(w, worker), 1, 0x8002); },
       false},
      {"76 a mark for a player",
       {.type = 76, .obj1 = other, .x = 3, .y = 0},
       [&](CGameMap& w, auto f) { w.MarkForPlayer(f(w, other), 3, 0x8002); }},
      {"12 a group order with its raw item",
       {.type = 12, .obj1 = worker, .obj2 = mill, .obj3 = shop, .prod = kWoodId, .prodSlot = wood, .nbr = 2, .tag = 2},
       [&](CGameMap& w, auto f) { w.GiveGroupOrder(12, f(w, worker), f(w, mill), f(w, shop), kWoodId, 2, 2, 0x8002); }},
      {"48 stays a group order",
       {.type = 48, .obj1 = worker, .obj2 = mill, .prod = 7, .nbr = 1},
       [&](CGameMap& w, auto f) { w.GiveGroupOrder(48, f(w, worker), f(w, mill), nullptr, 7, 1, 0, 0x8002); }},
      {"a point but no target",
       {.type = 1, .obj1 = worker, .x = 30, .y = 44, .tag = 2},
       [&](CGameMap& w, auto f) { w.GiveOrder(1, f(w, worker), nullptr, 30, 44, 2, 0x8002); }},
      {"a target and a point",
       {.type = 19, .obj1 = worker, .obj2 = mill, .x = 21, .y = 23},
       [&](CGameMap& w, auto f) { w.GiveOrder(19, f(w, worker), f(w, mill), 21, 23, 0, 0x8002); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh pair for each case keeps the effects of one command out of the next comparison.
    std::unique_ptr<CGameMap> sent = Twin(), direct = Twin();
    const uint32_t before = sent->ComputeStateHash();
    // The twins have to agree before anything runs, or a difference afterwards could come from the
    // setup and not from the command.
    ASSERT_EQ(direct->ComputeStateHash(), before);
    EXPECT_EQ(sent->ExecuteNetOrder(PackOrder(c.args)), c.args.type);
    // The lambda captures nothing, so the unary plus turns it into the plain function pointer that
    // Direct takes. Each direct call uses it to find its objects in its own twin.
    c.direct(*direct, +by);
    EXPECT_EQ(sent->ComputeStateHash(), direct->ComputeStateHash());
    // Equal hashes alone would also pass if both sides did nothing, so the hash must have moved
    // too, except in the gear mode cases.
    if (c.seen) EXPECT_NE(sent->ComputeStateHash(), before) << "the command did something";
  }
}

}  // namespace
}  // namespace worktest
