#pragma once
// The sound output: a 16-channel mixer behind one of two backends.
//   sdl:  SDL audio, mixed on SDL's audio thread;
//   null: no output; mixes on the platform clock (whenever it is pumped or a
//         buffer is asked for its state), so tests run deterministically.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/audio/PcmFormat.h"
#include "platform/audio/SoundBuffer.h"

namespace platform {

class MixerCore;

class AudioDevice {
 public:
  static constexpr int kMaxBuffers = 16;

  virtual ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // The mixed output's format (16-bit; mono or stereo).
  const PcmFormat& OutputFormat() const;

  // A silent, stopped buffer of `bytes` bytes; null when the format cannot be
  // played, the size is 0 or too large, or all channels are taken.
  // Streaming buffers accept position notifications.
  std::unique_ptr<SoundBuffer> CreateBuffer(const PcmFormat& format, uint32_t bytes, bool streaming);

  // Null device: mixes up to the clock's present. SDL: nothing to do.
  void Pump();
  // Output frames mixed so far.
  uint64_t FramesMixed() const;

  // Sees every mixed block, on the mixing thread (recording, tests).
  using OutputObserver = std::function<void(const int16_t* frames, uint32_t count)>;
  void SetOutputObserver(OutputObserver observer);

  static constexpr uint32_t kMaxBufferBytes = 64u << 20;

  // The level applied after mixing (the wave-out level unless told otherwise).
  using LevelSource = bool (*)(uint16_t* left, uint16_t* right);
  void SetLevelSource(LevelSource source);

 protected:
  AudioDevice(const PcmFormat& output, uint32_t leadFrames);
  std::shared_ptr<MixerCore> core_;
};

enum class AudioBackend { Auto, Sdl, Null };

// The backend that OpenAudioDevice uses. Auto: the environment variable
// ORLO_AUDIO ("sdl" or "null") when set, else SDL.
void SetAudioBackend(AudioBackend backend);
AudioBackend GetAudioBackend();

// Null when the backend cannot open (the game then runs without sound).
std::unique_ptr<AudioDevice> OpenAudioDevice(const PcmFormat& output);
std::unique_ptr<AudioDevice> OpenSdlAudioDevice(const PcmFormat& output);
std::unique_ptr<AudioDevice> OpenNullAudioDevice(const PcmFormat& output);

// The process-wide output level applied after mixing, per side 0..65535.
// Always present here; false only when no output level exists.
bool GetWaveOutVolume(uint16_t* left, uint16_t* right);
void SetWaveOutVolume(uint16_t left, uint16_t right);

}  // namespace platform
