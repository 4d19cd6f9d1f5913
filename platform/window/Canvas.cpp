/*
 * Draws into a 16-bit pixel view through an origin and a clip, both set up by the constructor.
 * Drawing calls take canvas coordinates, shift them and clip_ by origin_ on the way to the blit
 * and text routines, and then report the area to Touch. That cuts the area to the clip and grows a
 * single bounding rectangle, which TakeTouched hands over and resets. Without a font, text calls
 * draw nothing and measure as zero.
 */
#include "platform/window/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/video/Blit.h"

namespace platform {

Canvas::Canvas(const PixelView& target, Point origin, const Rect& clip) : target_(target), origin_(origin) {
  // The target's bounds are moved into canvas coordinates before the cut. With origin (10, 20) and
  // a 100x50 target they run from (-10, -20) to (90, 30), so a clip of (0, 0)-(200, 200) leaves
  // (0, 0)-(90, 30).
  limit_ = clip.Intersect(target.Bounds().Offset(-origin.x, -origin.y));
  clip_ = limit_;
}

// Cut to limit_, not to the current clip, so a later call may widen the clip again; calls do not
// nest.
void Canvas::SetClip(const Rect& r) { clip_ = r.Intersect(limit_); }

std::shared_ptr<Font> Canvas::SelectFont(std::shared_ptr<Font> font) {
  // After the swap the by-value parameter holds the former font, which the caller can select again
  // later.
  std::swap(font, font_);
  return font;
}

ColorRef Canvas::SetTextColor(ColorRef c) { return std::exchange(textColor_, c); }
ColorRef Canvas::SetBackColor(ColorRef c) { return std::exchange(backColor_, c); }
BackMode Canvas::SetBackMode(BackMode m) { return std::exchange(backMode_, m); }

void Canvas::CopyFrom(Point at, const PixelView& src, const Rect& srcRect) {
  if (IsEmpty()) return;
  Rect d = Rect::FromSize(at.x, at.y, srcRect.Width(), srcRect.Height());
  CopyPixels(target_, {at.x + origin_.x, at.y + origin_.y}, src, srcRect, clip_.Offset(origin_.x, origin_.y));
  Touch(d);
}

void Canvas::StretchFrom(const Rect& dst, const PixelView& src, const Rect& srcRect) {
  if (IsEmpty()) return;
  StretchPixels(target_, dst.Offset(origin_.x, origin_.y), src, srcRect, clip_.Offset(origin_.x, origin_.y));
  Touch(dst);
}

void Canvas::CopyTo(const PixelView& dst, Point at, const Rect& srcRect) const {
  if (IsEmpty()) return;
  // Reading is bounded by limit_, so a clip narrowed by SetClip does not crop it, though an empty
  // clip has already returned above.
  Rect s = srcRect.Intersect(limit_);
  if (s.IsEmpty()) return;
  // What was cut off at the left and top moves the destination by as much: srcRect.left -5 cut to
  // 0 writes from at.x + 5.
  CopyPixels(dst, {at.x + (s.left - srcRect.left), at.y + (s.top - srcRect.top)}, target_,
             s.Offset(origin_.x, origin_.y));
}

void Canvas::Fill(const Rect& r, ColorRef c) { FillPixel(r, PackColor(target_.format, c)); }

void Canvas::FillPixel(const Rect& r, uint16_t pixel) {
  if (IsEmpty()) return;
  Rect d = r.Intersect(clip_);
  FillPixels(target_, d.Offset(origin_.x, origin_.y), pixel);
  Touch(d);
}

namespace {

// Cuts the segment to `r` (Liang-Barsky); false when nothing is left.
bool ClipSegment(Point& a, Point& b, const Rect& r) {
  double t0 = 0, t1 = 1;
  const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
  // A point at t lies inside edge i while t * p[i] <= q[i]. Right and bottom are exclusive, hence
  // the - 1. For (-10, 0) to (10, 0) and columns 0 to 4, the left edge gives t0 = 10/20 and the
  // right edge t1 = 14/20, so the ends become x = 0 and x = 4.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {static_cast<double>(a.x) - r.left, static_cast<double>(r.right - 1) - a.x,
                       static_cast<double>(a.y) - r.top, static_cast<double>(r.bottom - 1) - a.y};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this edge: wholly outside it or not limited by it, and dividing by p[i] must be
    // avoided.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  Point na{static_cast<int>(std::lround(a.x + t0 * dx)), static_cast<int>(std::lround(a.y + t0 * dy))};
  Point nb{static_cast<int>(std::lround(a.x + t1 * dx)), static_cast<int>(std::lround(a.y + t1 * dy))};
  a = na, b = nb;
  return true;
}

}  // namespace

void Canvas::Line(Point a, Point b, ColorRef c) {
  if (IsEmpty()) return;
  // Short lines are stepped whole so their pixels do not depend on the clip;
  // very long ones (from bad data) are cut first so the walk stays short.
  const int64_t span =
      std::max(std::llabs(static_cast<int64_t>(b.x) - a.x), std::llabs(static_cast<int64_t>(b.y) - a.y));
  if (span > 4 * Bitmap16::kMaxSide && !ClipSegment(a, b, clip_)) return;
  const uint16_t pixel = PackColor(target_.format, c);
  int dx = std::abs(b.x - a.x), sx = a.x < b.x ? 1 : -1;
  int dy = -std::abs(b.y - a.y), sy = a.y < b.y ? 1 : -1;
  // Bresenham's walk with one error term for both axes. From (0, 0) to (3, 1) err starts at 3 - 1
  // = 2 and the pixels are (0, 0), (1, 0), (2, 1), (3, 1). e2 is taken once per step so that both
  // tests see the same error and a step can be diagonal.
  int err = dx + dy;
  Point p = a;
  while (true) {
    if (clip_.Contains(p)) target_.Row(p.y + origin_.y)[p.x + origin_.x] = pixel;
    if (p == b) break;
    int e2 = 2 * err;
    if (e2 >= dy) err += dy, p.x += sx;
    if (e2 <= dx) err += dx, p.y += sy;
  }
  Touch({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1});
}

TextStyle Canvas::Style() const {
  return TextStyle{PackColor(target_.format, textColor_), backMode_ == BackMode::Opaque,
                   PackColor(target_.format, backColor_)};
}

void Canvas::TextOut(Point at, std::string_view text) {
  if (IsEmpty() || !font_) return;
  DrawTextLine(target_, clip_.Offset(origin_.x, origin_.y), *font_, {at.x + origin_.x, at.y + origin_.y}, text,
               Style());
  // Italic and overhanging glyphs may reach a little past the advance.
  Touch(Rect::FromSize(at.x - font_->Height(), at.y, font_->TextWidth(text) + 2 * font_->Height(), font_->Height()));
}

int Canvas::DrawText(std::string_view text, Rect& rect, uint32_t format) {
  if (!font_) return 0;
  // Measuring needs no target, so it comes before the IsEmpty test and touches nothing; only here
  // is the caller's rect itself passed on.
  if (format & dt::kCalcRect) return DrawTextBox(PixelView{}, {}, *font_, text, rect, format, Style());
  if (IsEmpty()) return 0;
  Rect placed = rect.Offset(origin_.x, origin_.y);
  int height = DrawTextBox(target_, clip_.Offset(origin_.x, origin_.y), *font_, text, placed, format, Style());
  // Unclipped text may run outside rect, so the whole clip counts as touched.
  Rect area = (format & dt::kNoClip) ? clip_ : rect;
  Touch(area);
  return height;
}

Size Canvas::TextExtent(std::string_view text) const {
  if (!font_) return {};
  return MeasureLine(*font_, text);
}

Rect Canvas::TakeTouched() { return std::exchange(touched_, Rect{}); }

}  // namespace platform
