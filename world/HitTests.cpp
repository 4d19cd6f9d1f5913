// The object under the mouse: the pixel test against the object's sprite
// frame, and the preference when several objects answer. Reads the world
// only; the sprite cache it may fill is this machine's.
#include <algorithm>
#include <string>

#include "data/TypeTable.h"
#include "gfx/WskImage.h"
#include "world/GameMap.h"

namespace {
bool IsCreature(int type) { return type >= 0 && type < 60; }
bool IsStatic(int type) { return type >= 320 && type <= 530; }
bool IsSpell(int type) { return type >= 701 && type <= 750; }
}  // namespace

namespace {
// Display-buffer point of an object's fine position (the grid's origin
// added, as the sprite drawing does).
void ScreenPointOf(const CGameMap& world, const CGameObject* o, int* x, int* y) {
  world.MapToScreen(o->fineX, o->fineY, x, y, 0);
  *x += world.gridOriginX;
  *y += world.gridOriginY;
}

// The sprite of the object's pose and its current frame, through the cache.
CWskImage* SpriteAtFrame(CGameMap& world, CGameObject* o) {
  const CTypeTable* types = TypeTable_Instance();
  CWskImage* image = world.GetCachedSprite(o->type, o->pose, IsCreature(o->type) ? o->shownGear & 0xFF : 0);
  if (!image) {
    int selector = 0, spriteType = 0;
    std::string name;
    if (world.BuildSpriteFileName(o, &selector, &name, &spriteType) < 0) return nullptr;
    image = world.LoadObjectSprite(o, &selector, name, 1, 0);
  }
  if (!image) return nullptr;
  const bool fixed = o->type >= 106 && o->type <= 530;
  image->GoToFrame(fixed && types ? types->GetStepFrame(o->type, o->pose) : o->animFrame);
  return image;
}
}  // namespace

int CGameMap::IsPointOnObject(int screenX, int screenY, CGameObject* o) {
  if (!o) return 0;
  int ox = 0, oy = 0;
  ScreenPointOf(*this, o, &ox, &oy);
  // What is drawn is what is hit: a sea animal in the pose it shows (never
  // while it is under water), a swimmer in its swimming pose.
  const bool sea = IsSeaAnimal(o);
  if (sea && (o->selection & kSelHidden)) return 0;
  const uint16_t own = o->pose;
  if (sea && o->seaPose != 0)
    o->pose = o->seaPose;
  else if (o->stateFlags & kObjWater)
    o->pose = uint16_t(GetPoseDirection(own) + 57);
  CWskImage* image = SpriteAtFrame(*this, o);
  o->pose = own;
  return image ? GetPixelCollision(screenX - ox, screenY - oy, image) : 0;
}

int CGameMap::GetObjectSpriteRect(CGameObject* o, int* rect) {
  if (!o || !rect) return 0;
  int sx = 0, sy = 0;
  ScreenPointOf(*this, o, &sx, &sy);
  int l = sx, t = sy, r = sx, b = sy;
  if (IsCreature(o->type)) {
    // A zoomed cell is 2H wide and H high; size 2 creatures span two.
    const CTypeTable* types = TypeTable_Instance();
    const int n = types && types->GetDim(o->type) >= 2 ? 2 : 1, h = GetTileHeight();
    t -= n * h;
    r += n * 2 * h;
    b += n * h;
  } else {
    CWskImage* image = SpriteAtFrame(*this, o);
    if (!image) return 0;
    WskFrameInfo info;
    image->GetFrameInfo(&info);
    const int kind = image->GetStorageType();
    const bool unscaled = kind == 2 || kind == 3 || kind == 4 || kind == 6;
    const int z = unscaled ? 0 : Z();
    l = sx + (info.hotX >> z);
    t = sy + (info.hotY >> z);
    r = l + (info.width >> z);
    b = t + (info.height >> z);
  }
  rect[0] = std::max(l, clipLeft);
  rect[1] = std::max(t, clipTop);
  rect[2] = std::min(r, clipRight);
  rect[3] = std::min(b, clipBottom);
  return rect[0] <= rect[2] && rect[1] <= rect[3] ? 1 : 0;
}

int CGameMap::HitTest(int screenX, int screenY, CGameObject** out) {
  int x = 0, y = 0;
  ScreenToCell(screenX, screenY, &x, &y, gridOriginX, gridOriginY);
  if (out) *out = nullptr;
  const int cc = x >> GetShiftX(), cr = y >> GetShiftY();
  CGameObject* chosen = nullptr;
  // Columns then rows, each cell in depth order: the last drawn wins ties.
  for (int column = std::max(cc - 1, 0); column <= std::min(cc + 1, GetCellColumns() - 1); ++column) {
    for (int row = std::max(cr - 1, 0); row <= std::min(cr + 1, GetCellRows() - 1); ++row) {
      for (CMapObject* e = CellHead(column, row); e; e = e->next) {
        CGameObject* o = e->Owner();
        if (!o || (o->stateFlags & 0x500) || IsSpell(o->type) || !IsHittable(o) || o->clan == 255) continue;
        if (!IsPointOnObject(screenX, screenY, o)) continue;
        if (IsCreature(o->type) || (IsStatic(o->type) && (!chosen || !IsCreature(chosen->type))) || !chosen) chosen = o;
      }
    }
  }
  if (out) *out = chosen;
  return chosen ? chosen->type : 0;
}
