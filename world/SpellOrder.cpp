// A unit's cast order: turn toward the aim, come within reach, raise the
// casting pose; the spell leaves on the pose's tenth frame. And a building
// sending out one creature of its stock.
#include <algorithm>

#include "behaviour/Agent.h"
#include "behaviour/AgentNode.h"
#include "behaviour/UnitAgent.h"
#include "data/Footprint.h"
#include "data/Pose.h"
#include "data/SpellTable.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"
#include "world/SpellObject.h"

namespace {
// With a session present, LaunchProjectile acts on this machine only when given this mode; with
// any other value it hands the order to the session and returns.
constexpr int kRoutingHere = 0x8002;
constexpr uint8_t kLaunched = 0x01;  // progress bit of the cast order
constexpr int kCastFrame = 10;
}  // namespace

// Ownership moves with the pointer: a different queue already waiting is freed, and unit->orders
// is left null. Call it once per step, since a second call would find orders null and free the
// queue just parked.
void CGameMap::ParkOrders(CGameObject* unit) {
  // The whole queue waits one frame; the order step brings it back.
  if (unit->pendingOrders && unit->pendingOrders != unit->orders) FreeOrderQueue(unit->pendingOrders);
  unit->pendingOrders = unit->orders;
  unit->orders = nullptr;
}

int CGameMap::StepCastSpellOrder(CGameObject* unit) {
  COrderNode* order = unit ? unit->orders : nullptr;
  if (!order) return 0;
  // The pose is already running, so the order only waits here. StepCastCompletion pops it on the
  // pose's last frame.
  if (order->stepBits & kLaunched) {
    ParkOrders(unit);
    return 0;
  }
  CGameObject* target = order->target;
  const int aimX = target ? target->x : order->x, aimY = target ? target->y : order->y;
  int dir = DirectionTo(unit->x, unit->y, aimX, aimY);
  if (dir > 7) dir = GetPoseDirection(unit->pose);  // standing on the aim
  CUnitAgent* agent = UnitAgentOf(unit);
  const bool outOfPlace = agent && IsUnitOutOfPlace(unit);
  const bool busy = !unit->path.empty() || outOfPlace;
  // Turning takes a step of its own and is done only by a unit that is neither walking nor out of
  // place.
  if (dir != GetPoseDirection(unit->pose) && !busy) {
    if (unit->x != aimX || unit->y != aimY) {
      TurnTowards(unit, dir);
      ParkOrders(unit);
      return 0;
    }
    dir = GetPoseDirection(unit->pose);
  }
  auto cast = [&]() {
    // Set before parking, so that the next step waits instead of starting the pose again from
    // frame 0.
    order->stepBits |= kLaunched;
    unit->stateFlags &= ~0x18;
    // Casting poses run from 41 to 48, one for each direction: direction 3 gives pose 44.
    SetObjectPose(unit, (dir & 7) + 41);
    unit->animFrame = 0;
    SelectGearSlot(unit, 4, 0, kRoutingHere);
    ClearPath(unit);
    ParkOrders(unit);
    return 0;
  };
  const CSpellTable* table = GetSpellTable();
  const SpellDef* def = table ? table->Record(unit->chosenSpell - 701) : nullptr;
  if (def && (def->properties & spell::kNoLimit)) return cast();
  // Whole-number division: a sightShape of 20 gives a reach of 6. Squares are compared below, so
  // no root is needed.
  const int64_t range = unit->sightShape / 3;
  const int64_t dx = aimX - unit->x, dy = aimY - unit->y, d2 = dx * dx + dy * dy;
  if (d2 < range * range) {
    if (!outOfPlace) return cast();
    // Near enough but out of place: the unit stops and its group is recentred first, and the cast
    // is tried again on a later step.
    agent->waiting = 1;
    StopMoving(unit);
    agent->RecentreGroup();
    ParkOrders(unit);
    return 0;
  }
  // The order's own point follows the target, because StepCastCompletion passes both to CastSpell.
  if (target) {
    order->x = target->x;
    order->y = target->y;
  }
  // Exactly on the edge the cast starts at once. With a reach of 6, an offset of (6, 0) gives 36
  // on both sides and ends here, while (5, 0) was handled above.
  if (d2 == range * range) return cast();
  if (busy) {
    ParkOrders(unit);
    return 0;
  }
  if (agent) {
    // Posted only when the destination changes, so a target standing still does not cause a new
    // group move every step.
    if ((unit->destX != aimX || unit->destY != aimY) && !outOfPlace) {
      PostMoveToGroup(unit, aimX, aimY);
      unit->destX = uint16_t(aimX);
      unit->destY = uint16_t(aimY);
    }
  } else {
    unit->destX = uint16_t(aimX);
    unit->destY = uint16_t(aimY);
    if (unit->path.empty()) {
      unit->startX = unit->x;
      unit->startY = unit->y;
    }
    ReserveTarget(unit, 0, 0);
  }
  ParkOrders(unit);
  return 0;
}

int CGameMap::StepCastCompletion(CGameObject* unit) {
  COrderNode* order = unit->orders;
  CAgent* agent = unit->mailbox ? unit->mailbox->Agent() : nullptr;
  if (unit->animFrame == kCastFrame) {
    // The side offset the cast names is not read by the cast: the order's
    // target and point are what count.
    CastSpell(unit->chosenSpell, unit, order->target, 0, 0, order->x, order->y);
  }
  // Not an else: in a pose of 11 frames, frame 10 both casts the spell and ends the order.
  if (unit->animFrame == GetPoseFrameCount(unit->type, unit->pose) - 1) {
    const int slot = agent && agent->Parent() ? agent->Parent()->State() : 0;
    SelectGearSlot(unit, agent ? slot : 0, 0, kRoutingHere);
    StandObject(unit);
    PopOrder(unit);
    return 1;
  }
  if (agent) ParkOrders(unit);
  return 0;
}

int CGameMap::LaunchProjectile(int kind, CGameObject* object, int x, int y, int mode) {
  // The kind is used as an index into the stock below, so it is checked before anything else.
  if (!object || kind < 0 || kind > 63) return 0;
  if (session_ && mode != kRoutingHere)
    return session_->SendOrder(46, object, nullptr, nullptr, x, y, 0xFFFF, 255, 0, object->clan, kind, 0xFFFF);
  // An empty stock has no one to send out.
  int16_t& count = object->store.creatures[size_t(kind)];
  if (count <= 0) return 0;
  --count;
  QueuePanelRefresh(object);
  // The free cell beside the object nearest the point.
  const CTypeTable* types = TypeTable_Instance();
  const int size = std::max(1, types ? types->GetDim(kind) : 1);
  int l = 0, t = 0, r = 0, b = 0;
  Footprint_GetRect(object->type, object->pose, l, t, r, b);
  int bestX = -1, bestY = -1;
  int64_t best = -1;
  // Walks the top-left corners where a box of this size just touches the footprint. With x 10, l
  // 0, r 2 and size 1 the columns run from 9 to 12, and only the outer ring is tried.
  for (int cy = object->y + t - size; cy <= object->y + b; ++cy)
    for (int cx = object->x + l - size; cx <= object->x + r; ++cx) {
      const bool edge =
          cx == object->x + l - size || cx == object->x + r || cy == object->y + t - size || cy == object->y + b;
      if (!edge || cx < 0 || cy < 0) continue;
      CGameObject* blocker = nullptr;
      if (FindPlaceNear(nullptr, cx, cy, &blocker, size, 0) != 0) continue;
      const int64_t d = int64_t(cx - x) * (cx - x) + int64_t(cy - y) * (cy - y);
      // The strict comparison keeps the first of equally near cells, going row by row from the top
      // and left to right.
      if (best < 0 || d < best) best = d, bestX = cx, bestY = cy;
    }
  if (best < 0) return 0;
  CGameObject* o = CreateObject(bestX, bestY, kind, 1, 1);
  if (!o) return 0;
  // The id is settled before the clan and the order get to see the object.
  MoveToTopId(o);
  o->clan = object->clan;
  AddObjectToClan(o, nullptr, -1);
  GiveOrder(1, o, nullptr, x, y, 0, kRoutingHere);
  return 1;
}

// Moves the object to the highest free ordinary id above its own; if there is none it keeps its
// id. The pointer stays good, but an id read before the call is stale.
void CGameMap::MoveToTopId(CGameObject* o) {
  const int own = o->id;
  if (own >= kFirstSpellId) return;
  for (int i = kLastOrdinaryId; i > own; --i) {
    if (ids_[size_t(i)]) continue;
    ids_[size_t(i)] = std::move(ids_[size_t(own)]);
    o->id = uint16_t(i);
    // The slot just left is free again, so the hint must not stay above it.
    idHint_[0] = std::min(idHint_[0], own);
    return;
  }
}
