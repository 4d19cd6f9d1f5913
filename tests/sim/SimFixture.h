#pragma once
// A small install and a map for the runner's tests, made by our writers:
// the world test install plus its palette, and a 64 x 64-unit map of one
// island in the sea with creatures of both sizes, a building and trees.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TerrainPicture.h"
#include "tests/support/WorldInstall.h"
#include "tools/sim/SimInstall.h"
#include "tools/sim/SimRun.h"
#include "world/ClanColours.h"
#include "world/GameMap.h"
#include "world/GameMapFile.h"
#include "world/MapFile.h"
#include "world/WorldBuilder.h"

namespace simtest {

// Object ids of the fixture map, in the order they are placed.
inline constexpr int kPeasant = 0, kSecondPeasant = 1, kBear = 2, kBuilding = 3, kTree = 4;

class SimFixture {
 public:
  // The install is made by the world tests' writers, then copied: a run
  // loads its own type table, and no other may be alive while it reads
  // (type tables share their reading state).
  SimFixture() {
    testsupport::WorldInstall install;
    Build(install.Root());
    std::filesystem::copy(install.Root(), root_.path(), std::filesystem::copy_options::recursive);
    map_ = root_.path() / "Custom" / "Island.ter";
  }

  const std::filesystem::path& Root() const { return root_.path(); }
  const std::filesystem::path& Map() const { return map_; }
  std::filesystem::path File(const std::string& name) const { return Root() / name; }

  // Options for a run of the fixture map.
  sim::Options Options(int64_t frames = 10, int64_t hashEvery = 1) const {
    sim::Options o;
    o.map = map_;
    o.install = Root();
    o.frames = frames;
    o.hashEvery = hashEvery;
    return o;
  }

 private:
  static void Build(const std::filesystem::path& root) {
    const auto palette = GamePalette_Build(GamePalette_StandardClans());
    std::string error;
    EXPECT_TRUE(GamePalette_Write((root / "System" / "GamPal.pal").string(), palette, &error)) << error;
    std::filesystem::create_directories(root / "Custom");
    CGameMap world(64, 64, 0, nullptr, nullptr, 7);
    static const std::vector<std::string> rows = {
        "~~~~~~~~~~~~~~~~", "~ss..........ss~", "~s............s~", "~s............s~",
        "~s.....m......s~", "~s............s~", "~s............s~", "~s............s~",
        "~s............s~", "~s............s~", "~s......m.....s~", "~s............s~",
        "~s............s~", "~s............s~", "~ss..........ss~", "~~~~~~~~~~~~~~~~"};
    EXPECT_TRUE(testsupport::PaintTerrainPicture(world, rows));
    world.BuildZones();
    CWorldBuilder b(world);
    using testsupport::WorldInstall;
    EXPECT_NE(b.Place(WorldInstall::kSmallCreature, 12, 12, 4, 0), nullptr);
    EXPECT_NE(b.Place(WorldInstall::kSmallCreature, 48, 40, 6, 0), nullptr);
    EXPECT_NE(b.Place(WorldInstall::kLargeCreature, 20, 44, 2, 0), nullptr);
    EXPECT_NE(b.Place(WorldInstall::kBuilding, 32, 16, 153, 0), nullptr);
    EXPECT_NE(b.Place(WorldInstall::kTree, 44, 20, 153, 0), nullptr);
    MapFileData data;
    EXPECT_EQ(FillMapFileData(world, palette, {16, 6}, &data), kMapFileOk);
    // A map, not a saved game: it starts at frame 0 with the run's seed.
    data.extension.reset();
    EXPECT_EQ(WriteMapFile(root / "Custom" / "Island.ter", data, &error), kMapFileOk) << error;
  }

  testsupport::TempDir root_;
  std::filesystem::path map_;
};

struct RunResult {
  int status = -1;
  std::string out, err;
};

inline RunResult RunSim(const sim::Options& options) {
  std::ostringstream out, err;
  RunResult r;
  r.status = sim::Run(options, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Why runs that save cannot be tested yet: the world answers 2 ("cannot
// save") for every file, or its frame step does not count frames. Empty
// when they can.
inline std::string WhyNoSavedRuns(const SimFixture& f) {
  sim::SimInstall install;
  std::string error;
  EXPECT_TRUE(install.Load(f.Root(), &error)) << error;
  CGameMap world(f.Map().string().c_str(), 0, nullptr, nullptr);
  const auto probe = f.File("probe.sav");
  const int code = world.SaveMap(probe.string().c_str());
  std::error_code ec;
  std::filesystem::remove(probe, ec);
  if (code == kMapFileCannotSave) return "CGameMap::SaveMap cannot write files yet (it answers 2)";
  world.RunFrame();
  if (world.FrameCounter() == CGameMap::kFirstFrame) return "CGameMap::RunFrame does not count frames yet";
  return "";
}

}  // namespace simtest
