// Object records and creation, and the per-cell entry lists of the object
// grid in drawing order.
#include <algorithm>

#include "behaviour/AgentNode.h"
#include "data/Footprint.h"
#include "data/PathNodePool.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "gfx/WskImage.h"
#include "world/GameMap.h"

// Creates objects, gives them ids and keeps them linked in the grid cells they cover. CreateObject
// builds a record through NewObject, links it into its cell in depth order, adds footprint entries
// to the other cells it covers, and only then hands ownership to ids_ or unnumbered_. The cell
// lists hold plain pointers and do not own the objects, but their footprint entries are allocated
// and deleted here. Links are found again from the current position, so an object must be unlinked
// before it moves.
bool CGameMap::IsBoatHullType(int type) const {
  if (type < 106 || type > 314) return false;
  const CTypeTable* types = TypeTable_Instance();
  // The object entry names a boat (MOBILE:): the building stands in for it.
  return types && types->IsMobile(type) != 0;
}

// Poses 17 to 32 alternate between frames 2 and 0: pose 17 starts at 2, pose 18 at 0. Other poses
// start at 1.
int CGameMap::GetPoseInitialFrame(int pose) {
  if (pose >= 17 && pose <= 32) return (pose - 17) % 2 == 0 ? 2 : 0;
  return 1;
}

// Gives null both for an id out of range and for a free slot.
CGameObject* CGameMap::GetObjectById(int id) const {
  if (id < 0 || id >= static_cast<int>(ids_.size())) return nullptr;
  return ids_[id].get();
}

// Also false while the grid has no storage, so a true result allows CellRef to index it.
bool CGameMap::InGrid(int column, int row) const {
  return column >= 0 && row >= 0 && column < GetCellColumns() && row < GetCellRows() && !objectGrid_.empty();
}

// Does no range check; callers test InGrid first. Cells are stored column by column, so with 64
// rows column 2, row 5 is index 133. The reference lets callers replace the head.
CMapObject*& CGameMap::CellRef(int column, int row) {
  return objectGrid_[static_cast<size_t>(column) * static_cast<size_t>(GetCellRows()) + static_cast<size_t>(row)];
}

CMapObject* CGameMap::CellHead(int column, int row) const {
  if (!InGrid(column, row)) return nullptr;
  return objectGrid_[static_cast<size_t>(column) * static_cast<size_t>(GetCellRows()) + static_cast<size_t>(row)];
}

// Returns null for a type that has no object kind. Position, pose and links are mostly left for
// CreateObject to fill in.
std::unique_ptr<CGameObject> CGameMap::NewObject(int type) {
  const ObjectKind kind = ObjectKindOf(type, IsBoatHullType(type));
  if (kind == ObjectKind::None) return nullptr;
  auto o = std::make_unique<CGameObject>();
  o->kind = kind;
  switch (kind) {
    case ObjectKind::Goods:
      o->carrierId = 0xFFFF;
      o->goodsFlag = 0;
      // The node is given a plain pointer back to the object that owns it.
      o->mailbox = std::make_unique<CAgentNode>(o.get());
      break;
    case ObjectKind::Boat:
    case ObjectKind::BoatHull:
      o->store.Clear();
      o->InitBoatState();
      break;
    case ObjectKind::Spell:
      o->ClearLinks();
      o->x = o->y = 0;
      o->fineX = o->fineY = 0;
      o->type = 0;
      o->pose = 0;
      o->stateFlags = 0;
      o->zone = 0xFFFF;
      o->animFrame = 1;
      break;
    case ObjectKind::Cloud:
      o->ClearLinks();
      o->x = o->y = 0;
      o->fineX = o->fineY = 0;
      o->frameStamp = 0;
      o->clan = 0;
      o->zone = 0xFFFF;
      o->animFrame = 0;
      o->sightShape = 0;
      break;
    default:
      break;
  }
  // Set after the switch because the spell case resets the type to 0.
  o->type = static_cast<int16_t>(type);
  return o;
}

// An entry with no previous that is not the head leaves the head alone. Both links are cleared, so
// unlinking the same entry twice changes nothing.
void CGameMap::UnlinkCellEntryRaw(CMapObject*& head, CMapObject* e) {
  if (e->previous)
    e->previous->next = e->next;
  else if (head == e)
    head = e->next;
  if (e->next) e->next->previous = e->previous;
  e->previous = e->next = nullptr;
}

// Tells whether a point sorts before an element: 1 for before, 0 for after, and -1 if the element
// has no dividing line and the caller must compare positions.
int CGameMap::CompareDepth(CMapObject* element, int a, int b) {
  CGameObject* q = element->Owner();
  const int type = q->type;
  const bool hull = q->kind == ObjectKind::BoatHull;
  if (type >= 106 && type <= 314 && !hull) {
    int left, top, right, bottom;
    Footprint_GetRect(type, q->pose, left, top, right, bottom);
    if (right == 0) return 0;  // no footprint: nothing to divide by
    // The line runs from the building's origin with slope bottom / right. For a building at (10,
    // 10) with right 4 and bottom 2, the point (192, 160) gives 256 + 2560 - 2560 = 256, so it
    // sorts before; (192, 176) gives 0 and sorts after.
    const int64_t lhs = (int64_t(a - 16 * q->x) * bottom * 256) / (16 * right) + 256 * q->y - 16 * b;
    return lhs > 0 ? 1 : 0;
  }
  if ((type >= 60 && type <= 71) || hull) {
    // A hull's pose is a building pose, so its heading comes from savedPose. Opposite headings lie
    // on the same axis and share a dividing line; 48 and 80 fine units are 3 and 5 map units.
    const int d = GetPoseDirection(hull ? q->savedPose : q->pose);
    const int dx = a - 16 * q->x, dy = b - 16 * q->y;
    switch (d) {
      case 0:
      case 4:
        return dy - dx < 80 ? 1 : 0;
      case 1:
      case 5:
        return dy <= 48 ? 1 : 0;
      case 2:
      case 6:
        return dy - dx < 0 ? 1 : 0;
      default:
        return dx > 48 ? 1 : 0;
    }
  }
  return -1;
}

// Returns the first element that must follow the new entry. If there is none it returns null and
// stores the tail in last, which is written in that case only.
CMapObject* CGameMap::FindDepthSlot(CMapObject* head, int fineX, int fineY, CMapObject** last) {
  // Cells are kept in depth order: peers walk and draw them alike.
  const uint32_t key = Tri_PairIndex(fineX, fineY);
  CMapObject* e = head;
  CMapObject* prev = nullptr;
  while (e) {
    const int c = CompareDepth(e, fineX, fineY);
    if (c == 1) return e;
    // The strict comparison puts a new entry behind those with an equal key, so ties stay in order
    // of insertion.
    if (c == -1 && Tri_PairIndex(e->Owner()->fineX, e->Owner()->fineY) > key) return e;
    prev = e;
    e = e->next;
  }
  if (last) *last = prev;
  return nullptr;
}

// The caller must have checked the cell with InGrid, and the entry must not be linked elsewhere,
// as its old links are overwritten.
void CGameMap::LinkIntoCell(CMapObject* entry, int column, int row, int fineX, int fineY) {
  CMapObject*& head = CellRef(column, row);
  if (!head) {
    head = entry;
    entry->previous = entry->next = nullptr;
    return;
  }
  CMapObject* last = nullptr;
  CMapObject* before = FindDepthSlot(head, fineX, fineY, &last);
  if (before) {
    entry->next = before;
    entry->previous = before->previous;
    if (before->previous)
      before->previous->next = entry;
    else
      head = entry;
    before->previous = entry;
  } else {
    entry->previous = last;
    entry->next = nullptr;
    // The list was not empty, so the search has passed at least one element and last is set.
    last->next = entry;
  }
}

void CGameMap::UnlinkCellEntry(CMapObject* entry, int column, int row) {
  if (!entry || !InGrid(column, row)) return;
  UnlinkCellEntryRaw(CellRef(column, row), entry);
}

// Looks in the cell of the current x and y, so it has to be called before the position changes.
void CGameMap::UnlinkFromCell(CMapObject* object) {
  if (!object) return;
  UnlinkCellEntry(object, object->x >> GetShiftX(), object->y >> GetShiftY());
}

CMapObject* CGameMap::FindFootprintEntry(int column, int row, CGameObject* object) {
  for (CMapObject* e = CellHead(column, row); e; e = e->next)
    if (e->owner == object) return e;
  return nullptr;
}

// The new entry belongs to the cell list until UpdateFootprintEntries removes and deletes it.
// Outside the grid nothing is allocated.
CMapObject* CGameMap::AddFootprintEntry(int column, int row, CGameObject* object, int fineX, int fineY) {
  if (!InGrid(column, row)) return nullptr;
  auto* e = new CFootprintEntry(object);
  LinkIntoCell(e, column, row, fineX, fineY);
  return e;
}

// Loads the sprite to obtain the footprint, but only if none is known yet for this type and pose.
// If the file name or image is not available, the footprint stays missing.
void CGameMap::EnsureFootprint(CGameObject* object) {
  const int type = object->type;
  if (!((type >= 60 && type <= 71) || (type >= 106 && type <= 530))) return;
  const CTypeTable* types = TypeTable_Instance();
  const int stepType = (type >= 106 && types && object->pose >= 153) ? types->GetStepSprite(type, object->pose) : 0;
  const int used = stepType > 0 ? stepType : type;
  if (Footprint_Get(used, object->pose)) return;
  int selector = 0;
  std::string name;
  int spriteType = 0;
  // The type is swapped for the step's sprite type while the helpers work on the object, and
  // restored at the end. An early return in between would leave the object with the wrong type.
  object->type = static_cast<int16_t>(used);
  if (BuildSpriteFileName(object, &selector, &name, &spriteType) >= 0 && !name.empty()) {
    CWskImage image(selector, name, 0);
    if (image.IsLoaded()) {
      SetFootprintFromImage(object, &image);
      if (used >= 60 && used <= 71) BuildBoatSprite(object, &image);
    }
  }
  object->type = static_cast<int16_t>(type);
}

// Adds or removes entries in the cells covered besides the object's own. The range is worked out
// afresh each time, so removal needs the same type, pose and position as the earlier adding.
void CGameMap::UpdateFootprintEntries(CGameObject* object, int remove) {
  EnsureFootprint(object);
  int width = 0, height = 0, ox = 0, oy = 0;
  if (object->type >= 60 && object->type <= 71) {
    width = height = 8;
  } else {
    Footprint_GetSize(object->type, object->pose, width, height, false);
    Footprint_GetAnchor(object->type, object->pose, ox, oy);
  }
  if (width <= 1 && height <= 1) return;
  const int sx = GetShiftX(), sy = GetShiftY();
  const int ownColumn = object->x >> sx, ownRow = object->y >> sy;
  const int c0 = (object->x + ox) >> sx, r0 = (object->y + oy) >> sy;
  // The far edge is included: with cells of 8 units, x 6 and width 4 reach 10 >> 3 = 1, so columns
  // 0 and 1 are covered.
  const int c1 = (object->x + ox + width) >> sx, r1 = (object->y + oy + height) >> sy;
  for (int c = c0; c <= c1; ++c) {
    for (int r = r0; r <= r1; ++r) {
      // The own cell holds the object itself, linked separately by the callers.
      if ((c == ownColumn && r == ownRow) || !InGrid(c, r)) continue;
      if (remove) {
        if (CMapObject* e = FindFootprintEntry(c, r, object)) {
          UnlinkCellEntry(e, c, r);
          delete e;
        }
      } else {
        AddFootprintEntry(c, r, object, object->fineX, object->fineY);
      }
    }
  }
}

// Returns null if ids run out, the cell is outside the grid or the type has no kind; only the
// first sets lastError_. Nothing is linked or stored before those checks are passed.
CGameObject* CGameMap::CreateObject(int x, int y, int type, int pose, int idFlag) {
  if (type >= 106 && type <= 530 && pose < 153) pose = 153;
  int id = -1;
  if (idFlag) {
    const bool spell = type >= 701 && type <= 750;
    const int first = spell ? kFirstSpellId : 0, last = spell ? kLastSpellId : kLastOrdinaryId;
    // The first free slot, scanning upward: peers give the same ids. The
    // hint only skips slots known to be taken.
    int& hint = idHint_[spell ? 1 : 0];
    // Slots below the hint are never looked at, so whatever frees a slot has to lower the hint, as
    // MoveToId does.
    for (int i = std::max(first, hint); i <= last; ++i) {
      if (!ids_[i]) {
        id = i;
        break;
      }
    }
    if (id < 0) {
      lastError_ = 8;
      return nullptr;
    }
  }
  const int column = x >> GetShiftX(), row = y >> GetShiftY();
  if (!InGrid(column, row)) return nullptr;
  if (IsBoatHullType(type)) {
    // Hulls sit on multiples of four: 13 becomes 12.
    x &= ~3;
    y &= ~3;
  }
  std::unique_ptr<CGameObject> owned = NewObject(type);
  if (!owned) return nullptr;
  CGameObject* o = owned.get();
  // Read before the object is linked, since afterwards the cell is never empty. It decides a
  // boat's oarPairs and the pose of a custom object.
  const bool cellWasEmpty = CellHead(column, row) == nullptr;
  const CTypeTable* types = TypeTable_Instance();
  switch (o->kind) {
    case ObjectKind::Boat:
      o->pose = static_cast<uint16_t>(pose);
      o->boatState = 1;
      o->stateFlags = static_cast<uint16_t>(GetPoseDirection(pose));
      o->animFrame = static_cast<uint16_t>(GetPoseInitialFrame(pose));
      o->clan = 0;
      o->oarPairs = cellWasEmpty ? 4 : 1;
      o->startX = static_cast<int16_t>(x & ~3);
      o->startY = static_cast<int16_t>(y & ~3);
      o->mailbox = std::make_unique<CAgentNode>(o);
      break;
    case ObjectKind::Creature:
      if (pose == 0) {
        // Network play reads the shared value without advancing it.
        pose = SyncRandom(0) % 16 + 1;
      }
      o->pose = static_cast<uint16_t>(pose);
      o->stateFlags = static_cast<uint16_t>(GetPoseDirection(pose));
      o->animFrame = static_cast<uint16_t>(GetPoseInitialFrame(pose));
      o->clan = 0;
      o->startX = static_cast<int16_t>(x);
      o->startY = static_cast<int16_t>(y);
      o->mailbox = std::make_unique<CAgentNode>(o);
      break;
    case ObjectKind::Building:
    case ObjectKind::BoatHull:
      o->pose = static_cast<uint16_t>(pose ? pose : 153);
      o->frameStamp = frameCounter_;
      o->mailbox = std::make_unique<CAgentNode>(o);
      // The types come in runs of eight orientations: 246 gives 1, 253 gives 8 and 254 starts
      // again at 1.
      if (type >= 246 && type <= 309 && o->HasBoatPart()) o->savedPose = static_cast<uint16_t>((type - 246) % 8 + 1);
      break;
    case ObjectKind::Static:
      o->pose = 153;
      o->life = 255;
      o->frameStamp = frameCounter_;
      o->mailbox = std::make_unique<CAgentNode>(o);
      break;
    case ObjectKind::Custom:
      o->pose = cellWasEmpty ? 0 : 1;
      break;
    default:
      o->pose = static_cast<uint16_t>(pose);
      break;
  }
  o->x = static_cast<int16_t>(x);
  o->y = static_cast<int16_t>(y);
  o->fineX = 16 * x;
  o->fineY = 16 * y;
  o->type = static_cast<int16_t>(type);
  o->sightShape = 20;
  if (!cellWasEmpty) EnsureFootprint(o);
  LinkIntoCell(o, column, row, o->fineX, o->fineY);
  UpdateFootprintEntries(o, 0);

  // Finds the pose of the first building step flagged kStepNaval, counting from 153: the step at
  // index 2 gives 155. 0 means there is none.
  auto firstMovingStep = [&](int t) {
    if (!types || t < 106 || t > 530) return 0;
    const auto* def = types->Object(t);
    if (!def) return 0;
    for (size_t i = 0; i < def->steps.size(); ++i)
      if (def->steps[i].flags & typedb::kStepNaval) return 153 + static_cast<int>(i);
    return 0;
  };
  if (o->kind == ObjectKind::Boat) {
    // A boat's store is laid out after the building type that corresponds to it, not after its own
    // type.
    const int building = types ? types->GetBoatBuildingType(type, 0, 0) : 0;
    AllocStoreTables(&o->store, building);
    if (building >= 106 && building <= 530) o->stepPose = static_cast<uint16_t>(firstMovingStep(building));
    o->startX = static_cast<int16_t>(o->startX & ~3);
    o->startY = static_cast<int16_t>(o->startY & ~3);
    o->savedPose = o->pose;
  }
  if (o->kind == ObjectKind::Building || o->kind == ObjectKind::BoatHull) {
    AllocStoreTables(&o->store, type);
    if (o->kind == ObjectKind::BoatHull) {
      // Shore variants keep their orientation index in the saved pose.
      if (type < 246 || type > 309) o->savedPose = 198;
      o->stepPose = static_cast<uint16_t>(firstMovingStep(type));
      o->boatState = 1;
      o->stateFlags = static_cast<uint16_t>(GetPoseDirection(o->pose));
      o->animFrame = static_cast<uint16_t>(GetPoseInitialFrame(o->pose));
      o->startX = static_cast<int16_t>(x & ~3);
      o->startY = static_cast<int16_t>(y & ~3);
    }
  }
  // Runs when the creature is already in the grid but before its id is assigned below.
  if (o->kind == ObjectKind::Creature) OnCreatureCreated(o);
  o->stateFlags &= ~kObjOffGrid;
  if (idFlag) {
    o->id = static_cast<uint16_t>(id);
    // Ownership moves to the table while the object stays at the same address, so o and the cell
    // links remain valid.
    ids_[id] = std::move(owned);
    idHint_[id >= kFirstSpellId ? 1 : 0] = id + 1;
  } else {
    // Kept in creation order until deleted.
    unnumbered_.push_back(std::move(owned));
  }
  AssignObjectZone(o);
  // Zero life counts as dead elsewhere, so a new object starts with at least 1; static objects
  // keep their 255.
  if (o->life == 0) o->life = 1;
  NoteResourceInPlay(o);
  return o;
}

// Moves an object to a higher free id within its own range, spell or ordinary. It refuses if the
// target is taken or the object is not the one stored under its current id.
bool CGameMap::MoveToId(CGameObject* object, int id) {
  if (!object) return false;
  const int own = object->id;
  const bool spell = own >= kFirstSpellId;
  const int last = spell ? kLastSpellId : kLastOrdinaryId;
  if (own > last || id <= own || id > last || (id >= kFirstSpellId) != spell || ids_[size_t(id)] ||
      ids_[size_t(own)].get() != object)
    return false;
  ids_[size_t(id)] = std::move(ids_[size_t(own)]);
  object->id = uint16_t(id);
  int& hint = idHint_[spell ? 1 : 0];
  // The old slot is now free and may lie below the hint: moving from 5 to 9 lowers the hint to at
  // most 5.
  hint = std::min(hint, own);
  return true;
}

// Takes the object out of the grid but keeps its record and id. The flag makes a second call do
// nothing, and PlaceObjectInCell uses it to know what can be put back.
CGameObject* CGameMap::MarkObjectRemoved(CGameObject* object) {
  if (!object || object->type == 884 || (object->stateFlags & kObjOffGrid)) return object;
  object->stateFlags |= kObjOffGrid;
  UnlinkFromCell(object);
  UpdateFootprintEntries(object, 1);
  return object;
}

CGameObject* CGameMap::PlaceObjectInCell(CGameObject* object) {
  // A dying object is not put back, nor is one that is still in the grid.
  if (!object || object->type == 884 || !(object->stateFlags & kObjOffGrid) || (object->stateFlags & kObjDying))
    return object;
  object->stateFlags &= ~kObjOffGrid;
  const int column = object->x >> GetShiftX(), row = object->y >> GetShiftY();
  if (InGrid(column, row)) {
    int ax = 0, ay = 0;
    Footprint_GetAnchor(object->type, object->pose, ax, ay);
    LinkIntoCell(object, column, row, object->fineX + 16 * ax, object->fineY + 16 * ay);
  }
  UpdateFootprintEntries(object, 0);
  if (object->type >= 106 && object->type <= 530) RefreshObjectZone(object);
  return object;
}

// A building takes the zone at the middle of its footprint. For others the tiles around the
// footprint are searched and the first match decides; if no land is found, the zone keeps its
// earlier value.
void CGameMap::AssignObjectZone(CGameObject* object) {
  int left = 0, top = 0, right = 0, bottom = 0;
  Footprint_GetRect(object->type, object->pose, left, top, right, bottom);
  if (object->kind == ObjectKind::Building) {
    // With x 100, left -2 and right 4 this is (98 + 104) >> 1 = 101.
    const int cx = (object->x + left + object->x + right) >> 1;
    const int cy = (object->y + top + object->y + bottom) >> 1;
    object->zone = static_cast<uint16_t>(Zone_GetZoneOfCell(Zones(), cx, cy));
    return;
  }
  for (int dx = left; dx <= right; ++dx) {
    for (int dy = top; dy <= bottom; ++dy) {
      // Tiles are four units wide, so x 41 lies in tile 10; the zone lookup multiplies by 4 to get
      // back to units.
      const int tx = (object->x + dx) / 4, ty = (object->y + dy) / 4;
      for (const auto& d : kDirections) {
        const int nx = tx + d[0], ny = ty + d[1];
        const int cls = GetTileClass(nx, ny);
        if (cls == kTileClassLand) {
          object->zone = static_cast<uint16_t>(Zone_GetZoneOfCell(Zones(), nx * 4, ny * 4));
          return;
        }
        // Shore itself gives no zone; the search goes one tile further, to land next to it.
        if (cls == kTileClassShore) {
          for (const auto& e : kDirections) {
            if (GetTileClass(nx + e[0], ny + e[1]) == kTileClassLand) {
              object->zone = static_cast<uint16_t>(Zone_GetZoneOfCell(Zones(), (nx + e[0]) * 4, (ny + e[1]) * 4));
              return;
            }
          }
        }
      }
    }
  }
}
