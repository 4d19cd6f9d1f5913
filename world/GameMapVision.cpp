// Clan vision: which objects add their sight shape to the fog grid, with
// which radius, and the world's visibility questions. The fog grid shows the
// local player's clans only; its bits stay out of the state hash.
#include <algorithm>

#include "data/Footprint.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"

namespace {
bool IsCreatureType(int type) { return type <= 59; }
bool IsBoatType(int type) { return type >= 60 && type <= 71; }
bool IsBuildingType(int type) { return type >= 106 && type <= 314; }
bool IsPlacedObjectType(int type) { return type >= 106 && type <= 530; }
bool IsPlayerKind(const CClan* clan) { return clan->kind == 0 || clan->kind == 1; }

// The pose at which a building starts to see: 153 + the first construction
// step whose flags have bit 1, or 0 when no step has it.
int RevealStep(int type) {
  const CTypeTable* types = TypeTable_Instance();
  const typedb::ObjectTypeDef* def = types ? types->Object(type) : nullptr;
  if (!def) return 0;
  for (size_t i = 0; i < def->steps.size(); ++i)
    if (def->steps[i].flags & 2) return typedb::kStepBase + int(i);
  return 0;
}
}  // namespace

void CGameMap::SetObjectSight(CGameObject* object) {
  if (!object || object->clan > 32 || !GetClan(object->clan)) return;
  const CTypeTable* types = TypeTable_Instance();
  if (!types) return;
  const CClan* clan = GetClan(object->clan);
  int sum = 0;
  for (int i = 0; i < 6; ++i) sum += clan->upgrades[size_t(i)];
  int creature = 0, structure = 0, unused = 0;
  types->GetFogRank(sum / 6, creature, structure, unused);
  int radius = -1;
  if (IsCreatureType(object->type))
    radius = creature;
  else if (IsBoatType(object->type) || IsBuildingType(object->type))
    radius = structure;
  if (radius < 0) return;
  // A radius outside the eight shapes takes the nearest one.
  radius = std::clamp(radius, 0, kSightRadii - 1);
  object->sightRadius = uint8_t(radius);
  object->sightShape = uint8_t(GetSightCells(radius));
}

int CGameMap::UpdateClanSight(int clanIndex) {
  if (clanIndex < 0 || clanIndex > 32) return 0;
  const CClan* clan = GetClan(clanIndex);
  if (!clan) return 0;
  // Members in list order.
  for (const ClanListNode* n = clan->allMembers.Head(); n; n = n->next)
    if (n->object) SetObjectSight(n->object);
  return 1;
}

int CGameMap::UpdateAllClansSight(int) {
  // Clans by index.
  for (int i = 0; i < ClanCount() && i < kClanSlots; ++i)
    if (GetClan(i)) UpdateClanSight(i);
  return 1;
}

void CGameMap::RevealAroundObject(CGameObject* object) {
  if (!object) return;
  const CClan* clan = GetClan(object->clan);
  if (!clan || !IsPlayerKind(clan) || wholeMapRevealed_) return;
  int x = object->x, y = object->y;
  if ((IsCreatureType(object->type) && !object->container) || IsBoatType(object->type)) {
    // Callers hide before they reveal again: the bit is not tested.
  } else if (IsBuildingType(object->type)) {
    if (object->pose < RevealStep(object->type) || (object->stateFlags & kObjSightShown)) return;
    if (object->kind != ObjectKind::BoatHull) {
      int f0 = 0, f1 = 0, f2 = 0, f3 = 0;
      Footprint_GetRect(object->type, object->pose, f0, f1, f2, f3);
      x += (f0 + f2) >> 1;
      y += (f1 + f3) >> 1;
    }
  } else {
    return;
  }
  AddViewer(x >> 2, y >> 2, object->sightRadius);
  object->visionX = int16_t(x);
  object->visionY = uint16_t(y);
  object->visionRadius = object->sightRadius;
  object->stateFlags |= kObjSightShown;
  CountStubCall("MiniMap.MarkShape");
  if (view_) view_->MarkShape(x >> 2, y >> 2, object->sightRadius);
}

void CGameMap::HideAroundObject(CGameObject* object) {
  if (!object) return;
  const CClan* clan = GetClan(object->clan);
  if (!clan || !IsPlayerKind(clan) || wholeMapRevealed_) return;
  if (!(object->stateFlags & kObjSightShown)) return;
  // The shape that was added: the reveal's radius at the last vision point,
  // not the radius current now (a spell or upgrade may have changed it).
  RemoveViewer(int(object->visionX) >> 2, int(object->visionY) >> 2, object->visionRadius);
  object->stateFlags &= uint16_t(~kObjSightShown);
}

void CGameMap::UpdateVisionOnMove(CGameObject* object) {
  if (!object) return;
  if ((object->x & ~3) == (object->visionX & ~3) && (object->y & ~3) == (int(object->visionY) & ~3)) return;
  HideAroundObject(object);
  RevealAroundObject(object);
}

int CGameMap::RevealForClan(int clanIndex) {
  const CClan* clan = GetClan(clanIndex);
  if (!clan || clan->allMembers.Count() == 0) return 0;
  CountStubCall("MiniMap.ApplyFog");
  if (view_ && TileGrid()) view_->ApplyFog(*TileGrid());
  for (const ClanListNode* n = clan->allMembers.Head(); n; n = n->next)
    if (n->object && n->object->life) RevealAroundObject(n->object);
  RevealClanSpells(clanIndex);
  visionActive_ = 1;
  return 1;
}

int CGameMap::RevealWholeMap(int) {
  if (ColumnGrid<uint32_t>* grid = TileGrid()) {
    uint32_t* cell = grid->Block();
    for (size_t i = 0; i < grid->Size(); ++i) cell[i] = (cell[i] & kTileTypeMask) | 0x1F800;
  }
  CountStubCall("MiniMap.SaveTerrain");
  if (view_) view_->SaveTerrain();
  wholeMapRevealed_ = true;
  return 1;
}

bool CGameMap::IsVisibleToClan(const CGameObject* object, int clanIndex) {
  if (!object) return false;
  // The fog grid is this machine's display: in network play the agreed
  // seen-by bits answer.
  if (IsNetworkGame()) return clanIndex >= 0 && clanIndex < 8 && ((object->seenBy >> clanIndex) & 1);
  const CClan* clan = GetClan(clanIndex);
  if (clan && !IsPlayerKind(clan)) return true;
  if (IsPlacedObjectType(object->type)) return IsFootprintExplored(object);
  return true;
}

int CGameMap::IsSeenByLocalPlayer(const CGameObject* object) {
  if (!object) return 0;
  return IsPlacedObjectType(object->type) ? IsFootprintExplored(object) : 1;
}

namespace {
// The four corner tiles of an object's footprint, clamped to the grid, in
// the order they are tested.
template <typename Test>
bool AnyFootprintCorner(const CTerrainMap& map, const CGameObject* object, Test test) {
  if (!object || !map.TileGrid()) return false;
  int f0 = 0, f1 = 0, f2 = 0, f3 = 0;
  Footprint_GetRect(object->type, object->pose, f0, f1, f2, f3);
  auto clampTile = [](int unit, int count) { return unit < 0 ? 0 : std::min(unit >> 2, count - 1); };
  const int columns = map.GetTileColumns(), rows = map.GetTileRows();
  if (columns <= 0 || rows <= 0) return false;
  const int tx0 = clampTile(object->x + f0, columns), ty0 = clampTile(object->y + f1, rows);
  const int tx1 = clampTile(object->x + f2, columns), ty1 = clampTile(object->y + f3, rows);
  const int corners[4][2] = {{tx0, ty0}, {tx1, ty0}, {tx0, ty1}, {tx1, ty1}};
  for (const auto& c : corners)
    if (test(map.GetTileWord(c[0], c[1]))) return true;
  return false;
}
}  // namespace

bool CGameMap::IsFootprintWatched(const CGameObject* object) {
  return AnyFootprintCorner(*this, object, [](uint32_t w) { return (w & 0x7FFF0000u) != 0; });
}

bool CGameMap::IsFootprintExplored(const CGameObject* object) {
  return AnyFootprintCorner(*this, object, [](uint32_t w) { return (w & 0x8000u) != 0; });
}

// Every place passes, for every clan (as the game does; a stricter test by
// the tile's viewers is an open choice).
int CGameMap::IsPlaceVisibleToClan(int, int, int) { return 1; }

int CGameMap::LoadFogSprites() { return LoadFogSprite() ? 1 : 0; }
