#pragma once
// Small pictograms of the interface panel: orders, page tabs, commands,
// statistics, sub-page buttons. Each is drawn in a square box from simple
// strokes so that it stays readable from 12 to 36 pixels.
#include "tools/sample/ArtCanvas.h"

namespace sample::glyph {

enum class Glyph {
  // Orders.
  Move,
  Stop,
  WorkIn,
  Build,
  Hunt,
  Fish,
  WorkOut,
  Repair,
  Submit,
  Attack,
  Sell,
  Carry,
  Keep,
  Dissolve,
  Join,
  Split,
  Sort,
  Choose,
  Land,
  // Page tabs.
  Civil,
  Melee,
  Ranged,
  Magic,
  // Commands.
  Menu,
  Chat,
  Clan,
  Clans,
  // Statistics and the season.
  Hammer,
  Armour,
  AntiMagic,
  Sun,
  Snow,
  // Sub-page buttons.
  Previous,
  Next,
  Abort,
};

// Draws the glyph in the box (x, y, size) with the ink; `shade` fills its
// solid parts (a darker or lighter tone of the ink).
void Draw(art::Canvas& c, Glyph g, double x, double y, double size, art::Rgb ink, art::Rgb shade);

// A picture of w x h with the glyph centred in it, outlined for contrast.
art::Canvas Icon(Glyph g, int w, int h, art::Rgb ink, art::Rgb shade);

}  // namespace sample::glyph
