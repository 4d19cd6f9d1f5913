// The view origin and scrolling of the terrain surface (map units), and the
// back-buffer copy of a scroll.
#include <cstdlib>

#include "world/TerrainMap.h"

// The scroll position and the view origin move in opposite directions: with both at 100, a dx of 5
// gives 105 and 95. SetScrollPos makes them equal again.
void CTerrainMap::ScrollBy(int dx, int dy) {
  scrollX_ += dx;
  scrollY_ += dy;
  viewOriginX_ -= dx;
  viewOriginY_ -= dy;
  TellOrigin();
}

void CTerrainMap::SetScrollPos(int x, int y) {
  scrollX_ = viewOriginX_ = x;
  scrollY_ = viewOriginY_ = y;
  TellOrigin();
}

// Moves the origin without touching the scroll position, and records the new origin as the last
// one before TellOrigin runs.
void CTerrainMap::ShiftViewOrigin(int dx, int dy) {
  viewOriginX_ -= dx;
  viewOriginY_ -= dy;
  lastOriginX_ = viewOriginX_;
  lastOriginY_ = viewOriginY_;
  TellOrigin();
}

void CTerrainMap::ResetScrollDelta() { pendingScrollDx_ = pendingScrollDy_ = 0; }

void CTerrainMap::InvalidateViewCache() { lastOriginX_ = lastOriginY_ = -1; }

// Copies the part of the rectangle that stays in view and returns the two uncovered strips. The
// bounds are inclusive, hence the + 1: for left 0, right 99 and dx -10, 90 columns move from 10 to
// 0 and the vertical strip is 89 to 99. Each strip spans the full other side, so they overlap in a
// corner.
CTerrainMap::ScrollStrips CTerrainMap::ClipScrollRect(int dx, int dy, int left, int top, int right, int bottom) {
  ScrollStrips s;
  int sx = 0, tx = 0, sy = 0, ty = 0;
  if (dx < 0) {
    sx = left - dx, tx = left;
    s.vx0 = right + dx, s.vx1 = right;
  } else {
    sx = left, tx = left + dx;
    s.vx0 = left, s.vx1 = left + dx;
  }
  if (dy < 0) {
    sy = top - dy, ty = top;
    s.hy0 = bottom + dy, s.hy1 = bottom;
  } else {
    sy = top, ty = top + dy;
    s.hy0 = top, s.hy1 = top + dy;
  }
  const int width = right - left - std::abs(dx) + 1;
  const int height = bottom - top - std::abs(dy) + 1;
  BlitBackgroundRect(sx, sy, tx, ty, width, height, 0);
  s.vy0 = top, s.vy1 = bottom;
  s.hx0 = left, s.hx1 = right;
  pendingScrollDx_ = dx;
  pendingScrollDy_ = dy;
  return s;
}

// A tile is 4 cells wide and high. The shift rounds down, so cell 7 is in tile 1 and cell -1 in
// tile -1, where a division would give 0.
void CTerrainMap::ScreenToTile(int sx, int sy, int* tx, int* ty) const {
  int cx = 0, cy = 0;
  ScreenToCell(sx, sy, &cx, &cy, gridOriginX, gridOriginY);
  *tx = cx >> 2;
  *ty = cy >> 2;
}

void CTerrainMap::SetScrollStep(int screenDx, int screenDy) {
  // Rows by the sign of dy, columns by the sign of dx.
  static constexpr int kStep[3][3][2] = {
      {{0, -2}, {1, -1}, {2, 0}}, {{-1, -1}, {0, 0}, {1, 1}}, {{-2, 0}, {-1, 1}, {0, 2}}};
  const int row = screenDy < 0 ? 0 : screenDy == 0 ? 1 : 2;
  const int column = screenDx < 0 ? 0 : screenDx == 0 ? 1 : 2;
  const int shift = zoomLevel < 0 ? 0 : zoomLevel > 2 ? 2 : zoomLevel;
  // Multiplying, not shifting the step itself, keeps negative steps well defined. Right at zoom 1
  // is {1, 1} times 2, so (2, 2).
  scrollDirectionX_ = kStep[row][column][0] * (1 << shift);
  scrollDirectionY_ = kStep[row][column][1] * (1 << shift);
}

// The minimum is clamped first because the maximum is compared with the result. This keeps 0 <=
// min <= max <= 2: limits (2, 1) become 2 and 2.
void CTerrainMap::SetZoomLimits(int minimum, int maximum) {
  zoomMin_ = minimum < 0 ? 0 : minimum > 2 ? 2 : minimum;
  zoomMax_ = maximum < zoomMin_ ? zoomMin_ : maximum > 2 ? 2 : maximum;
}
