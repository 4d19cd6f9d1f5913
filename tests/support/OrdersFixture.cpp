/*
 * Builds a small game installation in a temporary folder and a world on it for order tests.
 * Install writes the type table, palette and archives and puts them in place of the process-wide
 * data; BuildMap then paints an island, sets out units and buildings and saves the map, from which
 * LoadMap makes further worlds. The type table, install folder and archive set are shared by the
 * whole process, so Release must put the earlier ones back, and two such fixtures must be released
 * in the reverse order of their making.
 */
#include "tests/support/OrdersFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ArchiveSet.h"
#include "data/DataFolders.h"
#include "data/Footprint.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "data/VaultixWriter.h"
#include "gfx/WskFormat.h"
#include "gfx/WskWriter.h"
#include "platform/File.h"
#include "tests/support/BuildCache.h"
#include "tests/support/TerrainArt.h"
#include "tests/support/TerrainPicture.h"
#include "tools/sample/SampleCatalog.h"
#include "world/ClanColours.h"
#include "world/GameMap.h"
#include "world/TileFrameLayout.h"
#include "world/TileTypeTable.h"
#include "world/WorldBuilder.h"

namespace testsupport {

namespace {

// A filled square of one palette colour, with an optional footprint block.
std::vector<uint8_t> Picture(int colour, const std::optional<WskFootprint>& footprint, int w, int h) {
  // The palette formula keeps each channel within 55 to 254, so no entry is black. Colour 20 gives
  // red 1060 % 200 + 55 = 115, green 195 and blue 75. The offsets -w / 2 and -h put the frame's
  // origin at its bottom centre.
  WskFileData f;
  f.palette.assign(768, 0);
  for (int i = 0; i < 256; ++i) {
    f.palette[size_t(3 * i)] = uint8_t(i * 53 % 200 + 55);
    f.palette[size_t(3 * i + 1)] = uint8_t(i * 97 % 200 + 55);
    f.palette[size_t(3 * i + 2)] = uint8_t(i * 31 % 200 + 55);
  }
  std::vector<uint8_t> pixels(size_t(w * h), uint8_t(colour)), opacity(size_t(w * h), 31);
  f.frames.push_back(Wsk_MakeFrame8(w, h, pixels, opacity, -w / 2, -h, false));
  f.footprint = footprint;
  return Wsk_Write(f);
}

// Footprint side in map units of the kinds that stand on cells, 0 for the
// others (creatures and boats are placed by their size class).
int FootprintSide(const sample::SampleSprite& s, const CTypeTable& types) {
  using sample::SampleKind;
  // A dimension of 0 is raised to 1, so a standing kind covers at least 2 by 2 units; a dimension
  // of 3 gives a side of 6.
  switch (s.kind) {
    case SampleKind::MainBuilding:
    case SampleKind::House:
    case SampleKind::Workshop:
    case SampleKind::Storehouse:
    case SampleKind::ShoreBuilding:
    case SampleKind::BoatHull:
    case SampleKind::RawResource:
    case SampleKind::Tree:
      return 2 * std::max(types.GetDim(s.typeId), 1);
    default:
      return 0;
  }
}

// Every sprite name the sample types build, as small pictures in the
// archive the game reads each from.
void WriteArchives(const std::filesystem::path& root, const CTypeTable& types) {
  CVaultixWriter archives[2];
  for (const sample::SampleSprite& s : sample::ListSampleSprites(types)) {
    const int side = FootprintSide(s, types);
    std::optional<WskFootprint> footprint;
    if (side > 0) {
      WskFootprint fp;
      fp.width = fp.height = uint16_t(side);
      fp.cells.assign(size_t(side * side), 1);
      footprint = fp;
    }
    // A side of 0 still gives a 16 by 16 picture, and a side of 6 gives 48 by 48. The colour stays
    // within 20 to 219, so it fits the palette index's byte.
    archives[s.archive == 1 ? 1 : 0].AddBytes(
        s.file, Picture(20 + s.typeId % 200, footprint, 8 * std::max(side, 2), 8 * std::max(side, 2)));
  }
  for (int zoom = 0; zoom < 3; ++zoom) {
    // Zoom 0 goes to the second archive, zooms 1 and 2 to the first; the zoom digit leads each
    // name, as in "0NSel11.wsk".
    CVaultixWriter& a = archives[zoom == 0 ? 1 : 0];
    const std::string z = std::to_string(zoom);
    for (const char* name : {"Sel11.wsk", "Sel22.wsk", "MEdBat.wsk", "Drapeau1.wsk", "Drapcap1.wsk"})
      a.AddBytes(z + "N" + name, Picture(10 + zoom, std::nullopt, 8, 8));
    AddTerrainArt(a, zoom);
  }
  EXPECT_TRUE(archives[0].Write(root / "ORLO00.BIG"));
  EXPECT_TRUE(archives[1].Write(root / "ORLO01.BIG"));
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(platform::ReadWholeFile(path, bytes)) << path;
  return bytes;
}

// The archives are the same for every fixture of a program build: packing
// them is slow under the sanitizers, so they are made once and copied.
void PlaceArchives(const std::filesystem::path& root, const CTypeTable& types) {
  // WriteArchives writes both files at once, so `made` stops a second packing when both names miss
  // the cache. Once it is set the files are already in the folder and need no copy. If only the
  // second name misses, packing replaces the first file too.
  bool made = false;
  auto make = [&] {
    if (!made) WriteArchives(root, types);
    made = true;
  };
  for (const char* name : {"ORLO00.BIG", "ORLO01.BIG"}) {
    const auto bytes = CachedBytes(std::string("orders-") + name, [&] {
      make();
      return ReadFile(root / name);
    });
    if (!made) EXPECT_TRUE(platform::WriteWholeFile(root / name, bytes));
  }
}

// One island of heath with sand at its edges; open sea east of it.
const std::vector<std::string>& IslandRows() {
  // The picture is 32 rows of 32 characters: 2 + 28 + 2 rows, and 2 + 1 + 19 + 1 + 9 characters in
  // an island row. Keep every row the same length when changing it.
  static const std::vector<std::string> rows = [] {
    std::vector<std::string> r;
    const std::string sea(32, '~');
    r.push_back(sea);
    r.push_back(sea);
    for (int i = 2; i < 30; ++i) r.push_back("~~s" + std::string(19, '.') + "s" + std::string(9, '~'));
    r.push_back(sea);
    r.push_back(sea);
    return r;
  }();
  return rows;
}

}  // namespace

// The map needs the installed types and footprints, so Install comes first. Both are void methods
// because gtest's ASSERT macros cannot be used in a constructor.
OrdersFixture::OrdersFixture() {
  Install();
  BuildMap();
}

OrdersFixture::~OrdersFixture() { Release(); }

void OrdersFixture::Install() {
  const auto system = Root() / "System";
  std::filesystem::create_directories(system);
  const std::string cfg = sample::BuildSampleCreatureCfg();
  ASSERT_TRUE(platform::WriteWholeFile(system / "Creature.cfg", cfg.data(), cfg.size()));
  types_ = std::make_unique<CTypeTable>(system / "Creature.cfg");
  types_->Parse();
  // The earlier table and folder are noted before they are replaced. From here on `installed_`
  // tells Release that there is something to put back.
  previous_ = TypeTable_Instance();
  previousFolder_ = GetInstallFolder();
  installed_ = true;
  TypeTable_SetInstance(types_.get());
  Footprint_Init(types_.get());
  Pose_BuildFrameTable(types_.get());
  TileTypeTable_Write((system / "IndexTable.bin").string(), TileFrame_StandardTable(0), TileFrame_StandardTable(1));
  std::string error;
  EXPECT_TRUE(
      GamePalette_Write((system / "GamPal.pal").string(), GamePalette_Build(GamePalette_StandardClans()), &error))
      << error;
  PlaceArchives(Root(), *types_);
  // The files are all written before the folder is switched and the archive set created.
  SetInstallFolder(Root().string() + "/");
  ArchiveSet_Create();
}

void OrdersFixture::BuildMap() {
  world_ = std::make_unique<CGameMap>(128, 128, 0, nullptr, nullptr, 7);
  ASSERT_TRUE(PaintTerrainPicture(*world_, IslandRows()));
  world_->BuildZones();
  // The player has explored the whole map: buildings are seen.
  for (int ty = 0; ty < world_->GetTileRows(); ++ty)
    for (int tx = 0; tx < world_->GetTileColumns(); ++tx)
      world_->SetTileWord(tx, ty, world_->GetTileWord(tx, ty) | 0x8000);
  CWorldBuilder b(*world_);
  // A failed placement is recorded as a test failure but returns null, so callers that go on to
  // change the object check it first.
  auto place = [&](int type, int x, int y, int pose, int clan) {
    CGameObject* o = b.Place(type, x, y, pose, clan);
    EXPECT_NE(o, nullptr) << "type " << type << " at " << x << ", " << y;
    return o;
  };
  // Three columns by two rows, 4 units apart: the last, i = 5, stands at +8, +4 from the first.
  for (int i = 0; i < 6; ++i) place(kWarriorType, kFightersX + 4 * (i % 3), kFightersY + 4 * (i / 3), 4, 0);
  for (int i = 0; i < 2; ++i) {
    CGameObject* archer = place(kArcherType, 34, 20 + 4 * i, 4, 0);
    if (archer) world_->SetShownGear(archer, kBow);
  }
  place(kPeasantType, 20, 40, 4, 0);
  if (CGameObject* carrier = place(kPeasantType, 24, 40, 4, 0)) world_->SetShownGear(carrier, kWood);
  place(kLongshipType, 108, 60, 1, 0);
  if (CGameObject* house = place(kHouseType, 40, 60, 153, 0)) house->secondBar = 100;
  // Producing (its second step) and intact; its one worker slot is free.
  if (CGameObject* workshop = place(kWorkshopType, 60, 40, 154, 0)) workshop->secondBar = 255;
  place(kWarriorType, 70, 80, 4, kEnemyClan);
  place(kWolfType, 50, 90, 4, kWildClan);
  place(kOakType, 30, 100, 153, 0);
  place(kLogsType, 44, 100, 153, 0);
  // Clan 1 is a computer's, at war with the player; the wild animals' clan
  // is nobody's.
  if (CClan* enemy = world_->GetClan(kEnemyClan)) enemy->kind = 3;
  if (CClan* wild = world_->GetClan(kWildClan)) wild->kind = 2;
  // Each clan holds its own relations, so the war is entered twice, once from either side.
  for (auto [a, b2] : {std::pair{0, kEnemyClan}, std::pair{kEnemyClan, 0}})
    if (CClan* c = world_->GetClan(a); c && c->relations)
      if (ClanRelation* r = c->relations->At(b2)) r->hostility = 1.0f;
  std::filesystem::create_directories(Map().parent_path());
  // Saved last, so that the file holds the gear, bars and relations set above; SaveMap returns 0
  // on success.
  EXPECT_EQ(world_->SaveMap(Map().string().c_str()), 0);
}

CGameObject* OrdersFixture::Object(int id) const { return world_ ? world_->GetObjectById(id) : nullptr; }

// Each call reads the saved file into a new world owned by the caller. Changes made to the
// fixture's own world after the constructor do not show in it.
std::unique_ptr<CGameMap> OrdersFixture::LoadMap(IWorldSession* session) const {
  return std::make_unique<CGameMap>(Map().string().c_str(), 0, nullptr, session);
}

// May be called before the destructor: the second call finds `installed_` false and stops. The
// world goes first, while the data it was built on still stands, and the type table is freed only
// after the footprints, poses and global pointer have let go of it.
void OrdersFixture::Release() {
  world_.reset();
  if (!installed_) return;
  installed_ = false;
  ArchiveSet_Destroy();
  SetInstallFolder(previousFolder_);
  Footprint_Free();
  Pose_FreeFrameTable();
  TypeTable_SetInstance(previous_);
  types_.reset();
}

}  // namespace testsupport
