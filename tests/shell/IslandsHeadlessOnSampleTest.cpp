// The game headless on the sample islands, 5000 frames on the virtual
// clock with no one at the controls: the computer clan raises a sawmill and
// saws planks, so it ends with more buildings and more planks than it began
// with; a second run shows the same world hashes frame for frame.
#include <gtest/gtest.h>

#include <vector>

#include "data/TypeTable.h"
#include "tests/shell/GameShellSupport.h"
#include "tests/support/SampleSet.h"
#include "tools/sample/IslandsMap.h"
#include "tools/sample/SampleCatalog.h"
#include "world/Clan.h"
#include "world/GameMap.h"

namespace {

using namespace sample::islands;
using shelltest::ShellHarness;

constexpr uint32_t kFrames = 5000;
constexpr uint32_t kHashEvery = 50;

struct Holdings {
  int buildings = 0;
  int planks = 0;
};

Holdings Count(CGameMap& world) {
  Holdings h;
  const CClan* clan = world.GetClan(kComputer);
  const CTypeTable* types = TypeTable_Instance();
  if (!clan || !types) return h;
  const int slot = types->GetRawMaterialSlot(sample::ids::kPlanksItem);
  for (const ClanListNode* n = clan->buildings.Head(); n; n = n->next) {
    const CGameObject* b = n->object;
    if (!b) continue;
    ++h.buildings;
    if (b->HasStore() && slot >= 0 && size_t(slot) < b->store.counts[1].size())
      h.planks += b->store.counts[1][size_t(slot)];
  }
  return h;
}

struct Played {
  Holdings start, end;
  std::vector<uint32_t> hashes;  // every kHashEvery frames
};

Played Play() {
  Played run;
  shelltest::HarnessOptions o;
  o.resolution = 1;
  o.map = (testsupport::SampleSet() / "Custom" / kMap).string();
  ShellHarness h(o);
  if (!shelltest::StartOnMap(h)) {
    ADD_FAILURE() << "the islands do not start";
    return run;
  }
  CGameMap& world = *h.World();
  CGameState& state = *h.State();
  run.start = Count(world);
  // One frame a pass: the clock moves a little more than a frame's period.
  const uint32_t step = state.framePeriod + 1;
  const uint32_t first = state.frameCounter;
  while (state.frameCounter - first < kFrames) {
    const uint32_t now = state.frameCounter;
    if (!h.PumpUntil([&] { return state.frameCounter > now; }, 10, step)) {
      ADD_FAILURE() << "the game stopped at frame " << now;
      return run;
    }
    if ((state.frameCounter - first) % kHashEvery == 0) run.hashes.push_back(world.ComputeStateHash());
  }
  run.end = Count(world);
  return run;
}

TEST(IslandsHeadlessOnSample, TheComputerClanBuildsAndSawsAndTwoRunsHashAlike) {
  const Played a = Play();
  ASSERT_EQ(a.hashes.size(), kFrames / kHashEvery);
  EXPECT_GT(a.end.buildings, a.start.buildings) << "the computer clan built nothing";
  EXPECT_GT(a.end.planks, a.start.planks) << "no planks were sawn";

  const Played b = Play();
  ASSERT_EQ(b.hashes.size(), a.hashes.size());
  for (size_t i = 0; i < a.hashes.size(); ++i)
    ASSERT_EQ(a.hashes[i], b.hashes[i]) << "the runs part by frame " << (i + 1) * kHashEvery;
}

}  // namespace
