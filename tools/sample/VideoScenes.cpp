// The scenes of the sample videos: a few flat shapes each, moving a little
// every picture, with a title. Pictures are 640 x 480.
#include "tools/sample/VideoScenes.h"

#include <cmath>

namespace sample::video {
namespace {

// The flattener walks these pixels with the catalog's video width and height, so both sizes must
// agree.
constexpr int kW = 640, kH = 480;

// Mixes a into b, with t from 0 to 1 so that the results stay within a byte. Green 44 towards 240
// at 0.45 gives 44 + 88.2, rounded to 132.
Colour Blend(Colour a, Colour b, double t) {
  auto m = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(x + (y - x) * t)); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// Sky in bands of 16 rows from `top` to `bottom` down to the horizon.
void Sky(Picture& p, Colour top, Colour bottom, int horizon) {
  // The last band is cut at the horizon: for 300 it runs from 288 to 300 with t = 0.96, so
  // `bottom` itself is never quite reached.
  for (int y = 0; y < horizon; y += 16)
    p.Rect(0, y, kW, std::min(y + 16, horizon), Blend(top, bottom, double(y) / horizon));
}

// Sea from `y0` down, with crests drifting by k.
void Sea(Picture& p, int y0, int k, Colour water) {
  p.Rect(0, y0, kW, kH, water);
  const Colour crest = Blend(water, {230, 240, 250}, 0.45);
  // Each row starts between -80 and -1 and repeats every 80 pixels, so crests enter at the left
  // without a gap. Lower rows drift faster, by 3 + row pixels a picture: row 2 at k = 10 gives (50
  // + 74) % 80 = 44 and starts at -36.
  for (int row = 0, y = y0 + 10; y < kH; ++row, y += 22)
    for (int x = -80 + (k * (3 + row) + row * 37) % 80; x < kW; x += 80) p.Rect(x, y, x + 28 + row * 2, y + 3, crest);
}

// (x, y) is the middle of the hull's upper edge; mast and sail stand above it.
void Boat(Picture& p, double x, double y) {
  p.Polygon({{x - 46, y}, {x + 46, y}, {x + 32, y + 18}, {x - 32, y + 18}}, {110, 62, 30});
  p.Rect(int(x) - 2, int(y) - 70, int(x) + 2, int(y), {70, 40, 20});
  p.Polygon({{x + 4, y - 66}, {x + 40, y - 12}, {x + 4, y - 12}}, {236, 226, 200});
}

// (x, y) is the wall's top left corner. The roof rises 34 above it and overhangs by 8 on both
// sides.
void House(Picture& p, int x, int y, Colour wall, Colour roof) {
  p.Rect(x, y, x + 70, y + 50, wall);
  p.Polygon({{x - 8.0, y + 0.0}, {x + 35.0, y - 34.0}, {x + 78.0, y + 0.0}}, roof);
  p.Rect(x + 28, y + 22, x + 42, y + 50, {60, 36, 20});
}

void Tree(Picture& p, int x, int y, bool snow) {
  p.Rect(x - 4, y - 12, x + 4, y + 8, {80, 50, 28});
  const Colour green = snow ? Colour{40, 78, 60} : Colour{34, 110, 44};
  p.Polygon({{x - 26.0, y - 8.0}, {x + 0.0, y - 70.0}, {x + 26.0, y - 8.0}}, green);
  // The cap shares the crown's tip. At y - 48 the crown is about 9.2 wide to each side, so a cap
  // of 9 stays within it.
  if (snow) p.Polygon({{x - 9.0, y - 48.0}, {x + 0.0, y - 70.0}, {x + 9.0, y - 48.0}}, {240, 244, 250});
}

// A small upright figure in a clan colour, legs swinging with k.
void Figure(Picture& p, double x, int y, int k, Colour clan) {
  // The legs swap sides every two pictures, a full stride taking four.
  const int swing = (k % 4 < 2) ? 6 : -6;
  p.Rect(int(x) - 3 + swing, y - 14, int(x) + 1 + swing, y, {50, 40, 30});
  p.Rect(int(x) - 1 - swing, y - 14, int(x) + 3 - swing, y, {50, 40, 30});
  p.Rect(int(x) - 7, y - 38, int(x) + 7, y - 14, clan);
  p.Disc(x, y - 45, 7, {232, 190, 150});
}

void Flakes(Picture& p, int k, int count) {
  for (int i = 0; i < count; ++i) {
    // Places follow from i and k alone, so the same picture always comes out the same. Flake 5
    // moves 2 right and 5 down a picture, and the remainders bring it back at the opposite edge.
    const int x = (i * 97 + 13 + k * (i % 3)) % kW, y = (i * 53 + k * (4 + i % 4)) % kH;
    p.Rect(x, y, x + 3, y + 3, {245, 248, 252});
  }
}

void Birds(Picture& p, int k) {
  for (int i = 0; i < 4; ++i) {
    const double x = 80 + i * 130 + k * 5.0, y = 90 + 30 * (i % 2);
    // Wing tips are up for three pictures and down for three; adding i keeps the birds out of
    // step.
    const double flap = (k + i) % 6 < 3 ? -8 : 4;
    p.Polygon({{x - 12, y + flap}, {x, y}, {x - 2, y + 4}}, {40, 40, 50});
    p.Polygon({{x + 12, y + flap}, {x, y}, {x + 2, y + 4}}, {40, 40, 50});
  }
}

void Logo(Picture& p, int k, const Fonts& f) {
  p.Fill({8, 12, 30});
  // The disc grows by 9 a picture and reaches its full 120 at k = 12. The smaller discs painted
  // over it leave a gold ring around a gold centre.
  const double r = std::min(120.0, 12.0 + k * 9.0);
  p.Disc(320, 220, r, {214, 168, 52});
  p.Disc(320, 220, r * 0.8, {8, 12, 30});
  p.Disc(320, 220, r * 0.6, {214, 168, 52});
  if (k >= 10) p.Title(*f.title, "ZELT", 320, 190, {8, 12, 30});
  if (k >= 16) p.Title(*f.caption, "presents", 320, 380, {200, 200, 210});
}

// Four scenes follow one another, starting at k = 0, 22, 45 and 68. The later ones count their own
// motion from zero in t.
void Intro(Picture& p, int k, const Fonts& f) {
  if (k < 22) {  // title over the night sea
    Sky(p, {10, 18, 48}, {60, 70, 120}, 300);
    p.Disc(500, 90, 30, {236, 232, 200});
    Sea(p, 300, k, {20, 44, 90});
    // The title slides down from y = 80 at k = 0 and rests at 120 from k = 10.
    p.Title(*f.title, "ORLO", 320, 120 - std::max(0, 10 - k) * 4, {230, 190, 70});
    if (k >= 10) p.Title(*f.caption, "North Coast", 320, 200, {220, 220, 230});
  } else if (k < 45) {  // a boat along the coast
    const int t = k - 22;
    Sky(p, {90, 150, 210}, {190, 220, 240}, 260);
    Sea(p, 260, k, {30, 90, 150});
    p.Polygon({{380.0, 480.0}, {470.0, 300.0}, {640.0, 280.0}, {640.0, 480.0}}, {220, 200, 140});
    p.Rect(560, 230, 640, 290, {90, 130, 60});
    // By the scene's last picture, t = 22, the boat is at x = 348 and its hull ends at 394, still
    // short of the beach.
    Boat(p, 40 + t * 14.0, 330);
    p.Title(*f.caption, "The cold sea", 320, 400, {250, 250, 250});
  } else if (k < 68) {  // a village on the heath
    const int t = k - 45;
    Sky(p, {120, 170, 220}, {210, 225, 235}, 240);
    p.Disc(80 + t * 6.0, 80, 26, {250, 220, 100});
    p.Rect(0, 240, kW, kH, {100, 140, 70});
    House(p, 120, 250, {200, 180, 140}, {150, 50, 40});
    House(p, 300, 230, {190, 170, 130}, {60, 80, 150});
    House(p, 460, 260, {210, 190, 150}, {150, 50, 40});
    Tree(p, 60, 330, false);
    Tree(p, 590, 320, false);
    Figure(p, 100 + t * 18.0, 380, t, {200, 40, 40});
    // The two figures walk towards each other and pass between t = 15 and 16; t + 1 sets their
    // strides one picture apart.
    Figure(p, 560 - t * 12.0, 400, t + 1, {40, 80, 200});
    p.Title(*f.caption, "Villages", 320, 400, {255, 255, 240});
  } else {  // winter comes
    const int t = k - 68;
    Sky(p, {140, 150, 170}, {200, 205, 215}, 250);
    p.Rect(0, 250, kW, kH, {236, 240, 246});
    for (int i = 0; i < 6; ++i) Tree(p, 50 + i * 110, 300 + (i % 2) * 40, true);
    Flakes(p, t, 60);
    p.Title(*f.caption, "Winters", 320, 400, {40, 50, 80});
  }
}

// Only the flakes or the birds move with k; the title joins at picture 8 and stays.
void Season(Picture& p, int k, bool winter, const Fonts& f) {
  if (winter) {
    Sky(p, {130, 140, 160}, {200, 205, 215}, 260);
    p.Rect(0, 260, kW, kH, {236, 240, 246});
    for (int i = 0; i < 5; ++i) Tree(p, 80 + i * 120, 330 + (i % 2) * 30, true);
    Flakes(p, k, 80);
  } else {
    Sky(p, {80, 150, 230}, {180, 215, 245}, 280);
    p.Disc(520, 90, 34, {255, 225, 90});
    p.Rect(0, 280, kW, kH, {96, 160, 60});
    for (int i = 0; i < 4; ++i) Tree(p, 70 + i * 160, 340 + (i % 2) * 40, false);
    Birds(p, k);
  }
  if (k >= 8)
    p.Title(*f.title, winter ? "Winter" : "Summer", 320, 150, winter ? Colour{40, 50, 90} : Colour{250, 250, 230});
}

void Outcome(Picture& p, int k, bool won, const Fonts& f) {
  const Colour back = won ? Colour{20, 40, 90} : Colour{50, 10, 10};
  const Colour ray = won ? Colour{220, 180, 60} : Colour{110, 30, 30};
  p.Fill(back);
  // Rays turning about the middle; a banner rising or sinking.
  for (int i = 0; i < 12; ++i) {
    // Twelve rays stand 30 degrees apart, each 0.18 radians or about 10 degrees wide. They turn 2
    // degrees a picture for a victory and 1 the other way for a defeat. The corners are 400 pixels
    // from the middle, so a length of 600 runs past the edges.
    const double a = (i * 30 + k * (won ? 2 : -1)) * std::acos(-1.0) / 180;
    p.Polygon({{320.0, 240.0},
               {320 + 600 * std::cos(a), 240 + 600 * std::sin(a)},
               {320 + 600 * std::cos(a + 0.18), 240 + 600 * std::sin(a + 0.18)}},
              ray);
  }
  // y grows downwards, so the victory banner climbs from 300 and the defeat banner sinks from 120,
  // 5 pixels a picture.
  const int y = won ? 300 - k * 5 : 120 + k * 5;
  p.Rect(120, y, 520, y + 90, won ? Colour{170, 30, 30} : Colour{40, 40, 40});
  p.Title(*f.title, won ? "Victory" : "Defeat", 320, y + 14, {245, 235, 210});
}

bool Named(const std::string& file, const char* name) { return file.find(name) != std::string::npos; }

}  // namespace

// The first matching name decides, and a file matching none of them gets the defeat scene. Each
// picture is painted afresh from k, so pictures can be asked for in any order.
Picture VideoPicture(const std::string& file, int k, const Fonts& fonts) {
  Picture p(kW, kH);
  if (Named(file, "ZELT"))
    Logo(p, k, fonts);
  else if (Named(file, "INTRO"))
    Intro(p, k, fonts);
  else if (Named(file, "HIVER") || Named(file, "ETE"))
    Season(p, k, Named(file, "HIVER"), fonts);
  else
    Outcome(p, k, Named(file, "VICTOIRE"), fonts);
  return p;
}

Picture Still(const std::string& name, const Fonts& fonts) {
  // The season's last picture, held, with a line under the title.
  const bool winter = Named(name, "HIVER");
  // Picture 29 is past the point where the season's title appears, so the still carries both
  // lines.
  Picture p = VideoPicture(name, 29, fonts);
  p.Title(*fonts.caption, winter ? "Snow" : "Long days", 320, 400, winter ? Colour{40, 50, 90} : Colour{250, 250, 230});
  return p;
}

}  // namespace sample::video
