#pragma once
// 16-bit pixel buffers (5-6-5 or 5-5-5) and views onto them. Windows colour
// values (0x00BBGGRR) are packed into the buffer's format at the edge.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/video/Geometry.h"

namespace platform {

enum class PixelFormat : uint8_t { Rgb565, Rgb555 };

// A Windows colour value: red in the low byte, then green, then blue.
using ColorRef = uint32_t;
constexpr ColorRef Rgb(int r, int g, int b) {
  return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(ColorRef c) { return c & 0xFF; }
constexpr int GreenOf(ColorRef c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(ColorRef c) { return (c >> 16) & 0xFF; }

uint16_t PackPixel(PixelFormat format, int r, int g, int b);
inline uint16_t PackColor(PixelFormat format, ColorRef c) { return PackPixel(format, RedOf(c), GreenOf(c), BlueOf(c)); }
// Expands to 8 bits per channel, replicating the top bits into the bottom ones.
void UnpackPixel(PixelFormat format, uint16_t pixel, int& r, int& g, int& b);
uint16_t ConvertPixel(PixelFormat from, PixelFormat to, uint16_t pixel);

// A non-owning view: `pitch` is in pixels. A view with no pixels is empty and
// every drawing operation on it does nothing.
struct PixelView {
  uint16_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
  PixelFormat format = PixelFormat::Rgb565;

  bool IsEmpty() const { return pixels == nullptr || width <= 0 || height <= 0; }
  Rect Bounds() const { return {0, 0, width, height}; }
  uint16_t* Row(int y) const { return pixels + static_cast<ptrdiff_t>(y) * pitch; }
  // The part of this view inside `r` (cut to the view).
  PixelView Sub(const Rect& r) const;
};

class Bitmap16 {
 public:
  // Largest side accepted; larger requests are refused like failed allocations.
  static constexpr int kMaxSide = 8192;

  // Null (and a logged error) when the size is not positive, too large, or
  // the memory cannot be had: callers must stop rather than draw.
  [[nodiscard]] static std::unique_ptr<Bitmap16> Create(int width, int height, PixelFormat format);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Pitch() const { return width_; }
  PixelFormat Format() const { return format_; }
  uint16_t* Pixels() { return pixels_.data(); }
  const uint16_t* Pixels() const { return pixels_.data(); }
  uint16_t* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
  const uint16_t* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
  uint16_t At(int x, int y) const { return Row(y)[x]; }
  PixelView View() const;
  void Fill(uint16_t pixel);

 private:
  Bitmap16() = default;
  int width_ = 0;
  int height_ = 0;
  PixelFormat format_ = PixelFormat::Rgb565;
  std::vector<uint16_t> pixels_;
};

}  // namespace platform
