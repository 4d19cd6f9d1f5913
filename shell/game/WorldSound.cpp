// The world's sound through the game's sound objects.
#include "shell/game/WorldSound.h"

#include "media/AmbientSound.h"
#include "media/SoundManager.h"
#include "media/VoicePlayer.h"
#include "shell/ShellGlobals.h"
#include "shell/game/GameMusic.h"
#include "world/EventRing.h"
#include "world/GameMap.h"
#include "world/WorldSeams.h"

namespace {

// The ambience of the running map (the shell keeps one map at a time).
CWorldAmbience* g_ambience = nullptr;

}  // namespace

// Connects the world to the shell's sound objects: voices, ambience, volumes and the listener's
// place. Sound objects are looked up in the shell's context at each call and skipped when absent,
// so the game also runs without them. The terrain adapter of the running map is remembered in one
// file-wide pointer, which the listener update hands to the ambience; it must therefore be made
// before the ambience can follow the view.
bool CWorldVoices::SoundOn() const {
  const ShellContext& shell = Shell();
  return shell.voices && shell.sound && shell.sound->GetDevice();
}

// The caller's priority is ignored: each voice played here gets kVoicePriority.
void CWorldVoices::PlayAt(int mapX, int mapY, int number, uint8_t* guard, int) {
  // Unit voices are heard over the ambience (2) and the plain sets (5).
  if (CVoicePlayer* voices = Shell().voices) voices->PlayAt(mapX, mapY, number, guard, kVoicePriority);
}

int CWorldVoices::PickRandom(const int16_t* list, int count) {
  CVoicePlayer* voices = Shell().voices;
  // Without a player or a list the pick is 0.
  return voices && list ? voices->PickRandom(reinterpret_cast<const uint16_t*>(list), count) : 0;
}

void CWorldAmbience::SumLayerAround(int x, int y, uint16_t sums[4]) const { world_.SumLayerAround(x, y, sums); }

bool CWorldAmbience::IsWinter() const { return world_.GetSeason() != 0; }

std::shared_ptr<IWorldSound> GameSound_MakeWorldSound(uint32_t seed) {
  // Sound picks come from the player's own generators, never the world's.
  if (CVoicePlayer* voices = Shell().voices) voices->Seed(seed);
  // The flipped bits give the ambience another seed than the voices, while both still follow from
  // the one given.
  if (CAmbientSound* ambient = Shell().ambient) ambient->Seed(seed ^ 0xA5A5A5A5u);
  return std::make_shared<CWorldVoices>();
}

std::shared_ptr<void> GameSound_MakeAmbienceTerrain(CGameMap& world) {
  // The deleter clears the shared pointer only if it still points at this object. When a new map's
  // adapter is made before the old one is released, the new one stays in place. The adapter holds
  // a reference to the world, so the world must outlive it.
  auto ambience = std::shared_ptr<CWorldAmbience>(new CWorldAmbience(world), [](CWorldAmbience* a) {
    if (g_ambience == a) g_ambience = nullptr;
    delete a;
  });
  g_ambience = ambience.get();
  return ambience;
}

void GameSound_ApplyOptions(const CGameOptions& options, bool master) {
  const ShellContext& shell = Shell();
  if (shell.sound) {
    if (master) shell.sound->SetMasterVolume(100);
    shell.sound->SetSwap(options.stereo != 0);
  }
  if (shell.ambient) shell.ambient->SetVolume(OptionVolume(options.ambiance));
  if (shell.voices) shell.voices->SetVolume(OptionVolume(options.soundFx));
  GameMusic_SetCdVolume(options.music);
}

// Leaves the options themselves untouched, so applying them again brings the volumes back.
void GameSound_Mute() {
  const ShellContext& shell = Shell();
  if (shell.ambient) shell.ambient->SetVolume(0);
  if (shell.voices) shell.voices->SetVolume(0);
  GameMusic_SetCdVolume(0);
}

void GameSound_UpdateListener(CGameMap& world) {
  const ShellContext& shell = Shell();
  if (!shell.sound) return;
  int x = 0, y = 0;
  world.GetViewCentreCell(&x, &y);
  const int radius = static_cast<int>(world.GetViewRadius());
  shell.sound->SetListener(x, y);
  shell.sound->SetRadius(radius);
  // The ambience is updated only when the remembered adapter reads this very world. The cast
  // brings both addresses to the same base type before they are compared.
  if (shell.ambient && g_ambience && &g_ambience->World() == static_cast<const CTerrainMap*>(&world)) {
    int cx = 0, cy = 0;
    world.GetViewCentre(&cx, &cy);
    shell.ambient->Update(cx, cy, radius, g_ambience);
  }
}

namespace {
class CEventVoice final : public IMessageVoice {
 public:
  void Play(int voice, int volume, int priority) override {
    if (CVoicePlayer* voices = Shell().voices) voices->Play(voice, volume, priority);
  }
};
}  // namespace

void GameSound_InstallEventVoice() {
  // Static because the ring is given its address: the object has to outlast this call.
  static CEventVoice voice;
  EventRing_SetVoice(&voice);
}
