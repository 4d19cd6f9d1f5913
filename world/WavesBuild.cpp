// Waves on the water around the first view: the wave list is built once per
// world, then refreshed and animated every frame.
#include <algorithm>

#include "gfx/Affiche.h"
#include "gfx/WskImage.h"
#include "world/GameMap.h"
#include "world/WavesList.h"

std::unique_ptr<CGameObject> Wave_Make(int cx, int cy) {
  auto o = std::make_unique<CGameObject>();
  o->CMapObject::Init();
  o->type = 770;
  o->pose = 1;
  o->animFrame = 1;
  o->subCounter = 0;
  o->x = int16_t(2 * cx);
  o->y = int16_t(2 * cy);
  o->fineX = 32 * cx;
  o->fineY = 32 * cy;
  return o;
}

void Wave_Advance(CGameObject* wave, int lastFrame) {
  if (++wave->subCounter < 4) return;
  wave->subCounter = 0;
  wave->animFrame = uint16_t(wave->animFrame >= lastFrame ? 0 : wave->animFrame + 1);
}

bool CGameMap::IsWaveWater(int cx, int cy) const { return GetTileClass(cx >> 1, cy >> 1) == 2; }

void CGameMap::BuildWaves() {
  const int minimum = GetZoomMin(), maximum = GetZoomMax();
  auto clampZoom = [&](int z) { return z < minimum ? minimum : z > maximum ? maximum : z; };
  const int previous = zoomLevel;
  // The largest map area the view can show.
  zoomLevel = clampZoom(2);
  int tlx = 0, tly = 0, trx = 0, try_ = 0, blx = 0, bly = 0;
  ScreenToCell(clipLeft, clipTop, &tlx, &tly, gridOriginX, gridOriginY);
  ScreenToCell(clipRight, clipTop, &trx, &try_, gridOriginX, gridOriginY);
  ScreenToCell(clipLeft, clipBottom, &blx, &bly, gridOriginX, gridOriginY);
  zoomLevel = clampZoom(previous);
  tlx >>= 1, tly >>= 1, trx >>= 1, blx >>= 1, bly >>= 1;

  int startX = tlx, startY = tly - 1, endX = trx + 1;
  waves_.Reset(2 * bly - 2 * startY + 2);
  for (int d = 0; startY <= bly && 2 * d + 1 < waves_.RowCount(); ++d) {
    int cy = startY;
    for (int cx = startX; cx <= endX; ++cx) {
      if (IsWaveWater(cx, cy)) waves_.Row(2 * d).push_back({int16_t(cx), int16_t(cy), nullptr});
      ++cy;
      if (IsWaveWater(cx, cy)) {
        CWaveList::Node node{int16_t(cx), int16_t(cy), nullptr};
        if (DecorPick(5) == 0) node.wave = Wave_Make(cx, cy);
        waves_.Row(2 * d + 1).push_back(std::move(node));
      }
    }
    --startX, ++startY, --endX;
  }
}

void CGameMap::RefreshWaves() {
  for (int i = 0; i < waves_.RowCount(); ++i) {
    for (CWaveList::Node& node : waves_.Row(i)) {
      if (node.wave && node.wave->animFrame == 0) node.wave->animFrame = 1;
      if (!node.wave && !firstWaveRefreshDone_ && DecorPick(5) == 0) node.wave = Wave_Make(node.cx, node.cy);
      if (node.wave) AnimateWave(node.wave.get());
    }
  }
  firstWaveRefreshDone_ = true;
}

// The frame step only advances the animation: it runs without a display too
// (and must not ask for sprites there); the view's pass draws the waves and
// tells how many frames each wave sprite has.
int CGameMap::AnimateWave(CGameObject* wave) {
  if (!wave) return 0;
  const size_t pose = wave->pose < waveFrameCounts_.size() ? wave->pose : 0;
  const int known = waveFrameCounts_[pose];
  Wave_Advance(wave, known > 0 ? known : kUnknownWaveFrames);
  return 1;
}

int CGameMap::DrawWave(CGameObject* wave) {
  if (!wave) return 0;
  CWskImage* image = ObjectSpriteFor(wave);
  // A missing sprite skips the wave for this pass.
  if (!image) return 0;
  const int count = image->GetFrameCount();
  if (wave->pose < waveFrameCounts_.size()) waveFrameCounts_[wave->pose] = uint16_t(std::max(count, 0));
  CWskImage* previous = GetWskImage();
  AttachWskImage(image, nullptr);
  // Frame 0 (the wrap) and frames the sprite lacks show its first frame.
  GoToFrame(wave->animFrame >= 1 && wave->animFrame <= count ? wave->animFrame : 1);
  DrawSpriteAtPos(wave->fineX, wave->fineY, 31, 31, 0, 0);
  AttachWskImage(previous, nullptr);
  return 1;
}

void CGameMap::DrawWaves() {
  for (int i = 0; i < waves_.RowCount(); ++i)
    for (CWaveList::Node& node : waves_.Row(i))
      if (node.wave) DrawWave(node.wave.get());
}
