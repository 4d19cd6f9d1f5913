// Codes 38, 29, 47 and 17: hunting prey and carrying what it leaves to a
// store, foraging, and fetching for a building from another store.
#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "world/GameMap.h"

namespace {
constexpr int kFront = 1, kFromHere = 0x8000;
}  // namespace

// A creature's type leads to a resource type, whose steps are scanned from the first for a raw
// material. The answer is -1 for null, for a non-creature and when no step has one.
int CGameMap::PreyItem(const CGameObject* prey) const {
  const CTypeTable* types = TypeTable_Instance();
  if (!prey || !types || prey->type > typedb::kLastCreature) return -1;
  return RawMaterialFrom(types->GetCreatureResourceType(prey->type), typedb::kStepBase);
}

// Passes alternate through bit 1: one picks the prey and puts a chase (29) in front, the next
// forgets that prey so that another can be picked, or ends the order if there is no destination.
int CGameMap::StepHunt(CGameObject* unit, COrderNode* head) {
  CGroupOrderData* record = head->group;
  if (!record) {
    PopOrder(unit);
    return 1;
  }
  if (head->stepBits & 1) {
    head->stepBits &= ~1;
    record->source = nullptr;
    if (!record->destination) PopOrder(unit);
    return 1;
  }
  head->stepBits |= 1;
  CGameObject* prey = record->source;
  if (!prey) {
    prey = WorkNearestPrey(unit->x, unit->y, unit->clan);
    if (!prey) {
      if (record->item == 0xFFFF) {
        PopOrder(unit);
      } else {
        // No prey left: gather what the hunt was after instead.
        const uint16_t item = record->item;
        // The item was copied out first because it lives in the record deleted here. The node
        // itself stays in the chain and turns into a gathering order.
        delete head->group;
        head->group = nullptr;
        head->code = 18;
        head->target = nullptr;
        head->item = item;
        // Bit 1 was set above, and StepGather would read it as work already handed out.
        head->stepBits = 0;
      }
      return 1;
    }
    record->item = static_cast<uint16_t>(PreyItem(prey));
  }
  if (!record->destination) {
    const int item = PreyItem(prey);
    record->item = static_cast<uint16_t>(item);
    // The store is chosen by its distance from the prey, not from the hunter.
    record->destination = WorkNearestStore(prey->x, prey->y, unit->clan, item, 1, nullptr);
  }
  GiveGroupOrder(29, unit, prey, record->destination, -1, 0, kFront, kFromHere);
  return 1;
}

// The first pass records the item while the prey can still be asked, and links the unit to it.
// Later passes keep the link up until the record's source is null.
int CGameMap::StepChase(CGameObject* unit, COrderNode* head) {
  CGroupOrderData* record = head->group;
  if (!record) {
    PopOrder(unit);
    return 1;
  }
  CGameObject* prey = record->source;
  if (!(head->stepBits & 1)) {
    head->stepBits |= 1;
    if (prey && prey->type <= typedb::kLastCreature) {
      record->item = static_cast<uint16_t>(PreyItem(prey));
      unit->motionByte |= kJobHunting;
      unit->linked = prey;
      ClearPath(unit);
    }
    return 1;
  }
  if (!prey) {
    // It died: what it left is a source of the item.
    int waiting = 0;
    CGameObject* source =
        WorkSourceFor(unit->x, unit->y, unit->clan, static_cast<int16_t>(record->item), unit->type, &waiting);
    // The collecting order goes in front of this one, so the search runs again when it ends; the
    // chase is popped once no source is found.
    if (source)
      GiveGroupOrder(20, unit, source, record->destination, -1, 0, kFront, kFromHere);
    else
      PopOrder(unit);
  } else if (!unit->linked) {
    unit->linked = prey;
  }
  return 1;
}

// Keeps no state: each pass searches anew and hands the source to a collecting order without a
// store. It ends when there is no source or the clan's controller refuses it.
int CGameMap::StepForage(CGameObject* unit, COrderNode* head) {
  (void)head;
  constexpr int kFood = 63;
  CGameObject* source = WorkHarvestSource(unit->x, unit->y, unit->clan, kFood, unit->type);
  if (!source || !WorkMayUseSourceAt(unit, source->x, source->y)) {
    PopOrder(unit);
    return 0;
  }
  GiveGroupOrder(20, unit, source, nullptr, -1, 0, kFront, kFromHere);
  return kFallThrough;
}

int CGameMap::StepFetchForBuilding(CGameObject* unit, COrderNode* head) {
  CGroupOrderData* record = head->group;
  if (!record) return kFallThrough;
  const int item = static_cast<int16_t>(record->item);
  CGameObject* b = record->destination;
  // Pop before stepping aside: the step aside goes in front, and popping
  // after it would drop the step and keep this order for good.
  if (!b || item < 1 || item > 109) {
    CGameObject* source = record->source;  // the record goes with the order
    PopOrder(unit);
    StepAsideFrom(unit, source);
    return 0;
  }
  if (!record->source) {
    // The search is centred on the building to be supplied and excludes it, so it can't be its own
    // source. Without a mailbox on that building the limit is 30000000.
    const int limit = WorkDistanceWeight(b, item);
    CGameObject* store = WorkStockedStore(limit, b->x, b->y, b->clan, item, b);
    if (!store) {
      PopOrder(unit);
      StepAsideFrom(unit, b);
      return 0;
    }
    record->source = store;
  }
  CGameObject* a = record->source;
  if (a->type >= 106 && a->type <= 314) {
    // The stock is tested before each one-trip order; an empty store is dropped, and the next pass
    // looks for another.
    if (WorkStock(a, item, 1) > 0)
      GiveGroupOrder(12, unit, a, b, item, 1, kFront, kFromHere);
    else
      record->source = nullptr;
  }
  return kFallThrough;
}
