// The interface panel's pictures, under the names the panel builds from the
// GUI script, the type database and the spell table: the minimap frame, the
// command, tab and order icons (with the information panel's "Rol" forms of
// the orders), the sub-page buttons, the information panel's bars, marks,
// statistics and season icons, the forty small blazons, the item and
// collector pictures of the sample types, and the building and spell icons
// of the building and spell pages. It runs after the Creature.cfg and spells
// steps, whose files it reads.
#include <cstdio>
#include <set>
#include <string>

#include "data/SpellTable.h"
#include "data/TypeTable.h"
#include "platform/Log.h"
#include "tools/sample/InterfaceSets.h"
#include "tools/sample/PanelGlyphs.h"
#include "tools/sample/SampleCatalog.h"
#include "tools/sample/SampleStep.h"
#include "tools/sample/SkinArt.h"
#include "ui/GuiScript.h"

namespace sample {
namespace {

using namespace skin;
using glyph::Glyph;
using glyph::Icon;

constexpr int kOrderPanelPictures = kOrderContent + 10;  // after Creature.cfg and ScriptMagie.cfg
constexpr int kItemBase = 782;                           // item ids are the item code + 782
constexpr int kItemCodes = 102;

const Rgb kInk{236, 226, 180};
const Rgb kShade{150, 120, 60};

// The same picture in greys: the panel's "G" form of an idle or used-up thing.
Canvas Grey(const Canvas& c) {
  Canvas g(c.Width(), c.Height());
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      const Rgb p = c.Colours()[size_t(y) * c.Width() + x];
      const uint8_t v = uint8_t((p.r * 30 + p.g * 59 + p.b * 11) / 140);
      if (c.Level(x, y) > 0) g.Put(x, y, {v, v, v}, c.Level(x, y));
    }
  return g;
}

// The minimap's frame: a raised border around the 128 x 128 view at (2, 2).
Canvas MinimapFrame() {
  Canvas c(132, 132);
  c.Rect(0, 0, 131, 131, kItf.face);
  Bevel(c, 0, 0, 131, 131, 1, kItf.face, false);
  Bevel(c, 1, 1, 130, 130, 1, kItf.face, true);
  c.Rect(2, 2, 129, 129, {0, 0, 0}, 0);
  return c;
}

// A test card of the view's size: a grid of map cells and a compass cross.
Canvas MapTestCard() {
  Canvas c(128, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) c.Put(x, y, (x / 16 + y / 16) % 2 ? Rgb{40, 90, 50} : Rgb{60, 120, 70});
  c.Line(64, 8, 64, 120, 2, {230, 220, 160});
  c.Line(8, 64, 120, 64, 2, {230, 220, 160});
  return c;
}

// A bar frame: a dark trough with a light rim; its inside is the frame's size minus 2.
Canvas BarFrame(int w, int h) {
  Canvas c(w, h);
  c.Rect(0, 0, w - 1, h - 1, {20, 20, 16});
  Bevel(c, 0, 0, w - 1, h - 1, 1, {120, 120, 100}, true);
  return c;
}

// A lance mark of the attitude, point up.
Canvas Lance() {
  Canvas c(7, 14);
  c.Line(3, 4, 3, 13, 1.2, {140, 100, 50});
  c.Polygon({{3, 0}, {5.5, 5}, {0.5, 5}}, {220, 220, 230});
  return c;
}

// The olive branch of an alliance.
Canvas Branch() {
  Canvas c(14, 14);
  c.Line(1, 12, 12, 1, 1.2, {110, 80, 40});
  for (int k = 0; k < 4; ++k) {
    const double u = 3 + 2.5 * k, v = 10 - 2.5 * k;
    c.Ellipse(u - 1.5, v - 1.5, 1.6, 1.0, {90, 170, 70});
    c.Ellipse(u + 1.5, v + 1.5, 1.6, 1.0, {90, 170, 70});
  }
  return c;
}

// Blazon n of 40: eight field colours, five charges.
Canvas Blazon(int n) {
  static const Rgb kFields[8] = {{200, 40, 40},  {40, 80, 200},  {230, 190, 40}, {40, 150, 60},
                                 {140, 60, 170}, {230, 120, 30}, {40, 170, 180}, {230, 230, 230}};
  const Rgb field = kFields[n % 8], charge = n % 8 == 7 ? Rgb{30, 30, 30} : Rgb{245, 240, 220};
  Canvas c(13, 22);
  c.Polygon({{0, 0}, {12, 0}, {12, 13}, {6, 21}, {0, 13}}, field);
  switch (n / 8) {
    case 0:  // a pale
      c.Rect(5, 1, 7, 18, charge);
      break;
    case 1:  // a fess
      c.Rect(1, 7, 11, 10, charge);
      break;
    case 2:  // a cross
      c.Rect(5, 2, 7, 16, charge);
      c.Rect(1, 6, 11, 8, charge);
      break;
    case 3:  // a roundel
      c.Ellipse(6, 8, 3.5, 3.5, charge);
      break;
    default:  // a chevron
      c.Line(1, 13, 6, 5, 2, charge);
      c.Line(6, 5, 11, 13, 2, charge);
      break;
  }
  c.Outline({16, 16, 16});
  return c;
}

// The pictogram of a thing the data names; a crate when unknown.
Glyph GlyphFor(const std::string& name) {
  static const std::pair<const char*, Glyph> kKnown[] = {
      {"BATON", Glyph::Magic},      {"EPEE", Glyph::Melee},     {"ARC", Glyph::Ranged},      {"HACHE", Glyph::WorkOut},
      {"BOIS", Glyph::Carry},       {"PIERRE", Glyph::Keep},    {"NOURRITURE", Glyph::Hunt}, {"PLANCHES", Glyph::Sort},
      {"BUCHERON", Glyph::WorkOut}, {"CARRIER", Glyph::Hammer}, {"CHASSEUR", Glyph::Hunt},   {"MARCHAND", Glyph::Sell},
      {"PAYSAN", Glyph::Carry},     {"GUERRIER", Glyph::Melee}, {"DRUIDE", Glyph::Magic},    {"ARCHER", Glyph::Ranged},
      {"LOUP", Glyph::Hunt},        {"DRAKKAR", Glyph::Land},
  };
  for (const auto& [key, g] : kKnown)
    if (name == key || name == std::string("I_") + key) return g;
  return Glyph::Choose;
}

// A stable colour of a name, for pictures that differ only by what they are.
Rgb Tint(const std::string& name) {
  uint32_t h = 2166136261u;
  for (char ch : name) h = (h ^ uint8_t(ch)) * 16777619u;
  return {uint8_t(90 + h % 140), uint8_t(90 + (h >> 8) % 140), uint8_t(90 + (h >> 16) % 140)};
}

// An item on a round plate: resource boxes and yields (24), action icons (20).
Canvas ItemPicture(const std::string& name, int size) {
  Canvas c(size, size);
  c.Ellipse((size - 1) / 2.0, (size - 1) / 2.0, size / 2.0 - 0.5, size / 2.0 - 0.5, art::Scale(Tint(name), 50));
  glyph::Draw(c, GlyphFor(name), 3, 3, size - 6, kInk, Tint(name));
  c.Outline({16, 16, 16});
  return c;
}

// A collector: a small figure beside what it collects, 34 x 18.
Canvas CollectorPicture(const std::string& name) {
  Canvas c(34, 18);
  const Rgb body = Tint(name);
  c.Ellipse(6, 3.5, 2.8, 2.8, {230, 190, 150});
  c.Polygon({{2, 7}, {10, 7}, {11, 16}, {1, 16}}, body);
  glyph::Draw(c, GlyphFor(name), 15, 1, 16, kInk, body);
  c.Outline({16, 16, 16});
  return c;
}

// A building icon: the house pictogram on a plate of the building's colour.
Canvas BuildingIcon(const std::string& name) {
  Canvas c = Button(kItf, 36, 36, 'U');
  glyph::Draw(c, Glyph::Build, 4, 4, 28, kInk, Tint(name));
  return c;
}

// A spell icon: a star of the spell's colour, large on the page, smaller on the cast button.
Canvas SpellIcon(const std::string& name, int size) {
  Canvas c(size, size);
  c.Ellipse((size - 1) / 2.0, (size - 1) / 2.0, size / 2.0 - 0.5, size / 2.0 - 0.5, {30, 24, 60});
  glyph::Draw(c, Glyph::Magic, 3, 3, size - 6, Tint(name), Tint(name));
  c.Outline({16, 16, 16});
  return c;
}

bool WriteFixedPictures(SkinWriter& w, const std::string& info, const std::string& orders) {
  bool ok = w.Put("ItfMapC", MinimapFrame()) && w.Put("MapTest", MapTestCard());
  for (const PanelIcon& icon : SamplePanelIcons()) {
    const std::string name = icon.name;
    switch (icon.set) {
      case 0:
        ok &= w.Put(name, Icon(icon.glyph, 24, 17, kInk, kShade));
        break;
      case 1:
        ok &= w.Store(orders + name, Icon(icon.glyph, 24, 19, kInk, kShade));
        break;
      case 2:
        ok &= w.Store(orders + name, Icon(icon.glyph, 26, 26, kInk, kShade));
        // The information panel's order picture: "Rol" in place of the first three characters.
        ok &= w.Store(info + "Rol" + name.substr(3), Icon(icon.glyph, 20, 20, kInk, kShade));
        break;
      default:
        ok &= w.Put(name, Icon(icon.glyph, 30, 30, kInk, kShade));
        break;
    }
  }
  // The information panel: bars, statistics (in the order of the stats), seasons.
  ok &= w.Store(info + "ROBarVie", BarFrame(128, 7));
  ok &= w.Store(info + "ROBarMana", BarFrame(8, 34));
  const std::pair<const char*, Glyph> stats[6] = {{"ROMart", Glyph::Hammer}, {"ROEpee", Glyph::Melee},
                                                  {"ROFlec", Glyph::Move},   {"ROArmu", Glyph::Armour},
                                                  {"ROMagi", Glyph::Magic},  {"ROAnti", Glyph::AntiMagic}};
  for (const auto& [name, g] : stats) ok &= w.Store(info + name, Icon(g, 16, 12, kInk, kShade));
  ok &= w.Store(info + "ROTSun", Icon(Glyph::Sun, 40, 40, {250, 210, 60}, {250, 170, 40}));
  ok &= w.Store(info + "ROTSnow", Icon(Glyph::Snow, 40, 40, {220, 235, 255}, {170, 200, 240}));
  ok &= w.Put("IDlgLanR", Lance()) && w.Put("IDlgRamo", Branch());
  for (int n = 0; n < 40; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "Blaz%02dS", n);
    ok &= w.Put(name, Blazon(n));
  }
  return ok;
}

std::string WithoutExtension(std::string name) {
  for (const char* ext : {".wsk", ".WSK"})
    if (const size_t at = name.find(ext); at != std::string::npos) return name.substr(0, at);
  return name;
}

// Item and collector pictures of the sample types, and their building icons.
bool WriteTypePictures(SkinWriter& w, const CTypeTable& types, const std::string& info, const std::string& objects) {
  bool ok = true;
  for (int code = 0; code < kItemCodes; ++code) {
    std::string text;
    types.GetInterfaceText(kItemBase + code, text);
    text = WithoutExtension(text);
    if (text.empty()) continue;
    const Canvas plate = ItemPicture(text, 24);
    ok &= w.Store(info + text, plate) && w.Store(info + text + "G", Grey(plate));
    ok &= w.Store(info + text + "S", ItemPicture(text, 20)) && w.Store(info + text + "SG", ItemPicture(text, 20));
  }
  std::set<std::string> collectors, panels;  // sorted: the same bytes every run
  for (int id = 1; id < kItemBase; ++id) {
    std::string name;
    types.GetCollectorName(id, name);
    if (!name.empty()) collectors.insert(WithoutExtension(name));
    if (id < 106 || id > 313) continue;
    name.clear();
    types.GetOrderPanelName(id, name);
    if (!name.empty()) panels.insert(name);
  }
  for (const std::string& n : collectors) {
    const Canvas picture = CollectorPicture(n);
    ok &= w.Store(info + n, picture) && w.Store(info + n + "G", Grey(picture));
  }
  for (const std::string& n : panels) ok &= w.Store(objects + n, BuildingIcon(n));
  return ok;
}

bool WriteSpellIcons(SkinWriter& w, const std::filesystem::path& root, const std::string& icons) {
  const CSpellTable spells(root / "System" / "ScriptMagie.cfg");
  bool ok = true;
  for (int rec = 0; rec < spells.BlockCount(); ++rec) {
    std::string page, cast;
    if (spells.BuildIconName(&page, rec, 3)) ok &= w.Store(icons + page, SpellIcon(page, 36));
    if (spells.BuildIconName(&cast, rec, 6)) ok &= w.Store(icons + cast, SpellIcon(page, 26));
  }
  return ok;
}

bool WritePanelPictures(const SampleContext& ctx) {
  ui::CGuiScript script("INTERF.CFG");
  if (script.Load(ctx.root) != 1) {
    std::fprintf(stderr, "panel pictures: INTERF.CFG does not read\n");
    return false;
  }
  std::string paths[5];
  for (int i = 0; i < 5; ++i) {
    if (!script.FindPath(i)) {
      std::fprintf(stderr, "panel pictures: INTERF.CFG gives no path %d\n", i);
      return false;
    }
    paths[i] = *script.FindPath(i);
  }
  const auto types = LoadSampleTypeTable(ctx.root);
  if (!types) {
    std::fprintf(stderr, "panel pictures: the sample Creature.cfg does not read\n");
    return false;
  }
  SkinWriter w(ctx.archive0, paths[0]);
  return WriteFixedPictures(w, paths[1], paths[4]) && WriteTypePictures(w, *types, paths[1], paths[2]) &&
         WriteSpellIcons(w, ctx.root, paths[3]);
}

const SampleStepRegistrar kPanelPictures("interface panel pictures", kOrderPanelPictures, WritePanelPictures);

}  // namespace
}  // namespace sample
