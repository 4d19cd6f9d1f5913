// The window's sound objects.
#include "shell/app/ShellSounds.h"

#include "media/SoundManager.h"
#include "shell/GameOptions.h"

CShellSounds::CShellSounds(platform::Window* window) : manager_(std::make_unique<CSoundManager>()) {
  if (!manager_->Open(window)) manager_.reset();
  ambient_ = SoundSeam_MakeAmbient(manager_.get());
  voices_ = SoundSeam_MakeVoices(manager_.get());
}

CShellSounds::~CShellSounds() {
  SoundSeam_FreeVoices(voices_);
  SoundSeam_FreeAmbient(ambient_);
}

typedb::IAmbientSoundSink* CShellSounds::AmbientSink() const { return SoundSeam_AmbientSink(ambient_); }

void CShellSounds::ApplyOptions(int soundFx, int ambiance, int stereo) {
  if (manager_) {
    manager_->SetMasterVolume(100);
    manager_->SetSwap(stereo != 0);
  }
  SoundSeam_SetAmbientVolume(ambient_, OptionVolume(ambiance));
  SoundSeam_SetVoiceVolume(voices_, OptionVolume(soundFx));
}

int CShellSounds::ManagerStereo() const { return manager_ && manager_->GetSwap() ? 1 : 0; }
