// Decoding speed of 640 x 480 pictures, in pictures per second, beside the
// baseline of copying a picture's bytes once.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "codec/Vx6Plugin.h"
#include "tools/vx6/FrameRecordWriter.h"
#include "tools/vx6/MovieFrameEncoder.h"

namespace {

// Times ZMVPI_DecodeFrame on three made-up records: flat, textured and mixed. Each record is built
// before the timed loop, and the random ones use fixed seeds, so a run decodes the same bytes as
// the last. Decode then repeats one record against an unchanging previous picture, and items per
// second are pictures per second.
constexpr int kHeight = 480;
constexpr size_t kPixels = size_t{640} * kHeight;

void Init() {
  // Static, so the header outlives the call; the bytes after the first four are zero.
  static const unsigned char header[64] = {'Z', 'M', 'V', '6'};
  ZMVPI_Init(16, kHeight, 640, header);
}

// A block with detail: a handful of small coefficients per component.
void TexturedBlock(vx6::CFrameRecordWriter& w, std::mt19937& rng) {
  for (int comp = 0; comp < 3; ++comp) {
    int values[64] = {};
    values[0] = static_cast<int>(rng() % 64) - 32;
    const int count = comp == 0 ? 10 : 3;
    // Positions fall in 1 to 20 and values in -4 to 4. A position can repeat and a value can be 0,
    // so count is an upper limit.
    for (int k = 0; k < count; ++k) values[1 + rng() % 20] = static_cast<int>(rng() % 9) - 4;
    vx6::WriteComponent(w, values);
  }
}

std::vector<uint8_t> TexturedIntra() {
  std::mt19937 rng(7);
  vx6::CFrameRecordWriter w;
  // 80 by 60 blocks of 8 by 8 pixels cover the 640 x 480 picture.
  for (int b = 0; b < 80 * 60; ++b) w.Code("110"), TexturedBlock(w, rng);
  return w.Finish(-75);
}

std::vector<uint8_t> FlatIntra() {
  vx6::CMovieFrameEncoder encoder(kHeight, 16, 90);
  std::vector<uint16_t> picture(kPixels);
  // One value for each 8 by 8 cell: pixel 648 lies in column 1, row 0 and gets 811. The last cell
  // gives 79 * 811 + 59 * 37 = 66252, which the cast wraps to 716.
  for (size_t i = 0; i < kPixels; ++i) picture[i] = static_cast<uint16_t>((i % 640 / 8) * 811 + (i / 640 / 8) * 37);
  return encoder.Intra(picture.data());
}

// Half the blocks kept, the rest spiral and vector copies and a tenth new detail.
std::vector<uint8_t> MixedInter() {
  std::mt19937 rng(11);
  vx6::CFrameRecordWriter w;
  for (int b = 0; b < 80 * 60; ++b) {
    const int kind = b % 10;
    const int by = b / 80 * 8;
    // Copies stay inside the picture: none in the first and last block rows.
    const bool inside = by >= 8 && by < kHeight - 8;
    // In the first and last block rows the copy kinds 5 to 8 become kept blocks, so slightly more
    // than half are kept.
    if (kind < 5 || (kind < 9 && !inside)) {
      w.Code("110");
    } else if (kind < 7) {
      w.Code("00"), w.Spiral(static_cast<uint16_t>(rng() % 64));
    } else if (kind < 9) {
      w.Code("010"), w.Flags(rng() % 8, 3), w.Vector(static_cast<uint16_t>(120 << 7 | 60));
    } else {
      w.Code("011"), TexturedBlock(w, rng);
    }
  }
  return w.Finish(75);
}

void Decode(benchmark::State& state, const std::vector<uint8_t>& record) {
  Init();
  std::vector<uint16_t> previous(kPixels, 0x8410), target(kPixels, 0);
  // The two buffers are not swapped, so each pass does the same work.
  for (auto _ : state) {
    ZMVPI_DecodeFrame(record.data(), previous.data(), target.data());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_CopyPictureBytes(benchmark::State& state) {
  std::vector<uint16_t> from(kPixels, 0x8410), to(kPixels, 0);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kPixels * 2);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CopyPictureBytes);

void BM_DecodeIntraFlat(benchmark::State& state) { Decode(state, FlatIntra()); }
BENCHMARK(BM_DecodeIntraFlat);

void BM_DecodeIntraTextured(benchmark::State& state) { Decode(state, TexturedIntra()); }
BENCHMARK(BM_DecodeIntraTextured);

void BM_DecodeInterMixed(benchmark::State& state) { Decode(state, MixedInter()); }
BENCHMARK(BM_DecodeInterMixed);

}  // namespace
