// Object life cycle: water state, clan counts, occupancy counters, zone
// refresh, shown gear and removal in two frames.
#include "ai/PlayerCtrl.h"
#include "ai/Scenario.h"
#include "behaviour/AgentNode.h"
#include "data/Footprint.h"
#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "gfx/WskImage.h"
#include "world/GameMap.h"
#include "world/OccupancyGrid.h"

namespace {
// Sub-cell codes: 1-4 and 7 are land, 5 and 6 water (shallow, deep).
constexpr uint8_t kLandOfCode[8] = {0, 1, 1, 1, 1, 0, 0, 1};
// The value is shifted left by 12 into stateFlags on entering water, so shallow sets 0x1000 and
// deep 0x2000. Code 0 is neither land nor water in these tables.
constexpr uint8_t kWaterOfCode[8] = {0, 0, 0, 0, 0, 1, 2, 0};

bool IsBuildingNotHull(const CGameObject* o) { return o->kind == ObjectKind::Building; }
}  // namespace

// Scans the 30 item codes the creature's type can hold and matches their category: kind 1 takes
// category 3 or 4, kind 2 takes 5, kind 4 takes 1 and kind 5 takes 2. Another kind finds nothing
// and gives 0.
int CGameMap::HasCapability(const CGameObject* object, int kind) const {
  const CTypeTable* types = TypeTable_Instance();
  if (!object || !types || object->type > 59) return 0;
  // Kinds 4 and 5 count for the clan's special member alone, so the answer can change when
  // clan->special does.
  if (kind == 4 || kind == 5) {
    const CClan* clan = GetClan(object->clan);
    if (!clan || clan->special != object) return 0;
  }
  for (int code = 0; code < 30; ++code) {
    if (!types->HasInventoryItem(object->type, code)) continue;
    const int c = types->GetItemCategory(code);
    if ((kind == 1 && (c == 3 || c == 4)) || (kind == 2 && c == 5) || (kind == 4 && c == 1) || (kind == 5 && c == 2))
      return 1;
  }
  return 0;
}

// Works as a switch with two sides. While kObjWater is set only the way back to land is tested, so
// the depth written on entry stays until then; otherwise the cell is tested for water. The
// position is passed in because it need not be the one stored in the object.
void CGameMap::UpdateWaterState(CGameObject* o, int x, int y, int loading) {
  if (!o) return;
  // Both selection bits must be set and loading non-zero for this exit; one bit alone lets the
  // update go on.
  if ((o->selection & (kSelSelected | kSelSeveral)) == (kSelSelected | kSelSeveral) && loading) return;
  if ((o->stateFlags & kObjOffGrid) || IsSeaAnimal(o) || o->type > 59) return;
  const CTypeTable* types = TypeTable_Instance();
  const int size = types ? types->GetDim(o->type) : 1;
  // Codes outside 0..7 become 0, which keeps the table index in range and makes such a cell
  // neither a way into the water nor out of it.
  auto code = [&](int px, int py) {
    const int c = GetSubCellCode(px, py);
    return c >= 0 && c < 8 ? c : 0;
  };
  if (o->stateFlags & kObjWater) {
    bool land = kLandOfCode[code(x, y)] == 1;
    // A larger creature leaves the water only when the diagonal cell is land too, the mirror of
    // the rule for entering.
    if (size != 1) land = land && kLandOfCode[code(x + 1, y + 1)] == 1;
    if (!land) return;
    CClan* clan = GetClan(o->clan);
    if (clan && clan->controller) {
      // CAiUnit and AddUnit must run while the object reads as standing on the tested cell, so its
      // position is swapped for the call and put back after.
      const int16_t sx = o->x, sy = o->y;
      o->x = static_cast<int16_t>(x);
      o->y = static_cast<int16_t>(y);
      if (o->mailbox) clan->controller->AddUnit(new CAiUnit(o->mailbox.get()));
      o->x = sx;
      o->y = sy;
    }
    o->stateFlags &= ~kObjWater;
    return;
  }
  int w = kWaterOfCode[code(x, y)];
  // A creature of size 2 enters the water only with both feet in it.
  if (size != 1 && kWaterOfCode[code(x + 1, y + 1)] == 0) w = 0;
  o->stateFlags = static_cast<uint16_t>((o->stateFlags & ~kObjWater) | (w << 12));
  if (!w) return;
  // Shutdown comes before the assignment destroys the old node. An object without a mailbox does
  // not gain one here.
  if (o->mailbox) {
    o->mailbox->Shutdown();
    o->mailbox = std::make_unique<CAgentNode>(o);
  }
  // Removal only puts the object on the dying list, so the pointer still holds for the gear call
  // below.
  if (o->life == 0) BeginObjectRemoval(o);
  SelectGearSlot(o, 0, 0, 0x8000);
}

void CGameMap::UpdateTerrainMode(CGameObject* o, int x, int y, int flag) { UpdateWaterState(o, x, y, flag); }

// A creature adds one to its clan, a building adds its stored goods and the creatures inside.
// Nothing marks an object as counted, so a second call counts it twice.
void CGameMap::CountIntoClan(CGameObject* o) {
  const CTypeTable* types = TypeTable_Instance();
  if (!o || !types) return;
  CClan* clan = GetClan(o->clan);
  if (o->type <= 59) {
    if (!clan) return;
    if (types->GetCreatureKind(o->type) < 2) {
      ++clan->People();
      MarkChange(o->clan, 24);
    } else {
      if (clan->Animals() < clan->AnimalCapacity()) ++clan->Animals();
      MarkChange(o->clan, 22);
    }
    return;
  }
  if (!IsBuildingNotHull(o) || !clan) return;
  CStoreBlock& s = o->store;
  // Two numberings meet here: i indexes the building's store tables and the change code (i of 3
  // marks 29), while slot indexes the clan's totals.
  for (int i = 0; i < typedb::kResourceSlots; ++i) {
    const int item = types->GetResourceItem(i);
    if (item == 0xFFFF || item < 0) continue;
    const int slot = types->GetItemResourceSlot(item);
    if (slot < 0 || slot >= 16 || !clan->resourceTotals) continue;
    const int add = (i < static_cast<int>(s.counts[0].size()) ? s.counts[0][i] : 0) +
                    (i < static_cast<int>(s.counts[1].size()) ? s.counts[1][i] : 0);
    (*clan->resourceTotals)[static_cast<size_t>(slot)] += add;
    clan->resourcesChanged = 1;
    if (o->clan < 32) MarkChange(o->clan, 26 + i);
  }
  for (int c = 0; c < 64; ++c) {
    const int n = s.creatures[static_cast<size_t>(c)];
    if (!n || !types->Creature(c)) continue;
    if (types->GetCreatureKind(c) < 2) {
      clan->People() = static_cast<int16_t>(clan->People() + n);
      MarkChange(o->clan, 24);
    } else {
      // Animals stop at the capacity: with room for 10 and 9 present, a store of 3 brings the
      // count to 10 and the other 2 go uncounted.
      for (int k = 0; k < n && clan->Animals() < clan->AnimalCapacity(); ++k) ++clan->Animals();
      MarkChange(o->clan, 22);
    }
  }
}

// Empties a building's store while subtracting it, even when there is no clan to charge, so a
// repeated call takes nothing more off. A creature has no such guard and costs its clan one on
// each call.
void CGameMap::CountOutOfClan(CGameObject* o) {
  const CTypeTable* types = TypeTable_Instance();
  if (!o || !types) return;
  CClan* clan = GetClan(o->clan);
  // Stops at zero, since the capped animal count can be lower than what is taken off: 3 less 5
  // gives 0, not -2.
  auto drop = [](int16_t& counter, int n) { counter = static_cast<int16_t>(counter > n ? counter - n : 0); };
  if (o->type <= 59) {
    if (!clan) return;
    drop(types->GetCreatureKind(o->type) < 2 ? clan->People() : clan->Animals(), 1);
    return;
  }
  if (!IsBuildingNotHull(o)) return;
  CStoreBlock& s = o->store;
  for (int i = 0; i < typedb::kResourceSlots; ++i) {
    const int item = types->GetResourceItem(i);
    if (item == 0xFFFF || item < 0) continue;
    const int slot = types->GetItemResourceSlot(item);
    int sub = 0;
    for (auto& table : s.counts)
      if (i < static_cast<int>(table.size())) {
        sub += table[i];
        table[i] = 0;
      }
    if (clan && clan->resourceTotals && slot >= 0 && slot < 16) {
      int32_t& t = (*clan->resourceTotals)[static_cast<size_t>(slot)];
      t = t > sub ? t - sub : 0;
      clan->resourcesChanged = 1;
    }
  }
  for (int c = 0; c < 64; ++c) {
    int16_t& n = s.creatures[static_cast<size_t>(c)];
    if (!n) continue;
    if (clan && types->Creature(c)) drop(types->GetCreatureKind(c) < 2 ? clan->People() : clan->Animals(), n);
    n = 0;
  }
}

// The counts are lowered first, so the scenario events below report what the clan has left.
void CGameMap::AccountDeath(CGameObject* o) {
  if (!o) return;
  CountOutOfClan(o);
  CClan* clan = GetClan(o->clan);
  MarkChange(o->clan, 22);
  MarkChange(o->clan, 24);
  if (!clan) return;
  Scenario_NotifyEvent(*this, -1, 2, o->clan, 24, clan->People());
  Scenario_NotifyEvent(*this, -1, 2, o->clan, 22, clan->Animals());
  const CTypeTable* types = TypeTable_Instance();
  if (!clan->resourceTotals || !types) return;
  for (int i = 0; i < 16; ++i) {
    const int item = types->GetResourceItem(i);
    if (item < 0 || item == 0xFFFF) continue;
    Scenario_NotifyEvent(*this, -1, 2, o->clan, 26 + i, (*clan->resourceTotals)[static_cast<size_t>(i)]);
    MarkChange(o->clan, 26 + i);
    ApplyClanUpgrade(o->clan, item);
  }
}

// Adding and removing share the same type ranges and tests so that they balance. Removal must
// therefore see the position, clan, type and pose that were used for adding.
static void OccupancyStep(CGameMap& w, CGameObject* o, bool add) {
  const CTypeTable* types = TypeTable_Instance();
  if (!o || !types) return;
  if (o->type <= 59) {
    if (!w.HasCapability(o, 5)) return;
    add ? w.AddUnitAt(o->x, o->y, o->clan) : w.RemoveUnitAt(o->x, o->y, o->clan);
  } else if (o->type >= 106 && o->type <= 314) {
    add ? w.AddBuildingAt(o->x, o->y, o->clan) : w.RemoveBuildingAt(o->x, o->y, o->clan);
  } else if (o->type >= 320 && o->type <= 530) {
    int step = 0;
    const int item = types->FindRawMaterialStep(o->type, o->pose, step);
    const int amount = types->GetTotalRawWork(o->type);
    if (!item || !amount) return;
    add ? w.AddResourceAt(o->x, o->y, item, amount) : w.MarkCoarseCell(o->x, o->y, item, amount);
  }
}

void CGameMap::UpdateOccupancyCounters(CGameObject* o) { OccupancyStep(*this, o, true); }
void CGameMap::RemoveOccupancyCounters(CGameObject* o) { OccupancyStep(*this, o, false); }

// Returns from the calling function when there is no grid or the point is off the map, so it fits
// only void functions; it also declares cx and cy there. With a coarseShift_ of 3, x = 21 falls in
// column 2.
#define ORLO_OCCUPANCY_POINT(x, y)                                                        \
  if (!occupancy_ || x < 0 || y < 0 || x >= GetMapWidth() || y >= GetMapHeight()) return; \
  const int cx = (x) >> coarseShift_, cy = (y) >> coarseShift_;

int CGameMap::GetBuildingCountAt(int x, int y, int clan) const {
  if (!occupancy_ || x < 0 || y < 0 || x >= GetMapWidth() || y >= GetMapHeight()) return 0;
  return occupancy_->GetBuildingCount(x >> coarseShift_, y >> coarseShift_, clan);
}
int CGameMap::GetUnitCountAt(int x, int y, int clan) const {
  if (!occupancy_ || x < 0 || y < 0 || x >= GetMapWidth() || y >= GetMapHeight()) return 0;
  return occupancy_->GetUnitCount(x >> coarseShift_, y >> coarseShift_, clan);
}
int CGameMap::GetResourceAt(int x, int y, int item) const {
  if (!occupancy_ || x < 0 || y < 0 || x >= GetMapWidth() || y >= GetMapHeight()) return 0;
  return occupancy_->GetResource(x >> coarseShift_, y >> coarseShift_, item);
}
// Clan numbers above 64 are ignored here and in the matching removal, so the two stay in step.
void CGameMap::AddBuildingAt(int x, int y, int clan) {
  ORLO_OCCUPANCY_POINT(x, y)
  if (clan <= 64) occupancy_->AddBuilding(cx, cy, clan);
}
void CGameMap::AddUnitAt(int x, int y, int clan) {
  ORLO_OCCUPANCY_POINT(x, y)
  if (clan <= 64) occupancy_->AddUnit(cx, cy, clan);
}
void CGameMap::AddResourceAt(int x, int y, int item, int amount) {
  ORLO_OCCUPANCY_POINT(x, y)
  occupancy_->AddResource(cx, cy, item, amount);
}
void CGameMap::RemoveBuildingAt(int x, int y, int clan) {
  ORLO_OCCUPANCY_POINT(x, y)
  if (clan <= 64) occupancy_->RemoveBuilding(cx, cy, clan);
}
void CGameMap::RemoveUnitAt(int x, int y, int clan) {
  ORLO_OCCUPANCY_POINT(x, y)
  if (clan <= 64) occupancy_->RemoveUnit(cx, cy, clan);
}
// The counterpart of AddResourceAt: it takes the amount off the coarse cell.
void CGameMap::MarkCoarseCell(int x, int y, int item, int amount) {
  ORLO_OCCUPANCY_POINT(x, y)
  occupancy_->RemoveResource(cx, cy, item, amount);
}
#undef ORLO_OCCUPANCY_POINT

// The zone needs a footprint, which is kept per type and pose, so the sprite is loaded only while
// that pair has none. If the name or image fails, the object's zone is left as it was.
void CGameMap::RefreshObjectZone(CGameObject* o) {
  if (!o || o->type < 106 || o->type > 530) return;
  if (!Footprint_Get(o->type, o->pose)) {
    int selector = 0, spriteType = 0;
    std::string name;
    if (BuildSpriteFileName(o, &selector, &name, &spriteType) < 0) return;
    CWskImage image(selector, name, 0);
    if (!image.IsLoaded()) return;  // gives up silently
    SetFootprintFromImage(o, &image);
  }
  AssignObjectZone(o);
  NoteQuadZone(o);
}

// First half of a removal: the object is detached from its surroundings but stays allocated.
// Stamped at frame 100 it gets 102, and DeleteExpiredObjects frees it once the counter reaches
// that. Until then frameStamp is the deadline and must not be reused.
int CGameMap::BeginObjectRemoval(CGameObject* o) {
  if (!o) return 0;
  o->stateFlags |= kObjDying;
  o->frameStamp = frameCounter_ + 2;
  NoteResourceInPlay(o);
  if (CanMoveInPose(o->type, o->pose)) {
    if (o->pathRequest) RemovePathRequest(o);
    if (o->type <= 59 && o->container) {
      // Kept in a local so the panel refresh does not depend on what RemoveMember leaves in
      // o->container.
      CGameObject* c = o->container;
      c->RemoveMember(o);
      QueuePanelRefresh(c);
    }
    if (o->linked) DetachLinkedObject(o);
  }
  // Passed by address because the list pointer can be null: DeleteExpiredObjects drops the list
  // when it runs empty.
  ListAddOrRemove(&dyingList_, o, 1, 0);
  QueueMarkerRedraw(o);
  if (o->type >= 106 && o->type <= 314) QueuePanelRefresh(o);
  DeselectObject(o);
  StopMoving(o);
  return 0;
}

void CGameMap::DeleteExpiredObjects() {
  if (!dyingList_) return;
  // The dying list in list order: every peer deletes in the same order. Due
  // nodes leave the list as the walk meets them.
  std::vector<CGameObject*> due;
  for (ObjectListNode* n = dyingList_->head; n;) {
    // Read before Unlink, after which the node may no longer be used.
    ObjectListNode* next = n->next;
    if (n->object && n->object->frameStamp <= frameCounter_) {
      due.push_back(n->object);
      dyingList_->Unlink(n);
      --dyingList_->count;
    }
    n = next;
  }
  // Deleting waits until the walk is over, so nothing called here can disturb the list being
  // walked.
  for (CGameObject* o : due) {
    if (CanMoveInPose(o->type, o->pose) && o->pathRequest) RemovePathRequest(o);
    // These lists hold plain pointers, so the object must leave each of them before DeleteObject.
    for (CObjectList* l : {cycleList_.get(), panelList_.get(), markerList_.get(), frameList_.get()})
      if (l && l->Find(o)) RemoveFromList(l, o);
    if (o->type >= 106 && o->type <= 530) ExtendRedrawForPoseA(o);
    MarkObjectRemoved(o);
    // Clans 32 to 254 leave through the clan list; 0 to 31 and the 255 mark take the other path.
    if (o->clan >= 32 && o->clan != 255)
      RemoveFromClanList(o, o->clan);
    else
      RemoveObjectFromClan(o, o->clan, 0);
    DeleteObject(o, 0);
  }
  if (!dyingList_->head) dyingList_.reset();
}

// The sprite is released while shownGear still names the old gear. Only the low byte of the new
// one is stored.
void CGameMap::SetShownGear(CGameObject* o, int gear) {
  if (!o || o->type > 59) return;
  if (o->shownGear == gear) return;
  ReleaseObjectSprite(o);
  o->shownGear = static_cast<int16_t>(gear & 0xFF);
}

// Drops whatever the store held. Without a type table both count tables are empty and production
// is null, which is why users of counts test its size first.
void CGameMap::AllocStoreTables(CStoreBlock* store, int type) {
  if (!store) return;
  const CTypeTable* types = TypeTable_Instance();
  // One count per resource slot the type table has (checked by readers).
  const size_t n = types ? static_cast<size_t>(std::max(types->GetResourceCount(), 0)) : 0;
  store->counts[0].assign(n, 0);
  store->counts[1].assign(n, 0);
  store->production = types ? types->CreateStockState(type, 0) : nullptr;
}

// The footprint is filed under type and pose, so it serves each object of that pair, not just this
// one. An image without usable cells changes nothing.
void CGameMap::SetFootprintFromImage(CGameObject* o, CWskImage* image) {
  if (!o || !image) return;
  int w = 0, h = 0, ax = 0, ay = 0;
  const uint8_t* cells = nullptr;
  if (image->GetFootprint(&w, &h, &ax, &ay, &cells) < 0 || !cells || w <= 0 || h <= 0) return;
  Footprint_Set(o->type, o->pose, w, h, ax, ay, reinterpret_cast<const int8_t*>(cells));
}
