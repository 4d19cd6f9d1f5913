#pragma once
// The spell section of the saved-game block: spell objects whole, what
// spells leave on the objects they work on, and the clans' magic settings,
// so a game saved mid-spell goes on as it would have.
#include <cstdint>
#include <map>

#include "platform/ByteSpan.h"
#include "world/MapFileData.h"

class CGameMap;
class CGameObject;

namespace mapfile {

// The section's tag in the saved-game block.
inline constexpr uint32_t kSpellSectionTag = 40;

// False when the bytes do not make a whole, sound section.
bool ReadSpellSection(platform::ByteReader& r, MapSaveExtension& e);
void WriteSpellSection(platform::ByteWriter& w, const MapSaveExtension& e);
bool HasSpellSection(const MapSaveExtension& e);

void FillSpellSection(const CGameMap& world, MapSaveExtension* e);
// Stored ids name the objects made for them.
void ApplySpellSection(CGameMap& world, const MapSaveExtension& e, const std::map<uint16_t, CGameObject*>& ids);

}  // namespace mapfile
