// Putting what a boat or shore building holds onto the map: the orientation
// of a shore building, landing its occupants on the free cells of its
// footprint, and the wreckage a sunken boat leaves on the water.
#include <algorithm>

#include "ai/Scenario.h"
#include "behaviour/AgentNode.h"
#include "data/Footprint.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"

namespace {
bool IsWaterCode(int code) { return code == 5 || code == 6; }
}  // namespace

int CGameMap::PeekRandom() { return SyncRandom(0); }

int CGameMap::OrientToShore(CGameObject* object, int rePlace) {
  if (!object) return 0;
  // Shore buildings come in eight variants from type 246 on.
  if (object->type < 246) return object->type;
  if (rePlace) MarkObjectRemoved(object);
  const int x = object->x, y = object->y;
  const int sides = GetLandSides(x, y);
  const int current = (object->type - 246) % 8;
  int d = current;
  if (sides == 1)
    d = 6;
  else if (sides == 2)
    d = 0;
  else if (sides == 8)
    d = 2;
  else if (sides == 4)
    d = 4;
  else if ((sides & 3) && IsBoatPlace(x, y - 4, 0))
    d = 7;
  else if ((sides & 10) && IsBoatPlace(x + 8, y, 0))
    d = 1;
  else if ((sides & 12) && IsBoatPlace(x, y + 4, 0))
    d = 3;
  else if ((sides & 5) && IsBoatPlace(x - 8, y, 0))
    d = 5;
  object->type = static_cast<int16_t>(246 + 8 * ((object->type - 246) / 8) + d);
  object->savedPose = static_cast<uint16_t>(d + 1);
  if (rePlace) PlaceObjectInCell(object);
  return object->type;
}

void CGameMap::LandOccupant(CGameObject* carrier, CGameObject* occupant, int x, int y, int waterAllowed, bool small) {
  if (occupant->clan < 16) {
    Scenario_CountZoneEntry(*this, occupant->clan, occupant->x >> 2, occupant->y >> 2, x >> 2, y >> 2);
    Scenario_NotifyEvent(*this, occupant->clan, 6, occupant->clan, 0, 0);
  }
  // Off its old cell first: a record still linked there would be moved
  // under the cell's list.
  MarkObjectRemoved(occupant);
  occupant->stateFlags &= static_cast<uint16_t>(~(0x20 | 0x40 | kObjInContainer));
  occupant->stateFlags |= kObjOffGrid;
  occupant->x = occupant->startX = static_cast<int16_t>(x);
  occupant->y = occupant->startY = static_cast<int16_t>(y);
  occupant->fineX = 16 * x;
  occupant->fineY = 16 * y;
  occupant->container = nullptr;
  PlaceObjectInCell(occupant);
  const int direction = GetObjectDirection(occupant);
  SetObjectPose(occupant, direction + 1);
  RevealAroundObject(occupant);
  if (waterAllowed && IsWaterCode(GetSubCellCode(x, y))) {
    occupant->stateFlags |= kObjWater;
    if (occupant->mailbox) occupant->mailbox->Shutdown();
    occupant->mailbox = std::make_unique<CAgentNode>(occupant);
    if (small) occupant->linked = nullptr;
  } else if (occupant->life == 0) {
    SetObjectPose(occupant, direction + 129);
    occupant->animFrame = 0;
  }
  carrier->RemoveFromMemberList(occupant, false);
  carrier->RemoveFromMemberList(occupant, true);
}

namespace {
// The next occupant of a size: passengers first, then the crew.
CGameObject* NextOccupant(const CGameObject* carrier, int size) {
  CGameObject* m = nullptr;
  if (carrier->FindInMemberList(size, false, &m) == 0 && m) return m;
  if (carrier->FindInMemberList(size, true, &m) == 0 && m) return m;
  return nullptr;
}
}  // namespace

void CGameMap::OccupyFootprint(CGameObject* carrier, int waterAllowed) {
  if (!carrier) return;
  const FootprintRecord* fp = Footprint_Get(carrier->type, carrier->pose);
  if (!fp) return;
  CGameObject* small = NextOccupant(carrier, 1);
  CGameObject* large = NextOccupant(carrier, 2);
  auto dry = [&](int x, int y) { return waterAllowed || !IsWaterCode(GetSubCellCode(x, y)); };
  // Rows, then columns: peers fill the cells in the same order.
  for (int row = 0; row < fp->height && (small || large); ++row)
    for (int column = 0; column < fp->width && (small || large); ++column) {
      if (fp->cells[size_t(row * fp->width + column)] != 0) continue;
      const int x = carrier->x + fp->anchorX + column, y = carrier->y + fp->anchorY + row;
      if (x < 0 || y < 0 || x >= GetMapWidth() || y >= GetMapHeight()) continue;
      if (large && FindPlaceNear(nullptr, x, y, nullptr, 2, 0) == 0 && dry(x, y) && dry(x, y + 1) && dry(x + 1, y) &&
          dry(x + 1, y + 1)) {
        LandOccupant(carrier, large, x, y, waterAllowed, false);
        large = NextOccupant(carrier, 2);
      } else if (small && FindPlaceNear(nullptr, x, y, nullptr, 1, 0) == 0 && dry(x, y)) {
        LandOccupant(carrier, small, x, y, waterAllowed, true);
        small = NextOccupant(carrier, 1);
      }
    }
}

int CGameMap::PlaceNextTo(CGameObject* carrier, CGameObject* occupant, int waterAllowed) {
  if (!carrier || !occupant) return 0;
  const FootprintRecord* fp = Footprint_Get(carrier->type, carrier->pose);
  if (!fp) return 0;
  const CTypeTable* types = TypeTable_Instance();
  const bool small = !types || types->GetDim(occupant->type) == 1;
  const int side = small ? 1 : 2;
  auto dry = [&](int x, int y) { return waterAllowed || !IsWaterCode(GetSubCellCode(x, y)); };
  for (int row = 0; row < fp->height; ++row)
    for (int column = 0; column < fp->width; ++column) {
      if (fp->cells[size_t(row * fp->width + column)] != 0) continue;
      const int x = carrier->x + fp->anchorX + column, y = carrier->y + fp->anchorY + row;
      if (x < 0 || y < 0 || x >= GetMapWidth() || y >= GetMapHeight()) continue;
      const bool open = small ? dry(x, y) : dry(x, y) && dry(x, y + 1) && dry(x + 1, y) && dry(x + 1, y + 1);
      if (!open || FindObjectInSquare(x, y, side, nullptr, 0, 1, 1, 0) != 0) continue;
      LandOccupant(carrier, occupant, x, y, waterAllowed, small);
      return 1;
    }
  return 0;
}

void CGameMap::ScatterObject(CGameObject* boat, int count) {
  if (!boat || count <= 0) return;
  const CTypeTable* types = TypeTable_Instance();
  if (!types) return;
  const int x0 = std::max(boat->x + 3, 0), y0 = std::max(boat->y + 3, 0);
  const int x1 = std::min(boat->x + 5, GetMapWidth() - 1), y1 = std::min(boat->y + 5, GetMapHeight() - 1);
  // Peers must draw alike: every value is the shared one in network play.
  auto makePiece = [&](int x, int y) {
    if (FindObjectInSquare(x, y, 1, nullptr, 0, 1, 1, 0) != 0 || !IsWaterCode(GetSubCellCode(x, y))) return false;
    const int kinds = types->GetWreckTypeCount(boat->type);
    // No wreck types: no offset into the list (it would divide by 0).
    const int type = types->GetWreckType(boat->type, kinds > 0 ? PeekRandom() % kinds : 0);
    if (type <= 0) return false;
    CGameObject* piece = CreateObject(x, y, type, 1, 1);
    if (!piece) return false;
    piece->clan = 64;
    piece->animFrame = static_cast<uint16_t>(PeekRandom() % 10 + 1);
    GetOrCreateClan(piece, -1);
    const int half = types->GetDelay(type) / 2;
    piece->frameStamp = frameCounter_ - (half > 0 ? PeekRandom() % half : 0);
    return true;
  };
  for (int column = x0; column <= x1; ++column) {
    const int row = PeekRandom() % 20 <= 10 ? y1 : y0;
    if (makePiece(column, row) && --count == 0) return;
  }
  for (int row = y0; row <= y1; ++row) {
    const int column = PeekRandom() % 20 <= 10 ? x1 : x0;
    if (makePiece(column, row) && --count == 0) return;
  }
}

void CGameMap::DetachPassengers(CGameObject* boat) {
  if (!boat) return;
  // A passenger linked to a boat linked back to it lets go of that boat,
  // which lets go of its passengers again: once per boat is enough.
  for (const CGameObject* b : detachingBoats_)
    if (b == boat) return;
  detachingBoats_.push_back(boat);
  // A copy: letting go may touch the boat's lists.
  const std::vector<CGameObject*> passengers = boat->passengers;
  for (CGameObject* p : passengers)
    if (p) DetachLinkedObject(p);
  detachingBoats_.pop_back();
}
