/*
 * Answers computer players' questions about the game world and turns their decisions into orders,
 * by forwarding to the map and the type table. Without a world the queries give neutral answers
 * such as 0, -1 or null. An instance is also a game object, so it can stand in the path search as
 * a probe: SetPathData stores where the answer should go, the world queues the probe, and
 * DeliverRoute or DeliverNoRoute writes the result through those pointers. The probe and the
 * caller's variables must therefore outlive the request, or the request must be released first.
 */
#include "ai/WorldAccess.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "ai/AiSettlement.h"
#include "ai/PlayerCtrl.h"
#include "behaviour/AgentNode.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"
#include "world/OccupancyGrid.h"
#include "world/Zones.h"

namespace {
constexpr int kOrigin = 0x8000;                 // a player's order: sent in a network game
constexpr int kOriginHere = 0x8002;             // carried out here, never sent
constexpr int kItemBase = typedb::kItemIdBase;  // item code 0 in mixed lists
constexpr int kRawMaterial = 7;                 // item category

// Type numbers fall into ranges, and these four tests are the only place here that names most of
// their limits. Types 72 to 105 answer no to all four, and every plain building is also a placed
// one.
bool IsCreature(const CGameObject* o) { return o->type >= 0 && o->type < 60; }
bool IsBoat(const CGameObject* o) { return o->type >= 60 && o->type <= 71; }
bool IsPlaced(int type) { return type >= 106 && type <= 530; }
bool IsPlainBuilding(int type) { return type >= 106 && type <= 314; }

const CTypeTable* Types() { return TypeTable_Instance(); }

int DimOf(int type) {
  const CTypeTable* t = Types();
  return t ? t->GetDim(type) : 1;
}
}  // namespace

// A step that is not in the table also gives 0, which cannot be told from the real direction 0.
// Callers should pass only single steps to a neighbouring cell.
int DirectionOfStep(int dx, int dy) {
  for (int d = 0; d < 8; ++d)
    if (kDirectionDx[d] == dx && kDirectionDy[d] == dy) return d;
  return 0;
}

// ---- construction

CWorldAccess::CWorldAccess(CGameMap* world) : world_(world) {
  InitBase();
  kind = ObjectKind::Creature;
  shownGear = 0;
  carriedItem = 0;
  creatureBytes[0] = creatureBytes[1] = 0;
  for (uint8_t& b : stats) b = 0;
  markerFrame = 1;
  container = nullptr;
}

// Delegating to the main constructor gives the copy a freshly initialised base before the plain
// fields are taken over.
CWorldAccess::CWorldAccess(const CWorldAccess& other) : CWorldAccess(other.world_) { CopyPlainFields(other); }

CWorldAccess& CWorldAccess::operator=(const CWorldAccess& other) {
  if (this != &other) {
    world_ = other.world_;
    CopyPlainFields(other);
  }
  return *this;
}

// The path and the pending path request are left out, so a copy never releases a request that
// belongs to its source. route_ is copied as pointers: an answer delivered to the copy would land
// in the same caller variables.
void CWorldAccess::CopyPlainFields(const CWorldAccess& o) {
  type = o.type;
  pose = o.pose;
  x = o.x;
  y = o.y;
  fineX = o.fineX;
  fineY = o.fineY;
  clan = o.clan;
  life = o.life;
  startX = o.startX;
  startY = o.startY;
  destX = o.destX;
  destY = o.destY;
  shownGear = o.shownGear;
  carriedItem = o.carriedItem;
  route_ = o.route_;
  agentLink_ = o.agentLink_;
  flag_ = o.flag_;
}

CWorldAccess::~CWorldAccess() {
  // Never leave the world's queue pointing at a probe that is gone.
  if (pathRequest) ReleasePathRequest();
}

// ---- objects, positions and movement

int CWorldAccess::ReadObjectId(const CGameObject* object) const { return object ? int(object->id) : -1; }

CGameObject* CWorldAccess::GetObjectById(int id) const {
  // Ids run from 0 to 0xFFFE. The -1 that ReadObjectId gives for null is refused here, so the two
  // can be chained.
  if (!world_ || id < 0 || id > 0xFFFE) return nullptr;
  return world_->GetObjectById(id);
}

int CWorldAccess::GetFootprintSize(const CGameObject* object) const {
  if (!world_ || !object) return 0;
  return DimOf(object->type);
}

int CWorldAccess::IsBuilding(const CGameObject* object) const { return object && IsPlaced(object->type) ? 1 : 0; }

// Idle means no order and a pose from 1 to 40. A missing object counts as idle, so callers that go
// on to use the object must test for null themselves.
int CWorldAccess::IsIdle(const CGameObject* object) const {
  if (!object) return 1;
  // A creature off the grid or inside a container is not free for work, whatever its pose. The
  // test applies to creatures only, so boats go straight on to the order and pose checks.
  if (IsCreature(object) && ((object->stateFlags & (kObjOffGrid | kObjInContainer)) || object->container)) return 0;
  if (object->orders) return 0;
  return object->pose >= 1 && object->pose <= 40 ? 1 : 0;
}

int CWorldAccess::IsBusyAnimating(const CGameObject* object) const {
  if (!object || IsPlaced(object->type)) return 0;
  // The world tells whether the pose has finished and the answer is turned round: 1 while it still
  // runs. Placed types never count as busy.
  return CGameMap::IsPoseFinished(object->type, object->pose, object->animFrame, 0) ? 0 : 1;
}

// For a placed type, the result is the distance to the first step flagged with 2, capped at 0. If
// that step has index 2, a pose at index 1 gives -1, index 2 gives 0 and index 3 also gives 0.
// Other objects, and buildings without such a step, return the raw pose, so the meaning of the
// number depends on the type.
int CWorldAccess::GetPoseStep(const CGameObject* object) const {
  if (!world_ || !object) return 0;
  const CTypeTable* types = Types();
  if (IsPlaced(object->type) && types) {
    if (const typedb::ObjectTypeDef* def = types->Object(object->type)) {
      // A building whose working cycle has moved on to a later production
      // pose is as finished as in the first: computer players read 0 as
      // built and would send builders to a working building.
      for (size_t i = 0; i < def->steps.size(); ++i)
        if (def->steps[i].flags & 2) return std::min(object->pose - (typedb::kStepBase + int(i)), 0);
    }
  }
  return object->pose;
}

// There are three answers: 1 walkable, 0 blocked by cell code 5 or 6, and -1 without a world. A
// plain non-zero test would take -1 for walkable.
int CWorldAccess::IsWalkable(int px, int py) const {
  if (!world_) return -1;
  const int code = world_->GetSubCellCode(px, py);
  return code == 5 || code == 6 ? 0 : 1;
}

void CWorldAccess::StepInDirection(int* px, int* py, int direction) const {
  if (!world_ || !px || !py) return;
  // The mask wraps the direction into 0 to 7, so 9 acts as 1 and -1 as 7. The new point is not
  // held within the map; callers have to check that.
  const int d = direction & 7;
  *px += kDirectionDx[d];
  *py += kDirectionDy[d];
}

// A neighbouring cell gets a ready path of one step and needs no search. Anything farther goes
// through the world's path search, and only that way are the object's current orders cleared.
void CWorldAccess::StepToNeighbour(CGameObject* object, int px, int py, int pathMode) {
  if (!world_ || !object) return;
  const int dx = px - object->x, dy = py - object->y;
  if (std::abs(dx) <= 1 && std::abs(dy) <= 1) {
    // One byte: the direction, bit 7 for ordinary ground's walking speed.
    object->path.assign(1, uint8_t(0x80 | DirectionOfStep(dx, dy)));
    object->destX = uint16_t(px);
    object->destY = uint16_t(py);
    object->pathStep = 0;
    return;
  }
  // Orders are cleared before the new destination is stored, and the destination is stored before
  // the search is asked for, since ReserveTarget is not passed the point.
  world_->ClearOrders(object);
  object->destX = uint16_t(px);
  object->destY = uint16_t(py);
  world_->ReserveTarget(object, pathMode, 0);
}

// The pointers are kept, not the values behind them: the answer is written through them when the
// search ends. This form is for callers that hold the end point in 32 bits; the next one fills the
// 16-bit pair instead.
intptr_t CWorldAccess::SetPathData(CWorldAccess* probe, int sx, int sy, int dx, int dy, int routeValue,
                                   std::vector<uint8_t>* buffer, int16_t* index, int32_t* endX, int32_t* endY) {
  RouteFields r;
  r.buffer = buffer;
  r.index = index;
  r.endX = endX;
  r.endY = endY;
  r.value = routeValue;
  return FileRouteRequest(probe, sx, sy, dx, dy, r);
}

intptr_t CWorldAccess::SetPathData(CWorldAccess* probe, int sx, int sy, int dx, int dy, int routeValue,
                                   std::vector<uint8_t>* buffer, int16_t* index, int16_t* endX, int16_t* endY) {
  RouteFields r;
  r.buffer = buffer;
  r.index = index;
  r.endX16 = endX;
  r.endY16 = endY;
  r.value = routeValue;
  return FileRouteRequest(probe, sx, sy, dx, dy, r);
}

intptr_t CWorldAccess::FileRouteRequest(CWorldAccess* probe, int sx, int sy, int dx, int dy, const RouteFields& r) {
  if (!world_ || !probe) return 0;
  probe->x = probe->startX = int16_t(sx);
  probe->y = probe->startY = int16_t(sy);
  // A cell is 16 fine units wide, so cell 10 starts at fine position 160.
  probe->fineX = sx * 16;
  probe->fineY = sy * 16;
  probe->destX = uint16_t(dx);
  probe->destY = uint16_t(dy);
  probe->route_ = r;
  // 255 is the clan of a probe without an owner. It is replaced further down when the probe's
  // agent has one.
  probe->clan = 255;
  probe->type = kProbeType;
  // A new question: the answer of the last search no longer stands.
  probe->selection &= uint8_t(~kSelPathDone);
  // Without an agent nothing is queued, and the probe's own address is returned. A non-zero result
  // therefore does not prove that a search is pending.
  if (!probe->agentLink_) return reinterpret_cast<intptr_t>(probe);
  if (CGameObject* owner = probe->agentLink_->Owner()) probe->clan = owner->clan;
  return world_->ReserveTarget(probe, 0, 128);
}

void CWorldAccess::ReleasePathRequest() {
  // Does nothing when no request is pending, so it may be called at any time, as the destructor's
  // cleanup does.
  if (!world_ || !pathRequest) return;
  world_->RemovePathRequest(this);
}

// Values 0 and 1 fall into class 1, and everything from 2 up shares class 2.
int CWorldAccess::RouteSizeClass() const { return route_.value >= 2 ? 2 : 1; }

// Writes to whichever pointers the request supplied, in 32 or 16 bits. Each is tested on its own,
// so a caller may leave any of them null.
void CWorldAccess::WriteRouteEnd(int ex, int ey) {
  if (route_.endX) *route_.endX = ex;
  if (route_.endY) *route_.endY = ey;
  if (route_.endX16) *route_.endX16 = int16_t(ex);
  if (route_.endY16) *route_.endY16 = int16_t(ey);
}

// The route goes to the caller's buffer, and the probe's own path is emptied, since the probe only
// asks and does not walk. `bytes` is moved from and should not be used after that.
void CWorldAccess::DeliverRoute(std::vector<uint8_t> bytes, int index, int ex, int ey) {
  if (route_.buffer) *route_.buffer = std::move(bytes);
  if (route_.index) *route_.index = int16_t(index);
  WriteRouteEnd(ex, ey);
  path.clear();
  pathStep = 0xFFFF;
}

// The caller learns of the failure from the values: an empty buffer, index -1 and end point (-1,
// -1). They overwrite any earlier answer, so an old route is not followed by mistake.
void CWorldAccess::DeliverNoRoute() {
  if (route_.buffer) route_.buffer->clear();
  if (route_.index) *route_.index = -1;
  WriteRouteEnd(-1, -1);
  path.clear();
  pathStep = 0xFFFF;
}

// Linking is a plain assignment, but unlinking goes through the world instead of just clearing the
// pointer. Placed types are refused with 0.
int CWorldAccess::SetLinkedObject(CGameObject* object, CGameObject* other) {
  if (!world_ || !object) return 0;
  if (IsPlaced(object->type)) return 0;
  if (other)
    object->linked = other;
  else
    world_->DetachLinkedObject(object);
  return 1;
}

int CWorldAccess::FindPlaceNear(int px, int py, CGameObject** out, int mode) {
  if (!world_) return 0;
  return world_->FindPlaceNear(nullptr, px, py, out, mode, 0);
}

// This form finds nothing and leaves both outputs untouched. The overload that takes a unit does
// the search.
int CWorldAccess::FindApproachPoint(int, CGameObject*, int*, int*) { return 0; }

int CWorldAccess::FindApproachPoint(CGameObject* unit, CGameObject* target, int* outX, int* outY) {
  if (!world_) return 0;
  return world_->FindApproachPoint(unit, target, outX, outY);
}

int CWorldAccess::FindMooringPlace(CGameObject* object) {
  if (!world_ || !object) return 0;
  // Only boats and hull types are given a mooring; anything else ends here with 0.
  if (!IsBoat(object) && !world_->IsBoatHullType(object->type)) return 0;
  int mx = -1, my = -1;
  // The cell found stays in the local variables. Only the world's result code is handed back.
  return world_->FindMooringPlace(object, object->x, object->y, &mx, &my);
}

int CWorldAccess::GetObjectRelation(const CGameObject* object, const CGameObject* other) const {
  if (!world_) return 0;
  return world_->GetObjectRelation(object, other);
}

bool CWorldAccess::TakesOrders(const CGameObject* object) const {
  return object && object->life != 0 && !(object->stateFlags & kObjNoIdle);
}

// Passengers and crew are added together, but only for boats and hull types. Other objects give 0
// even if something is inside them.
int CWorldAccess::CountOccupants(const CGameObject* object) const {
  if (!object || !(IsBoat(object) || (world_ && world_->IsBoatHullType(object->type)))) return 0;
  return object->CountPassengers() + object->CountCrew();
}

CObjectList* CWorldAccess::CollectObjects(const CollectQuery* queries, int count) {
  if (!world_ || !queries || count <= 0) return nullptr;
  std::vector<CGameMap::ObjectQuery> asked;
  for (int i = 0; i < count; ++i) asked.push_back({queries[i].x, queries[i].y, queries[i].half, queries[i].player});
  // The caller frees the list (FreeObjectList).
  return world_->CollectObjects(asked.data(), count).release();
}

// Deletes a list that CollectObjects handed over and clears the caller's pointer, so a second call
// with the same variable returns at once.
void CWorldAccess::FreeObjectList(CObjectList** list) {
  if (!list || !*list) return;
  delete *list;
  *list = nullptr;
}

void CWorldAccess::SelectGearSlot(CGameObject* object, int slot, int flag) {
  if (!world_) return;
  // The slot change is carried out here and not sent, unlike the orders of ApplyAction, which use
  // kOrigin.
  world_->SelectGearSlot(object, slot, flag, kOriginHere);
}

// ---- orders and actions

namespace {
// The world's free-cell search around a point; until it comes, none.
bool FreeCellAround(CGameMap& world, int px, int py, const CGameObject* from, int* outX, int* outY) {
  *outX = *outY = -1;
  // The outputs start at -1, so a search that reports success without writing a cell still counts
  // as none.
  return world.FindFreeCellAround(px, py, from->x, from->y, outX, outY) != 0 && *outX >= 0;
}

// Of the eight points two tiles from the cell, the one on open water
// nearest to the boat (first of equals); the cell itself when none is.
void RefineWaterCell(const CGameMap& world, const CGameObject* boat, int* cx, int* cy) {
  long best = -1;
  int bx = *cx, by = *cy;
  for (int d = 0; d < 8; ++d) {
    // The offset is 8 cells along each axis the direction uses: from (100, 100) a step of (1, 0)
    // looks at (108, 100). Points off the map are dropped before the water test sees them.
    const int px = *cx + 8 * kDirectionDx[d], py = *cy + 8 * kDirectionDy[d];
    if (px < 0 || py < 0 || px >= world.GetMapWidth() || py >= world.GetMapHeight()) continue;
    if (!world.IsWaterBlock(px, py)) continue;
    // Squared distances are enough to compare, so no root is taken. `best` below 0 means nothing
    // was found yet, and the strict comparison keeps the first of equal points.
    const long ddx = px - boat->x, ddy = py - boat->y, dist = ddx * ddx + ddy * ddy;
    if (best < 0 || dist < best) {
      best = dist;
      bx = px;
      by = py;
    }
  }
  *cx = bx;
  *cy = by;
}

void SetBoatDestination(CGameObject* boat, int cx, int cy) {
  // Only the low 12 bits hold the cell; the top four are kept as they were. With 0x3123 stored and
  // cell 0x456 given, the field becomes 0x3456.
  boat->boatDestX = uint16_t((boat->boatDestX & 0xF000u) | (uint16_t(cx) & 0x0FFFu));
  boat->boatDestY = uint16_t((boat->boatDestY & 0xF000u) | (uint16_t(cy) & 0x0FFFu));
}

// Gives the item code of the raw material in hand, or -1 for empty hands and for gear of another
// category.
int HeldRawMaterial(const CGameObject* unit) {
  const CTypeTable* types = Types();
  if (!types || !unit || unit->shownGear <= 0) return -1;
  return types->GetItemCategory(unit->shownGear) == kRawMaterial ? unit->shownGear : -1;
}

int ItemOfSlot(int slot) {
  const CTypeTable* types = Types();
  return types ? types->GetResourceItem(slot) : -1;
}
}  // namespace

// Translates an action code into a world order. The numbers are mostly the order codes themselves;
// 36 is the exception and becomes order 12. Codes without a case do nothing and return 0.
int CWorldAccess::ApplyAction(int code, CGameObject* unit, CGameObject* target, CGameObject* second, int px, int py,
                              int mode, int item) {
  if (!world_ || !unit) return 0;
  CGameMap& w = *world_;
  // A dead unit must not keep working through old orders, so they are cleared before the request
  // is refused.
  if (unit->life == 0) {
    w.ClearOrders(unit);
    return 0;
  }
  switch (code) {
    case 1: {
      if (IsPlaced(unit->type)) return 0;
      if (target) {
        if (!IsBoat(unit)) {
          w.GiveOrder(1, unit, target, px, py, mode, kOrigin);
          return 1;
        }
        // A boat is not sent at the target itself but to a free cell near it, moved on to open
        // water. The order then carries that point and no target.
        int cx, cy;
        if (!FreeCellAround(w, target->x, target->y, unit, &cx, &cy)) return 1;
        SetBoatDestination(unit, cx, cy);
        RefineWaterCell(w, unit, &cx, &cy);
        w.GiveOrder(1, unit, nullptr, cx, cy, mode, kOrigin);
        return 1;
      }
      if (IsBoat(unit)) {
        int cx, cy;
        if (FreeCellAround(w, px, py, unit, &cx, &cy)) {
          const int ox = unit->boatDestX & 0x0FFF, oy = unit->boatDestY & 0x0FFF;
          // Unset is tested on the full 16 bits before the mask matters: 0xFFFF masked would read
          // as cell 4095 and look like a real destination.
          const bool destSet = unit->boatDestX != 0xFFFF && unit->boatDestY != 0xFFFF;
          // Asking for the destination the boat already has returns 0 and leaves its current order
          // running instead of restarting it.
          if (destSet && ox == cx && oy == cy) return 0;
          // The free cell is stored before it is refined, while the order gets the refined point.
          // The comparison above works on the unrefined cell, so storing the refined one would
          // make a repeated request look new.
          SetBoatDestination(unit, cx, cy);
          RefineWaterCell(w, unit, &cx, &cy);
          px = cx;
          py = cy;
        }
      }
      w.GiveOrder(1, unit, nullptr, px, py, mode, kOrigin);
      return 1;
    }
    case 2:
      // No target or point belongs to this order, so both coordinates are -1.
      w.GiveOrder(2, unit, nullptr, -1, -1, mode, kOrigin);
      return 1;
    case 3:
    case 5:
    case 9:
    case 19:
      w.GiveOrder(code, unit, target, -1, -1, mode, kOrigin);
      return 1;
    case 12:
    case 14:
      w.GiveGroupOrder(code, unit, target, second, item, 0, mode, kOrigin);
      return 1;
    case 17:
      // Here `item` is a resource slot and has to be turned into an item code, while codes 12 and
      // 14 pass `item` on unchanged.
      w.GiveGroupOrder(17, unit, target, second, ItemOfSlot(item), 0, mode, kOrigin);
      return 1;
    case 18:
      w.GiveOrder(18, unit, target, -1, -1, mode, kOrigin);
      // GiveOrder takes no item, so it is written into the unit's order afterwards, if there is
      // one. A slot without an item gives -1, stored as 0xFFFF.
      if (unit->orders) unit->orders->item = uint16_t(ItemOfSlot(item));
      return 1;
    case 28:
      w.GiveOrder(28, unit, target, px, py, mode, kOrigin);
      return 1;
    case 29:
    case 38:
      w.GiveGroupOrder(code, unit, target, second, 0xFFFF, 0, mode, kOrigin);
      return 1;
    case 32:
      if (!IsCreature(unit)) return 0;
      // Any one of these four capabilities rules the creature out. Codes 32 and 33 return 0 even
      // after giving the order, so their result does not tell whether one was given.
      for (int test : {1, 2, 4, 5})
        if (w.HasCapability(unit, test)) return 0;
      w.GiveOrder(32, unit, target, -1, -1, 0, kOrigin);
      return 0;
    case 33:
      if (!IsCreature(unit)) return 0;
      w.GiveOrder(33, unit, target, -1, -1, 0, kOrigin);
      return 0;
    case 36: {
      // The item comes from the unit's hand and the `item` argument is not used. With no raw
      // material in hand there is nothing to order.
      const int held = HeldRawMaterial(unit);
      if (held < 0) return 0;
      w.GiveGroupOrder(12, unit, target, second, held, 0, mode, kOrigin);
      return 1;
    }
    default:
      return 0;
  }
}

int CWorldAccess::ExecuteCommand(int type, CGameObject* building, int x, int y) {
  if (!world_) return 0;
  return world_->ReleaseStockedCreature(type, building, x, y, 0x8000) ? 1 : 0;
}

bool CWorldAccess::CanCastSpell(int spell, CGameObject* caster, CGameObject* target) {
  if (!world_ || !caster) return false;
  // The world's check takes an index counted from 701, so spell 705 is passed as 4. CastSpell
  // below hands over the full number.
  return world_->CanCastSpell(spell - 701, caster, target, 0);
}

void CWorldAccess::CastSpell(int spell, CGameObject* caster, CGameObject* target) {
  if (!world_) return;
  world_->CastSpell(spell, caster, target, 0, 0, 0, 0);
}

// The building is created first and judged where it stands, then kept or removed again. Plain
// buildings must pass the placement check and lie near the settlement's centre; boats and hulls
// must find a place by the zone point. A type that is neither ends as null.
CAgentNode* CWorldAccess::CreateBuilding(int px, int py, int zone, int buildingType, int owner,
                                         const CAiSettlement* settlement) {
  if (!world_ || buildingType < 0) return nullptr;
  CGameMap& w = *world_;
  CGameObject* o = w.CreateObject(px, py, buildingType, 153, 1);
  if (!o) return nullptr;
  // Some building types are hulls. They are told apart first so that they take the water branch
  // even when their number lies in the plain building range.
  const bool hull = w.IsBoatHullType(buildingType);
  bool stays = false;
  if (IsPlainBuilding(buildingType) && !hull) {
    // The settlement judges where the site came to stand, not the point
    // asked for: placing may move it rings away.
    stays = w.ValidateBuildingPlacement(o) != 0 && settlement && settlement->IsNearCentre(o->x, o->y);
    if (stays) {
      // Clan and life are set only once the site is accepted, so a rejected one never joins the
      // owner's lists.
      o->clan = uint8_t(owner);
      o->life = 1;
      w.AddObjectToClan(o, nullptr, owner);
      w.ExtendRedrawForPoseB(o);
    }
  } else if (IsBoat(o) || hull) {
    // For boats and hulls the settlement plays no part: only the zone decides, and the object is
    // moved to its place by this call.
    if (w.PlaceNearZonePoint(o, zone) != 0) {
      stays = true;
      o->clan = uint8_t(owner);
      o->life = 1;
      w.AddObjectToClan(o, nullptr, owner);
      if (hull) w.ExtendRedrawForPoseB(o);
      w.AssignObjectZone(o);
    }
  }
  // The node returned still belongs to the building, so the caller must not delete it.
  if (stays) return o->mailbox.get();
  w.MarkObjectRemoved(o);
  // The mailbox is shut down while the object still exists, because DeleteObject takes the owner
  // of the mailbox away.
  if (o->mailbox) o->mailbox->Shutdown();
  w.DeleteObject(o, 0);
  return nullptr;
}

// ---- clans, world values and the type database

CClan* CWorldAccess::GetClan(int n) const {
  // Clan numbers 0 to 16 are let through, whatever the number of clans in the game; beyond that
  // the answer is null.
  if (!world_ || n < 0 || n > 16) return nullptr;
  return world_->GetClan(n);
}

int CWorldAccess::GetClanCount() const { return world_ ? world_->ClanCount() : 0; }

float CWorldAccess::GetClanRenown(int n) const {
  const CClan* c = world_ ? world_->GetClan(n) : nullptr;
  return c ? c->renown : 0.0f;
}

int32_t CWorldAccess::GetFrameCount() const { return world_ ? world_->FrameCounter() : 0; }

int CWorldAccess::GetSeason() const { return world_ ? world_->GetSeason() : 0; }

int CWorldAccess::GetSeasonCount(int season) const {
  // Only seasons 0 and 1 have a counter here, so the index is checked before the lookup.
  if (!world_ || season < 0 || season > 1) return 0;
  return world_->MapCounters()[size_t(season)];
}

int CWorldAccess::GetGridShift() const { return world_ ? world_->CoarseGridShift() : 0; }
int CWorldAccess::GetMapWidth() const { return world_ ? world_->GetMapWidth() : 0; }
int CWorldAccess::GetMapHeight() const { return world_ ? world_->GetMapHeight() : 0; }
int CWorldAccess::GetZoneOfPoint(int x, int y) const { return world_ ? Zone_GetZoneOfCell(world_->Zones(), x, y) : -1; }

int CWorldAccess::GetZoneLink(int zone1, int zone2) const {
  if (!world_) return -1;
  // The link search also fills a list of seas. It is not wanted here and is dropped on return.
  std::vector<int32_t> seas;
  return Zone_GetZoneLink(world_->Zones(), zone1, zone2, &seas);
}

int CWorldAccess::CountTargetsInSquare(int category, int x, int y, int halfSize, int zone, int mode) const {
  return world_ ? world_->CountTargetsInSquare(category, x, y, halfSize, zone, mode) : 0;
}

int CWorldAccess::PeekRandom() const { return world_ ? world_->SyncRandom(0) : 0; }

COccupancyGrid* CWorldAccess::GetCoarseGrid() const { return world_ ? world_->CoarseGrid() : nullptr; }

// `table` must have room for 78 amounts. All of them are written on each call, as zeros when there
// is no type table.
int CWorldAccess::GetTypeEntry(int buildingType, int16_t* table) const {
  if (!table) return 0;
  // The type database fills one amount more than callers hold.
  int16_t amounts[79] = {};
  const CTypeTable* types = Types();
  const int found = types ? types->GetStockResourceAmounts(buildingType, 0, amounts) : 0;
  for (int i = 0; i < 78; ++i) table[i] = amounts[i];
  return found;
}

int CWorldAccess::GetCreatureTag(int creatureType) const {
  const CTypeTable* types = Types();
  return types ? types->GetCreatureAi(creatureType) : -1;
}

int CWorldAccess::FindCreatureByTag(int value) const {
  const CTypeTable* types = Types();
  return types ? types->FindCreatureByAi(value) : -1;
}

void CWorldAccess::GetBuildingTags(int buildingType, int* race, int* tag) const {
  // Both values start at -1, which is what the caller sees without a type table. Either output may
  // be null if it is not needed.
  int r = -1, t = -1;
  if (const CTypeTable* types = Types()) types->GetRaceAndAi(buildingType, r, t);
  if (race) *race = r;
  if (tag) *tag = t;
}

int CWorldAccess::FindBuildingByTags(int race, int tag) const {
  const CTypeTable* types = Types();
  return types ? types->GetTypeByRaceAndAi(race, tag) : -1;
}

int CWorldAccess::GetCreatureTypeValue(const CGameObject* object) const {
  const CTypeTable* types = Types();
  if (!world_ || !object || !IsCreature(object) || !types) return 0;
  return types->GetCreatureKind(object->type);
}

int CWorldAccess::GetCarriedItemValue(const CGameObject* object) const {
  const int held = HeldRawMaterial(object);
  if (held < 0) return -1;
  const CTypeTable* types = Types();
  const int slot = types ? types->GetItemResourceSlot(held) : -1;
  // Only slots 0 to 10 are passed on; a raw material outside them counts as nothing carried.
  return slot >= 0 && slot < 11 ? slot : -1;
}

int CWorldAccess::GetResourceStock(CGameObject* object, int slot) const {
  const CTypeTable* types = Types();
  if (!world_ || !object || !types) return -1;
  const int item = ItemOfSlot(slot);
  // -1 means the building cannot stock this resource at all, which differs from a stock of 0. The
  // item is shifted by kItemBase for both the test and the count.
  if (item < 0 || !types->IsStockItem(object->type, item + kItemBase)) return -1;
  return world_->GetStock(object, item + kItemBase);  // stock codes are item ids
}

bool CWorldAccess::CanCarryResource(const CGameObject* object, int slot) const {
  const int item = ItemOfSlot(slot);
  // Item 0 is refused here along with -1, whereas GetCellResource accepts it.
  return world_ && item > 0 && world_->CheckTypeAction(object, item) != 0;
}

int CWorldAccess::MarketBuyResource(CGameObject* b, int slot, int count) {
  return world_ ? world_->MarketBuyResource(b, slot, count) : 0;
}
int CWorldAccess::MarketSellResource(CGameObject* b, int slot, int count) {
  return world_ ? world_->MarketSellResource(b, slot, count) : 0;
}
int CWorldAccess::MarketBuyItem(CGameObject* b, int t, int count) {
  return world_ ? world_->MarketBuyItem(b, t, count) : 0;
}
int CWorldAccess::MarketSellItem(CGameObject* b, int t, int count) {
  return world_ ? world_->MarketSellItem(b, t, count) : 0;
}

// ---- further forwarders

int CWorldAccess::GetWeaponKind(const CGameObject* object) const {
  const CTypeTable* types = Types();
  if (!world_ || !object || !IsCreature(object) || !types) return 0;
  // An item being carried takes precedence over the gear shown. Categories 3 and 4 then give 1,
  // category 5 gives 2, and everything else gives 0.
  const int code = object->carriedItem > 0 ? object->carriedItem : object->shownGear;
  if (code <= 0) return 0;
  const int c = types->GetItemCategory(code);
  if (c == 3 || c == 4) return 1;
  return c == 5 ? 2 : 0;
}

void CWorldAccess::ClearObjectList(CObjectList* list) {
  if (world_) world_->ClearList(list, 0);
}

int CWorldAccess::PlaceShoreBuilding(CGameObject* object, int zone) {
  if (!world_ || !object) return 0;
  // Placement comes first because it decides where the object stands; the turn to the shore and
  // the zone depend on that. When it fails, none of the later steps run.
  if (world_->PlaceNearZonePoint(object, zone) == 0) return 0;
  world_->OrientToShore(object, 0);
  world_->AssignObjectZone(object);
  world_->ExtendRedrawForPoseB(object);
  return 1;
}

void CWorldAccess::LeaveContainer(CGameObject* object, int) {
  // The container is read from the object itself, and the second argument is ignored.
  if (world_) world_->ExitContainer(object, object ? object->container : nullptr, 1, 1, 1);
}

bool CWorldAccess::GetApproachCell(CGameObject* unit, CGameObject* target, int* outX, int* outY) {
  int ax = 0, ay = 0;
  // The outputs are set to 0 first, so they hold a defined value even without a world. A negative
  // x from the search means no cell and makes the result false.
  if (outX) *outX = 0;
  if (outY) *outY = 0;
  if (!world_) return false;
  world_->GetApproachCell(unit, target, 0, &ax, &ay, 1, 2);
  if (outX) *outX = ax;
  if (outY) *outY = ay;
  return ax >= 0;
}

CGameObject* CWorldAccess::FindStoreForCarrier(CGameObject* carrier) {
  if (!world_ || !carrier) return nullptr;
  // The carrier's position, clan and shown gear make up the search, with the gear shifted into the
  // mixed item range. FindNearestStore below passes its item on unshifted, so its callers must
  // supply the shifted code.
  return world_->FindNearestStore(carrier->x, carrier->y, carrier->clan, carrier->shownGear + kItemBase, 0, 0);
}

CGameObject* CWorldAccess::FindNearestStore(int px, int py, int owner, int item, CGameObject*) {
  return world_ ? world_->FindNearestStore(px, py, owner, item, 1, nullptr) : nullptr;
}

CGameObject* CWorldAccess::FindNearestFreeCreature(int px, int py, int owner) {
  return world_ ? world_->FindNearestFreeCreature(px, py, owner) : nullptr;
}

CGameObject* CWorldAccess::FindResourceSource(int px, int py, int owner, int item, int unitType, int* waiting) {
  return world_ ? world_->FindResourceSource(px, py, owner, item, unitType, waiting) : nullptr;
}

int CWorldAccess::GetCellResource(int px, int py, int slot) const {
  const int item = ItemOfSlot(slot);
  return world_ && item >= 0 ? world_->GetResourceAt(px, py, item) : 0;
}

int CWorldAccess::GetCellUnitCount(int px, int py, int owner) const {
  return world_ ? world_->GetUnitCountAt(px, py, owner) : 0;
}

int CWorldAccess::GetCellBuildingCount(int px, int py, int owner) const {
  return world_ ? world_->GetBuildingCountAt(px, py, owner) : 0;
}

int CWorldAccess::GetStrikeValue(const CGameObject* object) {
  return world_ && object ? world_->GetStrikeValue(object) : 0;
}
int CWorldAccess::IsPassiveType(int creatureType) { return world_ ? world_->IsPassiveType(creatureType) : 0; }

int CWorldAccess::InsertInList(CObjectList* list, CGameObject* object, int markGroup) {
  return world_ && list ? world_->InsertInList(list, object, markGroup) : 0;
}

void CWorldAccess::RemoveFromList(CObjectList* list, CGameObject* object) {
  if (world_ && list) world_->RemoveFromList(list, object);
}

const ClanListNode* CWorldAccess::GetClanMembers(int n) const {
  const CClan* c = world_ ? world_->GetClan(n) : nullptr;
  // This is the head of the clan's own list, not a copy, so it should not be kept while members
  // may be added or removed.
  return c ? c->allMembers.Head() : nullptr;
}

int CWorldAccess::CountClanCreatures(int n) const {
  const CClan* c = world_ ? world_->GetClan(n) : nullptr;
  if (!c) return 0;
  int count = 0;
  // The list is walked in full and each node is tested, since an entry may have no object or one
  // whose type is not a creature's.
  for (const ClanListNode* node = c->creatures.Head(); node; node = node->next)
    if (node->object && node->object->type >= 0 && node->object->type < 60) ++count;
  return count;
}

int32_t CWorldAccess::GetClanGold(int n) const {
  if (!world_) return 0;
  // The number is checked against the clan count, which is itself still accepted. A missing clan
  // reports 0x0FFFFFFF gold, not 0, so it never looks poor; 0 is returned only without a world or
  // for a clan that has none.
  const CClan* c = n < 0 || n > world_->ClanCount() ? nullptr : world_->GetClan(n);
  return c ? c->gold : 0x0FFFFFFF;
}

// Two different answers mean no item: 0 without a world and -1 without a type table.
int CWorldAccess::GetResourceItem(int slot) const { return world_ ? ItemOfSlot(slot) : 0; }

// Points straight into the world's market table, so changes made through it take effect there. It
// is null without a world.
MarketEntry* CWorldAccess::GetMarket() const { return world_ ? world_->Market().data() : nullptr; }
