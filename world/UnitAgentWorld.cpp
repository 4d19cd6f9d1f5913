// Unit agents in the world: an object gets its agent under its clan's tree;
// the agent answers while the object walks (the report at a cell, a unit in
// the way, a held cell in the path search); the order steps that form and
// break groups and move a boat's people between its crew and passengers.
#include <memory>

#include "ai/WorldAccess.h"
#include "behaviour/AgentMessages.h"
#include "behaviour/AgentNode.h"
#include "behaviour/OrderMsg.h"
#include "behaviour/UnitAgent.h"
#include "behaviour/UnitAgentSeams.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"
#include "world/GameMapMoveSupport.h"
#include "world/OrderNode.h"

using namespace movement;

CUnitAgent* CGameMap::UnitAgentOf(const CGameObject* object) {
  return object && object->mailbox ? dynamic_cast<CUnitAgent*>(object->mailbox->Agent()) : nullptr;
}

CUnitAgent* CGameMap::AttachUnitAgent(CGameObject* object) {
  if (!object || !object->mailbox) return nullptr;
  object->mailbox->DeleteAgent();
  auto* unit = new CUnitAgent(object);  // owned by the object's mailbox
  CClan* clan = GetClan(object->clan);
  CAgent* root = clan && clan->controller ? unitseam::ControllerClanAgent(clan->controller.get(), this) : nullptr;
  // Only a clan agent files the group under an order agent; directly under
  // another root the unit would sit where the tick deletes memberless agents.
  if (!unitseam::IsClanAgent(root)) return unit;
  if (CAgent* group = unitseam::NewGroup()) {
    root->AddGroupAgent(group);
    group->AddUnitAgent(unit);
  }
  return unit;
}

bool CGameMap::IsUnitOutOfPlace(CGameObject* object) {
  CUnitAgent* unit = UnitAgentOf(object);
  return unit && unit->Group() && unit->IsOutOfPlace();
}

// ---- while the object walks

void CGameMap::UnitReport(CGameObject* o) {
  reportedStep_ = {};
  CUnitAgent* unit = UnitAgentOf(o);
  int x = 0, y = 0;
  if (unit && unit->SendReport(x, y)) reportedStep_ = {true, o, frameCounter_, x, y};
}

void CGameMap::TakeReportedStep(CGameObject* o, int size) {
  const ReportedStep step = reportedStep_;
  reportedStep_ = {};
  if (!step.asked || step.object != o || step.frame != frameCounter_ || !HasGroupAgent(o)) return;
  const int direction = GetPoseDirection(o->pose);
  unitseam::StepToNeighbour(o->mailbox->Agent()->GetWorld(), o, step.x, step.y, 0);
  // Only a one-cell step goes on at once; a farther point waits for its path.
  if (o->path.size() != 1 || PathIndex(o) != 0) return;
  const int next = o->path[0] & 7;
  const int tx = o->x + kDx[next], ty = o->y + kDy[next];
  CGameObject* blocker = nullptr;
  if (FindPlaceNear(o, tx, ty, &blocker, size, 1) != 0) {
    NotifyBlocked(o);
    return;
  }
  if (next != direction) return;
  ReleaseOccupancy(o);
  const int oldX = o->x, oldY = o->y;
  MoveOnGrid(o, [&] {
    o->startX = o->x;
    o->startY = o->y;
    o->x = static_cast<int16_t>(tx);
    o->y = static_cast<int16_t>(ty);
  });
  SetObjectPose(o, next + 9);
  o->stateFlags &= ~(kObjTurnCcw | kObjTurnCw);
  CountZoneCrossing(o, oldX, oldY, tx, ty);
  UpdateOccupancyCounters(o);
  NotifyStepDone(o);
}

bool CGameMap::UnitMayPass(CGameObject* object, CGameObject* blocker) {
  CUnitAgent* unit = UnitAgentOf(object);
  return unit && blocker && unit->OnArrived(blocker->mailbox.get());
}

bool CGameMap::UnitMayPathThrough(CGameObject* requester, CGameObject* blocker) {
  CUnitAgent* unit = UnitAgentOf(requester);
  // A route probe searches for the unit it is linked to.
  if (const auto* probe = dynamic_cast<const CWorldAccess*>(requester); !unit && probe && probe->AgentLink())
    unit = dynamic_cast<CUnitAgent*>(probe->AgentLink()->Agent());
  return unit && blocker && unit->CanPathThrough(blocker->mailbox.get());
}

// ---- order steps

int CGameMap::StepJoinGroup(CGameObject* object, COrderNode* head) {
  CGameObject* target = head->target;
  const bool allowed = IsOrderAllowed(21, object) != 0;
  PopOrder(object);
  if (!allowed || !target || !target->mailbox) return 1;
  CAgent* targetAgent = target->type < 60 ? UnitAgentOf(target) : nullptr;
  if (!targetAgent) {
    const bool selected = (target->selection & 1) != 0;
    if (selected) DeselectObject(target);
    targetAgent = AttachUnitAgent(target);
    if (selected) SelectObject(target);
  }
  if (target == object || !targetAgent || !object->mailbox) return 1;
  if (!UnitAgentOf(object)) {
    auto* unit = new CUnitAgent(object);
    if (!targetAgent->AddUnitAgent(unit)) {
      // Refused: the unit starts a group of its own in the target's tree.
      if (CAgent* group = unitseam::NewGroup()) {
        if (CAgent* root = targetAgent->GetRoot(); root && root != targetAgent) root->AddGroupAgent(group);
        group->AddUnitAgent(unit);
      }
      DeselectObject(object);
    } else if (object->selection & 1) {
      DeselectObject(object);
      object->selection |= 0x20;
      if (!(target->selection & 0x20)) SelectObject(target);
    }
    return 1;
  }
  CAgent* group = object->mailbox->Group();
  if (group && group == targetAgent->Parent()) return 1;
  if (object->selection & 0x20) {
    DeselectGroupSelection(object);
    MarkGroupMembers(object);
    if (!(target->selection & 0x20)) SelectObject(target);
  }
  MergeGroupInto(object, target);
  return 1;
}

int CGameMap::StepLeaveFormation(CGameObject* object, COrderNode* head) {
  if (!HasAgent(object)) {
    PopOrder(object);
    return 1;
  }
  CGameObject* member = head->target;
  if (head->stepBits & 1) {
    if ((head->stepBits & 2) && member) SelectObject(member);
    PopOrder(object);
    return 1;
  }
  head->stepBits |= 1;
  if (object->selection & 0x20) {
    DeselectGroupSelection(object);
    head->stepBits |= 2;
  }
  if (!member) return 1;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  object->mailbox->GetExtent(x0, y0, x1, y1);
  member->selection &= ~0x20;
  const CTypeTable* types = TypeTable_Instance();
  const int l = (types ? types->GetDim(member->type) : 1) + 1;
  int x = member->x, y = member->y;
  switch (GetPoseDirection(member->pose)) {
    case 0:
      x = x1 + l, y = y0 - l;
      break;
    case 1:
      x = x1 + l;
      break;
    case 2:
      x = x1 + l, y = y1 + l;
      break;
    case 3:
      y = y1 + l;
      break;
    case 4:
      x = x0 - l, y = y1 + l;
      break;
    case 5:
      x = x0 - l;
      break;
    case 6:
      x = x0 - l, y = y0 - l;
      break;
    default:
      y = y0 - l;
      break;
  }
  CAgentNode* node = member->mailbox.get();
  CAgent* memberGroup = node ? node->Group() : nullptr;
  if (memberGroup && memberGroup->Mailbox())
    memberGroup->Mailbox()->PostMessage(std::make_unique<CMsgType44>(node, x, y));
  member->selection &= ~0x20;
  return 1;
}

int CGameMap::StepDissolveGroup(CGameObject* object) {
  CAgent* group = HasAgent(object) ? object->mailbox->Group() : nullptr;
  if (group && group->Mailbox()) group->Mailbox()->PostMessage(std::make_unique<CMsgType43>());
  PopOrder(object);
  return 1;
}

int CGameMap::StepBoardMember(CGameObject* object, COrderNode* head, bool asCrew) {
  if (asCrew)
    BoardAsCrew(object, head->target);
  else
    BoardAsPassenger(object, head->target);
  PopOrder(object);
  return 0;
}

namespace {
// Takes the member out of both lists and files it in one; the oars follow
// the crew.
int MoveAboard(CGameObject* boat, CGameObject* member, bool asCrew) {
  if (!boat || !member || !boat->HasStore()) return 0;
  boat->RemoveFromMemberList(member, true);
  boat->RemoveFromMemberList(member, false);
  if (asCrew)
    boat->AddCrewMember(member);
  else
    boat->AddPassenger(member);
  boat->oarPairs = static_cast<uint8_t>(boat->CountCrew() / 2);
  return 1;
}
}  // namespace

int CGameMap::BoardAsCrew(CGameObject* boat, CGameObject* member) {
  const int moved = MoveAboard(boat, member, true);
  if (moved) QueuePanelRefresh(boat);
  return moved;
}

int CGameMap::BoardAsPassenger(CGameObject* boat, CGameObject* member) {
  const int moved = MoveAboard(boat, member, false);
  if (moved) QueuePanelRefresh(boat);
  return moved;
}
