// The skins of the scrolling controls, the lists, the file list's icons and
// the message box, as engine images in the first archive under the names
// the controls build: slider tracks, thumbs and arrows of the interface
// panel and the menus, the start screens' list arrows, thumb and notes box,
// the folder, file and root icons, and the message box's tile with its
// eight frame pieces.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/sample/SampleStep.h"
#include "tools/sample/SkinArt.h"
#include "ui/GuiScript.h"

namespace sample {
namespace {

using namespace skin;

// An arrow button pointing up, down, left or right ('U', 'D', 'L', 'R').
Canvas Arrow(const Scheme& s, int w, int h, char direction, char state) {
  Canvas c = Button(s, w, h, state);
  const double d = state == 'D' ? 1 : 0, cx = (w - 1) / 2.0 + d, cy = (h - 1) / 2.0 + d;
  const double r = std::min(w, h) * 0.3;
  std::vector<std::pair<double, double>> tri;
  switch (direction) {
    case 'U':
      tri = {{cx, cy - r}, {cx + r, cy + r * 0.7}, {cx - r, cy + r * 0.7}};
      break;
    case 'D':
      tri = {{cx - r, cy - r * 0.7}, {cx + r, cy - r * 0.7}, {cx, cy + r}};
      break;
    case 'L':
      tri = {{cx - r, cy}, {cx + r * 0.7, cy - r}, {cx + r * 0.7, cy + r}};
      break;
    default:
      tri = {{cx - r * 0.7, cy - r}, {cx + r, cy}, {cx - r * 0.7, cy + r}};
      break;
  }
  c.Polygon(tri, s.accent);
  return c;
}

// A thumb: a small raised block with grip lines across the direction of travel.
Canvas Thumb(const Scheme& s, int w, int h, bool vertical, char state) {
  Canvas c = Button(s, w, h, state);
  for (int k = -1; k <= 1; ++k) {
    if (vertical)
      c.Rect(3, h / 2 + 2 * k, w - 4, h / 2 + 2 * k, s.accent);
    else
      c.Rect(w / 2 + 2 * k, 3, w / 2 + 2 * k, h - 4, s.accent);
  }
  return c;
}

// A track: a sunken groove along the middle of a dark strip.
Canvas Track(const Scheme& s, int w, int h, bool vertical) {
  Canvas c(w, h);
  c.Rect(0, 0, w - 1, h - 1, art::Scale(s.face, 60));
  Bevel(c, 0, 0, w - 1, h - 1, 1, s.face, true);
  if (vertical)
    c.Rect(w / 2 - 1, 4, w / 2 + 1, h - 5, art::Scale(s.face, 30));
  else
    c.Rect(4, h / 2 - 1, w - 5, h / 2 + 1, art::Scale(s.face, 30));
  return c;
}

// Icons of the file list, 16 x 16.
Canvas Folder(Rgb body, bool open) {
  Canvas c(16, 16);
  c.Rect(1, 3, 6, 4, art::Scale(body, 80));
  c.Rect(1, 5, 14, 13, body);
  if (open) c.Polygon({{3, 8}, {15, 8}, {13, 13}, {1, 13}}, art::Mix(body, {255, 255, 255}, 80));
  c.Outline({20, 20, 20});
  return c;
}

Canvas UpFolder() {
  Canvas c = Folder({210, 170, 60}, false);
  c.Polygon({{8, 6}, {12, 10}, {4, 10}}, {40, 40, 40});
  c.Rect(7, 10, 9, 12, {40, 40, 40});
  return c;
}

Canvas File() {
  Canvas c(16, 16);
  c.Polygon({{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}}, {235, 235, 225});
  for (int y = 5; y <= 11; y += 3) c.Rect(5, y, 11, y, {120, 120, 140});
  c.Outline({20, 20, 20});
  return c;
}

// A map sheet: parchment with a coast; a campaign's first map carries a flag.
Canvas MapSheet(bool flag) {
  Canvas c(16, 16);
  c.Rect(1, 3, 14, 13, {225, 205, 150});
  c.Polygon({{2, 9}, {6, 6}, {9, 8}, {13, 5}, {13, 12}, {2, 12}}, {70, 130, 190});
  if (flag) {
    c.Rect(4, 1, 4, 8, {60, 40, 20});
    c.Polygon({{5, 1}, {9, 2}, {5, 4}}, {200, 40, 40});
  }
  c.Outline({20, 20, 20});
  return c;
}

// A drive: a box with a light; the colour tells the kind.
Canvas Drive(Rgb body, bool disc) {
  Canvas c(16, 16);
  if (disc) {
    c.Ellipse(7.5, 7.5, 7, 7, {200, 200, 210});
    c.Ellipse(7.5, 7.5, 2, 2, {40, 40, 40});
  } else {
    c.Rect(1, 5, 14, 11, body);
    c.Rect(11, 9, 12, 9, {80, 230, 80});
  }
  c.Outline({20, 20, 20});
  return c;
}

Canvas DriveList() {
  Canvas c(16, 16);
  c.Rect(1, 2, 14, 10, {90, 110, 150});
  c.Rect(3, 4, 12, 8, {150, 200, 240});
  c.Rect(5, 12, 10, 13, {90, 110, 150});
  c.Outline({20, 20, 20});
  return c;
}

// The message box: a tile of the box's face and the frame pieces around it.
Canvas Tile(const Scheme& s, int size) {
  Canvas c(size, size);
  Gradient(c, s.face, art::Scale(s.face, 85), 21);
  return c;
}

Canvas FramePiece(const Scheme& s, int w, int h, bool corner) {
  Canvas c(w, h);
  c.Rect(0, 0, w - 1, h - 1, s.face);
  Bevel(c, 0, 0, w - 1, h - 1, 2, s.face, false);
  if (corner) c.Ellipse((w - 1) / 2.0, (h - 1) / 2.0, 3, 3, s.accent);
  return c;
}

bool WriteScrollSkins(const SampleContext& ctx) {
  ui::CGuiScript script("INTERF.CFG");
  if (script.Load(ctx.root) != 1 || !script.FindPath(0)) {
    std::fprintf(stderr, "skins: INTERF.CFG gives no bitmap folder (path 0)\n");
    return false;
  }
  SkinWriter w(ctx.archive0, *script.FindPath(0));
  bool ok = true;
  // Interface panel and menus: tracks, thumbs, arrows of both directions.
  ok &= w.Put("ItfSldV", Track(kItf, 15, 132, true));
  ok &= w.Put("ItfSldH", Track(kItf, 132, 15, false));
  ok &= w.Put("MenSld1", Track(kMen, 296, 16, false));  // the options' sliders
  for (char st : {'U', 'D'}) {
    const std::string s(1, st);
    ok &= w.Put("ItfThbV" + s, Thumb(kItf, 12, 16, true, st));
    ok &= w.Put("ItfThbH" + s, Thumb(kItf, 16, 12, false, st));
    ok &= w.Put("ItfArVS" + s, Arrow(kItf, 12, 12, 'U', st));
    ok &= w.Put("ItfArVA" + s, Arrow(kItf, 12, 12, 'D', st));
    ok &= w.Put("ItfArHS" + s, Arrow(kItf, 12, 12, 'L', st));
    ok &= w.Put("ItfArHA" + s, Arrow(kItf, 12, 12, 'R', st));
    // Start screens' lists: thumb and arrows (element, direction, state).
    ok &= w.Put("StrtThb" + s, Thumb(kStrt, 18, 24, true, st));
    ok &= w.Put("StrtArU" + s, Arrow(kStrt, 16, 14, 'U', st));
    ok &= w.Put("StrtArD" + s, Arrow(kStrt, 16, 14, 'D', st));
  }
  ok &= w.Put("StrtBox2", Frame(kStrt, 698, 99));
  // File list icons.
  ok &= w.Put("StrtIc02", Folder({210, 170, 60}, false));
  ok &= w.Put("StrtIc10", Folder({210, 170, 60}, true));
  ok &= w.Put("StrtIc11", UpFolder());
  ok &= w.Put("StrtIc08", File());
  ok &= w.Put("StrtIc09", DriveList());
  ok &= w.Put("StrtIc12", Drive({150, 150, 160}, false));
  ok &= w.Put("StrtIc13", Drive({90, 140, 200}, false));
  ok &= w.Put("StrtIc15", Drive({190, 130, 80}, false));
  ok &= w.Put("StrtIc16", Drive({160, 110, 180}, false));
  ok &= w.Put("StrtIc03", Drive({200, 200, 210}, true));
  // The map rows' icons, named by the script's references 11 and 12 (other
  // maps, and the first map of a campaign).
  for (const int ref : {11, 12}) {
    int kind = 0, number = 0;
    std::string name;
    if (!script.FindRef(ref, kind, name, number) || name.empty()) {
      std::fprintf(stderr, "skins: INTERF.CFG gives no map icon (reference %d)\n", ref);
      return false;
    }
    ok &= w.Put(name, ref == 11 ? MapSheet(false) : MapSheet(true));
  }
  // Message box: tile and frame.
  constexpr int kTile = 32;
  ok &= w.Put("MBTil1", Tile(kMB, kTile));
  for (const char* corner : {"TL", "TR", "BL", "BR"})
    ok &= w.Put(std::string("MBTil1") + corner, FramePiece(kMB, kTile, kTile, true));
  for (const char* edge : {"T", "B"}) ok &= w.Put(std::string("MBTil1") + edge, FramePiece(kMB, kTile, 8, false));
  for (const char* edge : {"L", "R"}) ok &= w.Put(std::string("MBTil1") + edge, FramePiece(kMB, 8, kTile, false));
  return ok;
}

const SampleStepRegistrar kScrollSkins("interface skins, scrolling and message box", kOrderContent, WriteScrollSkins);

}  // namespace
}  // namespace sample
