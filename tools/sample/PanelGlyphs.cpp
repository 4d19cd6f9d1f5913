/*
 * Draws small pictograms from straight strokes, filled polygons and discs whose coordinates lie in
 * a unit box, with v growing downwards. Icon makes a canvas, picks the square box centred in it
 * and calls Draw, which sets up one pen for that box and runs the strokes of the chosen glyph.
 * Shapes used by several glyphs or built from computed points are small functions taking the pen.
 * The pen maps unit coordinates to pixels and chooses between two colours, ink and shade. Within a
 * glyph the order of strokes matters, as details are drawn after the areas they lie on.
 */
#include "tools/sample/PanelGlyphs.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace sample::glyph {

namespace {

using art::Canvas;
using art::Rgb;
using Points = std::vector<std::pair<double, double>>;

// Strokes in a unit box, scaled into the glyph's box.
class Pen {
 public:
  Pen(Canvas& c, double x, double y, double size, Rgb ink, Rgb shade)
      : c_(c), x_(x), y_(y), s_(size), ink_(ink), shade_(shade) {}

  // The width is a fraction of the box, with a floor of one pixel so that thin strokes survive in
  // small icons. In a box of 10 a width of 0.04 would be 0.4 pixel and is raised to 1.
  void Line(double u0, double v0, double u1, double v1, double width = 0.1) {
    c_.Line(X(u0), Y(v0), X(u1), Y(v1), std::max(1.0, width * s_), ink_);
  }
  // Takes the points by value because it overwrites them with pixel positions. Solid means the
  // shade colour; false gives ink.
  void Poly(Points pts, bool solid = true) {
    for (auto& p : pts) p = {X(p.first), Y(p.second)};
    c_.Polygon(pts, solid ? shade_ : ink_);
  }
  void InkPoly(Points pts) { Poly(std::move(pts), false); }
  // The radius has a floor of 0.8 pixel: 0.05 in a box of 10 would give 0.5.
  void Dot(double u, double v, double r, bool solid = false) {
    c_.Ellipse(X(u), Y(v), std::max(0.8, r * s_), std::max(0.8, r * s_), solid ? shade_ : ink_);
  }
  void Ring(double u, double v, double r, double width = 0.1) {
    // The circle is closed by 20 chords, each going through Line and so keeping its minimum width.
    const int n = 20;
    for (int k = 0; k < n; ++k) {
      const double a0 = 2 * M_PI * k / n, a1 = 2 * M_PI * (k + 1) / n;
      Line(u + r * std::cos(a0), v + r * std::sin(a0), u + r * std::cos(a1), v + r * std::sin(a1), width);
    }
  }
  // A right-pointing arrow head at (u, v) of the given size.
  void Head(double u, double v, double size, double du, double dv) {
    // The direction turned by a quarter gives the base of the head, so (du, dv) must have length 1
    // or the head is stretched. For direction (1, 0) and size 0.18 the tip lies 0.18 ahead of (u,
    // v) and the base corners 0.144 to either side.
    const double nu = -dv, nv = du;
    InkPoly({{u + du * size, v + dv * size},
             {u + nu * size * 0.8, v + nv * size * 0.8},
             {u - nu * size * 0.8, v - nv * size * 0.8}});
  }
  void Arrow(double u0, double v0, double u1, double v1) {
    // The two ends must differ, since their distance is the divisor.
    const double len = std::hypot(u1 - u0, v1 - v0), du = (u1 - u0) / len, dv = (v1 - v0) / len;
    // The shaft stops 0.12 short of the end while the head starts 0.15 short, so they overlap by
    // 0.03 and leave no gap. The tip lands 0.03 past the given end; allow for that near the edge
    // of the box.
    Line(u0, v0, u1 - du * 0.12, v1 - dv * 0.12, 0.1);
    Head(u1 - du * 0.15, v1 - dv * 0.15, 0.18, du, dv);
  }

 private:
  // Scaling by size - 1 puts u = 1 on the last pixel of the box: with x = 1 and size 15 the range
  // is 1 to 15. Nothing here clips to the box.
  double X(double u) const { return x_ + u * (s_ - 1); }
  double Y(double v) const { return y_ + v * (s_ - 1); }
  // Held by reference, so the canvas must outlive the pen.
  Canvas& c_;
  double x_, y_, s_;
  Rgb ink_, shade_;
};

void House(Pen& p) {
  p.Poly({{0.2, 0.5}, {0.8, 0.5}, {0.8, 0.9}, {0.2, 0.9}});
  // The roof reaches down to 0.52, just below the top of the wall at 0.5, so no seam shows between
  // them.
  p.InkPoly({{0.5, 0.15}, {0.92, 0.52}, {0.08, 0.52}});
  p.Line(0.45, 0.9, 0.45, 0.68, 0.12);
}

void Sword(Pen& p, double u0, double v0, double u1, double v1) {
  p.Line(u0, v0, u1, v1, 0.1);
  // The guard crosses the blade at a quarter of its length from (u0, v0), the hilt end. Its arms
  // are the blade vector turned by a quarter and scaled by 0.25, so it stays square to the blade
  // at any angle.
  const double du = u1 - u0, dv = v1 - v0, gu = u0 + du * 0.25, gv = v0 + dv * 0.25;
  p.Line(gu - dv * 0.25, gv + du * 0.25, gu + dv * 0.25, gv - du * 0.25, 0.1);
}

void Bow(Pen& p) {
  const int n = 10;
  for (int k = 0; k < n; ++k) {
    // The limb is the right half of an ellipse around (0.3, 0.5), from -90 to 90 degrees. Its ends
    // fall at v = 0.08 and 0.92, where the string is tied.
    const double a0 = -M_PI / 2 + M_PI * k / n, a1 = -M_PI / 2 + M_PI * (k + 1) / n;
    p.Line(0.3 + 0.4 * std::cos(a0), 0.5 + 0.42 * std::sin(a0), 0.3 + 0.4 * std::cos(a1), 0.5 + 0.42 * std::sin(a1),
           0.09);
  }
  p.Line(0.3, 0.08, 0.3, 0.92, 0.04);
  p.Arrow(0.1, 0.5, 0.95, 0.5);
}

void Star(Pen& p, double u, double v, double r) {
  for (int k = 0; k < 5; ++k) {
    // Starting at -90 degrees puts the first tip at the top. Each step fills the gap between tips
    // a and b with two triangles that share the centre and a notch at 0.4 of the radius, halfway
    // between them.
    const double a = -M_PI / 2 + 2 * M_PI * k / 5, b = a + 2 * M_PI / 5;
    p.InkPoly({{u, v},
               {u + r * std::cos(a), v + r * std::sin(a)},
               {u + 0.4 * r * std::cos((a + b) / 2), v + 0.4 * r * std::sin((a + b) / 2)}});
    p.InkPoly({{u, v},
               {u + 0.4 * r * std::cos((a + b) / 2), v + 0.4 * r * std::sin((a + b) / 2)},
               {u + r * std::cos(b), v + r * std::sin(b)}});
  }
}

void Shield(Pen& p, double u, double v, double w, double h) {
  // The sides run straight for 55 percent of the height, then taper to a point at the middle of
  // the width.
  p.Poly({{u, v}, {u + w, v}, {u + w, v + h * 0.55}, {u + w / 2, v + h}, {u, v + h * 0.55}});
  p.Line(u + w / 2, v + 0.08, u + w / 2, v + h - 0.1, 0.07);
}

void Hammer(Pen& p) {
  p.Line(0.25, 0.85, 0.62, 0.38, 0.12);
  p.InkPoly({{0.45, 0.22}, {0.7, 0.05}, {0.95, 0.38}, {0.7, 0.55}});
}

}  // namespace

void Draw(Canvas& c, Glyph g, double x, double y, double size, Rgb ink, Rgb shade) {
  Pen p(c, x, y, size, ink, shade);
  // Without a default case, a value outside the enumeration draws nothing. A new glyph needs its
  // own case here.
  switch (g) {
    case Glyph::Move:
      p.Arrow(0.1, 0.8, 0.9, 0.2);
      break;
    case Glyph::Stop:
      p.InkPoly({{0.35, 0.08},
                 {0.65, 0.08},
                 {0.92, 0.35},
                 {0.92, 0.65},
                 {0.65, 0.92},
                 {0.35, 0.92},
                 {0.08, 0.65},
                 {0.08, 0.35}});
      p.Poly({{0.22, 0.42}, {0.78, 0.42}, {0.78, 0.58}, {0.22, 0.58}});
      break;
    case Glyph::WorkIn:
      House(p);
      p.Arrow(0.0, 0.75, 0.42, 0.75);
      break;
    case Glyph::Build:
    case Glyph::Civil:
      House(p);
      break;
    case Glyph::Hunt:
      p.Line(0.1, 0.9, 0.85, 0.15, 0.08);
      p.InkPoly({{0.95, 0.05}, {0.7, 0.16}, {0.84, 0.3}});
      p.Dot(0.3, 0.35, 0.12, true);
      break;
    case Glyph::Fish:
      p.Poly({{0.1, 0.5}, {0.45, 0.25}, {0.75, 0.5}, {0.45, 0.75}});
      p.InkPoly({{0.7, 0.5}, {0.95, 0.28}, {0.95, 0.72}});
      p.Dot(0.28, 0.46, 0.05);
      break;
    case Glyph::WorkOut:
      p.Line(0.2, 0.9, 0.6, 0.3, 0.1);
      p.Line(0.3, 0.15, 0.85, 0.45, 0.12);
      break;
    case Glyph::Repair:
      Hammer(p);
      p.Poly({{0.05, 0.7}, {0.55, 0.7}, {0.55, 0.82}, {0.05, 0.82}});
      break;
    case Glyph::Submit:
      p.Line(0.2, 0.1, 0.2, 0.95, 0.08);
      p.Poly({{0.24, 0.12}, {0.85, 0.25}, {0.24, 0.45}});
      break;
    case Glyph::Attack:
    case Glyph::Melee:
      Sword(p, 0.15, 0.85, 0.88, 0.12);
      // Attack adds a mirrored second sword, giving crossed blades; Melee keeps the single one.
      if (g == Glyph::Attack) Sword(p, 0.85, 0.85, 0.12, 0.12);
      break;
    case Glyph::Sell:
      p.Dot(0.5, 0.5, 0.38, true);
      p.Ring(0.5, 0.5, 0.38, 0.08);
      p.Line(0.5, 0.28, 0.5, 0.72, 0.1);
      break;
    case Glyph::Carry:
      p.Poly({{0.25, 0.35}, {0.75, 0.35}, {0.88, 0.9}, {0.12, 0.9}});
      p.Line(0.38, 0.35, 0.5, 0.15, 0.08);
      p.Line(0.62, 0.35, 0.5, 0.15, 0.08);
      break;
    case Glyph::Keep:
      p.Poly({{0.25, 0.3}, {0.75, 0.3}, {0.75, 0.92}, {0.25, 0.92}});
      // Three merlons, each 0.1 wide; the last ends at 0.75, flush with the tower's right side.
      for (double u : {0.25, 0.45, 0.65}) p.InkPoly({{u, 0.12}, {u + 0.1, 0.12}, {u + 0.1, 0.3}, {u, 0.3}});
      break;
    case Glyph::Dissolve:
      p.Dot(0.5, 0.5, 0.1, true);
      // The limit lies just below a full turn (about 6.283), so rounding cannot add a fifth arrow
      // over the first.
      for (double a = 0; a < 6.2; a += M_PI / 2)
        p.Arrow(0.5 + 0.15 * std::cos(a), 0.5 + 0.15 * std::sin(a), 0.5 + 0.45 * std::cos(a), 0.5 + 0.45 * std::sin(a));
      break;
    case Glyph::Join:
      p.Dot(0.75, 0.5, 0.14, true);
      p.Arrow(0.05, 0.15, 0.55, 0.45);
      p.Arrow(0.05, 0.85, 0.55, 0.55);
      break;
    case Glyph::Split:
      p.Dot(0.2, 0.5, 0.14, true);
      p.Arrow(0.4, 0.45, 0.95, 0.15);
      p.Arrow(0.4, 0.55, 0.95, 0.85);
      break;
    case Glyph::Sort:
      // The bars share their left end and grow by 0.25 each: 0.25, 0.5 and 0.75 long.
      for (int k = 0; k < 3; ++k) p.Line(0.1, 0.25 + 0.25 * k, 0.35 + 0.25 * k, 0.25 + 0.25 * k, 0.12);
      p.Arrow(0.82, 0.1, 0.82, 0.92);
      break;
    case Glyph::Choose:
      p.Line(0.12, 0.55, 0.4, 0.85, 0.14);
      p.Line(0.4, 0.85, 0.9, 0.15, 0.14);
      break;
    case Glyph::Land:
      p.Line(0.5, 0.15, 0.5, 0.85, 0.1);
      p.Line(0.3, 0.3, 0.7, 0.3, 0.1);
      p.Ring(0.5, 0.1, 0.08, 0.07);
      p.Line(0.15, 0.62, 0.5, 0.88, 0.1);
      p.Line(0.85, 0.62, 0.5, 0.88, 0.1);
      break;
    case Glyph::Ranged:
      Bow(p);
      break;
    case Glyph::Magic:
      Star(p, 0.5, 0.52, 0.46);
      break;
    case Glyph::Menu:
      for (int k = 0; k < 3; ++k) p.Line(0.12, 0.22 + 0.28 * k, 0.88, 0.22 + 0.28 * k, 0.14);
      break;
    case Glyph::Chat:
      p.Poly({{0.08, 0.12}, {0.92, 0.12}, {0.92, 0.66}, {0.45, 0.66}, {0.2, 0.92}, {0.25, 0.66}, {0.08, 0.66}});
      for (int k = 0; k < 3; ++k) p.Dot(0.28 + 0.22 * k, 0.39, 0.06);
      break;
    case Glyph::Clan:
      Shield(p, 0.15, 0.08, 0.7, 0.86);
      break;
    case Glyph::Clans:
      Shield(p, 0.02, 0.2, 0.5, 0.72);
      Shield(p, 0.48, 0.08, 0.5, 0.72);
      break;
    case Glyph::Hammer:
      Hammer(p);
      break;
    case Glyph::Armour:
      Shield(p, 0.15, 0.05, 0.7, 0.9);
      break;
    case Glyph::AntiMagic:
      Star(p, 0.5, 0.5, 0.42);
      p.Line(0.1, 0.9, 0.9, 0.1, 0.14);
      break;
    case Glyph::Sun:
      p.Dot(0.5, 0.5, 0.24, true);
      for (int k = 0; k < 8; ++k) {
        const double a = M_PI * k / 4;
        p.Line(0.5 + 0.32 * std::cos(a), 0.5 + 0.32 * std::sin(a), 0.5 + 0.46 * std::cos(a), 0.5 + 0.46 * std::sin(a),
               0.07);
      }
      break;
    case Glyph::Snow:
      for (int k = 0; k < 3; ++k) {
        const double a = M_PI * k / 3;
        p.Line(0.5 - 0.42 * std::cos(a), 0.5 - 0.42 * std::sin(a), 0.5 + 0.42 * std::cos(a), 0.5 + 0.42 * std::sin(a),
               0.08);
      }
      p.Dot(0.5, 0.5, 0.1, true);
      break;
    case Glyph::Previous:
      p.InkPoly({{0.15, 0.5}, {0.6, 0.12}, {0.6, 0.88}});
      // Passing false paints the shaft in ink like the head, and it runs 0.05 into the head so
      // that the two join.
      p.Poly({{0.55, 0.38}, {0.88, 0.38}, {0.88, 0.62}, {0.55, 0.62}}, false);
      break;
    case Glyph::Next:
      p.InkPoly({{0.85, 0.5}, {0.4, 0.12}, {0.4, 0.88}});
      p.Poly({{0.12, 0.38}, {0.45, 0.38}, {0.45, 0.62}, {0.12, 0.62}}, false);
      break;
    case Glyph::Abort:
      p.Line(0.15, 0.15, 0.85, 0.85, 0.18);
      p.Line(0.85, 0.15, 0.15, 0.85, 0.18);
      break;
  }
}

Canvas Icon(Glyph g, int w, int h, Rgb ink, Rgb shade) {
  Canvas c(w, h);
  // Leaves a pixel free on each side of the shorter dimension. A 24 x 17 picture gets a box of 15
  // at (4.5, 1).
  const double size = std::min(w, h) - 2;
  Draw(c, g, (w - size) / 2, (h - size) / 2, size, ink, shade);
  // Must follow Draw, as the outline goes around what is already on the canvas.
  c.Outline({16, 16, 16});
  return c;
}

}  // namespace sample::glyph
