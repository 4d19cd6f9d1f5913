#pragma once
// The scenario's record of the saved-game block: the next map a trigger set
// and the timed message on screen, which a player would otherwise lose.
// The triggers themselves travel as the embedded block.
#include <cstdint>

#include "platform/ByteSpan.h"
#include "world/MapFileData.h"

class CGameMap;

namespace mapfile {

inline constexpr uint32_t kScenarioSectionTag = 50;

// False when the bytes do not make a whole, sound record.
bool ReadScenarioSection(platform::ByteReader& r, MapSaveExtension& e);
void WriteScenarioSection(platform::ByteWriter& w, const MapSaveExtension& e);
void FillScenarioSection(const CGameMap& world, MapSaveExtension* e);
void ApplyScenarioSection(CGameMap& world, const MapSaveExtension& e);

}  // namespace mapfile
