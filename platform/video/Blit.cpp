/*
 * Moves 16-bit pixels between views, one row at a time. The short CopyPixels passes the whole
 * target as the clip to the long one, which cuts the source rectangle first, then the landing
 * area, and works back to the first source pixel to read. StretchPixels hands equal sizes to that
 * copy and otherwise picks one source pixel for each target pixel.
 */
#include "platform/video/Blit.h"

#include <cstring>

namespace platform {

void CopyPixels(const PixelView& dst, Point at, const PixelView& src, const Rect& srcRect) {
  CopyPixels(dst, at, src, srcRect, dst.Bounds());
}

void CopyPixels(const PixelView& dst, Point at, const PixelView& src, const Rect& srcRect, const Rect& clip) {
  if (dst.IsEmpty() || src.IsEmpty()) return;
  Rect s = srcRect.Intersect(src.Bounds());
  if (s.IsEmpty()) return;
  // Where the readable source lands, then cut by the target and the clip.
  Point to{at.x + (s.left - srcRect.left), at.y + (s.top - srcRect.top)};
  Rect d = Rect::FromSize(to.x, to.y, s.Width(), s.Height()).Intersect(dst.Bounds()).Intersect(clip);
  if (d.IsEmpty()) return;
  // What the cut took off the left or top must be skipped in the source too: with at.x = -3 and a
  // source starting at 0, to.x is -3, d.left is 0 and reading starts at sx = 3.
  int sx = s.left + (d.left - to.x);
  int sy = s.top + (d.top - to.y);
  int w = d.Width();
  for (int y = 0; y < d.Height(); ++y) {
    const uint16_t* from = src.Row(sy + y) + sx;
    uint16_t* into = dst.Row(d.top + y) + d.left;
    if (src.format == dst.format) {
      std::memmove(into, from, static_cast<size_t>(w) * 2);
    } else {
      for (int x = 0; x < w; ++x) into[x] = ConvertPixel(src.format, dst.format, from[x]);
    }
  }
}

void StretchPixels(const PixelView& dst, const Rect& dstRect, const PixelView& src, const Rect& srcRect,
                   const Rect& clip) {
  if (dst.IsEmpty() || src.IsEmpty() || dstRect.IsEmpty() || srcRect.IsEmpty()) return;
  if (dstRect.Width() == srcRect.Width() && dstRect.Height() == srcRect.Height()) {
    CopyPixels(dst, dstRect.TopLeft(), src, srcRect, clip.Intersect(dstRect));
    return;
  }
  Rect d = dstRect.Intersect(dst.Bounds()).Intersect(clip);
  if (d.IsEmpty()) return;
  const int64_t dw = dstRect.Width(), dh = dstRect.Height();
  const int64_t sw = srcRect.Width(), sh = srcRect.Height();
  for (int y = d.top; y < d.bottom; ++y) {
    // Sample at the centre of each target pixel.
    int sy = srcRect.top + static_cast<int>(((2 * (y - dstRect.top) + 1) * sh) / (2 * dh));
    // srcRect is not cut beforehand, since that would change the scale; target pixels whose sample
    // falls outside the source keep their old value.
    if (sy < 0 || sy >= src.height) continue;
    const uint16_t* from = src.Row(sy);
    uint16_t* into = dst.Row(y);
    for (int x = d.left; x < d.right; ++x) {
      // Measured from the uncut dstRect, so a clip does not shift the picture. Two source pixels
      // over four give 2/8, 6/8, 10/8 and 14/8, which is 0, 0, 1, 1.
      int sx = srcRect.left + static_cast<int>(((2 * (x - dstRect.left) + 1) * sw) / (2 * dw));
      if (sx < 0 || sx >= src.width) continue;
      into[x] = ConvertPixel(src.format, dst.format, from[sx]);
    }
  }
}

void FillPixels(const PixelView& dst, const Rect& r, uint16_t pixel) {
  if (dst.IsEmpty()) return;
  Rect d = r.Intersect(dst.Bounds());
  for (int y = d.top; y < d.bottom; ++y) std::fill(dst.Row(y) + d.left, dst.Row(y) + d.right, pixel);
}

}  // namespace platform
