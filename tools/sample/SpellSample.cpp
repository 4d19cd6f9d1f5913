/*
 * Supplies the spell script as fixed text and draws the sprites that it names, at three zoom
 * levels. Each drawing function returns one frame, a small canvas with its placement offsets, and
 * Animation calls it once per frame number and hands the frames to BuildPalettedFile.
 * BuildSampleSpellSprites then pairs each animation with an archive member name. Script names
 * without an extension, such as BOULEFEU, stand for sixteen files, while names ending in .WSK have
 * one file per zoom level, so script and sprite list have to change together.
 */
#include "tools/sample/SpellSample.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/sample/ArtCanvas.h"
#include "tools/sample/SampleCatalog.h"

namespace sample {
namespace {

using namespace art;

// Returned verbatim. The text starts right after the opening parenthesis so that no blank line
// precedes the header. Sprite names here carry neither the zoom prefix nor the direction suffix; a
// new ANIM_ name also needs its pictures in BuildSampleSpellSprites.
const char* const kScript = R"(CREATION_DES_CREATURES

TYPE: PROJECTILE_001
NOM: Boule de feu
RACINE: -
ANIM_DEPART: -
ANIM_DEPL: BOULEFEU
ANIM_FIN: -
ANIM_DEB_COL: -
ANIM_COL: EXPLOFEU.WSK
ANIM_FIN_COL: -
VITESSE: 6
DUREE_SORT: ANIME
DUREE_ANIM_COL: ANIME
TEST_ATTACK: 60
DEGATS: 25
TIRAGES: 1
PERIMETRE: 1
TYPE_JET: VERS_CIBLE
TYPE_DEPL: LINEAIRE
TYPE_COL: RONDE
TYPE_DEPL_COL: -
ICON: SORT01
MANA: 60
CIBLES: PERSONNES BATISSES BATEAUX ENNEMIS
TYPE_ENFLAMME: -
SON: MAGIE01

TYPE: PROJECTILE_002
NOM: Soin
RACINE: -
ANIM_COL: SOIN.WSK
DUREE_SORT: ANIME
TYPE_JET: SUR_CIBLE
TYPE_COL: SOIN
ICON: SORT02
MANA: 30
CIBLES: PERSONNES AMIS
SON: MAGIE01

TYPE: PROJECTILE_003
NOM: Eclair
RACINE: -
ANIM_COL: ECLAIR.WSK
DUREE_SORT: 8
TYPE_JET: SUR_CIBLE
TYPE_COL: SUBLIFE
DEGATS: 40
ICON: SORT03
MANA: 120
CIBLES: PERSONNES ENNEMIS NORMAL FORT
PROPRIETES: VISION 3
SON: MAGIE01

TYPE: PROJECTILE_004
NOM: Fleche
RACINE: -
ANIM_DEPL: FLECHE
ANIM_COL: IMPACTFL.WSK
VITESSE: 25
DUREE_SORT: ANIME
DUREE_ANIM_COL: ANIME
TEST_ATTACK: 0
DEGATS: 20
TIRAGES: 1
TYPE_JET: VERS_CIBLE
TYPE_DEPL: LINEAIRE
TYPE_COL: SUBLIFE
ICON: -
MANA: 0
CIBLES: PERSONNES BATISSES BATEAUX ENNEMIS
SON: -

TYPE: PROJECTILE_005
NOM: Cercle de feu
RACINE: -
ANIM_DEPL: FLAMME
ANIM_COL: EXPLOFEU.WSK
VITESSE: 12
DUREE_SORT: ANIME
DUREE_ANIM_COL: ANIME
DEGATS: 15
TIRAGES: 1
TYPE_JET: CERCLE
TYPE_DEPL: LINEAIRE
TYPE_COL: SUBLIFE
ICON: SORT04
MANA: 90
CIBLES: PERSONNES BATISSES BATEAUX ENNEMIS
SON: MAGIE01

TYPE: PROJECTILE_006
NOM: Cercle de soin
RACINE: -
ANIM_DEPL: ETINCELLE
ANIM_COL: SOIN.WSK
VITESSE: 4
DUREE_SORT: ANIME
DUREE_ANIM_COL: ANIME
TYPE_JET: ZONE
TYPE_DEPL: ZONE
TYPE_COL: SOIN
ICON: SORT05
MANA: 70
CIBLES: PERSONNES AMIS
SON: MAGIE01

TYPE: ZONE
NOM: Aura
RACINE: -
ANIM_DEPL: ORBE
DUREE_SORT: INFINI
ICON: -
MANA: 0
CIBLES: -
SON: -

TYPE: MARKMOVE
NOM: Marque
RACINE: -
ANIM_COL: MARQUE.WSK
DUREE_SORT: ANIME
DUREE_ANIM_COL: ANIME
TYPE_JET: SUR_CIBLE
ICON: -
MANA: 0
CIBLES: TERRAIN
SON: -

LISTE_DES_SORTS_PAR_ORDRE_DE_PUISSANCE:
BEGIN_LISTE_SORT
PROJECTILE_003 AUTO_DEFENSE
PROJECTILE_002 AUTO_DEFENSE
PROJECTILE_006 AUTO_DEFENSE
PROJECTILE_001
PROJECTILE_005 AUTO_DEFENSE
END_LISTE_SORT
MAX_MANA: 200
MIN_ADD_MANA: 2
ANIM_CONTRE: CONTRE.WSK
ANIM_MISS: RATE.WSK
ANIM_AURA: AURA.WSK
)";

const Rgb kFire{255, 140, 30}, kFireCore{255, 240, 120}, kHeal{90, 230, 120}, kBolt{170, 200, 255},
    kWhite{255, 255, 255}, kGrey{150, 150, 160}, kShaft{120, 84, 44};

// Each zoom level halves the side, but never below 4 pixels: 24 gives 24, 12, 6, and 12 gives 12,
// 6, 4, where plain halving would end at 3.
int Side(int full, int zoom) { return std::max(full >> zoom, 4); }

// A ball with a tail pointing back along the travel direction (0-15, 16ths of a turn).
FramePicture Fireball(int variant, int frame, int zoom) {
  const int s = Side(24, zoom);
  FramePicture p{Canvas(s, s), -s / 2, -s / 2};
  // One variant step is 22.5 degrees. Canvas y grows downwards, so variant 4 (90 degrees) flies up
  // the screen and its tail ends below the centre.
  const double angle = variant * 3.14159265358979 / 8.0;
  // The radius changes by one pixel between even and odd frames, which makes the two-frame loop
  // pulse.
  const double c = s / 2.0, r = s / 5.0 + (frame % 2);
  p.canvas.Line(c, c, c - std::cos(angle) * s * 0.45, c + std::sin(angle) * s * 0.45, std::max(1.0, r * 0.8), kFire);
  p.canvas.Ellipse(c, c, r + 1, r + 1, kFire);
  p.canvas.Ellipse(c, c, r * 0.5, r * 0.5, kFireCore);
  return p;
}

// Rings growing frame by frame.
FramePicture Burst(Rgb colour, int frame, int frames, int full, int zoom) {
  const int s = Side(full, zoom);
  FramePicture p{Canvas(s, s), -s / 2, -s + s / 4};
  // Using frame + 1 keeps the first frame from being empty and lets the last one reach the full
  // radius: with side 48 and 6 frames, r runs from about 3.8 to 23.
  const double c = s / 2.0, r = (s / 2.0 - 1) * (frame + 1) / frames;
  p.canvas.Ellipse(c, c, r, r * 0.6, colour, 18);
  p.canvas.Ellipse(c, c, r * 0.5, r * 0.3, kWhite);
  return p;
}

// Four joined strokes zigzag from top to bottom. The side of each joint depends on the parity of k
// + frame, so every frame mirrors the one before: at width 16 the joints lie at x = 4, 12, 4, 12
// in frame 0 and at 12, 4, 12, 4 in frame 1.
FramePicture Bolt(int frame, int zoom) {
  const int w = Side(16, zoom), h = Side(48, zoom);
  FramePicture p{Canvas(w, h), -w / 2, -h + 2};
  double x = w / 2.0;
  for (int k = 0; k < 4; ++k) {
    const double nx = w / 2.0 + ((k + frame) % 2 ? w / 4.0 : -w / 4.0);
    p.canvas.Line(x, h * k / 4.0, nx, h * (k + 1) / 4.0, std::max(1.0, w / 8.0), kBolt);
    x = nx;
  }
  return p;
}

// An arrow along the travel direction (0-15, as the fireball).
FramePicture Arrow(int variant, int zoom) {
  const int s = Side(24, zoom);
  FramePicture p{Canvas(s, s), -s / 2, -s / 2};
  const double angle = variant * 3.14159265358979 / 8.0;
  // Halving dy flattens the circle of directions into an ellipse, so an arrow pointing up or down
  // is drawn half as long as a sideways one.
  const double c = s / 2.0, dx = std::cos(angle), dy = -std::sin(angle) * 0.5, len = s * 0.42;
  const double w = std::max(1.0, s / 16.0);
  p.canvas.Line(c - dx * len, c - dy * len, c + dx * len, c + dy * len, w, kShaft);
  // The two head strokes run from the tip back by s / 8 and out to either side. The sideways part
  // is s / 10 in x but s / 20 in y, to match the flattened direction.
  p.canvas.Line(c + dx * len, c + dy * len, c + dx * (len - s / 8.0) - dy * s / 10.0,
                c + dy * (len - s / 8.0) + dx * s / 20.0, w, kGrey);
  p.canvas.Line(c + dx * len, c + dy * len, c + dx * (len - s / 8.0) + dy * s / 10.0,
                c + dy * (len - s / 8.0) - dx * s / 20.0, w, kGrey);
  for (int k = 0; k < 2; ++k)  // fletching
    p.canvas.Line(c - dx * (len - k * 2), c - dy * (len - k * 2), c - dx * (len - k * 2) + dy * s / 8.0,
                  c - dy * (len - k * 2) - dx * s / 16.0, w, kWhite);
  return p;
}

// A tongue of flame running outwards.
FramePicture Flame(int variant, int frame, int zoom) {
  const int s = Side(24, zoom);
  FramePicture p{Canvas(s, s), -s / 2, -s / 2};
  const double angle = variant * 3.14159265358979 / 8.0;
  const double c = s / 2.0, dx = std::cos(angle), dy = -std::sin(angle) * 0.5;
  // r sets both the size of the blobs and their spacing, so the flame lengthens as it swells: 4,
  // 5, then 6 pixels at side 24. The bright core leads, and the two smaller blobs trail behind it.
  const double r = s / 6.0 + (frame % 3);
  for (int k = 0; k < 3; ++k)
    p.canvas.Ellipse(c - dx * k * r, c - dy * k * r - k, r * (1 - k * 0.25), r * (0.8 - k * 0.2),
                     k ? kFire : kFireCore);
  return p;
}

// Sparks that drift up and fade.
FramePicture Sparks(int variant, int frame, int zoom) {
  const int s = Side(16, zoom);
  FramePicture p{Canvas(s, s), -s / 2, -s + 2};
  for (int k = 0; k < 4; ++k) {
    // The variant only shifts the horizontal spread; it is no direction here. Sparks rise two
    // pixels per frame, and the modulo brings one that has climbed a full side back to the bottom.
    const double x = s / 2.0 + std::cos(variant + k * 1.7) * s / 4.0, y = s - 3.0 - ((k * 3 + frame * 2) % s);
    p.canvas.Ellipse(x, y, std::max(1.0, s / 12.0), std::max(1.0, s / 12.0), k % 2 ? kHeal : kWhite);
  }
  return p;
}

// The move marker: a ring on the ground that closes in.
FramePicture Marker(int frame, int frames, int zoom) {
  const int s = Side(24, zoom);
  FramePicture p{Canvas(s, s / 2 + 2), -s / 2, -s / 4 - 1};
  // The added 1 keeps the last ring visible: at side 24 with 6 frames, r shrinks from 12 to about
  // 2.8.
  const double r = (s / 2.0 - 1) * (frames - frame) / frames + 1;
  p.canvas.Ellipse(s / 2.0, s / 4.0 + 1, r, r * 0.5, kHeal);
  // The inner height is r * 0.5 - 1, which would reach zero at r = 2, so small rings are drawn
  // without the white part.
  if (r > 3) p.canvas.Ellipse(s / 2.0, s / 4.0 + 1, r - 2, r * 0.5 - 1, kWhite);
  return p;
}

// Calls draw at once and in frame order and does not keep it, so callers may capture their loop
// variables by reference.
WskFileData Animation(int frames, const std::function<FramePicture(int)>& draw) {
  std::vector<FramePicture> pictures;
  for (int f = 0; f < frames; ++f) pictures.push_back(draw(f));
  return BuildPalettedFile(pictures, false);
}

// The voice a spell sprite plays as it starts.
WskFileData WithSound(WskFileData file, int voice) {
  // Entry 0 of both arrays belongs together: the voice and the frame that triggers it. The voice
  // number must fit in 16 bits.
  file.samples[0] = uint16_t(voice);
  file.triggerFrames[0] = 1;
  return file;
}

}  // namespace

std::string BuildSampleScriptMagie() { return kScript; }

std::vector<SpellSprite> BuildSampleSpellSprites() {
  std::vector<SpellSprite> out;
  // Two variants share a digit and the odd one adds "b": variant 5 becomes "3b". The order must
  // follow the angles used by the drawing functions.
  static const char* const kSuffix[16] = {"1", "1b", "2", "2b", "3", "3b", "4", "4b",
                                          "5", "5b", "6", "6b", "7", "7b", "8", "8b"};
  for (int zoom = 0; zoom < 3; ++zoom) {
    // The prefix is the zoom digit and "N", so variant 1 at zoom 0 gives "0NBOULEFEU1b.WSK".
    const std::string n = std::string(1, char('0' + zoom)) + "N";
    for (int v = 0; v < 16; ++v)
      out.push_back(
          {n + "BOULEFEU" + kSuffix[v] + ".WSK", zoom, Animation(2, [&](int f) { return Fireball(v, f, zoom); })});
    for (int v = 0; v < 16; ++v) {
      out.push_back({n + "FLECHE" + kSuffix[v] + ".WSK", zoom, Animation(1, [&](int) { return Arrow(v, zoom); })});
      out.push_back({n + "FLAMME" + kSuffix[v] + ".WSK", zoom, Animation(3, [&](int f) { return Flame(v, f, zoom); })});
      out.push_back(
          {n + "ETINCELLE" + kSuffix[v] + ".WSK", zoom, Animation(3, [&](int f) { return Sparks(v, f, zoom); })});
      // Burst takes no direction, so the sixteen ORBE files of a zoom level hold the same pictures
      // under different names.
      out.push_back(
          {n + "ORBE" + kSuffix[v] + ".WSK", zoom, Animation(4, [&](int f) { return Burst(kBolt, f, 4, 12, zoom); })});
    }
    out.push_back({n + "IMPACTFL.WSK", zoom,
                   WithSound(Animation(3, [&](int f) { return Burst(kShaft, f, 3, 12, zoom); }), ids::kArrowHitVoice)});
    out.push_back({n + "MARQUE.WSK", zoom, Animation(6, [&](int f) { return Marker(f, 6, zoom); })});
    out.push_back({n + "EXPLOFEU.WSK", zoom,
                   WithSound(Animation(6, [&](int f) { return Burst(kFire, f, 6, 48, zoom); }), ids::kSpellHitVoice)});
    out.push_back({n + "SOIN.WSK", zoom, Animation(5, [&](int f) { return Burst(kHeal, f, 5, 40, zoom); })});
    out.push_back({n + "ECLAIR.WSK", zoom, Animation(4, [&](int f) { return Bolt(f, zoom); })});
    out.push_back({n + "CONTRE.WSK", zoom, Animation(3, [&](int f) { return Burst(kGrey, f, 3, 32, zoom); })});
    out.push_back({n + "RATE.WSK", zoom, Animation(2, [&](int f) { return Burst(kWhite, f, 2, 16, zoom); })});
    out.push_back({n + "AURA.WSK", zoom, Animation(4, [&](int f) { return Burst(kBolt, f, 4, 56, zoom); })});
  }
  return out;
}

}  // namespace sample
