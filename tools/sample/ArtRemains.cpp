/*
 * Draws what lies about after a fight: bodies and carcasses chosen by type id, and floating debris
 * chosen by piece number. Both drawings work in full-size pixels times a zoom factor, paint from
 * the water or body upwards, outline last, and return the canvas with the negated ground point as
 * its offset.
 */
#include "tools/sample/ArtRemains.h"

#include <algorithm>
#include <cmath>

#include "tools/sample/SampleCatalog.h"

namespace sample::art {
namespace {

const Rgb kDark{30, 24, 20}, kWater{60, 104, 146}, kFoam{214, 230, 240}, kSkin{200, 170, 140};
const Rgb kCloth{96, 84, 70}, kHide{120, 86, 56}, kBone{226, 218, 196}, kScale{58, 110, 96};
const Rgb kPlank{128, 88, 48}, kBarrel{104, 70, 38}, kHoop{70, 70, 76}, kShield{150, 40, 30};

// Gives 1, 0.5 and 0.25 for zoom 0, 1 and 2. The zoom must not be negative, because the shift
// would be undefined; the sprite code clamps it to 0..2 before calling.
double Scale(int zoom) { return 1.0 / (1 << zoom); }

}  // namespace

// A type id without a case of its own is drawn as the carcass. Only that carcass uses the season.
FramePicture DrawRemains(int type, int season, int zoom) {
  const double s = Scale(zoom);
  const int w = std::max(6, int(48 * s)), h = std::max(4, int(28 * s));
  Canvas c(w, h);
  const double cx = w / 2.0, cy = h - 8 * s;
  switch (type) {
    case ids::kDrowned:
      // Face down in the water: a back, a head and an arm, with ripples.
      c.Ellipse(cx, cy, 16 * s, 6 * s, kWater, 20);
      c.Ellipse(cx, cy - 1 * s, 7 * s, 3.5 * s, kCloth);
      c.Ellipse(cx + 8 * s, cy - 2 * s, 3 * s, 2.5 * s, kSkin);
      c.Line(cx - 4 * s, cy - 2 * s, cx - 11 * s, cy + 1 * s, 1.8 * s, kSkin);
      c.Line(cx - 14 * s, cy + 3 * s, cx - 6 * s, cy + 4 * s, 1 * s, kFoam);
      break;
    case ids::kSerpentRemains:
      // Coils awash, scales and a pale belly.
      for (int k = 0; k < 3; ++k) {
        const double x = cx - 12 * s + k * 11 * s;
        c.Ellipse(x, cy, 7 * s, 4 * s, kWater, 18);
        c.Ellipse(x, cy - 2 * s, 5 * s, 3.5 * s, k % 2 ? kBone : kScale);
      }
      c.Ellipse(cx + 18 * s, cy - 3 * s, 4 * s, 3 * s, kScale);
      break;
    default: {
      // A carcass on its side, ribs showing; snow on it in winter.
      c.Ellipse(cx, cy, 13 * s, 5 * s, kHide);
      for (int k = -2; k <= 2; ++k)
        c.Line(cx + k * 4 * s, cy - 4 * s, cx + k * 4 * s + 1 * s, cy + 1 * s, 1 * s, kBone);
      c.Ellipse(cx + 13 * s, cy - 1 * s, 4 * s, 3 * s, kHide);
      c.Line(cx - 10 * s, cy + 3 * s, cx - 14 * s, cy + 6 * s, 1.5 * s, kHide);
      if (season == 1) c.Ellipse(cx - 2 * s, cy - 4 * s, 9 * s, 2 * s, Rgb{244, 246, 250});
      break;
    }
  }
  c.Outline(kDark);
  return {std::move(c), -int(cx), -int(cy)};
}

FramePicture DrawWreckage(int piece, int zoom) {
  const double s = Scale(zoom);
  const int w = std::max(4, int(28 * s)), h = std::max(4, int(18 * s));
  Canvas c(w, h);
  const double cx = w / 2.0, cy = h - 6 * s;
  c.Ellipse(cx, cy + 1 * s, 11 * s, 4 * s, kWater, 16);
  // The angle depends on the piece, so planks lie differently: piece 2 at 1.4 radians, piece 6 at
  // 4.2. Barrels and shields do not use it.
  const double a = piece * 0.7;
  switch (piece % 4) {
    case 0:  // a barrel
      c.Ellipse(cx, cy - 2 * s, 5 * s, 4 * s, kBarrel);
      c.Line(cx - 3 * s, cy - 5 * s, cx - 3 * s, cy + 1 * s, 0.8 * s, kHoop);
      c.Line(cx + 3 * s, cy - 5 * s, cx + 3 * s, cy + 1 * s, 0.8 * s, kHoop);
      break;
    case 1:  // a round shield, face up
      c.Ellipse(cx, cy - 1 * s, 6 * s, 3.5 * s, kShield);
      c.Ellipse(cx, cy - 1 * s, 1.5 * s, 1 * s, kHoop);
      break;
    default:  // one or two planks at an angle
      // Pieces 2 and 6 get one plank, 3 and 7 two, the second turned by 0.9 radian and set 2
      // higher. The vertical reach of 3 against 9 across makes them lie flat on the water.
      for (int k = 0; k < 1 + piece % 2; ++k) {
        const double da = a + k * 0.9;
        c.Line(cx - std::cos(da) * 9 * s, cy - k * 2 * s - std::sin(da) * 3 * s, cx + std::cos(da) * 9 * s,
               cy - k * 2 * s + std::sin(da) * 3 * s, 2.5 * s, kPlank);
      }
      break;
  }
  c.Line(cx - 9 * s, cy + 3 * s, cx - 3 * s, cy + 4 * s, 0.8 * s, kFoam);
  c.Outline(kDark);
  return {std::move(c), -int(cx), -int(cy)};
}

}  // namespace sample::art
