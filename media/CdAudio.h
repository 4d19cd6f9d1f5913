#pragma once
// The in-game music: the audio tracks of the install's "Audio\" folder
// (Track02.ksa, Track03.ksa, ...; track 1 is the data track and never
// plays), media roots first. They play on the CD line, an output of its own
// beside the game's sound device, with its own level. A track played to its
// end posts MM_MCINOTIFY with 1 to the notify window; a stopped or paused
// one posts nothing. Positions are byte offsets into the decoded track.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/Messages.h"

namespace platform {
class AudioDevice;
class SoundBuffer;
class Window;
}  // namespace platform

inline constexpr uint32_t kMciNotifyMessage = 0x3B9;  // MM_MCINOTIFY
inline constexpr int kMciNotifySuccessful = 1;

class CCdAudio {
 public:
  // Saves the CD line's level (restored by the destructor).
  CCdAudio();
  ~CCdAudio();
  CCdAudio(const CCdAudio&) = delete;
  CCdAudio& operator=(const CCdAudio&) = delete;

  // False when no track file exists or the line cannot be opened.
  bool Open(platform::Window* notify);
  bool IsOpen() const { return device_ >= 0; }
  void PlayTrack(int track, bool loop);
  void PlayRandomTrack();
  void Pause();
  void Resume();
  void Stop();
  bool IsPlaying() const;
  int GetTrackCount() const;
  int GetTrackSeconds(int track) const;
  void OnNotify(int code);
  void SetVolume(int volume);
  int GetVolume() const;

  // Random tracks come from this generator, never the world's.
  void SeedRandom(uint32_t seed) { random_ = seed ? seed : 0x9E3779B9u; }
  int CurrentTrack() const { return track_; }
  bool IsPaused() const { return paused_; }
  bool IsLooping() const { return loop_; }
  uint32_t PausedPosition() const { return pausePosition_; }
  // Byte offset of the play cursor in the current track.
  uint32_t GetPosition() const;
  platform::AudioDevice* Line() const { return line_.get(); }

 private:
  struct Notify;
  std::string TrackPath(int track) const;
  void PlayFrom(uint32_t position);
  uint32_t NextRandom();

  bool loop_ = false;
  int track_ = 0;
  int device_ = -1;
  uint32_t pausePosition_ = 0;
  platform::Window* window_ = nullptr;
  bool paused_ = false;
  uint16_t savedLeft_ = 0xFFFF, savedRight_ = 0xFFFF;
  int auxDevice_ = -1;
  int trackCount_ = 0;
  uint32_t random_ = 0x9E3779B9u;
  std::unique_ptr<platform::AudioDevice> line_;
  std::unique_ptr<platform::SoundBuffer> buffer_;
  std::shared_ptr<Notify> notify_;
};
