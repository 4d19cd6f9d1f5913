// One step of the order at the head of an object's queue: the frame of the
// step, the dispatch on the order code, and stop, hold and idle animation.
#include "behaviour/AgentNode.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"

namespace {
bool HasAgent(const CGameObject* o) { return o->mailbox && o->mailbox->Agent(); }
}  // namespace

void CGameMap::StandObject(CGameObject* object) { SetObjectPose(object, 1 + GetPoseDirection(object->pose)); }

int CGameMap::ExecuteOrder(CGameObject* object) {
  if (!object) return 0;
  const int poseClass = PoseKind(object->pose);
  const bool canAct = CanMoveInPose(object->type, object->pose);
  bool agent = false;
  if (canAct) {
    agent = HasAgent(object);
    // A queue parked for this step (group orders) replaces the current one.
    if (object->pendingOrders) {
      ClearOrders(object);
      object->orders = object->pendingOrders;
      object->pendingOrders = nullptr;
    }
  } else if (object->orders) {
    PopOrder(object);
    return 0;
  }
  COrderNode* head = object->orders;
  // A finished cast comes with spells.
  if (poseClass == 5 && head && head->code == 35) return StepCastCompletion(object);
  if (poseClass == 4) return StepToolStrike(object);
  if (!head) return 0;
  if (canAct && !IsPoseFinished(object->type, object->pose, object->animFrame, 0)) return 2;

  switch (head->code) {
    case 40:
      return StepHold(object);
    case 0:
    case 2:
      return StepStop(object);
    case 26:
      // Only creatures have the idle animation; others just drop it.
      if (object->type <= 59) SetObjectPose(object, 230 + GetPoseDirection(object->pose));
      PopOrder(object);
      return 1;
    case 1:
    case 23:
      return StepMove(object, head, agent);
    case 29:
      return StepChase(object, head);
    case 38:
      return StepHunt(object, head);
    // The work orders, each able to fall through to the later ones.
    case 3:
    case 9:
    case 12:
    case 13:
    case 14:
    case 17:
    case 18:
    case 19:
    case 20:
    case 28:
    case 31:
    case 32:
    case 33:
    case 47:
    case 75:
      return ExecuteWorkChain(object);
    case 5:
      return StepAttack(object, head);
    case 24:
      return StepAttackThroughAgents(object, head);
    case 35:
      return StepCastSpellOrder(object);
    case 21:
      return StepJoinGroup(object, head);
    case 22:
      return StepLeaveFormation(object, head);
    case 34:
      return StepDissolveGroup(object);
    case 77:
    case 78:
      return StepBoardMember(object, head, head->code == 77);
    default:
      // Codes no step knows stay at the head.
      return 0;
  }
}

int CGameMap::StepStop(CGameObject* object) {
  if (object->linked) DetachLinkedObject(object);
  ClearPath(object);
  ClearOrders(object);
  return 1;
}

int CGameMap::StepHold(CGameObject* object) {
  // The node stays: the object holds until a new queue replaces it.
  object->path.clear();
  object->pathStep = 0xFFFF;
  if (PoseKind(object->pose) == 24) StandObject(object);
  return 0;
}
