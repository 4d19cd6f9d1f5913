// The cost of a world frame with 20 groups of 8 marching in formation (the
// agents' ticks on top of the walk), against the same frame of 160 units
// walking the same way without agents (the baseline of the ratio).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "behaviour/AgentNode.h"
#include "behaviour/Formation.h"
#include "behaviour/GroupAgent.h"
#include "bench/world/HeathWorld.h"
#include "bench/world/OneCreatureType.h"
#include "data/CreatureCfgWriter.h"
#include "data/Footprint.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "world/Clan.h"
#include "world/GameMap.h"
#include "world/TileFrameLayout.h"
#include "world/TileTypes.h"
#include "world/WorldBuilder.h"

namespace {

constexpr int kGroups = 20;
constexpr int kPerGroup = 8;
constexpr int kFrames = 500;

// One fighter type (a linked category, so its units group), made once.
typedb::CreatureTypeDef FighterType() {
  typedb::CreatureTypeDef c;
  c.name = "Fighter";
  c.root = "FI";
  c.size = 1;
  c.speed = 2;
  c.ai = 1;
  return c;
}

std::unique_ptr<CGameMap> OpenWorld() {
  static const OneCreatureType types("orlo-bench-group-march", FighterType());
  types.Install();
  auto world = HeathWorld(256);
  return world;
}

// Group g stands in a block at the west edge, row 12 g, and marches east.
constexpr int RowOf(int g) { return 10 + 12 * g; }

void BM_FrameOf160WalkersWithoutAgents(benchmark::State& state) {
  auto world = OpenWorld();
  CWorldBuilder builder(*world);
  std::vector<CGameObject*> units;
  for (int g = 0; g < kGroups; ++g)
    for (int k = 0; k < kPerGroup; ++k) {
      CGameObject* o = builder.Place(1, 12 + 2 * (k % 4), RowOf(g) + 2 * (k / 4), 1 + 1, 0);
      if (!o) continue;
      world->GiveOrder(1, o, nullptr, 220 + 2 * (k % 4), RowOf(g) + 2 * (k / 4), 0, 0x8002);
      units.push_back(o);
    }
  for (auto _ : state) world->RunFrame();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kGroups * kPerGroup);
  int walking = 0;
  for (const CGameObject* o : units) walking += o->path.empty() ? 0 : 1;
  state.counters["walking at the end"] = walking;
}
BENCHMARK(BM_FrameOf160WalkersWithoutAgents)->Iterations(kFrames);

void BM_FrameOf20MarchingGroupsOf8(benchmark::State& state) {
  auto world = OpenWorld();
  CWorldBuilder builder(*world);
  std::vector<CGameObject*> leaders;
  for (int g = 0; g < kGroups; ++g) {
    CGameObject* leader = nullptr;
    for (int k = 0; k < kPerGroup; ++k) {
      CGameObject* o = builder.Place(1, 12 + 2 * (k % 4), RowOf(g) + 2 * (k / 4), 1 + 1, 0);
      if (!o) continue;
      // The clan's controller keeps the agent tree.
      if (CClan* clan = world->GetClan(0); clan && !clan->controller) world->CreateClanController(0);
      world->AttachUnitAgent(o);
      if (leader)
        world->MergeGroupInto(o, leader);
      else
        leader = o;
    }
    if (!leader) continue;
    world->GiveOrder(1, leader, nullptr, 220, RowOf(g), 0, 0x8002);
    leaders.push_back(leader);
  }
  for (auto _ : state) world->RunFrame();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kGroups * kPerGroup);
  int marching = 0, members = 0;
  for (const CGameObject* o : leaders) {
    CAgent* agent = o->mailbox ? o->mailbox->Agent() : nullptr;
    auto* group = agent ? dynamic_cast<CGroupAgent*>(agent->Parent()) : nullptr;
    if (!group) continue;
    members += group->MemberCount();
    marching += group->Formation().GetRouteIndex() >= 0 || group->Formation().IsPlanning() ? 1 : 0;
  }
  state.counters["marching at the end"] = marching;
  state.counters["members"] = members;
}
BENCHMARK(BM_FrameOf20MarchingGroupsOf8)->Iterations(kFrames);

}  // namespace
