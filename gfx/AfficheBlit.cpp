// Clipped blits of the current sprite, chosen by clip result and zoom level,
// and the plain sprite draw.
#include <algorithm>
#include <cstring>

#include "gfx/Affiche.h"
#include "gfx/Packing.h"
#include "gfx/PixelRoutines.h"

namespace {
// 255 marks a sprite without a kind and must be left out, since it would otherwise pass the lower
// bound of 116.
bool IsLibraryKind(int kind) { return kind >= CAffiche::kKindLibrary && kind != 255; }
}  // namespace

// The clip margins come from the display buffer's size, not from the target, so the target must be
// at least as wide and as high as the display buffer.
void CAffiche::Blit16(int x, int y, int width, int height, uint16_t* target, int targetWidth, const uint16_t* pixels,
                      const uint8_t* plane, bool planeRaw) {
  if (IsLibraryKind(sprite_.kind)) {
    // Library sprites are drawn from the sprite state; the target, size, pixels and plane passed
    // in are not used.
    PutImageCarado(x, y, 1, 31, 0);
    return;
  }
  // Only run planes come in reduced sizes: the clip test takes the size that
  // is drawn, so its margins are in the reduced picture's pixels.
  const int z = (plane && !planeRaw) ? Z() : 0;
  // At zoom 1 a picture 48 wide is tested as 24 wide. Placed at x = -4 with the clip edge at 0, it
  // gets a left margin of 4 reduced pixels, which are 8 in the source.
  const ClipResult clip = ClipTest(x, y, x + (width >> z), y + (height >> z));
  if (clip.code == 0 || !target || !pixels) return;
  const bool whole = clip.code == 1;
  const ClipMargins& m = clip.margins;
  if (!plane) {
    if (whole)
      Gfx_Blit16(x, y, width, height, targetWidth, target, pixels);
    else
      Gfx_Blit16Clip(x, y, width, height, targetWidth, target, pixels, m);
  } else if (planeRaw) {
    if (whole)
      Gfx_Blit16Alpha(x, y, width, height, targetWidth, target, pixels, plane);
    else
      Gfx_Blit16AlphaClip(x, y, width, height, targetWidth, target, pixels, plane, m);
  } else if (z == 0) {
    if (whole)
      Gfx_Blit16Plane(x, y, width, height, targetWidth, target, pixels, plane);
    else
      Gfx_Blit16PlaneClip(x, y, width, height, targetWidth, target, pixels, plane, m);
  } else if (z == 1) {
    // The reduced routines have no separate version for an uncut picture; the margins are then all
    // zero.
    Gfx_Blit16PlaneHalf(x, y, width, height, targetWidth, target, pixels, plane, m);
  } else {
    Gfx_Blit16PlaneQuarter(x, y, width, height, targetWidth, target, pixels, plane, m);
  }
}

void CAffiche::Blit8(int x, int y, int width, int height, uint16_t* target, int targetWidth, const uint8_t* pixels,
                     const uint16_t* colours, const uint8_t* plane, bool planeRaw) {
  if (IsLibraryKind(sprite_.kind)) {
    PutImageCarado(x, y, 1, 31, 0);
    return;
  }
  // A raw plane has no reduced form, so the picture is tested and drawn at full size whatever the
  // zoom level. Z() stays within 0 to 2, which keeps the table lookups below in range.
  const int z = planeRaw ? 0 : Z();
  const ClipResult clip = ClipTest(x, y, x + (width >> z), y + (height >> z));
  if (clip.code == 0 || !target || !pixels || !colours) return;
  const bool whole = clip.code == 1;
  const ClipMargins& m = clip.margins;
  using Whole = void (*)(int, int, int, int, int, uint16_t*, const uint8_t*, const uint16_t*);
  using Cut = void (*)(int, int, int, int, int, uint16_t*, const uint8_t*, const uint16_t*, const ClipMargins&);
  using WholeP = void (*)(int, int, int, int, int, uint16_t*, const uint8_t*, const uint16_t*, const uint8_t*);
  using CutP =
      void (*)(int, int, int, int, int, uint16_t*, const uint8_t*, const uint16_t*, const uint8_t*, const ClipMargins&);
  if (planeRaw && plane) {
    // A byte per pixel: drawn at full size only (no margins when whole).
    Gfx_Blit8AlphaClip(x, y, width, height, targetWidth, target, pixels, colours, plane, m);
  } else if (!plane) {
    // Without a plane the picture is reduced like the clip test assumed, so a
    // reduced picture never spills past the tested rectangle.
    static constexpr Whole kWhole[3] = {Gfx_Blit8, Gfx_Blit8Half, Gfx_Blit8Quarter};
    static constexpr Cut kCut[3] = {Gfx_Blit8Clip, Gfx_Blit8HalfClip, Gfx_Blit8QuarterClip};
    if (whole)
      kWhole[z](x, y, width, height, targetWidth, target, pixels, colours);
    else
      kCut[z](x, y, width, height, targetWidth, target, pixels, colours, m);
  } else {
    // Indexed by zoom level like the tables without a plane; here the run plane decides which
    // pixels are drawn.
    static constexpr WholeP kWhole[3] = {Gfx_Blit8Plane, Gfx_Blit8PlaneHalf, Gfx_Blit8PlaneQuarter};
    static constexpr CutP kCut[3] = {Gfx_Blit8PlaneClip, Gfx_Blit8PlaneHalfClip, Gfx_Blit8PlaneQuarterClip};
    if (whole)
      kWhole[z](x, y, width, height, targetWidth, target, pixels, colours, plane);
    else
      kCut[z](x, y, width, height, targetWidth, target, pixels, colours, plane, m);
  }
}

void CAffiche::BlitOriented(int x, int y, int width, int height, uint16_t* target, int targetWidth,
                            const uint8_t* pixels, const uint16_t* colours, const uint8_t* plane, int orientation) {
  if (IsLibraryKind(sprite_.kind)) {
    // The orientation is dropped for library sprites, and toDisplay is 0 here where Blit16 and
    // Blit8 pass 1.
    PutImageCarado(x, y, 0, 31, 0);
    return;
  }
  if (orientation == 0) {
    // Leaves planeRaw at its default of false, so a plane given here must be in runs, not a byte
    // per pixel.
    Blit8(x, y, width, height, target, targetWidth, pixels, colours, plane);
    return;
  }
  const int z = Z();
  const ClipResult clip = ClipTest(x, y, x + (width >> z), y + (height >> z));
  // The orientation is checked before it indexes the tables; values outside 1 to 3 draw nothing.
  // The plane is not used from here on.
  if (clip.code == 0 || !target || !pixels || !colours || orientation < 1 || orientation > 3) return;
  using Whole = void (*)(int, int, int, int, int, uint16_t*, const uint8_t*, const uint16_t*);
  using Cut = void (*)(int, int, int, int, int, uint16_t*, const uint8_t*, const uint16_t*, const ClipMargins&);
  // Rows follow orientations 1, 2 and 3, columns the zoom level: orientation 2 at zoom 1 picks
  // Gfx_Blit8TurnHalf.
  static constexpr Whole kWhole[3][3] = {
      {Gfx_Blit8Mirror, Gfx_Blit8MirrorHalf, Gfx_Blit8MirrorQuarter},
      {Gfx_Blit8Turn, Gfx_Blit8TurnHalf, Gfx_Blit8TurnQuarter},
      {Gfx_Blit8Flip, Gfx_Blit8FlipHalf, Gfx_Blit8FlipQuarter},
  };
  static constexpr Cut kCut[3][3] = {
      {Gfx_Blit8MirrorClip, Gfx_Blit8MirrorHalfClip, Gfx_Blit8MirrorQuarterClip},
      {Gfx_Blit8TurnClip, Gfx_Blit8TurnHalfClip, Gfx_Blit8TurnQuarterClip},
      {Gfx_Blit8FlipClip, Gfx_Blit8FlipHalfClip, Gfx_Blit8FlipQuarterClip},
  };
  if (clip.code == 1)
    kWhole[orientation - 1][z](x, y, width, height, targetWidth, target, pixels, colours);
  else
    kCut[orientation - 1][z](x, y, width, height, targetWidth, target, pixels, colours, clip.margins);
}

// Gives the plane for the current zoom level. A raw plane counts even when its size is 0; a null
// result makes the blits draw without a plane.
const uint8_t* CAffiche::CurrentPlane() const {
  const int z = Z();
  return sprite_.planeSize[z] > 0 || sprite_.planeRaw[z] ? sprite_.planes[z] : nullptr;
}

bool CAffiche::CurrentPlaneRaw() const { return sprite_.planeRaw[Z()]; }

bool CAffiche::ExpandPackedInto(uint8_t* out, size_t capacity, int bytesPerPixel) const {
  const uint8_t* source = bytesPerPixel == 1 ? sprite_.data8 : reinterpret_cast<const uint8_t*>(sprite_.pixels16);
  // Negative dimensions count as 0, so they give length 0 and are refused on the next line instead
  // of wrapping to a huge size.
  const size_t length = size_t(std::max(sprite_.width, 0)) * size_t(std::max(sprite_.height, 0)) * bytesPerPixel;
  if (!source || length == 0 || length > capacity || sprite_.dataSize <= 0) return false;
  // Packing is tested as bits, and the LZ bit wins if both are set.
  if (sprite_.packing & 2) {
    const int64_t n = Gfx_UnpackLzChecked(source, size_t(sprite_.dataSize), out, capacity);
    if (n < 0) return false;
    // An LZ stream may end early; the rest of the picture is cleared so that no old bytes of a
    // reused buffer show.
    if (size_t(n) < length) std::memset(out + n, 0, length - size_t(n));
    return true;
  }
  if (sprite_.packing & 8) {
    // The unpacker is told neither the source size nor the buffer's capacity, so the data has to
    // be checked against both lengths before it runs.
    if (!Gfx_CheckRle(source, size_t(sprite_.dataSize), length)) return false;
    Gfx_UnpackRle(source, out, int(length));
    return true;
  }
  // Unpacked data ends here too, so callers must handle packing 0 themselves, as DrawSprite does.
  return false;
}

bool CAffiche::ExpandPacked(std::vector<uint8_t>& out, int bytesPerPixel) const {
  const size_t length = size_t(std::max(sprite_.width, 0)) * size_t(std::max(sprite_.height, 0)) * bytesPerPixel;
  // The extra byte keeps the buffer non-empty even for an empty picture. A 48 x 24 picture at 2
  // bytes per pixel needs 2304 bytes and gets 2305.
  out.assign(length + 1, 0);
  return ExpandPackedInto(out.data(), out.size(), bytesPerPixel);
}

void CAffiche::DrawSprite(int x, int y) {
  // Added before the library branch, so both kinds of sprite are placed by their hot spot.
  x += GetZoomedHotSpotX();
  y += GetZoomedHotSpotY();
  if (IsLibraryKind(sprite_.kind)) {
    PutImageCarado(x, y, 1, 31, 0);
    return;
  }
  const int w = sprite_.width, h = sprite_.height;
  // Indexed pixels with a colour table take precedence over 16-bit pixels when a sprite has both.
  // A sprite with neither draws nothing.
  if (sprite_.colours && sprite_.data8) {
    if (sprite_.packing == 0) {
      Blit8(x, y, w, h, display_.pixels, display_.width, sprite_.data8, sprite_.colours, CurrentPlane(),
            CurrentPlaneRaw());
      return;
    }
    // Packed data is expanded again on every draw and released afterwards. If it cannot be
    // expanded, nothing is drawn.
    std::vector<uint8_t> buffer;
    if (ExpandPacked(buffer, 1))
      Blit8(x, y, w, h, display_.pixels, display_.width, buffer.data(), sprite_.colours, CurrentPlane(),
            CurrentPlaneRaw());
  } else if (sprite_.pixels16) {
    if (sprite_.packing == 0) {
      Blit16(x, y, w, h, display_.pixels, display_.width, sprite_.pixels16, CurrentPlane(), CurrentPlaneRaw());
      return;
    }
    std::vector<uint8_t> buffer;
    if (ExpandPacked(buffer, 2)) {
      std::vector<uint16_t> pixels(size_t(w) * h);
      // The byte count comes from the pixel vector, because the expanded buffer is one byte
      // longer. Copying gives the blit real 16-bit values instead of a cast byte pointer.
      std::memcpy(pixels.data(), buffer.data(), pixels.size() * 2);
      Blit16(x, y, w, h, display_.pixels, display_.width, pixels.data(), CurrentPlane(), CurrentPlaneRaw());
    }
  }
}
