#pragma once
// The drawing surface that knows the isometric map: tile sizes per zoom
// level, cell / position / screen transforms around a view origin, sprite
// placement, terrain overlays and the presentation of the display buffer.
// Dialogs and the cursor use one as a plain back buffer.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Affiche.h"

namespace platform {
class Canvas;
}

struct OverlayGrid {
  std::vector<int16_t> cells;
  int16_t originColumn = 0;
  int16_t originRow = 0;
};

class CMap10 : public CAffiche {
 public:
  static constexpr int kOverlayCount = 6;

  explicit CMap10(platform::Window* owner = nullptr);
  ~CMap10() override;

  void SetGridSize(int width, int height);
  void AllocGrid();
  void FreeGrid();
  int GetGridWidth() const { return gridWidth_; }
  int GetGridHeight() const { return gridHeight_; }
  const OverlayGrid* GetOverlayGrid() const { return grid_.get(); }

  // Geometry.
  int GetTileWidth() const;
  int GetTileHeight() const;
  void SetOrigin(int x, int y) {
    originX_ = x;
    originY_ = y;
  }
  void GetOrigin(int* x, int* y) const {
    *x = originX_;
    *y = originY_;
  }
  void CellToScreen(int cx, int cy, int* x, int* y, int anchor, int offsetX, int offsetY) const;
  using CAffiche::CellToScreen;
  void MapToScreen(int px, int py, int* x, int* y, int anchor) const;
  void ScreenToCell(int x, int y, int* cx, int* cy, int offsetX, int offsetY) const;
  void ScreenDeltaToMap(int dx, int dy, int* x, int* y) const;

  // Sprite placement (the current sprite).
  virtual void DrawSpriteAtCell(int cx, int cy, int light, int fade, int ignored, int unscaledHotSpot);
  virtual void DrawCoarseGridOverlay() {}
  void DrawSpriteAtPos(int px, int py, int light, int fade, int mode, int unscaledHotSpot);
  void DrawTranslucentSpriteAt(int px, int py, const uint16_t* colours);
  void DrawSprite(int x, int y, CWskImage* image, int frame);
  using CAffiche::DrawSprite;
  void DrawSpriteFrame(int x, int y, int value);
  void DrawOverlayFrameAt(int x, int y, int /*a*/, int /*b*/, int value) { DrawSpriteFrame(x, y, value); }
  void DrawSpriteLayered(int32_t box[2], int px, int py, CWskImage* base, int opx, int opy, CWskImage* overlay,
                         int left, int top, int width, int height, int dx, int dy);
  int AttachImage(CWskImage* image, int ignored = 0);
  int AttachOverlay(int index, int frame);

  // Overlays.
  CWskImage* GetOverlay(int index, int zoomIndex);
  void FreeOverlay(int index);
  void ReloadOverlays(int zoomIndex);
  void SetSeason(int season) { season_ = season; }
  int GetSeason() const { return season_; }

  // Presentation of the clip rectangle of the display buffer.
  void PresentRect(platform::Canvas* dc);

  // Hit test and primitives.
  int GetPixelCollision(int x, int y, CWskImage* image) const;
  void DrawFrameRect(int x0, int y0, int x1, int y1, uint32_t colour);
  void DrawText(int x, int y, const std::string& text);
  void FillCellQuad(int x0, int y0, int x1, int y1, uint32_t colour, int blend);
  void FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, uint16_t colour, int blend);
  void FillFlatTop(int xa, int ya, int xb, int xc, int yc, uint16_t colour, int blend);
  void FillFlatBottom(int xa, int ya, int xb, int xc, int yc, uint16_t colour, int blend);
  void FillSpan(int row, int start, int end, uint16_t colour, int blend);
  void BlendSpan(int row, int start, int end, uint16_t colour, int blend);
  void DrawCellOutline(int x, int y, int w, int h, uint32_t colour);

  uint8_t gridFlag = 0;
  std::vector<uint8_t> extraBuffer;

 private:
  void FillRows(float left, float right, float dl, float dr, int first, int last, bool inside, uint16_t colour,
                int blend);

  int gridWidth_ = 0;
  int gridHeight_ = 0;
  std::unique_ptr<OverlayGrid> grid_;
  int originX_ = 0;
  int originY_ = 0;
  std::array<std::unique_ptr<CWskImage>, kOverlayCount> overlays_;
  int season_ = 0;
};
