// Movement along paths: each frame a walker's fine position advances by its
// speed; on crossing into the next cell the next path byte decides whether
// it walks on, turns, waits for a blocker or stops.
#include <algorithm>

#include "ai/Scenario.h"
#include "behaviour/AgentNode.h"
#include "data/Footprint.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"
#include "world/GameMapMoveSupport.h"

using namespace movement;

namespace {
// Advances one object along its path per call. StepAlongPath checks pose and destination,
// StepOnPath moves the fine position and handles the arrival in a cell, and FinishPose closes the
// call. Path bytes are used from the current index down to 0, with the direction in the low three
// bits. A walker's x and y already name the cell it is entering and startX and startY the one it
// leaves; for a boat the two pairs are swapped. Cell changes release occupancy first and count it
// again afterwards.
constexpr uint16_t kStepFlags = kObjTurnCcw | kObjTurnCw;
// Speed columns (slow, normal, fast) by the type's speed class 0-3.
constexpr int kSpeed[3][4] = {{1, 1, 2, 3}, {1, 2, 4, 6}, {2, 4, 8, 10}};

}  // namespace

// Ground a walker cannot walk on re-evaluates its terrain mode; a swimmer's
// every step may bring it ashore, where it walks again.
void CGameMap::CheckTerrainOnStep(CGameObject* o, int x, int y, int size) {
  if (o->stateFlags & kObjWater)
    UpdateWaterState(o, x, y, 1);
  else if (!IsWalkableFor(x, y, size))
    UpdateTerrainMode(o, x, y, 1);
}

// Both indexes are clamped, and without a type table the class is 1. Class 3 moves 6 fine units a
// frame in column 1 and 3 in column 0.
int CGameMap::GetStepSpeed(int type, int column) {
  const CTypeTable* types = TypeTable_Instance();
  // The class comes from Creature.cfg: a value outside the table's four
  // columns would read past it.
  const int speed = std::clamp(types ? types->GetSpeed(type) : 1, 0, 3);
  return kSpeed[std::clamp(column, 0, 2)][speed];
}

CGameObject* CGameMap::StepAlongPath(CGameObject* o, int kind, int size) {
  (void)kind;
  if (!o || !o->HasMotionPart()) return o;
  const bool boat = IsBoatObject(o);
  const bool creature = o->kind == ObjectKind::Creature;
  // A moving pose with no path left goes back to the standing pose of the same direction.
  if (PoseKind(o->pose) == 2 && o->path.empty()) SetObjectPose(o, GetPoseDirection(o->pose) + 1);
  const int p = PoseKind(o->pose);
  // In these poses the object only acts on its linked target; neither movement nor FinishPose
  // runs.
  if (p == 20 || p == 21) {
    ActOnLinkedTarget(o);
    return o;
  }
  const bool frozen = (o->stateFlags & kObjNoIdle) != 0;
  if (o->destX != 0xFFFF && !frozen) {
    // A walker's x and y reach the destination as soon as its last step begins. Requiring startX
    // and startY to match as well delays the arrival until that step is complete.
    if (o->x == o->destX && o->y == o->destY && o->startX == o->x && o->startY == o->y) {
      StopMoving(o);
      if (HasAgent(o)) NotifyArrived(o);
    } else if (!o->path.empty() && p != 12) {
      StepOnPath(o, size, boat, creature);
    }
  }
  FinishPose(o, frozen);
  return o;
}

void CGameMap::StepOnPath(CGameObject* o, int size, bool boat, bool creature) {
  int index = PathIndex(o);
  if (index < 0 || index >= static_cast<int>(o->path.size())) {
    // Path bytes without a byte under the index: nothing left to walk.
    StopMoving(o);
    return;
  }
  if (o->shownGear == 45) SetShownGear(o, 0);
  const int d = o->path[static_cast<size_t>(index)] & 7;
  TurnTowards(o, d);
  const int w = boat ? 4 : 1;
  if (PoseKind(o->pose) != 2) {
    StepFromStanding(o, d, size, boat, creature);
    return;
  }
  if (boat) {
    MoveOnGrid(o, [&] { AdvanceBoat(o); });
  } else {
    // Bit 0x40 of the path byte selects the slow column for this step.
    const int column = (o->path[static_cast<size_t>(index)] & 0x40) ? 0 : 1;
    const int speed = GetStepSpeed(o->type, column);
    MoveOnGrid(o, [&] {
      o->fineX += speed * kDx[d];
      o->fineY += speed * kDy[d];
    });
  }
  const int refX = boat ? o->x * 16 : o->startX * 16, refY = boat ? o->y * 16 : o->startY * 16;
  // Squared length of one step in fine units. A walker covers one cell, 16 * 16 = 256, and a boat
  // four, 64 * 64 = 4096. Even directions are diagonal, which doubles the square. At speed 6 a
  // straight step is done on the third frame, since 18 * 18 = 324.
  int threshold = boat ? 4096 : 256;
  if (d % 2 == 0) threshold *= 2;
  const int64_t ex = o->fineX - refX, ey = o->fineY - refY;
  if (ex * ex + ey * ey < threshold) return;

  // The cell is reached.
  if (HasGroupAgent(o)) UnitReport(o);
  UpdateVisionOnMove(o);
  MoveOnGrid(o, [&] {
    if (boat) {
      o->x = o->startX;
      o->y = o->startY;
    } else {
      o->startX = o->x;
      o->startY = o->y;
    }
    // Snaps to the exact cell position, so the overshoot of the last frame does not build up from
    // cell to cell.
    o->fineX = o->x * 16;
    o->fineY = o->y * 16;
  });
  // Close enough to its destination, at most 8 cells off on both axes for instance, a boat drops
  // the rest of its path: index 0 becomes -1 on the next line.
  if (boat && BoatDestinationSet(o) && BoatDestinationDistance2(o) <= 128) SetPathIndex(o, 0);
  SetPathIndex(o, PathIndex(o) - 1);
  // Bit 0 alternates from cell to cell; StepFromStanding starts the animation at frame 4 when it
  // is set.
  o->stateFlags ^= 1;
  index = PathIndex(o);
  if (index < 0) {
    EndOfPath(o, size, boat, creature);
    return;
  }
  const int next = o->path[static_cast<size_t>(index)] & 7;
  const int tx = o->x + w * kDx[next], ty = o->y + w * kDy[next];
  // The next cell is entered here before it is tested, so the waiting and turning branches below
  // call ReturnBoatNextCell to take it back.
  if (boat) {
    o->startX = static_cast<int16_t>(tx);
    o->startY = static_cast<int16_t>(ty);
  }
  if (creature) CheckTerrainOnStep(o, tx, ty, size);
  CGameObject* blocker = nullptr;
  const int r = FindPlaceNear(o, tx, ty, &blocker, size, 1);
  // An agent in a group stops at any nonzero result and leaves the decision to its messages.
  // Others walk on at 1 or 2 if the direction stays the same.
  if (HasGroupAgent(o) && r != 0) {
    NotifyBlocked(o);
  } else if (r == 4) {
    o->stateFlags &= ~kStepFlags;
    SetObjectPose(o, d + 1);
    o->animFrame = 0;
    if (boat) ReturnBoatNextCell(o);
    WaitForBlocker(o, blocker);
  } else if (r == 3 || next != d) {
    // Stands for a frame facing the new way; walks on from the next one.
    SetObjectPose(o, next + 1);
    o->animFrame = 0;
    o->stateFlags &= ~kStepFlags;
    if (boat) {
      ReturnBoatNextCell(o);
      SetBoatState(o, 0x1000);
    }
  } else {
    EnterCell(o, tx, ty, boat);
  }
}

void CGameMap::StepFromStanding(CGameObject* o, int d, int size, bool boat, bool creature) {
  o->stateFlags &= ~kStepFlags;
  // TurnTowards may need several frames; the step starts only once the object faces the path
  // direction.
  if (GetPoseDirection(o->pose) != d) return;
  const int w = boat ? 4 : 1;
  const int tx = o->x + w * kDx[d], ty = o->y + w * kDy[d];
  if (creature) CheckTerrainOnStep(o, tx, ty, size);
  CGameObject* blocker = nullptr;
  const int r = FindPlaceNear(o, tx, ty, &blocker, size, 1);
  if (r != 0 && IsSeaAnimal(o)) {
    StopMoving(o);
    return;
  }
  // Results 1 and 2 do not prevent the step. At 4 an object without a group agent requests its
  // path again and keeps its destination.
  if (r > 2) {
    if (boat) {
      ReturnBoatNextCell(o);
      SetBoatState(o, 0x1000);
    }
    SetObjectPose(o, d + 1);
    if (HasGroupAgent(o))
      NotifyBlocked(o);
    else if (r == 4)
      RequeueKeepingDestination(o);
    return;
  }
  // Has to come before x and y change, while the object still stands on the cell whose occupancy
  // it gives up.
  ReleaseOccupancy(o);
  const bool entering = o->pose >= 214 && o->pose <= 221;
  // Poses 214 to 221 run on into the walk without restarting their animation.
  if (!entering) o->animFrame = 0;
  SetObjectPose(o, d + 9);
  const int oldX = o->x, oldY = o->y;
  if (boat) {
    o->startX = static_cast<int16_t>(tx);
    o->startY = static_cast<int16_t>(ty);
    LayOutBoatMembers(o);
    CountZoneCrossing(o, oldX, oldY, tx, ty);
  } else {
    MoveOnGrid(o, [&] {
      o->startX = o->x;
      o->startY = o->y;
      o->x = static_cast<int16_t>(tx);
      o->y = static_cast<int16_t>(ty);
    });
    CountZoneCrossing(o, oldX, oldY, tx, ty);
  }
  if (o->stateFlags & 1) o->animFrame = 4;
  if (HasGroupAgent(o)) NotifyStepDone(o);
  UpdateOccupancyCounters(o);
}

void CGameMap::EnterCell(CGameObject* o, int tx, int ty, bool boat) {
  ReleaseOccupancy(o);
  const int oldX = o->x, oldY = o->y;
  MoveOnGrid(o, [&] {
    if (!boat) {
      o->startX = o->x;
      o->startY = o->y;
      o->x = static_cast<int16_t>(tx);
      o->y = static_cast<int16_t>(ty);
    }
  });
  CountZoneCrossing(o, oldX, oldY, boat ? oldX : tx, boat ? oldY : ty);
  UpdateOccupancyCounters(o);
  if (HasGroupAgent(o)) NotifyStepDone(o);
}

void CGameMap::EndOfPath(CGameObject* o, int size, bool boat, bool creature) {
  StopMoving(o);
  // StopMoving leaves the boat's own destination alone. If that is still too far away, state
  // 0x2000 makes FinishPose call StepTowardDestination.
  if (boat && BoatDestinationSet(o) && BoatDestinationDistance2(o) > 128) SetBoatState(o, 0x2000);
  if (creature) CheckTerrainOnStep(o, o->x, o->y, size);
  // A wild animal's pose at its path's end is its species' own.
  if (creature && o->clan == 132 && AnimalRowOf(o)) UpdateAnimalPose(o);
  // The one extra step the unit's report at the last cell asked for.
  TakeReportedStep(o, size);
}

// The first meeting stores the blocker's id and requests a new path. Meeting the same blocker
// again, the object turns to face it and forgets it, with no further request. Id 0xFFFF means none
// and must not count as a match.
void CGameMap::WaitForBlocker(CGameObject* o, CGameObject* blocker) {
  if (blocker && blocker->id != 0xFFFF && blocker->id == o->waitingFor) {
    SetObjectPose(o, DirectionToObject(o, blocker) + 1);
    o->waitingFor = 0xFFFF;
    return;
  }
  o->waitingFor = blocker ? blocker->id : 0xFFFF;
  RequeueKeepingDestination(o);
}

// Positions are reduced to tiles of four units, so x going from 7 to 8 is a change from tile 1 to
// 2. Clans from 16 up are not counted.
void CGameMap::CountZoneCrossing(CGameObject* o, int oldX, int oldY, int newX, int newY) {
  if (o->clan >= 16) return;
  Scenario_CountZoneEntry(*this, o->clan, oldX >> 2, oldY >> 2, newX >> 2, newY >> 2);
  Scenario_NotifyEvent(*this, o->clan, 6, o->clan, 0, 0);
}

// Finds the cells from the object's current position, so it must run before x or y changes;
// otherwise the old entries stay linked.
void CGameMap::UnlinkForMove(CGameObject* o) {
  UnlinkFromCell(o);
  UpdateFootprintEntries(o, 1);
}

void CGameMap::RelinkAfterMove(CGameObject* o) {
  const int column = o->x >> GetShiftX(), row = o->y >> GetShiftY();
  if (InGrid(column, row)) {
    int ax = 0, ay = 0;
    Footprint_GetAnchor(o->type, o->pose, ax, ay);
    // The depth position is shifted by the footprint anchor at 16 fine units per map unit: an
    // anchor of (2, 1) adds 32 and 16.
    LinkIntoCell(o, column, row, o->fineX + 16 * ax, o->fineY + 16 * ay);
  }
  UpdateFootprintEntries(o, 0);
}
