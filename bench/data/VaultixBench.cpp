// Archive member lookup by name, and reading a large member through the
// archive against reading the same bytes from a plain file (the baseline).
// The "vs_baseline" counters give the ratio measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/Vaultix.h"
#include "data/VaultixWriter.h"
#include "platform/File.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMembers = 4000;
constexpr size_t kLargeSize = 16u << 20;
constexpr size_t kChunk = 64u << 10;

std::string MemberName(int i) {
  char name[64];
  std::snprintf(name, sizeof name, "Sprites\\Zoom%d\\Object%04d.wsk", i % 3, i);
  return name;
}

struct Fixture {
  fs::path dir = fs::temp_directory_path() / "orlo-bench-vaultix";
  fs::path archive = dir / "BENCH.BIG";
  fs::path plain = dir / "large.bin";
  std::vector<std::string> names;
  Fixture() {
    fs::create_directories(dir);
    std::vector<uint8_t> large(kLargeSize);
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<uint8_t>(i * 31 + (i >> 12));
    // Written in the writer's pieces: the page cache keeps a file written in
    // one call in larger pages, which would flatter the baseline.
    platform::File out;
    out.Open(plain, platform::FileMode::Create);
    for (size_t at = 0; at < large.size(); at += 256 * 1024) out.Write(large.data() + at, 256 * 1024);
    out.Close();
    CVaultixWriter w;
    for (int i = 0; i < kMembers; ++i) {
      names.push_back(MemberName(i));
      w.AddBytes(names.back(), std::vector<uint8_t>(64, static_cast<uint8_t>(i)));
    }
    w.AddFile("Music\\Large.bin", plain);
    w.Write(archive);
  }
};

Fixture& Data() {
  static Fixture f;
  return f;
}

// Reads the whole large member; returns the bytes read.
size_t ReadMemberWhole(CVaultix& v, std::vector<uint8_t>& buf) {
  int h = -1;
  v.OpenMember("MUSIC\\LARGE.BIN", &h);
  size_t total = 0;
  uint32_t got = 0;
  do {
    v.ReadMember(h, buf.data(), static_cast<uint32_t>(buf.size()), &got);
    total += got;
  } while (got > 0);
  v.CloseMember(h);
  return total;
}

size_t ReadPlainWhole(const fs::path& path, std::vector<uint8_t>& buf) {
  platform::File f;
  f.Open(path, platform::FileMode::Read);
  size_t total = 0;
  int64_t got = 0;
  while ((got = f.Read(buf.data(), buf.size())) > 0) total += static_cast<size_t>(got);
  return total;
}

// The member's bytes read straight from the archive file: what the reader
// adds over plain reads, without the page-cache differences of two files.
size_t ReadRawRange(const fs::path& path, uint64_t at, size_t size, std::vector<uint8_t>& buf) {
  platform::File f;
  f.Open(path, platform::FileMode::Read);
  f.Seek(static_cast<int64_t>(at), platform::SeekFrom::Begin);
  size_t total = 0;
  while (total < size) {
    int64_t got = f.Read(buf.data(), std::min(buf.size(), size - total));
    if (got <= 0) break;
    total += static_cast<size_t>(got);
  }
  return total;
}

uint64_t LargeMemberStart(const CVaultix& v) {
  for (const VaultixEntry* e = v.FirstMember(); e; e = e->next)
    if (e->name == "MUSIC\\LARGE.BIN") return uint64_t{v.Header().dataStart} + e->offset;
  return 0;
}

template <class F>
double Seconds(int64_t iterations, F&& f) {
  auto start = std::chrono::steady_clock::now();
  for (int64_t i = 0; i < iterations; ++i) f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// Baseline of the lookup: a std::map of the same upper-cased names.
static void BM_LookupStdMap(benchmark::State& state) {
  std::map<std::string, int> map;
  for (int i = 0; i < kMembers; ++i) {
    std::string n = Data().names[static_cast<size_t>(i)];
    for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    map[n] = i;
  }
  size_t i = 0;
  for (auto _ : state) {
    std::string n = Data().names[i++ % kMembers];
    for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    benchmark::DoNotOptimize(map.find(n));
  }
}
BENCHMARK(BM_LookupStdMap);

static void BM_OpenMemberByName(benchmark::State& state) {
  CVaultix v(kVaultixVersion);
  if (v.OpenArchive(Data().archive) != kVaultixOk) {
    state.SkipWithError("cannot open the archive");
    return;
  }
  size_t i = 0;
  for (auto _ : state) {
    int h = -1;
    v.OpenMember(Data().names[i++ % kMembers], &h);
    v.CloseMember(h);
    benchmark::DoNotOptimize(h);
  }
  v.CloseArchive();
}
BENCHMARK(BM_OpenMemberByName);

static void BM_OpenArchive(benchmark::State& state) {
  for (auto _ : state) {
    CVaultix v(kVaultixVersion);
    benchmark::DoNotOptimize(v.OpenArchive(Data().archive));
    v.CloseArchive();
  }
  state.counters["members"] = kMembers + 1;
}
BENCHMARK(BM_OpenArchive)->Unit(benchmark::kMillisecond);

static void BM_ReadPlainFile(benchmark::State& state) {
  std::vector<uint8_t> buf(kChunk);
  for (auto _ : state) benchmark::DoNotOptimize(ReadPlainWhole(Data().plain, buf));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kLargeSize));
}
BENCHMARK(BM_ReadPlainFile)->Unit(benchmark::kMillisecond);

static void BM_ReadLargeMember(benchmark::State& state) {
  CVaultix v(kVaultixVersion);
  if (v.OpenArchive(Data().archive) != kVaultixOk) {
    state.SkipWithError("cannot open the archive");
    return;
  }
  std::vector<uint8_t> buf(kChunk);
  for (auto _ : state) benchmark::DoNotOptimize(ReadMemberWhole(v, buf));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kLargeSize));
  // The same number of whole reads of each kind, timed back to back.
  int64_t n = std::max<int64_t>(state.iterations(), 4);
  double archive = Seconds(n, [&] { benchmark::DoNotOptimize(ReadMemberWhole(v, buf)); });
  double plain = Seconds(n, [&] { benchmark::DoNotOptimize(ReadPlainWhole(Data().plain, buf)); });
  uint64_t start = LargeMemberStart(v);
  double raw = Seconds(n, [&] { benchmark::DoNotOptimize(ReadRawRange(Data().archive, start, kLargeSize, buf)); });
  state.counters["vs_baseline"] = plain > 0 ? archive / plain : 0;
  state.counters["vs_raw_range"] = raw > 0 ? archive / raw : 0;
  v.CloseArchive();
}
BENCHMARK(BM_ReadLargeMember)->Unit(benchmark::kMillisecond);

static void BM_ReadMemberSmallPieces(benchmark::State& state) {
  // Readers of sprites and sounds read headers and rows in small pieces.
  CVaultix v(kVaultixVersion);
  if (v.OpenArchive(Data().archive) != kVaultixOk) {
    state.SkipWithError("cannot open the archive");
    return;
  }
  std::vector<uint8_t> buf(512);
  for (auto _ : state) benchmark::DoNotOptimize(ReadMemberWhole(v, buf));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kLargeSize));
  int64_t n = std::max<int64_t>(state.iterations(), 2);
  double archive = Seconds(n, [&] { benchmark::DoNotOptimize(ReadMemberWhole(v, buf)); });
  double plain = Seconds(n, [&] { benchmark::DoNotOptimize(ReadPlainWhole(Data().plain, buf)); });
  state.counters["vs_baseline"] = plain > 0 ? archive / plain : 0;
  v.CloseArchive();
}
BENCHMARK(BM_ReadMemberSmallPieces)->Unit(benchmark::kMillisecond);
