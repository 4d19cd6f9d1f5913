/*
 * Paints buildings, piles, trees, goods, markers, flags, sky, water, cursors, fires and emblems
 * onto a fresh Canvas, then hands it back with the negated anchor point as its offset. Pictures
 * that take a zoom share one scale, s = 1 / 2^zoom, so measurements are written in full-size
 * pixels and multiplied by s. Buildings go through a chain: DrawBox lays the walls and returns the
 * roof base, which Roof, Door and the extras of each kind build on. Later strokes cover earlier
 * ones, so shadows and ground come first and the outline last. Nothing is kept between calls: a
 * picture depends only on its arguments.
 */
#include "tools/sample/ArtObjects.h"

#include <algorithm>
#include <cmath>

namespace sample::art {

namespace {
constexpr double kPi = 3.14159265358979323846;
const Rgb kDark{30, 24, 20}, kWall{196, 176, 140}, kTimber{110, 74, 42}, kRoof{150, 60, 40};
const Rgb kStone{150, 148, 142}, kSnow{244, 246, 250}, kLeaf{70, 120, 54}, kPine{40, 88, 56};

// An isometric box: footprint of cw x ch cells (48 x 24 each at full size)
// with walls of the given height; returns the roof base corners.
struct Box {
  // Corners are {x, y} in canvas pixels with y growing downwards, named by where they lie on the
  // screen.
  double top[2], right[2], bottom[2], left[2];
};

// Fills only the two walls that face the viewer, left-bottom and bottom-right, since the other two
// would be hidden. The caller passes wall already scaled by s, while cw and ch are in cells.
Box DrawBox(Canvas& c, double ax, double ay, double cw, double ch, double wall, Rgb colour, double s) {
  // Footprint diamond around the anchor (ax, ay) = its bottom corner.
  const double hw = 24 * s, hh = 12 * s;
  // A 2 x 2 box at full size with its bottom corner at (52, 134) has right (100, 110), left (4,
  // 110) and top (52, 86).
  Box b;
  b.bottom[0] = ax, b.bottom[1] = ay;
  b.right[0] = ax + cw * hw, b.right[1] = ay - cw * hh;
  b.left[0] = ax - ch * hw, b.left[1] = ay - ch * hh;
  b.top[0] = ax + (cw - ch) * hw, b.top[1] = ay - (cw + ch) * hh;
  c.Polygon({{b.left[0], b.left[1]},
             {b.bottom[0], b.bottom[1]},
             {b.bottom[0], b.bottom[1] - wall},
             {b.left[0], b.left[1] - wall}},
            Scale(colour, 78));
  c.Polygon({{b.bottom[0], b.bottom[1]},
             {b.right[0], b.right[1]},
             {b.right[0], b.right[1] - wall},
             {b.bottom[0], b.bottom[1] - wall}},
            colour);
  // The corners leave here raised to the top of the walls. Code that needs ground level afterwards
  // has to add the wall height back, as Door and the scaffold poles do.
  for (double* p : {b.top, b.right, b.bottom, b.left}) p[1] -= wall;
  return b;
}

// Builds a gabled roof on the raised corners. The ridge joins the middles of the left-top and
// bottom-right edges, lifted by height, so the front slope hangs over the left wall and the open
// gable stands over the right one.
void Roof(Canvas& c, const Box& b, double height, Rgb colour, bool clan, int season) {
  const double ridgeA[2] = {(b.left[0] + b.top[0]) / 2, (b.left[1] + b.top[1]) / 2 - height};
  const double ridgeB[2] = {(b.bottom[0] + b.right[0]) / 2, (b.bottom[1] + b.right[1]) / 2 - height};
  std::vector<std::pair<double, double>> front = {
      {b.left[0], b.left[1]}, {b.bottom[0], b.bottom[1]}, {ridgeB[0], ridgeB[1]}, {ridgeA[0], ridgeA[1]}};
  std::vector<std::pair<double, double>> back = {
      {ridgeA[0], ridgeA[1]}, {ridgeB[0], ridgeB[1]}, {b.right[0], b.right[1]}, {b.top[0], b.top[1]}};
  // The clan colour replaces the roof colour on both slopes; the gable and the ridge line still
  // use colour.
  if (clan) {
    c.ClanPolygon(back, 14);
    c.ClanPolygon(front, 9);
  } else {
    c.Polygon(back, Scale(colour, 115));
    c.Polygon(front, colour);
  }
  c.Polygon({{b.bottom[0], b.bottom[1]}, {b.right[0], b.right[1]}, {ridgeB[0], ridgeB[1]}}, Scale(colour, 70));
  // Snow covers the back slope completely, clan colour included, so in winter only the front slope
  // still shows the clan. It must follow the slopes, and the ridge line is drawn after it to stay
  // visible.
  if (season) c.Polygon(back, kSnow);
  c.Line(ridgeA[0], ridgeA[1], ridgeB[0], ridgeB[1], 1.2, Scale(colour, 60));
}

void Door(Canvas& c, const Box& b, double wall, double s) {
  // The door stands a third of the way from the bottom to the right corner; adding wall brings the
  // point down from the roof base to the ground. Its lower edge rises 4 over a width of 8, the
  // same 1:2 slope as the wall.
  const double mx = (b.bottom[0] * 2 + b.right[0]) / 3, my = (b.bottom[1] * 2 + b.right[1]) / 3 + wall;
  c.Polygon({{mx - 4 * s, my - 2 * s}, {mx + 4 * s, my - 6 * s}, {mx + 4 * s, my - 18 * s}, {mx - 4 * s, my - 14 * s}},
            kTimber);
}
}  // namespace

// The drawing and the stored footprint both take their size from here, so a change moves the
// picture and the occupied cells together.
void BuildingFootprint(Building kind, int* width, int* height) {
  switch (kind) {
    case Building::Main:
      *width = *height = 3;
      break;
    case Building::Shore:
      *width = 3, *height = 2;
      break;
    default:
      *width = *height = 2;
      break;
  }
}

// Draws one construction step, or the finished building when step is steps - 1. The frame number
// only moves the flag of Main and the smoke of Workshop; unfinished buildings ignore it.
FramePicture DrawBuilding(Building kind, int step, int steps, int frame, int season, int zoom) {
  const double s = 1.0 / (1 << zoom);
  int cw, ch;
  BuildingFootprint(kind, &cw, &ch);
  // The diamond needs 24 pixels of width and 12 of height per cell of cw + ch; 8 more give side
  // margins and 90 more leave room for walls, roof and flag. Main comes to 152 x 162 at full size,
  // a 2 x 2 building to 104 x 138.
  const int w = std::max(8, int((cw + ch) * 24 * s + 8 * s)), h = std::max(8, int((cw + ch) * 12 * s + 90 * s));
  Canvas c(w, h);
  // The anchor is the bottom corner of the footprint. The left corner lies ch cells to its left,
  // hence ch * 24 plus the margin of 4.
  const double ax = ch * 24 * s + 4 * s, ay = h - 2 * s;
  // With three steps this gives 0, 0.5 and 1. A single step counts as finished, which also avoids
  // dividing by zero.
  const double done = steps > 1 ? double(step) / (steps - 1) : 1.0;
  // Ground plate.
  c.Polygon({{ax, ay},
             {ax + cw * 24 * s, ay - cw * 12 * s},
             {ax + (cw - ch) * 24 * s, ay - (cw + ch) * 12 * s},
             {ax - ch * 24 * s, ay - ch * 12 * s}},
            season ? Rgb{214, 214, 210} : Rgb{150, 130, 96});
  const double fullWall = (kind == Building::Main ? 34 : 24) * s;
  const Rgb wall = kind == Building::Storehouse ? Rgb{150, 120, 80}
                   : kind == Building::Shore    ? Rgb{170, 150, 120}
                                                : kWall;
  if (done < 1.0) {
    // Under construction: walls rise with the steps, scaffold poles around.
    const double wallNow = fullWall * std::max(0.15, done);
    Box b = DrawBox(c, ax, ay - 2 * s, cw, ch, wallNow, wall, s);
    // Poles start at the ground, wallNow below the raised corners, and end 14 above the present
    // wall top, so the scaffold grows with the walls.
    for (double* p : {b.left, b.bottom, b.right}) c.Line(p[0], p[1] + wallNow, p[0], p[1] - 14 * s, 1.6 * s, kTimber);
    c.Line(b.left[0], b.left[1] - 12 * s, b.bottom[0], b.bottom[1] - 12 * s, 1.2 * s, kTimber);
    c.Line(b.bottom[0], b.bottom[1] - 12 * s, b.right[0], b.right[1] - 12 * s, 1.2 * s, kTimber);
    c.Outline(kDark);
    return {std::move(c), -int(ax), -int(ay)};
  }
  Box b = DrawBox(c, ax, ay - 2 * s, cw, ch, fullWall, wall, s);
  Door(c, b, fullWall, s);
  switch (kind) {
    case Building::Main: {
      Roof(c, b, 26 * s, kRoof, true, season);
      // The middle between top and bottom corner, lifted by the roof height of 26, is the middle
      // of the ridge, where the pole stands. Keep this number equal to the height given to Roof.
      const double tx = (b.top[0] + b.bottom[0]) / 2, ty = (b.top[1] + b.bottom[1]) / 2 - 26 * s;
      c.Line(tx, ty, tx, ty - 22 * s, 1.5 * s, kTimber);  // flag pole with a waving clan flag
      // One wave takes four frames: the tip moves by 0, 2, 0 and -2 pixels at full size.
      const double wave = std::sin(2 * kPi * frame / 4.0) * 2 * s;
      c.ClanPolygon({{tx, ty - 22 * s}, {tx + 12 * s, ty - 19 * s + wave}, {tx, ty - 14 * s}}, 15);
      break;
    }
    case Building::House:
      Roof(c, b, 18 * s, kRoof, false, season);
      break;
    case Building::Workshop: {
      Roof(c, b, 16 * s, Rgb{90, 80, 74}, false, season);
      // The chimney rises from the middle of the top-right edge, behind the ridge, and is painted
      // after the roof so that the slope does not cover it.
      const double cx = (b.top[0] + b.right[0]) / 2, cy = (b.top[1] + b.right[1]) / 2;
      c.Rect(int(cx - 3 * s), int(cy - 20 * s), int(cx + 3 * s), int(cy), kStone);
      // Three puffs, larger the higher they are, shift 3 right and 2 up per frame and start again
      // every third frame.
      for (int k = 0; k < 3; ++k)  // smoke drifts up over the frames
        c.Ellipse(cx + (k + frame % 3) * 3 * s, cy - 24 * s - (k * 6 + frame % 3 * 2) * s, (3 + k) * s, (2 + k) * s,
                  Rgb{200, 200, 204}, 18);
      break;
    }
    case Building::Storehouse: {
      Roof(c, b, 12 * s, Rgb{120, 90, 60}, false, season);
      c.Rect(int(b.bottom[0] - 20 * s), int(b.bottom[1] + fullWall - 8 * s), int(b.bottom[0] - 12 * s),
             int(b.bottom[1] + fullWall), kTimber);
      break;
    }
    case Building::Shore: {
      Roof(c, b, 14 * s, Rgb{70, 100, 130}, true, season);
      // The corners are at roof level here, so fullWall is added to put the pier at ground level.
      c.Polygon({{b.right[0], b.right[1] + fullWall},
                 {b.right[0] + 10 * s, b.right[1] + fullWall + 5 * s},
                 {b.right[0] + 10 * s, b.right[1] + fullWall + 8 * s},
                 {b.right[0], b.right[1] + fullWall + 3 * s}},
                kTimber);  // pier
      break;
    }
  }
  c.Outline(kDark);
  return {std::move(c), -int(ax), -int(ay)};
}

// Every cell of the footprint is set to 1. Callers may change cells afterwards, as the sprite code
// does when it adds a doorway.
WskFileData MakeBuildingImage(Building kind, int step, int steps, int frames, int season, int zoom) {
  WskFileData f =
      MakeAnimation(frames, true, [&](int fr) { return DrawBuilding(kind, step, steps, fr, season, zoom); });
  int cw, ch;
  BuildingFootprint(kind, &cw, &ch);
  f.footprint = WskFootprint{uint16_t(cw), uint16_t(ch), 0, 0, std::vector<uint8_t>(size_t(cw) * ch, 1)};
  return f;
}

// Draws a pile that shrinks as amountStep grows, never below one piece: steps 0, 3 and 6 leave 5,
// 2 and 1 pieces.
FramePicture DrawResource(Resource kind, int amountStep, int season, int zoom) {
  const double s = 1.0 / (1 << zoom);
  const int w = std::max(6, int(48 * s)), h = std::max(6, int(40 * s));
  Canvas c(w, h);
  const double cx = w / 2.0, cy = h - 6 * s;
  c.Ellipse(cx, cy, 18 * s, 6 * s, kDark, 10);
  const int pieces = std::max(1, 5 - amountStep);
  for (int k = 0; k < pieces; ++k) {
    // The remainder scatters the pieces sideways without random numbers: k = 0 to 4 gives -10, 0,
    // 10, -5 and 5. The integer division k / 2 stacks them in layers at heights 0, 0, 5, 5 and 10.
    const double ox = ((k * 7) % 5 - 2) * 5 * s, oy = -(k / 2) * 5 * s;
    if (kind == Resource::Wood) {
      c.Line(cx + ox - 8 * s, cy + oy - 2 * s, cx + ox + 8 * s, cy + oy - 6 * s, 4 * s, kTimber);
      c.Ellipse(cx + ox + 8 * s, cy + oy - 6 * s, 2 * s, 2 * s, Rgb{200, 160, 110});
    } else {
      const Rgb rock = kind == Resource::Ore ? Rgb{120, 96, 110} : kStone;
      c.Ellipse(cx + ox, cy + oy - 5 * s, 7 * s, 5 * s, rock);
      c.Ellipse(cx + ox - 2 * s, cy + oy - 7 * s, 3 * s, 2 * s, Scale(rock, 125));
      if (kind == Resource::Ore) c.Put(int(cx + ox + 2 * s), int(cy + oy - 5 * s), Rgb{240, 200, 60});
    }
  }
  if (season) c.Ellipse(cx, cy - 12 * s, 10 * s, 3 * s, kSnow);
  c.Outline(kDark);
  return {std::move(c), -int(cx), -int(cy)};
}

// The frame has two meanings: for a standing tree it is the phase of the sway, for a felled one
// frame 1 selects the shortened trunk. Felled trees and stumps ignore the season.
FramePicture DrawTree(Tree kind, int state, int frame, int frames, int season, int zoom) {
  const double s = 1.0 / (1 << zoom);
  const int w = std::max(6, int(48 * s)), h = std::max(8, int(72 * s));
  Canvas c(w, h);
  const double cx = w / 2.0, cy = h - 6 * s;
  // A single frame gets no sway; otherwise one full swing spans the given frames, so the last
  // leads back into the first.
  const double sway = frames > 1 ? std::sin(2 * kPi * frame / frames) * 1.2 * s : 0;
  c.Ellipse(cx + 6 * s, cy, 14 * s, 5 * s, kDark, 10);
  if (state >= 1) {
    // Felled: the trunk lies on the ground beside its stump; then the stump alone.
    c.Ellipse(cx, cy - 2 * s, 4 * s, 2.5 * s, kTimber);
    c.Ellipse(cx, cy - 3 * s, 3 * s, 1.5 * s, Rgb{200, 160, 110});
    if (state == 1) {
      // Frame 1 of a felled tree: half its logs carried off already.
      const double len = frame == 1 ? 12 : 22;
      c.Line(cx + 4 * s, cy - 1 * s, cx + len * s, cy - (len * 8 / 22) * s, 4 * s, kTimber);
      c.Ellipse(cx + len * s, cy - (len * 10 / 22) * s, 7 * s, 5 * s, kind == Tree::Round ? kLeaf : kPine);
    }
    c.Outline(kDark);
    return {std::move(c), -int(cx), -int(cy)};
  }
  c.Line(cx, cy, cx + sway * 0.3, cy - 24 * s, 4 * s, kTimber);
  if (kind == Tree::Round) {
    if (season) {  // bare branches in winter
      for (int k = -1; k <= 1; ++k) c.Line(cx, cy - 20 * s, cx + k * 10 * s + sway, cy - 40 * s, 1.5 * s, kTimber);
    } else {
      c.Ellipse(cx + sway, cy - 38 * s, 16 * s, 15 * s, kLeaf);
      c.Ellipse(cx - 5 * s + sway, cy - 43 * s, 7 * s, 6 * s, Scale(kLeaf, 125));
    }
  } else {
    // Three tiers from the ground up, with bases at 14, 28 and 42 and half widths 16, 12 and 8.
    // Each is 22 high, so a tier overlaps the one below by 8 and no trunk shows between them.
    for (int k = 0; k < 3; ++k) {
      const double base = cy - (14 + k * 14) * s, half = (16 - k * 4) * s;
      // The tip of a tier moves as far as the base of the next, so the tree bends in the wind
      // instead of its tiers sliding apart.
      c.Polygon({{cx - half + sway * k / 2, base},
                 {cx + half + sway * k / 2, base},
                 {cx + sway * (k + 1) / 2, base - 22 * s}},
                k % 2 ? Scale(kPine, 115) : kPine);
      if (season)
        c.Polygon(
            {{cx - half / 2 + sway, base - 10 * s}, {cx + half / 2 + sway, base - 10 * s}, {cx + sway, base - 20 * s}},
            kSnow);
    }
  }
  c.Outline(kDark);
  return {std::move(c), -int(cx), -int(cy)};
}

FramePicture DrawGood(Good kind, int zoom) {
  const double s = 1.0 / (1 << zoom);
  const int w = std::max(4, int(24 * s)), h = std::max(4, int(24 * s));
  Canvas c(w, h);
  const double cx = w / 2.0, cy = h - 4 * s;
  switch (kind) {
    case Good::Sack:
      c.Ellipse(cx, cy - 7 * s, 7 * s, 8 * s, Rgb{200, 180, 130});
      break;
    case Good::Planks:
      // Boards are 3 high and 4 apart, which leaves a gap between them at full size.
      for (int k = 0; k < 3; ++k)
        c.Rect(int(cx - 9 * s), int(cy - (4 + 4 * k) * s), int(cx + 9 * s), int(cy - (1 + 4 * k) * s),
               Scale(kTimber, 100 + 12 * k));
      break;
    case Good::Crate:
      c.Rect(int(cx - 7 * s), int(cy - 13 * s), int(cx + 7 * s), int(cy), kTimber);
      break;
    case Good::Tool:
      c.Line(cx - 6 * s, cy, cx + 5 * s, cy - 12 * s, 2 * s, kTimber);
      c.Line(cx + 2 * s, cy - 14 * s, cx + 9 * s, cy - 9 * s, 3 * s, Rgb{190, 196, 204});
      break;
  }
  c.Outline(kDark);
  return {std::move(c), -int(cx), -int(cy)};
}

FramePicture DrawSelection(int size, int zoom) {
  const double s = 1.0 / (1 << zoom);
  const double rx = (size >= 2 ? 30 : 16) * s, ry = rx / 2;
  const int w = std::max(4, int(2 * rx + 4)), h = std::max(4, int(2 * ry + 4));
  Canvas c(w, h);
  // Half-degree steps move at most about 0.26 pixel on the large ellipse, so the ring has no
  // holes.
  for (int k = 0; k < 720; ++k) {
    const double a = k * kPi / 360;
    c.Put(int(w / 2.0 + rx * std::cos(a)), int(h / 2.0 + ry * std::sin(a)), Rgb{90, 250, 90});
  }
  return {std::move(c), -w / 2, -h / 2};
}

FramePicture DrawBuildingMarker(int zoom) {
  const double s = 1.0 / (1 << zoom);
  const int w = std::max(4, int(48 * s)), h = std::max(4, int(24 * s));
  Canvas c(w, h);
  // Walks the diamond in 4 * w points: the first half runs left to right along the upper edges,
  // the second back along the lower ones. That is about two points per column. The minimum width
  // of 4 also keeps the divisor (w - 1) / 2 above zero.
  for (int k = 0; k < 4 * w; ++k) {
    const double t = double(k) / (4 * w);
    const double x = t < 0.5 ? t * 2 * (w - 1) : (1 - t) * 2 * (w - 1);
    const double y =
        (h - 1) / 2.0 + (t < 0.5 ? -1 : 1) * (h - 1) / 2.0 * (1 - std::fabs(x - (w - 1) / 2.0) / ((w - 1) / 2.0));
    c.Put(int(x), int(y), Rgb{250, 220, 60});
  }
  return {std::move(c), -w / 2, -h / 2};
}

FramePicture DrawFlag(bool captain, int frame, int frames, int zoom) {
  const double s = 1.0 / (1 << zoom);
  const int w = std::max(4, int(24 * s)), h = std::max(6, int(36 * s));
  Canvas c(w, h);
  const double px = 3 * s, py = h - 1.0;
  c.Line(px, py, px, 2 * s, 1.5 * s, kTimber);
  // Only the outer edge of the cloth gets the wave; the edge at the pole stays fixed. Without
  // frames the flag hangs still, avoiding a division by zero.
  const double wave = frames > 0 ? std::sin(2 * kPi * frame / frames) * 2 * s : 0;
  if (captain) {
    c.ClanPolygon({{px, 3 * s}, {px + 18 * s, 7 * s + wave}, {px, 12 * s}}, 15);
    c.Put(int(px + 5 * s), int(7 * s), Rgb{250, 240, 120});
  } else {
    c.ClanPolygon({{px, 3 * s}, {px + 16 * s, 3 * s + wave}, {px + 16 * s, 13 * s + wave}, {px, 13 * s}}, 13);
  }
  c.Outline(kDark);
  return {std::move(c), -int(px), -int(py)};
}

// Clouds have one fixed size and no zoom. Odd frames shift the puffs 2 pixels to the right.
FramePicture DrawCloud(int frame, int season) {
  Canvas c(160, 80);
  const Rgb tone = season ? Rgb{226, 230, 236} : Rgb{250, 250, 252};
  for (int k = 0; k < 6; ++k)
    c.Ellipse(40 + k * 16 + (frame % 2) * 2, 40 + ((k * 5) % 3) * 6, 28 - (k % 3) * 4, 16, tone, 12);
  return {std::move(c), -80, -40};
}

FramePicture DrawWave(int pose, int frame, int frames, int zoom) {
  const double s = 1.0 / (1 << zoom);
  const int w = std::max(6, int(48 * s)), h = std::max(4, int(24 * s));
  Canvas c(w, h);
  // Pose 1 runs to the right and pose 3 down the screen, in steps of 45 degrees; the vertical part
  // is halved to suit the flattened ground.
  double fx = std::cos((pose - 1) * kPi / 4), fy = std::sin((pose - 1) * kPi / 4) * 0.5;
  const double t = frames > 0 ? double(frame) / frames : 0;
  for (int k = 0; k < 3; ++k) {
    // Crests are 6 apart and travel up to 6 over the cycle, so each ends where the next one began
    // and the loop closes. Halfway through they sit at -3, 3 and 9.
    const double off = (k - 1) * 6 * s + t * 6 * s;
    const double cx = w / 2.0 + fx * off, cy = h / 2.0 + fy * off;
    c.Line(cx - fy * 16 * s, cy + fx * 4 * s, cx + fy * 16 * s, cy - fx * 4 * s, 1.4 * s, Rgb{236, 244, 250});
  }
  return {std::move(c), -w / 2, -h / 2};
}

FramePicture DrawCursor(CursorShape shape, int frame) {
  Canvas c(32, 32);
  const Rgb white{250, 250, 250}, black{10, 10, 10}, red{220, 40, 30}, gold{240, 200, 60};
  // Each shape sets its own hot spot in canvas pixels; Arrow keeps the corner (0, 0). When a shape
  // is moved, its hot spot has to move with it.
  int hx = 0, hy = 0;
  switch (shape) {
    case CursorShape::Arrow:
      c.Polygon({{1, 1}, {1, 22}, {7, 16}, {12, 26}, {15, 24}, {10, 15}, {18, 15}}, white);
      break;
    case CursorShape::Move:
      hx = hy = 15;
      for (int k = 0; k < 4; ++k) {
        const double a = k * kPi / 2 + frame * 0.0;
        const double dx = std::cos(a), dy = std::sin(a);
        c.Polygon({{15 + dx * 14, 15 + dy * 14},
                   {15 + dx * 8 - dy * 5, 15 + dy * 8 + dx * 5},
                   {15 + dx * 8 + dy * 5, 15 + dy * 8 - dx * 5}},
                  gold);
      }
      c.Ellipse(15.5, 15.5, 3, 3, gold);
      break;
    case CursorShape::Attack:
      hx = hy = 2;
      c.Line(3, 3, 24, 24, 3, Rgb{200, 206, 214});
      c.Line(18, 26, 26, 18, 3, red);
      break;
    case CursorShape::Harvest:
      hx = 4, hy = 4;
      c.Line(6, 26, 22, 8, 3, Rgb{128, 88, 48});
      c.Polygon({{14, 4}, {28, 10}, {24, 14}, {16, 8}}, Rgb{190, 196, 204});
      break;
    case CursorShape::Build:
      hx = 4, hy = 4;
      c.Line(8, 26, 20, 12, 3, Rgb{128, 88, 48});
      c.Rect(14, 4, 28, 11, Rgb{150, 150, 160});
      break;
    case CursorShape::Forbidden:
      hx = hy = 15;
      c.Ellipse(15.5, 15.5, 13, 13, red);
      c.Ellipse(15.5, 15.5, 9, 9, white, 0);
      c.Line(7, 24, 24, 7, 4, red);
      break;
    case CursorShape::Magic:
      hx = hy = 15;
      for (int k = 0; k < 8; ++k) {
        // The star turns 11.25 degrees per frame. Its rays are 45 degrees apart in alternating
        // colours, so the picture repeats after 8 frames, a quarter turn.
        const double a = k * kPi / 4 + frame * kPi / 16;
        c.Line(15.5, 15.5, 15.5 + std::cos(a) * 12, 15.5 + std::sin(a) * 12, 2, k % 2 ? gold : Rgb{160, 120, 250});
      }
      break;
    case CursorShape::Board:
      hx = 15, hy = 28;
      c.Polygon({{4, 18}, {28, 18}, {22, 26}, {10, 26}}, Rgb{128, 88, 48});
      c.Line(15, 18, 15, 4, 2, Rgb{90, 60, 30});
      c.Polygon({{16, 5}, {26, 14}, {16, 14}}, white);
      break;
  }
  if (frame % 2 == 1) c.Ellipse(hx + 2.5, hy + 2.5, 2.5, 2.5, gold);  // the second picture of a blinking pair
  c.Outline(black);
  // The hot spot of a cursor is its action point.
  return {std::move(c), -hx, -hy};
}

}  // namespace sample::art

namespace sample::art {

FramePicture DrawFire(int frame, int frames, int zoom) {
  const double s = 1.0 / (1 << zoom);
  const int w = std::max(4, int(32 * s)), h = std::max(6, int(40 * s));
  Canvas c(w, h);
  const double cx = w / 2.0, cy = h - 5 * s;
  const double t = frames > 0 ? 2 * kPi * frame / frames : 0;
  c.Line(cx - 9 * s, cy, cx + 9 * s, cy - 3 * s, 3 * s, kTimber);
  c.Line(cx - 9 * s, cy - 3 * s, cx + 9 * s, cy, 3 * s, kTimber);
  // The flame height swings between 11 and 21 at full size, and the inner flame follows at 0.6 of
  // it. With four frames the heights are 16, 21, 16 and 11.
  const double flame = (16 + 5 * std::sin(t)) * s;
  c.Polygon({{cx - 7 * s, cy - 2 * s}, {cx + 7 * s, cy - 2 * s}, {cx + 2 * s * std::sin(t * 2), cy - flame}},
            Rgb{240, 120, 30});
  c.Polygon({{cx - 4 * s, cy - 2 * s}, {cx + 4 * s, cy - 2 * s}, {cx - 1 * s * std::sin(t), cy - flame * 0.6}},
            Rgb{252, 220, 90});
  c.Outline(kDark);
  return {std::move(c), -int(cx), -int(cy)};
}

FramePicture DrawEmblem(int number) {
  Canvas c(32, 32);
  c.ClanPolygon({{4, 3}, {28, 3}, {28, 16}, {16, 29}, {4, 16}}, 11);
  const Rgb mark{244, 232, 190};
  // A negative number gives a remainder of zero or below, so it ends in the first mark or in the
  // default cross.
  switch (number % 4) {
    case 0:
      c.Ellipse(16, 13, 5, 5, mark);
      break;  // sun
    case 1:
      c.Polygon({{16, 6}, {23, 20}, {9, 20}}, mark);
      break;  // mountain
    case 2:
      c.Line(10, 8, 22, 22, 3, mark), c.Line(22, 8, 10, 22, 3, mark);
      break;  // crossed blades
    default:
      c.Rect(14, 6, 18, 22, mark), c.Rect(9, 11, 23, 14, mark);
      break;  // cross
  }
  c.Outline(kDark);
  return {std::move(c), 0, 0};
}

FramePicture DrawGenericSprite(int number, int frame, int zoom) {
  const double s = 1.0 / (1 << zoom);
  const int w = std::max(4, int(24 * s)), h = std::max(4, int(24 * s));
  Canvas c(w, h);
  const double cx = w / 2.0, cy = h / 2.0;
  // The type number picks the tint, so neighbouring types differ: 1 mixes at 53, 2 at 106, and 5
  // wraps round to 9.
  const Rgb tone = Mix(Rgb{250, 230, 120}, Rgb{140, 200, 250}, (number * 53) % 256);
  for (int k = 0; k < 6; ++k) {
    const double a = k * kPi / 3 + frame * 0.3;
    c.Line(cx, cy, cx + std::cos(a) * 9 * s, cy + std::sin(a) * 9 * s, 1.5 * s, tone);
  }
  c.Ellipse(cx, cy, 3 * s, 3 * s, Rgb{255, 255, 240});
  return {std::move(c), -int(cx), -int(cy)};
}

}  // namespace sample::art
