// Sample step: the fight maps and their orders files (FightMaps.h). They
// are maps, not saved games: a run seeds them itself. Runs after the
// archives are packed, as the other maps do.
#include "tools/sample/FightMaps.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "ai/AiParams.h"
#include "ai/PlayerCtrl.h"
#include "data/ArchiveSet.h"
#include "data/DataFolders.h"
#include "data/Footprint.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "platform/File.h"
#include "tools/sample/MapInstallScope.h"
#include "tools/sample/MapTerrain.h"
#include "tools/sample/SampleCatalog.h"
#include "tools/sample/SampleStep.h"
#include "world/GameMap.h"
#include "world/GearItems.h"
#include "world/MapFile.h"
#include "world/WorldBuilder.h"

namespace sample {

namespace {

using namespace fightmap;

constexpr int kTiles = 64;
constexpr int kOrderFightMaps = kOrderPack + 60;
constexpr int kStand = 153;
constexpr int kStaff = 1;  // the mage's magic item
constexpr int kAttackOrder = 5;
constexpr uint8_t kWornLife = 24;
// Tile word bits: explored (15) and a sight count of 1 (11-14).
constexpr uint32_t kExploredAndSeen = 0x8000 | 0x0800;

enum Ground : uint8_t { kHeath = 1, kMarsh = 2, kSand = 3, kCoastalSea = 5, kDeepSea = 6 };

// Places objects at map units and checks that each gets the id the header
// promises.
class Placer {
 public:
  Placer(CGameMap& world, const char* map) : world_(world), builder_(world), map_(map) {}
  CGameObject* Put(int id, int type, int x, int y, int clan, int direction) {
    CGameObject* o = builder_.Place(type, x, y, 1 + direction, clan);
    if (!o || o->id != id) {
      if (ok_) std::fprintf(stderr, "sample maps: %s: type %d at (%d, %d) is not object %d\n", map_, type, x, y, id);
      ok_ = false;
      return nullptr;
    }
    // Armed: the best weapon of its type in hand.
    int melee = 0, thrown = 0;
    GetGearItems(o, &melee, &thrown, nullptr, nullptr);
    if (melee || thrown) world_.SetShownGear(o, melee ? melee : thrown);
    return o;
  }
  void Decor(int type, int tx, int ty) {
    if (!builder_.Place(type, 4 * tx + 2, 4 * ty + 2, kStand, 0)) ok_ = false;
  }
  bool Ok() const { return ok_; }

 private:
  CGameMap& world_;
  CWorldBuilder builder_;
  const char* map_;
  bool ok_ = true;
};

// The first tree of the catalogue: the wood by the mage.
int TreeType() {
  for (const SampleType& t : SampleTypes())
    if (t.kind == SampleKind::Tree) return t.typeId;
  return 0;
}

void Link(CGameObject* a, CGameObject* b) {
  if (a && b) a->linked = b;
}

void SetUpClans(CGameMap& w) {
  struct Named {
    int clan, kind;
    const char* name;
  };
  for (const Named& n : {Named{kPlayer, 0, "Ravens"}, Named{kFoe, 3, "Wolves"}})
    if (CClan* c = w.GetClan(n.clan)) {
      c->kind = uint8_t(n.kind);
      c->name = n.name;
    }
  for (auto [a, b] : {std::pair{kPlayer, kFoe}, std::pair{kFoe, kPlayer}})
    if (CClan* c = w.GetClan(a); c && c->relations)
      if (ClanRelation* r = c->relations->At(b)) r->hostility = 1.0f;
  // Every clan's controller is made for its kind and saved with the map
  // (a clan without a section would load without one). The wolves are a
  // war band, not a settlement: their computer player fights but never
  // builds, so no camp of theirs outlives them or takes the fight's draws.
  w.RecreateAllControllers(0);
  if (CClan* c = w.GetClan(kFoe); c && c->controller) c->controller->Params().SetBuildingAllowed(0);
}

// Heath with a marsh and a wood beside the melee, for the mage's mana.
bool BuildFight(CGameMap& w) {
  const CornerGrounds grounds = MakeCornerGrounds(
      kTiles, kTiles, [](int x, int y) -> uint8_t { return std::hypot(x - 14, y - 30) < 4 ? kMarsh : kHeath; });
  if (!PaintCornerGrounds(w, grounds)) return false;
  w.BuildSeasonZones();
  Placer p(w, kFightMap);
  CGameObject* ours[6] = {};
  CGameObject* theirs[6] = {};
  // Ids in placing order: the first column's duels, the archers, the mage,
  // the far fight and the foe's archer, then the second column and the
  // mage's foe.
  auto duellists = [&](int first, int last, int x, int y) {
    for (int i = first; i < last; ++i) ours[i] = p.Put(kOurWarriors[i], ids::kFighter, x, y + 8 * (i % 3), kPlayer, 2);
    for (int i = first; i < last; ++i)
      theirs[i] = p.Put(kTheirWarriors[i], ids::kFighter, x + 6, y + 8 * (i % 3), kFoe, 6);
  };
  duellists(0, 3, kMeleeX, kMeleeY);
  for (int i = 0; i < 2; ++i) p.Put(kArchers[i], ids::kArcher, kMeleeX - 14, kMeleeY + 2 + 8 * i, kPlayer, 2);
  if (CGameObject* mage = p.Put(kMage, ids::kCaster, kMeleeX - 10, kMeleeY + 20, kPlayer, 2)) {
    mage->carriedItem = kStaff;
    if (CClan* c = w.GetClan(kPlayer)) c->special = mage;
  }
  CGameObject* lone = p.Put(kLoneWarrior, ids::kFighter, kFarX, kFarY, kPlayer, 6);
  for (int i = 0; i < 2; ++i) Link(p.Put(kRaiders[i], ids::kFighter, kFarX + 6, kFarY - 4 + 8 * i, kFoe, 6), lone);
  // The foe's archer waits for the player's archers: the orders file sends
  // them on it.
  p.Put(kFoeArcher, ids::kArcher, kMeleeX + 6, kMeleeY - 24, kFoe, 5);
  duellists(3, 6, kMeleeX + kColumnShift, kMeleeY - kColumnShift);
  for (int i = 0; i < 6; ++i) {
    Link(theirs[i], ours[i]);
    Link(ours[i], theirs[i]);
    // Worn by an earlier fight: the duels end within the demonstration.
    for (CGameObject* o : {ours[i], theirs[i]})
      if (o) o->life = kWornLife;
  }
  // The mage's own foe, within its sight south of it: the mage casts at it
  // again and again as its mana comes back.
  Link(w.GetObjectById(kMage), p.Put(kMagesFoe, ids::kArcher, kMeleeX - 10, kMeleeY + 34, kFoe, 1));
  for (const auto& [tx, ty] : {std::pair{8, 24}, {9, 27}, {7, 31}, {10, 35}, {12, 22}}) p.Decor(TreeType(), tx, ty);
  SetUpClans(w);
  return p.Ok();
}

// Land in the west, a beach, coastal sea, then deep sea.
bool BuildCoast(CGameMap& w) {
  const CornerGrounds grounds = MakeCornerGrounds(kTiles, kTiles, [](int x, int) -> uint8_t {
    return x < 28 ? kHeath : x < 31 ? kSand : x < 38 ? kCoastalSea : kDeepSea;
  });
  if (!PaintCornerGrounds(w, grounds)) return false;
  w.BuildSeasonZones();
  Placer p(w, kCoastMap);
  CGameObject* boat = p.Put(kWarBoat, ids::kLongship, kWarBoatX, kWarBoatY, kPlayer, 4);
  auto board = [&](CGameObject* m, CGameObject* carrier, bool crew) {
    if (!m || !carrier) return;
    w.UnlinkFromCell(m);
    m->stateFlags |= kObjOffGrid | kObjInContainer;
    m->container = carrier;
    if (crew)
      carrier->AddCrewMember(m);
    else
      carrier->AddPassenger(m);
  };
  for (int i = 0; i < 3; ++i) board(p.Put(kCrew[i], ids::kFighter, 40 + 4 * i, 200, kPlayer, 2), boat, true);
  for (int i = 0; i < 3; ++i) Link(p.Put(kShoreArchers[i], ids::kArcher, 120, 112 + 8 * i, kFoe, 2), boat);
  CGameObject* theirs = p.Put(kTheirBoat, ids::kLongship, 200, 40, kFoe, 4);
  for (int i = 0; i < 3; ++i) board(p.Put(kTheirPassengers[i], ids::kFighter, 40 + 4 * i, 220, kFoe, 2), theirs, false);
  SetUpClans(w);
  // The player has explored the coast and watches it (seen by one), so the
  // boats show before clan vision has been worked out in play.
  for (int ty = 0; ty < w.GetTileRows(); ++ty)
    for (int tx = 0; tx < w.GetTileColumns(); ++tx) w.SetTileWord(tx, ty, w.GetTileWord(tx, ty) | kExploredAndSeen);
  return p.Ok();
}

// Builds the world and writes it as a map: the save's extension, which
// makes a file a saved game, is left out.
bool WriteFightMap(const SampleContext& ctx, const char* name, bool (*build)(CGameMap&), int viewX, int viewY) {
  const auto path = ctx.root / "Custom" / name;
  auto world = std::make_unique<CGameMap>(4 * kTiles, 4 * kTiles, 0, nullptr, nullptr, 1);
  if (!world->CanStart() || !build(*world)) {
    std::fprintf(stderr, "sample maps: %s cannot be built\n", name);
    return false;
  }
  CGameMap& built = *world;
  CountMagicLayer(built, [&](int x, int y) {
    for (CMapObject* e = built.CellHead(x >> built.GetShiftX(), y >> built.GetShiftY()); e; e = e->next)
      if (const CGameObject* o = e->Owner(); o && o->type == TreeType()) return int(kMagicForest);
    return int(kMagicNone);
  });
  world->CreateSurfaces(640, 480);
  world->CentreViewOn(viewX, viewY);
  return SaveBuiltMap(*world, path);
}

bool WriteOrders(const SampleContext& ctx, const char* name, const std::string& text) {
  const auto path = ctx.root / "Custom" / name;
  if (platform::WriteWholeFile(path, text.data(), text.size())) return true;
  std::fprintf(stderr, "sample maps: cannot write %s\n", path.c_str());
  return false;
}

std::string Order(int frame, int object, int code, int target, int x = -1, int y = -1) {
  return std::to_string(frame) + " " + std::to_string(object) + " " + std::to_string(code) + " " +
         std::to_string(target) + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

std::string FightOrders() {
  std::string text =
      "# frame object code target x y: the player's archers attack the foe's archer, then walk\n"
      "# to the far fight\n";
  for (int i = 0; i < 2; ++i) text += Order(kArchersAttack, kArchers[i], kAttackOrder, kFoeArcher);
  for (int i = 0; i < 2; ++i) text += Order(kArchersLeave, kArchers[i], 1, -1, kFarX - 8, kFarY - 4 + 8 * i);
  return text;
}

std::string CoastOrders() {
  std::string text = "# frame object code target x y: the foe's boat is sent to land\n";
  text += Order(1, kTheirBoat, 1, -1, kLandingX, kLandingY);
  return text;
}

bool WriteFightMaps(const SampleContext& ctx) {
  InstallScope install(ctx.root);
  if (!install.Ok()) {
    std::fprintf(stderr, "sample maps: the install in %s cannot be used\n", ctx.root.c_str());
    return false;
  }
  return WriteFightMap(ctx, kFightMap, BuildFight, kViewX, kViewY) && WriteOrders(ctx, kFightOrders, FightOrders()) &&
         WriteFightMap(ctx, kCoastMap, BuildCoast, kWarBoatX - 4, kWarBoatY) &&
         WriteOrders(ctx, kCoastOrders, CoastOrders());
}

const SampleStepRegistrar kFightMaps("fight maps", kOrderFightMaps, WriteFightMaps);

}  // namespace

}  // namespace sample
