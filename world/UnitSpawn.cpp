// Units made by buildings: a spawn at a worker, a creature released from a
// building's stock, and the count of a newborn in its clan.
#include <algorithm>

#include "ai/Scenario.h"
#include "data/Footprint.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"

namespace {
constexpr int kRoutingHere = 0x8002;
}  // namespace

void CGameMap::CountNewUnit(CGameObject* unit) {
  const CTypeTable* types = TypeTable_Instance();
  CClan* clan = unit ? GetClan(unit->clan) : nullptr;
  if (!clan || !types) return;
  int cell = 24, count = 0;
  if (types->GetCreatureKind(unit->type) == 2) {
    // Beyond the domestic limit a newborn is made but not counted.
    if (clan->Animals() < clan->AnimalCapacity()) ++clan->Animals();
    cell = 22;
    count = clan->Animals();
  } else {
    ++clan->People();
    count = clan->People();
  }
  MarkChange(unit->clan, cell);
  Scenario_NotifyEvent(*this, -1, 2, unit->clan, cell, count);
}

CGameObject* CGameMap::SpawnUnitFromBuilding(CGameObject* worker, CGameObject* building, int type, int x, int y,
                                             int origin) {
  if (!worker || type < 1 || type > 59) return nullptr;
  if (x < 0 || y < 0) LeavePoint(worker, GetLeaveDirection(worker, building), &x, &y);
  if (session_ && origin != kRoutingHere) {
    if (IsPlayedHere(worker->clan)) SeamSendSpawnCommand(worker, building, x, y, type);
    return nullptr;
  }
  CGameObject* o = CreateObject(worker->x, worker->y, type, 97 + GetObjectDirection(worker), 1);
  if (!o) return nullptr;
  o->clan = worker->clan;
  o->fineX = worker->fineX;
  o->fineY = worker->fineY;
  o->startX = worker->startX;
  o->startY = worker->startY;
  MoveToTopId(o);
  AddObjectToClan(o, nullptr, -1);
  SendOutOfBuilding(o, building, x, y, origin);
  CountNewUnit(o);
  return o;
}

bool CGameMap::ReleaseStockedCreature(int type, CGameObject* building, int x, int y, int origin) {
  // Stock counts exist for creature types 0-63; a type from a peer or an
  // agent outside them names no stock.
  if (!building || !building->HasStore() || type < 1 || type > 59) return false;
  if (session_ && origin != kRoutingHere) {
    if (!IsPlayedHere(building->clan)) return false;
    SeamSendReleaseCommand(building, x, y, building->clan, type);
    return true;
  }
  int16_t& stock = building->store.creatures[static_cast<size_t>(type)];
  if (stock > 0) --stock;
  QueuePanelRefresh(building);
  const CTypeTable* types = TypeTable_Instance();
  const int size = std::max(1, types ? types->GetDim(type) : 1);
  int sx = x, sy = y;
  if (FindPlaceForObject(nullptr, building, size, 2, &sx, &sy, 1) && sx >= -100) {
    sx += building->x;
    sy += building->y;
  } else {
    int l = 0, t = 0, r = 0, b = 0;
    Footprint_GetRect(building->type, building->pose, l, t, r, b);
    sx = building->x + (l + r) / 2;
    sy = building->y + (t + b) / 2;
  }
  int tx = x, ty = y, d = 0;
  if (FindPlaceForObject(nullptr, building, size, 3, &tx, &ty, 1)) {
    const int found = DirectionTo(16 * sx + 8, 16 * sy + 8, 16 * (tx + building->x) + 8, 16 * (ty + building->y) + 8);
    d = found >= 0 && found <= 7 ? found : 0;
  }
  CGameObject* o = CreateObject(sx, sy, type, 97 + d, 1);
  if (!o) return false;
  PopOrder(o);
  o->clan = building->clan;
  o->fineX = 16 * sx;
  o->fineY = 16 * sy;
  o->startX = static_cast<int16_t>(sx);
  o->startY = static_cast<int16_t>(sy);
  MoveToTopId(o);
  AddObjectToClan(o, nullptr, -1);
  PlaceObjectInCell(o);
  PopOrder(o);
  ExitContainer(o, building, 1, 0, 1);
  // The point is a map point: the interface converts a screen point first.
  int mx = x, my = y;
  if (x < 0 || y < 0) {
    // Peers must draw alike: R first, then R'.
    const int r1 = PeekRandom() % 10;
    const int r2 = PeekRandom() % 10;
    mx = o->x + r1;
    my = o->y + r2;
  }
  GiveOrder(1, o, nullptr, mx, my, 0, 0x8000);
  return true;
}
