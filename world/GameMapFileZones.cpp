// The zone tables of both seasons, built for the map file from the terrain.
#include "world/GameMap.h"

namespace {

// A season change reduced to what the zones need until seasons are built:
// the terrain's season toggle (tile table and border sprites of the new
// season) and that season's tables made the ones in use.
void ChangeSeasonForZones(CGameMap& w) {
  w.ToggleSeason();
  const auto& set = w.FileState().seasonZones[size_t(w.GetSeason() & 1)];
  Zone_SetTables(w.Zones(), set ? *set : ZoneTableRecord{});
}

}  // namespace

void CGameMap::BuildSeasonZones() {
  // No stale tables stay in use while the sets are rebuilt.
  for (auto& set : fileState_.seasonZones) {
    set = ZoneTableRecord{};
    Zone_SetTables(Zones(), *set);
  }
  // Season 0, changed once: the winter terrain is built first.
  SetSeason(0);
  for (const int season : {1, 0}) {
    ChangeSeasonForZones(*this);
    BuildZones();
    ZoneTableRecord built;
    Zone_GetTables(Zones(), &built);
    fileState_.seasonZones[size_t(season)] = built;
  }
}
