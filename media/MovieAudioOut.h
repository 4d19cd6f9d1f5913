#pragma once
// The movie's own sound output: a device of its own (the game's is released
// while a video plays) with one looping streaming buffer cut into parts of
// equal size. A notification at each part's last byte tells that the part
// has played and may be written again; a cursor that runs into bytes never
// written stops the buffer until more sound comes.

#include <cstdint>
#include <functional>
#include <memory>

#include "media/MoviePlayer.h"
#include "platform/audio/AudioDevice.h"

namespace movie {

class CMovieAudioOut final : public IMovieAudioOut {
 public:
  using DeviceOpener = std::function<std::unique_ptr<platform::AudioDevice>(const platform::PcmFormat&)>;

  static constexpr int kDefaultParts = 8;
  // Long enough for two chunks of sound of a 15-picture movie.
  static constexpr uint32_t kDefaultRingMs = 4400;

  // `open` makes the device (default: the platform's output).
  explicit CMovieAudioOut(int parts = kDefaultParts, uint32_t ringMs = kDefaultRingMs, DeviceOpener open = {});
  ~CMovieAudioOut() override;

  // Opens the device, mixing to `output`; the host calls it on its own
  // thread before the movie starts (a device opened on a worker thread
  // would leave that thread's state behind in some backends). Open does it
  // when the host did not.
  bool Prepare(const platform::PcmFormat& output = platform::PcmFormat{});
  // The movie's buffer in its own format (the device mixes it to the output's).
  bool Open(int channels, uint32_t rate) override;
  uint32_t Room() const override;
  void Write(const uint8_t* pcm, uint32_t bytes) override;
  uint32_t Queued() const override;
  void Play(bool on) override;
  // Releases the movie's buffer; the device stays until this object goes.
  void Close() override;

  int Parts() const { return parts_; }
  uint32_t PartSize() const;
  // The device while open (to observe or pump it).
  platform::AudioDevice* Device() const { return device_.get(); }
  bool IsPlaying() const;

 private:
  struct Ring;
  int parts_;
  uint32_t ringMs_;
  DeviceOpener open_;
  std::unique_ptr<platform::AudioDevice> device_;
  std::shared_ptr<Ring> ring_;
};

}  // namespace movie
