// The orlo-sim program itself: exit statuses, its streams, and two
// processes printing the same lines.
#include <gtest/gtest.h>

#include "platform/File.h"
#include "tests/sim/SimFixture.h"
#include "tests/support/Tool.h"

namespace {

using simtest::Lines;
using simtest::SimFixture;
using testsupport::RunTool;

TEST(SimTool, ExitStatusesAndStreams) {
  SimFixture f;
  const std::string install = f.Root().string();
  const auto help = RunTool("orlo-sim", {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, sim::HelpText());

  // "ten" is not a number, so the command line itself is refused with status 2, where a run that
  // fails gives 1. The usage text may stand anywhere in the error stream, so other words beside it
  // are allowed.
  const auto usage = RunTool("orlo-sim", {f.Map().string(), "--frames", "ten"});
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.out, "");
  EXPECT_NE(usage.err.find(sim::UsageText()), std::string::npos) << usage.err;

  // The install folder is good here, so the absent map is the cause of the failure, and the single
  // error line must name it.
  const auto missing = RunTool("orlo-sim", {f.File("none.ter").string(), "--install", install});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  ASSERT_EQ(Lines(missing.err).size(), 1u) << missing.err;
  EXPECT_NE(missing.err.find(f.File("none.ter").string()), std::string::npos);

  const auto run = RunTool("orlo-sim", {f.Map().string(), "--install", install, "--frames", "2", "--hash-every", "1"});
  EXPECT_EQ(run.status, 0) << run.err;
  const auto lines = Lines(run.out);
  // The count is frames / interval + 2: here 2 / 1 + 2 = 4, with the final hash last; in the next
  // test 60 / 10 + 2 = 8.
  ASSERT_EQ(lines.size(), 4u) << run.out;
  EXPECT_EQ(lines[3].rfind("final frame 2 hash ", 0), 0u);
}

TEST(SimTool, TwoProcessesPrintTheLinesOfARunInProcess) {
  SimFixture f;
  const auto orders = f.File("orders.txt");
  ASSERT_TRUE(platform::WriteWholeFile(orders, std::string("1 0 1 -1 40 40\n1 1 1 -1 12 12  # crossing\n")));
  const std::vector<std::string> args = {
      f.Map().string(), "--install", f.Root().string(), "--frames", "60", "--orders", orders.string(),
      "--hash-every",   "10",        "--seed",          "5"};
  const auto first = RunTool("orlo-sim", args);
  const auto second = RunTool("orlo-sim", args);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(Lines(first.out).size(), 8u);
  EXPECT_EQ(first.out, second.out);
  // The library entry prints the very same lines.
  auto o = f.Options(60, 10);
  // Orders and seed must equal the --orders and --seed arguments above, or the two outputs have no
  // reason to agree.
  o.orders = orders;
  o.seed = 5;
  EXPECT_EQ(simtest::RunSim(o).out, first.out);
}

}  // namespace
