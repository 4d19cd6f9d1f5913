#pragma once
// The game's sound device: the output and a fixed table of 16 channels,
// addressed by index. A slot is free exactly when it holds no buffer.

#include <cstdint>
#include <memory>

#include "platform/audio/AudioDevice.h"

namespace platform {
class Window;
}

// PCM format record.
struct WaveFormat {
  uint16_t wFormatTag = 0;
  uint16_t nChannels = 0;
  uint32_t nSamplesPerSec = 0;
  uint32_t nAvgBytesPerSec = 0;
  uint16_t nBlockAlign = 0;
  uint16_t wBitsPerSample = 0;
  uint16_t cbSize = 0;
};

inline constexpr uint16_t kWaveFormatPcm = 1;

// Buffer flags. Every channel has static data and frequency, pan and volume
// control; a channel made with kChannelPositionNotify streams and takes
// position notifications.
inline constexpr uint32_t kChannelStatic = 0x02;
inline constexpr uint32_t kChannelFrequency = 0x20;
inline constexpr uint32_t kChannelPan = 0x40;
inline constexpr uint32_t kChannelVolume = 0x80;
inline constexpr uint32_t kChannelPositionNotify = 0x100;
inline constexpr uint32_t kChannelBaseFlags = kChannelStatic | kChannelFrequency | kChannelPan | kChannelVolume;

class CSoundDevice {
 public:
  static constexpr int kChannels = 16;

  CSoundDevice();
  ~CSoundDevice();
  CSoundDevice(const CSoundDevice&) = delete;
  CSoundDevice& operator=(const CSoundDevice&) = delete;

  static void MakeWaveFormat(WaveFormat* format, uint32_t rate, uint16_t bits, bool stereo);

  // Opens the output in the given format. The window is where the device
  // would be bound; nothing here needs it.
  bool Create(platform::Window* window, uint32_t rate, uint16_t bits, bool stereo);
  void ReleaseAll();
  bool IsCreated() const { return output_ != nullptr; }

  int AllocChannel(uint32_t rate, uint16_t bits, bool stereo, uint32_t bytes, uint32_t extraFlags = 0);
  // Takes slot `index` for its caller (the music stream): the slot is kept
  // out of AllocChannel, DuplicateChannel and the sound manager's eviction
  // until it is released.
  int CreateChannel(int index, uint32_t rate, uint16_t bits, bool stereo, uint32_t bytes, uint32_t extraFlags = 0);
  int DuplicateChannel(int index);
  // -1 releases every channel.
  void ReleaseChannel(int index);

  bool LockChannel(int index, uint8_t** data, uint32_t* length);
  bool GL_LockDirectSoundAdr(int index, uint32_t offset, uint32_t bytes, uint8_t** data, uint32_t* length);
  void UnlockChannel(int index);

  void Play(int index, bool loop);
  void Stop(int index);
  uint32_t GetPosition(int index) const;
  uint32_t GetWritePosition(int index) const;
  void SetPosition(int index, uint32_t bytes);
  void SetVolume(int index, int32_t volume);
  int32_t GetVolume(int index) const;
  void SetPan(int index, int32_t pan);
  int32_t GetPan(int index) const;
  bool IsPlaying(int index) const;
  uint32_t GetLengthMs(int index) const;
  platform::SoundBuffer* GetChannel(int index) const;
  // True for a slot taken by CreateChannel.
  bool IsReserved(int index) const;

  // The output, for pumping the null backend or observing the mix.
  platform::AudioDevice* GetOutput() const { return output_.get(); }

 private:
  bool Valid(int index) const { return index >= 0 && index < kChannels && channels_[index] != nullptr; }
  int LowestFreeSlot() const;
  std::unique_ptr<platform::SoundBuffer> MakeBuffer(uint32_t rate, uint16_t bits, bool stereo, uint32_t bytes,
                                                    uint32_t flags);

  std::unique_ptr<platform::AudioDevice> output_;  // the device and its primary output
  std::unique_ptr<platform::SoundBuffer> channels_[kChannels];
  uint8_t* lockData_[kChannels] = {};
  uint32_t lockLength_[kChannels] = {};
  bool reserved_[kChannels] = {};
};
