// Which orders an object may take, whether it may act on a target or stand
// at a point, and the allowed-order table of the selection.
#include "behaviour/Agent.h"
#include "behaviour/AgentNode.h"
#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "world/GameMap.h"

namespace {
bool IsCreature(int type) { return type >= 0 && type <= 59; }
bool IsBoat(int type) { return type >= 60 && type <= 71; }
bool IsBuilding(int type) { return type >= 106 && type <= 314; }
bool IsResource(int type) { return type >= 320 && type <= 530; }

// Types 246 to 309 form runs of eight orientations, so only 246, 254, 262 and so on can be
// ordered; 255 leaves remainder 1 and is refused.
constexpr int kFirstShoreBuilding = 246, kLastShoreBuilding = 309, kShoreOrientations = 8;
constexpr int kBuildSteps = 28;

CAgent* GroupOf(const CGameObject* object) { return object && object->mailbox ? object->mailbox->Group() : nullptr; }
}  // namespace

// A null object gives 255, the same value CanOrderOnTarget reads as a reason to refuse orders 3
// and 10. Without a type table the second bar is used.
int CGameMap::GetConditionValue(const CGameObject* object) {
  const CTypeTable* types = TypeTable_Instance();
  if (!object) return 255;
  return types && types->IsLifeReservoir(object->type) ? object->life : object->secondBar;
}

// Success returns the code itself, so callers test for nonzero and a code of 0 can never succeed.
int CGameMap::CheckTypeAction(const CGameObject* object, int code) const {
  const CTypeTable* types = TypeTable_Instance();
  if (!object || !types || !IsCreature(object->type)) return 0;
  return types->HasInventoryItem(object->type, code) ? code : 0;
}

// One inventory item with a category from kMagie to kArmeJet is enough to make the type not
// passive. A missing type table counts as passive.
int CGameMap::IsPassiveType(int creatureType) const {
  const CTypeTable* types = TypeTable_Instance();
  if (!types) return 1;
  for (int i = 0; i < 29; ++i) {
    const int category = types->GetItemCategory(types->GetInventoryItem(creatureType, i));
    if (category >= typedb::kMagie && category <= typedb::kArmeJet) return 0;
  }
  return 1;
}

// Walks the building's steps up to its first production step; the creature type must have the item
// of each step before it.
int CGameMap::CanBuildType(int creatureType, int buildingType) const {
  const CTypeTable* types = TypeTable_Instance();
  if (!types) return 0;
  // Shore buildings come in eight orientations; the player orders the first.
  if (buildingType >= kFirstShoreBuilding && buildingType <= kLastShoreBuilding &&
      (buildingType - kFirstShoreBuilding) % kShoreOrientations != 0)
    return 0;
  for (int step = typedb::kStepBase; step < typedb::kStepBase + kBuildSteps; ++step) {
    const typedb::CycleStep* record = types->Step(buildingType, step);
    if (!record) return 0;
    // Tested before the item, so the production step's own item is not required. If 28 steps pass
    // without a production step, the answer is 0.
    if (record->flags & typedb::kStepProduction) return 1;
    if (!types->HasInventoryItem(creatureType, types->GetStepItem(buildingType, step))) return 0;
  }
  return 0;
}

// Judges the object alone, without a target. Index matters only to order 3, where it is the
// building type.
int CGameMap::IsOrderAllowed(int code, const CGameObject* o, int index) const {
  const CTypeTable* types = TypeTable_Instance();
  if (!o || !types) return 0;
  const bool creature = IsCreature(o->type);
  const int kind = creature ? types->GetCreatureKind(o->type) : 0;
  const bool armed = HasCapability(o, 1) || HasCapability(o, 2);
  // Gives -1 for anything but a warship, 0 for a warship with no passenger of that capability, and
  // 1 for one that has it. Callers compare with 1, so the other two results fall back on the
  // object's own capabilities.
  auto warshipWith = [&](int capability) {
    if (!IsBoat(o->type) || !types->IsWarship(o->type)) return -1;
    for (const CGameObject* p : o->passengers)
      if (HasCapability(p, capability)) return 1;
    return 0;
  };
  // Only the low byte selects the order: 0x105 is judged as 5.
  switch (code & 0xFF) {
    case 1:
    case 2:
      return 1;
    case 3:
      return creature && CanBuildType(o->type, index);
    case 5:
      if (warshipWith(2) == 1) return 1;
      return armed;
    case 6:
    case 33:
      // Kind stays 0 for objects that are not creatures, so an armed one passes here; order 21
      // asks for a creature as well.
      return armed && kind < 2;
    case 9:
    case 12:
    case 19:
      // A kDomestique creature may take these orders even when stat 0 is zero; order 10 makes no
      // such exception.
      return creature && (GetCreatureStat(o, 0) != 0 || kind == typedb::kDomestique);
    case 10:
      return creature && GetCreatureStat(o, 0) != 0;
    case 21:
      return creature && armed && kind < 2;
    case 22:
    case 34:
      return o->mailbox && o->mailbox->Agent();
    case 25:
      return IsBoat(o->type) && o->pose >= 198 && o->pose <= 205;
    case 29:
      return creature && HasCapability(o, 2);
    case 30:
      return !IsBoat(o->type) && CheckTypeAction(o, 32) != 0;
    case 32:
      return creature && !armed && !HasCapability(o, 4) && !HasCapability(o, 5);
    case 35:
      if (warshipWith(4) == 1) return 1;
      return HasCapability(o, 4);
    default:
      return 0;
  }
}

// One able member is enough; a null or empty list gives 0.
int CGameMap::IsOrderAllowedForAny(int code, const CObjectList* list, int index) const {
  for (const ObjectListNode* n = list ? list->head : nullptr; n; n = n->next)
    if (IsOrderAllowed(code, n->object, index)) return 1;
  return 0;
}

// The order code is ignored. Objects that are neither creatures nor boats may go anywhere unless a
// spell holds them.
int CGameMap::CanGoToPoint(int, const CGameObject* o, int x, int y) {
  const CTypeTable* types = TypeTable_Instance();
  if (!o || IsHeldBySpell(o)) return 0;
  if (IsCreature(o->type)) {
    // The square is at least 1 wide, even if the table gives 0 or is missing.
    const int size = types ? std::max(types->GetDim(o->type), 1) : 1;
    CGameObject* hit = nullptr;
    FindObjectInSquare(x, y, size, &hit, 0, 1, 0, 0);
    // The object may find itself in the square, and that must not block it.
    if (hit && hit != o) return 0;
    const int sub = GetSubCellCode(x, y);
    return sub == 0 || sub == 5 || sub == 6 || sub == 8 ? 0 : 1;
  }
  if (IsBoat(o->type)) {
    CGameObject* hit = nullptr;
    FindObjectInSquare(x, y, 8, &hit, 0, 1, 0, 0);
    if (hit && hit != o) return 0;
    // A boat needs land on some side of the point or a boat place there.
    return GetLandSides(x, y) != 0 || IsBoatPlace(x, y, 0) ? 1 : 0;
  }
  return 1;
}

int CGameMap::CanAnyGoToPoint(int code, const CObjectList* list, int x, int y) {
  for (const ObjectListNode* n = list ? list->head : nullptr; n; n = n->next)
    if (CanGoToPoint(code, n->object, x, y)) return 1;
  return 0;
}

// Any positive count will do; which item it belongs to is not reported.
int CGameMap::HasStockFor(const CGameObject* o, const CGameObject* building) const {
  if (!o || !building || !building->HasStore()) return 0;
  // Own and allied clans draw on the stock the stores fill; others on the
  // stock offered to them.
  const auto& table = building->store.counts[GetObjectRelation(o, building) == 1 ? 1 : 0];
  for (int16_t n : table)
    if (n > 0) return 1;
  return 0;
}

// Judges the pair only; whether the object may take the order at all is mostly left to
// IsOrderAllowed.
int CGameMap::CanOrderOnTarget(int code, const CGameObject* o, const CGameObject* t) {
  const CTypeTable* types = TypeTable_Instance();
  if (!o || !t || !types) return 0;
  if (!IsVisibleToClan(t, o->clan)) return 0;
  // A creature target is refused only if neither party stands in the other's zone; one match is
  // enough.
  if (IsCreature(t->type) && !IsCellInZone(o->x, o->y, t->zone) && !IsCellInZone(t->x, t->y, o->zone)) return 0;
  const int relation = GetObjectRelation(o, t);
  int step = 0;
  switch (code) {
    case 3:
    case 10:
      return GetConditionValue(t) != 255 && !IsCreature(t->type) && !IsResource(t->type) && relation == 1;
    case 5:
      return !IsResource(t->type) && t != o;
    case 9:
      return IsResource(t->type) && types->FindRawMaterialStep(t->type, t->pose, step) != 0 &&
             CanInteractByType(o->type, t);
    case 12:
      if (IsBuilding(t->type)) return HasStockFor(o, t);
      // The step found must also be the target's current pose, which order 9 does not ask.
      return IsResource(t->type) && types->FindRawMaterialStep(t->type, t->pose, step) != 0 && step == t->pose;
    case 19:
      return relation != 3 && IsBuilding(t->type) && types->StepProduces(t->type, t->pose) && CanTakeWorker(t, o);
    case 21: {
      if (relation == 3) return 0;
      CAgent *mine = GroupOf(o), *theirs = GroupOf(t);
      // Two objects without a group both give null here, so mine is tested first; otherwise they
      // would count as sharing one and be refused.
      if (mine && mine == theirs) return 0;
      // Each side needs either a group already or the right to take order 21 itself.
      return (mine || IsOrderAllowed(21, o)) && (theirs || IsOrderAllowed(21, t));
    }
    case 22: {
      CAgent* group = GroupOf(o);
      return relation != 3 && group && group == GroupOf(t) && group->MemberCount() > 1;
    }
    case 29:
      return types->GetCreatureKind(t->type) >= 2;
    case 30:
      return t->type == 326;
    case 32:
      // The object's own type is looked up as the stock item: the building must be able to store
      // the object itself.
      return relation != 3 && IsBuilding(t->type) && types->IsStockItem(t->type, o->type);
    case 34:
      return relation != 3 && GroupOf(o) != nullptr;
    default:
      return 0;
  }
}

// True when the source offers at least one item that the destination stocks. Only the destination
// must be visible to the object's clan.
int CGameMap::CanTransportBetween(const CGameObject* o, const CGameObject* s, const CGameObject* d) {
  const CTypeTable* types = TypeTable_Instance();
  if (!o || !s || !d || !types || IsHeldBySpell(o) || s == d || !IsVisibleToClan(d, o->clan)) return 0;
  if (!IsBuilding(s->type)) {
    if (!IsResource(s->type) || !CanInteractByType(o->type, s)) return 0;
    int step = 0;
    const int item = types->FindRawMaterialStep(s->type, s->pose, step);
    // Item 0 means no raw material, so it is ruled out before the base is added to form the item
    // id.
    return item && types->IsStockItem(d->type, typedb::kItemIdBase + item);
  }
  if (!s->HasStore()) return 0;
  const auto& table = s->store.counts[GetObjectRelation(o, s) == 1 ? 1 : 0];
  // The smaller of the two sizes keeps the index within both the resource list and the store's
  // table.
  const int slots = std::min<int>(types->GetResourceCount(), static_cast<int>(table.size()));
  for (int i = 0; i < slots; ++i) {
    if (table[static_cast<size_t>(i)] <= 0) continue;
    const int item = types->GetResourceItem(i);
    if (item >= 0 && types->IsStockItem(d->type, typedb::kItemIdBase + item)) return 1;
  }
  return 0;
}

// Drops null and dying objects from the selection and works out its orders anew. Returns 1 only if
// the selection is not empty and its count or allowed orders changed.
int CGameMap::RefreshSelection(int* mode) {
  if (mode) *mode = 0;
  // The old nodes are taken whole; selecting again builds the new list.
  ObjectListNode* old = selection_.head;
  const int32_t oldCount = selection_.count;
  selection_.head = nullptr;
  selection_.count = 0;
  AllowedOrderTable table;
  for (ObjectListNode* n = old; n; n = n->next) {
    CGameObject* o = n->object;
    if (!o || (o->stateFlags & kObjDying)) continue;
    SelectObject(o);
    // An order is allowed once one member may take it, so codes already set are skipped. Order 3
    // is left out because its answer depends on a building type.
    for (int code = 0; code < kOrderCodes; ++code)
      if (code != 3 && !table.allowed[static_cast<size_t>(code)])
        table.allowed[static_cast<size_t>(code)] = static_cast<uint8_t>(IsOrderAllowed(code, o, 0));
    if (!IsCreature(o->type)) continue;
    int kind = GetHeldGearKind(o, 1);
    // A group overrides the gear its member holds: state 2 counts as kind 2, any other state as
    // kind 1.
    if (CAgent* group = GroupOf(o)) kind = group->State() == 2 ? 2 : 1;
    table.gearKinds[static_cast<size_t>(kind)] = 1;
  }
  while (old) {
    ObjectListNode* next = old->next;
    delete old;
    old = next;
  }
  // The lowest kind present wins: kinds 1 and 2 together give mode 1, and no creatures at all give
  // 0.
  table.gearMode = table.gearKinds[0] ? 0 : table.gearKinds[1] ? 1 : table.gearKinds[2] ? 2 : 0;
  if (mode) *mode = table.gearMode;
  table.selectionCount = selection_.count;
  // The gear fields always follow the selection: the table may stay as it
  // was while the gear changes (archers swapped for spearmen).
  allowedTable_.gearKinds = table.gearKinds;
  allowedTable_.gearMode = table.gearMode;
  if (!selection_.head) return 0;
  // The old count includes the dropped nodes, so going from five members to four returns 1 even if
  // the allowed orders stay the same.
  if (selection_.count == oldCount && table.allowed == allowedTable_.allowed) return 0;
  allowedTable_ = table;
  return 1;
}
