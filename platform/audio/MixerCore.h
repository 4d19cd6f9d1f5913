#pragma once
// The mixer shared by a device and its buffers (internal to platform/audio).
// One mutex guards the list of voices and every voice's state; the sound bytes
// are written by lock holders outside it, as a hardware buffer would be.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/PcmFormat.h"
#include "platform/audio/SoundBuffer.h"

namespace platform {

struct SoundData {
  PcmFormat format;
  std::vector<uint8_t> bytes;
  uint32_t frames = 0;
};

struct Voice {
  std::shared_ptr<SoundData> data;
  uint64_t serial = 0;
  bool streaming = false;
  bool playing = false;
  bool looping = false;
  bool lost = false;
  uint64_t pos = 0;  // frames, 16.16 fixed point
  uint32_t frequency = 0;
  int32_t volume = 0;
  int32_t pan = 0;
  int32_t gainLeft = 65536;  // 16.16
  int32_t gainRight = 65536;
  std::vector<PositionNotify> notifies;
};

// 16.16 gain of an attenuation in hundredths of a decibel.
int32_t GainOf(int32_t hundredthsDb);

using DueCallbacks = std::vector<std::function<void()>>;

class MixerCore {
 public:
  static constexpr int kMaxVoices = 16;

  MixerCore(const PcmFormat& output, uint32_t leadFrames);

  const PcmFormat& Output() const { return output_; }
  uint32_t LeadFrames() const { return leadFrames_; }

  // Null when all channels are taken.
  std::shared_ptr<Voice> AddVoice(std::shared_ptr<SoundData> data, bool streaming);
  void RemoveVoice(const Voice* voice);

  // Mixes `frames` output frames (interleaved in the output's channel count)
  // and appends the notifications that fell due.
  void Mix(int16_t* out, uint32_t frames, DueCallbacks& due);

  // A clock-driven mixer (the null device) mixes, whenever it is synced, the
  // frames that the platform clock's elapsed time calls for.
  void DriveByClock();
  void Sync();
  // Output frames mixed so far (by either backend).
  uint64_t FramesMixed() const { return outputFrames_; }

  using Observer = std::function<void(const int16_t* frames, uint32_t count)>;
  void SetObserver(Observer observer);
  // Called by a backend with what it mixed, on the mixing thread.
  void Observe(const int16_t* frames, uint32_t count);

  using LevelSource = bool (*)(uint16_t* left, uint16_t* right);
  void SetLevelSource(LevelSource source) { level_ = source; }

  std::mutex mutex;

  // Under `mutex`: stop a voice and collect its stop notifications.
  static void StopLocked(Voice& v, DueCallbacks& due);

 private:
  void MixVoice(Voice& v, int32_t* acc, uint32_t frames, DueCallbacks& due);

  PcmFormat output_;
  std::atomic<LevelSource> level_{nullptr};  // null: the wave-out level
  uint32_t leadFrames_;
  std::vector<std::shared_ptr<Voice>> voices_;  // kept in creation order
  std::vector<int32_t> acc_;

  std::mutex pumpMutex_;
  bool clockDriven_ = false;
  uint32_t lastMs_ = 0;
  uint64_t elapsedMs_ = 0;
  uint64_t framesMixed_ = 0;
  Observer observer_;
  std::atomic<uint64_t> outputFrames_{0};
  std::mutex observerMutex_;
};

}  // namespace platform
