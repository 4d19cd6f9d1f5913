// The window's sound objects.
#include "shell/app/ShellSounds.h"

#include "media/AmbientSound.h"
#include "media/CdAudio.h"
#include "media/SoundManager.h"
#include "media/SoundSet.h"
#include "media/VoicePlayer.h"
#include "platform/Clock.h"
#include "shell/GameOptions.h"

CShellSounds::CShellSounds(platform::Window* window) : manager_(std::make_unique<CSoundManager>()) {
  // A manager that fails to open is dropped, and the ambience and the voices are then made with a
  // null one.
  if (!manager_->Open(window)) manager_.reset();
  ambient_ = std::make_unique<CAmbientSound>(manager_.get());
  // The sink refers to the ambience, so it is made after it and, by member order, destroyed before
  // it.
  sink_ = std::make_unique<CAmbientSoundSink>(*ambient_);
  voices_ = std::make_unique<CVoicePlayer>(manager_.get());
  // The sound folder the creature file names reaches both.
  Sound_Register(ambient_.get(), voices_.get());
}

CShellSounds::~CShellSounds() {
  // The registered pointers are cleared here because the ambience and the voices are destroyed
  // only after this body ends.
  cd_.reset();
  Sound_Register(nullptr, nullptr);
}

// The object stays owned here; a second call replaces it and ends the earlier pointer's life.
CCdAudio* CShellSounds::MakeCd(platform::Window* window, int music) {
  cd_ = std::make_unique<CCdAudio>();
  // Tracks are picked from the CD's own generator: nothing here steers the world.
  cd_->SeedRandom(platform::TickCount() ^ 0x5EEDC0DEu);
  cd_->Open(window);
  cd_->SetVolume(OptionVolume(music));
  cd_->Stop();
  return cd_.get();
}

typedb::IAmbientSoundSink* CShellSounds::AmbientSink() const { return sink_.get(); }

void CShellSounds::ApplyOptions(int soundFx, int ambiance, int stereo) {
  if (manager_) {
    manager_->SetMasterVolume(100);
    manager_->SetSwap(stereo != 0);
  }
  // Unlike the manager, the ambience and the voices are always made, so they need no null check.
  ambient_->SetVolume(OptionVolume(ambiance));
  voices_->SetVolume(OptionVolume(soundFx));
}

int CShellSounds::ManagerStereo() const { return manager_ && manager_->GetSwap() ? 1 : 0; }
