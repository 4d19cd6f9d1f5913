// Reading the sample Creature.cfg and the type queries the game makes per
// object and frame. Each has a baseline in the same run: the raw read of the
// same file, and the same number of plain array reads; the "vs_baseline"
// counters give the ratio measured back to back.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <vector>

#include "data/PathNodePool.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "platform/File.h"
#include "tools/sample/SampleCatalog.h"

namespace {

// Times the parse of the sample type file, the queries on the parsed table and the building of
// sprite names. Google Benchmark times the main loops; TimeRuns then repeats the work and its
// baseline by hand, the same number of times each, for the ratio counters. The parse and the table
// users share one file written by SampleFile, and the per-object runs share the fixed list from
// Objects.
template <class F>
double TimeRuns(int64_t n, F&& f) {
  const auto start = std::chrono::steady_clock::now();
  for (int64_t i = 0; i < n; ++i) f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

const std::filesystem::path& SampleFile() {
  // The initialiser of a static local runs once, so the file is written on the first call and
  // later calls only return the path.
  static const std::filesystem::path path = [] {
    auto p = std::filesystem::temp_directory_path() / "orlo-bench-creature.cfg";
    platform::WriteWholeFile(p, sample::BuildSampleCreatureCfg());
    return p;
  }();
  return path;
}

void BM_ReadFileBaseline(benchmark::State& state) {
  std::vector<uint8_t> bytes;
  for (auto _ : state) {
    platform::ReadWholeFile(SampleFile(), bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ReadFileBaseline);

void ParseOnce() {
  // The table is made anew each time, so the file read is part of the cost; that is why the raw
  // read is its baseline.
  CTypeTable table(SampleFile());
  table.Parse();
  benchmark::DoNotOptimize(table.GetDim(1));
}

void BM_ParseSampleCreatureCfg(benchmark::State& state) {
  for (auto _ : state) ParseOnce();
  // At least four runs, so that the ratio does not rest on a single short measurement.
  const int64_t n = std::max<int64_t>(state.iterations(), 4);
  std::vector<uint8_t> bytes;
  const double parse = TimeRuns(n, ParseOnce);
  const double read = TimeRuns(n, [&] {
    platform::ReadWholeFile(SampleFile(), bytes);
    benchmark::DoNotOptimize(bytes.data());
  });
  // A baseline time of zero gives a ratio of 0 instead of a division by zero.
  state.counters["vs_baseline"] = read > 0 ? parse / read : 0;
}
BENCHMARK(BM_ParseSampleCreatureCfg);

// A frame's worth of objects: creatures, a boat and buildings in various poses.
struct Obj {
  int type, pose, gear;
};
std::vector<Obj> Objects() {
  std::mt19937 rng(7);
  const int types[] = {1, 2, 3, 4, 60, 106, 107, 109, 112, 246, 320, 455, 459};
  std::vector<Obj> v;
  for (int i = 0; i < 1000; ++i) {
    const int t = types[rng() % std::size(types)];
    // Types from 106 up get poses 153 to 155, the others 1 to 96; only type 1 carries gear. The
    // fixed seed gives the same 1000 objects on every call.
    const int pose = t >= 106 ? 153 + int(rng() % 3) : 1 + int(rng() % 96);
    v.push_back({t, pose, t == 1 ? 43 : 0});
  }
  return v;
}

int64_t ArrayPass(const std::vector<Obj>& objs, const std::vector<int16_t>& table) {
  int64_t sum = 0;
  // Three reads per object. The largest pose is 155 and the other two indices are reduced modulo
  // 1000, so the table needs 1000 entries.
  for (const Obj& o : objs) sum += table[(o.type + o.pose) % 1000] + table[o.type % 1000] + table[o.pose];
  return sum;
}

void BM_ArrayReadBaseline(benchmark::State& state) {
  const auto objs = Objects();
  std::vector<int16_t> table(1000, 3);
  for (auto _ : state) benchmark::DoNotOptimize(ArrayPass(objs, table));
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(objs.size()));
}
BENCHMARK(BM_ArrayReadBaseline);

void BM_TypeQueriesPerObject(benchmark::State& state) {
  CTypeTable table(SampleFile());
  table.Parse();
  // Built from the parsed table, so it has to come after Parse and before the frame table is
  // fetched.
  Pose_BuildFrameTable(&table);
  Tri_BuildTable();
  const PoseFrameTable* frames = Pose_GetFrameTable();
  const auto objs = Objects();
  int work = 0;
  // The same lambda serves the timed loop and the ratio below, so both measure the same work.
  auto pass = [&] {
    int64_t sum = 0;
    for (const Obj& o : objs) {
      sum += table.GetSpeed(o.type) + table.GetDim(o.type) + table.GetHeight(o.type);
      sum += frames->Get(o.type, o.pose) + PoseKind(o.pose);
      sum += table.GetStepFrame(o.type, o.pose) + table.GetStepSprite(o.type, o.pose);
      sum += table.AdvanceCycleStep(o.type, o.pose, 30, work);
      sum += Tri_PairIndex(o.type * 7, o.pose * 3);
    }
    benchmark::DoNotOptimize(sum);
  };
  for (auto _ : state) pass();
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(objs.size()));
  const std::vector<int16_t> plain(1000, 3);
  const int64_t n = std::max<int64_t>(state.iterations(), 4);
  const double queries = TimeRuns(n, pass);
  const double baseline = TimeRuns(n, [&] { benchmark::DoNotOptimize(ArrayPass(objs, plain)); });
  state.counters["vs_baseline"] = baseline > 0 ? queries / baseline : 0;
}
BENCHMARK(BM_TypeQueriesPerObject);

void BM_SpriteNamesPerObject(benchmark::State& state) {
  CTypeTable table(SampleFile());
  table.Parse();
  const auto objs = Objects();
  std::string name;
  // Reserved once and reused: assign keeps the storage, so names of up to 64 characters cost no
  // allocation in the loop.
  name.reserve(64);
  for (auto _ : state) {
    size_t sum = 0;
    for (const Obj& o : objs) {
      name.assign("0N");
      int sprite = 0;
      // The same limit as in Objects: types from 106 up take their name from the step, the rest
      // from pose and gear.
      if (o.type >= 106)
        table.BuildStepSpriteName(o.type, o.pose, name, sprite, 0);
      else
        table.BuildSpriteName(o.type, o.pose, name, o.gear);
      sum += name.size();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(objs.size()));
}
BENCHMARK(BM_SpriteNamesPerObject);

}  // namespace
