// The SDL backend opens and plays (CI runs it on SDL's dummy audio driver).
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/audio/AudioDevice.h"

namespace platform {
namespace {

TEST(AudioSdlTest, OpensAndPlaysOnTheDummyDriver) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // keeps a driver the caller chose
  auto device = OpenSdlAudioDevice(PcmFormat{});
  ASSERT_TRUE(device) << "SDL audio did not open";
  EXPECT_EQ(device->OutputFormat().rate, 22050u);

  std::mutex m;
  std::condition_variable cv;
  bool heard = false;
  device->SetOutputObserver([&](const int16_t* f, uint32_t n) {
    for (uint32_t i = 0; i < 2 * n; ++i) {
      if (f[i] == 1111) {
        std::lock_guard<std::mutex> lock(m);
        heard = true;
        cv.notify_all();
        return;
      }
    }
  });
  auto b = device->CreateBuffer(PcmFormat{}, 4 * 2205, false);
  ASSERT_TRUE(b);
  uint8_t* p;
  uint32_t len;
  ASSERT_EQ(b->Lock(0, b->Size(), &p, &len), BufferResult::Ok);
  for (uint32_t i = 0; i < len; i += 2) {
    const int16_t v = 1111;
    std::memcpy(p + i, &v, 2);
  }
  b->Unlock();
  ASSERT_EQ(b->Play(true), BufferResult::Ok);

  // Waits for the audio thread, not for a duration: the bound only keeps a
  // broken driver from hanging the suite.
  std::unique_lock<std::mutex> lock(m);
  EXPECT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return heard; }));
  lock.unlock();
  EXPECT_GT(device->FramesMixed(), 0u);
  b->Stop();
  b.reset();
  device.reset();
  // A second device opens after the first has closed.
  EXPECT_TRUE(OpenSdlAudioDevice(PcmFormat{1, 11025, 16}));
}

}  // namespace
}  // namespace platform
