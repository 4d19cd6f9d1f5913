#pragma once
// One playable buffer of the mixer: a block of PCM bytes with its own
// frequency, volume, pan, play position and loop state. Duplicates share the
// bytes and keep their own state. A streaming buffer may also carry position
// notifications, called when the play cursor passes them: on the mixing thread
// (or the thread whose call moved the null backend on), outside the mixer's locks.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/PcmFormat.h"

namespace platform {

class MixerCore;
struct Voice;

enum class BufferResult {
  Ok,
  Lost,    // the device lost the buffer's memory: Restore, then try again
  Failed,  // bad arguments or state
};

// Offset that notifies when the buffer stops (by Stop or at its end).
inline constexpr uint32_t kNotifyOnStop = 0xFFFFFFFF;

struct PositionNotify {
  uint32_t offset;  // byte offset; the call comes once the byte at it has played
  std::function<void()> callback;
};

class SoundBuffer {
 public:
  ~SoundBuffer();
  SoundBuffer(const SoundBuffer&) = delete;
  SoundBuffer& operator=(const SoundBuffer&) = delete;

  const PcmFormat& Format() const;
  uint32_t Size() const;
  bool IsStreaming() const;
  // Unique for the life of the process: tells a buffer from a later one at the same address.
  uint64_t Serial() const;

  // Gives the region [offset, offset + bytes) cut at the end of the buffer.
  // The bytes stay valid while the buffer (or a duplicate) lives.
  BufferResult Lock(uint32_t offset, uint32_t bytes, uint8_t** data, uint32_t* length);
  BufferResult Unlock();
  BufferResult Play(bool loop);
  void Stop();
  bool IsPlaying() const;
  bool IsLooping() const;

  // Play cursor and write cursor (where it is safe to write), in bytes.
  uint32_t GetPosition() const;
  uint32_t GetWritePosition() const;
  bool SetPosition(uint32_t bytes);

  void SetVolume(int32_t hundredthsDb);  // clamped to kVolumeMin..kVolumeMax
  int32_t GetVolume() const;
  void SetPan(int32_t pan);  // clamped to kPanLeft..kPanRight
  int32_t GetPan() const;
  bool SetFrequency(uint32_t hz);  // 0: the format's own rate
  uint32_t GetFrequency() const;

  // Streaming buffers only, and only while stopped.
  bool SetNotifications(std::vector<PositionNotify> notifies);

  // A copy sharing the bytes, stopped at position 0 with this one's settings;
  // null when the mixer has no free channel.
  std::unique_ptr<SoundBuffer> Duplicate() const;

  bool Restore();
  void MarkLost();  // what a backend does when it loses its device

 private:
  friend class AudioDevice;
  SoundBuffer(std::shared_ptr<MixerCore> core, std::shared_ptr<Voice> voice);
  std::shared_ptr<MixerCore> core_;
  std::shared_ptr<Voice> voice_;
};

}  // namespace platform
