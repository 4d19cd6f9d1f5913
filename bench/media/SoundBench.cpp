// Sound speed, each against a plain copy of the same number of bytes:
// decoding a minute of stereo KSA, and mixing 16 channels for a second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "media/Adpcm.h"
#include "media/SoundFiles.h"
#include "platform/Clock.h"
#include "platform/audio/AudioDevice.h"

namespace {

// Measures decoding and mixing at 22,050 frames per second, each beside a memcpy of equal size.
// The compressed minute is synthesised once and kept, so building it stays out of the decode loop.
// Mixing runs on a hand-driven clock: each pass moves it on by one second and pumps the device, so
// no real time is spent waiting.
constexpr uint32_t kRate = 22050;

const std::vector<uint8_t>& MinuteOfStereoKsa() {
  static const std::vector<uint8_t> ksa = [] {
    PcmSound s;
    s.channels = 2;
    s.rate = kRate;
    for (uint32_t i = 0; i < 60 * kRate; ++i) {
      // Samples are interleaved, first channel then second. Both peaks stay within 9,000, well
      // inside 16 bits.
      s.samples.push_back(int16_t(9000 * std::sin(i * 0.0627)));
      s.samples.push_back(int16_t(7000 * std::sin(i * 0.0411) + 2000 * std::sin(i * 0.9)));
    }
    std::vector<uint8_t> out;
    BuildKsa(s, out);
    return out;
  }();
  return ksa;
}

void BM_CopyMinuteOfStereoPcm(benchmark::State& state) {
  std::vector<uint8_t> from(60 * kRate * 4, 1), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 60 * kRate * 2);
}
BENCHMARK(BM_CopyMinuteOfStereoPcm)->Unit(benchmark::kMillisecond);

void BM_DecodeMinuteOfStereoKsa(benchmark::State& state) {
  const auto& ksa = MinuteOfStereoKsa();
  Adpcm_Init(kAdpcmLibraryVersion);
  // Four bytes per stereo frame: 60 x 22,050 x 4 = 5,292,000 bytes of output.
  std::vector<uint8_t> pcm(60 * kRate * 4);
  for (auto _ : state) {
    Adpcm_Decode(ksa.data(), uint32_t(ksa.size()), pcm.data());
    benchmark::DoNotOptimize(pcm.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 60 * kRate * 2);  // samples
}
BENCHMARK(BM_DecodeMinuteOfStereoKsa)->Unit(benchmark::kMillisecond);

void BM_CopySecondOfOutput(benchmark::State& state) {
  std::vector<uint8_t> from(kRate * 4, 1), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kRate * 4);
}
BENCHMARK(BM_CopySecondOfOutput);

// 16 looping channels, half mono and half stereo, some off the output rate.
void BM_MixSixteenChannelsOneSecond(benchmark::State& state) {
  platform::ManualClock clock(0);
  // The clock goes in before the device is opened. The inner block destroys the buffers and then
  // the device before the previous clock is put back, so neither outlives the clock it ran on.
  platform::Clock* previous = platform::InstallClock(&clock);
  {
    auto device = platform::OpenNullAudioDevice(platform::PcmFormat{});
    std::vector<std::unique_ptr<platform::SoundBuffer>> buffers;
    for (int i = 0; i < 16; ++i) {
      const uint16_t channels = i % 2 ? 2 : 1;
      // Channels 12 to 15 run at 11,025. The 44,100 bytes last one second for mono at the full
      // rate but half a second for stereo, so those channels wrap within a single pass.
      auto b = device->CreateBuffer(platform::PcmFormat{channels, i < 12 ? kRate : 11025, 16}, 44100, false);
      uint8_t* p;
      uint32_t n;
      b->Lock(0, b->Size(), &p, &n);
      for (uint32_t k = 0; k < n; ++k) p[k] = uint8_t(k * 7 + i);
      b->Unlock();
      // Volumes cycle through 0, -300, -600 and -900, and pans run from -5000 to 4000, so the
      // channels do not share one setting.
      b->SetVolume(-300 * (i % 4));
      b->SetPan(-5000 + 600 * i);
      b->Play(true);
      buffers.push_back(std::move(b));
    }
    for (auto _ : state) {
      clock.Advance(1000);
      device->Pump();
    }
    state.SetBytesProcessed(state.iterations() * kRate * 4);
  }
  platform::InstallClock(previous);
}
BENCHMARK(BM_MixSixteenChannelsOneSecond);

}  // namespace
