/*
 * Carries the frames at which dives began between the world and the saved-game extension, keyed by
 * object id; zero means no dive and is not written.
 */
#include "world/AnimalSave.h"

#include "world/GameMap.h"
#include "world/MapFileData.h"

void AnimalSave_Fill(const CGameMap& world, MapSaveExtension* ext) {
  // In id order: the same world writes the same bytes.
  const auto& dives = world.Animals().diveStart;
  for (size_t id = 0; id < dives.size(); ++id)
    if (dives[id] != 0 && world.GetObjectById(int(id))) ext->diveStarts.push_back({uint16_t(id), dives[id]});
}

void AnimalSave_Apply(CGameMap& world, const MapSaveExtension& ext, const std::function<CGameObject*(uint16_t)>& find) {
  // Entries for which find returns no object are skipped.
  for (const auto& d : ext.diveStarts)
    if (CGameObject* o = find(d.id)) world.SetDiveStart(o, d.frame);
}
