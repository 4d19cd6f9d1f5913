// orlo-sim as the machines of one network game on 127.0.0.1, on the sample
// set's four-clan map: every process prints the same hash lines, with
// orders from each player, under lost and reordered frame messages, when a
// client or the host dies, and the exits of a full game and of a desync.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

#include "platform/ChildProcess.h"
#include "tests/sim/SimFixture.h"
#include "tests/support/SampleSet.h"
#include "tests/support/Tool.h"
#include "world/MapFile.h"

namespace {

using simtest::Lines;

constexpr const char* kMapName = "Wyke.ter";
const char* const kNames[] = {"Anna", "Bert", "Carl", "Dora"};

std::string RandomPort() {
  std::random_device rd;
  return std::to_string(20000 + rd() % 30000);
}

// Each player's creatures walk to one another's places every 250 frames.
std::string OrdersFor(const std::filesystem::path& map, int clan, int frames) {
  MapFileData data;
  std::string error;
  if (ReadMapFile(map, &data, &error) != kMapFileOk) return {};
  std::vector<const MapCommonRecord*> mine;
  for (const MapCommonRecord& o : data.objects)
    if (o.type >= 0 && o.type <= 59 && o.clan == clan) mine.push_back(&o);
  std::string text = "# frame object code target x y\n";
  for (int frame = 3, turn = 1; frame < frames; frame += 250, ++turn)
    for (size_t i = 0; i < mine.size(); ++i) {
      const MapCommonRecord& goal = *mine[(i + static_cast<size_t>(turn)) % mine.size()];
      text += std::to_string(frame) + " " + std::to_string(mine[i]->id) + " 1 -1 " + std::to_string(goal.x) + " " +
              std::to_string(goal.y) + "\n";
    }
  return text;
}

class SimNet : public testing::Test {
 protected:
  void SetUp() override {
    set_ = testsupport::SampleSet();
    ASSERT_FALSE(set_.empty());
    map_ = set_ / "Custom" / kMapName;
    port_ = RandomPort();
  }

  std::string Orders(int clan, int frames, const std::string& more = "") {
    const auto path = dir_ / ("clan" + std::to_string(clan) + ".txt");
    EXPECT_TRUE(platform::WriteWholeFile(path, OrdersFor(map_, clan, frames) + more));
    return path.string();
  }
  std::vector<std::string> Host(int players, int frames, std::vector<std::string> more = {}) {
    std::vector<std::string> a = {map_.string(), "--install", set_.string(),           "--host",
                                  port_,         "--players", std::to_string(players), "--name",
                                  kNames[0],     "--frames",  std::to_string(frames),  "--hash-every",
                                  hashEvery_,    "--orders",  Orders(0, frames)};
    a.insert(a.end(), more.begin(), more.end());
    return a;
  }
  std::vector<std::string> Client(int row, int frames, std::vector<std::string> more = {}) {
    std::vector<std::string> a = {"--join",       "127.0.0.1:" + port_, "--name",   kNames[row],
                                  "--install",    set_.string(),        "--frames", std::to_string(frames),
                                  "--hash-every", hashEvery_,           "--orders", Orders(row, frames)};
    a.insert(a.end(), more.begin(), more.end());
    return a;
  }

  // Runs the processes side by side; the client i joins after client i - 1
  // has, so rows follow the list.
  std::vector<testsupport::ToolRun> RunAll(const std::vector<std::vector<std::string>>& args) {
    std::vector<testsupport::ToolRun> runs(args.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < args.size(); ++i) {
      threads.emplace_back([&, i] { runs[i] = testsupport::RunTool("orlo-sim", args[i]); });
      std::this_thread::sleep_for(std::chrono::milliseconds(i == 0 ? 100 : 400));
    }
    for (auto& t : threads) t.join();
    return runs;
  }

  void ExpectAlike(int clients);

  std::filesystem::path set_, map_;
  std::string port_;
  // Lines of every frame, or of every fourth: the frames whose hashes the
  // host compares anyway, which keeps the longest games quick.
  std::string hashEvery_ = "1";
  testsupport::TempDir dir_;
};

// The frame lines of a run, up to and including `last`.
std::vector<std::string> FrameLines(const std::string& out, int last) {
  std::vector<std::string> lines;
  for (const std::string& l : Lines(out)) {
    if (l.rfind("frame ", 0) != 0) continue;
    if (std::stoi(l.substr(6)) > last) break;
    lines.push_back(l);
  }
  return lines;
}

// Host and `clients` clients, 2000 frames with orders from each.
void SimNet::ExpectAlike(int clients) {
  std::vector<std::vector<std::string>> args = {Host(clients + 1, 2000)};
  for (int c = 1; c <= clients; ++c) args.push_back(Client(c, 2000));
  const auto runs = RunAll(args);
  for (const auto& r : runs) {
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("refused"), std::string::npos) << r.err;
  }
  EXPECT_EQ(Lines(runs[0].out).size(), hashEvery_ == "1" ? 2002u : 502u);
  for (size_t i = 1; i < runs.size(); ++i) EXPECT_EQ(runs[i].out, runs[0].out);
}

TEST_F(SimNet, HostAndOneClientPrintTheSameLines) { ExpectAlike(1); }
TEST_F(SimNet, HostAndTwoClientsPrintTheSameLines) {
  hashEvery_ = "4";
  ExpectAlike(2);
}

TEST_F(SimNet, LostAndReorderedFrameMessagesAreAskedForAgain) {
  const std::vector<std::string> loss = {"--net-drop", "10", "--net-reorder", "10", "--net-retry-ms", "20"};
  auto client = Client(1, 500, loss);
  // The client's script also orders one of the host's creatures.
  const std::string hostsOrders = OrdersFor(map_, 0, 500);
  const std::string firstOrder = Lines(hostsOrders).at(1);
  *(std::find(client.begin(), client.end(), "--orders") + 1) =
      Orders(1, 500, "10" + firstOrder.substr(firstOrder.find(' ')) + "\n");
  const auto runs = RunAll({Host(2, 500, loss), client});
  ASSERT_EQ(runs[0].status, 0) << runs[0].err;
  ASSERT_EQ(runs[1].status, 0) << runs[1].err;
  EXPECT_EQ(Lines(runs[0].out).size(), 502u);
  EXPECT_EQ(runs[1].out, runs[0].out);
  EXPECT_NE(runs[1].err.find(": frame 10: clan 0 is not played here, order 1 refused"), std::string::npos)
      << runs[1].err;
}

TEST_F(SimNet, AClientKilledMidGameLeavesTheOthersPlayingAlike) {
  hashEvery_ = "4";
  platform::ChildProcess doomed;
  testsupport::ToolRun host, other;
  std::thread hostThread([&] { host = testsupport::RunTool("orlo-sim", Host(3, 2000)); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(doomed.Start(testsupport::ToolPath("orlo-sim").string(), Client(1, 2000))) << doomed.Error();
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  std::thread otherThread([&] { other = testsupport::RunTool("orlo-sim", Client(2, 2000)); });
  std::vector<std::string> seen;
  while (auto line = doomed.ReadLine(120000)) {
    seen.push_back(*line);
    if (line->rfind("frame 1000 ", 0) == 0) break;
  }
  doomed.Kill();
  doomed.Wait();
  hostThread.join();
  otherThread.join();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().rfind("frame 1000 ", 0), 0u) << seen.back();
  EXPECT_EQ(host.status, 0) << host.err;
  EXPECT_EQ(other.status, 0) << other.err;
  EXPECT_EQ(Lines(host.out).size(), 502u);
  EXPECT_EQ(other.out, host.out);
  EXPECT_EQ(FrameLines(host.out, 1000), seen);
  EXPECT_NE(host.err.find("(Bert) left"), std::string::npos) << host.err;
}

TEST_F(SimNet, ClientsOfAKilledHostExitAsSessionLost) {
  platform::ChildProcess host;
  ASSERT_TRUE(host.Start(testsupport::ToolPath("orlo-sim").string(), Host(3, 2000))) << host.Error();
  testsupport::ToolRun a, b;
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::thread first([&] { a = testsupport::RunTool("orlo-sim", Client(1, 2000)); });
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  std::thread second([&] { b = testsupport::RunTool("orlo-sim", Client(2, 2000)); });
  while (auto line = host.ReadLine(120000))
    if (line->rfind("frame 200 ", 0) == 0) break;
  host.Kill();
  host.Wait();
  first.join();
  second.join();
  for (const auto* r : {&a, &b}) {
    EXPECT_EQ(r->status, 4) << r->err;
    EXPECT_NE(r->err.find("orlo-sim: the session was lost"), std::string::npos) << r->err;
    EXPECT_EQ(r->out.find("final"), std::string::npos);
  }
}

// The second joiner to reach the host is refused, whichever of the two it
// is: on a loaded machine the later process can connect first.
TEST_F(SimNet, AJoinOnAFullGameIsRefused) {
  // Long enough that the game still runs when the later joiner knocks.
  const auto runs = RunAll({Host(2, 1000), Client(1, 1000), Client(2, 1000)});
  EXPECT_EQ(runs[0].status, 0) << runs[0].err;
  const bool firstIn = runs[1].status == 0;
  const auto& in = runs[firstIn ? 1 : 2];
  const auto& out = runs[firstIn ? 2 : 1];
  EXPECT_EQ(in.status, 0) << in.err;
  EXPECT_EQ(in.out, runs[0].out);
  EXPECT_EQ(out.status, 5) << out.err;
  EXPECT_EQ(Lines(out.err).size(), 1u) << out.err;
  EXPECT_NE(out.err.find("join refused"), std::string::npos) << out.err;
}

TEST_F(SimNet, AClientWhoseWorldDiffersStopsTheHostWithinAFewFrames) {
  const auto runs = RunAll({Host(2, 1000), Client(1, 1000, {"--net-desync-at", "300"})});
  EXPECT_EQ(runs[0].status, 3) << runs[0].err;
  // The host compares every fourth frame's hash: it names the first after 300.
  const std::string said = "orlo-sim: desync after frame ";
  const size_t at = runs[0].err.find(said);
  ASSERT_NE(at, std::string::npos) << runs[0].err;
  const int frame = std::stoi(runs[0].err.substr(at + said.size()));
  EXPECT_GE(frame, 300);
  EXPECT_LT(frame, 304);
  EXPECT_NE(runs[0].err.find(": player 2 (Bert) differs", at), std::string::npos) << runs[0].err;
  EXPECT_EQ(Lines(runs[0].err).size(), 1u) << runs[0].err;
  const auto lines = Lines(runs[0].out);
  ASSERT_FALSE(lines.empty());
  EXPECT_LE(std::stoi(lines.back().substr(6)), 320) << lines.back();
  EXPECT_EQ(runs[1].status, 4) << runs[1].err;
}

}  // namespace
