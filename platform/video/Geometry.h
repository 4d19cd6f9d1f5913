#pragma once
// Small value types for positions and areas on the screen and in bitmaps.
// Rectangles exclude their right and bottom edges.

#include <algorithm>

namespace platform {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  static constexpr Rect FromSize(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }
  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
  constexpr bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  constexpr Point TopLeft() const { return {left, top}; }
  constexpr Rect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  constexpr Rect Intersect(const Rect& o) const {
    Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    return r.IsEmpty() ? Rect{} : r;
  }
  constexpr bool Intersects(const Rect& o) const { return !Intersect(o).IsEmpty(); }
  // The bounding box; an empty rectangle adds nothing.
  constexpr Rect Union(const Rect& o) const {
    if (IsEmpty()) return o;
    if (o.IsEmpty()) return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
  }
  constexpr bool ContainsRect(const Rect& o) const {
    return o.IsEmpty() || (o.left >= left && o.top >= top && o.right <= right && o.bottom <= bottom);
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Displacements and offsets: a Point plus or minus a Point is a point moved
// by a displacement; a Rect plus a Point is the rectangle moved by it.
constexpr Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
constexpr Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
constexpr Point& operator+=(Point& a, Point b) { return a = a + b; }
constexpr Point& operator-=(Point& a, Point b) { return a = a - b; }
constexpr Rect operator+(const Rect& r, Point d) { return r.Offset(d.x, d.y); }
constexpr Rect operator-(const Rect& r, Point d) { return r.Offset(-d.x, -d.y); }
// The rectangle of a size placed at a point, and a rectangle's size.
constexpr Rect RectAt(Point p, Size s) { return Rect::FromSize(p.x, p.y, s.width, s.height); }
constexpr Size SizeOf(const Rect& r) { return {r.Width(), r.Height()}; }
// Intersection.
constexpr Rect operator&(const Rect& a, const Rect& b) { return a.Intersect(b); }

}  // namespace platform
