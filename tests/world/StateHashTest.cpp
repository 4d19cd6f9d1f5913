/*
 * Checks that the state hash follows the simulated state and ignores what belongs to one machine's
 * view. Both tables work alike: a base hash is taken from a demo world, then each row changes a
 * newly built world in one way and compares. The first table lists changes that must alter the
 * hash, the second those that must not, so a field added to the hash or kept out of it belongs in
 * one of them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "tests/world/DemoWorld.h"
#include "world/OccupancyGrid.h"
#include "world/Zones.h"

namespace {
// The install is a member, so it outlives the worlds a test builds in its body and they all use
// the same one.
struct HashTest : ::testing::Test {
  testsupport::WorldInstall install;
};
}  // namespace

TEST_F(HashTest, OneWorldBuiltTwiceGivesOneHash) {
  uint32_t first = 0;
  {
    // The inner scope frees this world before the next ones are built, so anything left over in
    // the process that leaked into the hash would show as a difference.
    auto a = demo::Build();
    ASSERT_NE(a, nullptr);
    first = a->ComputeStateHash();
  }
  // After the first world was freed in this process.
  auto b = demo::Build();
  auto c = demo::Build();
  EXPECT_EQ(b->ComputeStateHash(), first);
  EXPECT_EQ(c->ComputeStateHash(), first);
  std::ostringstream db, dc;
  b->DumpState(db);
  c->DumpState(dc);
  // The hashes only tell that two worlds differ; comparing the dumps as text also shows where.
  EXPECT_EQ(db.str(), dc.str());
  EXPECT_NE(demo::Build(8)->ComputeStateHash(), first);  // another seed
}

TEST_F(HashTest, EachCoveredFieldChangesTheHash) {
  using Change = std::function<void(CGameMap&)>;
  // Each row runs on a world of its own, so changes do not add up and the order of rows does not
  // matter. The name is printed when a row fails.
  const std::pair<const char*, Change> cases[] = {
      {"frame", [](CGameMap& w) { w.StepFrame(); }},
      {"generator", [](CGameMap& w) { w.SyncRandom(1); }},
      {"season clock", [](CGameMap& w) { w.SeasonClock()[2] = 5; }},
      {"market", [](CGameMap& w) { w.Market()[3].stock++; }},
      {"clan gold", [](CGameMap& w) { w.GetClan(0)->gold = 9; }},
      {"clan relation", [](CGameMap& w) { w.GetClan(0)->relations->At(3)->flags = 3; }},
      {"clan total", [](CGameMap& w) { (*w.GetClan(0)->resourceTotals)[2] = 1; }},
      {"clan member order",
       [](CGameMap& w) {
         // Objects 0 and 1 are taken out and pushed back, so the clan keeps the same members and
         // only their order can differ. The hash must therefore follow the list order and not just
         // the set.
         CClan* c = w.GetClan(0);
         CGameObject* o = w.GetObjectById(0);
         c->allMembers.Remove(o, true);
         c->allMembers.Push(o);
         CGameObject* o1 = w.GetObjectById(1);
         c->allMembers.Remove(o1, true);
         c->allMembers.Push(o1);
       }},
      {"pose", [](CGameMap& w) { w.GetObjectById(1)->pose = 7; }},
      {"position", [](CGameMap& w) { w.GetObjectById(1)->fineX++; }},
      {"order", [](CGameMap& w) { w.GetObjectById(1)->orders = new COrderNode; }},
      {"path", [](CGameMap& w) { w.GetObjectById(1)->path = {3}; }},
      {"store", [](CGameMap& w) { w.GetObjectById(3)->store.creatures[1] = 1; }},
      {"crew", [](CGameMap& w) { w.GetObjectById(3)->AddPassenger(w.GetObjectById(0)); }},
      {"life", [](CGameMap& w) { w.GetObjectById(4)->life = 3; }},
      {"cell", [](CGameMap& w) { w.MarkObjectRemoved(w.GetObjectById(4)); }},
      {"occupancy", [](CGameMap& w) { w.AddBuildingAt(40, 40, 2); }},
      {"tile", [](CGameMap& w) { w.SetTileWord(0, 0, 3); }},
  };
  const uint32_t base = demo::Build()->ComputeStateHash();
  for (const auto& [name, change] : cases) {
    auto w = demo::Build();
    change(*w);
    EXPECT_NE(w->ComputeStateHash(), base) << name;
    // Order nodes are the world's to free.
    for (int id = 0; id < 6; ++id)
      if (CGameObject* o = w->GetObjectById(id)) {
        // The next pointer is read before the node is deleted, and the loop leaves orders null, so
        // no freed node stays linked.
        while (o->orders) {
          COrderNode* n = o->orders->next;
          delete o->orders;
          o->orders = n;
        }
        // Undoes the crew row, which put object 0 aboard object 3, before the world is destroyed.
        o->passengers.clear();
      }
  }
}

TEST_F(HashTest, MachineLocalFieldsDoNotChangeTheHash) {
  using Change = std::function<void(CGameMap&)>;
  // Some rows touch a field that is hashed in part. Setting the relation's flags to 3 changes the
  // hash in the table above, yet adding 0x80 to the same flags must not. Likewise a tile word of 3
  // counts, but bit 15 and the value 5 placed from bit 16 up do not.
  const std::pair<const char*, Change> cases[] = {
      {"selection bits", [](CGameMap& w) { w.GetObjectById(1)->selection |= kSelSelected | kSelSeveral | kSelGroup; }},
      {"select", [](CGameMap& w) { w.SelectObject(w.GetObjectById(1)); }},
      {"view phase", [](CGameMap& w) { w.GetObjectById(1)->stateFlags |= 0x60; }},
      {"sound guard", [](CGameMap& w) { w.GetObjectById(1)->soundGuard = 1; }},
      {"last seen", [](CGameMap& w) { w.GetObjectById(3)->lastSeenPose = 160; }},
      {"marker frame", [](CGameMap& w) { w.GetObjectById(1)->markerFrame = 4; }},
      {"watch bit", [](CGameMap& w) { w.GetClan(0)->relations->At(3)->flags |= 0x80; }},
      {"change grid", [](CGameMap& w) { w.MarkChange(0, 7); }},
      {"fog bits", [](CGameMap& w) { w.SetTileWord(2, 2, w.GetTileWord(2, 2) | 0x8000u | (5u << 16)); }},
      {"cache", [](CGameMap& w) { w.SpriteCache().Find(1, 1, 0, true)->uses = 4; }},
  };
  const uint32_t base = demo::Build()->ComputeStateHash();
  for (const auto& [name, change] : cases) {
    auto w = demo::Build();
    change(*w);
    EXPECT_EQ(w->ComputeStateHash(), base) << name;
  }
}
