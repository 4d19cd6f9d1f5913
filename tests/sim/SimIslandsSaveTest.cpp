// Games saved mid-run on the sample set's maps: the computer clan's islands
// at frame 2500 and the fight while its blows fall. Two runs from the save
// print the same lines, the save written at once after loading is the
// loaded file, and each restored controller holds what its section carries:
// it writes the same section again (parameter block, agent trees, own
// record), not just a copy the world kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "ai/AiParams.h"
#include "ai/ControllerSection.h"
#include "ai/PlayerCtrl.h"
#include "platform/ByteSpan.h"
#include "platform/File.h"
#include "tests/sim/SaveDifference.h"
#include "tests/sim/SimFixture.h"
#include "tests/support/SampleSet.h"
#include "tests/support/TempDir.h"
#include "tools/sample/FightMaps.h"
#include "tools/sample/IslandsMap.h"
#include "world/Clan.h"
#include "world/MapFile.h"

namespace {

using simtest::RunSim;

struct SavedCase {
  const char* map;
  const char* orders;
  uint32_t seed;
  int64_t savedAt;
  int computerClans;  // sections of version 1 expected in the save
};

class SimSaved : public testing::Test {
 protected:
  void SetUp() override {
    sample_ = testsupport::SampleSet();
    ASSERT_FALSE(sample_.empty());
  }
  sim::Options Options(const SavedCase& c, const std::filesystem::path& map, int64_t frames) const {
    sim::Options o;
    o.map = map;
    o.orders = sample_ / "Custom" / c.orders;
    o.install = sample_;
    o.frames = frames;
    o.hashEvery = 1;
    return o;
  }
  void LoadsAsSavedAndRunsAlike(const SavedCase& c);
  std::filesystem::path sample_;
  testsupport::TempDir dir_;
};

void SimSaved::LoadsAsSavedAndRunsAlike(const SavedCase& c) {
  const auto saved = dir_.path() / "saved.sav";
  auto saving = Options(c, sample_ / "Custom" / c.map, c.savedAt);
  saving.seed = c.seed;
  saving.seedGiven = true;
  saving.saves = {{c.savedAt, saved}};
  const auto first = RunSim(saving);
  ASSERT_EQ(first.status, sim::kExitOk) << first.err;

  MapFileData data;
  std::string error;
  ASSERT_EQ(ReadMapFile(saved, &data, &error), kMapFileOk) << error;
  int computers = 0, sections = 0;
  for (const auto& s : data.controllers)
    if (s && s->size() >= 8) {
      ++sections;
      computers += platform::ByteReader(s->data(), s->size()).I32() == kComputerSectionVersion;
    }
  EXPECT_GT(sections, 0);
  EXPECT_EQ(computers, c.computerClans);

  // Each controller, as loaded, writes its section again: the block's image
  // (deadlines the same frames away), agent trees and own record.
  auto loaded = Options(c, saved, 0);
  int checked = 0;
  bool seen = false;
  loaded.onFrame = [&](CGameMap& world, int64_t) {
    if (std::exchange(seen, true)) return;
    for (size_t i = 0; i < data.controllers.size(); ++i) {
      const auto& section = data.controllers[i];
      const CClan* clan = world.GetClan(int(i));
      if (!section || !clan || !clan->controller) continue;
      SCOPED_TRACE("clan " + std::to_string(i));
      std::vector<uint8_t> image;
      platform::ByteWriter imageOut(image);
      clan->controller->Params().WriteImage(imageOut);
      ASSERT_GE(section->size(), 8u + image.size());
      EXPECT_TRUE(std::equal(image.begin(), image.end(), section->begin() + 8)) << "the parameter block";
      // A person's controller files its settlements with new agents at
      // load, beside the trees it read: only computer players are whole.
      if (!clan->controller->IsComputer()) {
        ++checked;
        continue;
      }
      std::vector<uint8_t> again;
      platform::ByteWriter out(again);
      clan->controller->WriteToFile(out);
      EXPECT_EQ(simtest::FirstDifference(*section, again), -1)
          << "section of " << section->size() << " bytes written again as " << again.size();
      ++checked;
    }
  };
  ASSERT_EQ(RunSim(loaded).status, sim::kExitOk);
  EXPECT_EQ(checked, sections);

  // Saved again at once after loading: the same bytes.
  auto resave = Options(c, saved, 0);
  resave.saves = {{c.savedAt, dir_.path() / "again.sav"}};
  ASSERT_EQ(RunSim(resave).status, sim::kExitOk);
  std::vector<uint8_t> was, written;
  ASSERT_TRUE(platform::ReadWholeFile(saved, was));
  ASSERT_TRUE(platform::ReadWholeFile(dir_.path() / "again.sav", written));
  EXPECT_EQ(simtest::FirstDifference(was, written), -1) << simtest::DescribeDifference(was, written);

  // Two runs from the save print the same lines.
  const auto a = RunSim(Options(c, saved, 400));
  ASSERT_EQ(a.status, sim::kExitOk) << a.err;
  EXPECT_EQ(simtest::Lines(a.out).front().rfind("frame " + std::to_string(c.savedAt) + " hash ", 0), 0u);
  EXPECT_EQ(RunSim(Options(c, saved, 400)).out, a.out);
}

TEST_F(SimSaved, IslandsAt2500) {
  LoadsAsSavedAndRunsAlike({sample::islands::kMap, sample::islands::kOrders, sample::islands::kSeed, 2500, 1});
}

// Saved while the blows fall: the agent trees go through the sections.
TEST_F(SimSaved, FightMidway) {
  LoadsAsSavedAndRunsAlike(
      {sample::fightmap::kFightMap, sample::fightmap::kFightOrders, sample::fightmap::kFightSeed, 300, 1});
}

}  // namespace
