// The islands with seasons of 3000 frames: at the change every controller is
// made anew from its clan's stream. The computer clan's block keeps its
// values with deadlines the same frames away, its own record comes back
// byte for byte, its settlements are filed again where they were; two runs
// print the same lines.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "ai/AiLinks.h"
#include "ai/PlayerCtrl.h"
#include "tests/sim/SimFixture.h"
#include "tests/support/SampleSet.h"
#include "tools/sample/IslandsMap.h"
#include "world/Clan.h"

namespace {

using namespace sample::islands;
using simtest::RunSim;

// What a rebuild must carry over, read from a computer clan's controller.
struct Carried {
  std::vector<int32_t> deadlines;  // each as frames from the block's tick
  std::vector<float> settings;
  std::vector<uint8_t> ownRecord;
  std::vector<std::pair<int, int>> centres;

  static Carried Of(const CComputerPlayer& c) {
    Carried k;
    const CAiParams& p = c.Params();
    auto away = [&](int32_t d) { k.deadlines.push_back(d - p.tick); };
    for (int32_t d : p.rawDeadline) away(d);
    for (int32_t d : p.lateDeadline) away(d);
    for (int32_t d : p.buildingDeadline) away(d);
    away(p.creatureDeadline);
    away(p.livestockDeadline);
    k.settings.assign(p.clanWeight.begin(), p.clanWeight.end());
    for (float f : {p.aggression, p.overseasPreference, p.spareRatio, p.ratioA, p.ratioB}) k.settings.push_back(f);
    c.WriteOwnRecord(k.ownRecord);
    for (CAiSettlement* s : c.GetSettlementList()) {
      int x = 0, y = 0;
      AiLink_SettlementCentre(s, &x, &y);
      k.centres.emplace_back(x, y);
    }
    return k;
  }
};

TEST(SimIslandsSeason, ControllersAreRebuiltFromTheirStreamsAtTheChange) {
  const auto sample = testsupport::SampleSet();
  ASSERT_FALSE(sample.empty());
  sim::Options o;
  o.map = sample / kTestFolder / kSeasonMap;
  o.orders = sample / "Custom" / kOrders;
  o.install = sample;
  o.seed = kSeed;
  o.seedGiven = true;
  o.frames = kSeasonFrames + 200;
  o.hashEvery = 10;
  const auto plain = RunSim(o);
  ASSERT_EQ(plain.status, sim::kExitOk) << plain.err;

  // The season change rebuilds the controllers; the new one may take the
  // old one's address, so the change is what tells.
  bool seen = false;
  int season = 0;
  Carried before;
  int rebuilds = 0;
  o.onFrame = [&](CGameMap& world, int64_t frame) {
    const CClan* clan = world.GetClan(kComputer);
    const auto* c = clan ? dynamic_cast<const CComputerPlayer*>(clan->controller.get()) : nullptr;
    if (!c) return;
    if (seen && world.GetSeason() != season) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      ++rebuilds;
      const Carried after = Carried::Of(*c);
      EXPECT_EQ(after.deadlines, before.deadlines);
      EXPECT_EQ(after.settings, before.settings);
      EXPECT_EQ(after.ownRecord, before.ownRecord);
      EXPECT_EQ(after.centres, before.centres) << "the settlements were not filed again where they were";
    }
    seen = true;
    season = world.GetSeason();
    before = Carried::Of(*c);
  };
  const auto watched = RunSim(o);
  EXPECT_EQ(watched.out, plain.out) << "the watch changed the run, or two runs differ";
  EXPECT_GE(rebuilds, 1) << "no season change rebuilt the controllers";
}

}  // namespace
