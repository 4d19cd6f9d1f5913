#pragma once
// What the work orders keep that the map file's records drop: the job
// flags of units, the clans' pillage counters, goods totals and joins, in
// the saved-game block.
#include <cstdint>
#include <functional>

#include "world/Clan.h"

class CGameMap;
class CGameObject;
struct MapSaveExtension;

// The clan's pillage counter, kept in its first spare word.
inline int32_t& ClanPillage(CClan& clan) { return clan.words[0]; }

void WorkSave_Fill(const CGameMap& world, MapSaveExtension* ext);
void WorkSave_Apply(CGameMap& world, const MapSaveExtension& ext, const std::function<CGameObject*(uint16_t)>& find);
