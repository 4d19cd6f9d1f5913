// The runner's command line: what it accepts, and bad arguments giving the
// usage and exit status 2 before anything is loaded.
#include <gtest/gtest.h>

#include <sstream>

#include "tools/sim/SimRun.h"

namespace {

using Kind = sim::ParsedArguments::Kind;

// Checks the command line at two levels: the parser alone, for the values it stores and its
// defaults, and the whole entry point, for exit status and what goes to each stream. The map is
// the one argument without an option name and may stand between options, as here. The seed is the
// largest that 32 bits hold.
TEST(SimArgs, ReadsEveryOption) {
  const auto p = sim::ParseArguments(
      {"--frames", "20",           "a.ter", "--install", "inst",      "--seed", "4294967295", "--orders",
       "o.txt",    "--hash-every", "5",     "--save-at", "10",        "x.sav",  "--shot-at",  "3",
       "p.tga",    "--save-at",    "0",     "y.sav",     "--dump-at", "7",      "d.json"});
  ASSERT_EQ(p.kind, Kind::Run) << p.error;
  const sim::Options& o = p.options;
  EXPECT_EQ(o.map, "a.ter");
  EXPECT_EQ(o.install, "inst");
  EXPECT_EQ(o.frames, 20);
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_TRUE(o.seedGiven);
  EXPECT_EQ(o.orders, "o.txt");
  EXPECT_EQ(o.hashEvery, 5);
  // Repeated options add up in command-line order and are not sorted by frame: 10 stays ahead of
  // 0.
  ASSERT_EQ(o.saves.size(), 2u);
  EXPECT_EQ(o.saves[0].frame, 10);
  EXPECT_EQ(o.saves[0].path, "x.sav");
  EXPECT_EQ(o.saves[1].frame, 0);
  ASSERT_EQ(o.shots.size(), 1u);
  EXPECT_EQ(o.shots[0].frame, 3);
  EXPECT_EQ(o.shots[0].path, "p.tga");
  ASSERT_EQ(o.dumps.size(), 1u);
  EXPECT_EQ(o.dumps[0].frame, 7);
  EXPECT_EQ(o.dumps[0].path, "d.json");
}

TEST(SimArgs, DefaultsAreThoseOfTheHelp) {
  const auto p = sim::ParseArguments({"a.ter"});
  ASSERT_EQ(p.kind, Kind::Run);
  EXPECT_EQ(p.options.frames, 1000);
  EXPECT_EQ(p.options.hashEvery, 100);
  EXPECT_EQ(p.options.seed, 1u);
  // Tells the default seed 1 apart from a seed of 1 asked for by the user.
  EXPECT_FALSE(p.options.seedGiven);
  EXPECT_TRUE(p.options.install.empty());
  EXPECT_TRUE(p.options.orders.empty());
}

TEST(SimArgs, BadArgumentsGiveTheUsageAndStatusTwo) {
  // Covers a missing or second map, values missing, malformed or out of range, and an unknown
  // option. 4294967296 is one past the largest seed; a save or dump with a frame but no path is
  // refused as well.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"a.ter", "b.ter"},
      {"a.ter", "--frames"},
      {"a.ter", "--frames", "-1"},
      {"a.ter", "--frames", "12x"},
      {"a.ter", "--frames", "99999999999"},
      {"a.ter", "--hash-every", "0"},
      {"a.ter", "--seed", "-1"},
      {"a.ter", "--seed", "4294967296"},
      {"a.ter", "--save-at", "5"},
      {"a.ter", "--save-at", "five", "x.sav"},
      {"a.ter", "--shot-at", "-2", "x.tga"},
      {"a.ter", "--dump-at", "3"},
      {"a.ter", "--install"},
      {"a.ter", "--verbose"},
      {"--frames", "10"},
  };
  for (const auto& args : cases) {
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    SCOPED_TRACE(joined);
    std::ostringstream out, err;
    EXPECT_EQ(sim::Main(args, out, err), sim::kExitUsage);
    EXPECT_EQ(out.str(), "");
    // A search from the end limited to position 0 matches only a prefix, so the message has to
    // open with the program's name.
    EXPECT_EQ(err.str().rfind("orlo-sim: ", 0), 0u) << err.str();
    EXPECT_NE(err.str().find(sim::UsageText()), std::string::npos);
  }
}

// Help wins over the map given beside it: the text goes to standard output and the status is
// success.
TEST(SimArgs, HelpNamesTheResaveByteRanges) {
  std::ostringstream out, err;
  EXPECT_EQ(sim::Main({"a.ter", "--help"}, out, err), sim::kExitOk);
  EXPECT_EQ(err.str(), "");
  const std::string help = out.str();
  EXPECT_EQ(help.rfind(sim::UsageText(), 0), 0u);
  for (const auto& r : sim::ResaveDifferences()) {
    EXPECT_LE(r.first, r.last);
    // The closing newline keeps a range from matching the start of a longer one, as 4-7 would
    // match 4-70.
    EXPECT_NE(help.find("bytes " + std::to_string(r.first) + "-" + std::to_string(r.last) + "\n"), std::string::npos);
  }
  // With no ranges the loop above checks nothing, so the help must then promise an identical file.
  if (sim::ResaveDifferences().empty()) EXPECT_NE(help.find("byte for byte."), std::string::npos);
}

}  // namespace
