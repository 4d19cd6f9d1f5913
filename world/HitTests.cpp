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

int CGameMap::IsPointOnObject(int screenX, int screenY, CGameObject* o) {
  if (!o) return 0;
  const CTypeTable* types = TypeTable_Instance();
  int ox = 0, oy = 0;
  MapToScreen(o->fineX, o->fineY, &ox, &oy, 0);
  // Sea animals' serpent pose and swimming poses come with the animals and
  // the walking issue; until then the sprite of the object's own pose.
  CWskImage* image = GetCachedSprite(o->type, o->pose, IsCreature(o->type) ? o->shownGear & 0xFF : 0);
  if (!image) {
    int selector = 0, spriteType = 0;
    std::string name;
    if (BuildSpriteFileName(o, &selector, &name, &spriteType) < 0) return 0;
    image = LoadObjectSprite(o, &selector, name, 1, 0);
  }
  if (!image) return 0;
  const bool fixed = o->type >= 106 && o->type <= 530;
  image->GoToFrame(fixed && types ? types->GetStepFrame(o->type, o->pose) : o->animFrame);
  return GetPixelCollision(screenX - ox, screenY - oy, image);
}

int CGameMap::HitTest(int screenX, int screenY, CGameObject** out) {
  int x = 0, y = 0;
  ScreenToCell(screenX, screenY, &x, &y, 0, 0);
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
