// The world's object bookkeeping and its state hash. The hash is measured
// against a plain copy of as many bytes as the walk hashes (the baseline of
// the ratio).

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "data/CreatureCfgWriter.h"
#include "data/Footprint.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"
#include "world/StateWalk.h"
#include "world/WorldBuilder.h"

namespace {

// A type table with one creature and one good, made once for the run.
struct Types {
  // Writes the configuration, parses it, then hands the parsed table to the type, footprint and
  // pose globals in that order. They keep a raw pointer, so the object must stay alive while
  // worlds are in use.
  Types() {
    dir = std::filesystem::temp_directory_path() / "orlo-bench-world";
    std::filesystem::create_directories(dir);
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
    w.Save(dir / "Creature.cfg");
    table = std::make_unique<CTypeTable>(dir / "Creature.cfg");
    table->Parse();
    TypeTable_SetInstance(table.get());
    Footprint_Init(table.get());
    Pose_BuildFrameTable(table.get());
  }
  ~Types() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
  std::unique_ptr<CTypeTable> table;
};

// The local static runs the constructor on the first call only and lives until exit.
void EnsureTypes() { static Types types; }

// Counts the bytes the hash takes in.
struct ByteCounter : CStateHasher {
  size_t bytes = 0;
  void Value(std::string_view n, int64_t v, int b) override {
    // Counts the width b of the value, then passes it on, so the hash itself still runs as usual.
    bytes += static_cast<size_t>(b);
    CStateHasher::Value(n, v, b);
  }
  void Bytes(std::string_view n, std::span<const uint8_t> b) override {
    // Each block counts 4 bytes beyond its contents.
    bytes += 4 + b.size();
    CStateHasher::Bytes(n, b);
  }
};

std::unique_ptr<CGameMap> WorldOf(int objects) {
  auto world = std::make_unique<CGameMap>(256, 256, 0, nullptr, nullptr);
  CWorldBuilder builder(*world);
  // Types 531 and 1 alternate. The i / 256 term shifts y on each pass: i = 256 would fall on (0,
  // 0) again, but lands on (0, 1).
  for (int i = 0; i < objects; ++i) builder.Place(i % 2 ? 1 : 531, (i * 7) % 256, (i * 13 + i / 256) % 256, 1, 0);
  return world;
}

void BM_CreateAndRemove10000(benchmark::State& state) {
  EnsureTypes();
  CGameMap world(256, 256, 0, nullptr, nullptr);
  std::vector<CGameObject*> made;
  made.reserve(10000);
  for (auto _ : state) {
    // Emptied before refilling, so pointers from the last round are not passed to
    // BeginObjectRemoval again.
    made.clear();
    for (int i = 0; i < 10000; ++i) made.push_back(world.CreateObject((i * 7) % 256, (i * 13) % 256, 1, 1, 1));
    for (CGameObject* o : made) world.BeginObjectRemoval(o);
    // Removal is only begun above; two frames are stepped before the expired objects are deleted,
    // and all of this is part of the measured time.
    world.StepFrame();
    world.StepFrame();
    world.DeleteExpiredObjects();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 10000);
}
BENCHMARK(BM_CreateAndRemove10000)->Unit(benchmark::kMillisecond);

size_t WalkBytes() {
  EnsureTypes();
  // Counted once, on a world built by the same WorldOf(2000) call as the hash benchmark uses, so
  // both rates rest on the same byte count.
  static const size_t bytes = [] {
    ByteCounter counter;
    WorldOf(2000)->WalkState(counter);
    return counter.bytes;
  }();
  return bytes;
}

void BM_PlainCopyOfTheWalkBytes(benchmark::State& state) {
  const size_t n = WalkBytes();
  std::vector<uint8_t> from(n, 0x5A), to(n);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), n);
    // This and the clobber below keep the compiler from dropping a copy whose result is not read.
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(BM_PlainCopyOfTheWalkBytes);

void BM_StateHashOf2000Objects(benchmark::State& state) {
  // Comes before WorldOf because it also calls EnsureTypes, which puts the type table in place.
  const size_t n = WalkBytes();
  auto world = WorldOf(2000);
  for (auto _ : state) benchmark::DoNotOptimize(world->ComputeStateHash());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(BM_StateHashOf2000Objects);

}  // namespace
