// Building the external strings from a large string block and looking texts
// up, against copying the same text (the baseline for the parse) and a plain
// vector index (the baseline for the lookup).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "data/ExternalStrings.h"
#include "data/TextFormat.h"

namespace {

// Builds a block of numbered two-part texts and times parsing it and looking its entries up, each
// beside a plain string copy, and also times FormatText. The indices go up in steps of 3, and both
// lookup loops walk with that same step.
std::string Block(int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += "STRING: " + std::to_string(i * 3) + " \"Texte num\xE9ro " + std::to_string(i) + "|seconde ligne\"\r\n";
  return text;
}

}  // namespace

static void BM_CopyBlockBaseline(benchmark::State& state) {
  const std::string text = Block(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::string copy = text;
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_CopyBlockBaseline)->Arg(2000);

static void BM_ParseBlock(benchmark::State& state) {
  const std::string text = Block(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    data::CExternalStrings strings(text);
    // Using a result of the parse keeps the compiler from dropping the work.
    benchmark::DoNotOptimize(strings.LargestIndex());
  }
}
BENCHMARK(BM_ParseBlock)->Arg(2000);

static void BM_LookupVectorBaseline(benchmark::State& state) {
  std::vector<std::string> texts(6000, "Texte");
  int n = 0;
  for (auto _ : state) {
    std::string out = texts[n];
    benchmark::DoNotOptimize(out.data());
    // Visits 0, 3 and so on up to 5997, then wraps to 0. In BM_Lookup these are exactly the 2000
    // indices in the block, so no lookup asks for an absent one.
    n = (n + 3) % 6000;
  }
}
BENCHMARK(BM_LookupVectorBaseline);

static void BM_Lookup(benchmark::State& state) {
  data::CExternalStrings strings(Block(2000));
  int n = 0;
  for (auto _ : state) {
    // A new string per pass, as in the vector baseline, so both pay for filling an empty one.
    std::string out;
    benchmark::DoNotOptimize(strings.GetString(n, out));
    n = (n + 3) % 6000;
  }
}
BENCHMARK(BM_Lookup);

static void BM_FormatText(benchmark::State& state) {
  for (auto _ : state) {
    std::string s = data::FormatText("%s|Carte : %d x %d|Joueurs : %d|%s", {"ile.ter", 64, 64, 2, "Deux \xEEles"});
    benchmark::DoNotOptimize(s.data());
  }
}
BENCHMARK(BM_FormatText);
