/*
 * Paints the parts of the interface skins in memory, coloured by the face and accent of the scheme
 * passed in. Gradient and Bevel draw into a canvas the caller owns; the other functions build a
 * new canvas and return it, and the sample steps then hand it to SkinWriter. Later strokes cover
 * earlier ones, so fills come first, then bevels, then accents and marks.
 */
#include "tools/sample/SkinArt.h"

namespace sample::skin {

// The header's extern declaration gives these constants external linkage; without it, const at
// namespace scope would stay private to this unit. The area text starts the file's base name,
// which Put limits to eight characters: "Strt" + "Bt1" + 'U' just fits.
const Scheme kMen{"Men", {40, 52, 110}, {214, 178, 70}};
const Scheme kStrt{"Strt", {92, 64, 36}, {200, 150, 90}};
const Scheme kIDlg{"IDlg", {62, 70, 84}, {180, 190, 210}};
const Scheme kItf{"Itf", {54, 70, 52}, {170, 180, 120}};
const Scheme kMB{"MB", {96, 32, 30}, {230, 200, 160}};

// Raised (or sunken) bevel of `width` pixels around the canvas's edge.
void Bevel(Canvas& c, int x0, int y0, int x1, int y1, int width, Rgb face, bool sunken) {
  const Rgb light = art::Mix(face, {255, 255, 255}, 110), dark = art::Scale(face, 45);
  for (int k = 0; k < width; ++k) {
    const Rgb top = sunken ? dark : light, bottom = sunken ? light : dark;
    c.Rect(x0 + k, y0 + k, x1 - k, y0 + k, top);
    c.Rect(x0 + k, y0 + k, x0 + k, y1 - k, top);
    // Drawn after the top and left edges, so the two shared corners, bottom left and top right,
    // take the bottom colour.
    c.Rect(x0 + k, y1 - k, x1 - k, y1 - k, bottom);
    c.Rect(x1 - k, y0 + k, x1 - k, y1 - k, bottom);
  }
}

// A vertical gradient from `top` to `bottom` with a faint grain.
void Gradient(Canvas& c, Rgb top, Rgb bottom, uint32_t seed) {
  for (int y = 0; y < c.Height(); ++y) {
    // The weight runs from 0 on the first row to 256 on the last; a canvas one pixel high would
    // divide by zero, so it keeps `top`.
    const Rgb row = art::Mix(top, bottom, c.Height() > 1 ? y * 256 / (c.Height() - 1) : 0);
    // Halved coordinates give each 2 x 2 block one grain value.
    for (int x = 0; x < c.Width(); ++x) c.Put(x, y, art::Scale(row, 92 + art::Noise(x / 2, y / 2, seed) * 16 / 255));
  }
}

Canvas Background(const Scheme& s, int w, int h, uint32_t seed) {
  Canvas c(w, h);
  Gradient(c, art::Mix(s.face, {255, 255, 255}, 30), art::Scale(s.face, 55), seed);
  Bevel(c, 0, 0, w - 1, h - 1, 3, s.face, false);
  c.Rect(6, 6, w - 7, 6, s.accent);
  c.Rect(6, h - 7, w - 7, h - 7, s.accent);
  return c;
}

// A frame: a bevelled ring with studs at the corners; the inside is clear.
Canvas Frame(const Scheme& s, int w, int h) {
  Canvas c(w, h);
  c.Rect(0, 0, w - 1, h - 1, s.face);
  Bevel(c, 0, 0, w - 1, h - 1, 2, s.face, false);
  Bevel(c, 3, 3, w - 4, h - 4, 1, s.face, true);
  // Clears from pixel 4 inward, leaving a four-pixel ring. The studs reach pixel 4 too, so they
  // must follow or lose their inner edge.
  c.Rect(4, 4, w - 5, h - 5, {0, 0, 0}, 0);
  for (int cx : {2, w - 3})
    for (int cy : {2, h - 3}) c.Ellipse(cx, cy, 2, 2, s.accent);
  return c;
}

// A button: 'U' raised, 'D' pressed (sunken, darker), 'H' highlighted.
Canvas Button(const Scheme& s, int w, int h, char state) {
  Canvas c(w, h);
  Rgb face = s.face;
  // Changed before painting, so gradient and bevel both follow the state.
  if (state == 'D') face = art::Scale(face, 70);
  if (state == 'H') face = art::Mix(face, s.accent, 90);
  Gradient(c, art::Mix(face, {255, 255, 255}, 40), face, 7);
  Bevel(c, 0, 0, w - 1, h - 1, 2, face, state == 'D');
  if (state == 'D' || state == 'H') {
    c.Rect(3, 3, w - 4, 3, s.accent);
    c.Rect(3, h - 4, w - 4, h - 4, s.accent);
  }
  c.Outline({10, 10, 10});
  return c;
}

// Check and radio boxes: 'U' empty, 'D' marked.
Canvas CheckBox(const Scheme& s, char state) {
  Canvas c(16, 16);
  c.Rect(0, 0, 15, 15, art::Scale(s.face, 40));
  Bevel(c, 0, 0, 15, 15, 2, s.face, true);
  if (state == 'D') {
    c.Line(4, 8, 7, 11, 1.6, s.accent);
    c.Line(7, 11, 12, 4, 1.6, s.accent);
  }
  return c;
}

Canvas RadioBox(const Scheme& s, char state) {
  Canvas c(16, 16);
  c.Ellipse(7.5, 7.5, 7.5, 7.5, art::Mix(s.face, {255, 255, 255}, 100));
  c.Ellipse(7.5, 7.5, 6, 6, art::Scale(s.face, 40));
  if (state == 'D') c.Ellipse(7.5, 7.5, 3, 3, s.accent);
  return c;
}

// The marks alone, for icon buttons that draw them over their box.
Canvas CheckMark(const Scheme& s) {
  Canvas c(10, 10);
  c.Line(1, 5, 4, 8, 1.6, s.accent);
  c.Line(4, 8, 8, 1, 1.6, s.accent);
  return c;
}

Canvas RadioDot(const Scheme& s) {
  Canvas c(8, 8);
  c.Ellipse(3.5, 3.5, 3.5, 3.5, s.accent);
  return c;
}

Canvas CloseButton(const Scheme& s, char state) {
  Canvas c = Button(s, 16, 16, state);
  // The pressed cross moves one pixel down and right, from 4..11 to 5..12.
  const int d = state == 'D' ? 1 : 0;
  c.Line(4 + d, 4 + d, 11 + d, 11 + d, 1.5, s.accent);
  c.Line(11 + d, 4 + d, 4 + d, 11 + d, 1.5, s.accent);
  return c;
}

Canvas TitleBar(const Scheme& s, int w, int h) {
  Canvas c(w, h);
  Gradient(c, s.accent, s.face, 11);
  Bevel(c, 0, 0, w - 1, h - 1, 1, s.face, false);
  return c;
}

}  // namespace sample::skin
