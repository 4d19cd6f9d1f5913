// The seasons demonstration on the sample set's seasons map, run by the
// headless runner as `orlo-sim Season.ter --seed 5 --hash-every 1`: two runs
// print the same lines; the first winter loads its tile table, freezes the
// bay round the longship, which moors, takes the bushes in the tick it
// begins and is announced once (in single play only); a game saved in winter runs alike twice,
// saves again as it was and keeps its season; the run reaches no unbuilt
// work beyond the season change's calls to the computer players.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ai/AiStream.h"
#include "platform/File.h"
#include "tests/sim/SampleMapTest.h"
#include "tests/sim/SaveDifference.h"
#include "tests/sim/SimFixture.h"
#include "tests/support/TempDir.h"
#include "tools/sample/SampleCatalog.h"
#include "tools/sample/SeasonMaps.h"

namespace {

using namespace sample::seasonmap;
using simtest::Lines;
using simtest::RunSim;

constexpr int kIce = 7;
constexpr int kSummerNotice = 50, kWinterNotice = 51;
constexpr int kMooredPose = 198;

// What the map shows, frame by frame. The season notices are taken off the
// interface table as the panel does once it has shown them.
struct SeasonWatch {
  std::vector<int> seasons;      // the season seen at each frame
  std::vector<int> winterShown;  // frames the winter notice was up
  std::vector<int> summerShown;
  int64_t bushesGone = -1;  // first frame none of them is left
  int bushesDyingBefore = 0;
  int iceUnderBoatSummer = -1, iceUnderBoatWinter = -1;
  int boatPoseWinter = -1, boatDirectionWinter = -1;
  int treesInWinter = 0;

  void Step(CGameMap& w, int64_t frame) {
    seasons.push_back(w.GetSeason());
    if (w.ChangeCell(kPlayer, kWinterNotice) == kWinterNotice) {
      winterShown.push_back(int(frame));
      w.ClearChangeCell(kPlayer, kWinterNotice);
    }
    if (w.ChangeCell(kPlayer, kSummerNotice) == kSummerNotice) {
      summerShown.push_back(int(frame));
      w.ClearChangeCell(kPlayer, kSummerNotice);
    }
    int bushes = 0;
    for (int id : kBushes)
      if (const CGameObject* b = w.GetObjectById(id); b && b->type == sample::ids::kBush) {
        ++bushes;
        if (w.GetSeason() == 0 && (b->stateFlags & kObjDying)) ++bushesDyingBefore;
      }
    if (bushes == 0 && bushesGone < 0) bushesGone = frame;
    const CGameObject* boat = w.GetObjectById(kBoat);
    if (!boat) return;
    if (frame == 1) iceUnderBoatSummer = w.GetSubCellCode(boat->x, boat->y);
    if (frame == kSeasonLength) {
      iceUnderBoatWinter = w.GetSubCellCode(boat->x, boat->y);
      boatPoseWinter = boat->pose;
      boatDirectionWinter = CGameMap::GetObjectDirection(boat);
      for (int id = kFirstTree; id < kFirstTree + 4; ++id)
        if (const CGameObject* t = w.GetObjectById(id); t && t->type == sample::ids::kOak) ++treesInWinter;
    }
  }
};

class SimSeason : public simtest::SampleMapTest {
 protected:
  // The seasons map has no orders file.
  sim::Options Options(int64_t frames) const {
    return SampleMapTest::Options(kSeasonMap, nullptr, kSeasonSeed, frames);
  }

  testsupport::TempDir dir_;
};

TEST_F(SimSeason, TheFirstWinterFreezesTheBayMoorsTheBoatTakesTheBushesAndIsShownOnce) {
  auto o = Options(45);
  const auto plain = RunSim(o);
  SeasonWatch watch;
  std::map<std::string, int> reached;
  o.onFrame = [&](CGameMap& world, int64_t frame) {
    // Counted from the first frame on: loading's own calls are not the run's.
    if (frame > 0)
      for (const std::string& name : CGameMap::StubSequence()) ++reached[name];
    CGameMap::ResetStubCalls();
    watch.Step(world, frame);
  };
  const auto watched = RunSim(o);
  ASSERT_EQ(plain.status, sim::kExitOk) << plain.err;
  EXPECT_EQ(plain.err, "");
  EXPECT_EQ(Lines(plain.out).size(), 47u);
  EXPECT_EQ(watched.out, plain.out) << "the watch changed the run, or two runs differ";

  // Seasons of ten frames: winter from frame 10, summer from 20, ...
  ASSERT_EQ(watch.seasons.size(), 46u);
  for (size_t f = 0; f < watch.seasons.size(); ++f)
    EXPECT_EQ(watch.seasons[f], int(f / kSeasonLength) % 2) << "frame " << f;
  // Each season is announced the first time it begins only.
  EXPECT_EQ(watch.winterShown, std::vector<int>{kSeasonLength});
  EXPECT_EQ(watch.summerShown, std::vector<int>{2 * kSeasonLength});
  // In network play the notices would follow one machine's interface: none.
  auto network = Options(25);
  network.fakeNetwork = true;
  SeasonWatch quiet;
  network.onFrame = [&](CGameMap& world, int64_t frame) { quiet.Step(world, frame); };
  ASSERT_EQ(RunSim(network).status, sim::kExitOk);
  EXPECT_EQ(quiet.seasons.at(kSeasonLength), 1);
  EXPECT_TRUE(quiet.winterShown.empty() && quiet.summerShown.empty());
  // The winter table: the bay is ice; the boat caught in it moors.
  EXPECT_NE(watch.iceUnderBoatSummer, kIce);
  EXPECT_EQ(watch.iceUnderBoatWinter, kIce);
  EXPECT_EQ(watch.boatPoseWinter, kMooredPose + watch.boatDirectionWinter);
  // The bushes die with the first frost, deleted in that very tick; the
  // trees have no winter step and stand.
  EXPECT_EQ(watch.bushesDyingBefore, 0);
  EXPECT_EQ(watch.bushesGone, kSeasonLength);
  EXPECT_EQ(watch.treesInWinter, 4);
  // Each change rebuilds the clans' controllers through their streams and
  // frees the streams after; the rest are the frame's own hooks of later
  // work. Nothing else unbuilt is on the way.
  for (int i = 0; i < kAiStreams; ++i) EXPECT_EQ(AiStream_Buffer(i), nullptr) << i;
  const std::set<std::string> allowed = {"AiStream_FreeAll", "CreateAllControllers", "IsSeaAnimal", "MiniMap.MarkShape",
                                         "UpdateAnimals"};
  for (const auto& [name, calls] : reached) EXPECT_TRUE(allowed.count(name)) << "the seasons reach " << name;
}

TEST_F(SimSeason, AGameSavedInWinterRunsAlikeAndKeepsItsSeason) {
  constexpr int kSavedAt = 15;
  auto saving = Options(kSavedAt);
  saving.saves = {{kSavedAt, dir_.path() / "winter.sav"}};
  ASSERT_EQ(RunSim(saving).status, sim::kExitOk);

  auto fromSave = Options(20);
  fromSave.seedGiven = false;
  fromSave.map = dir_.path() / "winter.sav";
  const auto a = RunSim(fromSave);
  ASSERT_EQ(a.status, sim::kExitOk) << a.err;
  EXPECT_EQ(Lines(a.out).front().rfind("frame 15 hash ", 0), 0u) << "the count goes on from the save";
  EXPECT_EQ(RunSim(fromSave).out, a.out);

  // Saved again at once after loading: the same bytes.
  auto resave = fromSave;
  resave.frames = 0;
  resave.saves = {{kSavedAt, dir_.path() / "again.sav"}};
  ASSERT_EQ(RunSim(resave).status, sim::kExitOk);
  std::vector<uint8_t> saved, written;
  ASSERT_TRUE(platform::ReadWholeFile(dir_.path() / "winter.sav", saved));
  ASSERT_TRUE(platform::ReadWholeFile(dir_.path() / "again.sav", written));
  ASSERT_EQ(saved.size(), written.size());
  EXPECT_EQ(simtest::FirstDifference(saved, written), -1) << simtest::DescribeDifference(saved, written);

  // The season fields come back: winter, five frames left of it, winter
  // begun once, and no notice raised again by loading.
  auto look = fromSave;
  look.frames = 0;
  std::array<int32_t, 3> clock{};
  std::array<int32_t, 2> begun{};
  int season = -1, ice = -1, boatPose = -1, direction = -1, notice = -1;
  look.onFrame = [&](CGameMap& w, int64_t) {
    season = w.GetSeason();
    clock = w.SeasonClock();
    begun = w.MapCounters();
    notice = w.ChangeCell(kPlayer, kWinterNotice);
    if (const CGameObject* boat = w.GetObjectById(kBoat)) {
      ice = w.GetSubCellCode(boat->x, boat->y);
      boatPose = boat->pose;
      direction = CGameMap::GetObjectDirection(boat);
    }
  };
  ASSERT_EQ(RunSim(look).status, sim::kExitOk);
  EXPECT_EQ(season, 1);
  EXPECT_EQ(clock, (std::array<int32_t, 3>{kSeasonLength, kSeasonLength, kSeasonLength - (kSavedAt - kSeasonLength)}));
  EXPECT_EQ(begun, (std::array<int32_t, 2>{0, 1}));
  EXPECT_NE(notice, kWinterNotice);
  EXPECT_EQ(ice, kIce) << "the winter table is loaded with the save";
  EXPECT_EQ(boatPose, kMooredPose + direction);
}

}  // namespace
