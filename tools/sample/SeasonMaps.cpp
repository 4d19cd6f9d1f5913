// Sample step: the seasons map (SeasonMaps.h). A map, not a saved game: a
// run seeds it itself. Runs after the archives are packed, as the other
// maps do.
#include "tools/sample/SeasonMaps.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "tools/sample/MapInstallScope.h"
#include "tools/sample/MapTerrain.h"
#include "tools/sample/SampleCatalog.h"
#include "tools/sample/SampleStep.h"
#include "world/GameMap.h"
#include "world/MapFile.h"
#include "world/WorldBuilder.h"

namespace sample {

namespace {

using namespace seasonmap;

constexpr int kTiles = 64;
constexpr int kOrderSeasonMaps = kOrderPack + 62;
constexpr int kStand = 153;

enum Ground : uint8_t { kHeath = 1, kSand = 3, kCoastalSea = 5, kDeepSea = 6 };

// Heath in the west, a beach, coastal sea that winter freezes, then open
// deep sea in the east; the coastal sea reaches into the land as a bay.
uint8_t GroundAt(int x, int y) {
  const int fromAxis = std::abs(y - 32);
  if (x >= 35) return kDeepSea;
  if (x >= 31 || (x >= 14 && fromAxis <= 6)) return kCoastalSea;
  if (x >= 28 || (x >= 12 && fromAxis <= 8)) return kSand;
  return kHeath;
}

// Places objects and checks that each gets the id the header promises.
class Placer {
 public:
  explicit Placer(CGameMap& world) : builder_(world) {}
  CGameObject* Put(int id, int type, int x, int y, int clan, int pose) {
    CGameObject* o = builder_.Place(type, x, y, pose, clan);
    if (!o || o->id != id) {
      if (ok_)
        std::fprintf(stderr, "sample maps: %s: type %d at (%d, %d) is not object %d\n", kSeasonMap, type, x, y, id);
      ok_ = false;
      return nullptr;
    }
    return o;
  }
  bool Ok() const { return ok_; }

 private:
  CWorldBuilder builder_;
  bool ok_ = true;
};

bool BuildSeasons(CGameMap& w) {
  if (!PaintCornerGrounds(w, MakeCornerGrounds(kTiles, kTiles, GroundAt))) return false;
  w.BuildSeasonZones();
  Placer p(w);
  p.Put(kBoat, ids::kLongship, kBoatX, kBoatY, kPlayer, 1 + 2);
  for (int i = 0; i < 2; ++i) p.Put(kWorkers[i], ids::kWorker, 100, 96 + 8 * i, kPlayer, 1 + 2);
  for (int i = 0; i < 3; ++i) p.Put(kBushes[i], ids::kBush, 92 + 6 * i, 86, CWorldBuilder::kWorldClan, kStand);
  int id = kFirstTree;
  for (const auto& [tx, ty] : {std::pair{6, 20}, {8, 24}, {5, 40}, {9, 44}})
    p.Put(id++, ids::kOak, 4 * tx + 2, 4 * ty + 2, CWorldBuilder::kWorldClan, kStand);
  if (CClan* c = w.GetClan(kPlayer)) {
    c->kind = 0;
    c->name = "Ravens";
  }
  // Short seasons: the summer's countdown runs from the start.
  w.SeasonClock() = {kSeasonLength, kSeasonLength, kSeasonLength};
  return p.Ok();
}

// Builds the world and writes it as a map: the save's extension, which
// makes a file a saved game, is left out.
bool WriteSeasonMap(const SampleContext& ctx) {
  InstallScope install(ctx.root);
  if (!install.Ok()) {
    std::fprintf(stderr, "sample maps: the install in %s cannot be used\n", ctx.root.c_str());
    return false;
  }
  const auto path = ctx.root / "Custom" / kSeasonMap;
  auto world = std::make_unique<CGameMap>(4 * kTiles, 4 * kTiles, 0, nullptr, nullptr, 1);
  if (!world->CanStart() || !BuildSeasons(*world)) {
    std::fprintf(stderr, "sample maps: %s cannot be built\n", kSeasonMap);
    return false;
  }
  CountMagicLayer(*world, [](int, int) { return int(kMagicNone); });
  world->CreateSurfaces(640, 480);
  world->CentreViewOn(kBoatX, kBoatY);
  return SaveBuiltMap(*world, path);
}

const SampleStepRegistrar kSeasonMaps("season map", kOrderSeasonMaps, WriteSeasonMap);

}  // namespace

}  // namespace sample
