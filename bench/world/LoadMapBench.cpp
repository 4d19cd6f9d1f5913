// Loading a saved 64 x 64-tile map with 2000 objects into a fresh world,
// against a raw read of the same file (the baseline of the ratio).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "data/CreatureCfgWriter.h"
#include "data/DataFolders.h"
#include "data/Footprint.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "platform/File.h"
#include "world/GameMap.h"
#include "world/TileFrameLayout.h"
#include "world/TileTypeTable.h"
#include "world/WorldBuilder.h"

namespace {

// An install of one creature, one good and the tile tables, with a map
// saved in it; made once for the run.
struct SavedMap {
  // The steps depend on each other: the config is saved before the table parses it, the table is
  // installed before objects are placed by type number, and the zones are built only once all 64 x
  // 64 tiles are set.
  SavedMap() {
    dir = std::filesystem::temp_directory_path() / "orlo-bench-loadmap";
    std::filesystem::create_directories(dir / "System");
    CCreatureCfgWriter w;
    w.Line("CREATION_DES_CREATURES");
    typedb::CreatureTypeDef c;
    c.name = "Peasant";
    c.root = "PA";
    c.actions.assign(typedb::kActionSlots, typedb::ActionAnimSlot{});
    c.size = 1;
    c.kindFlags = typedb::kComplexe << 2;
    w.Creature("CREATURE_001", c);
    typedb::GoodsTypeDef g;
    g.name = "Wood";
    g.root = "BO";
    w.Goods("MARCHANDISE_00", g);
    w.Save(dir / "System" / "Creature.cfg");
    table = std::make_unique<CTypeTable>(dir / "System" / "Creature.cfg");
    table->Parse();
    TileTypeTable_Write((dir / "System" / "IndexTable.bin").string(), TileFrame_StandardTable(0),
                        TileFrame_StandardTable(1));
    Install();
    CGameMap world(256, 256, 0, nullptr, nullptr, 1);
    for (int x = 0; x < 64; ++x)
      for (int y = 0; y < 64; ++y) {
        // The remainder repeats the picture every 32 tiles, giving four round islands centred on
        // tiles 16 and 48 each way. Tile (20, 16) has dx 4 and dy 0, and 16 < 100 makes it heath;
        // tile (0, 0) gives 256 + 256 = 512 and is deep sea.
        const int dx = x % 32 - 16, dy = y % 32 - 16;
        world.SetTileWord(x, y, uint32_t(TileType_Plain(dx * dx + dy * dy < 100 ? kGroupHeath : kGroupDeepSea, x & 7)));
      }
    world.BuildSeasonZones();
    CWorldBuilder builder(world);
    // Types alternate, odd i placing type 1 and even i type 531. Since 7 and 13 share no factor
    // with 256, the pattern repeats after 256 objects, and i / 256 then moves it one row down: i =
    // 0 goes to (0, 0), i = 256 to (0, 1). So no two of the 2000 positions coincide.
    for (int i = 0; i < 2000; ++i) builder.Place(i % 2 ? 1 : 531, (i * 7) % 256, (i * 13 + i / 256) % 256, 1, 0);
    path = dir / "Bench.ter";
    // SaveMap returns 0 on success. The result is kept so that the load benchmark can report a
    // failed save rather than time it.
    saved = world.SaveMap(path.string().c_str()) == 0;
  }
  ~SavedMap() {
    // The overload taking an error code keeps a failed removal from throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // The other world benchmarks install tables of their own between runs.
  void Install() const {
    TypeTable_SetInstance(table.get());
    Footprint_Init(table.get());
    Pose_BuildFrameTable(table.get());
    SetInstallFolder(dir.string() + "/");
  }
  std::filesystem::path dir, path;
  // Install hands out this raw pointer process-wide, so the table has to outlive its use there;
  // the static in Map keeps it until exit.
  std::unique_ptr<CTypeTable> table;
  bool saved = false;
};

const SavedMap& Map() {
  // Built on the first call only; later calls just install the tables again.
  static const SavedMap map;
  map.Install();
  return map;
}

void BM_ReadMapFileRaw(benchmark::State& state) {
  const SavedMap& map = Map();
  std::vector<uint8_t> bytes;
  for (auto _ : state) {
    platform::ReadWholeFile(map.path, bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadMapFileRaw);

void BM_LoadMap(benchmark::State& state) {
  const SavedMap& map = Map();
  if (!map.saved) {
    state.SkipWithError("the map could not be saved");
    return;
  }
  const auto size = std::filesystem::file_size(map.path);
  for (auto _ : state) {
    // A fresh world for each pass, so its construction and destruction are timed along with the
    // load. It starts at 32 units a side, although the saved map has 256.
    CGameMap world(32, 32, 0, nullptr, nullptr, 1);
    if (world.LoadMap(map.path.string().c_str()) != 0) state.SkipWithError("the map does not load");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(BM_LoadMap)->Unit(benchmark::kMillisecond);

}  // namespace
