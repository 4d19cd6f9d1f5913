// The terrain drawing: tiles into the surface's background buffer (quarter
// sprites of the tile-type records, border and access frames, black outside
// the map) and the fog of war onto the display buffer.
#include <algorithm>

#include "gfx/DisplayDevice.h"
#include "gfx/WskImage.h"
#include "world/TerrainMap.h"

namespace {
// Runs fn with the surface's zoom index 0 (the sprites of a zoom's archive
// are already drawn at that zoom's size), then restores it.
template <typename Fn>
void AtZoomZero(CAffiche& surface, Fn&& fn) {
  const int zoom = surface.zoomLevel;
  surface.zoomLevel = 0;
  fn();
  surface.zoomLevel = zoom;
}
}  // namespace

void CTerrainMap::DrawTile(int tx, int ty) {
  int x = 0, y = 0;
  CMap10::CellToScreen(4 * tx, 4 * ty, &x, &y, 0, 0, 0);
  if (!tileGrid_ || !tileGrid_->Contains(tx, ty)) {
    if (!fogSprite_) return;
    AtZoomZero(*this, [&] {
      AttachWskImage(fogSprite_.get(), nullptr);
      GoToFrame(1);
      PutImageCarado(x + gridOriginX + GetZoomedHotSpotX(), y + gridOriginY + GetZoomedHotSpotY(), 0, 31, 0);
    });
    return;
  }
  const int type = int(tileGrid_->At(tx, ty) & kTileTypeMask);
  if (type >= kFirstBorderType && type < kFirstAccessType) {
    if (borderSprite_ && borderSprite_->IsLoaded())
      DrawSprite(x, y, borderSprite_.get(), type - (kFirstBorderType - 1));
    return;
  }
  if (type >= kFirstAccessType && type < kTileTypeCount) {
    if (accessSprite_ && accessSprite_->IsLoaded())
      DrawSprite(x, y, accessSprite_.get(), type - (kFirstAccessType - 1));
    return;
  }
  const uint8_t* record = GetTileRecord(type);
  if (!record) return;
  static constexpr int kQuarter[4][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  for (int q = 0; q < 4; ++q) {
    const int value = record[tilerec::kQuarters + 2 * q] | record[tilerec::kQuarters + 2 * q + 1] << 8;
    int qx = 0, qy = 0;
    CMap10::CellToScreen(4 * tx + kQuarter[q][0], 4 * ty + kQuarter[q][1], &qx, &qy, 0, 0, 0);
    DrawSpriteFrame(qx, qy, value);
  }
}

void CTerrainMap::DrawVisibleTiles(int) {
  ForEachViewTile([this](int tx, int ty) { DrawTile(tx, ty); });
}

void CTerrainMap::DrawFog(int lockFlag) {
  if (!tileGrid_) return;
  // With the lock flag the fog goes straight onto the display device's
  // primary surface, cut to it; without a device, onto the display buffer.
  CDisplayDevice* device = lockFlag ? g_pDisplayDevice : nullptr;
  CDisplaySurface* primary = device ? device->Primary() : nullptr;
  const SurfaceRecord savedDisplay = display_;
  const int savedClip[4] = {clipLeft, clipTop, clipRight, clipBottom};
  if (primary) {
    platform::PixelView screen;
    const int32_t result = primary->Lock(screen);
    if (result != DD_OK) {
      device->SetLastResult(result);
      device->ClassifyError();
      return;
    }
    display_ = {screen.pixels, screen.pitch, screen.height, 2};
    clipRight = std::min(clipRight, screen.width);
    clipBottom = std::min(clipBottom, screen.height);
  }
  CWskImage* previous = GetWskImage();
  const int previousFrame = previous ? GetCurrentFrame() : 0;
  ForEachViewTile([this](int tx, int ty) {
    if (!tileGrid_->Contains(tx, ty)) return;
    ResolveFogTile(tx, ty);
    const int frame = FogFrameOf(tileGrid_->At(tx, ty));
    if (frame == 0 || !fogSprite_) return;
    int x = 0, y = 0;
    CMap10::CellToScreen(4 * tx, 4 * ty, &x, &y, 0, 0, 0);
    AtZoomZero(*this, [&] {
      if (GetWskImage() != fogSprite_.get()) AttachWskImage(fogSprite_.get(), nullptr);
      GoToFrame(frame);
      PutImageCarado(x + gridOriginX + GetZoomedHotSpotX(), y + gridOriginY + GetZoomedHotSpotY(), 1, 31, 0);
    });
  });
  if (GetWskImage() != previous) {
    AttachWskImage(previous, nullptr);
    if (previous && previousFrame > 0) GoToFrame(previousFrame);
  }
  if (primary) {
    display_ = savedDisplay;
    clipLeft = savedClip[0], clipTop = savedClip[1], clipRight = savedClip[2], clipBottom = savedClip[3];
    device->SetLastResult(primary->Unlock());
  }
}
