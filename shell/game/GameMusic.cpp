// The game's music through the music player and the CD audio.
#include "shell/game/GameMusic.h"

#include <string>

#include "media/CdAudio.h"
#include "media/Music.h"
#include "media/SoundManager.h"
#include "platform/Log.h"
#include "shell/GameOptions.h"
#include "shell/ShellGlobals.h"

namespace {

void LogTrack(const CCdAudio& cd) {
  // Playback is tested first, so a start that did not take leaves no line in the log.
  if (cd.IsPlaying()) platform::LogInfo("CD track " + std::to_string(cd.CurrentTrack()) + " playing");
}

}  // namespace

void GameMusic_StartFrontEnd(platform::Window& window) {
  const ShellContext& shell = Shell();
  if (!shell.sound) return;
  Zic_Init(&window, shell.sound->GetDevice());
  if (Zic_Start(1)) platform::LogInfo("front-end music 1 started");
}

void GameMusic_StopFrontEnd() {
  // Mirrors the test in GameMusic_StartFrontEnd: with no sound manager the start does nothing, so
  // the fade and shutdown are skipped as well.
  if (!Shell().sound) return;
  Zic_FadeOut(1);
  Zic_Stop();
  Zic_Shutdown();
  platform::LogInfo("front-end music stopped");
}

void GameMusic_OnMciNotify(int flags) {
  CCdAudio* cd = Shell().cd;
  // MCI also notifies for plays that were aborted, superseded or failed. Only a track that ran to
  // its end gets a successor here, so stopping the CD does not set off another track.
  if (!cd || flags != kMciNotifySuccessful) return;
  // Track 4 loops until the first map starts; then any track but the data track.
  if (Shell().frontEndMusic)
    cd->PlayTrack(4, true);
  else
    cd->PlayRandomTrack();
  LogTrack(*cd);
}

void GameMusic_OnError() { Zic_ShowPendingError(); }

void GameMusic_SetCdVolume(int music) {
  if (CCdAudio* cd = Shell().cd) cd->SetVolume(OptionVolume(music));
}

void GameMusic_StopCd() {
  if (CCdAudio* cd = Shell().cd) cd->Stop();
}

void GameMusic_PlayRandomTrack() {
  if (CCdAudio* cd = Shell().cd) {
    cd->PlayRandomTrack();
    LogTrack(*cd);
  }
}
