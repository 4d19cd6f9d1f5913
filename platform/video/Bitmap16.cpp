/*
 * Packs, unpacks and converts 16-bit pixels, and allocates the buffers that hold them. A Bitmap16
 * comes from Create and owns its pixels; drawing code works through the views that View and Sub
 * hand out, which point into that memory and must not outlive it.
 */
#include "platform/video/Bitmap16.h"

#include <new>
#include <string>

#include "platform/Log.h"

namespace platform {

uint16_t PackPixel(PixelFormat format, int r, int g, int b) {
  // Channels wrap rather than saturate: 256 becomes 0, so callers must keep them within 0 to 255.
  r &= 0xFF, g &= 0xFF, b &= 0xFF;
  if (format == PixelFormat::Rgb565) return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
  return static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}

void UnpackPixel(PixelFormat format, uint16_t p, int& r, int& g, int& b) {
  int r5, g6, b5;
  if (format == PixelFormat::Rgb565) {
    r5 = (p >> 11) & 31, g6 = (p >> 5) & 63, b5 = p & 31;
    g = (g6 << 2) | (g6 >> 4);
  } else {
    r5 = (p >> 10) & 31, b5 = p & 31;
    int g5 = (p >> 5) & 31;
    g = (g5 << 3) | (g5 >> 2);
  }
  // Copying the top bits down makes full intensity come out full: 31 gives 248 | 7 = 255, where a
  // plain shift would stop at 248.
  r = (r5 << 3) | (r5 >> 2);
  b = (b5 << 3) | (b5 >> 2);
}

uint16_t ConvertPixel(PixelFormat from, PixelFormat to, uint16_t p) {
  if (from == to) return p;
  if (from == PixelFormat::Rgb565)  // drop the green's lowest bit
    return static_cast<uint16_t>(((p >> 1) & 0x7FE0) | (p & 0x1F));
  // 5-5-5 to 5-6-5: widen green, copying its top bit down
  uint16_t g5 = (p >> 5) & 31;
  // Green 16 becomes 33, and 31 becomes 63, so black and white survive exactly.
  return static_cast<uint16_t>(((p & 0x7C00) << 1) | (((g5 << 1) | (g5 >> 4)) << 5) | (p & 0x1F));
}

PixelView PixelView::Sub(const Rect& r) const {
  Rect c = r.Intersect(Bounds());
  if (IsEmpty() || c.IsEmpty()) return PixelView{nullptr, 0, 0, pitch, format};
  // The pitch stays that of the parent, since stepping down a row still crosses the parent's full
  // row.
  return PixelView{Row(c.top) + c.left, c.Width(), c.Height(), pitch, format};
}

std::unique_ptr<Bitmap16> Bitmap16::Create(int width, int height, PixelFormat format) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    LogError("bitmap creation failed: bad size " + std::to_string(width) + "x" + std::to_string(height));
    return nullptr;
  }
  std::unique_ptr<Bitmap16> bitmap(new (std::nothrow) Bitmap16);
  if (!bitmap) {
    LogError("bitmap creation failed: out of memory");
    return nullptr;
  }
  // The nothrow above covers only the object; the vector reports a lack of memory by throwing,
  // which is turned into the same null result here.
  try {
    bitmap->pixels_.assign(static_cast<size_t>(width) * height, 0);
  } catch (const std::bad_alloc&) {
    LogError("bitmap creation failed: out of memory for " + std::to_string(width) + "x" + std::to_string(height));
    return nullptr;
  }
  bitmap->width_ = width;
  bitmap->height_ = height;
  bitmap->format_ = format;
  return bitmap;
}

// A const bitmap still gives a writable view, so const here does not protect the pixels.
PixelView Bitmap16::View() const {
  return PixelView{const_cast<uint16_t*>(pixels_.data()), width_, height_, width_, format_};
}

void Bitmap16::Fill(uint16_t pixel) { std::fill(pixels_.begin(), pixels_.end(), pixel); }

}  // namespace platform
