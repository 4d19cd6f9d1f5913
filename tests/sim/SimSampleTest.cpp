// The demonstration on the sample set's forest map: its creatures sent
// across one another for 2,000 frames, in two processes, twice in one,
// drawn every frame, through the fake session, and from a save made
// half-way; and the walk reaches nothing a later piece of work builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <set>

#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/video/Tga.h"
#include "tests/sim/SaveDifference.h"
#include "tests/sim/SimFixture.h"
#include "tests/support/SampleSet.h"
#include "tests/support/Tool.h"
#include "tools/sim/SimShot.h"

namespace {

using simtest::Lines;
using simtest::RunSim;

struct Walker {
  int id = 0, x = 0, y = 0, goalX = 0, goalY = 0;
};

// The map's first creatures of clan 0, each sent to the next one's place,
// so their paths cross.
std::vector<Walker> CrossingWalkers(const std::filesystem::path& map) {
  MapFileData data;
  std::string error;
  if (ReadMapFile(map, &data, &error) != kMapFileOk) return {};
  std::vector<Walker> walkers;
  for (const MapCommonRecord& o : data.objects)
    if (o.type >= 0 && o.type <= 59 && o.clan == 0 && walkers.size() < 6) walkers.push_back({o.id, o.x, o.y, 0, 0});
  if (walkers.size() < 2) return {};
  for (size_t i = 0; i < walkers.size(); ++i) {
    walkers[i].goalX = walkers[(i + 1) % walkers.size()].x;
    walkers[i].goalY = walkers[(i + 1) % walkers.size()].y;
  }
  return walkers;
}

std::string OrdersOf(const std::vector<Walker>& walkers) {
  std::string text = "# frame object code target x y\n";
  for (const Walker& w : walkers)
    text += "1 " + std::to_string(w.id) + " 1 -1 " + std::to_string(w.goalX) + " " + std::to_string(w.goalY) + "\n";
  return text;
}

// Every test here reads the sample set (the suite name tells ctest so).
class SimSample : public testing::Test {
 protected:
  void SetUp() override {
    sample_ = testsupport::SampleSet();
    ASSERT_FALSE(sample_.empty());
    const auto forest = platform::ResolvePath(sample_, "Custom\\Forest.ter");
    if (!forest || !platform::FileExists(*forest)) GTEST_SKIP() << "the sample set has no Custom\\Forest.ter yet";
    map_ = *forest;
    walkers_ = CrossingWalkers(map_);
    ASSERT_FALSE(walkers_.empty()) << "Forest.ter has fewer than two creatures of clan 0";
    ASSERT_TRUE(platform::WriteWholeFile(dir_ / "orders.txt", OrdersOf(walkers_)));
  }

  sim::Options Options(int64_t frames) const {
    sim::Options o;
    o.map = map_;
    o.install = sample_;
    o.frames = frames;
    o.orders = dir_ / "orders.txt";
    return o;
  }

  // Every frame drawn as a player's screen would be, the view on the
  // walkers (the view is this machine's own: it must not matter either).
  // The map's view comes back for the last frame, as a save keeps it.
  sim::Options Drawn(sim::Options o) const {
    int x = 0, y = 0;
    for (const Walker& w : walkers_) x += w.x, y += w.y;
    x /= int(walkers_.size());
    y /= int(walkers_.size());
    o.preparePictures = true;
    const int64_t last = o.frames - 1;
    auto view = std::make_shared<std::array<int32_t, 6>>();
    o.onFrame = [x, y, last, view](CGameMap& world, int64_t frame) {
      if (frame == 0) {
        *view = world.GetViewFields();
        world.CentreViewOn(x, y);
      }
      if (frame == last) world.SetViewFields(*view);
      EXPECT_TRUE(sim::DrawFrame(world));
    };
    return o;
  }

  // Each walker ends within a cell of its goal (a goal taken when its path
  // was searched leads next to it), away from where it began.
  void ExpectWalked(const std::map<int, std::pair<int, int>>& end) const {
    for (const Walker& w : walkers_) {
      const auto it = end.find(w.id);
      ASSERT_NE(it, end.end()) << "walker " << w.id << " is gone";
      const auto [x, y] = it->second;
      EXPECT_LE(std::max(std::abs(x - w.goalX), std::abs(y - w.goalY)), 1)
          << "walker " << w.id << " at " << x << "," << y << ", sent to " << w.goalX << "," << w.goalY;
    }
  }

  static std::function<void(CGameMap&, int64_t)> RecordEnd(int64_t last, const std::vector<Walker>& walkers,
                                                           std::map<int, std::pair<int, int>>* end) {
    return [=](CGameMap& world, int64_t frame) {
      if (frame != last) return;
      for (const Walker& w : walkers)
        if (const CGameObject* o = world.GetObjectById(w.id)) (*end)[w.id] = {o->x, o->y};
    };
  }

  std::filesystem::path sample_, map_;
  std::vector<Walker> walkers_;
  testsupport::TempDir dir_;
};

// Counted stubs every forest frame may reach, and why. Anything else the
// walk reaches is work of a later issue that the walk depends on.
const std::map<std::string, std::string>& AllowedStubs() {
  static const std::map<std::string, std::string> allowed = {
      // The frame's own hooks of later modules: every frame calls them,
      // whether anything walks or not, and there is nothing for them here.
      {"ExpireMessages", "the event messages' frame step"},
      {"RefreshWaves", "the game program's waves"},
      {"RegenerateMana", "magic"},
      {"StepSeasonClock", "seasons"},
      {"StepSpells", "spells"},
      {"UpdateAnimals", "the wild animals' frame routine"},
      // A creature standing with nothing to do: also reached when no order
      // is given at all.
      {"RunIdleBehaviour", "idle behaviour (fights)"},
      // The wild animals' sea test: a species row exists only for wild
      // creature kinds, so for the player's walkers its neutral false is
      // the real answer.
      {"IsSeaAnimal", "wild animals"},
      // A moving sight's copy on the minimap, drawn by the game's interface.
      {"MiniMap.MarkShape", "the minimap"},
  };
  return allowed;
}

TEST_F(SimSample, ForestRunsAlikeEveryTimeAndReachesNoLaterStub) {
  auto o = Options(2000);
  std::set<std::string> reached;
  std::map<int, std::pair<int, int>> end;
  const auto recordEnd = RecordEnd(2000, walkers_, &end);
  o.onFrame = [&](CGameMap& world, int64_t frame) {
    // Counted from the first frame on: loading's own calls are not the walk's.
    if (frame > 0)
      for (const std::string& name : CGameMap::StubSequence()) reached.insert(name);
    CGameMap::ResetStubCalls();
    recordEnd(world, frame);
  };
  const auto first = RunSim(o);
  ASSERT_EQ(first.status, sim::kExitOk) << first.err;
  EXPECT_EQ(Lines(first.out).size(), 22u);
  ExpectWalked(end);
  for (const std::string& name : reached)
    EXPECT_TRUE(AllowedStubs().count(name)) << "the walk reaches the stub " << name;

  // Twice in one process, the second time drawn every frame.
  const auto drawn = RunSim(Drawn(Options(2000)));
  EXPECT_EQ(drawn.out, first.out) << "drawing every frame changed the run";

  const std::vector<std::string> args = {
      map_.string(), "--install", sample_.string(), "--orders", (dir_ / "orders.txt").string(), "--frames", "2000"};
  EXPECT_EQ(testsupport::RunTool("orlo-sim", args).out, first.out);
  EXPECT_EQ(testsupport::RunTool("orlo-sim", args).out, first.out);
}

TEST_F(SimSample, ForestRunsAlikeThroughTheFakeSession) {
  auto o = Options(2000);
  o.fakeNetwork = true;
  std::map<int, std::pair<int, int>> end;
  o.onFrame = RecordEnd(2000, walkers_, &end);
  const auto first = RunSim(o);
  ASSERT_EQ(first.status, sim::kExitOk) << first.err;
  ExpectWalked(end);  // the orders came back and were carried out
  EXPECT_EQ(RunSim(o).out, first.out);
}

TEST_F(SimSample, ForestSavedAtFrame1000) {
  // Saved by a run and by a run drawn every frame: drawing leaves nothing
  // in the save either.
  auto saving = Options(1000);
  saving.saves = {{1000, dir_ / "half.sav"}};
  auto drawnSaving = Drawn(Options(1000));
  drawnSaving.saves = {{1000, dir_ / "drawn.sav"}};
  const auto plain = RunSim(saving);
  ASSERT_EQ(plain.status, sim::kExitOk) << plain.err;
  EXPECT_EQ(RunSim(drawnSaving).out, plain.out);
  std::vector<uint8_t> saved, drawn;
  ASSERT_TRUE(platform::ReadWholeFile(dir_ / "half.sav", saved));
  ASSERT_TRUE(platform::ReadWholeFile(dir_ / "drawn.sav", drawn));
  EXPECT_TRUE(saved == drawn) << simtest::DescribeDifference(saved, drawn);

  // Two runs from the save agree.
  auto fromSave = Options(1000);
  fromSave.map = dir_ / "half.sav";
  const auto a = RunSim(fromSave);
  ASSERT_EQ(a.status, sim::kExitOk) << a.err;
  EXPECT_EQ(Lines(a.out).front().rfind("frame 1000 hash ", 0), 0u) << "the count goes on from the save";
  EXPECT_EQ(RunSim(fromSave).out, a.out);

  // Saved again at once after loading: the same bytes, apart from the
  // ranges the help names.
  auto resave = fromSave;
  resave.frames = 0;
  resave.saves = {{1000, dir_ / "again.sav"}};
  ASSERT_EQ(RunSim(resave).status, sim::kExitOk);
  std::vector<uint8_t> written;
  ASSERT_TRUE(platform::ReadWholeFile(dir_ / "again.sav", written));
  ASSERT_EQ(saved.size(), written.size());
  EXPECT_EQ(simtest::FirstDifference(saved, written), -1) << simtest::DescribeDifference(saved, written);
}

// Pictures of the forest show it (not one flat colour) and come out the
// same in two processes.
TEST_F(SimSample, ShotsOfTheForestAreDrawnAlike) {
  std::vector<std::vector<uint8_t>> pictures;
  for (const char* name : {"a.tga", "b.tga"}) {
    const auto r = testsupport::RunTool("orlo-sim", {map_.string(), "--install", sample_.string(), "--frames", "30",
                                                     "--shot-at", "30", (dir_ / name).string()});
    ASSERT_EQ(r.status, 0) << r.err;
    platform::RgbImage picture;
    std::string error;
    ASSERT_TRUE(platform::ReadTga(dir_ / name, picture, error)) << error;
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
      colours.insert(uint32_t(picture.rgb[i]) << 16 | uint32_t(picture.rgb[i + 1]) << 8 | picture.rgb[i + 2]);
    EXPECT_GT(colours.size(), 8u) << name;
    pictures.push_back(picture.rgb);
  }
  EXPECT_TRUE(pictures[0] == pictures[1]);
}

}  // namespace
