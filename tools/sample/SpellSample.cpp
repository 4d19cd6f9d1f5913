#include "tools/sample/SpellSample.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/sample/ArtCanvas.h"

namespace sample {
namespace {

using namespace art;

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
CIBLES: PERSONNES ENNEMIS FORT
PROPRIETES: VISION 3
SON: MAGIE01

LISTE_DES_SORTS_PAR_ORDRE_DE_PUISSANCE:
BEGIN_LISTE_SORT
PROJECTILE_002 AUTO_DEFENSE
PROJECTILE_001
PROJECTILE_003 AUTO_DEFENSE
END_LISTE_SORT
MAX_MANA: 200
MIN_ADD_MANA: 2
ANIM_CONTRE: CONTRE.WSK
ANIM_MISS: RATE.WSK
ANIM_AURA: AURA.WSK
)";

const Rgb kFire{255, 140, 30}, kFireCore{255, 240, 120}, kHeal{90, 230, 120}, kBolt{170, 200, 255},
    kWhite{255, 255, 255}, kGrey{150, 150, 160};

int Side(int full, int zoom) { return std::max(full >> zoom, 4); }

// A ball with a tail pointing back along the travel direction (0-15, 16ths of a turn).
FramePicture Fireball(int variant, int frame, int zoom) {
  const int s = Side(24, zoom);
  FramePicture p{Canvas(s, s), -s / 2, -s / 2};
  const double angle = variant * 3.14159265358979 / 8.0;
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
  const double c = s / 2.0, r = (s / 2.0 - 1) * (frame + 1) / frames;
  p.canvas.Ellipse(c, c, r, r * 0.6, colour, 18);
  p.canvas.Ellipse(c, c, r * 0.5, r * 0.3, kWhite);
  return p;
}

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

WskFileData Animation(int frames, const std::function<FramePicture(int)>& draw) {
  std::vector<FramePicture> pictures;
  for (int f = 0; f < frames; ++f) pictures.push_back(draw(f));
  return BuildPalettedFile(pictures, false);
}

}  // namespace

std::string BuildSampleScriptMagie() { return kScript; }

std::vector<SpellSprite> BuildSampleSpellSprites() {
  std::vector<SpellSprite> out;
  static const char* const kSuffix[16] = {"1", "1b", "2", "2b", "3", "3b", "4", "4b",
                                          "5", "5b", "6", "6b", "7", "7b", "8", "8b"};
  for (int zoom = 0; zoom < 3; ++zoom) {
    const std::string n = std::string(1, char('0' + zoom)) + "N";
    for (int v = 0; v < 16; ++v)
      out.push_back(
          {n + "BOULEFEU" + kSuffix[v] + ".WSK", zoom, Animation(2, [&](int f) { return Fireball(v, f, zoom); })});
    out.push_back({n + "EXPLOFEU.WSK", zoom, Animation(6, [&](int f) { return Burst(kFire, f, 6, 48, zoom); })});
    out.push_back({n + "SOIN.WSK", zoom, Animation(5, [&](int f) { return Burst(kHeal, f, 5, 40, zoom); })});
    out.push_back({n + "ECLAIR.WSK", zoom, Animation(4, [&](int f) { return Bolt(f, zoom); })});
    out.push_back({n + "CONTRE.WSK", zoom, Animation(3, [&](int f) { return Burst(kGrey, f, 3, 32, zoom); })});
    out.push_back({n + "RATE.WSK", zoom, Animation(2, [&](int f) { return Burst(kWhite, f, 2, 16, zoom); })});
    out.push_back({n + "AURA.WSK", zoom, Animation(4, [&](int f) { return Burst(kBolt, f, 4, 56, zoom); })});
  }
  return out;
}

}  // namespace sample
