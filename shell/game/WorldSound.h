#pragma once
// The game's sound objects as the world and the tick use them: the world's
// voices over the voice player, the ambience over the world's terrain, and
// the volumes the options give.

#include <cstdint>
#include <memory>

#include "media/AmbientSound.h"
#include "shell/GameOptions.h"
#include "world/WorldSeams.h"

class CGameMap;
class CTerrainMap;

// The world's voices, played by the voice player of the shell's context.
class CWorldVoices final : public IWorldSound {
 public:
  static constexpr int kVoicePriority = 7;
  bool SoundOn() const override;
  // The guard is the voice's length out: non-zero while it plays.
  void PlayAt(int mapX, int mapY, int number, uint8_t* guard, int priority) override;
  int PickRandom(const int16_t* list, int count) override;
};

// The terrain and season the ambience reads, from a world.
class CWorldAmbience final : public IAmbienceTerrain {
 public:
  explicit CWorldAmbience(const CTerrainMap& world) : world_(world) {}
  void SumLayerAround(int x, int y, uint16_t sums[4]) const override;
  bool IsWinter() const override;
  const CTerrainMap& World() const { return world_; }

 private:
  const CTerrainMap& world_;
};

// The event line's voices go to the voice player of the shell's context
// (read at each call, so it may come and go). Installed once at loading.
void GameSound_InstallEventVoice();

// The world's voices; picks come from a generator of their own.
std::shared_ptr<IWorldSound> GameSound_MakeWorldSound(uint32_t seed);
// What the ambience reads of the world's terrain (kept while the map runs).
std::shared_ptr<void> GameSound_MakeAmbienceTerrain(CGameMap& world);
// Volumes and stereo flag from the options; with `master`, also the master volume 100.
void GameSound_ApplyOptions(const CGameOptions& options, bool master);
// Ambience, voices and music silent (before a video).
void GameSound_Mute();
// The listener at the view's centre; the ambience follows it.
void GameSound_UpdateListener(CGameMap& world);
