// Quadtrees of resource objects by zone and category: which objects belong,
// building a season's set whole, and when a set no longer follows the world.
#include <algorithm>
#include <array>

#include "data/TypeTable.h"
#include "world/GameMap.h"
#include "world/QuadTree.h"
#include "world/Zones.h"

namespace {
constexpr uint16_t kNoZone = 0xFFFF;

bool IsResourceObject(int type) { return type >= 320 && type <= 530; }

// An object filed for a tree, at its cell.
struct QuadEntry {
  int32_t column, row;
  uint16_t id;
};
using QuadEntries = std::vector<QuadEntry>;
}  // namespace

void CGameMap::QuadSetDeleter::operator()(CQuadSet* set) const { delete set; }

int CGameMap::GetQuadCategory(const CGameObject* object) const {
  const CTypeTable* types = TypeTable_Instance();
  if (!object || !types || !IsResourceObject(object->type)) return -1;
  int step = 0;
  const int item = types->FindRawMaterialStep(object->type, 153, step);
  const int tool = types->GetToolItem(object->type);
  if (!item) return -1;
  for (int c = 0; c < kItemSourcePairs; ++c)
    if (kItemSources[static_cast<size_t>(c)].item == item && kItemSources[static_cast<size_t>(c)].tool == tool)
      return c;
  return -1;
}

CQuadSet* CGameMap::CurrentQuadSet() { return quadSets_[static_cast<size_t>(GetSeason() & 1)].get(); }

bool CGameMap::IsQuadSetFresh(int season) const {
  const CQuadSet* set = quadSets_[static_cast<size_t>(season & 1)].get();
  return set && !set->stale;
}

void CGameMap::MarkQuadTreesStale() {
  for (auto& set : quadSets_)
    if (set) set->stale = true;
}

void CGameMap::EnsureQuadTrees() {
  if (!IsQuadSetFresh(GetSeason())) BuildQuadTrees();
}

void CGameMap::FreeQuadTrees() { quadSets_[static_cast<size_t>(GetSeason() & 1)].reset(); }

void CGameMap::NoteResourceInPlay(const CGameObject* object) {
  if (object && IsResourceObject(object->type)) MarkQuadTreesStale();
}

void CGameMap::NoteQuadZone(const CGameObject* object) {
  CQuadSet* set = CurrentQuadSet();
  if (!set || set->stale || !object || object->id >= set->filedZone.size()) return;
  if (GetQuadCategory(object) < 0) return;
  // A zone other than the one the set filed it under: the sets are behind.
  if (set->filedZone[object->id] != object->zone) MarkQuadTreesStale();
}

CQuadTree* CGameMap::QuadRoot(int category, int zone) {
  EnsureQuadTrees();
  CQuadSet* set = CurrentQuadSet();
  if (!set || category < 0 || category >= kQuadCategories || zone <= 0 || zone == 0xFFFF ||
      zone > static_cast<int>(set->zones.size()))
    return nullptr;
  return set->zones[static_cast<size_t>(zone - 1)][static_cast<size_t>(category)].get();
}

int CGameMap::QuadCountInRegion(int x0, int y0, int x1, int y1, int category, int zone) const {
  x0 = std::max(x0, 0), y0 = std::max(y0, 0);
  x1 = std::min(x1, GetCellColumns()), y1 = std::min(y1, GetCellRows());
  int n = 0;
  for (int row = y0; row < y1; ++row)
    for (int column = x0; column < x1; ++column)
      for (CMapObject* e = CellHead(column, row); e; e = e->next) {
        if (e->IsFootprintEntry() || (e->stateFlags & kObjDying)) continue;
        const CGameObject* o = e->Owner();
        if (o->zone == zone && GetQuadCategory(o) == category) ++n;
      }
  return n;
}

namespace {
// Fills a node's quarters from the objects of its area, in cell order.
class CQuadFiller {
 public:
  CQuadFiller(int columns, int rows, int shiftX, int shiftY)
      : columns_(columns), rows_(rows), shiftX_(shiftX), shiftY_(shiftY) {}

  void Insert(CQuadTree* node, int x0, int y0, int x1, int y1, const QuadEntries& entries) const {
    const int mx = x0 + (x1 - x0) / 2, my = y0 + (y1 - y0) / 2;
    const int quarters[4][4] = {{x0, y0, mx, my}, {mx, y0, x1, my}, {x0, my, mx, y1}, {mx, my, x1, y1}};
    for (int q = 0; q < 4; ++q) {
      const int* r = quarters[q];
      if (r[0] >= columns_ || r[1] >= rows_) continue;
      node->rects[static_cast<size_t>(q)] = {r[0] << shiftX_, r[1] << shiftY_, r[2] << shiftX_, r[3] << shiftY_};
      QuadEntries inside;
      for (const QuadEntry& e : entries)
        if (e.column >= r[0] && e.column < r[2] && e.row >= r[1] && e.row < r[3]) inside.push_back(e);
      const int u = static_cast<int>(inside.size());
      if (u == 0) continue;
      const bool pastEdge = r[2] > columns_ || r[3] > rows_;
      // A single cell is never split: its leaf keeps the first 16.
      const bool single = r[2] - r[0] <= 1 && r[3] - r[1] <= 1;
      if ((u > CQuadLeaf::kHeld || pastEdge) && !single) {
        Insert(node->GetChildNode(q, u), r[0], r[1], r[2], r[3], inside);
      } else {
        CQuadLeaf* leaf = node->GetChildLeaf(q, u);
        for (const QuadEntry& e : inside) leaf->AddToLeaf(e.id);
      }
    }
  }

 private:
  int columns_, rows_, shiftX_, shiftY_;
};
}  // namespace

void CGameMap::QuadInsert(CQuadTree* node, int x0, int y0, int x1, int y1, int category, int zone) {
  QuadEntries entries;
  const int c0 = std::max(x0, 0), r0 = std::max(y0, 0);
  const int c1 = std::min(x1, GetCellColumns()), r1 = std::min(y1, GetCellRows());
  std::vector<uint16_t> cell;
  for (int row = r0; row < r1; ++row)
    for (int column = c0; column < c1; ++column) {
      cell.clear();
      for (CMapObject* e = CellHead(column, row); e; e = e->next) {
        if (e->IsFootprintEntry() || (e->stateFlags & kObjDying) || e->id >= kIdSlots) continue;
        const CGameObject* o = e->Owner();
        if (o->zone == zone && GetQuadCategory(o) == category) cell.push_back(o->id);
      }
      // Id order within a cell: a cell list's order depends on how its
      // objects were linked, ids are the same in a loaded game.
      std::sort(cell.begin(), cell.end());
      for (uint16_t id : cell) entries.push_back({column, row, id});
    }
  CQuadFiller(GetCellColumns(), GetCellRows(), GetShiftX(), GetShiftY()).Insert(node, x0, y0, x1, y1, entries);
}

namespace {
// The smallest factor 16 - (condition >> 4) of an object of the type with
// work left: a life reservoir's condition is its life, any value; else it is
// the progress byte, below the first progress that leaves no work.
int ConditionFactorFloor(int type) {
  const CTypeTable* types = TypeTable_Instance();
  if (!types || types->IsLifeReservoir(type)) return 1;
  int last = 0;
  for (int progress = 0; progress < 256; ++progress)
    if (types->GetRemainingWork(type, progress) != 0) last = progress;
  return 16 - (last >> 4);
}
}  // namespace

int CGameMap::BuildQuadTrees() {
  auto set = std::unique_ptr<CQuadSet, QuadSetDeleter>(new CQuadSet);
  const int zoneCount = std::max(Zone_GetZoneCount(Zones()), 0);
  set->zones.resize(static_cast<size_t>(zoneCount));
  set->filedZone.assign(kIdSlots, kNoZone);
  const int columns = GetCellColumns(), rows = GetCellRows();
  // One pass over the grid gathers every tree's objects, in cell order
  // (columns within rows, ids within a cell).
  std::vector<QuadEntries> lists(static_cast<size_t>(zoneCount) * kQuadCategories);
  std::vector<std::pair<uint16_t, int>> cell;
  // A category follows from the type alone: looked up once a type.
  std::array<int8_t, 531> categoryOf;
  categoryOf.fill(-2);
  auto category = [&](const CGameObject* o) {
    if (o->type < 0 || o->type > 530) return -1;
    int8_t& c = categoryOf[static_cast<size_t>(o->type)];
    if (c == -2) c = static_cast<int8_t>(GetQuadCategory(o));
    return static_cast<int>(c);
  };
  std::vector<uint8_t> factors(lists.size(), 16);
  std::array<int8_t, 531> factorOf;
  factorOf.fill(-1);
  auto factor = [&](int type) {
    int8_t& f = factorOf[static_cast<size_t>(type)];
    if (f < 0) f = static_cast<int8_t>(ConditionFactorFloor(type));
    return static_cast<uint8_t>(f);
  };
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) {
      cell.clear();
      for (CMapObject* e = CellHead(column, row); e; e = e->next) {
        if (e->IsFootprintEntry() || (e->stateFlags & kObjDying) || e->id >= kIdSlots) continue;
        const CGameObject* o = e->Owner();
        const int c = category(o);
        if (c < 0) continue;
        set->filedZone[o->id] = o->zone;
        if (o->zone < 1 || o->zone > zoneCount) continue;
        const int list = (o->zone - 1) * kQuadCategories + c;
        cell.emplace_back(o->id, list);
        factors[static_cast<size_t>(list)] = std::min(factors[static_cast<size_t>(list)], factor(o->type));
      }
      std::sort(cell.begin(), cell.end());
      for (const auto& [id, list] : cell) lists[static_cast<size_t>(list)].push_back({column, row, id});
    }
  const int s = std::max(columns, rows);
  const CQuadFiller filler(columns, rows, GetShiftX(), GetShiftY());
  int made = 0;
  for (int z = 0; z < zoneCount; ++z)
    for (int c = 0; c < kQuadCategories; ++c) {
      const QuadEntries& entries = lists[static_cast<size_t>(z * kQuadCategories + c)];
      if (entries.empty()) continue;
      auto root = std::make_unique<CQuadTree>();
      root->count = static_cast<int32_t>(entries.size());
      root->minFactor = factors[static_cast<size_t>(z * kQuadCategories + c)];
      filler.Insert(root.get(), 0, 0, s, s, entries);
      set->zones[static_cast<size_t>(z)][static_cast<size_t>(c)] = std::move(root);
      ++made;
    }
  quadSets_[static_cast<size_t>(GetSeason() & 1)] = std::move(set);
  ++quadBuilds_;
  return made;
}
