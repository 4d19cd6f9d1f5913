#pragma once
// The game's sound effects: samples loaded into the device's 16 channels,
// reused while idle, duplicated while playing, evicted by priority; positional
// requests get volume and pan from their place relative to the listener.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "media/SampleFile.h"
#include "media/SoundDevice.h"

class CSoundManager {
 public:
  static constexpr int kChannels = CSoundDevice::kChannels;

  // Loader results besides a channel.
  static constexpr int kErrOpen = -1;     // the sample cannot be opened (KSA: or no device)
  static constexpr int kErrFormat = -2;   // not a valid KSA or WAV file
  static constexpr int kErrChannel = -3;  // no channel could be made
  static constexpr int kErrLock = -4;     // the channel cannot be locked to the size (or no device)
  static constexpr int kErrMemory = -5;   // no memory for the file

  CSoundManager();
  ~CSoundManager();
  CSoundManager(const CSoundManager&) = delete;
  CSoundManager& operator=(const CSoundManager&) = delete;

  bool Open(platform::Window* mainWindow);

  int Play(std::string_view name, int priority, int volume, int pan, bool loop);
  int PlayAt(std::string_view name, int priority, int volume, int x, int y, bool loop);
  int GetSlot(std::string_view name, int priority);
  int FindIdleSlot(std::string_view name) const;
  int FindLoadedSlot(std::string_view name) const;
  bool FreeSlot(int priority);
  int LoadSample(std::string_view name);
  int LoadKsa(std::string_view name);
  int LoadWave(std::string_view name);

  void SetMasterVolume(int volume);
  int GetMasterVolume() const;

  // Samples come from this source: archive 0 unless told otherwise (a folder in tools and tests).
  void SetSampleSource(SampleFileFactory source) { source_ = std::move(source); }

  void SetListener(int x, int y) {
    listenerX_ = x;
    listenerY_ = y;
  }
  int GetListenerX() const { return listenerX_; }
  int GetListenerY() const { return listenerY_; }
  void SetRadius(int radius) { radius_ = radius; }
  int GetRadius() const { return radius_; }
  void SetSwap(bool swap) { swap_ = swap ? 1 : 0; }
  bool GetSwap() const { return swap_ != 0; }

  CSoundDevice* GetDevice() const { return device_.get(); }
  // Empty name and priority 0 for a channel outside 0-15.
  const std::string& GetName(int channel) const;
  int GetPriority(int channel) const { return channel >= 0 && channel < kChannels ? priorities_[channel] : 0; }

 private:
  // The name of a channel counts only while the buffer loaded for it is still there.
  bool Holds(int channel) const;
  void Forget(int channel);
  std::unique_ptr<CSampleFile> OpenSample(std::string_view name) const;

  std::unique_ptr<CSoundDevice> device_;
  std::string names_[kChannels];  // empty: no name
  int priorities_[kChannels] = {};
  int cursor_ = 0;
  int listenerX_ = -1024;
  int listenerY_ = -1024;
  // Nothing is heard positionally until the shell sets the view's radius.
  int radius_ = 0;
  uint16_t savedWaveOutLeft_ = 0xFFFF;
  uint16_t savedWaveOutRight_ = 0xFFFF;
  bool hasSavedWaveOut_ = false;
  uint8_t swap_ = 0;
  uint64_t serials_[kChannels] = {};  // buffer each name was loaded into
  SampleFileFactory source_ = ArchiveSamples(0);
};
