// A boat coming alongside a landing point (pose kind 20) or casting off
// (21) slides one sixteenth of a map unit per frame along its heading with
// its crew and passengers; at the 96th frame it stands at its next place.
#include <cstdlib>

#include "ai/Scenario.h"
#include "data/Pose.h"
#include "world/GameMap.h"

void CGameMap::StepBoatLanding(CGameObject* boat) {
  const int kind = PoseKind(boat->pose);
  if (kind != 20 && kind != 21) return;
  const int d = GetObjectDirection(boat);
  if (boat->animFrame < 96) {
    ++boat->animFrame;
    MoveOnGrid(boat, [&] {
      boat->fineX += kDirections[size_t(d)][0];
      boat->fineY += kDirections[size_t(d)][1];
    });
    LayOutBoatMembers(boat);
    return;
  }
  boat->animFrame = 1;
  HideAroundObject(boat);
  RevealAroundObject(boat);
  MarkObjectRemoved(boat);
  if (boat->clan < 16) {
    Scenario_CountZoneEntry(*this, boat->clan, boat->x >> 2, boat->y >> 2, boat->startX >> 2, boat->startY >> 2);
    Scenario_NotifyEvent(*this, boat->clan, 6, boat->clan, 0, 0);
  }
  boat->x = boat->startX;
  boat->y = boat->startY;
  boat->fineX = 16 * boat->x;
  boat->fineY = 16 * boat->y;
  if (kind == 20) {
    boat->boatDestX = boat->boatDestY = 4095;
    // A computer clan's boat unloads at once in single player; a player's
    // (and every boat in network play) moors and waits for its orders.
    if (boat->clan == LocalPlayerClan() || IsNetworkGame()) {
      TransformObjectType(boat);
    } else {
      if (!boat->crew.empty() || !boat->passengers.empty()) OccupyFootprint(boat, 0);
      if (boat->crew.empty() && boat->passengers.empty()) RestorePreviousPose(boat, 1);
    }
  } else {
    SetObjectPose(boat, d + 1);
  }
  QueuePanelRefresh(boat);
  AssignObjectZone(boat);
  PlaceObjectInCell(boat);
}

void CGameMap::RestoreBoatSlide(CGameObject* boat, int originX, int originY, int fineX, int fineY) {
  const int kind = boat ? PoseKind(boat->pose) : 0;
  if (kind != 20 && kind != 21) return;
  // Both ends of a slide lie within a few cells of the boat, on the map.
  const auto near = [&](int v, int at, int limit) { return v >= 0 && v < limit && std::abs(v - at) <= 16; };
  if (!near(originX, boat->x, GetMapWidth()) || !near(originY, boat->y, GetMapHeight()) ||
      !near(fineX >> 4, boat->x, GetMapWidth()) || !near(fineY >> 4, boat->y, GetMapHeight()))
    return;
  boat->startX = static_cast<int16_t>(originX);
  boat->startY = static_cast<int16_t>(originY);
  MoveOnGrid(boat, [&] {
    boat->fineX = fineX;
    boat->fineY = fineY;
  });
}
