// The sample set's maps: each reads and loads over the sample install, with
// the clans, objects and zones its description promises.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "data/ArchiveSet.h"
#include "data/DataFolders.h"
#include "data/Footprint.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "platform/video/Tga.h"
#include "tests/support/TempDir.h"
#include "tests/support/Tool.h"
#include "tests/world/SampleInstall.h"
#include "world/GameMap.h"
#include "world/MapFile.h"

namespace {

class SampleMaps : public SampleInstall {
 protected:
  // Loads a map of the sample set and checks what the maps share. The checks are EXPECTs because a
  // function that returns a value cannot use ASSERT; a caller asserts CanStart itself before it
  // looks into the world.
  std::unique_ptr<CGameMap> Load(const char* name) {
    const auto path = set_ / "Custom" / name;
    auto world = std::make_unique<CGameMap>(path.string().c_str(), 0, nullptr, nullptr);
    EXPECT_TRUE(world->CanStart()) << name << ": " << world->LoadError();
    EXPECT_EQ(world->GetMapWidth(), 256) << name;
    EXPECT_EQ(world->GetMapHeight(), 256) << name;
    EXPECT_EQ(world->GetSeason(), 0) << name;
    EXPECT_TRUE(world->FileState().seasonZones[0] && world->FileState().seasonZones[1]) << name;
    return world;
  }

  // Objects of a clan by type.
  static std::map<int, int> Count(const CGameMap& w, int clan) {
    // A type the clan does not own gets no key, so comparing two of these maps also fails on an
    // object too many, and an empty map means the clan owns nothing.
    std::map<int, int> n;
    for (int id = 0; id < CGameMap::kIdSlots; ++id)
      if (const CGameObject* o = w.GetObjectById(id); o && o->clan == clan) ++n[o->type];
    return n;
  }
};

TEST_F(SampleMaps, IslandsHoldTwoHouseholdsOnTwoIslands) {
  auto w = Load("Islands.ter");
  ASSERT_TRUE(w->CanStart());
  // Type to number: two objects of type 1 and one each of types 2, 3, 107 and 112.
  const std::map<int, int> household = {{1, 2}, {2, 1}, {3, 1}, {107, 1}, {112, 1}};
  EXPECT_EQ(Count(*w, 0), household);
  // The computer clan has two workers more.
  std::map<int, int> computer = household;
  // 2 + 2 makes four objects of type 1; the other types stay as in the first household.
  computer[1] += 2;
  EXPECT_EQ(Count(*w, 1), computer);
  EXPECT_EQ(w->GetClan(0)->kind, 0);
  EXPECT_EQ(w->GetClan(1)->kind, 3);
  EXPECT_EQ(w->GetClan(0)->name, "Ravens");
  EXPECT_FALSE(Count(*w, 90).empty());  // trees, rocks, goods
  EXPECT_EQ(Zone_GetLandZoneCount(w->Zones()), 2);
  EXPECT_EQ(Zone_GetZoneCount(w->Zones()), 3);
  EXPECT_EQ(w->LocalPlayerClan(), 0);
}

TEST_F(SampleMaps, CoastHasBeachMarshAndAShoreBuilding) {
  auto w = Load("Coast.ter");
  ASSERT_TRUE(w->CanStart());
  // The index operator yields 0 for an absent type, so a missing building fails the comparison
  // instead of throwing.
  EXPECT_EQ(Count(*w, 0)[246], 1);
  EXPECT_FALSE(Count(*w, 1).empty());
  std::map<int, int> groups;  // plain tiles by group
  // Types below 56 form seven groups of eight, numbered from 1: type 7 gives 7 / 8 + 1 = 1, type
  // 17 gives 3 and type 55 gives 7. Higher types are not counted.
  for (int tx = 0; tx < w->GetTileColumns(); ++tx)
    for (int ty = 0; ty < w->GetTileRows(); ++ty)
      if (const int type = w->GetTileType(tx, ty); type < 56) ++groups[type / 8 + 1];
  for (const int group : {1, 2, 3, 5, 6}) EXPECT_GT(groups[group], 0) << "group " << group;
}

TEST_F(SampleMaps, ForestHasOneGapInItsRockLineAndOpenHeathBesideIt) {
  auto w = Load("Forest.ter");
  ASSERT_TRUE(w->CanStart());
  EXPECT_EQ(w->GetClan(1), nullptr);
  // One flag for each tile row: 256 cells at four cells a tile make 64.
  std::vector<bool> rockRow(64, false);
  int rockColumn = -1;
  std::vector<int> treeColumns;
  for (int id = 0; id < CGameMap::kIdSlots; ++id) {
    const CGameObject* o = w->GetObjectById(id);
    if (!o || o->clan != 90) continue;
    // Cells to tiles: cell 130 lies in tile 32.
    const int tx = o->x / 4, ty = o->y / 4;
    if (o->type == 320) {
      // The first rock found sets the column, and each later one has to share it.
      if (rockColumn < 0) rockColumn = tx;
      EXPECT_EQ(tx, rockColumn) << "a rock off the line";
      rockRow[size_t(ty)] = true;
    } else if (o->type >= 455 && o->type <= 459) {
      treeColumns.push_back(tx);
    }
  }
  ASSERT_GE(rockColumn, 0);
  EXPECT_FALSE(treeColumns.empty());
  // Trees and rocks come in id order, so the distance can be checked only after the scan has found
  // the column. With rocks in column 32, a tree may stand in column 23 or 41 but not in 24 or 40.
  for (const int tx : treeColumns) EXPECT_GT(std::abs(tx - rockColumn), 8) << "a tree beside the rock line";
  // From edge to edge with one gap: the only way across.
  EXPECT_TRUE(rockRow.front() && rockRow.back());
  int gaps = 0;
  // Counts where a gap begins, a row without rock after a row with one, so a gap three rows wide
  // still counts once. Starting at row 1 misses nothing, since row 0 was just expected to hold a
  // rock.
  for (int ty = 1; ty < 64; ++ty) gaps += !rockRow[size_t(ty)] && rockRow[size_t(ty - 1)];
  EXPECT_EQ(gaps, 1);
  for (int id = 0; id < CGameMap::kIdSlots; ++id)
    if (const CGameObject* o = w->GetObjectById(id); o && o->type <= 59) EXPECT_EQ(o->clan, 0);
}

}  // namespace

// The map tool draws every sample map over the sample install, as the game's
// first frame would show it.
TEST_F(SampleMaps, EachRendersThroughTheMapTool) {
  testsupport::TempDir dir;
  for (const char* name : {"Islands.ter", "Coast.ter", "Forest.ter"}) {
    const auto out = dir.path() / (std::string(name) + ".tga");
    const testsupport::ToolRun run = testsupport::RunTool(
        "orlo-map", {"render", (set_ / "Custom" / name).string(), "--out", out.string(), "--install", set_.string()});
    EXPECT_EQ(run.status, 0) << name << ": " << run.err;
    ASSERT_TRUE(std::filesystem::exists(out)) << name;
    platform::RgbImage picture;
    std::string error;
    ASSERT_TRUE(platform::ReadTga(out, picture, error)) << name << ": " << error;
    EXPECT_EQ(picture.width, 640) << name;
    EXPECT_EQ(picture.height, 480) << name;
    // Terrain of more than one kind is on every map: one colour means nothing was drawn.
    std::set<uint32_t> colours;
    // Packs each pixel's three bytes into one number and stops at the fourth colour, so a picture
    // with enough colours is not read to its end.
    for (size_t i = 0; i + 2 < picture.rgb.size() && colours.size() < 4; i += 3)
      colours.insert(picture.rgb[i] << 16 | picture.rgb[i + 1] << 8 | picture.rgb[i + 2]);
    EXPECT_GE(colours.size(), 4u) << name;
  }
}
