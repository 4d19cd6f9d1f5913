// The art step's sprites of the sample types: every name the type database
// builds (the one list in SampleCatalog) gets a picture drawn for its kind,
// animation, direction, season and zoom level.
#include "tools/sample/ArtSprites.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <string>

#include "data/TypeTable.h"
#include "tools/sample/ArtFigures.h"
#include "tools/sample/ArtObjects.h"
#include "tools/sample/ArtRemains.h"
#include "tools/sample/ArtWork.h"
#include "tools/sample/SampleCatalog.h"

namespace sample::art {
namespace {

bool Mentions(const char* text, std::initializer_list<const char*> words) {
  std::string lower(text ? text : "");
  for (char& c : lower) c = char(std::tolower(uint8_t(c)));
  for (const char* w : words)
    if (lower.find(w) != std::string::npos) return true;
  return false;
}

const SampleType* TypeOf(int id) {
  for (const SampleType& t : SampleTypes())
    if (t.typeId == id) return &t;
  return nullptr;
}

Pose PoseOf(const std::string& animation, bool gear) {
  auto starts = [&](const char* w) { return animation.rfind(w, 0) == 0; };
  if (starts("MOVE")) return gear ? Pose::Carry : Pose::Walk;
  if (starts("NAGER")) return Pose::Swim;
  if (starts("PLONGER")) return Pose::Dive;
  if (starts("WORK")) return Pose::Work;
  if (starts("ATTACK")) return Pose::Strike;
  if (starts("ACHEVER")) return Pose::Finish;
  if (starts("PARADE")) return Pose::Parry;
  if (starts("TOMBER")) return Pose::Fall;
  if (starts("MORT")) return Pose::Die;
  return gear ? Pose::Carry : Pose::Stand;
}

// The picture a blow lands on: a strike shows picture frame x 0.6875 and
// lands on frame 10 (picture 6); a finishing blow shows frame / 2 and lands
// on frame 20 (picture 10).
int PeakPicture(Pose pose) { return pose == Pose::Strike ? 5 : pose == Pose::Finish ? 9 : -1; }

WskFileData WithSounds(WskFileData file, const SampleSprite& s) {
  for (size_t j = 0; j < s.sounds.size() && j < 4; ++j) {
    file.samples[j] = uint16_t(s.sounds[j].first);
    file.triggerFrames[j] = uint8_t(s.sounds[j].second);
  }
  return file;
}

int Season(char letter) { return letter == 'H' ? 1 : 0; }
int Zoom(int zoom) { return std::clamp(zoom, 0, 2); }
int Dir(int direction) { return direction >= 1 ? direction - 1 : 0; }

WskFileData Creature(const SampleSprite& s, const SampleType* t) {
  const bool gear = s.animation.find(" with ") != std::string::npos;
  Pose pose = PoseOf(s.animation, gear);
  Figure figure = Figure::Worker;
  switch (s.kind) {
    case SampleKind::Fighter:
      figure = Figure::Fighter;
      break;
    case SampleKind::Archer:
      figure = Figure::Archer;
      break;
    case SampleKind::Caster:
      figure = Figure::Caster;
      break;
    case SampleKind::WildAnimal:
      figure = t && Mentions(t->depicts, {"seal", "whale", "fish", "sea "}) ? Figure::SeaCreature : Figure::Animal;
      break;
    default:
      break;
  }
  const bool dead = s.animation.rfind("MORT", 0) == 0;
  const int peak = PeakPicture(pose);
  // "WORK with HA", "MOVE with BO": the word of the item shown.
  std::string gearWord;
  if (const size_t at = s.animation.find(" with "); at != std::string::npos) {
    gearWord = s.animation.substr(at + 6);
    gearWord = gearWord.substr(0, gearWord.find('/'));
  }
  return WithSounds(MakeAnimation(SpritePictures(s), true,
                                  [&](int f) {
                                    // The dead pose holds the fallen picture on every frame.
                                    return DrawFigure(figure, pose, Dir(s.direction), dead ? s.frames - 1 : f, s.frames,
                                                      Zoom(s.zoom), SampleCreatureSize(s.typeId), peak, gearWord);
                                  }),
                    s);
}

// A boat's 8 x 8 units, afloat or docked as its hull: the hull in the
// middle is solid, so arrows strike it and boarders walk up to it; its
// people land on the free ring around it.
WskFootprint BoatFootprint() {
  WskFootprint fp{8, 8, 0, 0, std::vector<uint8_t>(64, 0)};
  for (int row = 1; row < 7; ++row)
    for (int column = 2; column < 6; ++column) fp.cells[size_t(row * 8 + column)] = 1;
  return fp;
}

WskFileData Boat(const SampleSprite& s) {
  BoatPart part = BoatPart::Hull;
  switch (s.kind) {
    case SampleKind::Oar:
      part = s.typeId < 82 ? BoatPart::LeftOar : BoatPart::RightOar;
      break;
    case SampleKind::RaisedOar:
      part = BoatPart::RaisedOar;
      break;
    case SampleKind::Sail:
      part = BoatPart::Sail;
      break;
    case SampleKind::Wake:
      part = BoatPart::Wake;
      break;
    default:
      break;
  }
  if (s.kind == SampleKind::Boat && s.animation == "sinking") part = BoatPart::Sinking;
  WskFileData f = MakeBoatImage(part, Dir(s.direction), SpritePictures(s), Zoom(s.zoom));
  if (s.kind == SampleKind::Boat) f.footprint = BoatFootprint();
  return f;
}

WskFileData Object(const SampleSprite& s, const SampleType* t) {
  const int season = Season(s.season), zoom = Zoom(s.zoom);
  switch (s.kind) {
    case SampleKind::Nursery: {
      WskFileData f = MakeBuildingImage(Building::House, 1, 1, s.frames, season, zoom);
      AddDoorway(f.footprint);
      return f;
    }
    case SampleKind::Bush: {
      const bool berries = t && Mentions(t->depicts, {"berr"});
      return MakeAnimation(s.frames, false, [&](int f) { return DrawBush(berries, f > 0 ? 1 : 0, season, zoom); });
    }
    case SampleKind::MainBuilding:
    case SampleKind::House:
    case SampleKind::Workshop:
    case SampleKind::Storehouse:
    case SampleKind::ShoreBuilding: {
      const Building b = s.kind == SampleKind::MainBuilding ? Building::Main
                         : s.kind == SampleKind::House      ? Building::House
                         : s.kind == SampleKind::Workshop   ? Building::Workshop
                         : s.kind == SampleKind::Storehouse ? Building::Storehouse
                                                            : Building::Shore;
      // A building raised on a site shows its steps: foundation, frame, finished.
      WskFileData f = t && Mentions(t->depicts, {"foundation"}) ? MakeBuildingSteps(b, 3, s.frames, season, zoom)
                                                                : MakeBuildingImage(b, 1, 1, s.frames, season, zoom);
      // Workers go into workshops to work.
      if (b == Building::Workshop) AddDoorway(f.footprint);
      return f;
    }
    case SampleKind::BoatHull: {
      // Picture 1 moored at the shore, picture 2 the wreck left on it.
      WskFileData hull = MakeAnimation(s.frames, true, [&](int f) {
        return DrawBoatPart(f == 0 ? BoatPart::Moored : BoatPart::Stranded, Dir(s.direction), 0, 1, zoom);
      });
      hull.footprint = BoatFootprint();
      return hull;
    }
    case SampleKind::Remains:
      return MakeAnimation(1, false, [&](int) { return DrawRemains(s.typeId, season, zoom); });
    case SampleKind::Wreckage:
      // Ten different pieces: a piece shows the picture of its frame.
      return MakeAnimation(std::max(s.frames, 10), false, [&](int f) { return DrawWreckage(f, zoom); });
    case SampleKind::RawResource: {
      const Resource r = t && Mentions(t->depicts, {"log", "wood"})   ? Resource::Wood
                         : t && Mentions(t->depicts, {"ore", "iron"}) ? Resource::Ore
                                                                      : Resource::Stone;
      // Frame 1 the full pile, later frames smaller.
      return MakeAnimation(s.frames, false, [&](int f) { return DrawResource(r, f * 3, season, zoom); });
    }
    case SampleKind::Tree: {
      const Tree kind = t && Mentions(t->depicts, {"fir", "pine", "conical"}) ? Tree::Conifer : Tree::Round;
      // Frames: standing, felled, fewer logs, stump.
      return MakeAnimation(s.frames, false, [&](int f) {
        return DrawTree(kind, f == 0 ? 0 : f < 3 ? 1 : 2, f == 2 ? 1 : 0, 2, season, zoom);
      });
    }
    case SampleKind::Good: {
      const Good g = t && Mentions(t->depicts, {"plank"})   ? Good::Planks
                     : t && Mentions(t->depicts, {"stone"}) ? Good::Crate
                     : t && Mentions(t->depicts, {"tool"})  ? Good::Tool
                                                            : Good::Sack;
      return MakeAnimation(s.frames, false, [&](int) { return DrawGood(g, zoom); });
    }
    case SampleKind::GenericObject:
      return MakeAnimation(std::max(s.frames, 4), false,
                           [&](int f) { return DrawFire(f, std::max(s.frames, 4), zoom); });
    case SampleKind::Emblem:
      return MakeAnimation(1, true,
                           [&](int) { return DrawEmblem(s.animation.empty() ? 0 : s.animation.back() - '1'); });
    default:
      return MakeAnimation(s.frames, false, [&](int f) { return DrawGenericSprite(s.typeId, f, zoom); });
  }
}

}  // namespace

WskFileData DrawCatalogSprite(const SampleSprite& s) {
  const SampleType* t = TypeOf(s.typeId);
  switch (s.kind) {
    case SampleKind::Worker:
    case SampleKind::Fighter:
    case SampleKind::Archer:
    case SampleKind::Caster:
    case SampleKind::WildAnimal:
      return Creature(s, t);
    case SampleKind::Boat:
    case SampleKind::Oar:
    case SampleKind::RaisedOar:
    case SampleKind::Sail:
    case SampleKind::Wake:
      return Boat(s);
    default:
      return Object(s, t);
  }
}

}  // namespace sample::art
