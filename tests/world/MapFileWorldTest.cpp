// A world saved into map-file records, written, read and applied to a fresh
// world: saving that world again gives the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "tests/world/DemoWorld.h"
#include "world/GameMapFile.h"
#include "world/MapFile.h"
#include "world/TileFrameLayout.h"
#include "world/TileTypeTable.h"

namespace {

std::vector<uint8_t> Save(CGameMap& world) {
  MapFileData d;
  EXPECT_EQ(FillMapFileData(world, std::vector<uint8_t>(768, 1), {16, 6}, &d), kMapFileOk);
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(BuildMapFileBytes(d, &bytes, &error)) << error;
  return bytes;
}

// The first line where two state dumps differ, for the failure message.
std::string FirstDifference(CGameMap& a, CGameMap& b) {
  std::ostringstream da, db;
  a.DumpState(da);
  b.DumpState(db);
  std::istringstream la(da.str()), lb(db.str());
  std::string x, y;
  for (int n = 1; std::getline(la, x) && std::getline(lb, y); ++n)
    if (x != y)
      return "line " + std::to_string(n) + ": " + x + " | " + y + "\n" +
             da.str().substr(da.str().find("\n", size_t(std::max(0, int(la.tellg()) - 900))), 900);
  return "";
}

TEST(MapFileWorld, SavedWorldLoadsBackAndSavesAlike) {
  testsupport::WorldInstall install;
  // The load takes the season's tile table from the install, as a map start does.
  ASSERT_TRUE(TileTypeTable_Write(TileTypeTable_DefaultPath(), TileFrame_StandardTable(0), TileFrame_StandardTable(1)));
  auto world = demo::Build();
  ASSERT_NE(world, nullptr);
  const std::vector<uint8_t> first = Save(*world);
  MapFileData read;
  std::string error;
  ASSERT_EQ(ParseMapFile(first, "demo.ter", &read, &error), kMapFileOk) << error;
  EXPECT_FALSE(read.objects.empty());
  // The same seed gives the same market total, which the world cannot be given yet.
  CGameMap loaded(32, 32, 0, nullptr, nullptr, 7);
  ASSERT_EQ(ApplyMapFileData(loaded, read, &error), kMapFileOk) << error;
  const std::vector<uint8_t> second = Save(loaded);
  ASSERT_EQ(second.size(), first.size());
  const auto diff = std::mismatch(first.begin(), first.end(), second.begin());
  EXPECT_TRUE(diff.first == first.end()) << "first different byte at " << (diff.first - first.begin());
  EXPECT_EQ(loaded.ComputeStateHash(), world->ComputeStateHash()) << FirstDifference(*world, loaded);
}

TEST(MapFileWorld, NoPictureWritesNothing) {
  testsupport::WorldInstall install;
  auto world = demo::Build();
  MapFileData d;
  EXPECT_EQ(FillMapFileData(*world, {}, {}, &d), kMapFileNoPicture);
  EXPECT_TRUE(d.tiles.empty());
}

TEST(MapFileWorld, AWorldThatHoldsObjectsIsNotLoadedInto) {
  testsupport::WorldInstall install;
  auto world = demo::Build();
  MapFileData d;
  ASSERT_EQ(FillMapFileData(*world, {}, {16, 6}, &d), kMapFileOk);
  auto other = demo::Build();
  const uint32_t before = other->ComputeStateHash();
  std::string error;
  EXPECT_EQ(ApplyMapFileData(*other, d, &error), kMapFileCorrupted);
  EXPECT_EQ(other->ComputeStateHash(), before);
}

}  // namespace
