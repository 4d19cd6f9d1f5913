// Redrawing the objects in view: the full redraw after the view moved (into
// the background buffer, with the tiles), the animation pass of every frame
// (onto the display buffer) and partial redraws around a moving object.
//
// Drawing only reads the world. What a pass would change in the simulation
// (cycle steps that advance, pending poses applied for the local player,
// a still creature's flag word) is the frame step's, for every object
// whatever the view; here an object only gets its view phase.
#include <algorithm>
#include <cmath>
#include <utility>

#include "data/PathNodePool.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"

namespace {
bool IsCreature(int type) { return type >= 0 && type < 60; }
bool IsBuilding(int type) { return type >= 106 && type <= 314; }
bool IsStatic(int type) { return type >= 320 && type <= 530; }
bool IsTide(int type) { return type >= 315 && type <= 319; }
bool IsGoods(int type) { return type >= 531 && type <= 550; }
bool IsGeneric(int type) { return type >= 551 && type <= 600; }
bool IsSpell(int type) { return type >= 701 && type <= 750; }
bool IsBoat(int type) { return type >= 60 && type <= 71; }
constexpr uint8_t kSelStill = 0x10;

// Swaps what the drawing routines write to (the display buffer) with the
// background buffer, and back.
struct BufferSwap {
  SurfaceRecord& a;
  SurfaceRecord& b;
  BufferSwap(SurfaceRecord& display, SurfaceRecord& background) : a(display), b(background) { std::swap(a, b); }
  ~BufferSwap() { std::swap(a, b); }
};
}  // namespace

void CGameMap::ScrollAndRedraw(int a, int b, int debug) {
  if (GetViewOriginX() == GetLastOriginX() && GetViewOriginY() == GetLastOriginY()) {
    const platform::Rect clip = ClipRect();
    CopyRect(clip.left, clip.top, clip.Width(), clip.Height(), 1, presentFlag_);
    return;
  }
  redrawMode_ = debug;
  FlushSpriteCache();
  RedrawView(a, b, debug);
  lastOriginX_ = GetViewOriginX();
  lastOriginY_ = GetViewOriginY();
  UpdateViewCorners();
  if (debug) DrawCoarseGridOverlay();
}

void CGameMap::DrawViewFrame(bool withFog) {
  InvalidateViewCache();
  ScrollAndRedraw(0, 0, 0);
  RestoreDisplay();
  UpdateView(31, 31);
  if (withFog) DrawFog(0);
}

void CGameMap::RedrawView(int a, int b, int c) {
  DrawVisibleTiles(c);
  RedrawObjectsInView(a, b, 1);
}

template <typename Fn>
void CGameMap::WalkViewCells(bool extraRow, Fn&& fn) {
  const int sx = GetShiftX(), sy = GetShiftY();
  const int cb = viewQuad_[2] >> sx, rb = viewQuad_[3] >> sy;
  const int dx = (viewQuad_[2] - viewQuad_[6]) >> sx, dy = (viewQuad_[3] - viewQuad_[7]) >> sy;
  const int n = int(std::sqrt(double(dx) * dx + double(dy) * dy));
  const int rows = extraRow ? n + 1 : n;
  auto visit = [&](int column, int row) {
    if (column < 0 || row < 0 || column >= GetCellColumns() || row >= GetCellRows()) return;
    if (!CellHead(column, row)) return;
    fn(column, row);
  };
  for (int k = 0; k < rows; ++k) {
    const int startColumn = cb - k, startRow = rb + k;
    for (int step = 0; step <= n; ++step) {
      const int column = startColumn - step, row = startRow - step;
      visit(column, row);
      visit(column, row + 1);
    }
  }
}

void CGameMap::RedrawObjectsInView(int, int, int animate) {
  BufferSwap swap(display_, background_);
  UpdateViewCorners();
  drawingBackground_ = true;
  WalkViewCells(true, [&](int column, int row) { DrawCellObjects(column, row, animate != 0); });
  drawingBackground_ = false;
}

void CGameMap::DrawCellObjects(int column, int row, bool) {
  const CTypeTable* types = TypeTable_Instance();
  // The list may not change while it is walked: drawing never moves objects.
  for (CMapObject* e = CellHead(column, row); e; e = e->next) {
    CGameObject* o = e->Owner();
    if (!o || (o->stateFlags & kObjDying)) continue;
    const int type = o->type;
    if (IsTide(type)) {
      if (DrawObjectByKind(o, 31)) redrawList_.push_back(o);
    } else if (IsBuilding(type) || (IsStatic(type) && !(type >= 349 && type <= 452))) {
      if (o->clan == 255) continue;
      const int step = o->pose >= 153 && o->pose <= 181 ? o->pose : -1;
      if (step >= 0 && types && types->StepHasDelay(type, step) && !IsBuilding(type)) {
        // Timed scenery redraws in the animation pass.
      }
      if (DrawObjectByKind(o, 31) && step >= 0) redrawList_.push_back(o);
    } else if (IsCreature(type) && (o->selection & kSelStill)) {
      if (DrawObjectByKind(o, 31)) redrawList_.push_back(o);
    }
  }
}

void CGameMap::UpdateView(int a, int b) {
  UpdateViewCorners();
  // The waves lie on the water under everything that moves over it.
  DrawWaves();
  AnimateCellsInView(a, b);
  WalkViewCells(false, [&](int column, int row) { AnimateCell(column, row); });
  // A placement ghost is off the grid: drawn over what stands in view.
  DrawGhosts();
  animateList_.clear();
  for (CGameObject* o : redrawList_) o->stateFlags &= uint16_t(~kObjViewPhase);
  redrawList_.clear();
  // The next frame is a new pass.
  viewPhaseIndex_ ^= 1;
}

void CGameMap::AnimateCellsInView(int, int) {
  WalkViewCells(false, [&](int column, int row) {
    for (CMapObject* e = CellHead(column, row); e; e = e->next) {
      CGameObject* o = e->Owner();
      // A flag keeps its own pass mark: a building drawn by this frame's
      // full redraw still shows its flag in the same frame.
      if (!o || !IsBuilding(o->type) || o->flagPhase == ViewPhase()) continue;
      animateList_.push_back(o);
      DrawBuildingFlag(o, 0);
    }
  });
}

void CGameMap::AnimateCell(int column, int row) {
  for (CMapObject* e = CellHead(column, row); e; e = e->next) {
    if (e->IsFootprintEntry()) {
      CGameObject* o = e->Owner();
      if (o && IsBoat(o->type)) {
        animateList_.push_back(o);
        RedrawAroundObject(o);
        DrawBoat(o);
      }
      continue;
    }
    CGameObject* o = static_cast<CGameObject*>(e);
    if (o->stateFlags & kObjDying) continue;
    const int type = o->type;
    const bool drawn = IsGoods(type) || IsGeneric(type) || (IsCreature(type) && !(o->selection & kSelStill)) ||
                       IsSpell(type) || type == 315 || type > 885 ||
                       (IsStatic(type) && (o->clan == 255 || (o->selection & kSelSelected))) || IsBoat(type);
    if (!drawn) continue;
    if (IsBoat(type)) {
      animateList_.push_back(o);
      RedrawAroundObject(o);
      DrawBoat(o);
      continue;
    }
    if (DrawObjectByKind(o, 31)) animateList_.push_back(o);
  }
}

void CGameMap::RedrawAroundObject(CGameObject* object) {
  if (!object) return;
  const int sx = GetShiftX(), sy = GetShiftY();
  for (int column = (object->x - 1) >> sx; column <= (object->x + 6) >> sx; ++column)
    for (int row = (object->y - 1) >> sy; row <= (object->y + 6) >> sy; ++row) RedrawCell(column, row, object);
}

void CGameMap::RedrawCell(int column, int row, CGameObject* object) {
  if (!object || column < 0 || row < 0 || column >= GetCellColumns() || row >= GetCellRows()) return;
  for (CMapObject* e = CellHead(column, row); e; e = e->next) {
    if (e->IsFootprintEntry() || e == object) continue;
    CGameObject* o = static_cast<CGameObject*>(e);
    if (!IsCreature(o->type) || (o->stateFlags & kObjDying)) continue;
    // Only what stands in front of the object is drawn again.
    const int c = CompareDepth(o, object->fineX, object->fineY);
    const bool after =
        c == 1 || (c == -1 && Tri_PairIndex(o->fineX, o->fineY) > Tri_PairIndex(object->fineX, object->fineY));
    if (!after) continue;
    o->stateFlags &= uint16_t(~kObjViewPhase);
    ChooseObjectSprite(o);
  }
}
