// A docked boat is a hull building; launched, the building turns back into
// its boat. Both records carry the boat part, so the change keeps crew,
// passengers, cargo and the saved poses.
#include "data/Footprint.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"
#include "world/TypeBands.h"

namespace {}  // namespace

int CGameMap::RestorePreviousPose(CGameObject* boat, int keepOff) {
  if (!boat || IsBuildingType(boat->type)) return 0;
  const CTypeTable* types = TypeTable_Instance();
  if (!types) return 0;
  const int hull = types->GetBoatBuildingType(boat->type, boat->stepPose, GetObjectDirection(boat));
  if (!IsBuildingType(hull)) return 0;
  const bool stayOff = (boat->stateFlags & kObjOffGrid) && keepOff;
  if (!stayOff) MarkObjectRemoved(boat);
  boat->savedPose = boat->pose;
  // A boat never docked has no step yet: the building's first.
  boat->pose = boat->stepPose >= 153 ? boat->stepPose : 153;
  boat->type = static_cast<int16_t>(hull);
  boat->kind = ObjectKind::BoatHull;
  boat->stateFlags &= static_cast<uint16_t>(~kObjViewPhase);
  boat->boatDestX = boat->boatDestY = 4095;
  boat->animFrame = 1;
  AssignObjectZone(boat);
  QueueMarkerRedraw(boat);
  if (!stayOff) PlaceObjectInCell(boat);
  return 1;
}

int CGameMap::TransformObjectType(CGameObject* object) {
  if (!object) return 0;
  if (!IsBuildingType(object->type)) {
    SetObjectPose(object, GetObjectDirection(object) + 198);
    return 0;
  }
  const CTypeTable* types = TypeTable_Instance();
  const int boatType = types ? types->IsMobile(object->type) : 0;
  if (!IsBoatType(boatType)) return 0;
  const bool wasOn = !(object->stateFlags & kObjOffGrid);
  MarkObjectRemoved(object);
  object->stepPose = object->pose;
  object->pose = static_cast<uint16_t>(GetPoseDirection(object->savedPose) + 198);
  object->type = static_cast<int16_t>(boatType);
  object->kind = ObjectKind::Boat;
  object->stateFlags &= static_cast<uint16_t>(~kObjViewPhase);
  object->boatDestX = object->boatDestY = 4095;
  if (wasOn) PlaceObjectInCell(object);
  return 1;
}

int CGameMap::TransformToMobileType(CGameObject* hull) {
  if (!hull || IsBoatType(hull->type)) return 0;
  const CTypeTable* types = TypeTable_Instance();
  const int boatType = types ? types->IsMobile(hull->type) : 0;
  if (!IsBoatType(boatType)) return 0;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  Footprint_GetRect(hull->type, hull->pose, x0, y0, x1, y1);
  // Relinked at its new cell: the cell lists are found by position, and a
  // record moved while linked could never be unlinked again.
  const bool wasOn = !(hull->stateFlags & kObjOffGrid);
  MarkObjectRemoved(hull);
  hull->stepPose = hull->pose;
  hull->pose = hull->savedPose;
  hull->type = static_cast<int16_t>(boatType);
  hull->kind = ObjectKind::Boat;
  // The middle of the footprint, cut to whole tiles (boats stand on tiles).
  hull->x = static_cast<int16_t>(((2 * hull->x + x0 + x1) >> 3) << 2);
  hull->y = static_cast<int16_t>(((2 * hull->y + y0 + y1) >> 3) << 2);
  hull->fineX = 16 * hull->x;
  hull->fineY = 16 * hull->y;
  hull->stateFlags &= static_cast<uint16_t>(~kObjViewPhase);
  hull->startX = hull->x;
  hull->startY = hull->y;
  if (wasOn) PlaceObjectInCell(hull);
  return 1;
}
