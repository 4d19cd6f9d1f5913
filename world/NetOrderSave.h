#pragma once
// The alliances' record of the saved-game block: each clan's values toward
// the others and the agreed allied pairs, which frame commands set and a
// player would otherwise lose.
#include <cstdint>

#include "platform/ByteSpan.h"
#include "world/MapFileData.h"

class CGameMap;

namespace mapfile {

inline constexpr uint32_t kAllianceSectionTag = 60;

// False when the bytes do not make a whole, sound record.
bool ReadAllianceSection(platform::ByteReader& r, MapSaveExtension& e);
void WriteAllianceSection(platform::ByteWriter& w, const MapSaveExtension& e);
void FillAllianceSection(const CGameMap& world, MapSaveExtension* e);
void ApplyAllianceSection(CGameMap& world, const MapSaveExtension& e);

}  // namespace mapfile
