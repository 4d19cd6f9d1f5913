// Sample step: the maps in Custom\, 64 x 64 tiles each, built as worlds in
// code over the packed install and written by the world's own save, then
// read back as a map start reads them. Runs after the archives are packed:
// the worlds learn their buildings' footprints from the art.
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "data/ArchiveSet.h"
#include "data/DataFolders.h"
#include "data/Footprint.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "platform/File.h"
#include "tools/sample/IslandsMap.h"
#include "tools/sample/MapInstallScope.h"
#include "tools/sample/MapTerrain.h"
#include "tools/sample/SampleCatalog.h"
#include "tools/sample/SampleStep.h"
#include "world/GameMap.h"
#include "world/MapFile.h"
#include "world/WorldBuilder.h"

namespace sample {

namespace {

constexpr int kTiles = 64;
constexpr int kOrderMaps = kOrderPack + 50;
constexpr int kStand = 153;  // the pose objects are placed in

enum Ground : uint8_t { kHeath = 1, kMarsh = 2, kSand = 3, kCoastalSea = 5, kDeepSea = 6 };
enum SampleTypeId {
  kWorker = 1,
  kFighter = 2,
  kCaster = 3,
  kStorehouse = 107,
  kMainBuilding = 112,
  kShoreBuilding = 246,
  kRocks = 320,
  kLogs = 321,
  kOak = 455,
  kFir = 459,
  kWood = 531,
  kStone = 532,
  kPlanks = 533,
};

// Places objects at tile centres and remembers the first refusal.
class Placer {
 public:
  Placer(CGameMap& world, const char* map) : builder_(world), map_(map) {}
  void Put(int type, int tx, int ty, int clan, int pose = kStand) {
    if (!builder_.Place(type, 4 * tx + 2, 4 * ty + 2, pose, clan)) {
      if (ok_) std::fprintf(stderr, "sample maps: %s: type %d at tile (%d, %d) refused\n", map_, type, tx, ty);
      ok_ = false;
    }
  }
  // A player's household around (tx, ty): two workers, a fighter, a caster,
  // a main building and a storehouse.
  void Household(int clan, int tx, int ty) {
    Put(kMainBuilding, tx, ty, clan);
    Put(kStorehouse, tx + 6, ty + 1, clan);
    Put(kWorker, tx - 2, ty + 4, clan, 4);
    Put(kWorker, tx, ty + 5, clan, 6);
    Put(kFighter, tx + 3, ty + 5, clan, 2);
    Put(kCaster, tx + 5, ty + 5, clan, 8);
  }
  bool Ok() const { return ok_; }

 private:
  CWorldBuilder builder_;
  const char* map_;
  bool ok_ = true;
};

double Distance(int x, int y, double cx, double cy) { return std::hypot(x - cx, y - cy); }

// A deterministic scatter: about one tile in `every`.
bool Scatter(int tx, int ty, int every) {
  uint32_t v = uint32_t(tx) * 73856093u ^ uint32_t(ty) * 19349663u;
  v ^= v >> 13;
  v *= 0x5BD1E995u;
  v ^= v >> 15;
  return v % uint32_t(every) == 0;
}

void NameClan(CGameMap& w, int clan, int kind, const char* name) {
  if (CClan* c = w.GetClan(clan)) {
    c->kind = uint8_t(kind);
    c->name = name;
  }
}

// The terrain first, then the zones of both seasons, so that objects
// placed afterwards find their zones as a map start does.
bool PaintTerrain(CGameMap& w, const CornerGrounds& grounds) {
  if (!PaintCornerGrounds(w, grounds)) return false;
  w.BuildSeasonZones();
  return true;
}

// Two islands in one deep sea, each ringed by beach and coastal sea.
bool BuildIslands(CGameMap& w) {
  const CornerGrounds grounds = MakeCornerGrounds(kTiles, kTiles, [](int x, int y) -> uint8_t {
    const double a = Distance(x, y, 19, 21), b = Distance(x, y, 45, 43);
    const double d = std::min(a, b);
    if (Distance(x, y, 17, 19) < 2.5) return kMarsh;
    return d < 8.5 ? kHeath : d < 10 ? kSand : d < 13 ? kCoastalSea : kDeepSea;
  });
  if (!PaintTerrain(w, grounds)) return false;
  Placer p(w, "Islands");
  p.Household(0, 18, 20);
  p.Household(1, 42, 40);
  for (const auto& [tx, ty] : {std::pair{13, 25}, {15, 27}, {24, 16}, {40, 47}, {49, 45}, {47, 37}})
    p.Put(tx % 2 ? kOak : kFir, tx, ty, 0);
  p.Put(kRocks, 25, 25, 0);
  p.Put(kRocks, 50, 41, 0);
  p.Put(kWood, 25, 19, 0);
  p.Put(kStone, 48, 39, 0);
  // The computer clan's surroundings: a wood south of its household, rocks
  // to the north, and open heath west of its hall to build on.
  for (const auto& [tx, ty] : {std::pair{44, 49}, {46, 49}, {48, 48}, {50, 46}, {51, 44}})
    p.Put(tx % 2 ? kOak : kFir, tx, ty, 0);
  p.Put(kRocks, 44, 36, 0);
  // Two more workers: the clan's pen takes people once its animals count,
  // and a clan of two could not spare one for the wood.
  p.Put(kWorker, 41, 45, 1, 4);
  p.Put(kWorker, 43, 46, 1, 6);
  NameClan(w, 0, 0, "Ravens");
  NameClan(w, 1, 3, "Wolves");
  return p.Ok();
}

// The same islands with short seasons, for season changes under way.
bool BuildIslandsSeason(CGameMap& w) {
  if (!BuildIslands(w)) return false;
  w.SeasonClock() = {islands::kSeasonFrames, islands::kSeasonFrames, islands::kSeasonFrames};
  return true;
}

// The player's workers fell trees while the computer clan builds.
std::string IslandsOrders() {
  std::string text = "# frame object code target x y: clan 0's workers fell trees\n";
  for (const islands::Felling& f : islands::kFelling)
    text += std::to_string(f.frame) + " " + std::to_string(f.worker) + " " + std::to_string(islands::kWorkCode) + " " +
            std::to_string(f.tree) + " -1 -1\n";
  return text;
}

// Land in the west with a marsh, a beach, then coastal and deep sea.
bool BuildCoast(CGameMap& w) {
  const CornerGrounds grounds = MakeCornerGrounds(kTiles, kTiles, [](int x, int y) -> uint8_t {
    const int beach = 30 + std::abs(y % 12 - 6) / 2;
    if (Distance(x, y, 12, 44) < 6) return kMarsh;
    return x < beach ? kHeath : x < beach + 3 ? kSand : x < beach + 7 ? kCoastalSea : kDeepSea;
  });
  if (!PaintTerrain(w, grounds)) return false;
  Placer p(w, "Coast");
  p.Put(kShoreBuilding, 32, 18, 0);
  p.Put(kMainBuilding, 20, 14, 0);
  p.Put(kWorker, 26, 18, 0, 4);
  p.Put(kWorker, 27, 20, 0, 6);
  p.Put(kFighter, 24, 22, 0, 2);
  p.Put(kMainBuilding, 20, 50, 1);
  p.Put(kWorker, 25, 52, 1, 4);
  p.Put(kFighter, 26, 48, 1, 8);
  for (int ty = 4; ty < 60; ty += 7) p.Put(ty % 2 ? kOak : kFir, 6 + ty % 5, ty, 0);
  p.Put(kLogs, 23, 26, 0);
  p.Put(kPlanks, 30, 20, 0);
  NameClan(w, 0, 0, "Ravens");
  NameClan(w, 1, 3, "Wolves");
  return p.Ok();
}

// Heath with forests west and east and, between them, a line of rocks
// from north to south with one gap: open heath on both sides of the line
// for units to walk round it.
constexpr int kRockLine = 32, kGapFirst = 30, kGapLast = 32;

bool BuildForest(CGameMap& w) {
  const CornerGrounds grounds = MakeCornerGrounds(kTiles, kTiles, [](int, int) -> uint8_t { return kHeath; });
  if (!PaintTerrain(w, grounds)) return false;
  Placer p(w, "Forest");
  // Edge to edge: the gap is the only way across.
  for (int ty = 0; ty < kTiles; ++ty)
    if (ty < kGapFirst || ty > kGapLast) p.Put(kRocks, kRockLine, ty, 0);
  for (int ty = 2; ty < kTiles - 2; ++ty)
    for (int tx = 2; tx < kTiles - 2; ++tx) {
      const bool forest = tx < 16 || tx > 50;
      if (forest && Scatter(tx, ty, 3)) p.Put(Scatter(tx + 1, ty, 2) ? kOak : kFir, tx, ty, 0);
    }
  p.Put(kMainBuilding, 22, 40, 0);
  p.Put(kStorehouse, 26, 44, 0);
  p.Put(kWorker, 24, 28, 0, 4);
  p.Put(kWorker, 25, 30, 0, 6);
  p.Put(kFighter, 26, 26, 0, 2);
  p.Put(kCaster, 23, 32, 0, 8);
  p.Put(kWood, 20, 44, 0);
  NameClan(w, 0, 0, "Ravens");
  return p.Ok();
}

// The network game's map: a bay ringed by heath, a household in each
// corner for four players, trees and goods between them.
bool BuildWyke(CGameMap& w) {
  const CornerGrounds grounds = MakeCornerGrounds(kTiles, kTiles, [](int x, int y) -> uint8_t {
    const double d = Distance(x, y, 32, 32);
    const int edge = std::min(std::min(x, y), std::min(kTiles - x, kTiles - y));
    if (edge < 2) return kCoastalSea;
    if (edge < 4) return kSand;
    return d < 5 ? kDeepSea : d < 8 ? kCoastalSea : d < 10 ? kSand : kHeath;
  });
  if (!PaintTerrain(w, grounds)) return false;
  Placer p(w, "Wyke");
  p.Household(0, 10, 8);
  p.Household(1, 44, 8);
  p.Household(2, 10, 44);
  p.Household(3, 44, 44);
  for (const auto& [tx, ty] : {std::pair{30, 8}, {32, 10}, {8, 30}, {10, 33}, {54, 30}, {52, 33}, {30, 54}, {33, 52}})
    p.Put(tx % 2 ? kOak : kFir, tx, ty, 0);
  p.Put(kRocks, 22, 22, 0);
  p.Put(kRocks, 42, 42, 0);
  p.Put(kWood, 22, 42, 0);
  p.Put(kStone, 42, 22, 0);
  NameClan(w, 0, 0, "Ravens");
  NameClan(w, 1, 3, "Wolves");
  NameClan(w, 2, 3, "Seals");
  NameClan(w, 3, 3, "Elks");
  return p.Ok();
}

// The magic sources the world would count: trees are forest, rocks are
// mountain, other objects by their type's magic kind; buildings count none.
int MagicKindAt(CGameMap& w, int x, int y) {
  // The first object of the point's cell whose footprint covers the point.
  const CGameObject* o = nullptr;
  for (CMapObject* e = w.CellHead(x >> w.GetShiftX(), y >> w.GetShiftY()); e && !o; e = e->next) {
    const CGameObject* owner = e->Owner();
    if (!owner) continue;
    int left = 0, top = 0, right = 0, bottom = 0;
    Footprint_GetRect(owner->type, owner->pose, left, top, right, bottom);
    if (x >= owner->x + left && x <= owner->x + right && y >= owner->y + top && y <= owner->y + bottom) o = owner;
  }
  if (!o) return kMagicNone;
  const int type = o->type;
  if (type >= 106 && type <= 314) return kMagicNone;
  if (type == kRocks) return kMagicMountain;
  for (const SampleType& t : SampleTypes())
    if (t.typeId == type && t.kind == SampleKind::Tree) return kMagicForest;
  const CTypeTable* types = TypeTable_Instance();
  return types ? types->GetMagicTerrain(type) : kMagicNone;
}

// The first line where the state dumps of two worlds differ.
std::string FirstDifference(const CGameMap& a, const CGameMap& b) {
  std::ostringstream da, db;
  a.DumpState(da);
  b.DumpState(db);
  std::istringstream la(da.str()), lb(db.str());
  std::string x, y;
  for (int n = 1; std::getline(la, x) && std::getline(lb, y); ++n)
    if (x != y) return "line " + std::to_string(n) + ": " + x + " | " + y;
  return "dumps alike";
}

// Builds, saves and reads back one map; the loaded world must hash as the
// built one.
bool WriteMap(const SampleContext& ctx, const char* name, bool (*build)(CGameMap&), const char* folder = "Custom") {
  std::filesystem::create_directories(ctx.root / folder);
  const auto path = ctx.root / folder / name;
  auto world = std::make_unique<CGameMap>(4 * kTiles, 4 * kTiles, 0, nullptr, nullptr, 1);
  if (!world->CanStart()) {
    std::fprintf(stderr, "sample maps: %s: the world cannot start: %s\n", name, world->TileTypesError().c_str());
    return false;
  }
  if (!build(*world)) return false;
  // Sea, marsh, forest and mountain for the ambience and the mana.
  CGameMap& built = *world;
  CountMagicLayer(built, [&](int x, int y) { return MagicKindAt(built, x, y); });
  // The game opens on the stored view: the player's first object, not the
  // unexplored middle of the map.
  for (int id = 0; id < CGameMap::kIdSlots; ++id)
    if (const CGameObject* o = world->GetObjectById(id); o && o->clan == 0) {
      world->CreateSurfaces(640, 480);
      world->CentreViewOn(o->x, o->y);
      break;
    }
  CountBuiltHousing(*world);
  const int saved = world->SaveMap(path.string().c_str());
  if (saved != kMapFileOk) {
    std::fprintf(stderr, "sample maps: cannot save %s (%d)\n", path.c_str(), saved);
    return false;
  }
  CGameMap loaded(path.string().c_str(), 0, nullptr, nullptr);
  if (!loaded.LoadError().empty()) {
    std::fprintf(stderr, "sample maps: %s does not read back: %s\n", path.c_str(), loaded.LoadError().c_str());
    return false;
  }
  world->ReloadControllers();  // loading makes every clan its controller from its section
  if (loaded.ComputeStateHash() != world->ComputeStateHash()) {
    std::fprintf(stderr, "sample maps: %s reads back as another world (%s)\n", path.c_str(),
                 FirstDifference(*world, loaded).c_str());
    return false;
  }
  std::printf("  %s: %d zones\n", name, Zone_GetZoneCount(loaded.Zones()));
  return true;
}

bool WriteMaps(const SampleContext& ctx) {
  InstallScope install(ctx.root);
  if (!install.Ok()) {
    std::fprintf(stderr, "sample maps: the install in %s cannot be used\n", ctx.root.c_str());
    return false;
  }
  const auto orders = ctx.root / "Custom" / islands::kOrders;
  const std::string text = IslandsOrders();
  if (!platform::WriteWholeFile(orders, text.data(), text.size())) {
    std::fprintf(stderr, "sample maps: cannot write %s\n", orders.c_str());
    return false;
  }
  return WriteMap(ctx, islands::kMap, BuildIslands) && WriteMap(ctx, "Coast.ter", BuildCoast) &&
         WriteMap(ctx, "Forest.ter", BuildForest) &&
         WriteMap(ctx, islands::kSeasonMap, BuildIslandsSeason, islands::kTestFolder) &&
         WriteMap(ctx, "Wyke.ter", BuildWyke);
}

const SampleStepRegistrar kMaps("maps", kOrderMaps, WriteMaps);

}  // namespace

}  // namespace sample
