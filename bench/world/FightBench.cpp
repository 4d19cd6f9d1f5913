// The cost of one world frame with 500 units fighting in pairs on a 128 x 128
// map, against the frame of the same units standing (the baseline of the
// ratio); and of one spell step with 200 spell objects in flight, against a
// plain copy of their records.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/world/HeathWorld.h"
#include "data/CreatureCfgWriter.h"
#include "data/Footprint.h"
#include "data/Pose.h"
#include "data/SpellTable.h"
#include "data/TypeTable.h"
#include "platform/File.h"
#include "world/Clan.h"
#include "world/GameMap.h"
#include "world/GearItems.h"
#include "world/TileFrameLayout.h"
#include "world/TileTypes.h"
#include "world/WorldBuilder.h"

namespace {

constexpr int kPairs = 250;
constexpr int kFrames = 300;
constexpr int kSpellObjects = 200;
constexpr int kSpellSteps = 2000;
constexpr int kSword = 2;

// A fighter holding a sword, and the arrow that flies far and slowly over
// open ground: made once for the run in a temporary folder.
struct FightData {
  FightData() {
    dir = std::filesystem::temp_directory_path() / "orlo-bench-fight";
    std::filesystem::create_directories(dir);
    CCreatureCfgWriter w;
    w.Line("CREATION_DES_CREATURES");
    typedb::CreatureTypeDef c;
    c.name = "Fighter";
    c.root = "FI";
    c.size = 1;
    c.speed = 1;
    c.actions.assign(typedb::kActionSlots, typedb::ActionAnimSlot{});
    c.kindFlags = typedb::kComplexe << 2;
    c.inventory[kSword] = 1;
    c.inventoryValue[kSword] = 10;
    w.Creature("CREATURE_001", c);
    typedb::ItemKindDef sword;
    sword.category = typedb::kArmeNormal;
    w.ItemTypes({{kSword, sword}});
    w.Save(dir / "Creature.cfg");
    types = std::make_unique<CTypeTable>(dir / "Creature.cfg");
    types->Parse();
    platform::WriteWholeFile(dir / "ScriptMagie.cfg",
                             std::string("CREATION_DES_CREATURES\n"
                                         "TYPE: PROJECTILE_001 NOM: Arrow RACINE: - TYPE_JET: VERS_CIBLE "
                                         "TYPE_DEPL: LINEAIRE TYPE_COL: SUBLIFE VITESSE: 10000 DUREE_SORT: 1 "
                                         "CIBLES: TERRAIN MANA: 0\nMAX_MANA: 255\n"));
    spells = std::make_unique<CSpellTable>(dir / "ScriptMagie.cfg");
  }
  ~FightData() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  void Install() const {
    TypeTable_SetInstance(types.get());
    Footprint_Init(types.get());
    Pose_BuildFrameTable(types.get());
  }
  std::filesystem::path dir;
  std::unique_ptr<CTypeTable> types;
  std::unique_ptr<CSpellTable> spells;
};

const FightData& Data() {
  static const FightData data;
  data.Install();
  return data;
}

// Open heath over the whole map; clans 0 and 1 at war.
std::unique_ptr<CGameMap> OpenWorld() {
  const FightData& data = Data();
  auto world = HeathWorld(128);
  world->SetSpellTable(data.spells.get());
  return world;
}

// 250 pairs, one of each clan a unit apart, in 10 rows of 25; armed and,
// when fighting, each linked to the other.
std::unique_ptr<CGameMap> Arena(bool fighting, std::vector<CGameObject*>* units) {
  auto world = OpenWorld();
  CWorldBuilder builder(*world);
  for (int i = 0; i < kPairs; ++i) {
    const int x = 2 + 5 * (i % 25), y = 4 + 12 * (i / 25);
    CGameObject* a = builder.Place(1, x, y, 1 + 1, 0);
    CGameObject* b = builder.Place(1, x + 1, y, 1 + 5, 1);
    if (!a || !b) continue;
    for (CGameObject* o : {a, b}) {
      int melee = 0;
      GetGearItems(o, &melee, nullptr, nullptr, nullptr);
      world->SetShownGear(o, melee);
      units->push_back(o);
    }
    if (fighting) a->linked = b, b->linked = a;
  }
  for (auto [from, to] : {std::pair{0, 1}, std::pair{1, 0}})
    if (CClan* c = world->GetClan(from); c && c->relations)
      if (ClanRelation* r = c->relations->At(to)) r->hostility = 1.0f;
  return world;
}

void RunArena(benchmark::State& state, bool fighting) {
  std::vector<CGameObject*> units;
  auto world = Arena(fighting, &units);
  for (auto _ : state) world->RunFrame();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(units.size()));
  int linked = 0;
  for (int id = 0; id < 2 * kPairs + 16; ++id)
    if (const CGameObject* o = world->GetObjectById(id); o && o->type == 1 && o->linked) ++linked;
  state.counters["fighting at the end"] = linked;
}

void BM_FrameOf500StandingUnits(benchmark::State& state) { RunArena(state, false); }
BENCHMARK(BM_FrameOf500StandingUnits)->Iterations(kFrames);

void BM_FrameOf500FightingUnits(benchmark::State& state) { RunArena(state, true); }
BENCHMARK(BM_FrameOf500FightingUnits)->Iterations(kFrames);

void BM_CopyOf200SpellRecords(benchmark::State& state) {
  const size_t n = kSpellObjects * sizeof(CGameObject);
  std::vector<uint8_t> from(n, 0x5A), to(n);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), n);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSpellObjects);
}
BENCHMARK(BM_CopyOf200SpellRecords);

// Twenty casters down the west edge each send ten arrows east: 100 units
// at a speed that keeps every one in flight for the whole run.
void BM_StepOf200SpellObjects(benchmark::State& state) {
  auto world = OpenWorld();
  CWorldBuilder builder(*world);
  for (int c = 0; c < kSpellObjects / 10; ++c) {
    CGameObject* caster = builder.Place(1, 4, 4 + 6 * c, 1 + 1, 0);
    if (!caster) continue;
    for (int k = 0; k < 10; ++k) world->CastSpell(701, caster, nullptr, 0, 0, 110, 4 + 6 * c + k / 4);
  }
  int made = 0;
  if (const CClan* spells = world->GetClan(115))
    for (const ClanListNode* n = spells->allMembers.Head(); n; n = n->next) made += n->object ? 1 : 0;
  for (auto _ : state) world->StepSpells();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * made);
  int flying = 0;
  if (const CClan* spells = world->GetClan(115))
    for (const ClanListNode* n = spells->allMembers.Head(); n; n = n->next) flying += n->object ? 1 : 0;
  state.counters["made"] = made;
  state.counters["in flight at the end"] = flying;
}
BENCHMARK(BM_StepOf200SpellObjects)->Iterations(kSpellSteps);

}  // namespace
