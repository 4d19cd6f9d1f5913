#pragma once
// The software drawing surface: a picture (CImage) plus two 16-bit buffers of
// one size, the display buffer (what is presented) and the background buffer
// (the static picture it is restored from), the current sprite in the form
// the blitters need, a clip rectangle, a zoom level and the iso grid.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Image.h"
#include "gfx/PixelRoutines.h"
#include "platform/video/Bitmap16.h"

namespace platform {
class Canvas;
}
class CWskImage;

// Lets engine images be built in the sprite-library form (storage types
// 2, 3, 4 and 6). Drawing surfaces install it when made.
void Gfx_InstallSpriteConverter();

// Spell sprites' frame counts for the spell table (the shell installs it
// before the table is read).
int Gfx_CountWskFrames(int archive, const std::string& name);
void Gfx_InstallSpellFrameCounter();

// Zoom level the surfaces start at; the shell sets it at start-up (1 for the
// small installation, else 0).
extern int g_nStartupDisplayZoom;
// The screen size that clip rectangles are bounded by: the window system's
// screen when there is one, else the largest display mode.
platform::Size Gfx_ScreenSize();

struct SurfaceRecord {
  uint16_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int bytesPerPixel = 0;
};

struct SpriteRecord {
  uint8_t* pixels24 = nullptr;
  uint16_t* pixels16 = nullptr;
  const uint8_t* palette = nullptr;
  const uint16_t* colours = nullptr;
  uint8_t* data8 = nullptr;  // palette indices, packed data or sprite-library data
  uint8_t reserved = 0;
  const uint8_t* planes[3] = {nullptr, nullptr, nullptr};
  bool planeRaw[3] = {false, false, false};  // a byte per pixel instead of runs
  int width = 0;
  int height = 0;
  int hotX = 0;
  int hotY = 0;
  int packing = 0;  // 2 LZ, 8 (count, value) pairs
  int planeSize[3] = {0, 0, 0};
  int dataSize = 0;
  int ownership = 0;  // 0 made here, 1 the image's own buffers, 2 an engine image's
  int kind = 255;
  int bytesPerPixel = 0;
};

// One entry of the optional sprite record table.
struct SpriteSlot {
  int16_t rect[4] = {0, 0, 0, 0};
  int16_t previous[4] = {0, 0, 0, 0};
  int16_t state = 0;  // 0 free, 2 taken, 3 no restore
  int16_t carried = 0;
  int32_t visibleAndCellX = 0;
  int32_t cellY = 0;
};

class CAffiche : public CImage {
 public:
  static constexpr int kKindLibrary = 116;
  static constexpr int kCellWidth = 48;
  static constexpr int kRowStep = 12;
  static constexpr int kRecordCount = 1024;

  explicit CAffiche(platform::Window* owner = nullptr);
  ~CAffiche() override;

  void InitDrawState();
  virtual void PrepareDraw() {}

  // Buffers.
  int CreateSurfaces(int width, int height, platform::Window* owner = nullptr);
  void FreeSurfaces();
  void SaveBackground();
  void CopyRect(int x, int y, int width, int height, int toDisplay, int ignored = 0);
  void CopyRect(const platform::Rect& r, int toDisplay) { CopyRect(r.left, r.top, r.Width(), r.Height(), toDisplay); }
  void BlitBackgroundRect(int sx, int sy, int tx, int ty, int width, int height, int mode);
  int FillRect(int x, int y, int width, int height, uint32_t colour, int blend, int toBackground);
  int FillRect(const platform::Rect& r, uint32_t colour, int blend, int toBackground);
  void ClearBuffers();
  void RestoreDisplay();
  void MoveRect(int sx, int sy, int tx, int ty, int width, int height, int toBackground, int ignored = 0);
  // The display buffer placed at (x, y) on a drawing target, cut to the clip
  // rectangle, from (sx, sy); and stretched onto the owner window.
  void PresentToDC(platform::Canvas* dc, int x, int y, int sx, int sy);
  void StretchToWindow(int x, int y, int width, int height, int sx, int sy);

  const SurfaceRecord& Display() const { return display_; }
  const SurfaceRecord& Background() const { return background_; }
  platform::Bitmap16* GetDisplayBitmap() const { return displayBitmap_.get(); }
  platform::Bitmap16* GetBackgroundBitmap() const { return backgroundBitmap_.get(); }

  // Clipping and geometry.
  int SetClipRect(int left, int top, int right, int bottom);
  int SetClipRect(const platform::Rect& r) { return SetClipRect(r.left, r.top, r.right, r.bottom); }
  platform::Rect ClipRect() const { return {clipLeft, clipTop, clipRight, clipBottom}; }
  // code 0: outside (or an empty clip rectangle), 1: wholly inside, 2: cut
  // by the margins, which the draw passes to the clipped routine.
  struct ClipResult {
    int code = 0;
    ClipMargins margins;
  };
  ClipResult ClipTest(int x0, int y0, int x1, int y1) const;
  ClipResult ClipTest(const platform::Rect& r) const { return ClipTest(r.left, r.top, r.right, r.bottom); }
  int ClipToClipRect(int16_t rect[4]) const;
  int GetZoomedCellWidth() const { return kCellWidth >> Z(); }
  int GetZoomedRowHeight() const { return kRowStep >> Z(); }
  int GetZoomedSpriteWidth() const { return sprite_.width >> Z(); }
  int GetZoomedSpriteHeight() const { return sprite_.height >> Z(); }
  int GetZoomedHotSpotX() const { return applyHotSpot ? sprite_.hotX >> Z() : 0; }
  int GetZoomedHotSpotY() const { return applyHotSpot ? sprite_.hotY >> Z() : 0; }
  void CellToScreen(int cx, int cy, int* sx, int* sy) const;
  platform::Point CellToScreen(platform::Point cell) const {
    platform::Point p;
    CellToScreen(cell.x, cell.y, &p.x, &p.y);
    return p;
  }
  platform::Size GetZoomedSpriteSize() const { return {GetZoomedSpriteWidth(), GetZoomedSpriteHeight()}; }
  int GetRowShift(int /*ignored*/, int cy) const { return (cy & 1) ? GetZoomedCellWidth() : 0; }

  // Pictures and frames.
  void AttachWskImage(CWskImage* image, platform::Window* window);
  void NextFrame();
  void PrevFrame();
  void SetFrameDirect(int n);
  void GoToFrame(int n);
  void CopyFrameInfoToSprite();
  void SetupSprite();
  void ReleaseSprite();
  void SetSpriteDepth(int bits) { spriteDepth_ = bits; }
  void UnpackOpacity() override;
  void PackOpacity() override;
  void SetHotSpot(int x, int y);
  // A picture of our own (8 bits with palette and colour table, or 16 bits)
  // as the current sprite; the buffers stay the caller's.
  void SetSpriteData(uint8_t* pixels, int width, int height, int bits, int dataSize, int packing, const uint8_t* plane0,
                     int plane0Size, int kind, const uint8_t* palette, const uint16_t* colours);
  int GetSpriteDataSize() const { return sprite_.dataSize; }
  const uint8_t* GetSpritePalette() const { return sprite_.palette; }
  const uint16_t* GetSpriteColourTable() const { return sprite_.colours; }
  bool HasSpritePixels() const { return sprite_.pixels16 || sprite_.pixels24 || sprite_.data8; }
  const void* GetSpritePixels() const;
  const SpriteRecord& Sprite() const { return sprite_; }
  SpriteRecord& SpriteState() { return sprite_; }

  // A picture file as the image and the current sprite (no shift, no
  // premultiply); false when it cannot be read.
  bool LoadFile(const std::string& name, platform::Window* window, int option);
  using CImage::LoadFile;
  // The image's current frame as the sprite; the image's data size follows it.
  void TakeImageFrame();
  // Another picture's description and buffers as the sprite (they stay its
  // owner's); state is the sprite's ownership state.
  void AttachImage(const CImage* image, int state);
  // The other surface's image and drawing state (not its buffers, bitmaps
  // or owner window), when it has sprite pixels; ownership state 2.
  void CopyDrawState(const CAffiche& other);
  // The sprite's own converted buffers become the image's (the image's old
  // ones go); ownership state 0.
  void RestoreSpriteDepth();
  // A width x height sprite in the fill colour at the sprite depth (15/16 or 24).
  void MakeSolidSprite(int width, int height);
  // Packs the sprite's 8-bit data as (count, value) rows; it becomes the
  // image's index pixels too.
  void PackSprite8();
  int GetSpriteDepth() const { return spriteDepth_; }

  // Interlaced RLE sprite: converts the 8-bit image with its opacity plane in
  // place. 0 done; -1 when the image is not 8-bit with a palette and plane 0.
  int RLEInterlace();

  // Sprite drawing.
  void DrawSprite(int x, int y);
  void DrawSprite(platform::Point p) { DrawSprite(p.x, p.y); }
  void DrawSpriteLit(int x, int y, int light, int fade, int mode);
  void Blit16(int x, int y, int width, int height, uint16_t* target, int targetWidth, const uint16_t* pixels,
              const uint8_t* plane, bool planeRaw = false);
  void Blit8(int x, int y, int width, int height, uint16_t* target, int targetWidth, const uint8_t* pixels,
             const uint16_t* colours, const uint8_t* plane, bool planeRaw = false);
  void BlitOriented(int x, int y, int width, int height, uint16_t* target, int targetWidth, const uint8_t* pixels,
                    const uint16_t* colours, const uint8_t* plane, int orientation);
  int PutImageCarado(int x, int y, int toDisplay, int level, int type);
  int DrawTranslucentSprite(int x, int y, const uint16_t* colours);
  int DrawCursorSprite(int x, int y);
  int DrawPlainCursor(int x, int y);
  void DrawMaskedSprite(int x, int y, int tx, int ty, CWskImage* image, int a = 0, int b = 0, int c = 0, int d = 0);
  std::vector<uint16_t> ExpandSpriteTo16(int red, int green, int blue);
  void ExpandSpriteInto(uint16_t* target, int red, int green, int blue);
  std::vector<uint16_t> GetSprite16FromIndex() const;
  void DrawSpriteAtCell(int cx, int cy, int light, int fade);
  void DrawSpriteLitOriented(int x, int y, int light, int fade, int orientation);

  // Sprite record table.
  void CreateRecordTable();
  virtual void DrawSpriteRecord(int index, int cx, int cy, int light, int fade);
  int AllocRecord();
  void FreeRecord(int index);
  void SetRecordState(int index, int state);
  void SetRecordRect(int index, const int16_t rect[4]);
  void RestoreRecordRect(int index);

  // Grid lines into the background buffer.
  virtual void DrawIsoGrid(platform::Canvas* dc, bool diagonalsOnly);

  // The zoom level as a shift and plane index (out-of-range values count as 0).
  int Z() const { return (zoomLevel >= 0 && zoomLevel <= 2) ? zoomLevel : 0; }

  // The generator behind the ghost draw's flicker: the surface's own, so a
  // drawing repeats from a seed (screenshots) and never touches the world's.
  void SetDrawSeed(uint32_t seed);

  // Public state the interface reads and writes directly.
  int clipLeft = 0, clipTop = 0, clipRight = 1024, clipBottom = 768;
  int zoomLevel = 0;  // 0 full size, 1 half, 2 quarter
  int lowestZoom = 0, highestZoom = 2;
  struct FillColour {
    uint8_t blue = 200, green = 200, red = 14;
  } fillColour;
  int applyHotSpot = 1;
  int gridOriginX = 0, gridOriginY = 0;
  int noPresent = 0;

 protected:
  uint16_t* TargetBuffer(int toDisplay) const { return toDisplay ? display_.pixels : background_.pixels; }
  // Expands packed sprite data into out (bytes per pixel 1 or 2); false when
  // the data does not give the picture.
  bool ExpandPacked(std::vector<uint8_t>& out, int bytesPerPixel) const;
  bool ExpandPackedInto(uint8_t* out, size_t capacity, int bytesPerPixel) const;
  const uint8_t* CurrentPlane() const;
  bool CurrentPlaneRaw() const;
  int FillBlitParams(struct SprBlitParams& p, int toDisplay, bool ownBounds) const;
  void BlitLit8(int x, int y, const uint8_t* pixels, const uint16_t* table, const uint8_t* plane, bool planeRaw);
  // Sprite depths other than 16: a 16-bit image widened to 24 bits, a 24-bit
  // image through the colour quantiser to 8 bits (own buffers, state 0).
  void WidenTo24(size_t cells);
  void QuantizeTo8();

  SurfaceRecord display_;
  SurfaceRecord background_;
  std::unique_ptr<platform::Bitmap16> displayBitmap_;
  std::unique_ptr<platform::Bitmap16> backgroundBitmap_;
  SpriteRecord sprite_;
  std::vector<uint16_t> spriteOwn16_;  // buffers of ownership state 0
  std::vector<uint8_t> spriteOwn24_;
  std::vector<uint8_t> spriteOwn8_;  // with its palette and colour table
  std::vector<uint8_t> spriteOwnPalette_;
  std::vector<uint16_t> spriteOwnColours_;
  int spriteDepth_ = 16;
  std::unique_ptr<std::array<SpriteSlot, kRecordCount>> records_;

  // Buffers of the lit, faded and special draws, reused by every draw of
  // this surface.
  struct DrawScratch {
    uint16_t litTable[256] = {};
    std::vector<uint8_t> litPlane;
    std::vector<uint8_t> decode;
  } scratch_;
  struct DrawRandom {
    uint32_t state = 0x9E3779B9u;
    uint32_t Next();
  } random_;
};
