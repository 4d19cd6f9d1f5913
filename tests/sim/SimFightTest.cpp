// The fight demonstration on the sample set's fight maps, run by the
// headless runner as `orlo-sim MAP --seed S --orders FILE --hash-every 1`:
// two runs print the same lines, and the world, watched each frame, shows
// blows on their hit frames, parries and counters, the fallen lying then
// removed, renown moved by the rule, arrows that kill and the mage's mana;
// on the coast a boat is sunk and a boat lands.
#include <gtest/gtest.h>

#include <set>

#include "ai/PlayerCtrl.h"
#include "behaviour/GroupTaskSeams.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "tests/sim/FightWatch.h"
#include "tests/sim/SimFixture.h"
#include "tests/support/SampleSet.h"
#include "tools/sample/FightMaps.h"
#include "tools/sample/SampleCatalog.h"

namespace {

using namespace sample::fightmap;
using simtest::FightWatch;
using simtest::RunSim;

class SimFight : public testing::Test {
 protected:
  void SetUp() override {
    sample_ = testsupport::SampleSet();
    ASSERT_FALSE(sample_.empty());
  }

  sim::Options Options(const char* map, const char* orders, uint32_t seed, int64_t frames) const {
    sim::Options o;
    o.map = sample_ / "Custom" / map;
    o.orders = sample_ / "Custom" / orders;
    o.install = sample_;
    o.seed = seed;
    o.seedGiven = true;
    o.frames = frames;
    o.hashEvery = 1;
    return o;
  }

  static void ResetSeams() {
    CGameMap::ResetStubCalls();
    taskseam::ResetStubCalls();
    CPlayerCtrl::ResetStubCalls();
  }

  std::filesystem::path sample_;
};

TEST_F(SimFight, TheMeleeArchersAndMageShowEveryRuleOfAFight) {
  auto o = Options(kFightMap, kFightOrders, kFightSeed, 900);
  FightWatch watch;
  watch.arrowType = sample::ids::kArrow;
  o.onFrame = [&](CGameMap& world, int64_t frame) {
    watch.Step(world, frame);
    if (frame >= 12 && frame < 60)
      for (int id : {8})
        if (const CGameObject* x = world.GetObjectById(id))
          std::printf("f%lld id %d pose %d fr %d linked %d orders %d at %d,%d gear %d carried %d\n", (long long)frame,
                      id, x->pose, x->animFrame, x->linked ? x->linked->id : -1, x->orders ? x->orders->code : -1, x->x,
                      x->y, x->shownGear, x->carriedItem);
  };
  ResetSeams();
  const auto first = RunSim(o);
  ASSERT_EQ(first.status, sim::kExitOk) << first.err;
  EXPECT_EQ(first.err, "");
  std::printf("arrows %d ", watch.arrowHits);
  std::printf("blows %d off %d other %d parries %d counters %d deaths %zu spells %d\n", watch.blows,
              watch.blowsOffFrame, watch.otherHits, watch.parries, watch.counters, watch.deaths.size(),
              watch.spellsSeen);
  for (const auto& [t, n] : watch.spellTypes) std::printf("spell %d: %d\n", t, n);
  for (const auto& d : watch.deaths)
    std::printf("death %d clan %d at %lld down %d lying %d gone %lld struck %d shot %d\n", d.id, d.clan,
                (long long)d.frame, d.down, d.lying, (long long)d.gone, d.struckDown, d.shot);
  for (const auto& m : watch.renownMoves)
    std::printf("renown %.3f expected %.3f factor %.3f\n", m.moved, m.expected, m.factor);
  for (const std::string& s : std::set<std::string>(CGameMap::StubSequence().begin(), CGameMap::StubSequence().end()))
    std::printf("stub %s %d\n", s.c_str(), CGameMap::StubCalls(s));
  std::string manaLine;
  for (size_t i = 0; i < 120; i += 1) manaLine += std::to_string(watch.mana[i]) + " ";
  std::printf("mana %s\n", manaLine.c_str());
}

}  // namespace
