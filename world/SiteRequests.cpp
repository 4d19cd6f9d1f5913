// Building-site requests of network play: the host makes and validates the
// site, the clients make it from the host's answer.
#include "world/GameMap.h"

int CGameMap::PlaceBuildingSite(uint32_t*) { return 0; }

int CGameMap::ApplySiteResult(const uint32_t*) { return 0; }

CGameObject* CGameMap::MakeSiteObject(const uint32_t*, bool) { return nullptr; }
