// Sample step: the work map and its orders file (WorkMaps.h). A map, not a
// saved game: a run seeds it itself. Runs after the archives are packed, as
// the other maps do.
#include "tools/sample/WorkMaps.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "data/TypeTable.h"
#include "platform/File.h"
#include "tools/sample/MapInstallScope.h"
#include "tools/sample/MapTerrain.h"
#include "tools/sample/SampleCatalog.h"
#include "tools/sample/SampleStep.h"
#include "world/GameMap.h"
#include "world/MapFile.h"
#include "world/WorldBuilder.h"

namespace sample {

namespace {

using namespace workmap;

constexpr int kTiles = 64;
constexpr int kOrderWorkMaps = kOrderPack + 70;
constexpr int kStand = 153;

enum Ground : uint8_t { kHeath = 1, kMarsh = 2 };

// Places objects at map units and checks that each gets the id the header
// promises.
class Placer {
 public:
  explicit Placer(CGameMap& world) : builder_(world) {}
  CGameObject* Put(int id, int type, int x, int y, int pose, int clan) {
    CGameObject* o = builder_.Place(type, x, y, pose, clan);
    if (!o || o->id != id) {
      if (ok_)
        std::fprintf(stderr, "sample maps: %s: type %d at (%d, %d) is not object %d\n", kWorkMap, type, x, y, id);
      ok_ = false;
      return nullptr;
    }
    return o;
  }
  // A unit facing the direction (0-7), standing.
  CGameObject* Unit(int id, int type, int x, int y, int clan, int direction) {
    return Put(id, type, x, y, 1 + direction, clan);
  }
  void Decor(int type, int x, int y) {
    if (!builder_.Place(type, x, y, kStand, CWorldBuilder::kWorldClan)) ok_ = false;
  }
  bool Ok() const { return ok_; }

 private:
  CWorldBuilder builder_;
  bool ok_ = true;
};

void PutWood(CGameObject* building, int amount) {
  const CTypeTable* types = TypeTable_Instance();
  const int slot = types ? types->GetRawMaterialSlot(ids::kWoodItem) : -1;
  if (!building || slot < 0 || size_t(slot) >= building->store.counts[1].size()) return;
  building->store.counts[1][size_t(slot)] = int16_t(amount);
}

void SetUpClans(CGameMap& w) {
  struct Named {
    int clan, kind;
    float renown;
    const char* name;
  };
  // The weaker clan has less renown: the player may subdue it.
  for (const Named& n : {Named{kPlayer, 0, 40.0f, "Ravens"}, Named{kWeaker, 3, 5.0f, "Hares"}})
    if (CClan* c = w.GetClan(n.clan)) {
      c->kind = uint8_t(n.kind);
      c->renown = n.renown;
      c->name = n.name;
    }
}

// Heath with a marsh in the south-west; a forest west of the storehouse,
// rocks north of it, the sawmill and the site east, the nursery south and
// the weaker clan's house further south-east.
bool BuildWork(CGameMap& w) {
  const CornerGrounds grounds = MakeCornerGrounds(
      kTiles, kTiles, [](int x, int y) -> uint8_t { return std::hypot(x - 10, y - 50) < 5 ? kMarsh : kHeath; });
  if (!PaintCornerGrounds(w, grounds)) return false;
  w.BuildSeasonZones();
  Placer p(w);
  p.Put(kStore, ids::kStorehouse, kStoreX, kStoreY, kStand, kPlayer);
  PutWood(p.Put(kSawmill, ids::kSawmill, kSawmillX, kSawmillY, ids::kSawmillAtWork, kPlayer), kSawmillWood);
  PutWood(p.Put(kSite, ids::kSawmill, kSiteX, kSiteY, ids::kSiteFoundation, kPlayer), kSiteWood);
  p.Put(kNursery, ids::kNursery, kNurseryX, kNurseryY, kStand, kPlayer);
  p.Unit(kWoodcutter, ids::kWorker, kStoreX - 10, kStoreY - 2, kPlayer, 6);
  for (int i = 0; i < 2; ++i) p.Unit(kSawyers[i], ids::kWorker, kSawmillX - 6 + 12 * i, kSawmillY + 12, kPlayer, 0);
  p.Unit(kBuilder, ids::kWorker, kSiteX - 6, kSiteY + 10, kPlayer, 0);
  p.Unit(kParents[0], ids::kWorker, kNurseryX - 6, kNurseryY + 12, kPlayer, 0);
  p.Unit(kParents[1], ids::kFighter, kNurseryX + 6, kNurseryY + 12, kPlayer, 0);
  p.Unit(kEnvoy, ids::kWorker, kWeakX - 30, kWeakY - 20, kPlayer, 3);
  p.Put(kWeakHouse, ids::kHouse, kWeakX, kWeakY, kStand, kWeaker);
  for (int i = 0; i < 2; ++i) p.Unit(kWeakWorkers[i], ids::kWorker, kWeakX - 8 + 16 * i, kWeakY + 12, kWeaker, 4);
  // The forest: the felled tree nearest the storehouse, first.
  if (!p.Put(kFelledTree, ids::kOak, kStoreX - 20, kStoreY - 4, kStand, CWorldBuilder::kWorldClan)) return false;
  for (const auto& [x, y] : {std::pair{70, 92}, {74, 104}, {66, 110}, {78, 84}, {62, 96}, {70, 118}})
    p.Decor((x + y) % 8 ? ids::kOak : ids::kFir, x, y);
  for (const auto& [x, y] : {std::pair{104, 72}, {116, 76}}) p.Decor(ids::kRocks, x, y);
  p.Decor(ids::kBerryBush, 88, 140);
  p.Decor(ids::kBush, 140, 140);
  SetUpClans(w);
  return p.Ok();
}

// Builds the world and writes it as a map: the save's extension, which
// makes a file a saved game, is left out.
bool WriteWorkMap(const SampleContext& ctx) {
  const auto path = ctx.root / "Custom" / kWorkMap;
  auto world = std::make_unique<CGameMap>(4 * kTiles, 4 * kTiles, 0, nullptr, nullptr, 1);
  if (!world->CanStart() || !BuildWork(*world)) {
    std::fprintf(stderr, "sample maps: %s cannot be built\n", kWorkMap);
    return false;
  }
  CGameMap& built = *world;
  const auto isTree = [](int type) { return type == ids::kOak || type == ids::kFir; };
  CountMagicLayer(built, [&](int x, int y) {
    for (CMapObject* e = built.CellHead(x >> built.GetShiftX(), y >> built.GetShiftY()); e; e = e->next)
      if (const CGameObject* o = e->Owner(); o && isTree(o->type)) return int(kMagicForest);
    return int(kMagicNone);
  });
  world->CreateSurfaces(640, 480);
  world->CentreViewOn(kStoreX + 16, kStoreY + 8);
  return SaveBuiltMap(*world, path);
}

std::string Order(int frame, int object, int code, int target, int x = -1, int y = -1) {
  return std::to_string(frame) + " " + std::to_string(object) + " " + std::to_string(code) + " " +
         std::to_string(target) + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

std::string WorkOrders() {
  std::string text = "# frame object code target x y\n";
  text += "# the woodcutter fells the tree by the storehouse\n";
  text += Order(1, kWoodcutter, 18, kFelledTree);
  text += "# two sawyers go into the sawmill, the nursery's parents into the nursery\n";
  for (int id : kSawyers) text += Order(1, id, 19, kSawmill);
  for (int id : kParents) text += Order(1, id, 19, kNursery);
  text += "# the builder raises the site\n";
  text += Order(1, kBuilder, 3, kSite);
  text += "# the envoy subdues the weaker clan at its house (its people walk off to work)\n";
  text += Order(1, kEnvoy, 33, kWeakHouse);
  return text;
}

bool WriteWorkMaps(const SampleContext& ctx) {
  InstallScope install(ctx.root);
  if (!install.Ok()) {
    std::fprintf(stderr, "sample maps: the install in %s cannot be used\n", ctx.root.c_str());
    return false;
  }
  if (!WriteWorkMap(ctx)) return false;
  const auto orders = ctx.root / "Custom" / kWorkOrders;
  const std::string text = WorkOrders();
  if (platform::WriteWholeFile(orders, text.data(), text.size())) return true;
  std::fprintf(stderr, "sample maps: cannot write %s\n", orders.c_str());
  return false;
}

const SampleStepRegistrar kWorkMaps("work maps", kOrderWorkMaps, WriteWorkMaps);

}  // namespace

}  // namespace sample
