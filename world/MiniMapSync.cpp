/*
 * Refreshes the view's corner quad, then has the view draw that frame.
 */
#include "world/GameMap.h"

void CGameMap::SyncMinimap() {
  if (!view_) return;
  UpdateViewCorners();
  const std::array<int32_t, 8>& q = viewQuad_;
  view_->DrawViewFrame(q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7]);
  view_->InvalidateMinimap();
}
