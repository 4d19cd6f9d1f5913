// Case-insensitive resolution of a Windows-form data path, against opening
// the same file by its exact native path (the baseline).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/File.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace {
// Times opening one file by its native path, and by a backslashed path that must first be resolved
// against a root folder. The folder is filled once, on first use, with 200 other files beside the
// target, so a lookup has a crowded directory to deal with.
struct Tree {
  fs::path root = fs::temp_directory_path() / "orlo-bench-paths";
  Tree() {
    fs::create_directories(root / "System");
    for (int i = 0; i < 200; ++i)
      platform::WriteWholeFile(root / "System" / ("File" + std::to_string(i) + ".cfg"), std::string("x"));
    platform::WriteWholeFile(root / "System" / "Creature.cfg", std::string("x"));
  }
};
Tree& TheTree() {
  static Tree t;
  return t;
}
}  // namespace

static void BM_OpenExactPath(benchmark::State& state) {
  // Built before the loop, so the baseline pays only for the open.
  fs::path p = TheTree().root / "System" / "Creature.cfg";
  for (auto _ : state) {
    platform::File f;
    benchmark::DoNotOptimize(f.Open(p, platform::FileMode::Read));
  }
}
BENCHMARK(BM_OpenExactPath);

static void BM_ResolveExactCaseThenOpen(benchmark::State& state) {
  for (auto _ : state) {
    auto p = platform::ResolvePath(TheTree().root, "System\\Creature.cfg");
    platform::File f;
    benchmark::DoNotOptimize(f.Open(*p, platform::FileMode::Read));
  }
}
BENCHMARK(BM_ResolveExactCaseThenOpen);

static void BM_ResolveOtherCaseThenOpen(benchmark::State& state) {
  for (auto _ : state) {
    // Differs from the name on disk in every letter's case. The result is dereferenced unchecked,
    // which relies on the tree holding Creature.cfg.
    auto p = platform::ResolvePath(TheTree().root, "SYSTEM\\CREATURE.CFG");
    platform::File f;
    benchmark::DoNotOptimize(f.Open(*p, platform::FileMode::Read));
  }
}
BENCHMARK(BM_ResolveOtherCaseThenOpen);
