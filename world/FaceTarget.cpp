// Turning a unit to the target it acts on, and the entering poses of a
// unit that goes into the target.
#include "data/Footprint.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"

namespace {
bool IsEntering(int pose) { return (pose >= 97 && pose <= 104) || (pose >= 113 && pose <= 120); }
}  // namespace

int CGameMap::FaceTargetForAction(CGameObject* unit, CGameObject* target, int item, int mode) {
  const CTypeTable* types = TypeTable_Instance();
  if (!unit || !target || !types) return -1;
  const bool person = types->StepTakesPerson(target->type, target->pose, item) != 0;
  // The point faced, in sixteenths: the door cell's centre, else the middle
  // of the target's footprint.
  int px = 0, py = 0;
  int cx = unit->x, cy = unit->y;
  const int size = types->GetDim(unit->type);
  if (person && FindPlaceForObject(unit, target, size, 3, &cx, &cy, 0)) {
    px = (target->x + cx) * 16 + 8;
    py = (target->y + cy) * 16 + 8;
  } else {
    int l = 0, t = 0, r = 0, b = 0;
    Footprint_GetRect(target->type, target->pose, l, t, r, b);
    px = (2 * target->fineX + 16 * (l + r)) >> 1;
    py = (2 * target->fineY + 16 * (t + b)) >> 1;
  }
  int dir = DirectionTo(unit->fineX + 8 * size, unit->fineY + 8 * size, px, py);
  if (dir > 7) dir = GetObjectDirection(unit);  // standing on the point: as it faces
  const int pose = unit->pose;
  if (!IsEntering(pose)) {
    if (dir != GetObjectDirection(unit)) {
      TurnTowards(unit, dir);
      return -1;
    }
    if (person && pose >= 1 && pose <= 8) {
      SetObjectPose(unit, 97 + dir);
      unit->animFrame = 1;
      return -1;
    }
    if (pose == 0 || pose > 8) {
      SetObjectPose(unit, dir + 1);
      return person ? -1 : dir;
    }
    return dir;
  }
  if (pose >= 97 && pose <= 104 && unit->animFrame == 15) {
    // Inside: it turns about to come back out.
    SetObjectPose(unit, (pose - 97 + 4) % 8 + 113);
    unit->animFrame = 1;
    if (mode == 1) return dir;
  }
  return unit->pose >= 113 && unit->pose <= 120 && unit->animFrame == 2 ? dir : -1;
}
