// Building-site tests: the check that drives placement and the placement
// cursor's markers, and the crowding and zone test of a site.
#include "world/GameMap.h"

int CGameMap::CheckBuildingSite(CGameObject* building, int) { return building ? 0 : 1; }

int CGameMap::IsSiteClear(CGameObject*, int) { return 0; }

int CGameMap::TestSiteUnits(CGameObject*, bool, std::vector<SiteMarker>*) { return 0; }
