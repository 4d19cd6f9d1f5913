#pragma once
// The window's sound objects: the sound-effect manager (null when the device
// cannot be opened), the ambience and the voice player (made even without a
// manager). The context's pointers follow them.

#include <memory>

class CAmbientSound;
class CAmbientSoundSink;
class CCdAudio;
class CSoundManager;
class CVoicePlayer;
namespace platform {
class Window;
}
namespace typedb {
class IAmbientSoundSink;
}

class CShellSounds {
 public:
  // Opens the manager on `window` and makes the ambience and voices.
  explicit CShellSounds(platform::Window* window);
  ~CShellSounds();
  CShellSounds(const CShellSounds&) = delete;
  CShellSounds& operator=(const CShellSounds&) = delete;

  CSoundManager* Manager() const { return manager_.get(); }
  CAmbientSound* Ambient() const { return ambient_.get(); }
  CVoicePlayer* Voices() const { return voices_.get(); }
  CCdAudio* Cd() const { return cd_.get(); }
  // Makes the CD audio, opened on `window`, at volume `music` (0-255), stopped.
  CCdAudio* MakeCd(platform::Window* window, int music);
  // The ambience as the type database's sink (null without one).
  typedb::IAmbientSoundSink* AmbientSink() const;

  // Volumes from the options (0-255 each); stereo only with a manager.
  void ApplyOptions(int soundFx, int ambiance, int stereo);
  // The manager's own stereo flag (0 without a manager).
  int ManagerStereo() const;

 private:
  std::unique_ptr<CSoundManager> manager_;
  std::unique_ptr<CAmbientSound> ambient_;
  std::unique_ptr<CAmbientSoundSink> sink_;
  std::unique_ptr<CVoicePlayer> voices_;
  std::unique_ptr<CCdAudio> cd_;
};
