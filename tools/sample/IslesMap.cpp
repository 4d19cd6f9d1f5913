// Sample step: the isles (IslesMap.h) and their orders file, in Tests\.
// Built over the packed install, as the other maps are, and read back as a
// map start reads it.
#include "tools/sample/IslesMap.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "ai/AiParams.h"
#include "ai/PlayerCtrl.h"
#include "data/TypeTable.h"
#include "platform/File.h"
#include "tools/sample/MapInstallScope.h"
#include "tools/sample/MapTerrain.h"
#include "tools/sample/SampleCatalog.h"
#include "tools/sample/SampleStep.h"
#include "world/Clan.h"
#include "world/GameMap.h"
#include "world/WorldBuilder.h"

namespace sample {

namespace {

using namespace isles;

constexpr int kTiles = 64;
constexpr int kOrderIsles = kOrderPack + 70;
constexpr int kStand = 153;

enum Ground : uint8_t { kHeath = 1, kSand = 3, kCoastalSea = 5, kDeepSea = 6 };

// Island centres and sizes, in tiles.
constexpr double kWestX = 16, kWestY = 20, kEastX = 48, kEastY = 46;
constexpr double kHeathRadius = 13, kSandRadius = 14.5, kCoastRadius = 17.5;

// A pond on the west island, where the player's peasant swims and a shark
// lives: closed in by land, the shark stays by the swimmer. Each ring is
// wider than a tile's diagonal, so no tile joins grounds that do not meet.
constexpr double kPondX = 12, kPondY = 28, kPondDeep = 1.5, kPondCoast = 4.5, kPondSand = 6.0;

uint8_t GroundAt(int x, int y) {
  const double pond = std::hypot(x - kPondX, y - kPondY);
  if (pond < kPondSand) return pond < kPondDeep ? kDeepSea : pond < kPondCoast ? kCoastalSea : kSand;
  const double d = std::min(std::hypot(x - kWestX, y - kWestY), std::hypot(x - kEastX, y - kEastY));
  return d < kHeathRadius ? kHeath : d < kSandRadius ? kSand : d < kCoastRadius ? kCoastalSea : kDeepSea;
}

// Places objects at tile centres (or map units) and checks each id.
class Placer {
 public:
  explicit Placer(CGameMap& world) : builder_(world) {}
  CGameObject* Put(int id, int type, int tx, int ty, int clan, int pose = kStand) {
    return At(id, type, 4 * tx + 2, 4 * ty + 2, clan, pose);
  }
  CGameObject* At(int id, int type, int x, int y, int clan, int pose) {
    CGameObject* o = builder_.Place(type, x, y, pose, clan);
    if (!o || (id >= 0 && o->id != id)) {
      if (ok_) std::fprintf(stderr, "sample maps: %s: type %d at (%d, %d) is not object %d\n", kMap, type, x, y, id);
      ok_ = false;
      return nullptr;
    }
    return o;
  }
  void Decor(int type, int tx, int ty) { Put(-1, type, tx, ty, CWorldBuilder::kWorldClan); }
  bool Ok() const { return ok_; }

 private:
  CWorldBuilder builder_;
  bool ok_ = true;
};

// Goods a storehouse starts with, by raw-material slot.
void Stock(CGameObject* store, int item, int amount) {
  const CTypeTable* types = TypeTable_Instance();
  const int slot = types ? types->GetRawMaterialSlot(item) : -1;
  if (!store || slot < 0 || size_t(slot) >= store->store.counts[1].size()) return;
  store->store.counts[1][size_t(slot)] = int16_t(amount);
}

struct Layout {
  int hall[2], store[2], breeding[2], pen[2], shrine[2];
  int workers[2];   // first of a row of three
  int fighters[2];  // first of a row
  int archers[2];   // first of a row of two
  int goats[3][2];
  int knorr[2], heading;
};

// A computer clan's settlement: the buildings, then its people, goats and
// its knorr at the shore, each id as the header says.
void PutSettlement(Placer& p, const Settlement& ids, const Layout& at, int clan) {
  p.Put(ids.hall, ids::kMainHall, at.hall[0], at.hall[1], clan);
  Stock(p.Put(ids.store, ids::kStorehouse, at.store[0], at.store[1], clan), ids::kFoodItem, 12);
  p.Put(ids.breeding, ids::kBreedingHouse, at.breeding[0], at.breeding[1], clan);
  p.Put(ids.pen, ids::kPen, at.pen[0], at.pen[1], clan);
  p.Put(ids.shrine, ids::kShrine, at.shrine[0], at.shrine[1], clan);
  for (int i = 0; i < 3; ++i) p.Put(ids.workers[i], ids::kWorker, at.workers[0] + i, at.workers[1], clan, 1 + 4);
  for (int i = 0; i < ids.fighterCount; ++i)
    p.Put(ids.fighters[i], ids::kFighter, at.fighters[0] + i, at.fighters[1], clan, 1 + 4);
  for (int i = 0; i < 2; ++i) p.Put(ids.archers[i], ids::kArcher, at.archers[0] + i, at.archers[1], clan, 1 + 4);
  for (int i = 0; i < 3; ++i) p.Put(ids.goats[i], ids::kGoat, at.goats[i][0], at.goats[i][1], clan, 1 + 2 * i);
  p.Put(ids.knorr, ids::kKnorr, at.knorr[0], at.knorr[1], clan, 1 + at.heading);
}

void SetUpClans(CGameMap& w) {
  struct Named {
    int clan, kind;
    float renown;
    int gold;
    const char* name;
  };
  for (const Named& n : {Named{kPlayer, 0, 10.0f, 200, "Ravens"}, Named{kWest, 3, 20.0f, 600, "Wolves"},
                         Named{kEast, 3, 30.0f, 600, "Seals"}})
    if (CClan* c = w.GetClan(n.clan)) {
      c->kind = uint8_t(n.kind);
      c->renown = n.renown;
      c->gold = n.gold;
      c->name = n.name;
      // Room for the clan to grow: its houses' places above what it holds.
      c->PeopleLimit() = 40;
      c->AnimalCapacity() = 12;
    }
  // Every clan is at war with the two others.
  for (int a : {kPlayer, kWest, kEast})
    for (int b : {kPlayer, kWest, kEast})
      if (CClan* c = w.GetClan(a); a != b && c && c->relations)
        if (ClanRelation* r = c->relations->At(b)) r->hostility = 1.0f;
}

// Prices of the market: the goods by resource slot, then the creatures a
// clan trades (market item 16 + type id).
void SetUpMarket(CGameMap& w) {
  auto& m = w.Market();
  for (size_t i = 0; i < m.size(); ++i) m[i] = {0, 0};
  const int goods[16] = {10, 12, 8, 15, 20, 30, 40, 40, 40, 40, 40, 50, 50, 50, 50, 50};
  for (int i = 0; i < 16; ++i) m[size_t(i)] = {goods[i], 200};
  const struct {
    int type, price;
  } creatures[] = {{ids::kWorker, 60}, {ids::kFighter, 90}, {ids::kCaster, 150},  {ids::kWolf, 40}, {ids::kArcher, 100},
                   {ids::kDeer, 25},   {ids::kShark, 50},   {ids::kSerpent, 120}, {ids::kFish, 10}, {ids::kGoat, 30}};
  for (const auto& c : creatures) m[size_t(16 + c.type)] = {c.price, 10};
  int total = 0;
  for (const auto& e : m) total += e.price * e.stock;
  w.SetMarketTotal(total);
}

// The computer clans think of war early: seasons have begun within the
// first frames, and their aggression brings the first expedition within the
// demonstration.
void SetUpComputers(CGameMap& w) {
  for (int clan : {kWest, kEast}) {
    CClan* c = w.GetClan(clan);
    if (!c) continue;
    if (!c->controller) w.CreateClanController(clan);
    if (!c->controller) continue;
    c->controller->Params().aggression = 1.5f;
  }
}

bool BuildIsles(CGameMap& w) {
  const CornerGrounds grounds = MakeCornerGrounds(kTiles, kTiles, GroundAt);
  if (!PaintCornerGrounds(w, grounds)) return false;
  w.BuildSeasonZones();
  // A short winter at once, then a long summer: both seasons have begun.
  w.SeasonClock() = {14000, 400, 1};
  Placer p(w);
  // Clan 1, the north-east of the west island; its knorr at the south-east
  // shore. Clan 2, the east island; its knorr at the north-west shore.
  const Layout west = {
      {16, 11}, {22, 11}, {16, 16}, {22, 16}, {26, 20}, {13, 14}, {19, 13}, {24, 14}, {{25, 17}, {26, 18}, {25, 19}},
      {28, 30}, 3};
  const Layout east = {
      {46, 39}, {52, 39}, {46, 45}, {52, 45}, {57, 50}, {49, 42}, {45, 50}, {53, 50}, {{55, 46}, {56, 47}, {55, 48}},
      {36, 36}, 7};
  PutSettlement(p, kWestIds, west, kWest);
  PutSettlement(p, kEastIds, east, kEast);
  // Clan 0's camp in the south-west of the west island, out of clan 1's
  // sight.
  p.Put(kCamp, ids::kStorehouse, 6, 25, kPlayer);
  for (int i = 0; i < 4; ++i) p.Put(kRaiders[i], ids::kFighter, 7 + i % 2, 22 + i / 2, kPlayer, 1 + 2);
  p.Put(kSwimmer, ids::kWorker, 7, 29, kPlayer, 1 + 4);
  for (int i = 0; i < 6; ++i) p.Put(kGuards[i], ids::kFighter, 4 + i % 3, 22 + i / 3, kPlayer, 1 + 2);
  // The wild: a herd on each island (its deer a little apart), a wolf on
  // the east island, a shark in the west island's pond and one in the
  // deep, the serpent and the fish far out.
  const int westDeer[4][2] = {{6, 14}, {8, 13}, {7, 16}, {9, 15}};
  const int eastDeer[4][2] = {{42, 53}, {44, 54}, {41, 55}, {43, 56}};
  for (int i = 0; i < 4; ++i) p.Put(kWestDeer[i], ids::kDeer, westDeer[i][0], westDeer[i][1], kWildClan, 1 + i);
  for (int i = 0; i < 4; ++i) p.Put(kEastDeer[i], ids::kDeer, eastDeer[i][0], eastDeer[i][1], kWildClan, 1 + i);
  p.Put(kWolf, ids::kWolf, 59, 44, kWildClan, 1 + 2);
  p.At(kSharks[0], ids::kShark, kSwimX - 4, kSwimY, kWildClan, 1 + 6);
  p.Put(kSharks[1], ids::kShark, 4, 40, kWildClan, 1 + 1);
  p.Put(kSerpent, ids::kSerpent, 56, 10, kWildClan, 1 + 5);
  p.Put(kFish, ids::kFish, 36, 12, kWildClan, 1);
  p.Put(kSkiffs[0], ids::kSkiff, 26, 32, kWest, 1 + 3);
  p.Put(kSkiffs[1], ids::kSkiff, 38, 34, kEast, 1 + 7);
  // Wood, rocks and berries on both islands.
  for (const auto& [tx, ty] :
       {std::pair{10, 10}, {12, 8}, {20, 9}, {27, 14}, {27, 24}, {40, 40}, {44, 35}, {56, 38}, {60, 47}})
    p.Decor(tx % 2 ? ids::kOak : ids::kFir, tx, ty);
  p.Decor(ids::kRocks, 5, 20);
  p.Decor(ids::kRocks, 38, 47);
  for (const auto& [tx, ty] : {std::pair{18, 24}, {20, 25}, {16, 26}, {50, 54}, {52, 55}, {47, 57}})
    p.Decor(ids::kBerryBush, tx, ty);
  SetUpClans(w);
  SetUpMarket(w);
  SetUpComputers(w);
  return p.Ok();
}

std::string Order(int frame, int object, int code, int target, int x = -1, int y = -1) {
  return std::to_string(frame) + " " + std::to_string(object) + " " + std::to_string(code) + " " +
         std::to_string(target) + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// Clan 0's peasant swims out by the shark; its warriors fall on clan 1.
std::string IslesOrders() {
  std::string text = "# frame object code target x y: clan 0 swims by the shark, then attacks clan 1\n";
  text += Order(kSwimAt, kSwimmer, kMoveCode, -1, kSwimX, kSwimY);
  for (int raider : kRaiders) text += Order(kRaidAt, raider, kAttackCode, kWestIds.fighters[0]);
  return text;
}

bool WriteIsles(const SampleContext& ctx) {
  InstallScope install(ctx.root);
  if (!install.Ok()) {
    std::fprintf(stderr, "sample maps: the install in %s cannot be used\n", ctx.root.c_str());
    return false;
  }
  const auto folder = ctx.root / kFolder;
  std::filesystem::create_directories(folder);
  const std::string orders = IslesOrders();
  if (!platform::WriteWholeFile(folder / kOrders, orders.data(), orders.size())) {
    std::fprintf(stderr, "sample maps: cannot write %s\n", (folder / kOrders).c_str());
    return false;
  }
  auto world = std::make_unique<CGameMap>(4 * kTiles, 4 * kTiles, 0, nullptr, nullptr, 1);
  if (!world->CanStart() || !BuildIsles(*world)) {
    std::fprintf(stderr, "sample maps: %s cannot be built\n", kMap);
    return false;
  }
  // The sea counts by itself; nobody here draws on the woods' mana.
  CountMagicLayer(*world, [](int, int) { return int(kMagicNone); });
  world->CreateSurfaces(640, 480);
  if (const CGameObject* camp = world->GetObjectById(kCamp)) world->CentreViewOn(camp->x, camp->y);
  if (!SaveBuiltMap(*world, folder / kMap)) return false;
  std::printf("  %s: %d zones\n", kMap, Zone_GetZoneCount(world->Zones()));
  return true;
}

const SampleStepRegistrar kIsles("isles", kOrderIsles, WriteIsles);

}  // namespace

}  // namespace sample
