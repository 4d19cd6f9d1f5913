// The start screens' own pictures: the title plaque ("ORLO" in block
// letters beside a longship under sail) and the icons of the games lists'
// map rows, a plain map and the first map of a campaign (GUI-script
// references 11 and 12).
#include <cstdio>
#include <string>

#include "tools/sample/SampleStep.h"
#include "tools/sample/SkinArt.h"
#include "ui/GuiScript.h"

namespace sample {
namespace {

using namespace skin;

constexpr int kTitleWidth = 378, kTitleHeight = 141;

// Block letters drawn with thick strokes in a box of w x h at (x, y).
void LetterO(Canvas& c, double x, double y, double w, double h, double t, Rgb ink, Rgb hole) {
  c.Ellipse(x + w / 2, y + h / 2, w / 2, h / 2, ink);
  c.Ellipse(x + w / 2, y + h / 2, w / 2 - t, h / 2 - t, hole);
}

void LetterR(Canvas& c, double x, double y, double w, double h, double t, Rgb ink) {
  c.Line(x + t / 2, y, x + t / 2, y + h, t, ink);
  c.Line(x, y + t / 2, x + w * 0.6, y + t / 2, t, ink);
  c.Line(x, y + h * 0.5, x + w * 0.6, y + h * 0.5, t, ink);
  c.Line(x + w * 0.6, y + t / 2, x + w - t / 2, y + h * 0.15, t, ink);
  c.Line(x + w - t / 2, y + h * 0.15, x + w - t / 2, y + h * 0.35, t, ink);
  c.Line(x + w - t / 2, y + h * 0.35, x + w * 0.6, y + h * 0.5, t, ink);
  c.Line(x + w * 0.45, y + h * 0.5, x + w - t / 2, y + h, t, ink);
}

void LetterL(Canvas& c, double x, double y, double w, double h, double t, Rgb ink) {
  c.Line(x + t / 2, y, x + t / 2, y + h, t, ink);
  c.Line(x, y + h - t / 2, x + w, y + h - t / 2, t, ink);
}

// A longship: hull, mast, a striped square sail and shields along the side.
void Longship(Canvas& c, double cx, double base, double size, Rgb wood, Rgb sail, Rgb stripe) {
  const double half = size / 2;
  c.Polygon({{cx - half, base - size * 0.18},
             {cx + half, base - size * 0.18},
             {cx + half * 0.7, base},
             {cx - half * 0.7, base}},
            wood);
  c.Line(cx - half, base - size * 0.18, cx - half - size * 0.08, base - size * 0.38, 3, wood);  // prow
  c.Line(cx + half, base - size * 0.18, cx + half + size * 0.08, base - size * 0.38, 3, wood);  // stern
  c.Line(cx, base - size * 0.18, cx, base - size * 1.05, 3, wood);
  const double top = base - size * 0.95, bottom = base - size * 0.3, w = size * 0.36;
  c.Polygon({{cx - w, top}, {cx + w, top}, {cx + w * 1.05, bottom}, {cx - w * 1.05, bottom}}, sail);
  for (int k = 0; k < 3; ++k) {
    const double sx = cx - w + (k * 2 + 0.5) * w / 3;
    c.Polygon({{sx, top}, {sx + w / 3, top}, {sx + w / 3, bottom}, {sx, bottom}}, stripe);
  }
  for (int k = 0; k < 5; ++k) c.Ellipse(cx - half * 0.6 + k * half * 0.3, base - size * 0.1, 3.5, 3.5, stripe);
}

Canvas Title() {
  Canvas c(kTitleWidth, kTitleHeight);
  const Rgb face = kStrt.face, accent = kStrt.accent;
  const Rgb inner = art::Scale(face, 55);
  Gradient(c, art::Mix(face, {255, 255, 255}, 40), art::Scale(face, 70), 31);
  Bevel(c, 0, 0, kTitleWidth - 1, kTitleHeight - 1, 3, face, false);
  c.Rect(10, 10, kTitleWidth - 11, kTitleHeight - 11, inner);
  Bevel(c, 10, 10, kTitleWidth - 11, kTitleHeight - 11, 2, face, true);
  // Sea under the ship and a rule under the letters.
  for (int k = 0; k < 3; ++k) c.Line(22, 112 + 6 * k, 132, 112 + 6 * k, 1.5, art::Mix(inner, {90, 140, 200}, 90));
  Longship(c, 77, 110, 78, {120, 80, 40}, {235, 225, 200}, {180, 40, 40});
  const Rgb ink = art::Mix(accent, {255, 230, 160}, 80);
  const double top = 34, h = 68, w = 46, t = 11, gap = 12;
  double x = 150;
  LetterO(c, x, top, w, h, t, ink, inner);
  x += w + gap;
  LetterR(c, x, top, w, h, t, ink);
  x += w + gap;
  LetterL(c, x, top, w * 0.8, h, t, ink);
  x += w * 0.8 + gap;
  LetterO(c, x, top, w, h, t, ink, inner);
  c.Line(150, 116, 356, 116, 2, accent);
  for (int cx : {17, kTitleWidth - 18})
    for (int cy : {17, kTitleHeight - 18}) c.Ellipse(cx, cy, 3, 3, accent);
  return c;
}

// A map sheet with an island; the campaign's first map also flies a flag.
Canvas MapIcon(bool campaign) {
  Canvas c(16, 16);
  c.Polygon({{1, 2}, {14, 1}, {15, 14}, {2, 15}}, {226, 208, 160});
  c.Ellipse(8, 8.5, 4.5, 3.5, {70, 140, 70});
  c.Ellipse(8, 8.5, 2, 1.5, {150, 190, 90});
  if (campaign) {
    c.Line(8, 3, 8, 9, 1.2, {60, 40, 20});
    c.Polygon({{8.5, 3}, {13, 4.5}, {8.5, 6}}, {200, 30, 30});
  }
  c.Outline({30, 20, 10});
  return c;
}

bool WriteStartPictures(const SampleContext& ctx) {
  ui::CGuiScript script("INTERF.CFG");
  if (script.Load(ctx.root) != 1 || !script.FindPath(0)) {
    std::fprintf(stderr, "skins: INTERF.CFG gives no bitmap folder (path 0)\n");
    return false;
  }
  // The map icons are named by the script, as the screens take them.
  std::string plain, campaign;
  int kind = 0, number = 0;
  if (!script.FindRef(11, kind, plain, number) || !script.FindRef(12, kind, campaign, number)) {
    std::fprintf(stderr, "skins: INTERF.CFG names no map icons (references 11 and 12)\n");
    return false;
  }
  SkinWriter w(ctx.archive0, *script.FindPath(0));
  return w.Put("StrtTitr", Title()) && w.Put(plain, MapIcon(false)) && w.Put(campaign, MapIcon(true));
}

const SampleStepRegistrar kStartPictures("interface skins, start screens", kOrderContent, WriteStartPictures);

}  // namespace
}  // namespace sample
