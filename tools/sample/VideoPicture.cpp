/*
 * Paints shapes and text into one RGB565 buffer stored row after row. Discs and polygons are cut
 * into strips one row high and handed to the rectangle fill, which alone clips them, so their
 * corners may lie outside the picture. Text goes through the platform's line drawing, straight
 * into the same buffer. Later shapes cover earlier ones, so scenes have to be painted from back to
 * front.
 */
#include <algorithm>
#include <cmath>

#include "platform/text/TextDraw.h"
#include "platform/video/Bitmap16.h"
#include "tools/sample/VideoScenes.h"

namespace sample::video {

Picture::Picture(int width, int height) : w_(width), h_(height), px_(size_t(width) * height, 0) {}

namespace {
uint16_t Pack(Colour c) { return platform::PackPixel(platform::PixelFormat::Rgb565, c.r, c.g, c.b); }
}  // namespace

void Picture::Rect(int x0, int y0, int x1, int y1, Colour c) {
  x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, w_), y1 = std::min(y1, h_);
  const uint16_t p = Pack(c);
  // A shape wholly left of the picture, say x from -80 to -52, is clipped to x0 = 0 and x1 = -52;
  // taking the larger as the end makes the run empty instead of reversed.
  for (int y = y0; y < y1; ++y) std::fill(px_.begin() + y * w_ + x0, px_.begin() + y * w_ + std::max(x0, x1), p);
}

void Picture::Disc(double cx, double cy, double r, Colour c) {
  for (int y = int(std::floor(cy - r)); y <= int(std::ceil(cy + r)); ++y) {
    const double dy = y + 0.5 - cy;
    // Rows are sampled at their pixel centres. One whose centre lies outside the circle is left
    // out, as the square root below would get a negative number.
    if (dy * dy > r * r) continue;
    const double dx = std::sqrt(r * r - dy * dy);
    Rect(int(std::lround(cx - dx)), y, int(std::lround(cx + dx)), y + 1, c);
  }
}

// For each row the edges crossing its centre line are found and the span between the leftmost and
// rightmost crossing is filled. A concave outline would have its hollows filled too.
void Picture::Polygon(const std::vector<std::pair<double, double>>& pts, Colour c) {
  double top = 1e9, bottom = -1e9;
  for (const auto& p : pts) top = std::min(top, p.second), bottom = std::max(bottom, p.second);
  for (int y = int(std::floor(top)); y <= int(std::ceil(bottom)); ++y) {
    const double sy = y + 0.5;
    double left = 1e9, right = -1e9;
    for (size_t i = 0; i < pts.size(); ++i) {
      const auto& a = pts[i];
      const auto& b = pts[(i + 1) % pts.size()];
      // An edge counts only if its ends lie on different sides of the line. Level edges are
      // thereby skipped, so the division below cannot be by zero.
      if ((a.second <= sy) == (b.second <= sy)) continue;
      const double x = a.first + (sy - a.second) * (b.first - a.first) / (b.second - a.second);
      left = std::min(left, x), right = std::max(right, x);
    }
    // A row without crossings still has left at 1e9 and right at -1e9, and draws nothing.
    if (left < right) Rect(int(std::lround(left)), y, int(std::lround(right)), y + 1, c);
  }
}

void Picture::Title(const platform::Font& font, const std::string& text, int cx, int y, Colour c) {
  const platform::PixelView view{px_.data(), w_, h_, w_, platform::PixelFormat::Rgb565};
  const platform::Size size = platform::MeasureLine(font, text);
  platform::TextStyle style;
  style.textPixel = Pack(c);
  platform::DrawTextLine(view, view.Bounds(), font, {cx - size.width / 2, y}, text, style);
}

Fonts VideoFonts() {
  Fonts f;
  f.title = platform::Font::Create({"Times New Roman", -72, platform::kFontWeightBold, false});
  f.caption = platform::Font::Create({"Arial", -52, platform::kFontWeightBold, false});
  return f;
}

Colour Picture::At(int x, int y) const {
  int r = 0, g = 0, b = 0;
  platform::UnpackPixel(platform::PixelFormat::Rgb565, px_[size_t(y) * w_ + x], r, g, b);
  return {uint8_t(r), uint8_t(g), uint8_t(b)};
}

}  // namespace sample::video
