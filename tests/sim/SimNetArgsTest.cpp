// The runner's network options: what a host and a joiner accept, and the
// lines that give the usage (status 2) before anything is opened.
#include <gtest/gtest.h>

#include <sstream>

#include "tools/sim/SimRun.h"

namespace {

using Kind = sim::ParsedArguments::Kind;
using Role = sim::NetOptions::Role;

TEST(SimNetArgs, ReadsTheHostsAndTheJoinersOptions) {
  auto p = sim::ParseArguments({"a.ter", "--host", "4000", "--players", "3", "--name", "Anna", "--net-drop", "10",
                                "--net-reorder", "20", "--net-retry-ms", "30", "--net-desync-at", "300"});
  ASSERT_EQ(p.kind, Kind::Run) << p.error;
  const sim::NetOptions& n = p.options.net;
  EXPECT_EQ(n.role, Role::Host);
  EXPECT_EQ(n.port, 4000);
  EXPECT_EQ(n.players, 3);
  EXPECT_EQ(n.name, "Anna");
  EXPECT_EQ(n.dropPercent, 10);
  EXPECT_EQ(n.reorderPercent, 20);
  EXPECT_EQ(n.retryMs, 30u);
  EXPECT_EQ(n.desyncAt, 300);

  p = sim::ParseArguments({"--join", "127.0.0.1:4000", "--name", "Bert", "--install", "inst"});
  ASSERT_EQ(p.kind, Kind::Run) << p.error;
  EXPECT_EQ(p.options.net.role, Role::Join);
  EXPECT_EQ(p.options.net.hostAddress, "127.0.0.1");
  EXPECT_EQ(p.options.net.port, 4000);
  EXPECT_EQ(p.options.net.players, 2);
  EXPECT_EQ(p.options.net.retryMs, 200u);
  EXPECT_EQ(p.options.net.desyncAt, -1);
}

TEST(SimNetArgs, BadNetworkLinesGiveTheUsageAndStatusTwo) {
  const std::vector<std::vector<std::string>> bad = {
      {"a.ter", "--host", "0"},
      {"a.ter", "--host", "65536"},
      {"a.ter", "--host"},
      {"--host", "4000"},                                    // no map
      {"a.ter", "--host", "4000", "--join", "h:1"},          // both
      {"--join", "127.0.0.1", "--name", "B"},                // no port
      {"--join", ":4000", "--name", "B"},                    // no host
      {"--join", "127.0.0.1:4000"},                          // no name
      {"a.ter", "--join", "127.0.0.1:4000", "--name", "B"},  // a joiner's map is the host's
      {"--join", "h:1", "--name", "B", "--seed", "3"},       // the seed is the host's
      {"a.ter", "--host", "4000", "--players", "1"},         // a game of one
      {"a.ter", "--host", "4000", "--players", "9"},         // more rows than a lobby has
      {"a.ter", "--host", "4000", "--name", "A|B"},          // the session name's separator
      {"a.ter", "--host", "4000", "--name", "sixteen letters!"},
      {"a.ter", "--host", "4000", "--net-drop", "101"},
      {"a.ter", "--host", "4000", "--net-retry-ms", "0"},
      {"a.ter", "--net-drop", "10"},  // network options without a game
      {"a.ter", "--host", "4000", "--net-packets"},
  };
  for (const auto& args : bad) {
    std::string line;
    for (const auto& a : args) line += a + " ";
    std::ostringstream out, err;
    EXPECT_EQ(sim::Main(args, out, err), sim::kExitUsage) << line;
    EXPECT_TRUE(out.str().empty()) << line;
    EXPECT_NE(err.str().find("usage: orlo-sim"), std::string::npos) << line;
  }
}

}  // namespace
