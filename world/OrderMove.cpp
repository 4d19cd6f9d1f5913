// The move order (codes 1 and 23) and the start of a move.
#include "behaviour/Agent.h"
#include "behaviour/AgentNode.h"
#include "behaviour/OrderMsg.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"

namespace {
bool IsBoat(int type) { return type >= 60 && type <= 71; }
bool HasAgent(const CGameObject* o) { return o->mailbox && o->mailbox->Agent(); }
// Path bytes with a step left to take.
bool HasPath(const CGameObject* o) { return !o->path.empty() && o->pathStep != 0xFFFF; }
}  // namespace

int CGameMap::StepMove(CGameObject* object, COrderNode* head, bool hasAgent) {
  if (head->stepBits & 1) {
    // Later steps: the move is over when the path is.
    if (HasPath(object)) return 0;
    PopOrder(object);
    return 1;
  }
  head->stepBits |= 1;
  const CTypeTable* types = TypeTable_Instance();
  const int gear = object->type <= 59 ? object->shownGear : 0;
  if (object->type <= 59 && (gear <= 0 || !types || types->GetItemWorkFlag(gear) == 0)) {
    SetShownGear(object, 0);
    if (object->pose >= 33 && object->pose <= 40) StandObject(object);
  }
  // The rest mark that a move clears comes with idle behaviour.

  const int x = head->x, y = head->y;
  CGameObject* target = head->target;
  const bool toDestination = x >= 0 && y >= 0 && x == object->destX && y == object->destY;
  int result = 0;
  if (toDestination && (object->x == object->destX || object->y == object->destY) && HasPath(object)) {
    return 1;  // already on its way there
  } else if (toDestination) {
    result = StartMove(object, nullptr, head->code, x, y, 0);
  } else if (!target) {
    result = StartMove(object, nullptr, head->code, x, y, hasAgent ? 0x80 : 0);
  } else if (x != -1 && y != -1) {
    result = StartMove(object, target, head->code, x, y, 0x80);
  } else {
    int cx = -1000, cy = -1000;
    GetApproachCell(object, target, gear, &cx, &cy, 1, 2);
    if (cx < 0 || cy < 0) {
      PopOrder(object);
      return 1;
    }
    result = StartMove(object, target, head->code, cx, cy, 0x80);
  }
  if (result == 0) {
    head->stepBits &= ~1;  // tried again next frame
  } else if (result < 0) {
    StopMoving(object);
    PopOrder(object);
  }
  return 1;
}

int CGameMap::StartMove(CGameObject* object, CGameObject* target, int code, int x, int y, int reservationFlags) {
  (void)target;  // the claim is the object's path request
  if (!object || (object->stateFlags & kObjOffGrid)) return -1;
  if (x < 0 || x >= GetMapWidth() || y < 0 || y >= GetMapHeight()) return -1;
  if (IsBoat(object->type)) {
    // Boats sail on whole tiles.
    x &= ~3;
    y &= ~3;
    TransformToMobileType(object);
    switch (PoseKind(object->pose)) {
      case 20:
        return -1;
      case 21:
        return 0;
      case 22: {
        if (object->CountCrew() < 2) return -1;
        int px = -1, py = -1;
        const int n = FindMooringPlace(object, object->x, object->y, &px, &py);
        if (n <= 0) return -1;
        SetObjectPose(object, 189 + n);
        object->startX = static_cast<int16_t>(px);
        object->startY = static_cast<int16_t>(py);
        object->animFrame = 0;
        return 0;
      }
      default:
        break;
    }
  }
  if (HasAgent(object) && code != 23) {
    // The group moves the unit in formation.
    PostMoveToGroup(object, x, y);
    return 1;
  }
  object->destX = static_cast<uint16_t>(x);
  object->destY = static_cast<uint16_t>(y);
  if (!HasPath(object)) {
    object->startX = object->x;
    object->startY = object->y;
  }
  ReserveTarget(object, 0, reservationFlags);
  return 1;
}

void CGameMap::PostMoveToGroup(CGameObject* object, int x, int y) {
  // A type-10 move (sub-command 1, the point, the unit's group watched) to
  // the top agent of the unit's tree, which moves it with its group.
  CAgent* agent = object->mailbox ? object->mailbox->Agent() : nullptr;
  if (!agent) return;
  CAgent* top = agent->GetRoot();
  if (!top || !top->Mailbox()) return;
  top->Mailbox()->PostMessage(std::make_unique<CMoveMsg>(1, x, y, 0, agent->Parent()));
}
