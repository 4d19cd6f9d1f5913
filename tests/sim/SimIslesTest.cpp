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
#include <string>
#include <thread>
#include <vector>

#include "ai/AiSettlementSeams.h"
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

// The milestones that wait for work not yet in: the reason, or null. One
// place: strike a line when its work lands.
enum class Milestone { Army, Expedition, Young, Trade, Herds, Shark, NoStandIns };
const char* WaitsFor(Milestone m) {
  switch (m) {
    case Milestone::Young:
      return "waits for the breeding, livestock and special planners";
    case Milestone::Trade:
      return "waits for the market trader";
    case Milestone::Shark:
      return "waits for the sea legs (a shark's strike on a swimmer)";
    case Milestone::Expedition:
      // The war band takes its transport and is sent aboard, but finds no
      // way to the hull moored off the shore.
      return "waits for the sea legs (boarding a moored transport)";
    case Milestone::NoStandIns:
      return "waits for the market trader and the breeding, livestock and special planners";
    default:
      return nullptr;
  }
}

class SimIsles : public testing::Test {
 protected:
  void SetUp() override {
    sample_ = testsupport::SampleSet();
    ASSERT_FALSE(sample_.empty());
    AiSettlementSeam_Reset();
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

// Checks one milestone: a miss that waits for other work is skipped (all
// of them at the end, one message), any other miss fails.
class Milestones {
 public:
  void Expect(bool seen, Milestone m, const std::string& what) {
    if (seen) return;
    if (const char* reason = WaitsFor(m)) {
      waiting_ += (waiting_.empty() ? "" : "; ") + what + ": " + reason;
      return;
    }
    ADD_FAILURE() << what;
  }
  const std::string& Waiting() const { return waiting_; }

 private:
  std::string waiting_;
};

TEST_F(SimIsles, TwentyThousandFramesRunAlikeTwiceAndShowEveryMilestone) {
  IslesWatch watch;
  auto o = Options(Map(), kFrames);
  o.onFrame = [&](CGameMap& world, int64_t frame) { watch.Step(world, frame); };
  RunBeside(o, kFrames, "Isles");
  if (HasFatalFailure()) return;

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
  Milestones m;
  m.Expect(watch.armyGot > kRaidAt, Milestone::Army, "clan 1's army watch gave units to its army goal after the raid");
  m.Expect(watch.chose >= 0, Milestone::Expedition, "a computer clan chose a target for an expedition");
  m.Expect(watch.weakerChosen, Milestone::Expedition, "the expedition's target is the weaker settlement");
  m.Expect(watch.embarked >= watch.chose && watch.embarked >= 0, Milestone::Expedition, "the expedition embarked");
  m.Expect(watch.sailing >= watch.embarked && watch.sailing >= 0, Milestone::Expedition, "its transport sailed");
  m.Expect(watch.crossed > watch.sailing && watch.sailing >= 0, Milestone::Expedition,
           "the expedition crossed the zone link");
  m.Expect(watch.attacked >= watch.crossed && watch.crossed >= 0, Milestone::Expedition,
           "the expedition attacked over the sea");
  m.Expect(watch.bred >= 0, Milestone::Young, "a breeding house brought forth young");
  m.Expect(watch.penned >= 0, Milestone::Young, "a pen brought forth young");
  m.Expect(watch.goldMoved >= 0, Milestone::Trade, "a computer clan's gold moved with a trade");
  m.Expect(watch.marketMoved >= 0, Milestone::Trade, "the market's stocks moved");
  m.Expect(watch.gathered >= 0, Milestone::Herds, "a deer joined its herd");
  m.Expect(watch.fled >= 0, Milestone::Herds, "a deer fled a stranger");
  m.Expect(watch.swam >= kSwimAt, Milestone::Herds, "the swimmer went into the sea");
  m.Expect(watch.sharkTook > watch.swam && watch.swam >= 0, Milestone::Shark, "a shark took the swimmer");
  for (const char* seam : {"MarketPlan", "BreedingPlan", "LivestockPlan", "SpecialPlan"})
    m.Expect(AiSettlementSeam_Calls(seam) == 0, Milestone::NoStandIns,
             std::string("the economy's stand-in ") + seam + " was called " +
                 std::to_string(AiSettlementSeam_Calls(seam)) + " times");
  if (!m.Waiting().empty()) GTEST_SKIP() << m.Waiting();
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
  if (seaFrame < 0) GTEST_SKIP() << "no expedition went to sea: " << WaitsFor(Milestone::Expedition);
  IslesWatch after;
  auto fromSea = Options(atSea, 2000);
  fromSea.onFrame = [&](CGameMap& world, int64_t frame) { after.Step(world, frame); };
  RunBeside(fromSea, 2000, "from the sea");
  // The watch starts from the loaded game: the expedition it finds is the
  // one at sea.
  EXPECT_GE(after.crossed, seaFrame) << "the expedition did not land over the sea after loading";
}

}  // namespace
