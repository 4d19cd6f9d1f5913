// Draws that go through the sprite-blitter library, the masked copy and the
// sprite record table.
#include <algorithm>
#include <cstring>

#include "gfx/Affiche.h"
#include "gfx/PixelFormat.h"
#include "gfx/PixelRoutines.h"
#include "gfx/Rle116.h"
#include "gfx/SpriteLib.h"
#include "gfx/WskImage.h"

namespace {
// 255 is the kind AttachWskImage gives a surface without an image, so it must not count as a
// library sprite although it may lie above kKindLibrary.
bool IsLibraryKind(int kind) { return kind >= CAffiche::kKindLibrary && kind != 255; }
}  // namespace

// Gathers the sprite, clip and target for one library call. Returns 1 when the sprite may be drawn
// and 0 when not; p is filled in both cases, so callers must test the result before they pass it
// on.
int CAffiche::FillBlitParams(SprBlitParams& p, int toDisplay, bool ownBounds) const {
  p = SprBlitParams{};
  p.data = sprite_.data8;
  p.colours = sprite_.colours;
  p.kind = sprite_.kind;
  p.clipTop = clipTop;
  p.clipLeft = clipLeft;
  // Both bounds are kept inside the surface, also for the entries that take
  // the clip rectangle's own bottom and right.
  p.clipBottom = std::min(ownBounds ? clipBottom : clipBottom + 1, display_.height);
  // Without ownBounds the clip edge counts as inclusive: clipRight = 639 on a 640 wide surface
  // becomes 640, while with ownBounds it stays 639.
  p.clipRight = std::min(ownBounds ? clipRight : clipRight + 1, display_.width);
  p.target = TargetBuffer(toDisplay);
  p.targetWidth = display_.width;
  // The size test covers the writes to bytes 4 to 7. They change the sprite's own data on each
  // call, although the method is const, so that buffer must be writable.
  if (sprite_.data8 && sprite_.dataSize >= 8) {
    sprite_.data8[4] = sprite_.data8[5] = 0;
    sprite_.data8[6] = sprite_.data8[7] = 0;
  }
  // The library trusts what it walks: a sprite whose rows or runs do not fit
  // its data or its header is not handed over.
  if (!p.data || !p.target || sprite_.dataSize < 8) return 0;
  return Rle116_Validate(sprite_.data8, size_t(sprite_.dataSize)) ? 1 : 0;
}

// Level chooses the draw for library sprites: below 10 nothing, 10 to 20 translucent, above 20 by
// type. Types other than 0, 2 and 3 draw nothing. DrawSpriteLit passes its light as level and its
// mode as type.
int CAffiche::PutImageCarado(int x, int y, int toDisplay, int level, int type) {
  if (level < 10) return 0;
  if (!IsLibraryKind(sprite_.kind)) {
    // A plain picture has no library form: it takes the ordinary blits.
    uint16_t* target = TargetBuffer(toDisplay);
    if (sprite_.data8 && sprite_.colours && sprite_.packing == 0)
      Blit8(x, y, sprite_.width, sprite_.height, target, display_.width, sprite_.data8, sprite_.colours, CurrentPlane(),
            CurrentPlaneRaw());
    else if (toDisplay) {
      // DrawSprite takes no target, so this path serves the display only. The hot spot is zeroed
      // for the call because (x, y) is already the final position, then put back.
      const int hx = sprite_.hotX, hy = sprite_.hotY;
      sprite_.hotX = sprite_.hotY = 0;
      DrawSprite(x, y);
      sprite_.hotX = hx, sprite_.hotY = hy;
    }
    return 0;
  }
  // Clipped out first: checking the sprite walks all its rows.
  if (ClipTest(x, y, x + sprite_.width, y + sprite_.height).code == 0) return 0;
  SprBlitParams p;
  const bool ready = FillBlitParams(p, toDisplay, false);
  // A library sprite needs its 8-bit data (a deeper picture has none): an
  // error for the caller, nothing drawn.
  if (!ready) return kSprDrawFailed;
  if (level <= 20) return Spr_AffTrs(&p, x, y);
  switch (type) {
    case 0:
      return Spr_Aff(&p, x, y);
    case 2:
      return Spr_AffBro(&p, x, y);
    // Grey version: each colour is replaced by a grey made from its red part alone. In 565, 0xF800
    // >> 11 gives 31, and 31 * 8 = 248 for all three channels.
    case 3: {
      uint16_t grey[256];
      const bool is565 = g_PixelFormat.redShift == 11;
      for (int i = 0; i < 256; ++i) {
        const int red5 = p.colours ? (p.colours[i] >> (is565 ? 11 : 10)) & 0x1F : 0;
        const int v = red5 * 8;
        grey[i] = Color_MakePixel16(v, v, v);
      }
      // The table lives on the stack of this case, so the draw has to happen before the block
      // ends.
      p.colours = grey;
      return Spr_Aff(&p, x, y);
    }
    default:
      return 0;
  }
}

// A given colour table replaces the sprite's own for this draw only, since just the local p is
// changed. The result is also 0 when nothing was drawn.
int CAffiche::DrawTranslucentSprite(int x, int y, const uint16_t* colours) {
  if (!IsLibraryKind(sprite_.kind) || ClipTest(x, y, x + sprite_.width, y + sprite_.height).code == 0) return 0;
  SprBlitParams p;
  if (!FillBlitParams(p, 1, false)) return 0;
  if (colours) p.colours = colours;
  return Spr_AffTrs(&p, x, y);
}

int CAffiche::DrawCursorSprite(int x, int y) {
  if (!IsLibraryKind(sprite_.kind)) return DrawPlainCursor(x, y);
  SprBlitParams p;
  if (!FillBlitParams(p, 1, true)) return 0;
  return Spr_AffCurs(&p, x, y);
}

// A plain cursor shape: the ordinary draw, at full size with its top-left
// at (x, y). The surface keeps all its drawing state, so the cursor's timer
// thread can draw on its own surface while the main thread draws on others.
int CAffiche::DrawPlainCursor(int x, int y) {
  const int zoom = zoomLevel, hotSpot = applyHotSpot;
  zoomLevel = 0;
  applyHotSpot = 0;
  DrawSprite(x, y);
  zoomLevel = zoom;
  applyHotSpot = hotSpot;
  return 0;
}

// Library images go to Spr_AffMsk with both buffers. For a plain image only the opacity plane of
// the current zoom is used, as the mask of a copy between the display and background buffers; tx
// and ty matter only there.
void CAffiche::DrawMaskedSprite(int x, int y, int tx, int ty, CWskImage* image, int, int, int, int) {
  if (!image || !display_.pixels || !background_.pixels) return;
  WskFrameInfo info;
  image->GetFrameInfo(&info);
  if (info.spriteKind != 0) {
    SprBlitParams p;
    p.data = image->GetPicture();
    // The colours come from this surface's current sprite, not from the image passed in.
    p.colours = sprite_.colours;
    p.kind = info.spriteKind;
    p.clipTop = clipTop;
    p.clipLeft = clipLeft;
    p.clipBottom = std::min(clipBottom, display_.height);
    p.clipRight = std::min(clipRight, display_.width);
    p.target = display_.pixels;
    p.background = background_.pixels;
    p.targetWidth = display_.width;
    if (p.data && info.pixelSize >= 8) Spr_AffMsk(&p, x, y);
    return;
  }
  const int z = Z();
  const int w = info.width >> z, h = info.height >> z;
  const uint8_t* plane = image->GetPlane(z);
  if (!plane || w <= 0 || h <= 0) return;
  if (!(ty < clipBottom && tx < clipRight)) return;
  const ClipResult clip = ClipTest(x, y, x + w, y + h);
  if (clip.code == 0) return;
  ClipMargins m = clip.margins;
  // The target rectangle must stay inside the buffer too.
  const int sw = display_.width, sh = display_.height;
  // With sw = 640, tx = 600 and w = 64 the right margin becomes 664 - 640 + 1 = 25, which leaves
  // columns 600 to 638. The new margin is always larger than the one it replaces, so clipping
  // already done is not undone.
  if (tx + w - m.right >= sw) m.right = tx + w - sw + 1;
  if (ty + h - m.bottom >= sh) m.bottom = ty + h - sh + 1;
  // A target that starts at -5 needs at least 5 columns cut on the left.
  m.left = std::max(m.left, -tx);
  m.top = std::max(m.top, -ty);
  if (m.left < 0 || m.left >= w || m.right < 0 || m.right >= w || m.top < 0 || m.top >= h || m.bottom < 0 ||
      m.bottom >= h || m.left + m.right >= w || m.top + m.bottom > h)
    return;
  Gfx_MaskedCopy16(x, y, tx, ty, w, h, display_.width, display_.pixels, background_.pixels, plane, m);
}

// Returns an empty vector for a sprite without size. Where ExpandSpriteInto cannot expand the
// sprite, the pixels stay 0 or, for a library sprite, the key colour.
std::vector<uint16_t> CAffiche::ExpandSpriteTo16(int red, int green, int blue) {
  std::vector<uint16_t> out(size_t(std::max(sprite_.width, 0)) * size_t(std::max(sprite_.height, 0)));
  if (!out.empty()) ExpandSpriteInto(out.data(), red, green, blue);
  return out;
}

// The target must hold width * height pixels, without padding between rows. The given colour
// becomes the key that stands where the sprite does not cover.
void CAffiche::ExpandSpriteInto(uint16_t* target, int red, int green, int blue) {
  const int w = sprite_.width, h = sprite_.height;
  if (!target || w <= 0 || h <= 0) return;
  const uint16_t key = Color_MakePixel16(red, green, blue);
  if (IsLibraryKind(sprite_.kind)) {
    std::fill_n(target, size_t(w) * h, key);
    SprBlitParams p;
    // This fails without a display buffer too, even though the target is replaced just below. The
    // target then holds only the key colour.
    if (!FillBlitParams(p, 1, false)) return;
    p.target = target;
    p.targetWidth = w;
    // The surface's clip rectangle belongs to the display, so it gives way to the sprite's own
    // bounds.
    p.clipLeft = p.clipTop = 0;
    p.clipRight = w;
    p.clipBottom = h;
    Spr_Aff(&p, 0, 0);
    return;
  }
  if (!sprite_.data8 || !sprite_.colours || sprite_.packing != 0) return;
  // Only a run-coded plane goes to the plane expander. With a raw plane or none, every pixel takes
  // its table colour and the key is not used.
  const uint8_t* plane = sprite_.planeRaw[0] ? nullptr : sprite_.planes[0];
  if (plane) {
    Gfx_ExpandPlane8To16(sprite_.data8, target, w * h, key, sprite_.colours, plane);
  } else {
    for (size_t i = 0; i < size_t(w) * h; ++i) target[i] = sprite_.colours[sprite_.data8[i]];
  }
}

// Ignores opacity: each index becomes its table colour. Packed pixels, or a missing table, give an
// empty vector.
std::vector<uint16_t> CAffiche::GetSprite16FromIndex() const {
  std::vector<uint16_t> out;
  if (!sprite_.data8 || !sprite_.colours || sprite_.packing != 0) return out;
  out.resize(size_t(std::max(sprite_.width, 0)) * size_t(std::max(sprite_.height, 0)));
  for (size_t i = 0; i < out.size(); ++i) out[i] = sprite_.colours[sprite_.data8[i]];
  return out;
}

// ---- sprite record table ----

void CAffiche::CreateRecordTable() { records_ = std::make_unique<std::array<SpriteSlot, kRecordCount>>(); }

// Takes the lowest record whose state is 0, resets it and marks it 2, which DrawSpriteRecord
// accepts. Returns -1 when there is no table or no free record.
int CAffiche::AllocRecord() {
  if (!records_) return -1;
  for (int i = 0; i < kRecordCount; ++i)
    if ((*records_)[i].state == 0) {
      (*records_)[i] = SpriteSlot{};
      (*records_)[i].state = 2;
      return i;
    }
  return -1;
}

void CAffiche::FreeRecord(int index) {
  if (records_ && index >= 0 && index < kRecordCount) (*records_)[index] = SpriteSlot{};
}

// Setting state 0 offers the record to AllocRecord again.
void CAffiche::SetRecordState(int index, int state) {
  if (records_ && index >= 0 && index < kRecordCount) (*records_)[index].state = int16_t(state);
}

void CAffiche::SetRecordRect(int index, const int16_t rect[4]) {
  if (!records_ || index < 0 || index >= kRecordCount) return;
  std::copy_n(rect, 4, (*records_)[index].rect);
}

void CAffiche::RestoreRecordRect(int index) {
  if (!records_ || index < 0 || index >= kRecordCount) return;
  const SpriteSlot& s = (*records_)[index];
  CopyRect(platform::Rect{s.rect[0], s.rect[1], s.rect[2], s.rect[3]}, 1);
}

// Returns before touching the record when the state is neither 2 nor 3 or the light is 0 or less,
// so the earlier rectangle stays on record.
void CAffiche::DrawSpriteRecord(int index, int cx, int cy, int light, int fade) {
  if (!records_ || index < 0 || index >= kRecordCount) return;
  SpriteSlot& s = (*records_)[index];
  light = std::min(light, 31);
  if (s.state != 2 && s.state != 3) return;
  if (light <= 0) return;
  const platform::Point at = CellToScreen(platform::Point{cx, cy});
  // The low byte tells whether the last draw was visible. The restore must come before s.rect is
  // overwritten, as it uses the old rectangle; state 3 skips it.
  if ((s.visibleAndCellX & 0xFF) && s.state != 3) RestoreRecordRect(index);
  std::copy_n(s.rect, 4, s.previous);
  const platform::Rect drawn = platform::RectAt(at, GetZoomedSpriteSize());
  int16_t r[4] = {int16_t(drawn.left), int16_t(drawn.top), int16_t(drawn.right), int16_t(drawn.bottom)};
  const int visible = ClipToClipRect(r);
  std::copy_n(r, 4, s.rect);
  // Cell column above, visibility below: cx = 5 with visible = 1 gives 0x50001.
  s.visibleAndCellX = (cx << 16) | visible;
  s.cellY = cy;
  DrawSpriteLit(at.x, at.y, light, fade, 0);
}
