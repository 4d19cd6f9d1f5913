// The stepped player on a whole movie: the clock jumps to each due time, the
// codec is linked in, sound goes to an output that takes everything, and
// every picture is presented into a 640 x 480 back buffer. Measured in
// pictures per second and in times real time (at 15 pictures a second),
// beside copying the same pictures' bytes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include "codec/Vx6Plugin.h"
#include "media/MovieCodec.h"
#include "media/MoviePlayer.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Log.h"
#include "tools/movie/MovieFileWriter.h"
#include "tools/sample/SampleCatalog.h"
#include "tools/sample/VideoScenes.h"
#include "tools/vx6/FrameRecordWriter.h"

namespace {

constexpr size_t kBackBuffer = size_t{640} * 480;

class LinkedCodec final : public movie::IMovieCodec {
 public:
  int Init(int format, int height, int width, const void* header) override {
    return ZMVPI_Init(format, height, width, header);
  }
  int Decode(const void* frame, const void* previous, void* target) override {
    return ZMVPI_DecodeFrame(frame, previous, target);
  }
  int Cleanup() override { return ZMVPI_Cleanup(); }
};

class NullAudio final : public movie::IMovieAudioOut {
 public:
  bool Open(int, uint32_t) override { return true; }
  uint32_t Room() const override { return 1u << 30; }
  void Write(const uint8_t*, uint32_t bytes) override { written += bytes; }
  uint32_t Queued() const override { return 0; }
  void Play(bool) override {}
  void Close() override {}
  uint64_t written = 0;
};

std::filesystem::path Saved(const char* name, const std::vector<uint8_t>& bytes) {
  const auto path = std::filesystem::temp_directory_path() / name;
  platform::WriteWholeFile(path, bytes);
  return path;
}

// The sample set's intro, made as the sample builder makes it.
const std::filesystem::path& SampleIntro() {
  static const std::filesystem::path path = [] {
    const sample::SampleVideo& row = sample::kSampleVideos[1];
    const sample::video::Fonts fonts = sample::video::VideoFonts();
    sample::video::BlockFlattener flat;
    std::vector<uint8_t> bytes;
    std::string error;
    sample::video::BuildVideo(row, fonts, flat, bytes, error);
    return Saved("orlo-bench-intro.zqs", bytes);
  }();
  return path;
}

// A block with detail: a handful of small coefficients per component.
void TexturedBlock(vx6::CFrameRecordWriter& w, std::mt19937& rng) {
  for (int comp = 0; comp < 3; ++comp) {
    int values[64] = {};
    values[0] = int(rng() % 64) - 32;
    const int count = comp == 0 ? 10 : 3;
    for (int k = 0; k < count; ++k) values[1 + rng() % 20] = int(rng() % 9) - 4;
    vx6::WriteComponent(w, values);
  }
}

// 96 pictures: a textured intra picture every 32, mixed inter pictures
// between (half the blocks kept, copies, a tenth new detail).
const std::filesystem::path& DetailedMovie() {
  static const std::filesystem::path path = [] {
    std::mt19937 rng(7);
    movie::CMovieFileWriter w(640, 480);
    for (int k = 0; k < 96; ++k) {
      vx6::CFrameRecordWriter r;
      for (int b = 0; b < 80 * 60; ++b) {
        const int kind = b % 10, by = b / 80 * 8;
        const bool inside = by >= 8 && by < 480 - 8;
        if (k % 32 == 0) {
          r.Code("110"), TexturedBlock(r, rng);
        } else if (kind < 5 || (kind < 9 && !inside)) {
          r.Code("110");
        } else if (kind < 7) {
          r.Code("00"), r.Spiral(uint16_t(rng() % 64));
        } else if (kind < 9) {
          r.Code("010"), r.Flags(rng() % 8, 3), r.Vector(uint16_t(120 << 7 | 60));
        } else {
          r.Code("011"), TexturedBlock(r, rng);
        }
      }
      w.AddRecord(r.Finish(k % 32 == 0 ? -75 : 75));
    }
    return Saved("orlo-bench-detailed.zqs", w.Finish());
  }();
  return path;
}

void Play(benchmark::State& state, const std::filesystem::path& file) {
  platform::ManualClock clock(0);
  platform::Clock* previous = platform::InstallClock(&clock);
  // The player logs its counts at each close: not part of the measure.
  auto sink = platform::SetLogSink([](platform::LogLevel, std::string_view) {});
  auto loader = movie::Movie_SetCodecLoader(
      [](int, int*) -> std::unique_ptr<movie::IMovieCodec> { return std::make_unique<LinkedCodec>(); });
  std::vector<uint16_t> back(kBackBuffer);
  int64_t pictures = 0;
  for (auto _ : state) {
    NullAudio audio;
    movie::CMoviePlayer player;
    movie::MovieHost host;
    host.audio = &audio;
    host.post = [&](int code, intptr_t slot) {
      if (code != movie::kNotifyPicture) return;
      // Present: the picture's rows into the back buffer, the rest black.
      const size_t bytes = size_t(640) * player.Height() * 2;
      std::memcpy(back.data(), player.Slot(int(slot)), bytes);
      std::memset(back.data() + bytes / 2, 0, kBackBuffer * 2 - bytes);
      player.ReleaseSlot(int(slot));
      ++pictures;
    };
    if (player.OpenFile(file, &host) != 0) {
      state.SkipWithError("the movie does not open");
      break;
    }
    movie::CMovieSteppedRunner runner(player);
    while (!runner.Ended()) {
      const double due = runner.Run();
      if (runner.Ended() || due < 0) break;
      const uint32_t at = uint32_t(std::ceil(due));
      if (at > clock.NowMs()) clock.Advance(at - clock.NowMs());
    }
    player.Close();
    benchmark::DoNotOptimize(back.data());
  }
  state.SetItemsProcessed(pictures);
  // Seconds of movie played per second of work.
  state.counters["x_real_time"] = benchmark::Counter(double(pictures) / 15.0, benchmark::Counter::kIsRate);
  movie::Movie_SetCodecLoader(loader);
  platform::SetLogSink(sink);
  platform::InstallClock(previous);
}

void BM_CopyMoviePictureBytes(benchmark::State& state) {
  std::vector<uint16_t> from(kBackBuffer, 0x8410), to(kBackBuffer, 0);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kBackBuffer * 2);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CopyMoviePictureBytes);

void BM_PlayMovieSampleIntro(benchmark::State& state) { Play(state, SampleIntro()); }
BENCHMARK(BM_PlayMovieSampleIntro)->Unit(benchmark::kMillisecond);

void BM_PlayMovieDetailed(benchmark::State& state) { Play(state, DetailedMovie()); }
BENCHMARK(BM_PlayMovieDetailed)->Unit(benchmark::kMillisecond);

}  // namespace
