// The demonstration on the sample set's forest map: its creatures sent
// across one another for 2,000 frames, in two processes, twice in one,
// through the fake session, and from a save made half-way.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/video/Tga.h"
#include "tests/sim/SaveDifference.h"
#include "tests/sim/SimFixture.h"
#include "tests/support/SampleSet.h"
#include "tests/support/Tool.h"

namespace {

using simtest::Lines;
using simtest::RunSim;

// Orders that send the map's first creatures of clan 0 to one another's
// places, so their paths cross; empty when the map has fewer than two.
std::string CrossingOrders(const std::filesystem::path& map) {
  MapFileData data;
  std::string error;
  if (ReadMapFile(map, &data, &error) != kMapFileOk) return "";
  std::vector<const MapCommonRecord*> walkers;
  for (const MapCommonRecord& o : data.objects)
    if (o.type >= 0 && o.type <= 59 && o.clan == 0) walkers.push_back(&o);
  if (walkers.size() < 2) return "";
  std::string text = "# frame object code target x y\n";
  const size_t n = std::min<size_t>(walkers.size(), 6);
  for (size_t i = 0; i < n; ++i) {
    const MapCommonRecord& to = *walkers[(i + 1) % n];
    text += "1 " + std::to_string(walkers[i]->id) + " 1 -1 " + std::to_string(to.x) + " " + std::to_string(to.y) + "\n";
  }
  return text;
}

// No type table may live while a run loads its own: the probe's goes first.
bool CanSave(const std::filesystem::path& install, const std::filesystem::path& map, const std::filesystem::path& out) {
  sim::SimInstall loaded;
  std::string error;
  EXPECT_TRUE(loaded.Load(install, &error)) << error;
  CGameMap probe(map.string().c_str(), 0, nullptr, nullptr);
  if (probe.SaveMap(out.string().c_str()) == kMapFileCannotSave) return false;
  probe.RunFrame();
  return probe.FrameCounter() != CGameMap::kFirstFrame;
}

TEST(SimSample, ForestRunsAlikeEveryTime) {
  const auto sample = testsupport::SampleSet();
  ASSERT_FALSE(sample.empty());
  const auto forest = platform::ResolvePath(sample, "Custom\\Forest.ter");
  if (!forest || !platform::FileExists(*forest)) GTEST_SKIP() << "the sample set has no Custom\\Forest.ter yet";
  testsupport::TempDir dir;
  const std::string orders = CrossingOrders(*forest);
  ASSERT_FALSE(orders.empty()) << "Forest.ter has fewer than two creatures of clan 0";
  ASSERT_TRUE(platform::WriteWholeFile(dir / "orders.txt", orders));

  sim::Options o;
  o.map = *forest;
  o.install = sample;
  o.frames = 2000;
  o.orders = dir / "orders.txt";
  const auto first = RunSim(o);
  ASSERT_EQ(first.status, sim::kExitOk) << first.err;
  EXPECT_EQ(Lines(first.out).size(), 22u);
  EXPECT_EQ(RunSim(o).out, first.out);
  const std::vector<std::string> args = {o.map.string(),    "--install", sample.string(), "--orders",
                                         o.orders.string(), "--frames",  "2000"};
  const auto process = testsupport::RunTool("orlo-sim", args);
  EXPECT_EQ(process.out, first.out);
  EXPECT_EQ(testsupport::RunTool("orlo-sim", args).out, first.out);

  auto network = o;
  network.fakeNetwork = true;
  const auto net = RunSim(network);
  ASSERT_EQ(net.status, sim::kExitOk) << net.err;
  EXPECT_EQ(RunSim(network).out, net.out);

  // Saved at 1,000: two runs from the save agree, and saving it again at
  // once gives the same bytes.
  if (!CanSave(sample, *forest, dir / "probe.sav"))
    GTEST_SKIP() << "the world cannot save (SaveMap answers 2) or count frames (RunFrame) yet";
  auto saving = o;
  saving.saves = {{1000, dir / "half.sav"}};
  ASSERT_EQ(RunSim(saving).out, first.out);
  auto fromSave = o;
  fromSave.map = dir / "half.sav";
  fromSave.frames = 1000;
  const auto a = RunSim(fromSave);
  ASSERT_EQ(a.status, sim::kExitOk) << a.err;
  EXPECT_EQ(RunSim(fromSave).out, a.out);
  auto resave = fromSave;
  resave.frames = 0;
  resave.saves = {{1000, dir / "again.sav"}};
  ASSERT_EQ(RunSim(resave).status, sim::kExitOk);
  std::vector<uint8_t> loaded, written;
  ASSERT_TRUE(platform::ReadWholeFile(dir / "half.sav", loaded));
  ASSERT_TRUE(platform::ReadWholeFile(dir / "again.sav", written));
  ASSERT_EQ(loaded.size(), written.size());
  EXPECT_EQ(simtest::FirstDifference(loaded, written), -1) << simtest::DescribeDifference(loaded, written);
}

}  // namespace

namespace {

// Pictures of the forest show it (not one flat colour) and come out the
// same in two processes.
TEST(SimSample, ShotsOfTheForestAreDrawnAlike) {
  const auto sample = testsupport::SampleSet();
  ASSERT_FALSE(sample.empty());
  const auto forest = platform::ResolvePath(sample, "Custom\\Forest.ter");
  if (!forest || !platform::FileExists(*forest)) GTEST_SKIP() << "the sample set has no Custom\\Forest.ter yet";
  testsupport::TempDir dir;
  std::vector<std::vector<uint8_t>> pictures;
  for (const char* name : {"a.tga", "b.tga"}) {
    const auto r = testsupport::RunTool("orlo-sim", {forest->string(), "--install", sample.string(), "--frames", "30",
                                                     "--shot-at", "30", (dir / name).string()});
    if (r.err.find("cannot draw the world") != std::string::npos) GTEST_SKIP() << "no map picture renderer";
    ASSERT_EQ(r.status, 0) << r.err;
    platform::RgbImage picture;
    std::string error;
    ASSERT_TRUE(platform::ReadTga(dir / name, picture, error)) << error;
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
      colours.insert(uint32_t(picture.rgb[i]) << 16 | uint32_t(picture.rgb[i + 1]) << 8 | picture.rgb[i + 2]);
    EXPECT_GT(colours.size(), 8u) << name;
    pictures.push_back(picture.rgb);
  }
  EXPECT_TRUE(pictures[0] == pictures[1]);
}

}  // namespace
