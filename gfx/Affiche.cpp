/*
 * Owns the display and background buffers of a drawing surface and does the rectangle work on
 * them: copying between the two, filling, clipping and placing grid cells. Pixels are reached
 * through two plain records that point into the owned bitmaps, so records and bitmaps have to be
 * set and cleared together. Both buffers share one size, and the whole-buffer copies and the
 * common row width rely on that. Copies are cut to the buffer, while fills also obey the clip
 * rectangle through ClipTest. Until CreateSurfaces has succeeded, the copies and fills return
 * without drawing.
 */
#include "gfx/Affiche.h"

#include <algorithm>
#include <cstring>

#include "gfx/PixelFormat.h"
#include "gfx/PixelRoutines.h"
#include "platform/window/WindowSystem.h"

// Read by InitDrawState, so a later change reaches only surfaces initialised after it.
int g_nStartupDisplayZoom = 0;

platform::Size Gfx_ScreenSize() {
  if (platform::WindowSystem* ws = platform::WindowSystem::Current()) {
    const platform::Size s = ws->ScreenSize();
    // A width or height of zero or less counts as no screen and falls through to the fixed size.
    if (s.width > 0 && s.height > 0) return s;
  }
  return {1024, 768};
}

CAffiche::CAffiche(platform::Window* owner) : CImage(owner) {
  Gfx_InstallSpriteConverter();
  InitDrawState();
  // A virtual call made during construction runs this class's empty version, not an override in a
  // derived class.
  PrepareDraw();
}

CAffiche::~CAffiche() {
  ReleaseSprite();
  records_.reset();
  FreeSurfaces();
}

// Clears the surface records but leaves the bitmaps alone. Called after CreateSurfaces, it would
// leave nothing to draw on until the surfaces are made again.
void CAffiche::InitDrawState() {
  display_ = SurfaceRecord{};
  background_ = SurfaceRecord{};
  sprite_ = SpriteRecord{};
  // 255 lies above kKindLibrary, yet the blits exclude it from the library kinds, so a fresh
  // sprite is not taken for one.
  sprite_.kind = 255;
  spriteDepth_ = 16;
  noPresent = 0;
  applyHotSpot = 1;
  clipLeft = 0;
  clipTop = 0;
  clipRight = 1024;
  clipBottom = 768;
  gridOriginX = gridOriginY = 0;
  fillColour = FillColour{};
  zoomLevel = lowestZoom = g_nStartupDisplayZoom;
  highestZoom = 2;
}

// ---- buffers ----

int CAffiche::CreateSurfaces(int width, int height, platform::Window* /*owner*/) {
  // Done first, so the records never point at the old bitmaps while these are replaced.
  FreeSurfaces();
  const auto format = g_PixelFormat.bitsPerPixel == 16 ? platform::PixelFormat::Rgb565 : platform::PixelFormat::Rgb555;
  displayBitmap_ = platform::Bitmap16::Create(width, height, format);
  backgroundBitmap_ = platform::Bitmap16::Create(width, height, format);
  if (!displayBitmap_ || !backgroundBitmap_) {
    // No buffers: every drawing call finds empty surfaces and does nothing.
    displayBitmap_.reset();
    backgroundBitmap_.reset();
    return 2;
  }
  backgroundBitmap_->Fill(0);
  displayBitmap_->Fill(0);
  // The records borrow the bitmaps' memory. The background record takes the display's width and
  // height, which keeps the sizes equal for the copies.
  display_ = {displayBitmap_->Pixels(), displayBitmap_->Width(), displayBitmap_->Height(), 2};
  background_ = {backgroundBitmap_->Pixels(), displayBitmap_->Width(), displayBitmap_->Height(), 2};
  return 2;
}

void CAffiche::FreeSurfaces() {
  displayBitmap_.reset();
  backgroundBitmap_.reset();
  display_ = SurfaceRecord{};
  background_ = SurfaceRecord{};
}

void CAffiche::SaveBackground() {
  if (!display_.pixels || !background_.pixels) return;
  // Copies the buffer as one block, which needs rows without padding between them. The size_t cast
  // makes the product wider than int on 64-bit builds.
  std::memcpy(background_.pixels, display_.pixels, size_t(background_.width) * background_.height * 2);
}

void CAffiche::RestoreDisplay() {
  if (!display_.pixels || !background_.pixels) return;
  std::memcpy(display_.pixels, background_.pixels, size_t(display_.width) * display_.height * 2);
}

namespace {
// A rectangle cut to a w x h buffer; false when nothing is left.
bool CutToBuffer(int& x, int& y, int& width, int& height, int w, int h) {
  // The far edges must be taken before x and y move. With x = -10, width = 30 and w = 100, x1 is
  // 20, x becomes 0 and the width 20.
  int x1 = std::min(x + width, w), y1 = std::min(y + height, h);
  x = std::max(x, 0);
  y = std::max(y, 0);
  width = x1 - x;
  height = y1 - y;
  return width > 0 && height > 0;
}

// A source and a target rectangle of one size, cut together so both lie
// inside a w x h buffer; false when nothing is left.
bool CutPairToBuffer(int& sx, int& sy, int& tx, int& ty, int& width, int& height, int w, int h) {
  // Both rectangles shift by the larger overhang, which keeps their offset. With sx = -5, tx = 3
  // and width = 20, dl is 5, giving sx = 0, tx = 8 and width 15.
  const int dl = std::max({0, -sx, -tx}), dt = std::max({0, -sy, -ty});
  sx += dl, tx += dl, width -= dl;
  sy += dt, ty += dt, height -= dt;
  width = std::min({width, w - sx, w - tx});
  height = std::min({height, h - sy, h - ty});
  return width > 0 && height > 0;
}
}  // namespace

void CAffiche::CopyRect(int x, int y, int width, int height, int toDisplay, int /*ignored*/) {
  if (!display_.pixels || !background_.pixels) return;
  if (!CutToBuffer(x, y, width, height, display_.width, display_.height)) return;
  if (toDisplay)
    Gfx_CopyRect16(x, y, x, y, width, height, display_.width, background_.pixels, display_.width, display_.pixels);
  else
    Gfx_CopyRect16(x, y, x, y, width, height, display_.width, display_.pixels, display_.width, background_.pixels);
}

void CAffiche::BlitBackgroundRect(int sx, int sy, int tx, int ty, int width, int height, int mode) {
  if (!display_.pixels || !background_.pixels || width <= 0 || height <= 0) return;
  const int w = display_.width, h = display_.height;
  if (!CutPairToBuffer(sx, sy, tx, ty, width, height, w, h)) return;
  Gfx_MoveRect16(sx, sy, tx, ty, width, height, w, background_.pixels, w, display_.pixels, mode);
}

// Source and target are different buffers, so the rectangles can share coordinates without
// overwriting pixels still to be read.
void CAffiche::MoveRect(int sx, int sy, int tx, int ty, int width, int height, int toBackground, int /*ignored*/) {
  if (!display_.pixels || !background_.pixels || width <= 0 || height <= 0) return;
  const int w = display_.width, h = display_.height;
  if (!CutPairToBuffer(sx, sy, tx, ty, width, height, w, h)) return;
  if (toBackground)
    Gfx_MoveRect16(sx, sy, tx, ty, width, height, w, display_.pixels, w, background_.pixels, 0);
  else
    Gfx_MoveRect16(sx, sy, tx, ty, width, height, w, background_.pixels, w, display_.pixels, 0);
}

int CAffiche::FillRect(int x, int y, int width, int height, uint32_t colour, int blend, int toBackground) {
  return FillRect(platform::Rect::FromSize(x, y, width, height), colour, blend, toBackground);
}

int CAffiche::FillRect(const platform::Rect& r, uint32_t colour, int blend, int toBackground) {
  uint16_t* target = toBackground ? background_.pixels : display_.pixels;
  const ClipResult clip = ClipTest(r);
  if (clip.code == 0 || !target) return 0;
  const ClipMargins& m = clip.margins;
  // The margins are zero when the rectangle is wholly inside, so this serves clip codes 1 and 2
  // alike.
  const platform::Rect inside{r.left + m.left, r.top + m.top, r.right - m.right, r.bottom - m.bottom};
  const uint16_t pixel = Color_MakePixel16((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
  // ClipTest can accept a rectangle of zero width that lies inside the clip area, so emptiness
  // needs its own check.
  if (!inside.IsEmpty())
    Gfx_FillRect16(inside.left, inside.top, inside.Width(), inside.Height(), display_.width, target, pixel, blend);
  return 0;
}

void CAffiche::ClearBuffers() {
  if (!display_.pixels || !background_.pixels) return;
  const uint16_t pixel = Color_MakePixel16(fillColour.red, fillColour.green, fillColour.blue);
  std::fill_n(background_.pixels, size_t(background_.width) * background_.height, pixel);
  // Copying the filled background over the display leaves both buffers in the same colour.
  RestoreDisplay();
}

// ---- clipping and geometry ----

int CAffiche::SetClipRect(int left, int top, int right, int bottom) {
  const platform::Size screen = Gfx_ScreenSize();
  clipLeft = std::max(left, 0);
  clipTop = std::max(top, 0);
  clipRight = std::min(right, screen.width - 1);
  clipBottom = std::min(bottom, screen.height - 1);
  return left;
}

CAffiche::ClipResult CAffiche::ClipTest(int x0, int y0, int x1, int y1) const {
  ClipResult r;
  // The clip rectangle is also kept inside the surface's own buffer, so a
  // surface smaller than its clip rectangle is never written past its end.
  const int left = clipLeft, top = clipTop;
  const int right = std::min(clipRight, display_.width);
  const int bottom = std::min(clipBottom, display_.height);
  // Without buffers the width and height are 0, so a clip rectangle starting at 0 or beyond gives
  // code 0 here.
  if (right <= left || bottom <= top) return r;
  // Right and bottom edges are exclusive: a rectangle that only touches the clip edge is outside.
  if (x0 >= right || left >= x1 || y0 >= bottom || top >= y1) return r;
  if (x0 >= left && right >= x1 && y0 >= top && bottom >= y1) {
    r.code = 1;
    return r;
  }
  r.code = 2;
  // Margins count pixels to drop on each side. With left at 0 and x0 at -5, the left margin is 5.
  if (x0 < left) r.margins.left = left - x0;
  if (right < x1) r.margins.right = x1 - right;
  if (y0 < top) r.margins.top = top - y0;
  if (bottom < y1) r.margins.bottom = y1 - bottom;
  return r;
}

int CAffiche::ClipToClipRect(int16_t rect[4]) const {
  // Edges are inclusive here, unlike in ClipTest: rect[0] equal to clipRight is still accepted.
  // The buffer size plays no part, and a rejected rectangle stays unchanged.
  if (rect[0] > clipRight || rect[2] < clipLeft || rect[3] < clipTop || rect[1] > clipBottom) return 0;
  rect[0] = int16_t(std::max<int>(rect[0], clipLeft));
  rect[1] = int16_t(std::max<int>(rect[1], clipTop));
  rect[2] = int16_t(std::min<int>(rect[2], clipRight));
  rect[3] = int16_t(std::min<int>(rect[3], clipBottom));
  return 1;
}

void CAffiche::CellToScreen(int cx, int cy, int* sx, int* sy) const {
  const int cw = GetZoomedCellWidth();
  int x = cx * cw + gridOriginX;
  int y = cy * GetZoomedRowHeight() + gridOriginY;
  // Odd rows sit half a cell to the left. At full zoom with the origin at 0, cell (3, 5) gives x =
  // 144 - 24 = 120 and y = 60.
  if (cy & 1) x -= cw / 2;
  // The result depends on the current sprite while this is set. DrawSprite adds the same hot spot
  // itself, so a position from here already contains it once.
  if (applyHotSpot) {
    x += sprite_.hotX >> Z();
    y += sprite_.hotY >> Z();
  }
  *sx = x;
  *sy = y;
}
