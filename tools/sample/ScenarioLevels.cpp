// Sample step: a scripted level. Its triggers are kept as the writer's text
// form below and compiled to Scenario\Level1.sna (the same compiler as
// orlo-sna build; the text goes beside it as Level1.txt); Custom\Level1.ter
// names it, and Level2.ter is the map its victory opens.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "ai/ScenarioBlock.h"
#include "ai/ScenarioPool.h"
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

constexpr int kTiles = 64;
constexpr int kOrderLevels = kOrderPack + 60;
constexpr int kStand = 153;
constexpr int kStartWood = 600;

// Clan 0: the briefing at game start (its lines short enough for the
// mission-texts menu's rows); after two timer reports a unit in
// zone 1 brings 500 wood and a message; 1000 wood is victory and Level2;
// after five the Gulls (clan 2) join; variable 240 (this machine plays
// clan 0) sets variable 3, whose trigger shows the ford.
constexpr const char* kLevel1 =
    "T,0,1,0,1\n"
    "T,0,1,1,12,The Ravens need wood for the|winter. Send a worker to the|ford in the east: the Gulls|"
    "will trade 500 logs there.||Gather 1000 logs to win.\n"
    "T,0,2,0,3,2\n"
    "T,0,2,0,6,0,1,1\n"
    "T,0,2,1,2,0,26,0,500\n"
    "T,0,2,1,13,The Gulls unload 500 logs at the ford.\n"
    "T,0,3,0,2,0,26,0,1000\n"
    "T,0,3,1,11\n"
    "T,0,3,1,14,Level2.ter\n"
    "T,0,4,0,3,5\n"
    "T,0,4,1,7,2\n"
    "T,0,5,0,17,240\n"
    "T,0,5,1,17,3,1\n"
    "T,0,6,0,17,3\n"
    "T,0,6,1,21,1\n"
    "\n"
    "Z,1,40,20,46,26\n";

class Placer {
 public:
  explicit Placer(CGameMap& world) : builder_(world) {}
  CGameObject* Put(int type, int tx, int ty, int clan, int pose = kStand) {
    CGameObject* o = builder_.Place(type, 4 * tx + 2, 4 * ty + 2, pose, clan);
    if (!o) {
      std::fprintf(stderr, "sample levels: type %d at tile (%d, %d) refused\n", type, tx, ty);
      ok_ = false;
    }
    return o;
  }
  bool Ok() const { return ok_; }

 private:
  CWorldBuilder builder_;
  bool ok_ = true;
};

void NameClan(CGameMap& w, int clan, int kind, const char* name) {
  if (CClan* c = w.GetClan(clan)) {
    c->kind = uint8_t(kind);
    c->name = name;
  }
}

// One island of heath with a beach, in a coastal sea.
bool PaintIsland(CGameMap& w) {
  const CornerGrounds grounds = MakeCornerGrounds(kTiles, kTiles, [](int x, int y) -> uint8_t {
    const int d = std::max(std::abs(x - 32), std::abs(y - 30));
    return d < 24 ? 1 : d < 26 ? 3 : 5;
  });
  if (!PaintCornerGrounds(w, grounds)) return false;
  w.BuildSeasonZones();
  return true;
}

bool BuildLevel1(CGameMap& w) {
  if (!PaintIsland(w)) return false;
  Placer p(w);
  p.Put(ids::kMainHall, 20, 24, 0);
  CGameObject* store = p.Put(ids::kStorehouse, 26, 25, 0);
  p.Put(ids::kWorker, 24, 30, 0, 4);
  p.Put(ids::kWorker, 26, 31, 0, 6);
  p.Put(ids::kFighter, 29, 30, 0, 2);
  // The Gulls' camp by the ford.
  p.Put(ids::kHouse, 44, 34, 2);
  p.Put(ids::kWorker, 46, 36, 2, 8);
  if (!p.Ok() || !store) return false;
  w.AddToStock(store, 782 + ids::kWoodItem, kStartWood);
  NameClan(w, 0, 0, "Ravens");
  NameClan(w, 2, 3, "Gulls");
  w.FileState().scenarioName = "Level1.sna";
  return true;
}

bool BuildLevel2(CGameMap& w) {
  if (!PaintIsland(w)) return false;
  Placer p(w);
  p.Put(ids::kMainHall, 30, 28, 0);
  p.Put(ids::kStorehouse, 36, 29, 0);
  p.Put(ids::kWorker, 33, 34, 0, 4);
  p.Put(ids::kFighter, 35, 34, 0, 2);
  NameClan(w, 0, 0, "Ravens");
  return p.Ok();
}

bool WriteLevel(const SampleContext& ctx, const char* name, bool (*build)(CGameMap&)) {
  const auto path = ctx.root / "Custom" / name;
  auto world = std::make_unique<CGameMap>(4 * kTiles, 4 * kTiles, 0, nullptr, nullptr, 1);
  if (!world->CanStart() || !build(*world)) return false;
  for (int id = 0; id < CGameMap::kIdSlots; ++id)
    if (const CGameObject* o = world->GetObjectById(id); o && o->clan == 0) {
      world->CreateSurfaces(640, 480);
      world->CentreViewOn(o->x, o->y);
      break;
    }
  if (const int saved = world->SaveMap(path.string().c_str()); saved != kMapFileOk) {
    std::fprintf(stderr, "sample levels: cannot save %s (%d)\n", path.c_str(), saved);
    return false;
  }
  // Read back as a map start reads it: a named scenario must bind.
  CGameMap loaded(path.string().c_str(), 0, nullptr, nullptr);
  if (!loaded.LoadError().empty() || !loaded.WorldMessage().empty()) {
    std::fprintf(stderr, "sample levels: %s does not read back: %s%s\n", path.c_str(), loaded.LoadError().c_str(),
                 loaded.WorldMessage().c_str());
    return false;
  }
  return true;
}

bool WriteLevels(const SampleContext& ctx) {
  scenario::CScenarioPool pool;
  if (const std::string fault = pool.LoadText(kLevel1); !fault.empty()) {
    std::fprintf(stderr, "sample levels: Level1 text form: %s\n", fault.c_str());
    return false;
  }
  const std::vector<uint8_t> block = pool.BuildBlock();
  if (const std::string fault = scenario::CheckBlock(block); !fault.empty()) {
    std::fprintf(stderr, "sample levels: Level1 block: %s\n", fault.c_str());
    return false;
  }
  if (!platform::WriteWholeFile(ctx.root / "Scenario" / "Level1.sna", block) ||
      !platform::WriteWholeFile(ctx.root / "Scenario" / "Level1.txt", std::string(kLevel1)))
    return false;
  InstallScope install(ctx.root);
  if (!install.Ok()) {
    std::fprintf(stderr, "sample levels: the install in %s cannot be used\n", ctx.root.c_str());
    return false;
  }
  return WriteLevel(ctx, "Level1.ter", BuildLevel1) && WriteLevel(ctx, "Level2.ter", BuildLevel2);
}

const SampleStepRegistrar kLevels("levels", kOrderLevels, WriteLevels);

}  // namespace

}  // namespace sample
