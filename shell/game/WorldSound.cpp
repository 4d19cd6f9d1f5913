// The world's sound through the game's sound objects.
#include "shell/game/WorldSound.h"

#include "media/SoundManager.h"
#include "shell/ShellGlobals.h"
#include "world/GameMap.h"
#include "world/WorldSeams.h"

std::shared_ptr<IWorldSound> GameSound_MakeWorldSound(uint32_t) { return nullptr; }

std::shared_ptr<void> GameSound_MakeAmbienceTerrain(CGameMap&) { return nullptr; }

void GameSound_ApplyOptions(const CGameOptions& options, bool master) {
  if (CSoundManager* sound = Shell().sound) {
    if (master) sound->SetMasterVolume(100);
    sound->SetSwap(options.stereo != 0);
  }
}

void GameSound_Mute() {}

void GameSound_UpdateListener(CGameMap& world) {
  CSoundManager* sound = Shell().sound;
  if (!sound) return;
  int x = 0, y = 0;
  world.GetViewCentreCell(&x, &y);
  sound->SetListener(x, y);
  sound->SetRadius(static_cast<int>(world.GetViewRadius()));
}
