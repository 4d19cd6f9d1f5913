// Worker slots of producing buildings, the clans' unit limits and whether a
// creature type may work a target.
#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "world/GameMap.h"

namespace {
// The slots of a building's production state and the types each accepts.
const StockState* Production(const CGameObject* building) {
  // Null covers no building, no store and a store without production alike; the methods below
  // treat all three as a building with no slots.
  return building && building->HasStore() ? building->store.production.get() : nullptr;
}

// Entry n lists the types that slot n takes. The building is dereferenced unchecked, so callers
// test Production first.
const std::vector<typedb::ActorList>* AcceptedTypes(const CGameObject* building) {
  const CTypeTable* types = TypeTable_Instance();
  const typedb::ObjectTypeDef* o = types ? types->Object(building->type) : nullptr;
  return o && o->stock ? &o->stock->actorLists : nullptr;
}

bool Accepts(const typedb::ActorList& list, int type) {
  // Ids are bytes and the type is cut to one before comparing, so only types up to 255 compare
  // truly: 300 would match an entry of 44.
  for (uint8_t id : list.ids)
    if (id == static_cast<uint8_t>(type)) return true;
  return false;
}
}  // namespace

// A slot holds its worker's id + 1, 0 when empty: ids survive saving and
// never depend on where records lie.
CGameObject* CGameMap::GetSlotWorker(const CGameObject* building, int slot) const {
  const StockState* p = Production(building);
  if (!p || slot < 0 || slot >= static_cast<int>(p->actorCounters.size())) return nullptr;
  const int32_t v = p->actorCounters[static_cast<size_t>(slot)];
  // Null therefore means either an empty slot or a stored id that the table no longer resolves.
  return v > 0 ? GetObjectById(v - 1) : nullptr;
}

void CGameMap::SetSlotWorker(CGameObject* building, int slot, const CGameObject* unit) {
  StockState* p = building && building->HasStore() ? building->store.production.get() : nullptr;
  if (!p || slot < 0 || slot >= static_cast<int>(p->actorCounters.size())) return;
  // The added 1 keeps id 0 apart from an empty slot: id 0 is stored as 1, id 7 as 8. A null unit,
  // or one whose id is 0xFFFF, empties the slot.
  p->actorCounters[static_cast<size_t>(slot)] = unit && unit->id != 0xFFFF ? unit->id + 1 : 0;
}

int CGameMap::FindWorkerSlot(const CGameObject* building, const CGameObject* unit) const {
  const StockState* p = Production(building);
  if (!p || !unit) return -1;
  for (int slot = 0; slot < static_cast<int>(p->actorCounters.size()); ++slot)
    if (GetSlotWorker(building, slot) == unit) return slot;
  return -1;
}

// A unit that already holds a slot is accepted even when the building is full. This only answers
// the question and reserves nothing; AssignWorkerSlot makes the same walk and takes the slot.
int CGameMap::CanTakeWorker(const CGameObject* building, const CGameObject* unit) const {
  const StockState* p = Production(building);
  if (!p || !unit) return 0;
  if (FindWorkerSlot(building, unit) >= 0) return 1;
  const auto* accepted = AcceptedTypes(building);
  if (!accepted) return 0;
  // The counters and the accepted lists may differ in length, and a slot needs both: with 4
  // counters and 3 lists, slot 3 is not offered.
  const int slots = std::min(static_cast<int>(p->actorCounters.size()), static_cast<int>(accepted->size()));
  for (int slot = 0; slot < slots; ++slot)
    if (!GetSlotWorker(building, slot) && Accepts((*accepted)[static_cast<size_t>(slot)], unit->type)) return 1;
  return 0;
}

// The result is the same whatever show is; show only decides whether the message is posted. A clan
// exactly at its limit counts as full.
int CGameMap::IsPlayerAtUnitLimit(const CGameObject* building, int show) {
  const CTypeTable* types = TypeTable_Instance();
  if (!building || !types) return 0;
  CClan* clan = GetClan(building->clan);
  if (!clan) return 0;
  // The message is for the player of the clan, on the machine that plays it.
  const bool post = show && IsPlayedHere(building->clan);
  int message = 0;
  // Animals are tested first, but a building with both actions whose clan still has room for
  // animals goes on to the people test.
  if (types->HasLivestockAction(building->type) && clan->Animals() >= clan->AnimalCapacity())
    message = 10;
  else if (types->HasPersonAction(building->type) && clan->People() >= clan->PeopleLimit())
    message = 9;
  if (!message) return 0;
  if (post) PostExternalMessageF(message);
  return 1;
}

int CGameMap::CanInteractByType(int unitType, const CGameObject* target) const {
  const CTypeTable* types = TypeTable_Instance();
  if (!target || !types) return 0;
  const int tool = types->GetToolItem(target->type);
  // A target that asks for no tool is open to every unit type.
  if (!tool || types->HasInventoryItem(unitType, tool)) return 1;
  // Without the tool: only goods lying ready (the raw-material step is the
  // current one) that the type can carry.
  int step = 0;
  const int item = types->FindRawMaterialStep(target->type, target->pose, step);
  return item && step == target->pose && types->HasInventoryItem(unitType, item) ? 1 : 0;
}

// Returns the slot index, or -1 when none fits. Calling it again for the same unit gives back the
// slot it holds, so a unit does not take a second one; otherwise the lowest free slot accepting
// its type wins.
int CGameMap::AssignWorkerSlot(CGameObject* building, CGameObject* unit) {
  const StockState* p = Production(building);
  if (!p || !unit) return -1;
  const int held = FindWorkerSlot(building, unit);
  if (held >= 0) return held;
  const auto* accepted = AcceptedTypes(building);
  if (!accepted) return -1;
  const int slots = std::min(static_cast<int>(p->actorCounters.size()), static_cast<int>(accepted->size()));
  for (int slot = 0; slot < slots; ++slot) {
    if (GetSlotWorker(building, slot) || !Accepts((*accepted)[static_cast<size_t>(slot)], unit->type)) continue;
    SetSlotWorker(building, slot, unit);
    return slot;
  }
  return -1;
}

// Slots are counted by the worker they resolve to, so a stored id that finds no object adds
// nothing.
int CGameMap::CountWorkers(const CGameObject* building) const {
  const StockState* p = Production(building);
  if (!p) return 0;
  int n = 0;
  for (int slot = 0; slot < static_cast<int>(p->actorCounters.size()); ++slot)
    if (GetSlotWorker(building, slot)) ++n;
  return n;
}

// The walk goes on after a match, so every slot naming the unit is emptied together with its mark.
// It matches through the id table, so the unit must still be registered there; ForgetWorker serves
// units that may not be.
void CGameMap::RemoveWorker(CGameObject* building, CGameObject* unit) {
  const StockState* p = Production(building);
  if (!p || !unit) return;
  for (int slot = 0; slot < static_cast<int>(p->actorCounters.size()); ++slot) {
    if (GetSlotWorker(building, slot) != unit) continue;
    SetSlotWorker(building, slot, nullptr);
    SetSlotMark(building, slot, 0);
  }
}

uint8_t CGameMap::GetSlotMark(const CGameObject* building, int slot) const {
  const StockState* p = Production(building);
  // Marks lie in an array of their own, so the bound is that array's size and not the number of
  // worker slots. A slot without a mark reads as 0.
  if (!p || slot < 0 || slot >= static_cast<int>(p->actorBytes.size())) return 0;
  return p->actorBytes[static_cast<size_t>(slot)];
}

void CGameMap::SetSlotMark(CGameObject* building, int slot, uint8_t mark) {
  StockState* p = building && building->HasStore() ? building->store.production.get() : nullptr;
  if (!p || slot < 0 || slot >= static_cast<int>(p->actorBytes.size())) return;
  p->actorBytes[static_cast<size_t>(slot)] = mark;
}

// Gives 1 when ready, 0 when a slot is empty or its worker's pose lies outside 105 to 112, and -1
// when the workers are in place but an input is short. Callers must not treat the result as a
// plain yes or no, since -1 is also non-zero.
int CGameMap::CheckProductionReady(const CGameObject* building) const {
  const StockState* p = Production(building);
  const CTypeTable* types = TypeTable_Instance();
  if (!p || !types) return 0;
  for (int slot = 0; slot < static_cast<int>(p->actorCounters.size()); ++slot) {
    const CGameObject* w = GetSlotWorker(building, slot);
    if (!w || w->pose < 105 || w->pose > 112) return 0;
  }
  const typedb::ObjectTypeDef* o = types->Object(building->type);
  // A stage beyond the table, or a type without stock data, asks for no inputs, so the workers
  // alone decide.
  if (!o || !o->stock || p->stage >= o->stock->stages.size()) return 1;
  const auto& inputs = o->stock->stages[p->stage].rawInputs;
  for (size_t i = 0; i < inputs.size(); ++i) {
    // An input with no stored count is taken as 0: an amount of 2 then gives -1, while an amount
    // of 0 still passes.
    const int have = i < p->rawInputBytes.size() ? p->rawInputBytes[i] : 0;
    if (have < inputs[i].amount) return -1;
  }
  return 1;
}

int CGameMap::IsPlayerAtLimitForType(int clanIndex, int type, int show) {
  const CTypeTable* types = TypeTable_Instance();
  CClan* clan = GetClan(clanIndex);
  if (!clan || !types) return 0;
  // Kinds 0 and 1 count against the people limit, higher kinds against the animal capacity. With a
  // limit of 20, 19 people return 0 and 20 return 1.
  const bool unit = types->GetCreatureKind(type) < 2;
  const int message = unit ? 9 : 10;
  if (unit ? clan->People() < clan->PeopleLimit() : clan->Animals() < clan->AnimalCapacity()) return 0;
  if (show && IsPlayedHere(clanIndex)) PostExternalMessageF(message);
  return 1;
}

// Slots naming a freed worker are emptied: its id may be handed out again.
// Compared by id, as the id table may no longer hold the worker.
void CGameMap::ForgetWorker(const CGameObject* unit) {
  if (!unit || unit->type > 59 || unit->id == 0xFFFF) return;
  // Every registered object is searched, as the unit is not asked which building holds it.
  for (const auto& entry : ids_) {
    StockState* p = entry && entry->HasStore() ? entry->store.production.get() : nullptr;
    if (!p) continue;
    for (size_t slot = 0; slot < p->actorCounters.size(); ++slot) {
      // Slots store id + 1, so the unit's id is raised by one before comparing; a unit with id 4
      // is looked for as 5.
      if (p->actorCounters[slot] != unit->id + 1) continue;
      p->actorCounters[slot] = 0;
      if (slot < p->actorBytes.size()) p->actorBytes[slot] = 0;
    }
  }
}
