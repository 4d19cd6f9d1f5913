// The unit agent's tick: fighting its target, casting, stepping to the next
// waypoint, walking back to its place, keeping a world action going; and the
// target choice, giving up and the slot rotation along a planned route.
#include <cstdlib>

#include "ai/WorldAccess.h"
#include "behaviour/AgentMessages.h"
#include "behaviour/AgentNode.h"
#include "behaviour/OrderMsg.h"
#include "behaviour/UnitAgent.h"
#include "behaviour/UnitAgentSeams.h"
#include "data/SpellTable.h"
#include "world/Clan.h"
#include "world/GameMap.h"
#include "world/GameObject.h"

using namespace unitseam;

namespace {
// Runs a unit's tick as a fixed order of checks: a due stance change, the fight, a pending route
// search, the waypoints, then the walk back to its place, mostly returning once one has acted. The
// flags engaged, attacking, ready, waiting and displaced carry the state from one tick to the
// next. EngageTarget decides whether the target can be fought and may drop it, so callers test it
// again before StrikeTarget. PlanRoute starts a search whose answer FollowRoute takes up in a
// later tick through routeBuffer and routeIndex, where an index of -1 means no route yet.
CGameObject* ObjectOf(CAgentNode* node) { return node ? node->Owner() : nullptr; }
bool IsBuildingType(int type) { return type >= 106 && type <= 314; }
bool IsBoatType(int type) { return type >= 60 && type <= 71; }
CUnitAgent* UnitOf(CAgentNode* node) { return node ? dynamic_cast<CUnitAgent*>(node->Agent()) : nullptr; }
}  // namespace

void CUnitAgent::Update() {
  // Group() is used without a test from here on, so a unit outside a group must stop at this
  // point.
  if (suspended || !Group()) return;
  if (engageDelay > 0) --engageDelay;
  CWorldAccess* world = GetWorld();
  CGameObject* object = Object();
  const bool busy = IsBusyAnimating(world, object);
  // The change waits for the running animation to end and then uses up the whole tick, so nothing
  // below acts on a mix of old and new stance.
  if (stanceChangePending && !busy) {
    engageDelay = kEngageDelay;
    SetState(Group()->State());
    stanceChangePending = 0;
    return;
  }
  if (orderKind == 49) return;
  if (!ready && waitCountdown > 0) --waitCountdown;
  // Runs in the same tick as the decrement above: a countdown of 3 goes 2, 1, 0 and the unit is
  // ready on the third tick.
  if (waitCountdown == 0 && !ready) {
    displaced = 0;
    ready = 1;
  }
  if (attacking && !busy) {
    EngageTarget();
    // EngageTarget can clear attacking, through FindRangedSpot, when it switches to a foe beside
    // the unit, so the flag is read again before striking.
    if (attacking) {
      if (GroupUsesSpells(Group())) chosenSpell = static_cast<int16_t>(PickSpellFor());
      StrikeTarget();
    }
    engaged = 1;
    engageDelay = 0;
    // The unit fights for its group's target, seen at group level.
    CAgentNode* g = Group()->Listens().Front();
    // Both sides are raised to the parent's mailbox before they are compared, since the unit may
    // aim at one member of the group that its own group fights. Without this, such a target would
    // count as a different one and be dropped.
    if (g && g->Agent() && g->Agent()->MemberCount() == 0 && g->Agent()->Parent()) g = g->Agent()->Parent()->Mailbox();
    CAgentNode* u = Target();
    if (u && u->Agent() && u->Agent()->Parent()) u = u->Agent()->Parent()->Mailbox();
    if (g != u) DropTargetNow();
  } else if (engaged && ready && !busy && engageDelay == 0) {
    if (GroupHasStance1Engaged(Group()) || Stance() == 1 || Group()->State() == 2 || (Stance() == 2 && !waiting)) {
      EngageTarget();
      // EngageTarget may have dropped the target as out of reach. Only with a target left does the
      // fight begin, and then the object's map orders and orderKind are cleared.
      if (Target()) {
        engaged = 1;
        StrikeTarget();
        attacking = 1;
        if (CGameMap* map = World(world)) map->ClearOrders(object);
        orderKind = 0;
        return;
      }
      engaged = attacking = 0;
    }
  }
  if (engaged && attacking && Target() && Stance() == 1 && GroupHasTaskWithoutOrder(Group())) return;
  // A pending search holds the unit here, tick after tick, until FollowRoute releases the probe.
  // If the group is marching, the search is thrown away and the waypoints are followed instead.
  if (routeProbe) {
    if (!GroupIsMarching(Group())) {
      FollowRoute();
      return;
    }
    ReleaseRouteProbe();
  }
  if (Group()->Listens().Front() && !Target()) {
    GroupGiveTarget(Group(), this);
    engaged = attacking = 0;
  }
  if (!waypoints_.empty()) {
    // An engaged unit whose group has order kind 27 keeps its waypoints but does not walk them in
    // this tick.
    if (!(engaged && GroupOrderKind(Group()) == 27)) {
      if (AttachedTo() && Target()) {
        const CGameObject* followed = AttachedTo()->Owner();
        // followedX and followedY are the cell PlanRoute noted for the unit being followed. While
        // that unit still stands there the way is blocked, so this one waits; once it has moved,
        // the link is cut and the walk goes on.
        if (followed && followed->x == followedX && followed->y == followedY) {
          waiting = 1;
          engaged = 1;
          return;
        }
        Detach();
      }
      // A true result has to mean that a waypoint is left, because front() is read right after it.
      if (!object || !ready || IsBusyAnimating(world, object) || !PopReachedWaypoints()) return;
      waitCountdown = kWaitTicks;
      const int wx = waypoints_.front()->x, wy = waypoints_.front()->y;
      CGameObject* occupant = ObjectAt(world, wx, wy);
      const int reach = 2 * FootprintSize(world, object);
      engageDelay = kEngageDelay;
      const int x = object->x, y = object->y;
      // Only a waypoint farther than reach on some axis is checked for ground, map edge and
      // occupant. With a footprint of 1, reach is 2: an offset of 3 is checked, an offset of 2 is
      // not.
      if (std::abs(wx - x) > reach || std::abs(wy - y) > reach) {
        if (!IsWalkable(world, wx, wy) || wx < 1 || wy < 1 || wx >= MapWidth(world) || wy >= MapHeight(world)) {
          GiveUp();
          return;
        }
        if (occupant && occupant->type >= 60 && !IsBuildingType(occupant->type)) {
          // A blocked last waypoint ends the walk; a blocked one in between is skipped, and the
          // next is tried in a later tick.
          if (WaypointCount() == 1)
            GiveUp();
          else
            waypoints_.pop_front();
          return;
        }
      }
      gaveUp = 0;
      moving = 1;
      // Walking off ends the fight, so the link to the enemy object is cut before the step.
      if (engaged) {
        SetLinkedObject(world, object, nullptr);
        engaged = attacking = 0;
      }
      stepGoalX = wx;
      stepGoalY = wy;
      // Near means less than reach on both axes: with reach 2, offsets (1, 1) are near and (2, 0)
      // is already far.
      farStep = !(std::abs(x - wx) < reach && std::abs(y - wy) < reach);
      StepToNeighbour(world, object, wx, wy, 0);
      // Starts the countdown set above; no further waypoint is taken until it has run out.
      ready = 0;
      return;
    }
  } else {
    if (waiting) {
      ReportToGroup(kNoLongerWaiting);
      waiting = 0;
    }
    if (displaced) {
      ReportToGroup(kBackInPlace);
      displaced = 0;
    }
    ReturnToPlace();
  }
  if (Target()) {
    // The qualified call runs the base class version and skips any override in the unit.
    if (Stance() == 0) CAgent::SetState(Group()->State());
    engaged = 1;
    return;
  }
  engageDelay = kEngageDelay;
  if (orderKind != 28) {
    if (!IsBusyAnimating(world, object)) SetState(Group()->State());
    engaged = attacking = 0;
    return;
  }
  // A world action of a work order is under way: keep it going.
  if (CAgentNode* link = order28Link) {
    // Leaving stance 0 ends the work. The link is cleared before the group gets the message, so
    // whatever it does in answer finds the link gone.
    if (Stance() != 0) {
      order28Link = nullptr;
      CMsgType31 done;
      Group()->HandleMessage(done);
    } else {
      ApplyAction(world, 36, object, nullptr, ObjectOf(link), -1, -1, 0, -1);
    }
  } else if (CAgentNode* target = order27Target) {
    ApplyAction(world, 14, object, ObjectOf(target), nullptr, -1, -1, 0, -1);
  }
}

void CUnitAgent::StrikeTarget() {
  CWorldAccess* world = GetWorld();
  CGameObject* enemy = ObjectOf(Target());
  // The caster is the unit; its clan pays. A friends' spell never goes at
  // the one it fights, neutral or not (the world's own foe test).
  CGameMap* map = World(world);
  const bool atFoe = !map || !enemy || map->CanCastAtFoe(chosenSpell, Object(), enemy);
  // A spell is cast only if one was picked and both tests allow it; in every other case the unit
  // fights plainly, by linking its object to the enemy.
  if (chosenSpell != -1 && CanCastSpell(world, chosenSpell, Object(), enemy) && atFoe)
    CastSpell(world, chosenSpell, Object(), enemy);
  else
    SetLinkedObject(world, Object(), enemy);
}

// Returns -1 when there is no map, object, clan or table, or the defence list is empty. These
// exits come before the SyncRandom call, so no number is drawn for them.
int CUnitAgent::PickSpellFor() {
  CGameMap* map = World(GetWorld());
  const CGameObject* object = Object();
  if (!map || !object) return -1;
  const CSpellTable* spells = map->GetSpellTable();
  const CClan* clan = map->GetClan(object->clan);
  if (!spells || !clan || spells->DefenceList().empty()) return -1;
  SpellClanState state;
  state.mana = clan->mana;
  // The spells its magic has unlocked: ranks up to that count qualify.
  state.spellLevel = static_cast<int8_t>(clan->flags[0]);
  const int id = spells->PickSpellFor(state, 0, map->SyncRandom(1));
  return id == 0xFFFF ? -1 : id;
}

// Gives a target that can move, or a boat, its own cell, and for others asks FindApproachPoint for
// a cell, starting from the target's. On false, x and y are left as they came.
bool CUnitAgent::ApproachPointOf(CAgentNode* node, int& x, int& y) {
  CGameObject* target = ObjectOf(node);
  CGameObject* object = Object();
  if (!target || !object) return false;
  x = target->x;
  y = target->y;
  if (IsBoatType(target->type) || IsMobileType(target->type)) return true;
  // The search may move the unit's attachment; it keeps the one it had.
  CAgentNode* before = AttachedTo();
  FindApproachPoint(GetWorld(), object, target, x, y);
  if (AttachedTo() != before) {
    Detach();
    AttachTo(before);
  }
  return true;
}

// Ends in one of three ways: stance 1 when the unit stands on the approach point, stance 2 and a
// look round when it is in reach of a hostile target but not on the point, or the group's state
// with the target dropped. The spell is reset first, so one from an earlier tick is not cast
// again.
void CUnitAgent::EngageTarget() {
  chosenSpell = -1;
  CAgentNode* target = Target();
  CGameObject* enemy = ObjectOf(target);
  CGameObject* object = Object();
  if (!target || !enemy || !object) return;
  // An attack on a building already under way skips the reach test and keeps its target.
  if (attacking && IsBuildingType(enemy->type)) {
    if (Stance() == 2) FindRangedSpot();
    return;
  }
  int ax = 0, ay = 0;
  ApproachPointOf(target, ax, ay);
  int dx = ax - object->x, dy = ay - object->y;
  // A larger unit also covers cells to the right and below its position. Standing at (10, 10) with
  // the approach point at (11, 10), dx goes from 1 to 0 and it counts as being there.
  if (FootprintSize(GetWorld(), object) > 1) {
    if (dx > 0) --dx;
    if (dy > 0) --dy;
  }
  CGameMap* map = World(GetWorld());
  // The fight's own reach test (0: in reach), as the unit's object sees its
  // target when it fights: not the work test of a tool on a footprint.
  const bool inReach = map && map->IsInReach(object, enemy, 4 * object->sightShape, 1) == 0;
  if (!inReach) {
    SetState(Group()->State());
    DropTargetNow();
    return;
  }
  if (dx == 0 && dy == 0) {
    if (Stance() == 1) return;
    const uint8_t wasEngaged = engaged;
    SetState(1);
    engaged = wasEngaged;
    return;
  }
  if (GroupIsHostile(Group(), target)) {
    if (Stance() != 2) SetState(2);
    FindRangedSpot();
    return;
  }
  SetState(Group()->State());
  DropTargetNow();
}

// True means that a spell was picked, or that a hostile object in a nearby cell became the target.
// The unit itself is not moved. engaged is cleared for the search and put back on both ways out of
// it.
bool CUnitAgent::FindRangedSpot() {
  if (Target() && Target()->Agent() && Stance() == 1) return false;
  if (GroupUsesSpells(Group())) {
    chosenSpell = static_cast<int16_t>(PickSpellFor());
    if (chosenSpell != -1) return true;
  }
  const uint8_t wasEngaged = engaged;
  engaged = 0;
  int x = 0, y = 0;
  GetPosition(x, y);
  CWorldAccess* world = GetWorld();
  const bool large = FootprintSize(world, Object()) == 2;
  const int u = large ? 1 : 0;
  // With u = 0 the first eight entries are the cells around the unit. With u = 1 the right and
  // lower sides move out by one: for a unit at (10, 10), the fifth entry is (12, 10). The first
  // cell with an acceptable foe wins, so the order is also a preference.
  const int cells[13][2] = {
      {x - 1, y},     {x - 1, y - 1}, {x, y - 1},     {x + 1, y - 1}, {x + u + 1, y}, {x + u + 1, y + u + 1},
      {x, y + u + 1}, {x - 1, y + 1}, {x + 2, y - 1}, {x + 2, y},     {x + 2, y + 1}, {x + 1, y + 2},
      {x - 2, y + 2}};
  const int count = large ? 13 : 8;
  for (int i = 0; i < count; ++i) {
    CGameObject* o = ObjectAt(world, cells[i][0], cells[i][1]);
    CAgentNode* node = o ? o->mailbox.get() : nullptr;
    if (node && GroupIsHostile(Group(), node) && ChooseTarget(node, 0)) {
      SetState(1);
      attacking = 0;
      engaged = wasEngaged;
      return true;
    }
  }
  engaged = wasEngaged;
  return false;
}

// Returns true if node is the target afterwards, also when it already was. A building is accepted
// only if the group itself listens to it, and the target of the work order is refused.
bool CUnitAgent::ChooseTarget(CAgentNode* node, int kind) {
  CGameObject* candidate = ObjectOf(node);
  if (!node || !candidate) return false;
  if (node == order27Target.Get()) return false;
  if (IsBuildingType(candidate->type) && node != Group()->Listens().Front()) return false;
  CAgent* root = GetRoot();
  if (ClanMode(root) == 1 && !InCategoryMask4(CreatureTag(GetWorld(), candidate->type))) {
    const int last = ClanLastOrderType(root);
    if (last == 27 || last == 46) return false;
  }
  CAgentNode* current = Target();
  if (node == current) return true;
  if (current) {
    // A target with an agent is not given up for one without, unless kind is 11.
    if (current->Agent() && !node->Agent() && kind != 11) return false;
    if (kind != 1) {
      int x = 0, y = 0, tx = 0, ty = 0, mx = 0, my = 0;
      GetPosition(x, y);
      ApproachPointOf(current, tx, ty);
      ApproachPointOf(node, mx, my);
      // The current target stays only if it is strictly nearer on both axes. With offsets (2, 3)
      // for it and (4, 3) for the new one, 3 < 3 fails and the new one is taken. Kind 1 skips this
      // test.
      if (std::abs(tx - x) < std::abs(mx - x) && std::abs(ty - y) < std::abs(my - y)) return false;
    }
  }
  DropTargetNow();
  Listens().Set(node);
  return true;
}

void CUnitAgent::SendToPlace() {
  int ox = 0, oy = 0;
  GroupOrigin(Group(), ox, oy);
  CMoveMsg toPlace(2, ox, oy, 1, nullptr, Mailbox());
  OnMove(toPlace);
}

// The place is the group's origin plus spread times slot, or the cell the group lists for this
// member. Origin (20, 30), spread 2 and slot (1, -1) give (22, 28).
void CUnitAgent::ReturnToPlace() {
  int ox = 0, oy = 0, x = 0, y = 0, px = 0, py = 0;
  GroupOrigin(Group(), ox, oy);
  const int spread = GroupSpread(Group());
  GetPosition(x, y);
  const bool listed = GroupMemberPlace(Group(), this, px, py);
  if ((x == ox + spread * slotX && y == oy + spread * slotY) || (listed && x == px && y == py)) {
    SetGroupSettled(Group());
    return;
  }
  CMoveMsg toPlace(2, ox, oy, 1, nullptr);
  OnMove(toPlace);
}

// Tells the group, then empties the queue. Only one of the two reports goes out, with waiting
// taking precedence.
void CUnitAgent::GiveUp() {
  gaveUp = 1;
  if (Group() && Group()->Mailbox())
    Group()->Mailbox()->PostMessage(std::make_unique<CMsgType20>(Mailbox(), Mailbox()));
  ClearWaypoints();
  if (waiting) {
    ReportToGroup(kNoLongerWaiting);
    waiting = 0;
  } else if (displaced) {
    ReportToGroup(kBackInPlace);
  }
}

// Refused while either unit has a route search pending. Both queues are emptied because they lead
// to the old slots; each unit's own tick then walks it to the new one.
void CUnitAgent::SwapPlaces(CUnitAgent* a, CUnitAgent* b) {
  if (!a || !b || a->routeProbe || b->routeProbe) return;
  std::swap(a->waiting, b->waiting);
  std::swap(a->displaced, b->displaced);
  a->ClearWaypoints();
  b->ClearWaypoints();
  std::swap(a->slotX, b->slotX);
  std::swap(a->slotY, b->slotY);
  if (a->Group()) a->Group()->SwapMembers(a, b);
}

int CUnitAgent::PlanRoute(int x, int y, CUnitAgent* occupant) {
  routeBuffer.clear();
  routeIndex = -1;
  // The cell noted here is what Update compares later to see whether the occupant has moved on.
  if (occupant) {
    AttachTo(occupant->Mailbox());
    occupant->GetPosition(followedX, followedY);
  }
  CWorldAccess* world = GetWorld();
  if (!routeProbe) {
    routeProbe.reset(NewRouteProbe(world, this));
    if (!routeProbe) return 0;
  }
  int sx = 0, sy = 0;
  GetPosition(sx, sy);
  return SetPathData(routeProbe.get(), sx, sy, x, y, FootprintSize(world, Object()), this);
}

void CUnitAgent::FollowRoute() {
  if (routeIndex == -1) {
    if (Target()) {
      if (Stance() == 0) CAgent::SetState(Group()->State());
      engaged = 1;
    }
    // A search that found no route: waiting for it would hold the unit for
    // good; it goes on without one.
    if (routeProbe && (routeProbe->selection & kSelPathDone)) ReleaseRouteProbe();
    return;
  }
  // The route lies in the unit's own routeBuffer, so it can still be read once the probe is gone.
  ReleaseRouteProbe();
  CWorldAccess* world = GetWorld();
  int px = 0, py = 0;
  GetPosition(px, py);
  auto direction = [this](int index) {
    return index >= 0 && index < static_cast<int>(routeBuffer.size()) ? routeBuffer[static_cast<size_t>(index)] & 7
                                                                      : -1;
  };
  auto freeRoute = [this] {
    routeBuffer.clear();
    routeIndex = -1;
  };
  if (routeIndex > 0) {
    // Each blocking member along the route takes the next one's slot; the
    // last takes this unit's.
    CUnitAgent* a = this;
    // Saved because the first hand-over below overwrites this unit's slot.
    const int savedX = slotX, savedY = slotY;
    CAgent* group = Group();
    // The route is read from routeIndex down to 1. With index 3 and members S at step 3 and T at
    // step 1, this unit gets S's slot, S gets T's, and T gets the saved one.
    while (routeIndex > 0) {
      const int d = direction(routeIndex);
      if (d < 0) break;
      StepInDirection(world, px, py, d);
      CGameObject* o = ObjectAt(world, px, py);
      if (!o) {
        // A free cell on the way: walk on along the route.
        --routeIndex;
        continue;
      }
      CUnitAgent* s = o->type < 60 ? UnitOf(o->mailbox.get()) : nullptr;
      if (!s || s->Group() != group) break;
      // A member that is itself out of place and not fighting ends the chain, as does a stranger
      // or an object of type 60 and up.
      if (s->IsOutOfPlace() && !s->engaged) break;
      if (s == a) {
        freeRoute();
        return;
      }
      a->slotX = s->slotX;
      a->slotY = s->slotY;
      std::swap(a->waiting, s->waiting);
      std::swap(a->displaced, s->displaced);
      a->ClearWaypoints();
      a->DropTargetNow();
      a->SendToPlace();
      group->SwapMembers(a, s);
      a = s;
      --routeIndex;
    }
    // If the chain broke at its first step, a is still this unit: it keeps its slot, loses
    // waypoints and target, and is sent to its place.
    a->slotX = savedX;
    a->slotY = savedY;
    a->ClearWaypoints();
    a->DropTargetNow();
    a->SendToPlace();
    freeRoute();
    return;
  }
  // Index 0 is a route of a single step, taken only if that cell is free.
  const int d = direction(0);
  if (d >= 0) {
    StepInDirection(world, px, py, d);
    if (!ObjectAt(world, px, py)) {
      ClearWaypoints();
      CMoveMsg step(1, px, py, 1, nullptr);
      OnMove(step);
    }
  }
  freeRoute();
}

// Follows the attachments from other and tells whether they lead to this unit: with B attached to
// C and C to this, asking about B gives true. visitMark ends the walk on a loop, and a different
// root ends it too.
bool CUnitAgent::IsInChain(CUnitAgent* other) {
  bool found = false;
  CAgent* root = GetRoot();
  for (CUnitAgent* cur = other; cur && !cur->visitMark;) {
    cur->visitMark = 1;
    CUnitAgent* next = UnitOf(cur->AttachedTo());
    if (!next || next->GetRoot() != root) break;
    if (next == this) {
      found = true;
      break;
    }
    cur = next;
  }
  // Marks left behind would cut the next walk short.
  ClearChainMarks(other);
  return found;
}

void CUnitAgent::ClearChainMarks(CUnitAgent* from) {
  for (CUnitAgent* cur = from; cur && cur->visitMark; cur = UnitOf(cur->AttachedTo())) cur->visitMark = 0;
}
