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
  using CAffiche::AttachImage;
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

  // The overlay grid: one cell per 2 x 2 map cells, drawn 2W x 2H pixels
  // apart from the screen point of its origin. A cell holds overlay index x
  // 256 + frame group x 4 + frame offset; 0 is empty.
  int GetGridColumns() const { return gridWidth_ / 2; }
  int GetGridRows() const { return gridHeight_ / 2; }
  void SetGridCell(int column, int row, int frameGroup, int a, int b, int frameOffset, int overlayIndex);
  void DrawGrid();
  // The cell index under a screen point and its column and row; 1 inside the grid.
  int ScreenToGridCell(int x, int y, int* index, int* column, int* row) const;
  void CopyGrid(const CMap10& other);
  // The grid file: a 128-byte header (byte 4: 4, byte 5: 3, data size at 8,
  // width at 12, height at 14), then the cells. SaveGrid gives 2 when the
  // file cannot be made, else 0; the loaders give 0 or 3 (no file).
  int SaveGrid(const std::string& name) const;
  int LoadGrid(const std::string& name);
  static int LoadGridInto(const std::string& name, OverlayGrid& grid, int* width, int* height);
  // A picture record's pixels copied into another of the same size turned
  // half a turn, upside down or mirrored; its planes go across unchanged.
  static bool RotatePicture180(const SpriteRecord& from, SpriteRecord& to);
  static bool FlipPictureRows(const SpriteRecord& from, SpriteRecord& to);
  static bool MirrorPictureRows(const SpriteRecord& from, SpriteRecord& to);

  uint8_t gridFlag = 0;
  std::vector<uint8_t> extraBuffer;

 private:
  void GridCellScreen(int column, int row, int* x, int* y) const;
  // Blits the attached frame into the background at x, y by grid origin and hot spot.
  void BlitAttachedAt(int x, int y);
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
