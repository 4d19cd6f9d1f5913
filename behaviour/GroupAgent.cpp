/*
 * Runs a group of units as one body: it takes units in and lets them go, turns orders and attack
 * reports into a target or a march, and leaves the walking to its formation. Messages act at once
 * or store an order in currentOrder, which Update carries further on later ticks. Update first
 * rebuilds the moving, waiting and engaged counts, then follows the task's target, steps the order
 * and lets the formation move last, so the formation sees what the tick decided. Between ticks,
 * unit reports adjust the same counts. A group deletes itself when its last unit leaves, so
 * callers must not touch it after such a removal.
 */
#include "behaviour/GroupAgent.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "behaviour/AgentMessages.h"
#include "behaviour/AgentNode.h"
#include "behaviour/Formation.h"
#include "behaviour/GroupLinks.h"
#include "behaviour/GroupTask.h"
#include "behaviour/OrderMsg.h"
#include "behaviour/UnitAgent.h"
#include "world/GameObject.h"
#include "world/StateWalk.h"

namespace gl = grouplinks;

namespace {
bool IsBuildingType(int type) { return type >= 106 && type <= 314; }
bool IsBoatType(int type) { return type >= 60 && type <= 71; }
// A group with members stands for its first member.
CGroupAgent* GroupWithMembers(CAgentNode* node) {
  auto* group = node ? dynamic_cast<CGroupAgent*>(node->Agent()) : nullptr;
  return group && group->MemberCount() > 0 ? group : nullptr;
}
// Null, lone units and empty groups come back unchanged; only a group with members is replaced by
// its first member.
CAgentNode* FrontAddress(CAgentNode* node) {
  CGroupAgent* group = GroupWithMembers(node);
  return group ? group->FirstMember()->Mailbox() : node;
}
int OrderType(const std::unique_ptr<CAgentMsg>& order) { return order ? order->type : 0; }
// The mailbox an order message aims at (its target, A, or its mailbox).
CAgentNode* OrderTarget(const CAgentMsg* order) {
  if (!order) return nullptr;
  switch (order->type) {
    case kMsgType27:
      return static_cast<const CMsgType27*>(order)->A();
    case kMsgType28:
      return static_cast<const CMsgType28*>(order)->Node();
    case kMsgGroupTask:
      return static_cast<const CGroupTaskMsg*>(order)->Target();
    case kMsgSubdue:
      return static_cast<const CSubdueMsg*>(order)->Target();
    default:
      return nullptr;
  }
}
// Compared as the unsigned 32-bit products they are.
bool BelowShare(int32_t part, int32_t whole, int32_t percent) {
  // The test is strict: 2 of 5 at 40 percent gives 200 < 200, which is false, while 1 of 5 gives
  // 100 < 200. A negative part turns into a huge number and so is not below a small share; a whole
  // of 0 with part 0 is not below either.
  return static_cast<uint32_t>(part * 100) < static_cast<uint32_t>(whole * percent);
}
}  // namespace

CGroupAgent::CGroupAgent() : formation(std::make_unique<CSpiralFormation>(this)) {
  SetState(1);
  SetPriority(1.0f);
}

CGroupAgent::~CGroupAgent() {
  // The members go after the group left its tree; they must still tell a
  // planner's records that they leave.
  int px = 0, py = 0, radius = 0;
  if (gl::PlannerPoint(this, px, py, radius))
    for (CAgent* member : Members())
      if (auto* unit = dynamic_cast<CUnitAgent*>(member)) unit->noticeOnLeave = 1;
  // The offering agent and the task are told while the group is still whole, before its formation
  // and lists are taken down.
  if (offeringAgent) gl::DropOffered(offeringAgent, this);
  if (currentTask) gl::RemoveGroup(currentTask, this);
  formation.reset();
  Listens().Clear();
  joining.clear();
}

float CGroupAgent::GetPriority() {
  // An offered task outranks the current one, so while an offer stands the group is valued by it:
  // priority 2.0 and weight 1.5 give 3.0.
  if (offeredTask) return offeredTask->priority * offeredTask->weight;
  if (currentTask) return currentTask->priority * currentTask->weight;
  return CAgent::GetPriority();
}

void CGroupAgent::GetExtent(int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) {
  // The box starts as the origin alone, so a group without slots yields a single point. Slot
  // offsets go in unscaled; GetSpread supplies the factor.
  x0 = x1 = originX;
  y0 = y1 = originY;
  if (!formation) return;
  for (const CFormation::Slot& s : formation->slots) {
    const int32_t x = originX + s.x, y = originY + s.y;
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
}

int CGroupAgent::GetSpread() const { return formation && formation->spread > 0 ? formation->spread : 1; }

bool CGroupAgent::GetMemberPlace(const CAgent* unit, int& x, int& y) const {
  size_t k = 0;
  for (const CAgent* m : Members()) {
    if (m == unit) {
      // The k-th member belongs to the k-th slot. A member beyond the end of the slot list is
      // placed at the origin.
      const bool listed = formation && k < formation->slots.size();
      x = originX + (listed ? formation->slots[k].x : 0);
      y = originY + (listed ? formation->slots[k].y : 0);
      return true;
    }
    ++k;
  }
  return false;
}

// ---- Adding and removing units ----

bool CGroupAgent::CanTakeUnit(CAgent* unit) {
  // More than a question: an empty group that says yes also takes on the spread, spell flag or
  // stance that suits the unit, so ask only when the unit is really to be added.
  const int category = gl::LinkedCategory(this, unit);
  if (MemberCount() > 0) return category != -1 && category == gl::LinkedCategory(this, FirstMember());
  if (category == 0) {
    spellUse = 1;
    if (gl::ClanMode(this) != 0) SetState(2);
  }
  // The spread is set before the unit joins, so the formation already has its width when the first
  // slot is handed out.
  if (category != 0 && category != -1) {
    formation->spread = static_cast<int8_t>(gl::CategoryFactor(category));
    formation->PlaceMembers();
  }
  return true;
}

bool CGroupAgent::CanTakeGroup(CAgent* group) {
  auto* other = dynamic_cast<CGroupAgent*>(group);
  const int theirs = other && other->FirstMember() ? gl::LinkedCategory(this, other->FirstMember()) : -1;
  if (MemberCount() > 0) {
    const int ours = gl::LinkedCategory(this, FirstMember());
    // Groups of category 0 do not merge into a group that has members, even when both sides are of
    // that category.
    return ours == theirs && ours != 0;
  }
  formation->spread = static_cast<int8_t>(gl::CategoryFactor(theirs));
  formation->PlaceMembers();
  return true;
}

bool CGroupAgent::AddUnitAgent(CAgent* unit) {
  if (!unit) return false;
  if (HasMember(unit)) return true;
  if (!CanTakeUnit(unit)) {
    // The refusal is noted on the group the unit is in now, not on this one, since that group is
    // the one that tried to join.
    if (auto* present = dynamic_cast<CGroupAgent*>(unit->Parent())) present->joinRefused = 1;
    return false;
  }
  // The third unit widens the formation by one. This happens before it joins, so the two present
  // members are sent apart first; RemoveMember takes the step back when three become two.
  if (MemberCount() == 2) {
    ++formation->spread;
    formation->PlaceMembers();
  }
  gl::ClearOrderKind(unit);
  // The first unit gives an empty group its stance and position; a stance of 0 becomes 1.
  if (MemberCount() == 0) {
    SetState(unit->State() != 0 ? unit->State() : 1);
    if (const CGameObject* o = gl::ObjectOf(unit)) {
      originX = targetX = o->x;
      originY = targetY = o->y;
    }
  }
  auto* former = dynamic_cast<CGroupAgent*>(unit->Parent());
  // A group that loses its last unit here is gone: the unit keeps no link
  // to it.
  if (former && former->MemberCount() <= 1) former = nullptr;
  // The old group may delete itself in this call, which is why the pointer to it was cleared above
  // if this was its last unit.
  if (unit->Parent()) unit->Parent()->RemoveMember(unit);
  CAgent::AddUnitAgent(unit);
  formation->AddMember(unit);
  unit->SetState(State());
  unit->Tick();
  // Membership is asked again because the unit has just run a tick and may have left. The link to
  // the former group is kept until DropSettledJoiners finds the unit settled.
  if (former && HasMember(unit)) {
    gl::SetFormerGroup(unit, former);
    joining.push_back(unit);
  }
  return true;
}

bool CGroupAgent::AddGroupAgent(CAgent* group) {
  auto* other = dynamic_cast<CGroupAgent*>(group);
  if (!other || other == this) return false;
  if (!CanTakeGroup(other)) {
    other->joinRefused = 1;
    return false;
  }
  // Built once up front, so that each unit is turned on this group's target before it changes
  // groups.
  std::unique_ptr<CAttackMsg> attack;
  if (CAgentNode* target = Target()) attack = std::make_unique<CAttackMsg>(FrontAddress(target), nullptr, 1, 0.0f);
  // The other group deletes itself once its last unit left: it is not
  // touched after that.
  const int count = other->MemberCount();
  for (int k = 0; k < count; ++k) {
    CAgent* unit = other->FirstMember();
    if (attack) unit->HandleMessage(*attack);
    // Worked out before the unit moves: with three units, the pass with k = 2 must end the loop
    // without asking the other group for anything. A refused unit also ends it, and the rest stay
    // where they are.
    const bool last = k == count - 1;
    if (!AddUnitAgent(unit) || last) break;
  }
  return true;
}

bool CGroupAgent::RemoveMember(CAgent* unit) {
  if (!HasMember(unit)) return true;
  // A waiting unit was counted as waiting and as moving, a displaced one as moving only, so each
  // is taken out of just the counts it was in.
  if (gl::IsWaiting(unit)) {
    --waitingCount;
    --movingCount;
  } else if (gl::IsDisplaced(unit)) {
    --movingCount;
  }
  gl::SetWaiting(unit, false);
  gl::SetDisplaced(unit, false);
  joining.remove(unit);
  // Must come before the unit leaves, because the formation still needs its slot and a member
  // count that includes it.
  formation->FillGap(unit);
  // The last member takes the leaving unit's rank.
  CAgent* last = Members().back();
  if (last != unit) SwapMembers(unit, last);
  CAgent::RemoveMember(unit);
  ReslotAll();
  // From here on the object is gone; the caller may use the returned value but not the group.
  if (MemberCount() == 0) {
    delete this;
    return true;
  }
  if (MemberCount() == 2) {
    if (formation->spread > 1) --formation->spread;
    formation->PlaceMembers();
  }
  if (currentTask) gl::CheckTask(currentTask);
  // A running path search may have been tied to the unit that left, so it is tied to the present
  // first member.
  if (formation->routeProbe) gl::SetProbeLink(formation->routeProbe.get(), FirstMember());
  return true;
}

void CGroupAgent::ReslotAll() {
  formation->Reset();
  // The count starts from the engaged units and AddMember adds one for each member; the next
  // Recount rebuilds it from the units' flags.
  movingCount = engagedCount;
  for (CAgent* unit : Members()) formation->AddMember(unit);
}

void CGroupAgent::DropSettledJoiners() {
  for (auto it = joining.begin(); it != joining.end();) {
    if (gl::IsSettled(*it)) {
      gl::SetFormerGroup(*it, nullptr);
      // Erasing returns the next position, so the loop steps forward only when the unit stays in
      // the list.
      it = joining.erase(it);
    } else {
      ++it;
    }
  }
}

// ---- Questions ----

bool CGroupAgent::IsHostile(CAgentNode* node) {
  // A group is judged by its first member, and this group by its own, so an empty group finds
  // nobody hostile.
  if (!node || !FirstMember()) return false;
  CAgentNode* asked = node;
  const bool group = GroupWithMembers(node) != nullptr;
  if (group) asked = FrontAddress(node);
  const int relation = gl::Relation(this, gl::ObjectOf(FirstMember()), gl::ObjectOf(asked));
  // Marks a node that is not tied to the present target: a unit outside the target group, or an
  // object without an agent that is not the target itself.
  bool exception = false;
  if (!group) {
    CAgent* agent = node->Agent();
    if (gl::IsUnitAgent(agent))
      exception = !agent->Parent() || agent->Parent()->Mailbox() != Target();
    else if (!agent)
      exception = node != Target();
  }
  // Outside clan mode, in a group mode other than 0 and 2, such bystanders are hostile only at
  // relation 3. With mode 1 and relation 2, a stray unit is left alone while a unit of the target
  // group still counts as hostile.
  if (exception && gl::ClanMode(this) == 0 && groupMode != 0 && groupMode != 2) return relation == 3;
  return relation == 2 || relation == 3;
}

bool CGroupAgent::IsMarching() {
  const bool route = !formation->routeBuffer.empty() && formation->routeIndex >= 0;
  if (!formation->routeProbe && !route) return false;
  if (formationComplete) return false;
  // Engaged units are left out on both sides. With threshold 60, five members and one engaged,
  // three waiting gives 200 < 240 and the march goes on; four waiting gives 300 and it counts as
  // halted. If fewer wait than are engaged, the unsigned test also says halted.
  return BelowShare(waitingCount - engagedCount, MemberCount() - engagedCount, threshold);
}

int CGroupAgent::CountWaiting() const {
  int n = 0;
  for (const CAgent* m : Members()) n += gl::IsWaiting(m) ? 1 : 0;
  return n;
}

// Uses the units' own flags rather than waitingCount. A group of fewer than two members is never
// held to be all waiting.
bool CGroupAgent::IsNotAllWaiting() { return !(MemberCount() >= 2 && CountWaiting() == MemberCount()); }

bool CGroupAgent::AllAtPlaces() {
  // A member without a world object fails the test, since its position can't be compared.
  const int spread = GetSpread();
  for (CAgent* unit : Members()) {
    if (gl::IsOutOfPlace(unit)) return false;
    const CGameObject* o = gl::ObjectOf(unit);
    if (!o || o->x != originX + spread * gl::SlotX(unit) || o->y != originY + spread * gl::SlotY(unit)) return false;
  }
  return true;
}

bool CGroupAgent::IsSingleEmptyHanded() {
  return MemberCount() == 1 && gl::CarriedItemValue(this, gl::ObjectOf(FirstMember())) == -1;
}

bool CGroupAgent::AnyMemberAttacking() {
  for (CAgent* unit : Members())
    if (gl::IsEngaged(unit) && gl::IsAttacking(unit)) return true;
  return false;
}

// ---- Orders from above ----

void CGroupAgent::GiveTarget(CAgent* unit) {
  CAgentNode* target = Target();
  if (!unit || !target) return;
  CAttackMsg attack(FrontAddress(target), nullptr, 1, 0.0f);
  unit->HandleMessage(attack);
}

void CGroupAgent::RecentreFormation() {
  CAgent* first = FirstMember();
  const CGameObject* o = gl::ObjectOf(first);
  if (!o) return;
  originX = o->x;
  originY = o->y;
  // The origin was just set to this very point, so the call plans nothing: it drops the route and
  // probe and makes the present place the target.
  formation->Place(originX, originY);
  for (CAgent* unit : Members()) gl::ClearWaypoints(unit);
}

void CGroupAgent::SetTask(CGroupTask* task) {
  // An order belongs to the task it came with, so a change of task drops it; setting the same task
  // again keeps it.
  if (task != currentTask && currentOrder) {
    if (MemberCount() > 2 && currentOrder->type == kMsgGroupTask && OrderTarget(currentOrder.get())) {
      ++formation->spread;
      formation->PlaceMembers();
    }
    currentOrder.reset();
  }
  currentTask = task;
  offeredTask = nullptr;
  for (CAgent* unit : Members()) gl::ClearUnitOrders(unit);
}

void CGroupAgent::SetMode(int32_t mode) {
  // Code 12 is stored as mode 2 and goes no further, while other modes also register the group
  // with its clan agent again.
  if (mode == 12) {
    groupMode = 2;
    return;
  }
  groupMode = mode;
  CAgent* clan = gl::ClanAgentOf(this);
  if (clan && clan != this) clan->AddGroupAgent(this);
}

// Only the target point is refreshed, and only for orders of types 27 and 28; the caller has to
// call Place to plan the route. If no cell is found, the old target stays.
void CGroupAgent::TargetApproachPoint() {
  const int type = OrderType(currentOrder);
  if (type != kMsgType27 && type != kMsgType28) return;
  CAgentNode* node = OrderTarget(currentOrder.get());
  int x = 0, y = 0;
  if (gl::ApproachCell(this, gl::ObjectOf(FirstMember()), gl::ObjectOf(node), 0, x, y)) {
    targetX = static_cast<int16_t>(x);
    targetY = static_cast<int16_t>(y);
  }
}

void CGroupAgent::SetState(int32_t stance) {
  // Values other than 1 and 2 fall back to 1, and a target that is not hostile forces 1 as well.
  if (stance != 1 && stance != 2) stance = 1;
  if (Target() && !IsHostile(Target())) stance = 1;
  if (stance == State()) return;
  stanceCopy = stance;
  // Has to be stored before MoveToTarget runs, since that method picks its way of approach by the
  // stance.
  CAgent::SetState(stance);
  for (CAgent* unit : Members()) gl::SetStanceChangePending(unit);
  if (CAgentNode* target = Target()) MoveToTarget(target);
}

// ---- Messages ----

uint8_t CGroupAgent::HandleMessage(CAgentMsg& m) {
  // Reports, place messages and attacks count only at first hand. Moves are also taken when
  // resent, because that is how the group learns that the target it listens to has moved.
  const bool fresh = m.resent == 0;
  switch (m.type) {
    case kMsgGone:
      OnGone(m);
      break;
    case kMsgUnitReport:
      if (fresh) OnUnitReport(m);
      break;
    case kMsgMove:
      OnMove(m);
      break;
    case kMsgType20:
      if (fresh) OnPlaceRequest(m);
      break;
    case kMsgType21:
      if (fresh) OnPlaceAnswer(m);
      break;
    case kMsgAttack:
      if (fresh) OnAttack(m);
      break;
    case kMsgType25:
      OnDropTarget();
      break;
    case kMsgType27:
      OnOrder27(m);
      break;
    case kMsgType28:
      OnOrder28(m);
      break;
    case kMsgType31:
      OnGroupReport31(m);
      break;
    case kMsgType32:
      OnGroupReport32(m);
      break;
    case kMsgType43:
      OnSpreadOut(m);
      break;
    case kMsgType44:
      OnSplitAt(m);
      break;
    case kMsgGroupTask:
      OnGroupTaskOrder(m);
      break;
    case kMsgSubdue:
      OnSubdueOrder(m);
      break;
    default:
      break;
  }
  return 1;
}

void CGroupAgent::MoveBy(int subCommand, int x, int y) {
  // Handled at once and not through the mailbox. Without a sender it can't pass for a clan order,
  // but like any direct move it drops the target and, if no order is held, the task.
  CMoveMsg move(subCommand, x, y, 0, nullptr, nullptr);
  OnMove(move);
}

void CGroupAgent::OnGone(CAgentMsg& m) {
  auto& gone = static_cast<CGoneMsg&>(m);
  if (gone.node && gone.node == Target()) OnDropTarget();
  ReslotAll();
  // The origin is read before OnMove shifts it to the first member, so a group whose leader has
  // strayed plans a way back to its old place.
  MoveBy(1, originX, originY);
}

void CGroupAgent::OnUnitReport(CAgentMsg& m) {
  switch (static_cast<CUnitReportMsg&>(m).code) {
    case 10:
      // The guard keeps the moving count from sinking below the waiting count, as waiting units
      // are part of it.
      if (waitingCount < movingCount) {
        settled = 1;
        --movingCount;
      }
      break;
    case 15:
      ++waitingCount;
      ++movingCount;
      break;
    case 17: {
      // With one waiting and one moving, waiting drops to 0 and moving follows to 0; if the counts
      // then match already, moving is left as it is.
      const int32_t was = waitingCount--;
      if (waitingCount < movingCount) --movingCount;
      if (was == 1 && waitingCount == 0 && reslotCount != 0 && AllPlacesHeld()) {
        reslotCount = 0;
        formation->ReslotAll();
      }
      break;
    }
    default:
      break;
  }
}

void CGroupAgent::OnMove(CAgentMsg& m) {
  auto& move = static_cast<CMoveMsg&>(m);
  if (move.resent) {
    farMark = 0;
    if (OrderType(currentOrder) == kMsgGroupTask) return;
    if (CAgentNode* target = Target()) {
      // News from the target leads to a new approach; news from anyone else is ignored while there
      // is a target.
      if (move.sender == target) MoveToTarget(target);
      return;
    }
    Listens().Remove(move.sender);
  }
  // A direct move takes the group out of its task unless it holds an order. The order handlers
  // rely on this and store their order before they call MoveBy.
  if (currentTask && !currentOrder) {
    gl::RemoveGroup(currentTask, this);
    currentTask = nullptr;
  }
  CAgent* clan = gl::ClanAgentOf(this);
  const bool fromClan = move.sender && clan && move.sender == clan->Mailbox();
  if (fromClan) clanOrdered = 1;
  OnDropTarget();
  // The march starts from where the first member really stands, not from the old origin, which may
  // lie ahead of it.
  RecentreFormation();
  if (const CGameObject* o = gl::ObjectOf(FirstMember())) {
    originX = o->x;
    originY = o->y;
  }
  settled = 1;
  if (fromClan) {
    orderedX = move.x;
    orderedY = move.y;
  }
  if (CAgent* first = FirstMember()) gl::SetLeaderReroute(first, true);
  // Sub-command 0 is relative: (3, -2) from origin (10, 10) leads to (13, 8). Others name the
  // point itself.
  if (move.subCommand != 0)
    formation->Place(move.x, move.y);
  else
    formation->Place(originX + move.x, originY + move.y);
}

void CGroupAgent::OnPlaceRequest(CAgentMsg& m) {
  CAgentNode* node = static_cast<CMsgType20&>(m).Node();
  CAgent* unit = node ? node->Agent() : nullptr;
  if (!unit || !HasMember(unit)) return;
  // Appends a fresh slot and sends the unit there. The raised reslotCount makes the next march
  // step deal all slots anew, and the decrement cancels the one AddMember put on the moving count.
  formation->AddMember(unit);
  ++reslotCount;
  --movingCount;
}

void CGroupAgent::OnPlaceAnswer(CAgentMsg& m) {
  CAgentNode* node = static_cast<CMsgType21&>(m).Node();
  if (node) node->PostMessage(std::make_unique<CMoveMsg>(2, originX, originY, 0, nullptr, Mailbox()));
}

void CGroupAgent::OnAttack(CAgentMsg& m) {
  auto& attack = static_cast<CAttackMsg&>(m);
  CAgentNode* target = attack.Target();
  if (!target) return;
  // An urgent attack is an order to act on; others are members' reports, which are turned into an
  // urgent one further down.
  if (attack.urgent) {
    if (CAgent* first = FirstMember()) gl::SetLeaderReroute(first, true);
    // Listening to the target is what brings its moves to OnMove as resent messages.
    Listens().Set(target);
    CAttackMsg order(FrontAddress(target), nullptr, 1, attack.priority);
    for (CAgent* unit : Members()) unit->HandleMessage(order);
    // Members always get the target, but the group marches only with a task or an order other than
    // a group task. Otherwise they fight from where they stand.
    if ((currentOrder && currentOrder->type != kMsgGroupTask) || currentTask) {
      // MoveToTarget reuses a stored approach point for buildings, so it is cleared here to have
      // one worked out for this target.
      if (!target->Agent()) approachX = approachY = 0;
      MoveToTarget(target);
    }
    return;
  }
  // A member reports an attacker: aim at its group.
  CAgentNode* aim = target;
  CAgent* agent = target->Agent();
  if (gl::IsUnitAgent(agent) && agent->Parent() && agent->Parent()->Mailbox())
    aim = agent->Parent()->Mailbox();
  else
    farMark = 0;
  if (currentTask && gl::TaskTarget(currentTask) == aim) return;
  auto order = std::make_unique<CAttackMsg>(aim, nullptr, 1, 0.0f);
  // A group that has a target or is on the march is not diverted by a report; it can still pass it
  // on below.
  if (!Target() && !IsMarching()) OnAttack(*order);
  if (gl::ClanMode(this) != 0 && OrderType(currentOrder) != kMsgGroupTask && groupMode != 2) {
    CAgent* clan = gl::ClanAgentOf(this);
    if (!clan || clan == this || !clan->Mailbox()) return;
    // The same message goes on to the clan agent, now with this group as sender and a bid: the
    // task's priority times weight, or 3.0 without a task.
    order->sender = Mailbox();
    order->priority = currentTask ? currentTask->priority * currentTask->weight : 3.0f;
    clan->Mailbox()->PostMessage(std::move(order));
  }
}

void CGroupAgent::OnDropTarget() {
  CAgentNode* target = Target();
  if (!target) return;
  CMsgType25 drop(nullptr, Mailbox());
  // The members are told while the target is still set; afterwards the group stops listening to
  // it.
  for (CAgent* unit : Members()) unit->HandleMessage(drop);
  Listens().Remove(target);
  if (CAgent* first = FirstMember()) gl::SetLeaderReroute(first, true);
}

void CGroupAgent::OnOrder27(CAgentMsg& m) {
  // One order at a time: a second one is ignored until the first is finished or dropped.
  if (currentOrder) return;
  auto& order = static_cast<CMsgType27&>(m);
  int x = -1, y = -1;
  const bool found = gl::ApproachCell(this, gl::ObjectOf(FirstMember()), gl::ObjectOf(order.A()), 1, x, y);
  // The cell is written into the message before it is cloned, so OnGroupReport32 can later read it
  // from the stored order; -1, -1 stands for no cell found.
  order.field1 = x;
  order.field2 = y;
  currentOrder = order.Clone();
  // Without an approach cell there is nowhere to go yet.
  if (found) MoveBy(1, x, y);
}

void CGroupAgent::OnOrder28(CAgentMsg& m) {
  if (currentOrder) return;
  auto& order = static_cast<CMsgType28&>(m);
  int x = -1, y = -1;
  const bool found = gl::ApproachCell(this, gl::ObjectOf(FirstMember()), gl::ObjectOf(order.Node()), 1, x, y);
  order.field1 = x;
  order.field2 = y;
  currentOrder = order.Clone();
  if (found) MoveBy(1, x, y);
}

void CGroupAgent::OnGroupReport31(CAgentMsg& m) {
  // The order is cleared before the parent hears of it, so a repeated report finds none and is not
  // passed on twice.
  if (!currentOrder) return;
  currentOrder.reset();
  m.sender = Mailbox();
  if (Parent()) Parent()->HandleMessage(m);
}

void CGroupAgent::OnGroupReport32(CAgentMsg& m) {
  if (!currentOrder) return;
  int32_t x = originX, y = originY;
  if (currentOrder->type == kMsgType27) {
    x = static_cast<CMsgType27&>(*currentOrder).field1;
    y = static_cast<CMsgType27&>(*currentOrder).field2;
  } else if (currentOrder->type == kMsgType28) {
    x = static_cast<CMsgType28&>(*currentOrder).field1;
    y = static_cast<CMsgType28&>(*currentOrder).field2;
  }
  // The group takes the order's approach cell as its origin before it reports; for other order
  // types the origin stays as it is.
  originX = static_cast<int16_t>(x);
  originY = static_cast<int16_t>(y);
  OnGroupReport31(m);
}

void CGroupAgent::OnSpreadOut(CAgentMsg& m) {
  // Leaves at least one free cell between units. The order stored below replaces any held before,
  // and StepOrder splits the group once everyone is in place.
  if (formation->spread < 2) {
    ++formation->spread;
    formation->PlaceMembers();
  }
  currentOrder = m.Clone();
}

void CGroupAgent::OnSplitAt(CAgentMsg& m) {
  auto& split = static_cast<CMsgType44&>(m);
  CAgent* unit = split.Node() ? split.Node()->Agent() : nullptr;
  if (MemberCount() < 2 || !unit || !HasMember(unit)) return;
  if (CGroupAgent* group = SplitOff(unit)) {
    // The unit walks out to the point, where its new group stays.
    group->originX = group->targetX = static_cast<int16_t>(split.valueA);
    group->originY = group->targetY = static_cast<int16_t>(split.valueB);
  }
}

void CGroupAgent::OnGroupTaskOrder(CAgentMsg& m) {
  SetMode(12);
  if (currentOrder) return;
  auto& order = static_cast<CGroupTaskMsg&>(m);
  currentOrder = order.Clone();
  int x = order.x, y = order.y;
  // With a target, the order's own point gives way to an approach cell. If there is none, the
  // order is kept but no march starts.
  if (order.Target() && !gl::ApproachCell(this, gl::ObjectOf(FirstMember()), gl::ObjectOf(order.Target()), 0, x, y))
    return;
  MoveBy(1, x, y);
}

void CGroupAgent::OnSubdueOrder(CAgentMsg& m) {
  if (currentOrder) return;
  auto& order = static_cast<CSubdueMsg&>(m);
  currentOrder = order.Clone();
  int x = 0, y = 0;
  // Without a cell the order is still held, and StepOrder looks for a way again while no route is
  // planned.
  if (order.Target() && gl::ApproachCell(this, gl::ObjectOf(FirstMember()), gl::ObjectOf(order.Target()), 1, x, y))
    MoveBy(1, x, y);
}

CGroupAgent* CGroupAgent::SplitOff(CAgent* unit) {
  CAgent* clan = gl::ClanAgentOf(this);
  if (!clan || clan == this) return nullptr;
  auto* group = new CGroupAgent();
  // The clan must accept the new group before the unit changes over, so a refusal only deletes an
  // empty group and the unit stays here.
  clan->AddGroupAgent(group);
  if (!group->Parent()) {
    delete group;
    return nullptr;
  }
  group->AddUnitAgent(unit);
  return group;
}

void CGroupAgent::ReportToParent() {
  if (!Parent()) return;
  CUnitReportMsg report(0, Mailbox());
  Parent()->HandleMessage(report);
}

// ---- The tick ----

void CGroupAgent::Update() {
  CAgentNode* target = Target();
  if (gl::ClanMode(this) != 0 && target && !IsHostile(target)) MoveBy(1, originX, originY);
  // Read again because the move above drops a target that is no longer hostile.
  target = Target();
  if (target && !IsHostile(target) && State() != 1) SetState(1);
  if (currentTask && !currentOrder) {
    // Runs only on the change from another mode to 0, when a task takes over from an order or from
    // idleness.
    if (groupMode != 0 && Target()) MoveToTarget(Target());
    groupMode = 0;
  } else {
    groupMode = 2;
  }
  // The counts must be fresh before StepOrder and the formation, as both decide by them whether
  // the group is marching or ready.
  Recount();
  FollowTaskTarget();
  DropSettledJoiners();
  StepOrder();
  if (waitingCount < 0) waitingCount = 0;
  CheckRecentre();
  formation->Update();
}

void CGroupAgent::Recount() {
  movingCount = waitingCount = engagedCount = 0;
  stance1Engaged = 0;
  for (CAgent* unit : Members()) {
    const bool engaged = gl::IsEngaged(unit);
    if (engaged) {
      ++engagedCount;
      if (unit->State() == 1) stance1Engaged = 1;
    }
    // A unit still searching for its own route counts as waiting too, and waiting units are part
    // of the moving count.
    if (gl::IsWaiting(unit) || gl::HasRouteProbe(unit)) {
      ++waitingCount;
      ++movingCount;
    }
    if (gl::IsDisplaced(unit) && !engaged && !gl::IsReady(unit)) ++movingCount;
  }
}

void CGroupAgent::FollowTaskTarget() {
  if (gl::ClanMode(this) == 0 && (groupMode == 1 || groupMode == 2)) return;
  // A new approach now would disturb a running search or a held order, so the task's target has to
  // wait.
  if (formation->routeProbe || currentOrder || !currentTask) return;
  CAgentNode* aim = gl::TaskTarget(currentTask);
  if (aim && aim != Target()) {
    CAttackMsg attack(aim, nullptr, 1, 0.0f);
    OnAttack(attack);
  } else if (CAgentNode* target = Target()) {
    MoveToTarget(target);
  }
}

void CGroupAgent::StepOrder() {
  const int type = OrderType(currentOrder);
  // These orders go on only once the march has ended; until then the group just walks.
  if (!IsMarching()) {
    if (type == kMsgType27 || type == kMsgType28) {
      if (MemberCount() > 1) {
        ReportToParent();  // the order agent splits the group
        return;
      }
      CAgent* unit = FirstMember();
      if (!unit || gl::IsOutOfPlace(unit)) return;
      // The order is handed down to the single unit. Under type 28, a unit that holds no order
      // kind is taken to be done, and the parent is told.
      if (gl::OrderKind(unit) != 0 || type == kMsgType27) {
        if (gl::OrderKind(unit) != 28) {
          if (std::unique_ptr<CAgentMsg> copy = currentOrder->Clone()) {
            copy->sender = Mailbox();
            unit->Mailbox()->PostMessage(std::move(copy));
          }
        }
        TargetApproachPoint();
      } else {
        CMsgType31 done;
        OnGroupReport31(done);
      }
      return;
    }
    if (type == kMsgType43) {
      if (AllAtPlaces()) {
        while (MemberCount() > 1) {
          // Units go from the back, so the first member keeps this group: four members end as this
          // group and three new ones. A refused split ends the loop.
          if (!SplitOff(Members().back())) break;
          joinRefused = 0;
        }
        if (formation->spread > 1) --formation->spread;
        formation->PlaceMembers();
        currentOrder.reset();
      }
      return;
    }
  }
  const bool holdsRoute = formation->routeIndex != -1;
  if (type == kMsgSubdue && !formation->routeProbe && !holdsRoute) {
    int x = 0, y = 0;
    gl::ApproachCell(this, gl::ObjectOf(FirstMember()), gl::ObjectOf(OrderTarget(currentOrder.get())), 1, x, y);
    if (MemberCount() > 1) {
      ReportToParent();
      return;
    }
    // On the approach cell the unit itself gets the order; anywhere else the group plans a march
    // there first.
    if (originX == x && originY == y) {
      if (std::unique_ptr<CAgentMsg> copy = currentOrder->Clone()) {
        copy->sender = Mailbox();
        FirstMember()->Mailbox()->PostMessage(std::move(copy));
      }
      return;
    }
    formation->Place(x, y);
  }
  // The group has reached its target point and still has a target, so it looks for an approach
  // cell again in case the aim has shifted.
  if (type == kMsgGroupTask && Target() && !holdsRoute && originX == targetX && originY == targetY) {
    int x = 0, y = 0;
    if (gl::ApproachCell(this, gl::ObjectOf(FirstMember()), gl::ObjectOf(OrderTarget(currentOrder.get())), 0, x, y))
      formation->Place(x, y);
  }
  // Only a group without a route looks for enemies on its own, and one with a task only while a
  // group task or subdue order is held.
  if (formation->routeIndex == -1 && (!currentTask || type == kMsgGroupTask || type == kMsgSubdue)) SearchEnemies();
}

void CGroupAgent::SearchEnemies() {
  // Spaces the scans out: from 10, ten calls return early and the eleventh scans.
  if (--searchCountdown >= 0) return;
  CGameObject* lead = gl::ObjectOf(FirstMember());
  if (!lead) return;
  const int sight = gl::SightValue(lead);
  // A target farther off than four times the leader's sight is given up before a new one is
  // sought.
  if (CAgentNode* target = Target();
      target && !gl::IsInReach(this, lead, gl::ObjectOf(FrontAddress(target)), 4 * sight))
    OnDropTarget();
  searchCountdown = 10;
  constexpr int64_t kFar = std::numeric_limits<int32_t>::max();
  int64_t d1 = kFar, d2 = kFar;
  // Where a participant stands: its group's origin for a group or a
  // group's unit, else its object's position.
  auto where = [](CAgentNode* node, int& x, int& y) {
    CAgent* agent = node ? node->Agent() : nullptr;
    auto* group = dynamic_cast<CGroupAgent*>(agent);
    if (!group && agent) group = dynamic_cast<CGroupAgent*>(agent->Parent());
    if (group) {
      x = group->originX;
      y = group->originY;
      return true;
    }
    const CGameObject* o = gl::ObjectOf(node);
    if (!o) return false;
    x = o->x;
    y = o->y;
    return true;
  };
  auto weighty = [&](CAgentNode* node) {
    return (node && node->Agent()) || gl::InCategoryMask4(this, gl::ObjectOf(FrontAddress(node)));
  };
  // The present target sets the distance a newcomer has to beat, in the class it belongs to.
  if (CAgentNode* target = Target()) {
    int x = 0, y = 0;
    if (where(target, x, y)) {
      const int64_t d = std::abs(x - originX) + std::abs(y - originY);
      const CGameObject* o = gl::ObjectOf(target);
      if (weighty(target))
        d1 = d;
      else if (!o || !IsBuildingType(o->type))
        d2 = d;
    }
  }
  CAgentNode* best = nullptr;
  for (CGameObject* candidate : gl::CollectObjects(this, originX, originY, sight / 3, lead->clan)) {
    CAgentNode* node = candidate ? candidate->mailbox.get() : nullptr;
    if (!node || !IsHostile(node) || gl::FallbackExcluded(node)) continue;
    int x = 0, y = 0;
    if (!where(node, x, y)) continue;
    const int64_t e = std::abs(x - originX) + std::abs(y - originY);
    if (weighty(node) && e < d1) {
      best = node;
      d1 = e;
      // Once a weighty candidate is found, no distance is below 0, so lighter ones are shut out.
      // Without a target, a light one at 4 gives way to a weighty one at 9, and a later light one
      // at 2 changes nothing.
      d2 = 0;
    } else if (!IsBuildingType(candidate->type) && e < d2) {
      best = node;
      d2 = e;
    }
  }
  if (best && best != Target()) {
    CAttackMsg attack(best, nullptr, 1, 0.0f);
    OnAttack(attack);
  }
}

void CGroupAgent::CheckRecentre() {
  CAgentNode* target = Target();
  CGameObject* lead = gl::ObjectOf(FirstMember());
  if (!target || !lead) return;
  CGameObject* aim = gl::ObjectOf(FrontAddress(target));
  int ax = 0, ay = 0;
  if (!gl::FindApproachPoint(this, lead, aim, ax, ay)) return;
  // The target is near but its approach point is no longer the planned one, so the march is halted
  // at the first member.
  if (gl::IsInReach(this, lead, aim, 4 * gl::SightValue(lead)) && targetX != ax && targetY != ay) RecentreFormation();
}

// ---- Marching on a target ----

void CGroupAgent::FarMarkTest(int64_t d2, int64_t ring2) {
  // Once set, the mark stays until other code clears it. With a ring of 10, an offset of (6, 8)
  // gives 100 against 100 and sets it.
  if (farMark || d2 < ring2) return;
  farMark = 1;
}

void CGroupAgent::MoveToTarget(CAgentNode* target) {
  CAgent* first = FirstMember();
  CGameObject* lead = gl::ObjectOf(first);
  CGameObject* o = gl::ObjectOf(FrontAddress(target));
  if (!target || !lead || !o) return;
  if (targetX == -1) targetX = originX;
  if (targetY == -1) targetY = originY;
  const int64_t ring = gl::SightValue(o) / 2 - 20;
  const int64_t ring2 = ring * ring;
  // Under a group task order StepOrder plans the way, and outside clan mode a group without a task
  // doesn't march on targets.
  if (OrderType(currentOrder) == kMsgGroupTask) return;
  if (gl::ClanMode(this) == 0 && !currentTask) return;
  const int margin = 4 * gl::SightValue(lead);
  const bool large = gl::FootprintOf(this, lead) > 1;
  const bool mobile = IsBoatType(o->type) || (IsBuildingType(o->type) && gl::IsMobileType(o->type));
  const bool building = IsBuildingType(o->type) && !mobile;
  int ax = 0, ay = 0;
  if (building) {
    // A building stays put, so its approach point is worked out once and reused; (0, 0) means none
    // is stored yet.
    if (approachX != 0 || approachY != 0) {
      ax = approachX;
      ay = approachY;
    } else {
      gl::FindApproachPoint(this, lead, o, ax, ay);
      approachX = ax;
      approachY = ay;
      if (State() == 2) farMark = 0;
    }
  } else if (mobile) {
    ax = o->x;
    ay = o->y;
    const bool inReach = gl::IsInReach(this, lead, o, margin);
    // For a mobile target these fields hold its last known position. If it hasn't moved, a route
    // is planned only when it is out of reach and the group isn't marching.
    if (ax == approachX && ay == approachY) {
      if (inReach || IsMarching()) return;
      formation->Place(ax, ay);
      return;
    }
    if (!inReach) formation->Place(ax, ay);
    approachX = ax;
    approachY = ay;
    farMark = 0;
  } else {
    gl::FindApproachPoint(this, lead, o, ax, ay);
  }
  auto reduce = [large](int64_t& v) {
    // For a large unit a positive difference of one cell counts as none: 1 becomes 0, while -1
    // stays.
    if (v > 0 && large) --v;
  };
  int px = 0, py = 0, radius = 0;
  const bool planner = gl::PlannerPoint(this, px, py, radius);
  auto pull = [&]() {
    const int64_t dx = ax - px, dy = ay - py, r = radius + 2;
    // The goal is drawn in only beyond the planner's radius plus 2. With radius 8, (6, 8) from its
    // point gives 100 against 100 and is left alone.
    if (dx * dx + dy * dy > r * r) PullToward(ax, ay, px, py);
  };
  int64_t deltaX = placementX - ax, deltaY = placementY - ay;
  if (State() == 2) {
    int64_t lx = 0, ly = 0;
    if (planner) {
      pull();
      lx = originX - ax;
      ly = originY - ay;
      reduce(lx);
      reduce(ly);
    } else {
      lx = originX - ax;
      ly = originY - ay;
    }
    // In stance 2 being in reach is enough: the group stops. Otherwise it plans anew only if the
    // goal differs from the last placement.
    if (gl::IsInReach(this, lead, o, margin)) {
      RecentreFormation();
    } else if (deltaX == 0 && deltaY == 0) {
      FarMarkTest(lx * lx + ly * ly, ring2);
    } else {
      formation->Place(ax, ay);
    }
    return;
  }
  if (building || mobile) {
    if (planner) {
      pull();
      deltaX = targetX - ax;
      deltaY = targetY - ay;
      reduce(deltaX);
      reduce(deltaY);
    }
    // Place clears the leader's reroute flag, so the route isn't planned again each tick while the
    // goal differs; dropping or taking a target sets the flag again.
    if ((deltaX != 0 || deltaY != 0) && gl::LeaderReroute(first))
      formation->Place(ax, ay);
    else
      FarMarkTest(deltaX * deltaX + deltaY * deltaY, ring2);
    return;
  }
  reduce(deltaX);
  reduce(deltaY);
  int64_t lx = 0, ly = 0;
  if (planner) {
    pull();
    lx = targetX - ax;
    ly = targetY - ay;
    reduce(lx);
    reduce(ly);
  }
  if (deltaX == 0 && deltaY == 0 && ((lx == 0 && ly == 0) || !gl::LeaderReroute(first))) {
    // Goal unchanged, and the leader is at the origin or the march is still on, so the present
    // plan stands.
    if ((originX == lead->x && originY == lead->y) || IsMarching()) {
      FarMarkTest(lx * lx + ly * ly, ring2);
      return;
    }
  }
  // The new route has to begin at the leader's real position, which may differ from the origin.
  originX = lead->x;
  originY = lead->y;
  formation->Place(ax, ay);
}

void CGroupAgent::PullToward(int& ax, int& ay, int hx, int hy) {
  CAgentNode* target = Target();
  float d = 0.0f;
  if (farMark && target && !target->Agent()) {
    d = static_cast<float>(gl::SightValue(gl::ObjectOf(target)) / 2);
  } else {
    d = static_cast<float>(gl::SightValue(gl::ObjectOf(FirstMember())) / 2 - 15);
    farMark = 0;
  }
  const int k = ay == hy ? 0 : (ax - hx) / (ay - hy);
  // Splits a pull of length d along the whole-number slope k. From (30, 10) toward (0, 0) with d =
  // 10, k is 3, s about 3.16 and the x step about 9.49, which gives (20, 6) after truncation.
  const float s = d / std::sqrt(static_cast<float>(k * k + 1));
  const float stepX = static_cast<float>(std::abs(k)) * s;
  if (ax > hx)
    ax = static_cast<int>(static_cast<float>(ax) - stepX);
  else if (ax < hx)
    ax = static_cast<int>(static_cast<float>(ax) + stepX);
  if (ay > hy)
    ay = static_cast<int>(static_cast<float>(ay) - s);
  else if (ay < hy)
    ay = static_cast<int>(static_cast<float>(ay) + s);
}

// ---- The formation's questions ----

bool CGroupAgent::IsReadyToAdvance() {
  if (formationComplete) {
    formationComplete = 0;
    // A formation found complete earlier is tested again, since units or obstacles may have moved;
    // the call sets the flag anew if it still holds.
    AllPlacesHeld();
  }
  // When a stance 1 member is fighting, the others move up without waiting for the formation.
  if (settled && stance1Engaged) return true;
  const int32_t members = MemberCount();
  if (settled && movingCount == waitingCount && !formationComplete) {
    threshold = gl::ClanMode(this) != 0 ? 60 : 70;
    // With threshold 60 and five members, none engaged, two waiting gives 200 < 300 and a step;
    // three gives 300 and the places decide. If they are all held, the call marks the formation
    // complete and the step is put off.
    return BelowShare(waitingCount - engagedCount, members - engagedCount, threshold) || !AllPlacesHeld();
  }
  if (!formationComplete) return false;
  // A complete formation moves on only when under 40 percent wait, so with five members at most
  // one.
  if (BelowShare(waitingCount - engagedCount, members - engagedCount, 40)) {
    formationComplete = 0;
    settled = 1;
    return true;
  }
  return false;
}

bool CGroupAgent::AllPlacesHeld() {
  // With slots still to be dealt or nobody waiting, the places say nothing yet.
  if (reslotCount != 0 || waitingCount <= 0) return false;
  const int spread = GetSpread();
  const bool large = gl::FootprintOf(this, gl::ObjectOf(FirstMember())) > 1;
  auto heldByUs = [this](int x, int y) {
    const CGameObject* o = gl::ObjectAt(this, x, y);
    // An empty cell counts as held; only a foreign object or one of type 60 and above blocks the
    // answer.
    if (!o) return true;
    const CAgent* agent = o->mailbox ? o->mailbox->Agent() : nullptr;
    return o->type < 60 && agent && agent->Parent() == this;
  };
  for (const CFormation::Slot& s : formation->slots) {
    const int x = originX + spread * s.x, y = originY + spread * s.y;
    if (!heldByUs(x, y)) return false;
    // A large unit covers two by two cells, so the three neighbours of its slot are tested as
    // well.
    if (large && (!heldByUs(x + 1, y) || !heldByUs(x + 1, y + 1) || !heldByUs(x, y + 1))) return false;
  }
  formationComplete = 1;
  return true;
}

// ---- State ----

void CGroupAgent::WalkState(IStateVisitor& v) const {
  CAgent::WalkState(v);
  v.BeginGroup("group");
  v.I32("stance", State());
  v.I16("originX", originX);
  v.I16("originY", originY);
  v.I16("targetX", targetX);
  v.I16("targetY", targetY);
  v.I32("placementX", placementX);
  v.I32("placementY", placementY);
  v.I32("orderedX", orderedX);
  v.I32("orderedY", orderedY);
  v.I32("moving", movingCount);
  v.I32("waiting", waitingCount);
  v.I32("engaged", engagedCount);
  v.I32("reslot", reslotCount);
  v.I32("threshold", threshold);
  v.I32("mode", groupMode);
  v.I32("search", searchCountdown);
  v.U8("settled", settled);
  v.U8("farMark", farMark);
  v.U8("complete", formationComplete);
  // The order goes in as its type alone, 0 for none.
  v.I32("order", currentOrder ? currentOrder->type : 0);
  v.U8("joinRefused", joinRefused);
  v.U8("spellUse", spellUse);
  v.U8("stance1Engaged", stance1Engaged);
  v.I32("approachX", approachX);
  v.I32("approachY", approachY);
  if (formation) formation->WalkState(v);
  v.EndGroup();
}
