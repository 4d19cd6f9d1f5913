// Clans: creating them, filing objects into them, moving and freeing them.
#include <cstring>

#include "ai/PlayerCtrl.h"
#include "behaviour/AgentNode.h"
#include "data/Footprint.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"

namespace {
// Keeps the table of clan slots and the object lists inside each clan. Filing an object puts it in
// the list of all members and in at most one list by type, then recounts housing; the first object
// filed into an empty slot creates and names the clan there. Removal undoes this and frees the
// clan with its last member unless the caller asks to keep it. Freeing also unlinks the clan from
// its chain and drops its controller. The last functions keep resource totals and a grid of
// changes per clan.
bool IsHullOrBoat(const CGameObject* o) { return o->kind == ObjectKind::Boat || o->kind == ObjectKind::BoatHull; }
}  // namespace

CClan* CGameMap::GetClan(int index) const {
  if (index < 0 || index >= kClanSlots) return nullptr;
  return clans_[index].get();
}

// A null clan gives -1; without that test it would match the first empty slot, which also holds
// null.
int CGameMap::FindClanIndex(const CClan* clan) const {
  // By index, first match: never by pointer order.
  for (int i = 0; i < kClanSlots; ++i)
    if (clan && clans_[i].get() == clan) return i;
  return -1;
}

// Only an index below tableLimit gets the relation tables and resource totals; above it they stay
// null, so users must test them. Index 20 has them with a limit of 32 but not with 16.
static std::unique_ptr<CClan> MakeClanRecord(int index, int tableLimit, int randomValue) {
  auto c = std::make_unique<CClan>();
  if (index < tableLimit) {
    c->relations = std::make_unique<CClanTable>();
    c->secondTable = std::make_unique<CClanTable>();
    c->resourceTotals = std::make_unique<std::array<int32_t, 16>>();
    c->resourceTotals->fill(0);
  }
  // Remainder with the sign of the number (C division).
  c->randomWord = randomValue % 300;
  return c;
}

CClan* CGameMap::CreateClanRecord(const char* name, int, int* indexOut) {
  // The count doubles as the next slot to fill, and it is handed out through indexOut even when
  // null is returned.
  const int index = clanCount_;
  if (indexOut) *indexOut = index;
  if (index < 0 || index >= kClanSlots) return nullptr;
  // A slot already in use comes back as it is: neither renamed nor counted again.
  if (clans_[index]) return clans_[index].get();
  clans_[index] = MakeClanRecord(index, 16, SyncRandom(0));
  if (name) clans_[index]->name = name;
  ++clanCount_;
  return clans_[index].get();
}

CClan* CGameMap::RestoreEmptyClan(int index) {
  // Only slots from the clan count upwards are restored, and the count itself is left alone.
  if (index < clanCount_ || index >= kClanSlots) return nullptr;
  if (!clans_[index]) {
    clans_[index] = MakeClanRecord(index, 32, 0);
    // As the running game left it: its last member went with the node kept
    // (the spell clans), so the state walks alike.
    clans_[index]->allMembers.Push(nullptr);
  }
  return clans_[index].get();
}

// Creatures are tested first, then boats, then buildings, so an object lands in one category at
// most. Type 200 that is no boat goes to buildings; type 472 that is no boat is in allMembers
// alone.
static void PushByCategory(CClan* clan, CGameObject* o) {
  clan->allMembers.Push(o);
  if (o->type <= 59)
    clan->creatures.Push(o);
  else if (IsHullOrBoat(o))
    clan->boats.Push(o);
  else if (o->type >= 106 && o->type <= 314)
    clan->buildings.Push(o);
}

CClan* CGameMap::AddObjectToClan(CGameObject* object, bool* created, int index) {
  if (!object) return nullptr;
  // A negative index means the object's own clan, so a caller moving an object must set that field
  // first.
  if (index < 0) index = object->clan;
  if (created) *created = false;
  if (index >= kClanSlots) return nullptr;
  SetObjectSight(object);
  UpdateTerrainMode(object, object->x, object->y, 0);
  CClan* clan = clans_[index].get();
  if (clan) {
    PushByCategory(clan, object);
    RecountHousingFor(object, index);
    // Both a controller and a mailbox are needed, since the controller is given the mailbox and
    // not the object.
    if (clan->controller && object->mailbox) {
      if (IsHullOrBoat(object) || (object->type >= 106 && object->type <= 314))
        clan->controller->AttachObject(object->mailbox.get());
      else if (object->type <= 59)
        clan->controller->AddUnit(new CAiUnit(object->mailbox.get()));
    }
    if (visionActive_ && (clan->kind == 0 || clan->kind == 1)) {
      ApplyPendingPose(object, index);
      if (object->life) RevealAroundObject(object);
    }
    return clan;
  }
  clans_[index] = MakeClanRecord(index, 32, SyncRandom(0));
  clan = clans_[index].get();
  PushByCategory(clan, object);
  RecountHousingFor(object, index);
  if (created) *created = true;
  std::string name = "clan " + std::to_string(clanCount_);
  // Existing clans whose name starts with a character absent from the new
  // name, or that contain it, push the new name one letter on.
  int k = 0;
  // For the new name "clan 3", an old "Red" counts because it starts with R, and "clan 30" counts
  // because it contains the name; "clan 2" does not. With those three k is 2 and the result is
  // "clan 3b".
  for (int i = 0; i < clanCount_ && i < kClanSlots; ++i) {
    const CClan* other = clans_[i].get();
    if (!other || other == clan) continue;
    const std::string& old = other->name;
    const bool leadAbsent = !old.empty() && name.find(old[0]) == std::string::npos;
    if (leadAbsent || old.find(name) != std::string::npos) ++k;
  }
  if (k > 0) name.push_back(static_cast<char>(96 + k));
  clan->name = name;
  // Slots from 100 up stay out of the count, and FreeClan applies the same limit when it counts
  // down.
  if (index < 100) ++clanCount_;
  if (visionActive_ && object->life) RevealAroundObject(object);
  return clan;
}

// Unlike AddObjectToClan, this files the object under allMembers only, sets kind 2 even on an
// existing clan, and changes neither the name nor the clan count.
CClan* CGameMap::GetOrCreateClan(CGameObject* object, int index) {
  if (!object) return nullptr;
  if (index < 0) index = object->clan;
  if (index >= kClanSlots) return nullptr;
  if (!clans_[index]) clans_[index] = MakeClanRecord(index, 32, SyncRandom(0));
  CClan* clan = clans_[index].get();
  clan->kind = 2;
  clan->allMembers.Push(object);
  return clan;
}

void CGameMap::RemoveObjectFromClan(CGameObject* object, int index, int keep) {
  if (!object) return;
  if (index < 0) index = object->clan;
  CClan* clan = GetClan(index);
  if (!clan) return;
  // Once the clan is freed its other lists are gone with it, so the function must return before
  // touching them. With keep set, an emptied clan stays in its slot.
  if (clan->allMembers.Remove(object, keep != 0) && !keep) {
    FreeClan(index);
    return;
  }
  // Only the list of all members tells that the clan is empty: a clan
  // losing its last boat still has its people.
  for (CClanList* list : {&clan->boats, &clan->creatures, &clan->buildings}) list->Remove(object, keep != 0);
  RecountHousingFor(object, index);
}

// Never frees the clan, even when its last member leaves, and does no housing recount.
void CGameMap::RemoveFromClanList(CGameObject* object, int index) {
  if (!object) return;
  if (index < 0) index = object->clan;
  CClan* clan = GetClan(index);
  if (!clan) return;
  clan->allMembers.Remove(object, false);
  clan->creatures.Remove(object, false);
}

int CGameMap::TransferObjectToClan(CGameObject* object, CClan* clan) {
  int index = FindClanIndex(clan);
  // A clan found in no slot sends the object to clan 0.
  if (index < 0) index = 0;
  // The order matters: removal with -1 reads the old clan from the object, and the add below reads
  // the new one. Keeping the old clan means it survives losing its last member.
  RemoveObjectFromClan(object, -1, 1);
  object->clan = static_cast<uint8_t>(index);
  AddObjectToClan(object, nullptr, -1);
  return 1;
}

void CGameMap::FreeClan(int index) {
  if (index < 0 || index >= kClanSlots || !clans_[index]) return;
  CClan* clan = clans_[index].get();
  // Unlink it from a chain so no other record keeps its address.
  UnlinkClanChain(clan);
  // The controller is destroyed while the clan is still in its slot; resetting the slot empties it
  // before the record is destroyed.
  clan->controller.reset();
  clans_[index].reset();
  if (index < 100) --clanCount_;
}

int CGameMap::DeleteClan(CClan* clan) {
  const int index = FindClanIndex(clan);
  if (index < 0) return 0;
  // Members are copied out first, because deleting objects can change the list being walked. Nodes
  // may hold a null object, as RestoreEmptyClan pushes one.
  std::vector<CGameObject*> members;
  for (ClanListNode* n = clan->allMembers.Head(); n; n = n->next)
    if (n->object) members.push_back(n->object);
  for (CGameObject* o : members) {
    MarkObjectRemoved(o);
    DeleteObject(o, 1);
  }
  FreeClan(index);
  return 1;
}

void CGameMap::DeleteObjectList(ClanListNode* first) {
  std::vector<CGameObject*> members;
  for (ClanListNode* n = first; n; n = n->next)
    if (n->object) members.push_back(n->object);
  for (CGameObject* o : members) {
    // Taken out of its clan while the object still exists, since the clan index is read from it;
    // the clan is kept even if this empties it.
    RemoveObjectFromClan(o, -1, 1);
    MarkObjectRemoved(o);
    DeleteObject(o, 0);
  }
  int page = 0;
  RefreshSelection(&page);
}

void CGameMap::ClearSiteUnderBuilding(CGameObject* building) {
  if (!building || building->type < 106 || building->type > 314) return;
  MarkObjectRemoved(building);
  int left, top, right, bottom;
  Footprint_GetRect(building->type, building->pose, left, top, right, bottom);
  // Shifting by 2 turns positions into cells of four and rounds down below zero too: 7 gives cell
  // 1, -1 gives cell -1. Both ends are included in the loops.
  const int c0 = (building->x + left) >> 2, c1 = (building->x + right) >> 2;
  const int r0 = (building->y + top) >> 2, r1 = (building->y + bottom) >> 2;
  std::vector<CGameObject*> victims;
  for (int c = c0; c <= c1; ++c)
    for (int r = r0; r <= r1; ++r)
      for (CMapObject* e = CellHead(c, r); e; e = e->next) {
        CGameObject* o = e->Owner();
        if (o->type >= 472 && o->type <= 600 && !(o->stateFlags & kObjDying)) victims.push_back(o);
      }
  // Removal waits until the cells have been walked, so the chains are not changed under the loop.
  for (CGameObject* o : victims) {
    HideFromPlayerViews(o);
    BeginObjectRemoval(o);
  }
  PlaceObjectInCell(building);
}

void CGameMap::UseClanResource(CClan* clan, int item, int amount) {
  const CTypeTable* types = TypeTable_Instance();
  if (!clan || !types || !clan->resourceTotals) return;
  const int slot = types->GetItemResourceSlot(item);
  if (slot < 0 || slot >= 16) return;
  int32_t& total = (*clan->resourceTotals)[static_cast<size_t>(slot)];
  // The total stops at zero: 10 less 4 leaves 6, 10 less 12 leaves 0. The changed flag is set
  // either way.
  total = total > amount ? total - amount : 0;
  clan->resourcesChanged = 1;
}

// Appends at the tail, whichever record of the chain is passed as head. The clan must not be in
// the chain yet, as only clan == head is tested.
void CGameMap::LinkClanChain(CClan* clan, CClan* head) {
  if (!clan || !head || clan == head) return;
  CClan* last = head;
  while (last->chainNext) last = last->chainNext;
  last->chainNext = clan;
  clan->chainPrevious = last;
  clan->chainHead = head;
}

void CGameMap::UnlinkClanChain(CClan* clan) {
  if (!clan) return;
  if (clan->chainPrevious) clan->chainPrevious->chainNext = clan->chainNext;
  if (clan->chainNext) clan->chainNext->chainPrevious = clan->chainPrevious;
  // Every slot is searched because a record anywhere in the chain may name this clan as head.
  // Those records lose their head but stay linked to each other.
  for (auto& other : clans_)
    if (other && other->chainHead == clan) other->chainHead = nullptr;
  clan->chainNext = clan->chainPrevious = clan->chainHead = nullptr;
}

int CGameMap::GetBuildingRawMaterialSlot(const CGameObject* object) const {
  const CTypeTable* types = TypeTable_Instance();
  if (!object || !types || object->type < 106 || object->type > 530) return -1;
  int step = 0;
  const int item = types->FindRawMaterialStep(object->type, object->pose, step);
  return types->GetRawMaterialSlot(item);
}

void CGameMap::MarkChange(int clan, int cell) {
  // Only clans below 20 have a row.
  if (clan < 0 || clan >= kChangeRows || cell < 0 || cell >= kChangeCells || changeGrid_.empty()) return;
  // One row of kChangeCells bytes per clan. The mark is the cell number cut to a byte, so cell 5
  // stores 5 and cell 0 stores 0; the row bit is set for both, bit 3 for clan 3.
  changeGrid_[static_cast<size_t>(clan * kChangeCells + cell)] = static_cast<uint8_t>(cell);
  changedRows_ |= 1u << clan;
}

// Zero also stands for an index out of range or an empty grid.
uint8_t CGameMap::ChangeCell(int clan, int cell) const {
  if (clan < 0 || clan >= kChangeRows || cell < 0 || cell >= kChangeCells || changeGrid_.empty()) return 0;
  return changeGrid_[static_cast<size_t>(clan * kChangeCells + cell)];
}
