#pragma once
// The minimap windows. CMiniMapWnd owns the picture: the displayed pixels,
// the complete terrain and the terrain explored so far, all 16-bit in the
// display's format, one pixel a block of map units. The world draws into it
// every frame (restore, objects, crosses, view frame); a click sends the
// main window command 178 and leaves the map point for it to read.
// CScrollMiniMapWnd shows 128 x 128 pixels of a larger picture;
// CPanelMiniMapWnd is that view inside the interface panel's frame, moved by
// the panel's two sliders.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/video/Bitmap16.h"
#include "platform/window/Canvas.h"
#include "ui/SkinImage.h"
#include "ui/SkinScrollBar.h"
#include "world/ColumnGrid.h"

class CGameMap;
class CGameObject;

// Picture size along one axis of `extent` map units: 256 pixels from 256
// units on, else 128; at least one and at most 8 units a pixel (a larger
// map gets a larger picture), the shift the log2 of the units.
struct MiniMapAxis {
  int pixels = 0;
  int unitsPerPixel = 1;
  int shift = 0;
};
MiniMapAxis MiniMap_AxisSize(int extent);

// The nine terrain colours by sub-cell code, stored blue, green, red.
extern const uint8_t kMiniMapTerrainColours[9][3];

class CMiniMapWnd : public ui::CSkinImage {
 public:
  static constexpr int kClickCommand = 178;
  static constexpr uint16_t kUnknownTerrain = 0xA0A0;

  CMiniMapWnd(platform::Window* notify, CGameMap* world);
  ~CMiniMapWnd() override;

  virtual void SetSizes(CGameMap* world);
  virtual void BlitImage(platform::Canvas& canvas);
  void SetWorld(CGameMap* world);
  // Converts a packed 8-bit picture of picWidth x picHeight through its RGB
  // palette (768 bytes) into the terrain image, scaled to the image when
  // its size differs. False (terrain untouched) for a damaged picture.
  bool SetTerrainImage(const uint8_t* packed, size_t packedSize, int picWidth, int picHeight,
                       const uint8_t* rgbPalette);
  void FreeImage();
  // The three pictures at the current size; false without a world or when
  // the bitmap cannot be made.
  bool MakeImage();
  bool HasImage() const { return bitmap_ != nullptr; }

  // ---- what the world calls
  void RestoreTerrain();
  void DrawObject(const CGameObject* object, int colourIndex);
  void DrawCross(int x, int y, int n);
  void DrawViewFrame(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3);
  // The whole window, erased.
  void Invalidate(const platform::Rect* r = nullptr, bool erase = true) { platform::Window::Invalidate(r, erase); }
  void MarkShape(int cellX, int cellY, int shape);
  void RevealCell(int cellX, int cellY);
  void ApplyFog(const ColumnGrid<uint32_t>& grid);
  void SaveTerrain();
  void RevealAround(const CGameObject* object);

  // ---- state
  CGameMap* World() const { return world_; }
  platform::Window* NotifyWindow() const { return notify_; }
  int ImageWidth() const { return imageWidth_; }
  int ImageHeight() const { return imageHeight_; }
  int ShiftX() const { return shiftX_; }
  int ShiftY() const { return shiftY_; }
  int UnitsPerPixelX() const { return unitsX_; }
  int UnitsPerPixelY() const { return unitsY_; }
  int WorldWidth() const { return worldWidth_; }
  int WorldHeight() const { return worldHeight_; }
  // The map point of the last click, for the main window.
  platform::Point GetClickPoint() const { return click_; }
  // Pixels of the three pictures (0 outside or without an image).
  uint16_t DisplayedPixel(int x, int y) const { return PixelOf(displayed(), x, y); }
  uint16_t TerrainPixel(int x, int y) const { return PixelOf(terrain_.data(), x, y); }
  uint16_t ExploredPixel(int x, int y) const { return PixelOf(explored_.data(), x, y); }
  platform::PixelView DisplayedView() const;

  // Handlers by the messages' names (client coordinates).
  virtual void OnLButtonDown(int flags, int x, int y);

 protected:
  void OnMouseDown(platform::Point p, ui::KeyFlags flags) override;
  void OnPaint() override;
  void OnClose() override;
  void Draw(int present) override;
  // Sends command 178 (the seam, else the notify window).
  void SendClick();
  uint16_t* displayed() const { return bitmap_ ? bitmap_->Pixels() : nullptr; }
  uint16_t PixelOf(const uint16_t* pixels, int x, int y) const {
    if (!pixels || x < 0 || y < 0 || x >= imageWidth_ || y >= imageHeight_) return 0;
    return pixels[size_t(y) * size_t(imageWidth_) + size_t(x)];
  }
  void PutPixel(int x, int y, uint16_t pixel) {
    if (uint16_t* d = displayed(); d && x >= 0 && y >= 0 && x < imageWidth_ && y < imageHeight_)
      d[size_t(y) * size_t(imageWidth_) + size_t(x)] = pixel;
  }
  // Copies the terrain pixel under a map unit into the explored image.
  void RevealUnit(int x, int y);

  platform::Window* notify_ = nullptr;
  int imageWidth_ = 0, imageHeight_ = 0;
  int shiftX_ = 0, shiftY_ = 0;
  int unitsX_ = 1, unitsY_ = 1;
  int worldWidth_ = 0, worldHeight_ = 0;
  CGameMap* world_ = nullptr;
  std::unique_ptr<platform::Bitmap16> bitmap_;
  std::array<uint16_t, 256> palette_{};
  const void* terrainSource_ = nullptr;
  std::vector<uint16_t> terrain_;
  std::vector<uint16_t> explored_;
  platform::Point click_;
};

// A standard scroll bar of the scrollable minimap: its id, range and thumb.
struct MiniMapScrollBar {
  int id = 0;
  int minimum = 1, maximum = 0, position = 0;
};

class CScrollMiniMapWnd : public CMiniMapWnd {
 public:
  static constexpr int kView = 128;
  static constexpr int kRequestCode = 19;
  static constexpr int kHorizontalBarId = 2901, kVerticalBarId = 2900;

  CScrollMiniMapWnd(platform::Window* notify, CGameMap* world);

  void SetSizes(CGameMap* world) override;
  void BlitImage(platform::Canvas& canvas) override;
  virtual void OnVScroll(int code, int position, MiniMapScrollBar* bar);
  virtual void OnHScroll(int code, int position, MiniMapScrollBar* bar);
  virtual void CentreOn(int mapX, int mapY);
  void OnLButtonDown(int flags, int x, int y) override;
  virtual void OnRButtonUp(int flags, int x, int y);
  virtual void OnLButtonDblClk(int flags, int x, int y);
  bool Create(uint32_t style, platform::Point point, platform::Window* parent, int id);

  void ScrollColumns(int n);
  void ScrollRows(int n);

  int ViewColumn() const { return column_; }
  int ViewRow() const { return row_; }
  // Largest view column and row: picture pixels of the map less the view.
  int MaxColumn() const { return (unitsX_ > 0 ? worldWidth_ / unitsX_ : 0) - kView; }
  int MaxRow() const { return (unitsY_ > 0 ? worldHeight_ / unitsY_ : 0) - kView; }
  MiniMapScrollBar* HorizontalBar() const { return hbar_.get(); }
  MiniMapScrollBar* VerticalBar() const { return vbar_.get(); }

 protected:
  void OnMouseDown(platform::Point p, ui::KeyFlags flags) override;
  void OnMouseDoubleClick(platform::Point p, ui::KeyFlags flags) override;
  platform::LResult OnMessage(uint32_t message, platform::WParam wParam, platform::LParam lParam) override;
  // Where the view's top-left pixel lies in the window.
  virtual platform::Point ViewOrigin() const { return {0, 0}; }
  // The view shown on the window at once.
  void BlitNow();
  // Column and row stepping of the double click; false once that direction stopped.
  bool StepColumn(int step);
  bool StepRow(int step);
  void ScrollEnd(MiniMapScrollBar* bar, int position) {
    if (bar) bar->position = position;
  }
  // Hooks for the panel form: its sliders follow.
  virtual void ColumnChanged() {}
  virtual void RowChanged() {}

  platform::Rect viewRect_;
  platform::Point origin_;
  std::unique_ptr<MiniMapScrollBar> hbar_, vbar_;
  bool barsMade_ = false;
  int column_ = 1, row_ = 1;
};

class CPanelMiniMapWnd : public CScrollMiniMapWnd {
 public:
  CPanelMiniMapWnd(platform::Window* notify, CGameMap* world);

  int Create(const platform::Rect& rect, platform::Window* parent, int id, ui::SkinBackBuffer* backBuffer,
             std::string_view frameBitmap);
  void SetViewRect(const platform::Rect& rect) { panelView_ = rect; }
  const platform::Rect& GetViewRect() const { return panelView_; }
  void AttachVerticalBar(ui::CSkinSlider* slider);
  void AttachHorizontalBar(ui::CSkinSlider* slider);
  void SetViewQuad(const std::array<platform::Point, 4>& corners, int redraw);
  void SetQuadScale(platform::Size size);
  platform::Size GetScaleReference() const { return scaleReference_; }
  int QuadShift() const { return quadShift_; }

  void Draw(int blit) override;
  void DrawViewQuad();
  void SetSizes(CGameMap* world) override;
  void BlitImage(platform::Canvas& canvas) override;
  void CentreOn(int mapX, int mapY) override;
  void OnVScroll(int, int, MiniMapScrollBar*) override {}
  void OnHScroll(int, int, MiniMapScrollBar*) override {}
  void OnLButtonDblClk(int flags, int x, int y) override;

  void ScrollVertical(int n);
  void ScrollHorizontal(int n);
  void SetScrollX(int position);
  void SetScrollY(int position);

 protected:
  platform::Point ViewOrigin() const override { return {panelView_.left, panelView_.top}; }
  void ColumnChanged() override;
  void RowChanged() override;

 private:
  CWskImage viewImage_;  // nothing loads it: drawing it adds nothing
  platform::Size scaleReference_;
  platform::Size quadSize_;
  int quadShift_ = 0;
  platform::Point viewImageOffset_;
  platform::Rect panelView_;
  ui::CSkinSlider* vslider_ = nullptr;
  ui::CSkinSlider* hslider_ = nullptr;
  std::array<platform::Point, 4> quad_{};
};
