/*
 * Creates an object and sets its clan before filing and counting it; types 320 to 550 ignore the
 * clan passed in and join kWorldClan.
 */
#include "world/WorldBuilder.h"

#include "world/GameMap.h"

CGameObject* CWorldBuilder::Place(int type, int x, int y, int pose, int clan) {
  CGameObject* o = world_.CreateObject(x, y, type, pose, 1);
  if (!o) return nullptr;
  if (type >= 320 && type <= 550) {
    o->clan = kWorldClan;
    world_.GetOrCreateClan(o, kWorldClan);
  } else {
    o->clan = static_cast<uint8_t>(clan);
    world_.AddObjectToClan(o, nullptr, -1);
  }
  world_.CountIntoClan(o);
  world_.UpdateOccupancyCounters(o);
  return o;
}
