// Saving a world by path and loading it back: a world built in code keeps
// its state hash, saving again gives the same bytes, and what the world
// keeps only for the file (picture, scenario bytes, zone tables of both
// seasons, controller sections, view) comes back.
#include <gtest/gtest.h>

#include <climits>

#include "data/ArchiveSet.h"
#include "platform/File.h"
#include "platform/Settings.h"
#include "tests/support/TempDir.h"
#include "tests/world/DemoWorld.h"
#include "tests/world/MapFileSample.h"
#include "world/GameMapFile.h"
#include "world/MapFile.h"
#include "world/Minimap.h"

namespace {

using testsupport::WorldInstall;

std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(platform::ReadWholeFile(path, bytes)) << path;
  return bytes;
}

// The demo world with what a saved map holds beyond its terrain and units.
std::unique_ptr<CGameMap> RichWorld() {
  auto world = demo::Build();
  if (!world) return nullptr;
  CWorldBuilder b(*world);
  CGameObject* enemy = b.Place(WorldInstall::kSmallCreature, 44, 40, 4, 1);
  CGameObject* goods = b.Place(WorldInstall::kGoods, 46, 46, 153, 0);
  CGameObject* guest = b.Place(WorldInstall::kSmallCreature, 17, 9, 4, 0);
  if (!enemy || !goods || !guest) return nullptr;
  CClan* red = world->GetClan(0);
  CClan* blue = world->GetClan(1);
  red->name = "Rouges";
  blue->name = "Bleus";
  blue->kind = 3;
  red->gold = 1234;
  blue->gold = 77;
  blue->renown = 2.5f;
  red->relations->At(1)->flags = 0x81;
  red->relations->At(1)->word = 17;
  blue->relations->At(0)->flags = 0x02;
  CGameObject* building = world->GetObjectById(3);
  if (!building || !building->HasStore()) return nullptr;
  if (!building->store.counts[0].empty()) building->store.counts[0][0] = 40;
  building->store.creatures[1] = 2;
  // A creature inside the building: off the grid.
  world->MarkObjectRemoved(guest);
  guest->stateFlags |= kObjInContainer;
  guest->container = building;
  world->Market()[2] = {345, 12};
  world->BuildSeasonZones();
  CMapFileState& f = world->FileState();
  f.scenarioName = "Conquete";
  f.scenarioFolder = "Campagne";
  f.triggers = std::vector<uint8_t>{1, 2, 3, 4, 5, 0, 250};
  f.mapListFlag = 3;
  world->zoomLevel = 1;
  world->SetViewFields({4, 6, 20, 24, 1, -1});
  for (int i = 0; i < 30; ++i) world->StepFrame();
  return world;
}

TEST(MapSave, WorldBuiltInCodeLoadsBackAndSavesAlike) {
  WorldInstall install;
  auto world = RichWorld();
  ASSERT_NE(world, nullptr);
  const auto first = install.Root() / "Rich.ter";
  ASSERT_EQ(world->SaveMap(first.string().c_str()), kMapFileOk);
  EXPECT_TRUE(world->FileState().picture.empty()) << "saving changed the world";

  CGameMap loaded(32, 32, 0, nullptr, nullptr, 3);
  ASSERT_EQ(loaded.LoadMap(first.string().c_str()), kMapFileOk) << loaded.LoadError();
  // Loading read the controllers' sections.
  world->ReloadControllers();
  EXPECT_EQ(loaded.ComputeStateHash(), world->ComputeStateHash());
  const auto second = install.Root() / "Again.ter";
  ASSERT_EQ(loaded.SaveMap(second.string().c_str()), kMapFileOk);
  EXPECT_EQ(FileBytes(second), FileBytes(first));

  const CMapFileState& f = loaded.FileState();
  EXPECT_EQ(f.scenarioName, "Conquete");
  EXPECT_EQ(f.scenarioFolder, "Campagne");
  EXPECT_EQ(f.triggers, world->FileState().triggers);
  EXPECT_TRUE(f.triggersFromFile);
  EXPECT_FALSE(f.scenarioLoadedByName);
  EXPECT_EQ(f.mapListFlag, 3);
  EXPECT_EQ(f.pictureWidth, 16);
  EXPECT_EQ(f.pictureHeight, 16);
  EXPECT_TRUE(f.seasonZones[0] && f.seasonZones[1]);
  EXPECT_EQ(loaded.zoomLevel, 1);
  EXPECT_EQ(loaded.GetViewFields(), world->GetViewFields());
  EXPECT_EQ(loaded.GetClan(1)->kind, 3);
  EXPECT_EQ(loaded.GetClan(0)->name, "Rouges");
  // The file constructor loads the same world.
  CGameMap opened(first.string().c_str(), 0, nullptr, nullptr);
  EXPECT_TRUE(opened.CanStart()) << opened.LoadError();
  EXPECT_EQ(opened.GetObjectById(3)->store.creatures[1], 2);
}

TEST(MapSave, MapWithoutObjectsKeepsItsHashAndGetsNoClans) {
  WorldInstall install;
  auto world = std::make_unique<CGameMap>(64, 64, 0, nullptr, nullptr, 7);
  ASSERT_TRUE(testsupport::PaintTerrainPicture(*world, demo::Picture()));
  world->BuildSeasonZones();
  const auto path = install.Root() / "Empty.ter";
  ASSERT_EQ(world->SaveMap(path.string().c_str()), kMapFileOk);
  MapFileData read;
  std::string error;
  ASSERT_EQ(ReadMapFile(path, &read, &error), kMapFileOk) << error;
  EXPECT_TRUE(read.objects.empty());
  EXPECT_EQ(read.clanCount, 0);
  CGameMap loaded(32, 32, 0, nullptr, nullptr, 3);
  ASSERT_EQ(loaded.LoadMap(path.string().c_str()), kMapFileOk) << loaded.LoadError();
  world->ReloadControllers();  // loading makes every clan its controller from its section
  EXPECT_EQ(loaded.ComputeStateHash(), world->ComputeStateHash());
  EXPECT_EQ(loaded.ClanCount(), 0);
}

TEST(MapSave, MapWithoutMarketGetsARandomOne) {
  WorldInstall install;
  auto world = demo::Build();
  ASSERT_NE(world, nullptr);
  MapFileData d;
  ASSERT_EQ(FillMapFileData(*world, Minimap_FixedPalette(), {16, 6}, &d), kMapFileOk);
  d.market.reset();
  d.extension.reset();
  const auto path = install.Root() / "NoMarket.ter";
  std::string error;
  ASSERT_EQ(WriteMapFile(path, d, &error), kMapFileOk) << error;
  CGameMap loaded(32, 32, 0, nullptr, nullptr, 3);
  ASSERT_EQ(loaded.LoadMap(path.string().c_str()), kMapFileOk) << loaded.LoadError();
  const auto& market = loaded.Market();
  for (int i = 0; i < 64; ++i) {
    EXPECT_GE(market[size_t(16 + i)].stock, 5) << i;
    EXPECT_LE(market[size_t(16 + i)].stock, 64) << i;
  }
}

// A saved frame counter is set, not stepped to: a huge or damaged value
// loads at once, and ages counted back from it wrap instead of overflowing.
TEST(MapSave, FrameCounterOfAnyValueLoadsAtOnce) {
  WorldInstall install;
  const int32_t cases[] = {INT32_MAX, INT32_MIN, -1, 0};
  for (const int32_t frame : cases) {
    MapFileData d = mapfiletest::SampleMap();
    for (MapCommonRecord& o : d.objects)
      if (o.type == 3) o.type = WorldInstall::kSmallCreature;
    d.extension->frameCounter = frame;
    for (MapCommonRecord& o : d.objects) o.age = INT32_MIN + 5;
    CGameMap world(32, 32, 0, nullptr, nullptr, 7);
    std::string error;
    ASSERT_EQ(ApplyMapFileData(world, d, &error), kMapFileOk) << error;
    EXPECT_EQ(world.FrameCounter(), frame);
  }
}

TEST(MapSave, SaveRefusesWithoutTouchingAnExistingFile) {
  WorldInstall install;
  auto world = demo::Build();
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(world->SaveMap(nullptr), kMapFileCannotSave);
  // A folder that does not exist: nothing is made.
  const auto missing = install.Root() / "NoSuchFolder" / "A.ter";
  EXPECT_EQ(world->SaveMap(missing.string().c_str()), kMapFileCannotSave);
  EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
  // A world the format has no room for (65 clans) leaves the old file.
  const auto path = install.Root() / "Kept.ter";
  ASSERT_TRUE(platform::WriteWholeFile(path, std::string("old bytes")));
  CWorldBuilder b(*world);
  for (int clan = 2; clan <= 70; ++clan) ASSERT_NE(b.Place(WorldInstall::kSmallCreature, 8, 8, 4, clan), nullptr);
  ASSERT_GT(world->ClanCount(), 64);
  EXPECT_EQ(world->SaveMap(path.string().c_str()), kMapFileCannotSave);
  std::vector<uint8_t> kept = FileBytes(path);
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "old bytes");
}

}  // namespace

namespace {

TEST(MapSave, SeasonZonesAreBuiltForBothSeasonsWithSummerInUse) {
  testsupport::WorldInstall install;
  auto world = demo::Build();
  ASSERT_NE(world, nullptr);
  world->SetSeason(1);
  world->BuildSeasonZones();
  EXPECT_EQ(world->GetSeason(), 0);
  const auto& sets = world->FileState().seasonZones;
  ASSERT_TRUE(sets[0] && sets[1]);
  EXPECT_GT(sets[0]->runSize, 0);
  EXPECT_GT(sets[1]->runSize, 0);
  EXPECT_EQ(world->Zones().Record().runTable, sets[0]->runTable);
  // Both islands and the sea are zones of their own in summer.
  EXPECT_EQ(Zone_GetLandZoneCount(world->Zones()), 2);
}

}  // namespace

namespace {

// The stored zoom comes back within the world's limits; a small
// installation (setup type 0) has no full-size sprites.
TEST(MapSave, StoredZoomIsClampedToTheInstallation) {
  testsupport::ScopedConfigDir config;
  WorldInstall install;
  struct Case {
    int stored;
    std::optional<uint32_t> setupType;
    int expected;
  };
  const Case cases[] = {{1, std::nullopt, 1}, {7, std::nullopt, 2}, {-3, std::nullopt, 0}, {0, 1, 0}, {0, 0, 1}};
  for (const Case& c : cases) {
    if (c.setupType) ASSERT_TRUE(platform::Registry::SetDword(platform::kGameKey, "SetupType", *c.setupType));
    MapFileData d = mapfiletest::SampleMap();
    d.header.zoom = c.stored;
    CGameMap world(32, 32, 0, nullptr, nullptr, 7);
    std::string error;
    ASSERT_EQ(ApplyMapFileData(world, d, &error), kMapFileOk) << error;
    EXPECT_EQ(world.zoomLevel, c.expected) << "stored " << c.stored;
    EXPECT_EQ(ArchiveSet_Get()->ZoomLevel(), c.expected) << "stored " << c.stored;
  }
}

}  // namespace
