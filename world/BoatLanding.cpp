// A boat coming alongside a landing point (pose kind 20) or casting off
// (21) slides one sixteenth of a map unit per frame along its heading with
// its crew and passengers; at the 96th frame it stands at its next place.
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
