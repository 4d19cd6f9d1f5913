// Units leaving the building or boat that holds them: where they come out,
// the free cell out of the building's reach, and walking away from it.
#include <algorithm>

#include "data/Footprint.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"
#include "world/GameMapMoveSupport.h"
#include "world/TypeBands.h"

namespace {
constexpr int kRoutingHere = 0x8002;
constexpr int kNoPlace = -1000;

int UnitSize(const CGameObject* unit) {
  const CTypeTable* types = TypeTable_Instance();
  return std::max(1, types && unit->type <= 59 ? types->GetDim(unit->type) : 1);
}

// Direction between two cell centres; the fallback when they coincide (the
// raw answer, 255, is no direction).
int CellDirection(int x1, int y1, int x2, int y2, int fallback) {
  const int d = CGameMap::DirectionTo(16 * x1 + 8, 16 * y1 + 8, 16 * x2 + 8, 16 * y2 + 8);
  return d >= 0 && d <= 7 ? d : fallback;
}
}  // namespace

void CGameMap::LeavePoint(const CGameObject* unit, int d, int* x, int* y) {
  d &= 7;
  // Peers must draw alike: R first, then R'.
  const int r1 = PeekRandom() % 6 + 4;
  const int r2 = PeekRandom() % 6 + 4;
  *x = unit->x + movement::kDx[d] * r1;
  *y = unit->y + movement::kDy[d] * r2;
}

// The exit direction and the approach cell beside the container: from the
// free place (mode 3) to the cell where the unit would stand.
int CGameMap::ExitDirection(CGameObject* unit, CGameObject* container, int* cellX, int* cellY) {
  int px = unit->x, py = unit->y;
  if (FindPlaceForObject(unit, container, UnitSize(unit), 3, &px, &py, 0) && px > kNoPlace && py > kNoPlace) {
    px += container->x;
    py += container->y;
  } else {
    int l = 0, t = 0, r = 0, b = 0;
    Footprint_GetRect(container->type, container->pose, l, t, r, b);
    px = container->x + (l + r) / 2;
    py = container->y + (t + b) / 2;
  }
  int ax = kNoPlace, ay = kNoPlace;
  GetApproachCell(unit, container, unit->shownGear, &ax, &ay, 1, 1);
  if (cellX) *cellX = ax;
  if (cellY) *cellY = ay;
  return CellDirection(px, py, ax, ay, GetObjectDirection(unit));
}

int CGameMap::GetLeaveDirection(CGameObject* unit, CGameObject* container) {
  if (!unit) return 0;
  if (container) return ExitDirection(unit, container, nullptr, nullptr);
  const int d = DirectionTo(unit->fineX + 8, unit->fineY + 8, 16 * unit->x + 8, 16 * unit->y + 8);
  return d >= 0 && d <= 7 ? d : GetObjectDirection(unit);
}

bool CGameMap::FindFreeCellOutOfReach(CGameObject* unit, CGameObject* container, int* outX, int* outY) {
  *outX = *outY = -1;
  if (!unit) return false;
  const int size = UnitSize(unit);
  const int ux = unit->x, uy = unit->y, ufx = unit->fineX, ufy = unit->fineY;
  bool any = false;
  // True when the cell ends the search: free and out of reach.
  auto tryCell = [&](int x, int y) {
    if (FindPlaceNear(unit, x, y, nullptr, size, 0) != 0) return false;
    any = true;
    *outX = x;
    *outY = y;
    // Measured from the cell, then put back.
    unit->x = static_cast<int16_t>(x);
    unit->y = static_cast<int16_t>(y);
    unit->fineX = 16 * x;
    unit->fineY = 16 * y;
    const bool reach = container && IsInReach(unit, container, unit->shownGear, 8, 1);
    unit->x = static_cast<int16_t>(ux);
    unit->y = static_cast<int16_t>(uy);
    unit->fineX = ufx;
    unit->fineY = ufy;
    return !reach;
  };
  // Ring by ring; rows then columns, corners tried twice: peers try alike.
  for (int i = 0; i <= 20; ++i) {
    const int x0 = ux - 1 - i, y0 = uy - 1 - i, x1 = ux + 1 + i, y1 = uy + 1 + i;
    for (int x = x0; x <= x1; ++x)
      if (tryCell(x, y0) || tryCell(x, y1)) return true;
    for (int y = y0; y <= y1; ++y)
      if (tryCell(x0, y) || tryCell(x1, y)) return true;
  }
  return any;
}

// A boat left with neither crew nor passengers takes its previous pose.
void CGameMap::SettleEmptiedBoat(CGameObject* boat) {
  if (!boat || !boat->crew.empty() || !boat->passengers.empty()) return;
  boat->fineX = 16 * boat->x;
  boat->fineY = 16 * boat->y;
  boat->animFrame = 1;
  RestorePreviousPose(boat, 1);
}

void CGameMap::PutBackOnMap(CGameObject* unit) {
  unit->stateFlags &= static_cast<uint16_t>(~(kObjInContainer | kObjViewPhase));
  unit->container = nullptr;
  PlaceObjectInCell(unit);
  HideAroundObject(unit);
  RevealAroundObject(unit);
}

void CGameMap::ExitContainer(CGameObject* unit, CGameObject* container, int freeSlot, int walkOff, int mode) {
  if (!unit) return;
  if (container && IsBuildingType(container->type) && freeSlot) {
    const int slot = FindWorkerSlot(container, unit);
    if (slot >= 0) {
      const uint8_t mark = GetSlotMark(container, slot);
      SetSlotMark(container, slot, 0);
      // A worker that never went in has nothing to leave.
      if (!(mark & kSlotInside)) return;
    }
  }
  if (CGameObject* boat = unit->container) {
    // Out of the lists first (callers may not have done it): a boat must
    // not carry a member that stands on the map.
    boat->RemoveFromMemberList(unit, false);
    boat->RemoveFromMemberList(unit, true);
    SettleEmptiedBoat(boat);
    PutBackOnMap(unit);
  }
  int d = 0;
  if (container) {
    int cx = kNoPlace, cy = kNoPlace;
    d = ExitDirection(unit, container, &cx, &cy);
    if (FindPlaceNear(unit, cx, cy, nullptr, UnitSize(unit), 0) != 0 &&
        !FindFreeCellOutOfReach(unit, container, &cx, &cy))
      return;  // no free cell anywhere near: the unit stays
    MarkObjectRemoved(unit);
    HideAroundObject(unit);
    unit->x = unit->startX = static_cast<int16_t>(cx);
    unit->y = unit->startY = static_cast<int16_t>(cy);
    unit->fineX = 16 * cx;
    unit->fineY = 16 * cy;
    PlaceObjectInCell(unit);
    RevealAroundObject(unit);
  } else {
    d = GetLeaveDirection(unit, nullptr);
  }
  SetObjectPose(unit, 113 + d);
  unit->animFrame = 0;
  if (!walkOff) return;
  int x = 0, y = 0;
  LeavePoint(unit, d, &x, &y);
  GiveOrder(1, unit, container, x, y, mode, 0x8000);
}

void CGameMap::SendOutOfBuilding(CGameObject* unit, CGameObject* container, int x, int y, int origin) {
  if (!unit) return;
  if (session_ && origin != kRoutingHere) {
    // Every machine performs it when the order comes back (order 75).
    if (IsPlayedHere(unit->clan)) GiveOrder(75, unit, container, x, y, 0, 0x8000);
    return;
  }
  if (x < 0 || y < 0) {
    const int d = GetLeaveDirection(unit, container);
    SetObjectPose(unit, 113 + d);
    LeavePoint(unit, d, &x, &y);
  }
  if (CGameObject* holder = unit->container) {
    holder->RemoveFromMemberList(unit, false);
    holder->RemoveFromMemberList(unit, true);
    SettleEmptiedBoat(holder);
    PutBackOnMap(unit);
  }
  PopOrder(unit);
  ClearPath(unit);
  unit->animFrame = 0;
  unit->destX = static_cast<uint16_t>(x);
  unit->destY = static_cast<uint16_t>(y);
  ReserveTarget(unit, 0, 128);
  if (container) QueuePanelRefresh(container);
}

bool CGameMap::EndStun(CGameObject* unit) {
  if (!unit || !(unit->selection & kSelHidden)) return false;
  unit->selection &= static_cast<uint8_t>(~kSelHidden);
  SetObjectPose(unit, 113 + GetObjectDirection(unit));
  unit->animFrame = 1;
  return true;
}
