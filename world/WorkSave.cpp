// Job flags, pillage counters, and clans' goods totals and joins into and
// out of the saved-game block.
#include "world/WorkSave.h"

#include "world/GameMap.h"
#include "world/MapFileData.h"

void WorkSave_Fill(const CGameMap& world, MapSaveExtension* ext) {
  // In id order and clan order: the same world writes the same bytes.
  for (int id = 0; id <= CGameMap::kLastOrdinaryId; ++id) {
    const CGameObject* o = world.GetObjectById(id);
    if (o && o->HasMotionPart() && o->motionByte) ext->jobFlags.push_back({uint16_t(id), o->motionByte});
  }
  for (int c = 0; c < CGameMap::kClanSlots; ++c)
    if (CClan* clan = world.GetClan(c); clan && ClanPillage(*clan))
      ext->pillage.push_back({uint8_t(c), ClanPillage(*clan)});
  for (int c = 0; c < CGameMap::kClanSlots; ++c) {
    const CClan* clan = world.GetClan(c);
    if (!clan) continue;
    MapSaveExtension::ClanTotals t;
    t.clan = uint8_t(c);
    t.joins = clan->byte4;
    if (clan->resourceTotals) t.totals = *clan->resourceTotals;
    bool any = t.joins != 0;
    for (int32_t n : t.totals) any = any || n != 0;
    if (any) ext->clanTotals.push_back(t);
  }
}

void WorkSave_Apply(CGameMap& world, const MapSaveExtension& ext, const std::function<CGameObject*(uint16_t)>& find) {
  for (const auto& j : ext.jobFlags)
    if (CGameObject* o = find(j.id); o && o->HasMotionPart()) o->motionByte = j.flags;
  for (const auto& p : ext.pillage)
    if (CClan* clan = world.GetClan(p.clan)) ClanPillage(*clan) = p.count;
  for (const auto& t : ext.clanTotals)
    if (CClan* clan = world.GetClan(t.clan)) {
      clan->byte4 = t.joins;
      if (clan->resourceTotals) *clan->resourceTotals = t.totals;
    }
}
