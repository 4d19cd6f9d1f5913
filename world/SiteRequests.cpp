// Building-site requests of network play: the host makes and validates the
// site, the clients make it from the host's answer.
#include "behaviour/AgentNode.h"
#include "world/GameMap.h"

namespace {
constexpr uint32_t kSiteRequest = 43;
}  // namespace

CGameObject* CGameMap::MakeSiteObject(const uint32_t request[4], bool validate) {
  const int x = int(request[2] & 0xFFFF), y = int(request[2] >> 16);
  const int type = int(request[3] >> 16), clan = int(request[3] & 0xFF);
  // A peer's packet: only a building of a real clan, on the map.
  if (type < 106 || type > 314 || clan == 255 || x >= GetMapWidth() || y >= GetMapHeight()) return nullptr;
  CGameObject* site = CreateObject(x, y, type, 153, 1);
  if (!site) return nullptr;
  // The clients make the same check so the site moves alike everywhere.
  const int valid = ValidateBuildingPlacement(site);
  if (validate && !valid) {
    MarkObjectRemoved(site);
    if (site->mailbox) site->mailbox->Shutdown();
    DeleteObject(site, 0);
    return nullptr;
  }
  site->clan = uint8_t(clan);
  site->life = 1;
  ClearSiteUnderBuilding(site);
  AddObjectToClan(site, nullptr, clan);
  if (site->type >= 246) OrientToShore(site, 1);
  ExtendRedrawForPoseB(site);
  site->seenBy2 = 4;
  if (clan < 8) site->seenBy = uint8_t(site->seenBy | (1u << clan));
  return site;
}

int CGameMap::PlaceBuildingSite(uint32_t request[4]) {
  if (!request) return 0;
  CGameObject* site = MakeSiteObject(request, true);
  if (!site) return 0;
  request[0] = (uint32_t(site->id) << 16) | kSiteRequest;
  return 1;
}

int CGameMap::ApplySiteResult(const uint32_t request[4]) {
  if (!request || !((request[1] >> 16) & 1)) return 0;
  return MakeSiteObject(request, false) ? 1 : 0;
}
