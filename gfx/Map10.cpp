/*
 * Places sprites on an isometric map surface and copies the finished picture to the screen. A cell
 * or map position goes through CellToScreen or MapToScreen, then has the grid origin and the
 * sprite's hot spot added before a base class routine draws it. Overlays are loaded on first use,
 * cached by index and attached as the current sprite, so drawing one replaces whatever was
 * attached before. zoomLevel is shared state: several methods set it to 0 for a moment and must
 * put it back. SetGridSize comes before AllocGrid, which sizes the cells from the stored width and
 * height.
 */
#include "gfx/Map10.h"

#include <algorithm>
#include <cstdio>

#include "data/ArchiveSet.h"
#include "gfx/DisplayDevice.h"
#include "gfx/PixelRoutines.h"
#include "gfx/WskImage.h"
#include "platform/video/Blit.h"
#include "platform/window/Canvas.h"
#include "platform/window/WindowSystem.h"

namespace {
// The position in this table is the overlay index that DrawSpriteFrame unpacks from a cell value,
// so reordering it would change what saved grids show.
constexpr const char* kOverlayNames[CMap10::kOverlayCount] = {"WSKLM.wsk", "WSKLS.wsk", "WSKSC.wsk",
                                                              "",          "WSKCP.wsk", ""};
constexpr char kSeasonLetters[2] = {'E', 'H'};

// Integer division rounding toward minus infinity (the arithmetic shift).
int FloorShift(int64_t v, int s) { return int(v >> s); }
}  // namespace

CMap10::CMap10(platform::Window* owner) : CAffiche(owner) {}

// FreeGrid detaches an attached overlay, which has to happen while the base part of the object
// still exists.
CMap10::~CMap10() { FreeGrid(); }

void CMap10::SetGridSize(int width, int height) {
  gridWidth_ = width;
  gridHeight_ = height;
  season_ = 0;
  gridFlag = 0;
  for (auto& o : overlays_) o.reset();
}

void CMap10::AllocGrid() {
  grid_.reset();
  if (gridWidth_ > 0 || gridHeight_ > 0) {
    // One grid cell covers 2 x 2 map cells, hence the quarter. The product is 64-bit so large
    // sizes do not overflow. Odd sizes still get enough room: 5 x 5 gives 6 cells for 2 columns by
    // 2 rows.
    const int64_t cells = (int64_t(std::max(gridWidth_, 0)) * std::max(gridHeight_, 0)) >> 2;
    grid_ = std::make_unique<OverlayGrid>();
    grid_->cells.assign(size_t(std::max<int64_t>(cells, 0)), 0);
  }
}

void CMap10::FreeGrid() {
  grid_.reset();
  extraBuffer.clear();
  for (int i = 0; i < kOverlayCount; ++i) FreeOverlay(i);
}

int CMap10::GetTileWidth() const {
  switch (zoomLevel) {
    case 1:
      return 24;
    case 2:
      return 12;
    default:
      return 48;
  }
}

int CMap10::GetTileHeight() const { return GetTileWidth() / 2; }

// A step in cx moves H right and H / 2 up, a step in cy H right and H / 2 down. At zoom 0 with the
// origin at 0, cell (1, 0) lands on (24, -12). Anchor 1 moves the point half a tile right, anchor
// 4 a whole tile.
void CMap10::CellToScreen(int cx, int cy, int* x, int* y, int anchor, int offsetX, int offsetY) const {
  const int H = GetTileHeight();
  *x = offsetX + H * (cx + cy - originX_ - originY_);
  *y = offsetY + (H >> 1) * (cy - cx + originX_ - originY_);
  if (anchor == 1) *x += H;
  if (anchor == 4) *x += GetTileWidth();
}

// The same transform for positions in sixteenths of a cell: (16, 0) also gives (24, -12). The
// shift floors negative values, so rounding goes the same way on both sides of the origin: (1, 0)
// gives y = -24 >> 5 = -1, where a division would give 0.
void CMap10::MapToScreen(int px, int py, int* x, int* y, int anchor) const {
  const int64_t H = GetTileHeight();
  *x = FloorShift(H * (int64_t(px) + py - 16 * int64_t(originX_) - 16 * int64_t(originY_)), 4);
  *y = FloorShift(H * (int64_t(py) - px + 16 * int64_t(originX_) - 16 * int64_t(originY_)), 5);
  if (anchor == 1) *x += int(H);
  if (anchor == 4) *x += GetTileWidth();
}

void CMap10::ScreenToCell(int x, int y, int* cx, int* cy, int offsetX, int offsetY) const {
  const int W = GetTileWidth();
  const int a = x - offsetX, b = 2 * (y - offsetY);
  *cx = originX_ + (a - b) / W;
  *cy = originY_ + (a + b) / W;
  // Division truncates toward zero, so a small negative a - b would still count as the origin's
  // cell. With W = 48, a = 10 and b = 20, -10 / 48 is 0 and this step makes it -1.
  if (0 < a && a < b) *cx -= 1;
}

// The inverse transform without the origin, for distances rather than points: at W = 48 a move of
// (24, -12) gives (16, 0), one cell along x.
void CMap10::ScreenDeltaToMap(int dx, int dy, int* x, int* y) const {
  const int W = GetTileWidth();
  *x = (16 * dx - 32 * dy) / W;
  *y = (16 * dx + 32 * dy) / W;
}

// ---- sprite placement ----

void CMap10::DrawSpriteAtPos(int px, int py, int light, int fade, int mode, int unscaledHotSpot) {
  light = std::min(light, 31);
  fade = std::min(fade, 31);
  if (light <= 0) return;
  int x = 0, y = 0;
  MapToScreen(px, py, &x, &y, 0);
  x += gridOriginX;
  y += gridOriginY;
  if (unscaledHotSpot) {
    // Zoom 0 applies only while the hot spot is read. The position was already computed at the
    // real zoom, and DrawSpriteLit must see that zoom again.
    const int z = zoomLevel;
    zoomLevel = 0;
    x += GetZoomedHotSpotX();
    y += GetZoomedHotSpotY();
    zoomLevel = z;
  } else {
    x += GetZoomedHotSpotX();
    y += GetZoomedHotSpotY();
  }
  DrawSpriteLit(x, y, light, fade, mode);
}

void CMap10::DrawSpriteAtCell(int cx, int cy, int light, int fade, int /*ignored*/, int unscaledHotSpot) {
  light = std::min(light, 31);
  fade = std::min(fade, 31);
  if (light <= 0) return;
  int x = 0, y = 0;
  CellToScreen(cx, cy, &x, &y, 0, 0, 0);
  x += gridOriginX;
  y += gridOriginY;
  const int z = zoomLevel;
  if (unscaledHotSpot) zoomLevel = 0;
  x += GetZoomedHotSpotX();
  y += GetZoomedHotSpotY();
  zoomLevel = z;
  DrawSpriteLit(x, y, light, fade, 0);
}

void CMap10::DrawTranslucentSpriteAt(int px, int py, const uint16_t* colours) {
  int x = 0, y = 0;
  MapToScreen(px, py, &x, &y, 0);
  const int z = zoomLevel;
  zoomLevel = 0;
  x += gridOriginX + GetZoomedHotSpotX();
  y += gridOriginY + GetZoomedHotSpotY();
  zoomLevel = z;
  DrawTranslucentSprite(x, y, colours);
}

int CMap10::AttachImage(CWskImage* image, int /*ignored*/) {
  if (!image) return 0;
  AttachWskImage(image, nullptr);
  return 1;
}

void CMap10::BlitAttachedAt(int x, int y) {
  x += gridOriginX + GetZoomedHotSpotX();
  y += gridOriginY + GetZoomedHotSpotY();
  if (!sprite_.colours || !sprite_.data8) return;
  if (sprite_.kind >= kKindLibrary && sprite_.kind != 255) {
    BlitOriented(x, y, sprite_.width, sprite_.height, background_.pixels, background_.width, sprite_.data8,
                 sprite_.colours, sprite_.planes[0], 0);
    return;
  }
  // Unpacked frames already hold one byte per pixel and are blitted straight from the sprite's own
  // data.
  if (sprite_.packing == 0) {
    Blit8(x, y, sprite_.width, sprite_.height, background_.pixels, background_.width, sprite_.data8, sprite_.colours,
          CurrentPlane(), CurrentPlaneRaw());
    return;
  }
  // Packed frames are expanded first: their bytes are not pixels.
  std::vector<uint8_t>& decode = scratch_.decode;
  const size_t cells = size_t(std::max(sprite_.width, 0)) * size_t(std::max(sprite_.height, 0));
  // The buffer is kept between calls and only ever grows, so repeated draws do not allocate each
  // time.
  if (decode.size() < cells + 1) decode.resize(cells + 1);
  if (!ExpandPackedInto(decode.data(), decode.size(), 1)) return;
  Blit8(x, y, sprite_.width, sprite_.height, background_.pixels, background_.width, decode.data(), sprite_.colours,
        CurrentPlane(), CurrentPlaneRaw());
}

void CMap10::DrawSprite(int x, int y, CWskImage* image, int frame) {
  const int z = zoomLevel;
  zoomLevel = 0;
  if (AttachImage(image)) {
    GoToFrame(frame);
    BlitAttachedAt(x, y);
  }
  zoomLevel = z;
}

void CMap10::DrawSpriteFrame(int x, int y, int value) {
  // Undoes the cell packing; frames count from 1 while the low byte counts from 0. 1029 = 4 * 256
  // + 5 draws frame 6 of overlay 4.
  const int index = value / 256;
  const int frame = value % 256 + 1;
  const int z = zoomLevel;
  zoomLevel = 0;
  if (AttachOverlay(index, frame)) {
    BlitAttachedAt(x, y);
  }
  zoomLevel = z;
}

int CMap10::AttachOverlay(int index, int frame) {
  CWskImage* image = GetOverlay(index, 0);
  if (!image) return 0;
  AttachWskImage(image, nullptr);
  GoToFrame(frame);
  return 1;
}

// ---- overlays ----

CWskImage* CMap10::GetOverlay(int index, int zoomIndex) {
  if (index < 0 || index >= kOverlayCount) return nullptr;
  // The cache is keyed by index alone. Zoom and season matter only when the slot is empty, so
  // after SetSeason the old images stay until ReloadOverlays or FreeOverlay runs.
  if (overlays_[index]) return overlays_[index].get();
  if (kOverlayNames[index][0] == 0) return nullptr;
  zoomIndex = std::clamp(zoomIndex, 0, 2);
  char name[200];
  // Zoom 1 and season 1 turn the first table entry into "1HWSKLM.wsk"; any season other than 1
  // uses the first letter.
  std::snprintf(name, sizeof name, "%c%c%s", char('0' + zoomIndex), kSeasonLetters[season_ == 1 ? 1 : 0],
                kOverlayNames[index]);
  // Kept even when the load failed: an empty image draws nothing until the next reload.
  overlays_[index] = std::make_unique<CWskImage>(GetGraphicsArchive(zoomIndex, season_), name, 0);
  return overlays_[index].get();
}

void CMap10::FreeOverlay(int index) {
  if (index < 0 || index >= kOverlayCount) return;
  // The surface would otherwise keep pointing at an image that the next line destroys.
  if (overlays_[index] && GetWskImage() == overlays_[index].get()) AttachWskImage(nullptr, nullptr);
  overlays_[index].reset();
}

void CMap10::ReloadOverlays(int zoomIndex) {
  for (int i = 0; i < kOverlayCount; ++i) {
    FreeOverlay(i);
    GetOverlay(i, zoomIndex);
  }
}

// ---- presentation ----

void CMap10::PresentRect(platform::Canvas* dc) {
  if (!displayBitmap_) return;
  const platform::PixelView source = displayBitmap_->View();
  switch (g_nPresentationMode) {
    case 0: {
      const platform::Rect r{clipLeft, clipTop, clipRight + 1, clipBottom + 1};
      if (dc) {
        dc->CopyFrom({clipLeft, clipTop}, source, r);
      } else if (platform::WindowSystem* ws = platform::WindowSystem::Current()) {
        platform::FrameAccess frame = ws->LockFrame();
        platform::CopyPixels(frame.View(), {clipLeft, clipTop}, source, r);
        frame.MarkChanged(r);
      }
      break;
    }
    case 1:
    case 2: {
      CDisplayDevice* device = g_pDisplayDevice;
      CDisplaySurface* primary = device ? device->Primary() : nullptr;
      if (!primary) return;
      platform::PixelView screen;
      const int32_t result = primary->Lock(screen);
      if (result != DD_OK) {
        // ClassifyError takes no argument, so the device is given the code first.
        device->SetLastResult(result);
        device->ClassifyError();
        return;
      }
      const platform::Rect r{clipLeft, clipTop, clipRight, clipBottom};
      if (g_nPresentationMode == 1) {
        // Cut to both buffers: the copy routine trusts its rectangle.
        const platform::Rect cut = r.Intersect(source.Bounds()).Intersect(screen.Bounds());
        if (!cut.IsEmpty())
          Gfx_CopyRect16(cut.left, cut.top, cut.left, cut.top, cut.Width(), cut.Height(), source.pitch, source.pixels,
                         screen.pitch, screen.pixels);
      } else {
        // This canvas ends with its block, before Unlock, so it does not outlive the lock on the
        // screen pixels.
        platform::Canvas canvas(screen);
        canvas.CopyFrom({clipLeft, clipTop}, source, r);
      }
      device->SetLastResult(primary->Unlock());
      break;
    }
    default:
      break;
  }
}

// Redraws the overlay only inside the area of the base image, widened by the shift (dx, dy), and
// reports that area in box. Both words stay 0 when an image is null or nothing lies within the
// clip.
void CMap10::DrawSpriteLayered(int32_t box[2], int px, int py, CWskImage* base, int opx, int opy, CWskImage* overlay,
                               int left, int top, int width, int height, int dx, int dy) {
  box[0] = box[1] = 0;
  if (!base || !overlay) return;
  int x = 0, y = 0;
  MapToScreen(px, py, &x, &y, 0);
  x += gridOriginX;
  y += gridOriginY;
  WskFrameInfo info;
  base->GetFrameInfo(&info);
  const int type = base->GetStorageType();
  const bool library = type == 2 || type == 3 || type == 4 || type == 6;
  const int z = library ? 0 : Z();
  int l = x + ((left + info.hotX) >> z);
  int t = y + ((top + info.hotY) >> z);
  int r = l + ((width + info.width) >> z);
  int b = t + ((height + info.height) >> z);
  // The box grows only on the side the shift points to: 100 to 140 becomes 92 to 140 for dx = -8
  // and 100 to 148 for dx = 8.
  if (dx < 0) l += dx;
  if (dy < 0) t += dy;
  if (dx > 0) r += dx;
  if (dy > 0) b += dy;
  l = std::max(l, clipLeft);
  t = std::max(t, clipTop);
  r = std::min(r, clipRight);
  b = std::min(b, clipBottom);
  if (!(l < r && t < b)) return;
  // The narrowed clip confines DrawMaskedSprite to the box and must be undone afterwards, since
  // all later drawing shares these fields.
  const int saved[4] = {clipLeft, clipTop, clipRight, clipBottom};
  SetClipRect(l, t, r, b);
  WskFrameInfo over;
  overlay->GetFrameInfo(&over);
  int ox = 0, oy = 0;
  MapToScreen(opx, opy, &ox, &oy, 0);
  ox += gridOriginX + (over.hotX >> z);
  oy += gridOriginY + (over.hotY >> z);
  DrawMaskedSprite(ox + dx, oy + dy, ox, oy, overlay);
  clipLeft = saved[0], clipTop = saved[1], clipRight = saved[2], clipBottom = saved[3];
  // Two 16-bit coordinates per word, x in the low half: l = 10 and t = 20 give 20 * 65536 + 10 =
  // 1310730.
  box[0] = int32_t(uint32_t(uint16_t(l)) | uint32_t(uint16_t(t)) << 16);
  box[1] = int32_t(uint32_t(uint16_t(r)) | uint32_t(uint16_t(b)) << 16);
}
