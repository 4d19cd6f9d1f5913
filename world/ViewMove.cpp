// The view quadrilateral (the map-space shape of the screen rectangle), its
// centre and radius, and moving the view: centring, jumps and scrolls.
#include <cmath>
#include <utility>

#include "world/Clan.h"
#include "world/GameMap.h"

namespace {
// B and D from A and C, each truncated toward zero.
void CompleteQuad(std::array<int32_t, 8>& q) {
  const int32_t xa = q[0], ya = q[1], xc = q[4], yc = q[5];
  q[2] = (xa + xc + yc - ya) / 2;
  q[3] = (ya + xc + yc - xa) / 2;
  q[6] = (xa + ya + xc - yc) / 2;
  q[7] = (xa + ya + yc - xc) / 2;
}
}  // namespace

void CGameMap::SetViewRect(int left, int top, int right, int bottom) {
  savedQuad_ = viewQuad_;
  const int l = left / 48, t = top / 24, r = right / 48, b = bottom / 24;
  int x = 0, y = 0;
  ScreenToCell(l * 48 - 48, t * 24 - 24, &x, &y, gridOriginX, gridOriginY);
  viewQuad_[0] = x, viewQuad_[1] = y;
  ScreenToCell(r * 48 + 48, b * 24 + 24, &x, &y, gridOriginX, gridOriginY);
  viewQuad_[4] = x, viewQuad_[5] = y;
  CompleteQuad(viewQuad_);
}

void CGameMap::RestoreViewRect() { viewQuad_ = savedQuad_; }

void CGameMap::UpdateViewCorners() {
  const int minimum = GetZoomMin(), maximum = GetZoomMax();
  auto clampZoom = [&](int z) { return z < minimum ? minimum : z > maximum ? maximum : z; };
  const int previous = zoomLevel;
  zoomLevel = clampZoom(2);
  const platform::Size screen = Gfx_ScreenSize();
  int x = 0, y = 0;
  ScreenToCell(0, 0, &x, &y, gridOriginX, gridOriginY);
  screenQuad_[0] = x, screenQuad_[1] = y;
  ScreenToCell(screen.width / 48 * 48 + 58, screen.height / 24 * 24 + 24, &x, &y, gridOriginX, gridOriginY);
  screenQuad_[4] = x, screenQuad_[5] = y;
  CompleteQuad(screenQuad_);
  // The clouds drift over the whole screen at the farthest zoom.
  SetCloudArea({screenQuad_[0], screenQuad_[1], screenQuad_[2], screenQuad_[3], screenQuad_[4], screenQuad_[5],
                screenQuad_[6], screenQuad_[7]});
  zoomLevel = clampZoom(previous);
  ScreenToCell(clipLeft, clipTop, &x, &y, gridOriginX, gridOriginY);
  viewQuad_[0] = x, viewQuad_[1] = y;
  ScreenToCell(clipRight + 10, clipBottom, &x, &y, gridOriginX, gridOriginY);
  viewQuad_[4] = x, viewQuad_[5] = y;
  CompleteQuad(viewQuad_);
}

void CGameMap::GetViewCentre(int* x, int* y) {
  UpdateViewCorners();
  const long double xa = viewQuad_[0], ya = viewQuad_[1], xb = viewQuad_[2], yb = viewQuad_[3];
  const long double xc = viewQuad_[4], yc = viewQuad_[5], xd = viewQuad_[6], yd = viewQuad_[7];
  // A degenerate view (no width or height) has no crossing: its first corner.
  if (xb == xd || xa == xc) {
    *x = viewQuad_[0], *y = viewQuad_[1];
    return;
  }
  const long double e = (yb - yd) / (xb - xd), f = (ya - yc) / (xa - xc);
  if (f == e) {
    *x = viewQuad_[0], *y = viewQuad_[1];
    return;
  }
  const long double p = yb - e * xb, q = ya - f * xa;
  *x = int((p - q) / (f - e));
  *y = int((f * p - e * q) / (f - e));
}

void CGameMap::GetViewCentreCell(int* x, int* y) {
  int cx = 0, cy = 0;
  GetViewCentre(&cx, &cy);
  const int s = cx + cy, k = viewQuad_[5] - viewQuad_[4];
  *x = (s - k) >> 1;
  *y = (s + k) >> 1;
}

long double CGameMap::GetViewRadius() {
  int x = 0, y = 0;
  GetViewCentreCell(&x, &y);
  auto squared = [&](int px, int py) {
    const long double dx = px - x, dy = py - y;
    return dx * dx + dy * dy;
  };
  const long double a = squared(viewQuad_[0], viewQuad_[1]), b = squared(viewQuad_[2], viewQuad_[3]);
  return std::sqrt(a < b ? a : b);
}

void CGameMap::CentreViewOn(int x, int y) {
  // The centre is measured where the surface draws: its origin must be the
  // view origin first (a loaded map may have told it another).
  TellOrigin();
  int cx = 0, cy = 0;
  GetViewCentre(&cx, &cy);
  ScrollBy(cx - x, cy - y);
  // The centre is truncated: a second step puts the point on it whatever
  // the view's earlier place, so a view centred on a point is always alike.
  GetViewCentre(&cx, &cy);
  if (cx != x || cy != y) ScrollBy(cx - x, cy - y);
  InvalidateViewCache();
  ScrollAndRedraw(0, 0, 0);
  ScrollAndRedraw(0, 0, 0);
  UpdateView(31, 31);
  // The minimap's view frame follows when the interface attaches one, and
  // the shell centres its minimap window on the new view.
  if (view_) view_->InvalidateMinimap();
  RaiseMinimapRecentre();
}

int CGameMap::JumpViewTo(int x, int y) {
  if (x < 0 || y < 0 || x > GetMapWidth() || y > GetMapHeight()) return 0;
  CentreViewOn(x, y);
  ScrollAndRedraw(31, 31, 0);
  ScatterClouds();
  return 1;
}

int CGameMap::CentreOnObject(CGameObject* object) { return object ? JumpViewTo(object->x, object->y) : 0; }

int CGameMap::JumpToClanHome(int clan) {
  CClan* record = GetClan(clan);
  if (!record || !record->home) return 0;
  return JumpViewTo(record->home->x, record->home->y);
}

void CGameMap::ScrollView(int dx, int dy, int a, int b, int c) {
  const platform::Rect clip = ClipRect();
  const int originX = GetViewOriginX(), originY = GetViewOriginY();
  // The retained part moves inside the background; the strips it uncovers
  // are drawn again with their own clip rectangle and quadrilateral.
  const ScrollStrips s = ClipScrollRect(dx, dy, clip.left, clip.top, clip.right - 1, clip.bottom - 1);
  SetScrollStep(dx, dy);
  ShiftViewOrigin(GetScrollStepX(), GetScrollStepY());
  auto strip = [&](int l, int t, int r, int bottom) {
    if (l >= r || t >= bottom) return;
    SetClipRect(l, t, r, bottom);
    SetViewRect(l, t, r, bottom);
    RedrawView(a, b, c);
  };
  if (dx != 0) strip(s.vx0, s.vy0, s.vx1 + 1, s.vy1 + 1);
  if (dy != 0) strip(s.hx0, s.hy0, s.hx1 + 1, s.hy1 + 1);
  SetClipRect(clip);
  UpdateViewCorners();
  // The game tick moves the origin itself afterwards.
  ShiftViewOrigin(GetViewOriginX() - originX, GetViewOriginY() - originY);
  ResetScrollDelta();
}
