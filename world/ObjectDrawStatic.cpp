// Drawing scenery, buildings, goods and generic objects, the clan flags of
// buildings and the scenery that stands in front of a unit.
//
// Drawing only reads the simulation: the last-seen pose, the flash count of
// a hit resource and the flag frame are this machine's marks. Ending a
// timed effect or a generic effect, and clearing a hit resource's bits, are
// the frame step's.
#include <algorithm>
#include <string>

#include "data/Footprint.h"
#include "data/TypeTable.h"
#include "gfx/WskImage.h"
#include "world/Clan.h"
#include "world/GameMap.h"

namespace {
bool IsCreature(int type) { return type >= 0 && type < 60; }
bool IsBuilding(int type) { return type >= 106 && type <= 314; }
bool IsStatic(int type) { return type >= 320 && type <= 530; }
bool IsGoods(int type) { return type >= 531 && type <= 550; }
bool IsGeneric(int type) { return type >= 551 && type <= 600; }

// Borrows an object's pose for one draw.
struct PoseLoan {
  CGameObject* o;
  uint16_t pose;
  PoseLoan(CGameObject* object, int newPose) : o(object), pose(object->pose) { o->pose = uint16_t(newPose); }
  ~PoseLoan() { o->pose = pose; }
};

// The frame a step names (its frame field is the 1-based frame; generic
// sprites show their first).
int StepFrameOf(int named) { return named >= 40 ? 1 : std::max(named, 1); }
}  // namespace

bool CGameMap::DrawObjectByKind(CGameObject* o, int light) {
  if (!o) return false;
  const int type = o->type;
  const int phase = o->stateFlags & kObjViewPhase;
  if (IsCreature(type))
    ChooseObjectSprite(o);
  else if (IsBuilding(type))
    DrawBuilding(o);
  else if (IsStatic(type))
    (o->selection & kSelSelected) ? DrawResource(o) : DrawStaticObject(o, light);
  else if (IsGoods(type))
    DrawStaticObject(o, light);
  else if (IsGeneric(type))
    o->pose == 89 ? DrawGenericEffect(o) : DrawGenericObject(o);
  else if (type >= 601 && type <= 670)
    DrawTimedEffect(o);
  else if (type >= 701 && type <= 750)
    DrawSpellEffect(o);
  else if (type >= 762 && type <= 769)
    DrawCloud(o);
  else if (type >= 770 && type <= 771)
    DrawWave(o);
  else if (type >= 60 && type <= 71)
    DrawBoat(o);
  else
    return false;
  return (o->stateFlags & kObjViewPhase) != phase;
}

void CGameMap::DrawStaticObject(CGameObject* o, int light) {
  if (!o || !TakeViewPhase(o)) return;
  int pose = o->pose;
  const CClan* clan = GetClan(o->clan);
  if (clan && clan->kind != 0 && o->clan != LocalPlayerClan() && o->type >= 106 && o->type <= 530) {
    // Another player's: as this machine last saw it, never if not yet seen.
    if (IsFootprintWatched(o)) o->lastSeenPose = uint8_t(o->pose);
    pose = o->lastSeenPose;
    if (pose == 0) return;
  }
  PoseLoan loan(o, pose);
  int selector = 0, spriteType = 0;
  std::string name;
  const int named = BuildSpriteFileName(o, &selector, &name, &spriteType);
  if (named < 0) return;
  CWskImage* image = ObjectSpriteFor(o);
  if (!image) return;
  CWskImage* previous = GetWskImage();
  AttachWskImage(image, nullptr);
  GoToFrame(IsGoods(o->type) ? 1 : StepFrameOf(named));
  DrawSpriteAtPos(o->fineX, o->fineY, light, 31, 0, 0);
  AttachWskImage(previous, nullptr);
}

void CGameMap::DrawBuilding(CGameObject* o) {
  if (!o) return;
  const int before = o->stateFlags & kObjViewPhase;
  DrawStaticObject(o, 31);
  if ((o->stateFlags & kObjViewPhase) != before) RedrawOccluders(o);
}

void CGameMap::DrawResource(CGameObject* o) {
  if (!o || !TakeViewPhase(o)) return;
  if (o->pose != o->lastSeenPose && IsFootprintWatched(o)) o->lastSeenPose = uint8_t(o->pose);
  const int pose = o->pose == o->lastSeenPose || IsFootprintWatched(o) ? o->pose : o->lastSeenPose;
  if (pose == 0) return;
  PoseLoan loan(o, pose);
  int selector = 0, spriteType = 0;
  std::string name;
  const int named = BuildSpriteFileName(o, &selector, &name, &spriteType);
  CWskImage* image = named < 0 ? nullptr : ObjectSpriteFor(o);
  if (!image) return;
  // A hit flashes inverted for three draws; the frame step clears the hit.
  const bool flash = (o->selection & kSelSelected) && o->flashCount < 3;
  if (o->selection & kSelSelected) {
    if (o->flashCount < 3) ++o->flashCount;
  } else {
    o->flashCount = 0;
  }
  if (flash) image->BuildInverseColourTable(64);
  CWskImage* previous = GetWskImage();
  AttachWskImage(image, nullptr);
  GoToFrame(StepFrameOf(named));
  DrawSpriteAtPos(o->fineX, o->fineY, 31, 31, 0, 0);
  AttachWskImage(previous, nullptr);
  if (flash) image->BuildInverseColourTable(-1);
  RedrawOccluders(o);
}

void CGameMap::DrawGenericObject(CGameObject* o) {
  if (!o || !TakeViewPhase(o)) return;
  int selector = 0, spriteType = 0;
  std::string name;
  const int named = BuildSpriteFileName(o, &selector, &name, &spriteType);
  CWskImage* image = named < 0 ? nullptr : ObjectSpriteFor(o);
  if (!image) return;
  CWskImage* previous = GetWskImage();
  AttachWskImage(image, nullptr);
  GoToFrame(std::max(named, 1));
  DrawSpriteAtPos(o->fineX, o->fineY, 31, 31, 0, 0);
  AttachWskImage(previous, nullptr);
}

void CGameMap::DrawTimedEffect(CGameObject* o) {
  if (!o || !TakeViewPhase(o)) return;
  const CTypeTable* types = TypeTable_Instance();
  const int reference = types ? types->GetGenericRefType(o->type) : 0;
  if (reference <= 0) return;
  CGameObject probe;
  probe.type = int16_t(reference);
  probe.pose = o->pose;
  int selector = 0, spriteType = 0;
  std::string name;
  if (BuildSpriteFileName(&probe, &selector, &name, &spriteType) < 0) return;
  CWskImage* image = LoadObjectSprite(&probe, &selector, name, 1, 0);
  if (!image) return;
  CWskImage* previous = GetWskImage();
  AttachWskImage(image, nullptr);
  GoToFrame(o->animFrame / 2 + 1);
  DrawSpriteAtPos(o->fineX, o->fineY, 31, 31, 0, 0);
  AttachWskImage(previous, nullptr);
}

void CGameMap::DrawGenericEffect(CGameObject* o) {
  if (!o || !TakeViewPhase(o)) return;
  CGameObject probe;
  probe.type = int16_t(o->pose == 89 ? 601 : o->type);
  probe.pose = o->pose;
  int selector = 0, spriteType = 0;
  std::string name;
  if (BuildSpriteFileName(&probe, &selector, &name, &spriteType) < 0) return;
  CWskImage* image = LoadObjectSprite(&probe, &selector, name, 1, 0);
  if (!image) return;
  CWskImage* previous = GetWskImage();
  AttachWskImage(image, nullptr);
  GoToFrame(o->animFrame / 2 + 1);
  DrawSpriteAtPos(o->fineX, o->fineY, 31, 31, 0, 0);
  AttachWskImage(previous, nullptr);
}

int CGameMap::IsBeforeDiagonal(const CGameObject* b, int fineX, int fineY) const {
  if (!b || b->type < 106 || b->type > 530 || b->kind == ObjectKind::BoatHull) return -1;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  Footprint_GetRect(b->type, b->pose, x0, y0, x1, y1);
  if (x1 == x0) return 0;
  const int64_t v = (int64_t(fineX - 16 * b->x) * y1 * 256) / (int64_t(x1 - x0) * 16) + 256 * b->y - 16 * fineY;
  return v > 0 ? 1 : 0;
}

void CGameMap::RedrawOccluders(CGameObject* unit) {
  // The full redraw draws the cells in depth order already; the restore
  // below copies from the background, which it is drawing.
  if (!unit || unit->x < 0 || unit->y < 0 || drawingBackground_) return;
  const int column = unit->x >> GetShiftX(), row = unit->y >> GetShiftY();
  if (column >= GetCellColumns() || row >= GetCellRows()) return;
  CWskImage* unitImage = ObjectSpriteFor(unit);
  if (!unitImage) return;
  const platform::Rect clip = ClipRect();
  for (CMapObject* e = CellHead(column, row); e; e = e->next) {
    CGameObject* o = e->Owner();
    if (!o || o == unit || (o->type >= 349 && o->type <= 452)) continue;
    const bool scenery = IsStatic(o->type) && IsBeforeDiagonal(o, unit->fineX, unit->fineY) == 1;
    const bool building = IsBuilding(o->type) && CompareDepth(o, unit->fineX, unit->fineY) == 1;
    if (!scenery && !building) continue;
    // What stands before the unit comes back over it from the background
    // (where the full redraw drew it), cut to the unit's box, through the
    // shape of its sprite as this machine last saw it.
    const CClan* clan = GetClan(o->clan);
    int pose = o->pose;
    if (clan && clan->kind != 0 && o->clan != LocalPlayerClan()) pose = o->lastSeenPose;
    if (pose == 0) continue;
    PoseLoan loan(o, pose);
    int selector = 0, spriteType = 0;
    std::string name;
    const int named = BuildSpriteFileName(o, &selector, &name, &spriteType);
    CWskImage* image = named < 0 ? nullptr : ObjectSpriteFor(o);
    if (!image) continue;
    image->GoToFrame(StepFrameOf(named));
    int32_t box[2] = {0, 0};
    DrawSpriteLayered(box, unit->fineX, unit->fineY, unitImage, o->fineX, o->fineY, image, -15, -10, 30, 10, 0, 0);
    if (building && (box[0] || box[1])) {
      SetClipRect(int16_t(box[0] & 0xFFFF), int16_t(box[0] >> 16), int16_t(box[1] & 0xFFFF), int16_t(box[1] >> 16));
      DrawBuildingFlag(o, 1);
      SetClipRect(clip);
    }
  }
}

void CGameMap::DrawBuildingFlag(CGameObject* b, int forced) {
  if (!b || clipLeft >= clipRight || clipTop >= clipBottom || !IsBuilding(b->type)) return;
  if (b->clan > 32) return;
  const CClan* clan = GetClan(b->clan);
  if (!clan) return;
  if (clan->kind != 0 && b->clan != LocalPlayerClan() && b->lastSeenPose == 0) return;
  if (!forced && b->flagPhase == ViewPhase()) return;
  b->flagPhase = uint8_t(ViewPhase());
  CWskImage* flag = FlagImage(clan->home == b ? 1 : 0, Z());
  if (!flag) return;
  flag->ApplyClanColour(clan->colour, clan->colour);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  Footprint_GetRect(b->type, b->pose, x0, y0, x1, y1);
  CWskImage* previous = GetWskImage();
  AttachWskImage(flag, nullptr);
  // At the footprint's far corner (the first building of a clan gets a
  // second flag at the other end).
  GoToFrame(std::max<int>(b->flagFrame, 1));
  DrawSpriteAtPos(16 * (b->x + x0), 16 * (b->y + y0), 31, 31, 0, 0);
  if (clan->home == b) {
    GoToFrame(1);
    DrawSpriteAtPos(16 * (b->x + x1), 16 * (b->y + y0), 31, 31, 0, 0);
  }
  AttachWskImage(previous, nullptr);
  if (!forced) b->flagFrame = uint8_t(b->flagFrame >= 11 ? 1 : b->flagFrame + 1);
}
