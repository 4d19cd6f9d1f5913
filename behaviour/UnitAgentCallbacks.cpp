// What the world asks a unit agent while it moves the unit's object: the
// report at the end of a path step, whether a unit in the way may be passed,
// and whether the path search may count a held cell as free.
#include <cstdlib>

#include "ai/WorldAccess.h"
#include "behaviour/AgentMessages.h"
#include "behaviour/AgentNode.h"
#include "behaviour/OrderMsg.h"
#include "behaviour/UnitAgent.h"
#include "behaviour/UnitAgentSeams.h"
#include "world/GameObject.h"

using namespace unitseam;

namespace {
// Answers yes-or-no questions during a unit's movement, changing the unit's plan as a side effect.
// SendReport keeps a walk going from waypoint to waypoint, OnArrived settles what happens when the
// next cell is held, and CanPathThrough sorts held cells for the path search. They share the
// waypoint list, the moving flag and the unit's attachment to another mailbox. A false answer from
// OnArrived often comes with new state, such as a swap, an attachment or a planned route.
CUnitAgent* UnitOf(CAgentNode* node) { return node ? dynamic_cast<CUnitAgent*>(node->Agent()) : nullptr; }

// Whether the unit stands at origin + spread x slot (asks nothing of it).
bool StandsAtPlace(CUnitAgent* unit) {
  int ox = 0, oy = 0, x = 0, y = 0;
  GroupOrigin(unit->Group(), ox, oy);
  const int spread = GroupSpread(unit->Group());
  unit->GetPosition(x, y);
  // With origin (100, 100), spread 2 and slot (3, -1) the place is (106, 98); the match must be
  // exact.
  return x == ox + spread * unit->slotX && y == oy + spread * unit->slotY;
}
}  // namespace

bool CUnitAgent::SendReport(int& x, int& y) {
  if (!Group()) return false;
  // Runs before the waypoints are read, because the handler may change them.
  OnReport();
  const int spread = GroupSpread(Group());
  // Compares the goal of the step just ended with the front waypoint. With spread 2, a goal at x
  // 10 and a waypoint at x 15 differ by 5, more than 4, so no further step is asked for here.
  const bool far = !waypoints_.empty() && (std::abs(stepGoalX - waypoints_.front()->x) > 2 * spread ||
                                           std::abs(stepGoalY - waypoints_.front()->y) > 2 * spread);
  if (far) return false;
  if (waypoints_.empty()) {
    // May queue a way back to the formation place, hence the second look at the list.
    CheckFormationPlace();
    if (waypoints_.empty()) return false;
  }
  waitCountdown = kWaitTicks;
  moving = 1;
  ready = 0;
  stepGoalX = x = waypoints_.front()->x;
  stepGoalY = y = waypoints_.front()->y;
  return true;
}

bool CUnitAgent::OnArrived(CAgentNode* occupant) {
  if (!occupant || occupant == Mailbox()) return true;
  if (!Group()) return false;
  int x = 0, y = 0;
  GetPosition(x, y);
  if (!occupant->Agent()) {
    // An occupant without agent is followed if it is the target; otherwise it costs the unit its
    // front waypoint, or the whole attempt when that was the last one.
    if (occupant == Target()) {
      moving = 0;
      AttachTo(occupant);
      if (const CGameObject* o = occupant->Owner()) {
        followedX = o->x;
        followedY = o->y;
      }
    } else if (!waypoints_.empty()) {
      moving = 0;
      if (WaypointCount() == 1) {
        GiveUp();
      } else {
        waypoints_.pop_front();
        Detach();
      }
    }
    return false;
  }
  moving = 0;
  if (waypoints_.empty()) return false;
  // The last waypoint is the final destination; intermediate ones don't count as arrival.
  const int lastX = waypoints_.back()->x, lastY = waypoints_.back()->y;
  if (lastX == x && lastY == y) {
    SetGroupSettled(Group());
    if (waiting) {
      ReportToGroup(kNoLongerWaiting);
      waiting = 0;
    } else if (displaced) {
      ReportToGroup(kBackInPlace);
    }
    ClearWaypoints();
    return false;
  }
  CUnitAgent* b = UnitOf(occupant);
  if (!b) return false;
  CWorldAccess* world = GetWorld();
  auto attachToB = [&] {
    AttachTo(occupant);
    b->GetPosition(followedX, followedY);
    return false;
  };
  if (b->Group() == Group()) {
    if (Group() == formerGroup.Get()) return true;
    // The other unit is itself attached to this one, so waiting for it would leave both stuck;
    // they trade places instead.
    if (b->AttachedTo() == Mailbox()) {
      SwapPlaces(this, b);
      return false;
    }
    CGameObject* c = ObjectAt(world, lastX, lastY);
    if (IsInChain(b)) return true;
    const bool marching = GroupIsMarching(Group());
    // A marching group skips these destination checks and simply follows the unit ahead.
    if (!marching) {
      if (!IsWalkable(world, lastX, lastY) || lastX < 1 || lastY < 1 || lastX >= MapWidth(world) ||
          lastY >= MapHeight(world)) {
        GiveUp();
        return false;
      }
      if (c && c->type >= 60) {
        GiveUp();
        return false;
      }
      CUnitAgent* other = c ? UnitOf(c->mailbox.get()) : nullptr;
      // A member that gave up on its own place can trade with this unit, which then carries the
      // gave-up mark itself.
      if (other && other->Group() == Group() && other->gaveUp && StandsAtPlace(other)) {
        SwapPlaces(this, other);
        gaveUp = 1;
        return false;
      }
    }
    if ((b->IsOutOfPlace() && !b->engaged) || marching) {
      // Already following this unit: wait, without attaching again.
      if (AttachedTo() == occupant) return false;
      return attachToB();
    }
    PlanRoute(lastX, lastY, b);
    return false;
  }
  if (b->Group() && b->Group() == formerGroup.Get()) return true;
  if (b->GetRoot() == GetRoot()) {
    if (StandsAtPlace(b) || IsInChain(b)) {
      moving = 0;
      GiveUp();
      ClearWaypoints();
      return false;
    }
    return attachToB();
  }
  // The occupant belongs to another tree. If the own group has a target, it is told to attack the
  // occupant's group, or the occupant itself when that has none.
  if (AttachedTo() != occupant && Group()->Listens().Front()) {
    moving = 0;
    CAgentNode* theirGroup = b->Group() ? b->Group()->Mailbox() : occupant;
    if (Group()->Mailbox())
      Group()->Mailbox()->PostMessage(std::make_unique<CAttackMsg>(theirGroup, nullptr, 0, 0.0f, Mailbox()));
    if (!Target()) ChooseTarget(occupant, 1);
    return false;
  }
  return attachToB();
}

bool CUnitAgent::CanPathThrough(CAgentNode* occupant) {
  if (!occupant) return true;
  if (occupant == Mailbox()) return true;
  if (!Group()) return false;
  CWorldAccess* world = GetWorld();
  const CGameObject* other = occupant->Owner();
  CAgent* agent = occupant->Agent();
  if (CreatureTypeValue(world, occupant->Owner()) != 0 && !agent) return false;
  if (!other || other->life == 0 || other->type >= 60) return false;
  CAgentNode* groupTarget = Group()->Listens().Front();
  // A unit with an agent is matched through its group's mailbox, one without through its own.
  if (agent ? (agent->Parent() && agent->Parent()->Mailbox() == groupTarget) : occupant == groupTarget) return true;
  if (agent && agent->Parent() && (agent->Parent() == Group() || agent->Parent() == formerGroup.Get())) return true;
  // In mode 0 other units block the path unless the group's order is of kind 46; a group without
  // order yields -1 and is blocked too.
  if (ClanMode(GetRoot()) == 0 && GroupOrderKind(Group()) != 46) return false;
  if (ObjectRelation(world, Object(), occupant->Owner()) == 1) {
    // Leaves a mark on the unit that a cell was refused because of relation 1.
    leaderReroute = 1;
    return false;
  }
  return true;
}
