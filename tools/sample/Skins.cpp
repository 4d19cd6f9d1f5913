// The skins of the interface as engine images in the first archive, under
// the names the skinned controls build: the bitmap folder (the GUI script's
// path 0), a base name and ".wsk". Backgrounds, frames, buttons in their
// released (U), pressed (D) and highlighted (H) looks, check and radio boxes
// with their marks, and the message box title. Each area has its colours:
// menus blue and gold, start screens bronze, in-game dialogs slate, the
// interface panel stone green, message boxes dark red.
#include <cstdio>
#include <string>
#include <vector>

#include "gfx/WskImage.h"
#include "platform/File.h"
#include "tools/sample/ArtCanvas.h"
#include "tools/sample/SampleStep.h"
#include "ui/GuiScript.h"

namespace sample {
namespace {

using art::Canvas;
using art::Rgb;

struct Scheme {
  const char* area;
  Rgb face;    // button and background face
  Rgb accent;  // edges, marks
};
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
    c.Rect(x0 + k, y1 - k, x1 - k, y1 - k, bottom);
    c.Rect(x1 - k, y0 + k, x1 - k, y1 - k, bottom);
  }
}

// A vertical gradient from `top` to `bottom` with a faint grain.
void Gradient(Canvas& c, Rgb top, Rgb bottom, uint32_t seed) {
  for (int y = 0; y < c.Height(); ++y) {
    const Rgb row = art::Mix(top, bottom, c.Height() > 1 ? y * 256 / (c.Height() - 1) : 0);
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
  c.Rect(4, 4, w - 5, h - 5, {0, 0, 0}, 0);
  for (int cx : {2, w - 3})
    for (int cy : {2, h - 3}) c.Ellipse(cx, cy, 2, 2, s.accent);
  return c;
}

// A button: 'U' raised, 'D' pressed (sunken, darker), 'H' highlighted.
Canvas Button(const Scheme& s, int w, int h, char state) {
  Canvas c(w, h);
  Rgb face = s.face;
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

class SkinWriter {
 public:
  SkinWriter(std::filesystem::path folder, std::string prefix) : folder_(std::move(folder)), prefix_(prefix) {}

  bool Put(const std::string& base, const Canvas& canvas) {
    if (base.size() > 8) {
      std::fprintf(stderr, "skins: base name %s is longer than eight characters\n", base.c_str());
      return false;
    }
    const std::string member = prefix_ + base + ".wsk";
    const WskFileData file = art::BuildPalettedFile({art::FramePicture{canvas, 0, 0}}, false);
    if (!art::WriteMember(folder_.string(), member, file)) return false;
    // Read back through the engine image reader: a skin the game cannot read never ships.
    std::string rel = member;
    for (char& ch : rel)
      if (ch == '\\') ch = '/';
    std::vector<uint8_t> bytes;
    CWskImage check;
    if (!platform::ReadWholeFile(folder_ / rel, bytes) || !check.LoadFromMemory(std::move(bytes), member)) {
      std::fprintf(stderr, "skins: %s does not read back: %s\n", member.c_str(), check.LastError().c_str());
      return false;
    }
    return true;
  }
  bool States(const Scheme& s, const std::string& element, int w, int h, const char* states) {
    bool ok = true;
    for (const char* st = states; *st; ++st) ok &= Put(s.area + element + *st, Button(s, w, h, *st));
    return ok;
  }

 private:
  std::filesystem::path folder_;
  std::string prefix_;
};

bool WriteSkins(const SampleContext& ctx) {
  // The folder comes from the GUI script, as the game takes it.
  ui::CGuiScript script("INTERF.CFG");
  if (script.Load(ctx.root) != 1 || !script.FindPath(0)) {
    std::fprintf(stderr, "skins: INTERF.CFG gives no bitmap folder (path 0)\n");
    return false;
  }
  SkinWriter w(ctx.archive0, *script.FindPath(0));
  bool ok = true;
  // Backgrounds.
  ok &= w.Put("MenFond1", Background(kMen, 400, 300, 1));
  ok &= w.Put("StrtFond", Background(kStrt, 800, 600, 2));
  ok &= w.Put("IDlgFond", Background(kIDlg, 320, 240, 3));
  ok &= w.Put("MBFond", Background(kMB, 320, 140, 4));
  const int panelHeights[3] = {480, 600, 768};
  for (int r = 0; r < 3; ++r) ok &= w.Put("ItfFond" + std::to_string(r), Background(kItf, 160, panelHeights[r], 5));
  // Frames.
  ok &= w.Put("MenBox2", Frame(kMen, 200, 120));
  ok &= w.Put("MenBox3", Frame(kMen, 300, 200));
  ok &= w.Put("StrtBox1", Frame(kStrt, 360, 260));
  ok &= w.Put("StrtBox3", Frame(kStrt, 240, 180));
  ok &= w.Put("StrtBox5", Frame(kStrt, 500, 340));
  ok &= w.Put("StrtEBox", Frame(kStrt, 240, 24));
  ok &= w.Put("StrtCBox", Frame(kStrt, 200, 24));
  ok &= w.Put("ItfHBox", Frame(kItf, 144, 140));
  // Buttons.
  for (int n = 1; n <= 6; ++n) ok &= w.States(kMen, "Bt" + std::to_string(n), 120, 28, "UDH");
  for (int n = 1; n <= 3; ++n) ok &= w.States(kStrt, "Bt" + std::to_string(n), 160, 32, "UDH");
  ok &= w.States(kIDlg, "Bt1", 100, 24, "UDH");
  ok &= w.States(kMB, "Bt1", 80, 24, "UD");
  ok &= w.States(kItf, "Bt1", 32, 23, "UD");
  ok &= w.States(kItf, "Bt2", 32, 25, "UD");
  ok &= w.States(kItf, "Bt3", 32, 32, "UD");
  ok &= w.Put("ItfBt3UH", Button(kItf, 32, 32, 'H'));
  ok &= w.Put("ItfBt3DH", Button(kItf, 32, 32, 'D'));
  ok &= w.States(kItf, "Bt6", 42, 42, "UD");
  for (char st : {'U', 'D'}) ok &= w.Put(std::string("IDlgClo") + st, CloseButton(kIDlg, st));
  // Check and radio boxes with their marks.
  for (const Scheme* s : {&kMen, &kStrt, &kIDlg}) {
    for (char st : {'U', 'D'}) {
      ok &= w.Put(std::string(s->area) + "Chk" + st, CheckBox(*s, st));
      ok &= w.Put(std::string(s->area) + "Rad" + st, RadioBox(*s, st));
    }
    ok &= w.Put(std::string(s->area) + "Mark", CheckMark(*s));
    ok &= w.Put(std::string(s->area) + "Dot", RadioDot(*s));
  }
  ok &= w.Put("MBTil1", TitleBar(kMB, 240, 24));
  return ok;
}

const SampleStepRegistrar kSkins("interface skins", kOrderContent, WriteSkins);

}  // namespace
}  // namespace sample
