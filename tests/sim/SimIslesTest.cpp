// The isles of the sample set (Tests\Isles.ter) as the headless runner plays
// them: two computer clans on two islands linked by sea, the player's clan
// raiding one of them, wild animals about. 20000 frames run alike twice (the
// program and a watched run side by side), and the watched run shows the
// computer clans defend, send an expedition over the sea, breed, keep
// goats and trade, the herds gather and flee, and a shark takes the player's
// swimmer. Games saved at frame 10000 and while an expedition is at sea
// load and run alike twice, and the expedition goes on after loading.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "behaviour/GroupTaskSeams.h"
#include "tests/sim/IslesWatch.h"
#include "tests/sim/SimFixture.h"
#include "tests/support/SampleSet.h"
#include "tests/support/TempDir.h"
#include "tests/support/Tool.h"

namespace {

using namespace sample::isles;
using simtest::IslesWatch;
using simtest::RunSim;

// Hashing every frame doubles a run; two runs that part still differ within
// ten frames.
constexpr int64_t kHashEvery = 10;

class SimIsles : public testing::Test {
 protected:
  void SetUp() override {
    sample_ = testsupport::SampleSet();
    ASSERT_FALSE(sample_.empty());
  }
  std::filesystem::path Map() const { return sample_ / kFolder / kMap; }
  std::filesystem::path Orders() const { return sample_ / kFolder / kOrders; }
  sim::Options Options(const std::filesystem::path& map, int64_t frames) const {
    sim::Options o;
    o.map = map;
    o.orders = Orders();
    o.install = sample_;
    o.frames = frames;
    o.hashEvery = kHashEvery;
    if (map == Map()) {
      o.seed = kSeed;
      o.seedGiven = true;
    }
    return o;
  }
  std::vector<std::string> ProgramArgs(const std::filesystem::path& map, int64_t frames) const {
    std::vector<std::string> args = {map.string(),     "--frames",        std::to_string(frames),
                                     "--orders",       Orders().string(), "--install",
                                     sample_.string(), "--hash-every",    std::to_string(kHashEvery)};
    if (map == Map()) args.insert(args.end(), {"--seed", std::to_string(kSeed)});
    return args;
  }
  // The watched run in this process beside the program's run of the same
  // options: both must print the same lines.
  void RunBeside(const sim::Options& watched, int64_t frames, const char* what) {
    testsupport::ToolRun program;
    std::thread other([&] { program = testsupport::RunTool("orlo-sim", ProgramArgs(watched.map, frames)); });
    const auto start = std::chrono::steady_clock::now();
    const auto run = RunSim(watched);
    other.join();
    std::printf("%s: %lld frames in %.1f s\n", what, static_cast<long long>(frames),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    ASSERT_EQ(run.status, sim::kExitOk) << run.err;
    ASSERT_EQ(program.status, 0) << program.err;
    const auto a = simtest::Lines(run.out), b = simtest::Lines(program.out);
    ASSERT_GE(a.size(), size_t(frames / kHashEvery + 1)) << "a hash every ten frames and the final line";
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << what << ": the runs part at line " << i;
  }
  std::filesystem::path sample_;
  testsupport::TempDir dir_;
};

TEST_F(SimIsles, TwentyThousandFramesRunAlikeTwiceAndShowEveryMilestone) {
  IslesWatch watch;
  auto o = Options(Map(), kFrames);
  o.onFrame = [&](CGameMap& world, int64_t frame) { watch.Step(world, frame); };
  CGameMap::ResetStubCalls();
  taskseam::ResetStubCalls();
  RunBeside(o, kFrames, "Isles");
  if (HasFatalFailure()) return;
  // Only the stand-ins of the interface (the group selection, the mini-map)
  // are reached; none of the computer players, animals or market.
  const std::set<std::string> allowed = {"FindSelectedInGroup", "MiniMap.ApplyFog", "MiniMap.MarkShape"};
  for (const std::string& name :
       std::set<std::string>(CGameMap::StubSequence().begin(), CGameMap::StubSequence().end()))
    EXPECT_TRUE(allowed.count(name)) << "the isles reached the stand-in " << name;
  EXPECT_EQ(taskseam::StubCalls("RemoveAgentUnits"), 0);
  EXPECT_EQ(taskseam::StubCalls("PlannerAim"), 0);

  std::printf(
      "army %lld (%d before); expedition of clan %d on clan %d (%d candidates, weaker %d): chose %lld, embarked %lld, "
      "transport %lld, ferry %lld, sailing %lld, crossed %lld, attacked %lld; young %lld / %lld; gold %lld, market "
      "%lld; herd %lld, "
      "fled %lld; swam %lld, shark %lld\n",
      (long long)watch.armyGot, watch.armyBefore, watch.expeditionClan, watch.targetClan, watch.candidates,
      int(watch.weakerChosen), (long long)watch.chose, (long long)watch.embarked, (long long)watch.transported,
      (long long)watch.ferried, (long long)watch.sailing, (long long)watch.crossed, (long long)watch.attacked,
      (long long)watch.bred, (long long)watch.penned, (long long)watch.goldMoved, (long long)watch.marketMoved,
      (long long)watch.gathered, (long long)watch.fled, (long long)watch.swam, (long long)watch.sharkTook);
  EXPECT_TRUE(watch.armyGot > kRaidAt) << "clan 1's army watch gave units to its army goal after the raid";
  EXPECT_TRUE(watch.chose >= 0) << "a computer clan chose a target for an expedition";
  EXPECT_TRUE(watch.weakerChosen) << "the expedition's target is the weaker settlement";
  EXPECT_TRUE(watch.embarked >= watch.chose && watch.embarked >= 0) << "the expedition embarked";
  EXPECT_TRUE(watch.sailing >= watch.embarked && watch.sailing >= 0) << "its transport sailed";
  EXPECT_TRUE(watch.crossed > watch.sailing && watch.sailing >= 0) << "the expedition crossed the zone link";
  EXPECT_TRUE(watch.attacked >= watch.crossed && watch.crossed >= 0) << "the expedition attacked over the sea";
  EXPECT_TRUE(watch.bred >= 0) << "a breeding house brought forth young";
  EXPECT_TRUE(watch.penned >= 0) << "a pen brought forth young";
  EXPECT_TRUE(watch.goldMoved >= 0) << "a computer clan's gold moved with a trade";
  EXPECT_TRUE(watch.marketMoved >= 0) << "the market's stocks moved";
  EXPECT_TRUE(watch.gathered >= 0) << "a deer joined its herd";
  EXPECT_TRUE(watch.fled >= 0) << "a deer fled a stranger";
  EXPECT_TRUE(watch.swam >= kSwimAt) << "the swimmer went into the sea";
  EXPECT_TRUE(watch.sharkTook > watch.swam && watch.swam >= 0) << "a shark took the swimmer";
}

// Saved at frame 10000 and at the first frame an expedition is at sea:
// from each, the program and a watched run print the same lines, and from
// the second the expedition goes on (its people land over the sea).
TEST_F(SimIsles, GamesSavedAtTenThousandAndAtSeaRunAlikeAndTheExpeditionGoesOn) {
  const auto at10000 = dir_.path() / "isles-10000.sav", atSea = dir_.path() / "isles-sea.sav";
  IslesWatch watch;
  int64_t seaFrame = -1;
  auto saving = Options(Map(), kFrames);
  saving.saves = {{kSavedAt, at10000}};
  saving.onFrame = [&](CGameMap& world, int64_t frame) {
    watch.Step(world, frame);
    if (seaFrame < 0 && watch.sailing == frame) {
      seaFrame = frame;
      ASSERT_EQ(world.SaveMap(atSea.string().c_str()), kMapFileOk);
    }
  };
  // Only the games written count here: few hashes. The run goes to the
  // end: an expedition may sail after frame 10000.
  saving.hashEvery = 1000;
  const auto first = RunSim(saving);
  ASSERT_EQ(first.status, sim::kExitOk) << first.err;

  RunBeside(Options(at10000, 1000), 1000, "from frame 10000");
  ASSERT_GE(seaFrame, 0) << "no expedition went to sea";
  IslesWatch after;
  auto fromSea = Options(atSea, 2000);
  fromSea.onFrame = [&](CGameMap& world, int64_t frame) { after.Step(world, frame); };
  RunBeside(fromSea, 2000, "from the sea");
  // The watch starts from the loaded game: the expedition it finds is the
  // one at sea.
  EXPECT_GE(after.crossed, seaFrame) << "the expedition did not land over the sea after loading";
}

}  // namespace
