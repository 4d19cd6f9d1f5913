// Ending movement, the messages a walker's agent hears, and what the end of
// a path step does with finished poses.
#include <memory>

#include "behaviour/AgentMessages.h"
#include "behaviour/AgentNode.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"
#include "world/GameMapMoveSupport.h"

using namespace movement;

namespace {
// The messages of a walk carry only their type: no sender, not urgent.
template <class Message>
void Post(CGameObject* o) {
  // The mailbox is handed a newly allocated message; for an object without a mailbox it is
  // silently dropped.
  if (o->mailbox) o->mailbox->PostMessage(std::make_unique<Message>());
}
}  // namespace

// Does nothing in a pose that cannot move, so callers cannot count on the path being gone
// afterwards. A repeated call finds no destination and posts no second message.
void CGameMap::StopMoving(CGameObject* o) {
  if (!o || !o->HasMotionPart() || !CanMoveInPose(o->type, o->pose)) return;
  o->motionByte &= ~1;
  if (o->pathRequest) RemovePathRequest(o);
  if (o->destX == 0xFFFF && o->destY == 0xFFFF) return;
  // A destination without a path means no step has begun, so neither the agent nor the pose needs
  // to change.
  if (o->path.empty()) {
    o->destX = o->destY = 0xFFFF;
    SetPathIndex(o, -1);
    return;
  }
  o->motionByte &= ~0x41;
  if (HasGroupAgent(o)) Post<CStopMovingMsg>(o);
  o->path.clear();
  o->stateFlags &= ~(kObjTurnCcw | kObjTurnCw);
  SetPathIndex(o, -1);
  const int p = PoseKind(o->pose);
  // Poses of kinds 20 and 21 belong to acting on a linked target and are not replaced by standing.
  if (p != 20 && p != 21) SetObjectPose(o, GetPoseDirection(o->pose) + 1);
  o->destX = o->destY = 0xFFFF;
}

// Shortens the path to the step under way, so the object does not stop between two cells. With
// path {5, 3, 6} and index 1, {3} remains at index 0 and the destination is kept.
void CGameMap::ClearPath(CGameObject* o) {
  if (!o) return;
  const int index = PathIndex(o);
  if (!o->path.empty() && index >= 0 && index < static_cast<int>(o->path.size())) {
    o->path = {o->path[static_cast<size_t>(index)]};
    SetPathIndex(o, 0);
    return;
  }
  // No byte under the index: there is no step under way to keep.
  o->path.clear();
  SetPathIndex(o, -1);
  o->destX = o->destY = 0xFFFF;
}

// The blocked message is posted before StopMoving, so a group agent gets it ahead of the stop
// message.
void CGameMap::NotifyBlocked(CGameObject* o) {
  Post<CBlockedMsg>(o);
  StopMoving(o);
}

void CGameMap::NotifyStepDone(CGameObject* o) { Post<CStepDoneMsg>(o); }

void CGameMap::NotifyArrived(CGameObject* o) { Post<CReportMsg>(o); }

void CGameMap::RequeueKeepingDestination(CGameObject* o) { StopAndKeepDestination(o); }

void CGameMap::ActOnLinkedTarget(CGameObject* o) {
  // Nothing to act on without a linked target.
  if (o->linked) ActOnTarget(o, o->linked);
}

// Runs even for a frozen object, whose finished poses still change, but its falls and linked
// target wait.
void CGameMap::FinishPose(CGameObject* o, bool frozen) {
  const CTypeTable* types = TypeTable_Instance();
  const bool creature = o->kind == ObjectKind::Creature;
  // Tested once, before the pose changes below; the idle check further down refers to the pose
  // that has just ended.
  const bool finished = IsPoseFinished(o->type, o->pose, o->animFrame, 1);
  if (finished) {
    switch (PoseKind(o->pose)) {
      case 5:
        if (IsSeaMonster(o))
          UpdateAnimalPose(o);
        else
          SetObjectPose(o, o->pose - 40);
        break;
      case 8:
        if (IsSeaMonster(o)) UpdateAnimalPose(o);
        break;
      case 10:
        SetObjectPose(o, o->pose - 80);
        break;
      case 15:
        SetObjectPose(o, o->pose - 120);
        break;
      case 17:
        SetObjectPose(o, o->pose - 136);
        break;
      case 18:
        SetObjectPose(o, o->pose - 144);
        break;
      case 16:
        if (!frozen) EndFall(o);
        break;
      default:
        break;
    }
  }
  if (!frozen) ActOnLinkedTarget(o);
  if (IsBoatObject(o)) {
    const int p = PoseKind(o->pose);
    // The top four bits of boatDestY hold the boat's state. EndOfPath sets 0x2000 when the path
    // ran out too far from the destination.
    const bool ended = (o->boatDestY & 0xF000) == 0x2000;
    if (p != 21 && p != 22 && (ended || (BoatDestinationSet(o) && o->path.empty()))) StepTowardDestination(o);
  }
  // Idle poses are for a creature with nothing to do.
  if (creature && finished && !o->orders && !o->linked && !o->container && o->path.empty()) RunIdleBehaviour(o);
  if (types && types->GetCreatureKind(o->type) >= 2 && PoseKind(o->pose) == 3) {
    SetObjectPose(o, GetPoseDirection(o->pose) + 1);
    // Clears the low three bits, among them bit 0, which StepOnPath toggles at each cell.
    o->stateFlags &= ~7;
  }
}

// A living object gets up again. A dead creature is replaced by an object of its resource type, if
// it has one, or else remains as a body.
void CGameMap::EndFall(CGameObject* o) {
  if (o->life) {
    o->animFrame = 9;
    SetObjectPose(o, o->pose - 8);
    return;
  }
  if (o->kind != ObjectKind::Creature || (o->stateFlags & kObjDying)) return;
  const CTypeTable* types = TypeTable_Instance();
  const int remains = types ? types->GetCreatureResourceType(o->type) : 0;
  if (remains > 0) {
    const int direction = GetPoseDirection(o->pose);
    BeginObjectRemoval(o);
    // The remains take over the direction of the fall: direction 3 gives pose 156. Removal of the
    // creature has already begun, so if creation fails nothing takes its place.
    CGameObject* n = CreateObject(o->x, o->y, remains, 153 + direction, 1);
    if (!n) return;
    GetOrCreateClan(n, -1);
    // Links the fallen creature to its remains.
    o->linked = n;
    if (IsFootprintWatched(n)) {
      // A network game marks the object for the local clan instead of applying the pose at once.
      if (IsNetworkGame())
        MarkForPlayer(n, localClan_, 0x8000);
      else
        ApplyPendingPose(n, localClan_);
    }
    return;
  }
  // The body stays where it fell: the view paints it into its background.
  SetShownGear(o, 0);
  o->animFrame = 1;
  SetObjectPose(o, o->pose - 40);
  o->stateFlags &= ~kObjViewPhase;
}
