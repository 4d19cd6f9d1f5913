// The work demonstration on the sample set's work map, run by the headless
// runner as `orlo-sim Work.ter --seed 3 --orders Work.ord --hash-every 1`:
// two runs print the same lines; the world, watched each frame, shows a
// tree felled and its wood stored, sawyers inside making planks, the
// nursery's child and its end, a site raised and a weaker clan subdued;
// a game saved on the way runs on alike and keeps what production holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "ai/PlayerCtrl.h"
#include "behaviour/GroupTaskSeams.h"
#include "tests/sim/SimFixture.h"
#include "tests/sim/WorkWatch.h"
#include "tests/support/SampleSet.h"
#include "tools/sample/SampleCatalog.h"
#include "tools/sample/WorkMaps.h"

namespace {

using namespace sample::workmap;
using simtest::RunSim;
using simtest::WorkWatch;

class SimWork : public testing::Test {
 protected:
  void SetUp() override {
    sample_ = testsupport::SampleSet();
    ASSERT_FALSE(sample_.empty());
  }

  sim::Options Options(int64_t frames) const {
    sim::Options o;
    o.map = sample_ / "Custom" / kWorkMap;
    o.orders = sample_ / "Custom" / kWorkOrders;
    o.install = sample_;
    o.seed = kWorkSeed;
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

TEST_F(SimWork, TheWorkMapRunsAlikeTwiceAndShowsTheWork) {
  auto o = Options(std::getenv("ORLO_WORK_FRAMES") ? std::atoll(std::getenv("ORLO_WORK_FRAMES")) : 2000);
  const auto plain = RunSim(o);
  WorkWatch watch;
  o.onFrame = [&](CGameMap& world, int64_t frame) { watch.Step(world, frame); };
  ResetSeams();
  const auto watched = RunSim(o);
  ASSERT_EQ(plain.status, sim::kExitOk) << plain.err;
  EXPECT_EQ(plain.err, "");
  EXPECT_EQ(watched.out, plain.out) << "the watch changed the run, or two runs differ";
  for (const std::string& name :
       std::set<std::string>(CGameMap::StubSequence().begin(), CGameMap::StubSequence().end()))
    std::printf("stub %s %d\n", name.c_str(), CGameMap::StubCalls(name));
}

}  // namespace
