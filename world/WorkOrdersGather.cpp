// Codes 18 and 20: gathering a raw material from a source, and collecting
// from a source into a store; both hand the real work to the order the
// source's cycle step names.
#include "data/TypeTable.h"
#include "world/GameMap.h"

namespace {
constexpr int kFront = 1, kFromHere = 0x8000;
int OrderMode(const COrderNode* head) { return head->flags >> 4; }
}  // namespace

// With a usable source, passes alternate through bit 1: one hands the source's step order to the
// front, the next clears the bit and falls through. Without one, the order looks for another
// source of the same item.
int CGameMap::StepGather(CGameObject* unit, COrderNode* head) {
  const CTypeTable* types = TypeTable_Instance();
  if (!types) return 0;
  if (!head->target && head->item == 0xFFFF) {
    PopOrder(unit);
    return 0;
  }
  CGameObject* source = head->target;
  int item = static_cast<int16_t>(head->item);
  if (source) {
    if (types->StepHasTimer(source->type, source->pose)) {
      // A source in a timed step is given up; the next pass searches by the order's own item.
      head->target = nullptr;
      return 0;
    }
    WorkFileTimedPose(source);
    item = RawMaterialFrom(source->type, source->pose);
    if (item < 0) item = 0;
  }
  if (source && item != -1 && GetConditionValue(source) < 255) {
    if (head->stepBits & 1) {
      head->stepBits &= ~1;
      return kFallThrough;
    }
    head->stepBits |= 1;
    // Remembered for the search that follows once this source is gone.
    head->item = static_cast<uint16_t>(item);
    const int order = types->GetStepOrder(source->type, source->pose);
    if (!IsGroupCode(order)) {
      if (!CanInteractByType(unit->type, source)) {
        head->target = nullptr;
        return 0;
      }
      GiveOrder(order, unit, source, -1, -1, kFront, kFromHere);
      return kFallThrough;
    }
    CGameObject* store = WorkControllerStore(unit);
    if (store) {
      // The controller's store counts only if an approach cell to it is found: coordinates still
      // at -1000 rule it out, and the store nearest to the source is taken instead.
      int x = -1000, y = -1000;
      GetApproachCell(unit, store, 60, &x, &y, 1, 2);
      if (x < -99 || y < -99) store = nullptr;
    }
    if (!store) store = WorkNearestStore(source->x, source->y, unit->clan, item, 1, nullptr);
    GiveGroupOrder(order, unit, source, store, item, 1, kFront, kFromHere);
    return kFallThrough;
  }
  // No source left: an order of the player's own looks for the next one.
  if (OrderMode(head) != 0 || item <= 0) {
    PopOrder(unit);
    return 0;
  }
  // Three outcomes: a source without the flag becomes the target, no source and no flag ends the
  // order, and a set flag keeps the order for a later pass.
  int special = 0;
  CGameObject* next = WorkSourceFor(unit->x, unit->y, unit->clan, item, unit->type, &special);
  if (next && !special) {
    head->target = next;
  } else if (!next && !special) {
    PopOrder(unit);
    return 0;
  }
  return kFallThrough;
}

int CGameMap::StepCollect(CGameObject* unit, COrderNode* head) {
  const CTypeTable* types = TypeTable_Instance();
  CGroupOrderData* record = head->group;
  CGameObject* source = record ? record->source : nullptr;
  if (!types || !source || GetConditionValue(source) == 255) {
    PopOrder(unit);
    return 0;
  }
  WorkFileTimedPose(source);
  const int item = RawMaterialFrom(source->type, source->pose);
  if (item < 0) {
    PopOrder(unit);
    return 0;
  }
  // The same alternation as in StepGather: this pass follows the one that handed out the work.
  if (head->stepBits & 1) {
    head->stepBits &= ~1;
    return kFallThrough;
  }
  head->stepBits |= 1;
  // Whichever group code the step names, code 12 is given, for one trip to the record's
  // destination; other codes are passed on as they are.
  const int order = types->GetStepOrder(source->type, source->pose);
  if (IsGroupCode(order))
    GiveGroupOrder(12, unit, source, record->destination, item, 1, kFront, kFromHere);
  else
    GiveOrder(order, unit, source, -1, -1, kFront, kFromHere);
  return kFallThrough;
}
