#pragma once
// The game's sound objects as the world and the tick use them: the world's
// voices over the voice player, the ambience over the world's terrain, and
// the volumes the options give.

#include <cstdint>
#include <memory>

#include "shell/GameOptions.h"

class CGameMap;
class IWorldSound;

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
