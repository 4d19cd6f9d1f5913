// `orlo-sim --net-packets`: every order of the file travels as a 16-byte
// packet and is carried out from it; the sample maps' demonstrations print
// the same lines as when their orders are given directly.
#include <gtest/gtest.h>

#include "platform/File.h"
#include "tests/sim/SimFixture.h"
#include "tests/support/SampleSet.h"
#include "tools/sample/FightMaps.h"
#include "tools/sample/IslandsMap.h"
#include "tools/sample/WorkMaps.h"

namespace {

using simtest::RunSim;

TEST(SimNetPacketsArgs, TheOptionTakesNoValue) {
  const auto p = sim::ParseArguments({"Map.ter", "--net-packets", "--frames", "5"});
  ASSERT_EQ(p.kind, sim::ParsedArguments::Kind::Run) << p.error;
  EXPECT_TRUE(p.options.netPackets);
  EXPECT_EQ(p.options.frames, 5);
  EXPECT_FALSE(sim::ParseArguments({"Map.ter"}).options.netPackets);
  EXPECT_NE(sim::UsageText().find("[--net-packets]"), std::string::npos);
}

TEST(SimNetPacketsArgs, AnItemThatIsNoRawMaterialTravelsWithoutIt) {
  simtest::SimFixture f;
  const auto orders = f.File("orders.txt");
  // A group order (12) from the building to the building, item 900: no raw
  // material the fixture's types know.
  ASSERT_TRUE(platform::WriteWholeFile(orders, std::string("1 0 12 3 3 900\n1 1 1 -1 30 30\n")));
  auto o = f.Options(4);
  o.orders = orders;
  o.netPackets = true;
  const auto r = RunSim(o);
  EXPECT_EQ(r.status, sim::kExitOk) << r.err;
  EXPECT_NE(r.err.find(":1: frame 1: item 900 does not travel in a packet"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find(":2:"), std::string::npos) << "the move travels whole";
}

struct Demo {
  const char* map;
  const char* orders;
  uint32_t seed;
  int64_t frames;
};

// The demonstration's lines with its orders given directly and from packets.
void ExpectAlike(const Demo& d) {
  const auto sample = testsupport::SampleSet();
  ASSERT_FALSE(sample.empty());
  sim::Options o;
  o.map = sample / "Custom" / d.map;
  o.orders = sample / "Custom" / d.orders;
  o.install = sample;
  o.seed = d.seed;
  o.seedGiven = true;
  o.frames = d.frames;
  o.hashEvery = 1;
  const auto direct = RunSim(o);
  o.netPackets = true;
  const auto packets = RunSim(o);
  ASSERT_EQ(direct.status, sim::kExitOk) << direct.err;
  ASSERT_EQ(packets.status, sim::kExitOk) << packets.err;
  EXPECT_EQ(packets.err, direct.err);
  EXPECT_EQ(packets.out, direct.out);
}

// Work: orders with targets (fell, work inside, build, subdue).
TEST(SimNetPackets, TheWorkMapRunsAlikeFromPackets) {
  using namespace sample::workmap;
  ExpectAlike({kWorkMap, kWorkOrders, kWorkSeed, 700});
}

// Fight: attacks on a target, then moves to a point at frame 600.
TEST(SimNetPackets, TheFightMapRunsAlikeFromPackets) {
  using namespace sample::fightmap;
  ExpectAlike({kFightMap, kFightOrders, kFightSeed, 700});
}

// Islands: the computer clan works beside the player's felling orders.
TEST(SimNetPackets, TheIslandsMapRunsAlikeFromPackets) {
  using namespace sample::islands;
  ExpectAlike({kMap, kOrders, kSeed, 1300});
}

}  // namespace
