/*
 * Draws the sample game's people, animals and boat parts from simple shapes, one fresh canvas per
 * frame. DrawFigure and DrawBoatPart turn a direction into a screen vector through Facing and
 * place shapes relative to a foot or hull point, in units scaled by zoom. Later shapes cover
 * earlier ones, so the order of the calls decides what is in front. MakeFigureImage and
 * MakeBoatImage collect the frames of one animation and have BuildPalettedFile give them a common
 * palette.
 */
#include "tools/sample/ArtFigures.h"

#include <algorithm>
#include <cmath>

namespace sample::art {

namespace {
constexpr double kPi = 3.14159265358979323846;
const Rgb kSkin{222, 178, 140}, kHair{92, 60, 34}, kDark{24, 20, 18}, kLegs{70, 56, 44};
const Rgb kSteel{196, 204, 212}, kWood{128, 88, 48}, kGlow{250, 236, 120}, kHide{140, 100, 62};
}  // namespace

// The mask wraps any direction into 0..7, so 8 equals 0 and -1 equals 7. Direction 0 gives about
// (0, -0.5), direction 1 about (0.71, -0.35) and direction 2 gives (1, 0); a negative fy points up
// the screen.
void Facing(int direction, double* fx, double* fy) {
  // Direction 0 steps (+1, -1) on the map: straight up the screen; 2 steps
  // (+1, +1): to the right.
  const double a = (direction & 7) * kPi / 4 - kPi / 2;
  *fx = std::cos(a);
  *fy = std::sin(a) * 0.5;  // isometric squash
}

namespace {

// How far a swing reaches on a picture: drawn back a little, then out to
// full reach on the peak picture, then back over the next five.
double SwingReach(int frame, int frames, int peak) {
  // Without a peak picture the reach just cycles between 0 and 1, starting at 0.5.
  if (peak < 0) return 0.5 + 0.5 * std::sin(2 * kPi * frame / std::max(frames, 1));
  if (frame <= peak) {
    const double t = peak > 0 ? double(frame) / peak : 1;
    // With peak 4, frame 0 gives -0.3, frame 2 gives 0.025 and frame 4 gives 1, so the blow speeds
    // up towards the peak. A peak of 0 starts at full reach.
    return -0.3 + 1.3 * t * t;
  }
  // Loses a fifth per picture, so two after the peak it is 0.6, and it rests at 0 from the fifth
  // on.
  return std::max(0.0, 1.0 - (frame - peak) / 5.0);
}

// A fall: three pictures staggering back, two going down, then lying.
double FallTilt(int frame) {
  static const double kTilt[6] = {0.1, 0.18, 0.26, 0.55, 0.85, 1.0};
  // The result is the share of a quarter turn; the clamp keeps the body lying on later pictures.
  return kTilt[std::clamp(frame, 0, 5)];
}

const Rgb kWater{70, 120, 170}, kFoam{210, 230, 240};

// Head and shoulders above the water, arms stroking; `depth` 0..1 sinks it.
void DrawSwimmer(Canvas& c, double footX, double footY, double fx, double fy, double s, int frame, int frames,
                 double depth) {
  const double waterY = footY - 3 * s;
  // At level 14 the water patch is translucent, so Outline draws no dark edge around it.
  c.Ellipse(footX, waterY, 12 * s, 4.5 * s, kWater, 14);
  const double sink = depth * 9 * s;
  // Near full depth the body is left out and only water and foam remain, as on the last picture of
  // a dive.
  if (depth < 0.95) {
    c.ClanEllipse(footX, waterY - 2 * s + sink, 6 * s, 3 * s, 10);
    const double stroke = std::sin(2 * kPi * frame / std::max(frames, 1)) * 5 * s;
    // Multiplying the stroke by side sends the arms opposite ways across the screen.
    for (int side : {-1, 1})
      c.Line(footX + side * 5 * s, waterY - 3 * s + sink, footX + side * 8 * s + fx * stroke * side,
             waterY - 1 * s + sink + fy * stroke, 2.2 * s, kSkin);
    c.Ellipse(footX + fx * s, waterY - 7 * s + sink, 4.2 * s, 4.2 * s, kSkin);
    c.Ellipse(footX - fx * 1.5 * s, waterY - 9 * s + sink, 4.2 * s, 2 * s, kHair);
  }
  for (int k = 1; k <= 2; ++k) {
    // The ripples widen by one unit a picture and start again after three: the inner one has
    // radius 10, 11, 12, then 10.
    const double r = (7 + 3 * k + (frame % 3)) * s;
    c.Line(footX - r, waterY + k * s, footX - r * 0.4, waterY + (k + 1.5) * s, 1.0 * s, kFoam);
    c.Line(footX + r * 0.4, waterY + (k + 1.5) * s, footX + r, waterY + k * s, 1.0 * s, kFoam);
  }
}

}  // namespace

// Draws one frame. Animals, swimmers and falling people each have a branch that returns early, so
// the code after those deals only with upright people.
FramePicture DrawFigure(Figure figure, Pose pose, int direction, int frame, int frames, int zoom, int size, int peak,
                        std::string_view gear) {
  // Each zoom step halves the drawing: size 1 at zoom 1 gives 0.5 and a picture of 20 by 24
  // pixels. Lengths below are multiplied by s to follow it.
  const double s = std::max(size, 1) / double(1 << zoom);
  // The minimum keeps a usable canvas at far zooms; at zoom 4 and size 1 the sums give 2 by 3,
  // which becomes 4 by 5.
  const int w = std::max(4, int(40 * s)), h = std::max(5, int(48 * s));
  Canvas c(w, h);
  double fx, fy;
  Facing(direction, &fx, &fy);
  // One full cycle over the animation, with frame 0 at phase 0.
  const double phase = frames > 0 ? 2 * kPi * frame / frames : 0;
  const double footX = w / 2.0, footY = h - 5 * s;
  c.Ellipse(footX, footY, 11 * s, 4 * s, kDark, 12);  // shadow

  if (figure == Figure::Animal || figure == Figure::SeaCreature) {
    // Has to come before the pose is remapped below, which turns Fall into Die. Limiting the
    // animation to six pictures makes the animal lie fully on frame 5 and stay so: frame 7 counts
    // as 5, and 5 / 5 = 1.
    if (pose == Pose::Fall) {
      frame = std::min(frame, 5);
      frames = 6;
    }
    // Animals are drawn in fewer poses than people, so related poses share a drawing. Work and
    // Carry pass through unchanged and look like standing.
    pose = pose == Pose::Finish  ? Pose::Strike
           : pose == Pose::Fall  ? Pose::Die
           : pose == Pose::Parry ? Pose::Stand
           : pose == Pose::Dive  ? Pose::Die
           : pose == Pose::Swim  ? Pose::Walk
                                 : pose;
    const Rgb body = figure == Figure::Animal ? kHide : Rgb{70, 90, 110};
    const double lx = fx * 10 * s, ly = fy * 10 * s;
    const double swing = pose == Pose::Walk ? std::sin(phase) * 3 * s : 0;
    const double y0 = figure == Figure::SeaCreature ? footY - 2 * s : footY - 9 * s;
    if (pose == Pose::Die) {
      // A single frame goes straight to the final position, which also avoids dividing by zero.
      const double t = frames > 1 ? double(frame) / (frames - 1) : 1;
      // The body sinks from 6 to 2 units above the foot point while its vertical radius shrinks
      // from 8 to 5.
      c.Ellipse(footX, footY - 4 * s * (1 - t) - 2 * s, 12 * s, (5 + 3 * (1 - t)) * s, body);
    } else {
      if (figure == Figure::Animal)
        for (int k = 0; k < 4; ++k) {
          // Legs 0 and 1 are the front pair, 2 and 3 the rear; odd and even tell the sides apart.
          // The swing depends on the side alone, so front and rear legs of one side move together.
          const double along = (k < 2 ? 1 : -1) * 6 * s, side = (k % 2 ? 1 : -1) * 2 * s;
          const double sw = (k % 2 ? swing : -swing);
          c.Line(footX + fx * along - fy * side * 2, y0 + fy * along + 2 * s, footX + fx * (along + sw),
                 footY + fy * along * 0.3, 2.2 * s, Scale(body, 70));
        }
      // The body is shortened when seen from the front or behind: 11 units half-width sideways,
      // 6.6 when facing up or down.
      c.Ellipse(footX, y0, 11 * s * (0.6 + 0.4 * std::fabs(fx)), 6 * s, body);
      const double hx = footX + lx,
                   hy = y0 - 4 * s + ly - (pose == Pose::Strike ? SwingReach(frame, frames, peak) * 3 * s : 0);
      c.Ellipse(hx, hy, 4.5 * s, 4 * s, Scale(body, 110));
      c.Put(int(hx + fx * 2 * s), int(hy - 1 * s), kDark);
    }
    c.Outline(kDark);
    // The hot spot is the negated foot point. A 40 by 48 picture has its feet at (20, 43) and so
    // the hot spot (-20, -43).
    return {std::move(c), -int(footX), -int(footY)};
  }

  if (pose == Pose::Swim || pose == Pose::Dive) {
    const double depth = pose == Pose::Dive ? (frames > 1 ? double(frame) / (frames - 1) : 1) : 0;
    DrawSwimmer(c, footX, footY, fx, fy, s, frame, frames, depth);
    c.Outline(kDark);
    return {std::move(c), -int(footX), -int(footY)};
  }

  if (pose == Pose::Die || pose == Pose::Fall) {
    // Falls over the frames: the body tips back along the facing.
    const double t = pose == Pose::Fall ? FallTilt(frame) : frames > 1 ? double(frame) / (frames - 1) : 1;
    // Turns the share of the fall into an angle, 0 for upright and a quarter turn for lying.
    const double tilt = t * kPi / 2;
    // Falls backwards, to the side away from the facing.
    const double ux = (fx >= 0 ? -1 : 1) * std::sin(tilt), uy = -std::cos(tilt);
    // The feet slide up to 12 units towards the facing. The head ends 30 * 0.8 = 24 units the
    // other way, so the lying body reaches from 12 on one side to 12 on the other and stays
    // centred on the foot point.
    const double startX = footX + (fx >= 0 ? 1 : -1) * 12 * s * t;
    // Finds the point d units up the body from the feet; legs, trunk and head all use it, so they
    // tilt as one.
    auto at = [&](double d, double* x, double* y) {
      *x = startX + ux * d * s * 0.8;
      *y = footY - 2 * s * t + uy * d * s;
    };
    double x0, y0, x1, y1, hx, hy;
    at(2, &x0, &y0);
    at(14, &x1, &y1);
    at(30, &hx, &hy);
    c.Line(x0, y0, x1, y1, 5 * s, kLegs);
    double bx, by;
    at(20, &bx, &by);
    c.ClanEllipse(bx, by, 6 * s, 7 * s, 10);
    c.Ellipse(hx, hy, 4.5 * s, 4.5 * s, kSkin);
    c.Outline(kDark);
    return {std::move(c), -int(footX), -int(footY)};
  }

  // The absolute value makes the body rise twice per cycle, once for each leg's step.
  const double bob = pose == Pose::Walk ? std::fabs(std::sin(phase)) * 1.5 * s : 0;
  const double hipY = footY - 14 * s - bob;
  const double swing = (pose == Pose::Walk) ? std::sin(phase) * 5 * s : 0;
  // Legs: the swing is along the facing.
  for (int k = 0; k < 2; ++k) {
    const double side = (k ? 2.5 : -2.5) * s;
    // The legs swing in opposite phase.
    const double sw = k ? swing : -swing;
    c.Line(footX + side * -fy * 2 + side * (1 - std::fabs(fx)), hipY, footX + side + fx * sw, footY + fy * sw, 3.2 * s,
           kLegs);
  }
  // Body in the clan colour, lit from the upper left.
  const double bodyY = hipY - 8 * s;
  c.ClanEllipse(footX, bodyY, 7 * s, 9 * s, figure == Figure::Caster ? 12 : 10);
  // Painted after the legs, so the robe hides them down to 2 units above the feet.
  if (figure == Figure::Caster)
    c.ClanPolygon({{footX - 7 * s, bodyY},
                   {footX + 7 * s, bodyY},
                   {footX + 9 * s, footY - 2 * s},
                   {footX - 9 * s, footY - 2 * s}},
                  8);
  // Arms and what the hands hold.
  const double shoulderY = bodyY - 5 * s;
  double reach = 0;
  // Full reach is 9 units; the drawn-back start of a swing makes it negative, about -2.7.
  if (pose == Pose::Strike || pose == Pose::Finish) reach = SwingReach(frame, frames, peak) * 9 * s;
  // A tool strike: the work pose shows pictures 1-5 and back; the tool is
  // raised highest on picture 5 and bites on picture 3 (the blow's frame,
  // half the pose and two on, on the way down).
  static const double kRaise[5] = {0.4, 0.1, -0.3, 0.5, 1.0};
  const bool tool = pose == Pose::Work && !gear.empty();
  const double raise = tool ? kRaise[std::clamp(frame, 0, 4)] : 0;
  // A raised tool is held close and a biting one far out: raise 1.0 gives reach 0 and raise -0.3
  // gives 6.5 units. Work without gear moves the hand smoothly between 0 and 9 units.
  if (pose == Pose::Work) reach = tool ? (1 - raise) * 5 * s : (0.5 + 0.5 * std::sin(phase)) * 9 * s;
  // The last term moves the hand up to 6 units sideways when the figure faces up or down the
  // screen, where fx alone would leave it in front of the body.
  const double handX = footX + fx * (5 * s + reach) + 6 * s * (fx >= 0 ? 1 : -1) * (1 - std::fabs(fx));
  double handY = shoulderY + 7 * s + fy * reach - (pose == Pose::Strike ? reach * 0.6 : 0) - raise * 12 * s;
  // A finishing blow comes down from above the head onto the foe at the feet.
  if (pose == Pose::Finish) handY = shoulderY - 9 * s + reach * 2.2;
  if (pose == Pose::Parry) handY = shoulderY - 4 * s;
  // Straight up and straight down count as facing right, because fx only has to be 0 or more; the
  // other arm and the shield use the same test.
  c.Line(footX + 5 * s * (fx >= 0 ? 1 : -1), shoulderY, handX, handY, 2.6 * s, kSkin);
  c.Line(footX - 5 * s * (fx >= 0 ? 1 : -1), shoulderY, footX - 6 * s * (fx >= 0 ? 1 : -1) - fx * 2 * s,
         shoulderY + 8 * s, 2.6 * s, kSkin);
  if (figure == Figure::Fighter) {
    // In a finishing blow the blade turns over: at the peak 9 - 16.2 = -7.2, so the tip lies below
    // the hand.
    const double bladeUp = pose == Pose::Finish ? 9 * s - reach * 1.8 : 9 * s;
    c.Line(handX, handY, handX + fx * 10 * s, handY + fy * 10 * s - bladeUp, 2 * s, kSteel);
    if (pose == Pose::Parry)  // shield up in front of the face
      c.Ellipse(footX + fx * 7 * s, shoulderY - 3 * s + fy * 7 * s, 5 * s, 6.5 * s, kWood);
    else
      c.Ellipse(footX - fx * 4 * s - 5 * s * (fx >= 0 ? 1 : -1), bodyY, 3.5 * s, 5 * s, kWood);  // shield
  } else if (figure == Figure::Archer) {
    // A longbow held upright, the string drawn back while shooting, and a
    // quiver over the far shoulder.
    const double bowX = handX + fx * 3 * s, draw = pose == Pose::Strike ? reach * 0.5 : 0;
    c.Line(bowX, handY - 11 * s, bowX + fx * 3 * s, handY, 1.6 * s, kWood);
    c.Line(bowX + fx * 3 * s, handY, bowX, handY + 11 * s, 1.6 * s, kWood);
    // The string is two lines meeting at a point pulled back by half the reach, 4.5 units at the
    // peak. With draw 0 they form one straight string.
    c.Line(bowX, handY - 11 * s, bowX - fx * draw, handY, 0.6 * s, kSteel);
    c.Line(bowX - fx * draw, handY, bowX, handY + 11 * s, 0.6 * s, kSteel);
    c.Line(footX - 4 * s * (fx >= 0 ? 1 : -1), shoulderY - 6 * s, footX - 2 * s * (fx >= 0 ? 1 : -1), bodyY + 5 * s,
           3 * s, kWood);
  } else if (figure == Figure::Caster) {
    c.Line(handX, handY + 6 * s, handX, handY - 14 * s, 1.8 * s, kWood);
    c.Ellipse(handX, handY - 15 * s, 2.5 * s, 2.5 * s, kGlow);
  } else if (pose == Pose::Work || pose == Pose::Strike || pose == Pose::Finish || pose == Pose::Parry) {
    const double tipX = handX + fx * 6 * s, tipY = handY - 7 * s;
    c.Line(handX, handY, tipX, tipY, 1.8 * s, kWood);
    // Any gear other than UTIL01, an empty one included, is drawn as an axe here.
    if (gear == "UTIL01")  // a pick: a curved head across the haft
      c.Line(tipX - 4 * s, tipY + 1 * s, tipX + 4 * s, tipY + 1 * s, 1.6 * s, kSteel);
    else  // an axe
      c.Line(tipX - 2 * s, tipY, tipX + 2 * s, tipY + 1 * s, 2.2 * s, kSteel);
  } else if (pose == Pose::Carry) {
    // What the worker carries, on the shoulder.
    const int x0 = int(footX - 5 * s), x1 = int(footX + 5 * s), y0 = int(shoulderY - 9 * s),
              y1 = int(shoulderY - 2 * s);
    if (gear == "BO") {  // logs
      for (int k = 0; k < 3; ++k)
        c.Line(footX - 7 * s, shoulderY - (3 + 2.5 * k) * s, footX + 7 * s, shoulderY - (4 + 2.5 * k) * s, 2.4 * s,
               kWood);
    } else if (gear == "BRUT04") {  // a stone block
      c.Rect(x0 + 1, y0 + 1, x1 - 1, y1, Rgb{150, 148, 142});
    } else if (gear == "BRUT03") {  // a sack of food
      c.Ellipse(footX, shoulderY - 5 * s, 5 * s, 4 * s, Rgb{180, 150, 90});
      c.Ellipse(footX + 2 * s, shoulderY - 8 * s, 1.5 * s, 1.5 * s, Rgb{200, 30, 40});
    } else if (gear == "PROD01") {  // planks, long and light
      c.Line(footX - 10 * s, shoulderY - 5 * s, footX + 10 * s, shoulderY - 7 * s, 3 * s, Rgb{214, 176, 120});
    } else {
      // Fallback for gear that none of the tests above knows.
      c.Rect(x0, y0, x1, y1, kWood);
    }
  }
  // Head: hair shows from behind.
  const double headY = shoulderY - 5 * s;
  c.Ellipse(footX + fx * s, headY, 4.5 * s, 4.5 * s, kSkin);
  // The limit of -0.1 keeps the sideways facings, where fy is about 0, out of this branch.
  // Directions 7, 0 and 1 look away, so hair covers the whole face.
  if (fy < -0.1)
    c.Ellipse(footX, headY, 4.5 * s, 4.5 * s, kHair);
  else
    c.Ellipse(footX - fx * 1.5 * s, headY - 2.5 * s, 4.5 * s, 2.2 * s, kHair);
  if (figure == Figure::Fighter) c.Ellipse(footX, headY - 2 * s, 5 * s, 2.8 * s, kSteel);  // helmet
  c.Outline(kDark);
  return {std::move(c), -int(footX), -int(footY)};
}

// Makes at least one picture even when frames is 0, so the file is not empty. Size, peak and gear
// keep their declared defaults.
WskFileData MakeFigureImage(Figure figure, Pose pose, int direction, int frames, int zoom) {
  std::vector<FramePicture> pics;
  for (int f = 0; f < std::max(frames, 1); ++f) pics.push_back(DrawFigure(figure, pose, direction, f, frames, zoom));
  return BuildPalettedFile(pics, true);
}

// Hull, sail, oars and wake of one direction and zoom use the same canvas size and the same
// centre, so separately drawn parts line up.
FramePicture DrawBoatPart(BoatPart part, int direction, int frame, int frames, int zoom) {
  const double s = 1.0 / (1 << zoom);
  const int w = std::max(6, int(96 * s)), h = std::max(6, int(80 * s));
  Canvas c(w, h);
  double fx, fy;
  Facing(direction, &fx, &fy);
  // The centre sits low to leave room for the mast: at zoom 0 it is at y 58, and the mast ends at
  // 12.
  double cx = w / 2.0, cy = h - 22 * s;
  const double len = 34 * s, beam = 10 * s;
  // Turns the facing by a quarter on the map, which means undoing the half height of fy and
  // applying it to the new y. Dividing by the length below then gives a unit vector, so the beam
  // measures the same in every direction.
  const double px = -fy * 2, py = fx * 0.5;  // across the hull, squashed
  const double pl = std::hypot(px, py) > 0 ? std::hypot(px, py) : 1;
  const double ax = px / pl, ay = py / pl;
  const double phase = frames > 0 ? 2 * kPi * frame / frames : 0;
  switch (part) {
    case BoatPart::Moored:
    case BoatPart::Stranded:
    case BoatPart::Sinking:
    case BoatPart::Hull: {
      // Stranded and sinking hulls list to one side; a sinking one goes
      // down by the stern.
      const bool wreck = part == BoatPart::Stranded || part == BoatPart::Sinking;
      const double list = wreck ? 4 * s : 0;
      // Lowers the drawing only; the same 6 units are taken off again before the hot spot is
      // computed, so a sinking hull keeps the same anchor as the others.
      if (part == BoatPart::Sinking) cy += 6 * s;
      c.Ellipse(cx, cy + 4 * s, len * 0.9, 8 * s, Rgb{20, 40, 60}, 10);
      // The corners run around the hull, from the bow to the blunt stern and back, as the convex
      // fill needs. The smaller, lighter polygon after it is the deck, raised by 3 units.
      c.Polygon({{cx + fx * len, cy + fy * len},
                 {cx + ax * beam, cy + ay * beam},
                 {cx - fx * len * 0.8 + ax * beam * 0.8, cy - fy * len * 0.8 + ay * beam * 0.8},
                 {cx - fx * len * 0.8 - ax * beam * 0.8, cy - fy * len * 0.8 - ay * beam * 0.8},
                 {cx - ax * beam, cy - ay * beam}},
                Rgb{112, 74, 40});
      c.Polygon({{cx + fx * len * 0.8, cy + fy * len * 0.8 - 3 * s},
                 {cx + ax * beam * 0.7, cy + ay * beam * 0.7 - 3 * s},
                 {cx - fx * len * 0.7, cy - fy * len * 0.7 - 3 * s},
                 {cx - ax * beam * 0.7, cy - ay * beam * 0.7 - 3 * s}},
                Rgb{150, 108, 64});
      if (!wreck) c.ClanEllipse(cx - fx * len * 0.75, cy - fy * len * 0.75 - 5 * s, 3 * s, 3 * s, 12);  // pennant
      if (part == BoatPart::Moored)  // a rope to the shore
        c.Line(cx + fx * len * 0.8, cy + fy * len * 0.8 - 3 * s, cx + fx * len * 1.2 + ax * 6 * s,
               cy + fy * len * 1.2 + ay * 6 * s, 1 * s, Rgb{200, 180, 130});
      if (wreck) {
        // Broken planks across the deck and a gap in the side.
        c.Line(cx - ax * beam, cy - ay * beam - list, cx + fx * len * 0.3, cy + fy * len * 0.3 - 6 * s, 2 * s,
               Rgb{70, 46, 24});
        c.Ellipse(cx + ax * beam * 0.6, cy + ay * beam * 0.6 + list * 0.5, 4 * s, 2.5 * s, Rgb{40, 26, 14});
      }
      // Covers the lower hull and replaces its opaque pixels with level 24, so Outline leaves no
      // dark edge along the water.
      if (part == BoatPart::Sinking) c.Ellipse(cx, cy + 6 * s, len, 7 * s, Rgb{60, 100, 140}, 24);  // water
      break;
    }
    case BoatPart::Sail: {
      const double mastTop = cy - 46 * s;
      c.Line(cx, cy - 2 * s, cx, mastTop, 2 * s, Rgb{90, 60, 30});
      // The half-width swings by 15 percent around 14 units, between 11.9 and 16.1.
      const double billow = (1 + 0.15 * std::sin(phase)) * 14 * s;
      c.ClanPolygon({{cx - ax * billow, mastTop + 4 * s},
                     {cx + ax * billow, mastTop + 4 * s + ay * billow},
                     {cx + ax * billow + fx * 4 * s, cy - 12 * s},
                     {cx - ax * billow + fx * 4 * s, cy - 12 * s - ay * billow}},
                    13);
      break;
    }
    case BoatPart::LeftOar:
    case BoatPart::RightOar:
    case BoatPart::RaisedOar: {
      // Raised oars are drawn on the same side as right ones.
      const double side = part == BoatPart::LeftOar ? -1 : 1;
      const double sweep = std::sin(phase) * 8 * s;
      // Three oars, 12 units apart along the hull, share one sweep. Their outer ends lie 4 units
      // lower than the inner ones, or 10 units higher when raised.
      for (int k = -1; k <= 1; ++k) {
        const double bx = cx + fx * k * 12 * s + side * ax * beam, by = cy + fy * k * 12 * s + side * ay * beam - 2 * s;
        const double ex = bx + side * ax * 16 * s + fx * sweep,
                     ey = by + side * ay * 16 * s + fy * sweep + (part == BoatPart::RaisedOar ? -10 * s : 4 * s);
        c.Line(bx, by, ex, ey, 1.6 * s, Rgb{150, 110, 60});
      }
      break;
    }
    case BoatPart::Wake: {
      for (int k = 0; k < 3; ++k) {
        // Each further pair of strokes lies farther back and wider, with spreads of 10, 16 and 22
        // units. The drift of 2 units a picture starts over after four.
        const double back = len * (0.9 + 0.35 * k) + (frame % 4) * 2 * s;
        const double spread = beam * (1.0 + 0.6 * k);
        for (int side : {-1, 1})
          c.Line(cx - fx * back + side * ax * spread, cy - fy * back + side * ay * spread,
                 cx - fx * (back - 8 * s) + side * ax * spread * 0.6,
                 cy - fy * (back - 8 * s) + side * ay * spread * 0.6, 1.5 * s, Rgb{236, 242, 246});
      }
      break;
    }
  }
  // Sails, oars and the wake stay without an outline.
  if (part == BoatPart::Hull || part == BoatPart::Moored || part == BoatPart::Stranded || part == BoatPart::Sinking)
    c.Outline(Rgb{40, 26, 14});
  if (part == BoatPart::Sinking) cy -= 6 * s;
  int hotX = -int(cx), hotY = -int(cy);
  if (part == BoatPart::Hull) {
    // A stroke carries the boat forward by the hot spot: frame i lies i
    // steps ahead of frame 1 (the picture itself is always shown at frame 1).
    const double step = 9 * s;
    // At zoom 0 and direction 2, frame 2 moves the hot spot from -48 to -30. The offset is
    // computed from the frame number rather than added up, so rounding errors do not pile up.
    hotX += int(std::lround(frame * step * fx));
    hotY += int(std::lround(frame * step * fy));
  }
  return {std::move(c), hotX, hotY};
}

// The hull drawing does not depend on the frame, so BuildPalettedFile can store its picture once
// and keep only the differing hot spots.
WskFileData MakeBoatImage(BoatPart part, int direction, int frames, int zoom) {
  std::vector<FramePicture> pics;
  for (int f = 0; f < std::max(frames, 1); ++f) pics.push_back(DrawBoatPart(part, direction, f, frames, zoom));
  // Oars and wake contain no clan pixels, so their files declare no clan range.
  return BuildPalettedFile(pics, part != BoatPart::Wake && part != BoatPart::LeftOar && part != BoatPart::RightOar &&
                                     part != BoatPart::RaisedOar);
}

}  // namespace sample::art
