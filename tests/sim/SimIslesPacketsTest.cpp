// `orlo-sim --net-packets` on the isles: the orders file (a move into the
// sea and attacks on a unit, no items) travels whole in packets, and the
// run prints the same lines as when the orders are given directly.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/sim/SimFixture.h"
#include "tests/support/SampleSet.h"
#include "tests/support/Tool.h"
#include "tools/sample/IslesMap.h"

namespace {

using namespace sample::isles;

TEST(SimIslesPackets, TheOrdersTravelWholeAndTheRunPrintsTheSameHashes) {
  const auto sample = testsupport::SampleSet();
  ASSERT_FALSE(sample.empty());
  // Past the raid: every order has been given. Hashing every frame would
  // double the run; two runs that part still differ within ten frames.
  const std::vector<std::string> args = {(sample / kFolder / kMap).string(),
                                         "--seed",
                                         std::to_string(kSeed),
                                         "--frames",
                                         std::to_string(kRaidAt + 100),
                                         "--orders",
                                         (sample / kFolder / kOrders).string(),
                                         "--install",
                                         sample.string(),
                                         "--hash-every",
                                         "10"};
  std::vector<std::string> packets = args;
  packets.push_back("--net-packets");
  testsupport::ToolRun runs[2];
  std::thread other([&] { runs[1] = testsupport::RunTool("orlo-sim", packets); });
  runs[0] = testsupport::RunTool("orlo-sim", args);
  other.join();
  for (const auto& r : runs) ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(runs[1].err, runs[0].err) << "an order did not travel whole";
  EXPECT_EQ(runs[1].err.find("does not travel"), std::string::npos);
  const auto a = simtest::Lines(runs[0].out), b = simtest::Lines(runs[1].out);
  ASSERT_EQ(a.size(), size_t((kRaidAt + 100) / 10 + 2));
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "the runs part at line " << i;
}

}  // namespace
