// The unit agent: construction, the agent operations, the waypoint queue and
// the handlers of every message a unit hears.
#include "behaviour/UnitAgent.h"

#include <cstdlib>

#include "ai/WorldAccess.h"
#include "behaviour/AgentMessages.h"
#include "behaviour/AgentNode.h"
#include "behaviour/OrderMsg.h"
#include "behaviour/UnitAgentSeams.h"
#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "world/GameMap.h"
#include "world/GameObject.h"
#include "world/StateWalk.h"

using namespace unitseam;

namespace {
CGameObject* ObjectOf(CAgentNode* node) { return node ? node->Owner() : nullptr; }

// The slot the unit fights with: 2 for a throwing weapon in hand (or shown,
// when it holds nothing), 1 for anything else. An item's code says nothing
// of its kind: a sword may well have code 2.
int GearStance(const CGameObject* o) {
  const CTypeTable* types = TypeTable_Instance();
  if (!o || !types || o->type > 59) return 1;
  const int item = o->carriedItem > 0 ? o->carriedItem : o->shownGear;
  return item > 0 && types->GetItemCategory(item) == typedb::kArmeJet ? 2 : 1;
}
}  // namespace

// Uses the base SetState: the unit's own override would also select a gear slot, and would do
// nothing while the unit is busy animating.
CUnitAgent::CUnitAgent(CGameObject* object) {
  InitWithNode(object ? object->mailbox.get() : nullptr);
  CAgent::SetState(GearStance(object));
}

// Stance 0 can only be set through the base class, because the override turns anything but 1 and 2
// into 1.
CUnitAgent::CUnitAgent(CAgentNode* node) {
  InitWithNode(node);
  CAgent::SetState(0);
  wantedStance = 1;
}

CUnitAgent::~CUnitAgent() {
  CAgentNode* node = Mailbox();
  // Asked while the unit is still in its tree.
  const bool notice = noticeOnLeave || ClanHasPlanner(GetRoot());
  // Leaves the group while still whole: the group reads the unit's bytes.
  if (Parent()) Parent()->RemoveMember(this);
  // Also detaches the mailbox from the hub the unit was attached to.
  ClearWaypoints();
  ReleaseRouteProbe();
  routeBuffer.clear();
  // Unbound before the notice: the record may file its unit again, and a
  // unit with an agent is filed nowhere.
  if (node && node->Agent() == this) node->BindAgent(nullptr);
  if (notice && node && node->Fallback()) {
    CMsgType39 leaving;
    node->Fallback()->HandleFallbackMessage(leaving);
  }
  Listens().Clear();
}

// ---- agent operations

std::vector<CAgentNode*> CUnitAgent::GetGroupMailboxes() {
  std::vector<CAgentNode*> nodes;
  if (!Group()) return nodes;
  for (CAgent* member : Group()->Members()) nodes.push_back(member->Mailbox());  // member order
  return nodes;
}

void CUnitAgent::GetExtent(int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) {
  if (Group())
    Group()->GetExtent(x0, y0, x1, y1);
  else
    CAgent::GetExtent(x0, y0, x1, y1);
}

// Both units must have the same linked category. Only a mismatch marks the group as having
// refused; a non-unit or an unusable category just returns false.
bool CUnitAgent::CanTakeUnit(CAgent* unit) {
  auto* other = dynamic_cast<CUnitAgent*>(unit);
  if (!other) return false;
  CWorldAccess* world = GetWorld();
  auto category = [world](const CUnitAgent* u) {
    const CGameObject* o = u->Object();
    return o ? LinkedCategory(CreatureTag(world, o->type)) : -1;
  };
  const int theirs = category(other);
  // Rejected before the comparison, or two units without an object would match on -1.
  if (theirs == 0 || theirs == -1) return false;
  if (category(this) == theirs) return true;
  SetGroupJoinRefused(Group());
  return false;
}

// A unit without a group first founds one and joins it. That group remains even when the other
// unit is then refused.
bool CUnitAgent::AddUnitAgent(CAgent* unit) {
  if (!Group()) {
    CAgent* group = NewGroup();
    if (!group) return false;
    group->AddUnitAgent(this);
  }
  if (!CanTakeUnit(unit)) {
    SetGroupJoinRefused(Group());
    return false;
  }
  Group()->AddUnitAgent(unit);
  return true;
}

// Does nothing during orders 27 and 28 or while the unit is animating, so a caller cannot count on
// the new stance. Any value but 1 or 2 becomes 1, and a change of stance ends the current
// engagement.
void CUnitAgent::SetState(int32_t stance) {
  if (orderKind == 27 || orderKind == 28) return;
  CWorldAccess* world = GetWorld();
  if (IsBusyAnimating(world, Object())) return;
  if (stance != 1 && stance != 2) stance = 1;
  engaged = attacking = 0;
  CAgent::SetState(stance);
  wantedStance = stance;
  SelectGearSlot(world, Object(), stance, 0);
}

void CUnitAgent::WalkState(IStateVisitor& v) const {
  CAgent::WalkState(v);
  v.BeginGroup("unit");
  v.I32("waitCountdown", waitCountdown);
  v.I32("engageDelay", engageDelay);
  v.U8("moving", moving);
  v.U8("farStep", farStep);
  v.I32("wantedStance", wantedStance);
  v.I16("routeIndex", routeIndex);
  v.Bytes("route", routeBuffer);
  v.U8("leaderReroute", leaderReroute);
  v.U8("suspended", suspended);
  v.U8("stanceChangePending", stanceChangePending);
  v.I16("chosenSpell", chosenSpell);
  v.U8("attacking", attacking);
  v.U8("engaged", engaged);
  // Only the presence of a probe is recorded, not its contents.
  v.U8("probe", routeProbe ? 1 : 0);
  v.I32("stepGoalX", stepGoalX);
  v.I32("stepGoalY", stepGoalY);
  v.I32("orderKind", orderKind);
  WalkMailbox(v, "order27Target", order27Target.Get());
  WalkMailbox(v, "order28Link", order28Link.Get());
  const CAgent* former = formerGroup.Get();
  WalkMailbox(v, "formerGroup", former ? former->Mailbox() : nullptr);
  v.U8("waiting", waiting);
  v.U8("ready", ready);
  v.U8("displaced", displaced);
  v.U8("gaveUp", gaveUp);
  v.I32("followedX", followedX);
  v.I32("followedY", followedY);
  v.I32("lastMessageType", lastMessageType);
  v.I32("slotX", slotX);
  v.I32("slotY", slotY);
  v.BeginList("waypoints");
  for (const auto& w : waypoints_) {
    v.BeginGroup("");
    v.I16("x", w->x);
    v.I16("y", w->y);
    v.EndGroup();
  }
  v.EndList();
  v.EndGroup();
}

// ---- position, group and formation

CGameObject* CUnitAgent::Object() const { return Mailbox() ? Mailbox()->Owner() : nullptr; }

// Gives (0, 0) when the unit has no object, which a caller cannot tell from a real position there.
void CUnitAgent::GetPosition(int& x, int& y) const {
  const CGameObject* o = Object();
  x = o ? o->x : 0;
  y = o ? o->y : 0;
}

// The root is fetched before the unit changes group, while it still stands in its old tree. If the
// unit is its own root, the new group is put under no parent here.
void CUnitAgent::StartNewGroup(int x, int y) {
  CAgent* group = NewGroup();
  if (!group) return;
  CAgent* root = GetRoot();
  if (root && root != this) root->AddGroupAgent(group);
  group->AddUnitAgent(this);
  SetGroupOrigin(group, x, y);
}

// The report lives on the stack and the group handles it before this returns, unlike a posted
// message. Flags the group may read must therefore be right before the call.
void CUnitAgent::ReportToGroup(uint8_t code) {
  if (!Group()) return;
  CUnitReportMsg report(code);
  Group()->HandleMessage(report);
}

// The attachment goes with the queue: a caller that empties the queue also leaves the hub.
void CUnitAgent::ClearWaypoints() {
  waypoints_.clear();
  Detach();
}

void CUnitAgent::Detach() {
  if (CAgentNode* hub = AttachedTo()) hub->DetachNode(Mailbox());
  SetAttachedTo(nullptr);
}

void CUnitAgent::AttachTo(CAgentNode* node) {
  if (node && Mailbox()) node->AttachNode(Mailbox());
}

// An empty queue counts as having arrived.
bool CUnitAgent::IsAtFirstWaypoint() const {
  if (waypoints_.empty()) return true;
  int x = 0, y = 0;
  GetPosition(x, y);
  return waypoints_.front()->x == x && waypoints_.front()->y == y;
}

// Drops every leading waypoint at the unit's position and tells whether any remain. At (5, 5) with
// (5, 5), (5, 5), (7, 5) queued, only (7, 5) is left and the result is true.
bool CUnitAgent::PopReachedWaypoints() {
  int x = 0, y = 0;
  GetPosition(x, y);
  while (!waypoints_.empty() && waypoints_.front()->x == x && waypoints_.front()->y == y) waypoints_.pop_front();
  return !waypoints_.empty();
}

// Waypoints are kept as move messages with absolute coordinates and the sender of the order they
// came from.
void CUnitAgent::AppendWaypoint(int x, int y, CAgentNode* from) {
  waypoints_.push_back(std::make_unique<CMoveMsg>(1, x, y, 0, nullptr, from));
}

// Not a plain query: a unit with an empty queue that is off its place is sent there. With origin
// (100, 80), spread 2 and slot (1, -1), the place is (102, 78). Queued waypoints give false even
// when the unit stands on it.
bool CUnitAgent::CheckFormationPlace() {
  if (!waypoints_.empty()) return false;
  int ox = 0, oy = 0, x = 0, y = 0;
  GroupOrigin(Group(), ox, oy);
  const int spread = GroupSpread(Group());
  GetPosition(x, y);
  if (x == ox + spread * slotX && y == oy + spread * slotY) return true;
  // Sub-command 2 makes OnMove add the slot offset itself, so the bare origin is passed. The
  // unit's own mailbox as sender keeps OnMove from marking it displaced.
  CMoveMsg toPlace(2, ox, oy, 1, nullptr, Mailbox());
  OnMove(toPlace);
  return false;
}

// May start a move, through CheckFormationPlace. Away from its place, a unit still counts as
// settled after a message of type 15 or 18, or after any recorded message while attached.
bool CUnitAgent::IsSettled() {
  if (CheckFormationPlace()) return true;
  if (lastMessageType == 15 || lastMessageType == 18) return true;
  return lastMessageType != 0 && AttachedTo();
}

void CUnitAgent::RecentreGroup() { GroupRecentre(Group()); }

// Reports waiting once, since the flag blocks a repeat until it is cleared. OnTimer asks for
// farStep as well; OnBlocked does not.
void CUnitAgent::CheckWaiting(bool needFarStep) {
  if (!waypoints_.empty() && !waiting && (!needFarStep || farStep)) {
    waiting = 1;
    ReportToGroup(kWaiting);
  }
  if (displaced) {
    ReportToGroup(kBackInPlace);
    displaced = 0;
  }
}

// Calls the handler directly, so it also works for a unit without a group and leaves
// lastMessageType alone.
void CUnitAgent::DropTargetNow() {
  CMsgType25 drop(nullptr);
  OnDropTarget(drop);
}

// The path request and the link are released while the probe still exists, since both calls need
// it.
void CUnitAgent::ReleaseRouteProbe() {
  if (!routeProbe) return;
  ReleasePathRequest(routeProbe.get());
  LinkRouteProbe(routeProbe.get(), nullptr);
  routeProbe.reset();
}

// ---- messages

uint8_t CUnitAgent::HandleMessage(CAgentMsg& message) {
  // Handled before the group test, so a unit without a group also lets go of a dead mailbox.
  // Returning 0 sets it apart from the other messages, which return 1.
  if (message.type == kMsgGone) {
    OnGone(message);
    return 0;
  }
  // A unit acts only as a member of a group.
  if (!Group()) return 1;
  switch (message.type) {
    case kMsgReport:
      OnReport();
      break;
    case kMsgMove:
      OnMove(static_cast<CMoveMsg&>(message));
      break;
    case kMsgBlocked:
      OnBlocked();
      break;
    case kMsgStepDone:
      OnStepDone();
      break;
    case kMsgTimer:
      OnTimer();
      break;
    case kMsgType20:
      OnPlaceQuery();
      break;
    case kMsgAttack:
      OnAttack(message);
      break;
    case kMsgStopMoving:
      OnStopMoving();
      break;
    case kMsgType25:
      OnDropTarget(message);
      break;
    case kMsgType27:
      OnOrder27(message);
      break;
    case kMsgType28:
      OnOrder28(message);
      break;
    case kMsgType31:
      OnGroupReport31(message);
      break;
    case kMsgType32:
      OnGroupReport32(message);
      break;
    case 42:
      OnDetach(message);
      break;
    case kMsgType44:
      // Returns before lastMessageType is recorded, as subdue orders and unhandled types do, so
      // IsSettled goes on judging by the earlier message.
      OnNewGroup(message);
      return 1;
    case kMsgSubdue:
      OnSubdue(message);
      return 1;
    default:
      return 1;
  }
  lastMessageType = message.type;
  return 1;
}

void CUnitAgent::OnGone(CAgentMsg& message) {
  CAgentNode* gone = static_cast<CGoneMsg&>(message).node;
  if (!gone) return;
  // The hub is going away, so the link is only cleared and DetachNode is not called on it.
  if (AttachedTo() == gone) SetAttachedTo(nullptr);
  if (Target() == gone) DropTargetNow();
}

void CUnitAgent::OnReport() {
  ready = 1;
  moving = 0;
  displaced = 0;
  // Short of its first waypoint the unit becomes waiting without a report to the group.
  if (!IsAtFirstWaypoint()) {
    waiting = 1;
    return;
  }
  if (waiting) {
    ReportToGroup(kNoLongerWaiting);
    waiting = 0;
    SetGroupSettled(Group());
  }
  // Displaced now means that there are further waypoints to walk to.
  displaced = PopReachedWaypoints() ? 1 : 0;
}

void CUnitAgent::OnMove(const CMoveMsg& m) {
  // Step broadcasts arrive as duplicates marked resent and must not queue waypoints.
  if (m.resent) return;
  const int spread = GroupSpread(Group());
  int x = 0, y = 0;
  switch (m.subCommand) {
    // A relative move, counted from the last queued point or else from the unit. With (10, 10)
    // queued last, (-2, 3) gives (8, 13), so these offsets stay signed while the other cases read
    // unsigned coordinates.
    case 0:
      if (!waypoints_.empty()) {
        x = waypoints_.back()->x;
        y = waypoints_.back()->y;
      } else {
        GetPosition(x, y);
      }
      x += m.x;
      y += m.y;
      break;
    case 2:
      x = static_cast<uint16_t>(m.x) + spread * slotX;
      y = static_cast<uint16_t>(m.y) + spread * slotY;
      break;
    default:
      x = static_cast<uint16_t>(m.x);
      y = static_cast<uint16_t>(m.y);
      break;
  }
  // Must come before the arrival test below, which only applies to an empty queue.
  if (m.extra) ClearWaypoints();
  if (m.sender && m.sender != Mailbox() && !waiting) displaced = 1;
  int px = 0, py = 0;
  GetPosition(px, py);
  // Already there: the group gets one report, waiting taking precedence over displaced. With
  // neither flag set the point is queued all the same.
  if (waypoints_.empty() && x == px && y == py) {
    if (waiting) {
      ReportToGroup(kNoLongerWaiting);
      waiting = 0;
      return;
    }
    if (displaced) {
      ReportToGroup(kBackInPlace);
      displaced = 0;
      return;
    }
  }
  // A point far from the queued ones starts a new queue.
  int allowance = WaypointCount();
  // The allowance shrinks along the queue. With three points queued and spread 2, the new point
  // may lie up to 6, 4 and 2 away from them on each axis. The return after clearing is needed, as
  // the loop's iterator is no longer valid.
  for (const auto& w : waypoints_) {
    if (std::abs(w->x - x) > allowance * spread || std::abs(w->y - y) > allowance * spread) {
      ClearWaypoints();
      ready = 1;
      AppendWaypoint(x, y, m.sender);
      return;
    }
    --allowance;
  }
  // A full queue gives up its oldest point to make room, and with it the attachment.
  if (WaypointCount() == kMaxWaypoints) {
    waypoints_.pop_front();
    displaced = 1;
    Detach();
  }
  AppendWaypoint(x, y, m.sender);
}

void CUnitAgent::OnBlocked() {
  ready = 1;
  CheckWaiting(false);
  if (waypoints_.empty() || !moving) return;
  // Read once, so the test after GiveUp does not depend on what that does to the queue. An
  // unattached unit gives up on its last waypoint; with three queued, the first is skipped and two
  // remain.
  const int count = WaypointCount();
  if (AttachedTo())
    Detach();
  else if (count == 1)
    GiveUp();
  if (count == 1) return;
  waypoints_.pop_front();
}

void CUnitAgent::OnTimer() {
  ready = 1;
  CheckWaiting(true);
  // An unattached unit skips the waypoint it has not reached in time; an attached one keeps its
  // queue.
  if (!AttachedTo() && !waypoints_.empty()) waypoints_.pop_front();
}

void CUnitAgent::OnStepDone() {
  CWorldAccess* world = GetWorld();
  if (engaged) {
    SetLinkedObject(world, Object(), nullptr);
    engaged = attacking = 0;
  }
  ready = moving = 0;
  // Listeners (groups following this unit) hear that it moved.
  auto broadcastMove = [this](int subCommand) {
    CMoveMsg move(subCommand, 0, 0, 0, nullptr);
    // The mailbox gets a heap copy, since the original is on the stack. The copy is marked resent.
    if (Mailbox()) Mailbox()->Broadcast(move.Duplicate());
  };
  broadcastMove(2);
  Detach();
  // Nothing left to walk to: the displaced unit is back, and the group is marked settled before
  // the report below.
  if (waypoints_.empty() && displaced) {
    SetGroupSettled(Group());
    ready = displaced = 0;
  } else {
    // The unit takes on its group's stance between steps; SetState may still refuse, and then a
    // later step tries again.
    if (Stance() != Group()->State()) SetState(Group()->State());
    if (waypoints_.empty()) return;
    broadcastMove(1);
    displaced = 0;
    SetGroupSettled(Group());
  }
  if (waiting) {
    ReportToGroup(kNoLongerWaiting);
    waiting = 0;
  } else {
    ReportToGroup(kBackInPlace);
  }
}

// Answers only from its place. Otherwise the check may send the unit there, and no reply is
// posted.
void CUnitAgent::OnPlaceQuery() {
  if (!CheckFormationPlace() || !Group()->Mailbox()) return;
  Group()->Mailbox()->PostMessage(std::make_unique<CMsgType21>(Mailbox(), Mailbox()));
}

void CUnitAgent::OnAttack(CAgentMsg& message) {
  auto& attack = static_cast<CAttackMsg&>(message);
  CAgentNode* target = attack.Target();
  if (!target) return;
  // An urgent attack leaves the current order kind as it is, and skips the relation test below.
  if (attack.urgent) {
    ChooseTarget(target, 1);
    engaged = 1;
    return;
  }
  if (orderKind == 27) {
    // The group hears that order 27 is over while orderKind still says 27; it is cleared only
    // afterwards, even if the relation test then stops the attack.
    CMsgType31 done;
    Group()->HandleMessage(done);
  }
  orderKind = 0;
  if (ObjectRelation(GetWorld(), Object(), ObjectOf(target)) == 1) return;
  ChooseTarget(target, 11);
  engaged = 1;
}

void CUnitAgent::OnStopMoving() {
  // While a route probe is held, the unit is not made ready.
  if (!routeProbe) ready = 1;
}

void CUnitAgent::OnDropTarget(CAgentMsg& message) {
  CWorldAccess* world = GetWorld();
  // Runs even for a resent message or a unit without a target; the rest needs a target to drop.
  if (CGameMap* map = World(world)) map->ClearOrders(Object());
  if (message.resent || !Target()) return;
  engaged = attacking = 0;
  Detach();
  ready = 1;
  Listens().Remove(Target());
  SetLinkedObject(world, Object(), nullptr);
}

void CUnitAgent::OnOrder27(CAgentMsg& message) {
  auto& order = static_cast<CMsgType27&>(message);
  orderKind = 28;
  order28Link = nullptr;
  order27Target = order.A();
  // The base class again: the override returns early for this order kind, and would turn 0 into 1.
  CAgent::SetState(0);
  int x = 0, y = 0;
  GetPosition(x, y);
  ApplyAction(GetWorld(), 14, Object(), ObjectOf(order.A()), nullptr, x, y, 0, -1);
}

void CUnitAgent::OnOrder28(CAgentMsg& message) {
  auto& order = static_cast<CMsgType28&>(message);
  orderKind = 28;
  order28Link = order.Node();
  // The two order links exclude each other, so taking one order clears the link of the other.
  order27Target = nullptr;
  int x = 0, y = 0;
  GetPosition(x, y);
  ApplyAction(GetWorld(), 36, Object(), nullptr, ObjectOf(order.Node()), x, y, 0, -1);
}

void CUnitAgent::OnSubdue(CAgentMsg& message) {
  auto& order = static_cast<CSubdueMsg&>(message);
  // Out of place, the order is dropped and not kept for later: the unit may set off for its place,
  // and the order must come again.
  if (!CheckFormationPlace()) return;
  orderKind = 49;
  order27Target = order.Target();
  int x = 0, y = 0;
  GetPosition(x, y);
  ApplyAction(GetWorld(), 33, Object(), ObjectOf(order.Target()), nullptr, x, y, 0, -1);
}

void CUnitAgent::OnGroupReport31(CAgentMsg& message) {
  // The group handles the report before the unit's order kind and map orders are cleared.
  Group()->HandleMessage(message);
  orderKind = 0;
  if (CGameMap* map = World(GetWorld())) map->ClearOrders(Object());
}

void CUnitAgent::OnGroupReport32(CAgentMsg& message) {
  // The message is not this unit's to post, so a clone goes to the group, with the unit as sender
  // to show who reports.
  if (auto copy = message.Clone(); copy && Group()->Mailbox()) {
    copy->sender = Mailbox();
    Group()->Mailbox()->PostMessage(std::move(copy));
  }
  orderKind = 27;
}

void CUnitAgent::OnDetach(CAgentMsg& message) {
  Detach();
  // Cuts the opposite link too, where the sender is attached to this unit.
  if (message.sender && Mailbox()) Mailbox()->DetachNode(message.sender);
}

void CUnitAgent::OnNewGroup(CAgentMsg& message) {
  auto& split = static_cast<CMsgType44&>(message);
  // The two values are the origin of the new group.
  StartNewGroup(split.valueA, split.valueB);
}
