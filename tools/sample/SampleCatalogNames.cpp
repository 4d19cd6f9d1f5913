// Every sprite and sound name the type database builds for the sample types,
// computed through the same queries the game uses.

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "data/ArchiveSet.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "tools/sample/SampleCatalog.h"

using namespace typedb;

namespace sample {
namespace {

// Indexed directly by zoom level, so only 0 to 2 may reach it.
const char kZoomDigits[3] = {'0', '1', '2'};
// Files that come in one form for the whole year use 'N' instead; it is not in this list, so a
// loop over the seasons never yields it.
const char kSeasons[2] = {'E', 'H'};

// Keeps one entry per file name, in the order files were first added. The index holds positions
// rather than pointers, because the list moves its entries as it grows; positions stay right since
// entries are only appended.
class SpriteList {
 public:
  // Callers leave the archive unset, as it is always worked out here. When the file is already
  // listed, the first caller's type, kind, direction and sounds stay; only frames, pictures and
  // the animation label can change.
  void Add(SampleSprite s) {
    // Sprites of a zoom level come from the archive the game picks for it.
    s.archive = s.zoom >= 0 ? GetGraphicsArchive(s.zoom, s.season == 'H' ? 1 : 0) : 0;
    // The size before the append is the position the new entry will take.
    auto [it, fresh] = index_.emplace(s.file, list_.size());
    if (fresh) {
      list_.push_back(std::move(s));
      return;
    }
    // One file serving several poses: it names them all and plays the longest.
    SampleSprite& old = list_[it->second];
    if (s.frames > old.frames) old.frames = s.frames;
    if (SpritePictures(s) > SpritePictures(old)) old.pictures = SpritePictures(s);
    // The slashes around both strings make this a match on whole labels: "STAND" is not taken as
    // present because "STAND with ..." is.
    if (("/" + old.animation + "/").find("/" + s.animation + "/") == std::string::npos)
      old.animation += "/" + s.animation;
  }
  // Call it last and once: the list is moved out but the index is not cleared, so a later Add of a
  // known file would point at an entry that is gone.
  std::vector<SampleSprite> Take() { return std::move(list_); }

 private:
  std::map<std::string, size_t> index_;
  std::vector<SampleSprite> list_;
};

// Zoom 1 in season 'H' gives "1H". The name builders take this string and complete it in place.
// There is no range check, so the emblems, with zoom -1, must not come through here.
std::string Prefix(int zoom, char season) { return std::string(1, kZoomDigits[zoom]) + season; }

// Slots run in bands of eight, except ROT, which takes sixteen. Slot 0 and anything above 96 fall
// through to STAND.
const char* AnimationOfSlot(int slot) {
  if (slot >= 1 && slot <= 8) return "STAND";
  if (slot >= 9 && slot <= 16) return "MOVE";
  if (slot >= 17 && slot <= 32) return "ROT";
  if (slot >= 33 && slot <= 40) return "WORK";
  if (slot >= 41 && slot <= 48) return "ATTACK";
  if (slot >= 49 && slot <= 56) return "PARADE";
  if (slot >= 57 && slot <= 64) return "NAGER";
  if (slot >= 65 && slot <= 72) return "PLONGER";
  if (slot >= 73 && slot <= 80) return "TOMBER";
  if (slot >= 81 && slot <= 88) return "ACHEVER";
  if (slot >= 89 && slot <= 96) return "MORT";
  return "STAND";
}

// What a creature's pose file plays: blades clash on the frame the blow
// lands, the bow twangs as the arrow leaves, a unit cries as it staggers or
// falls, water splashes as it swims or goes under.
std::vector<std::pair<int, int>> CreatureSounds(SampleKind kind, int slot, int gear, int frames) {
  using namespace ids;
  // A tool lands halfway through the work pose and two frames on.
  if (slot >= 33 && slot <= 40 && (gear == kAxeItem || gear == kPickItem))
    return {{gear == kAxeItem ? kChopVoice : kPickVoice, frames / 2 + 2}};
  // Each pair is a voice number and the frame it sounds on. From here down the frames are fixed,
  // while the tool's frame above follows the length of the pose: 16 frames give 16 / 2 + 2 = 10.
  if (slot >= 41 && slot <= 48) {
    if (kind == SampleKind::Archer) return {{kBowVoice, 10}};
    if (kind == SampleKind::Caster) return {{kCastVoice, 10}};
    if (kind == SampleKind::WildAnimal) return {};
    return {{kClashVoice, 10}};
  }
  if (slot >= 81 && slot <= 88) return {{kClashVoice, 20}};
  if (slot >= 49 && slot <= 56) return {{kClashVoice, 4}};
  if (slot >= 73 && slot <= 80) return {{kCryVoice, 1}, {kDeathCryVoice, 1}};
  // One test covers two bands, NAGER and PLONGER.
  if (slot >= 57 && slot <= 72) return {{kSplashVoice, 1}};
  return {};
}

// The pictures the game shows of a pose's frames.
int PicturesShown(int slot, int frames) {
  if (slot >= 89 && slot <= 96) return 1;                              // dead: lies still
  if (slot >= 73 && slot <= 80) return std::min(frames, 6);            // falls in five, lies on the sixth
  // Spans both ATTACK and PARADE. 16 frames show 16 * 11 / 16 = 11 pictures; a single frame would
  // round down to 0, hence the floor of one.
  if (slot >= 41 && slot <= 56) return std::max(1, frames * 11 / 16);  // strike, parry: frame x 0.6875
  if (slot >= 81 && slot <= 88) return std::max(1, frames / 2);        // finishing blow: frame / 2
  return frames;
}

// Asks for a name for each zoom, gear and pose, and leaves it to the list to merge the repeats.
// Many are expected, since gear that a pose does not show leads back to the bare file.
void AddCreature(SpriteList& out, const CTypeTable& types, const SampleType& t) {
  const auto* c = types.Creature(t.typeId);
  if (!c) return;
  // Code 0 is no gear. It comes first so that bare files are entered under their plain label
  // before any gear is tried.
  std::vector<int> gear = {0};
  for (int code = 1; code < kItemCodeCount; ++code)
    if (c->inventory[code] == code) gear.push_back(code);
  const PoseFrameTable* frames = Pose_GetFrameTable();
  for (int zoom = 0; zoom < 3; ++zoom) {
    for (int g : gear) {
      for (int pose = 0; pose < kPoseCodes; ++pose) {
        std::string name = Prefix(zoom, 'N');
        // The name goes in holding only the prefix; a false answer means this pose has no file to
        // list.
        if (!types.BuildSpriteName(t.typeId, pose, name, g)) continue;
        // Gear that this pose does not show gives the bare file.
        std::string bare = Prefix(zoom, 'N');
        types.BuildSpriteName(t.typeId, pose, bare, 0);
        // Gear counts as shown only if it changes the file name. This decides both the "with"
        // label and whether a tool sound is given, so a bare file never gets an axe or pick sound.
        const bool shown = g != 0 && name != bare;
        SampleSprite s;
        s.file = name;
        s.typeId = t.typeId;
        s.kind = t.kind;
        const int slot = PoseToSlot(pose);
        s.animation =
            std::string(AnimationOfSlot(slot)) + (shown ? std::string(" with ") + CTypeTable::ItemCodeWord(g) : "");
        s.zoom = zoom;
        s.season = 'N';
        // Moves the direction to the count from 1 that the boats use; 0 is left for sprites
        // without a direction.
        s.direction = PoseDirection(pose) + 1;
        s.frames = frames ? frames->Get(t.typeId, pose) : 1;
        // Must come before the sounds and pictures, which are both computed from this count.
        if (s.frames < 1) s.frames = 1;
        s.sounds = CreatureSounds(t.kind, slot, shown ? g : 0, s.frames);
        s.pictures = PicturesShown(slot, s.frames);
        out.Add(std::move(s));
      }
    }
  }
}

// The direction d doubles as the hull's pose, and 88 + d (89 to 96) is the sinking pose. Wrecks
// and wakes are listed per season; hull, oars and sail once, under 'N'.
void AddBoat(SpriteList& out, const CTypeTable& types, const SampleType& t) {
  const PoseFrameTable* frames = Pose_GetFrameTable();
  for (int zoom = 0; zoom < 3; ++zoom) {
    for (int d = 1; d <= 8; ++d) {
      std::string hull = Prefix(zoom, 'N');
      if (types.BuildSpriteName(t.typeId, d, hull, 0)) out.Add({hull, t.typeId, t.kind, "hull", zoom, 'N', d, 16});
      for (char season : kSeasons) {
        std::string wreck = Prefix(zoom, season);
        if (types.BuildSpriteName(t.typeId, 88 + d, wreck, 0))
          // A sinking boat shows its first picture until it goes.
          out.Add({wreck,
                   t.typeId,
                   t.kind,
                   "sinking",
                   zoom,
                   season,
                   d,
                   frames ? frames->Get(t.typeId, 88 + d) : 1,
                   0,
                   {},
                   1});
        // Set by the wake name builders; the entries carry this type instead of the boat's, so it
        // is read only after the call.
        int wakeType = 0;
        std::string mv = Prefix(zoom, season);
        if (types.BuildMovingWakeName(t.typeId, d, mv, wakeType))
          out.Add({mv, wakeType, SampleKind::Wake, "moving wake", zoom, season, d, 4});
        std::string st = Prefix(zoom, season);
        if (types.BuildStillWakeName(t.typeId, d, st, wakeType))
          out.Add({st, wakeType, SampleKind::Wake, "still wake", zoom, season, d, 4});
      }
      // The order matters below: k < 2 means a rowing oar with 16 frames, the other two are raised
      // oars with 5.
      const int oars[4] = {types.GetLeftOarType(t.typeId), types.GetRightOarType(t.typeId),
                           types.GetRaisedLeftOarType(t.typeId), types.GetRaisedRightOarType(t.typeId)};
      for (int k = 0; k < 4; ++k) {
        // A zero type means the boat has no such oar.
        if (!oars[k]) continue;
        std::string oar = Prefix(zoom, 'N');
        const size_t before = oar.size();
        types.BuildOarName(oars[k], d, oar);  // answers 0 even when it names the file
        // Growth past the prefix is the sign of success here, since the return value cannot be
        // used.
        if (oar.size() > before)
          out.Add({oar, oars[k], k < 2 ? SampleKind::Oar : SampleKind::RaisedOar, k < 2 ? "rowing" : "raised", zoom,
                   'N', d, k < 2 ? 16 : 5});
      }
      std::string sail = Prefix(zoom, 'N');
      if (types.BuildWakeSailName(types.GetSailType(t.typeId), d, sail))
        out.Add({sail, types.GetSailType(t.typeId), SampleKind::Sail, "sail", zoom, 'N', d, 1});
    }
  }
}

void AddObject(SpriteList& out, const CTypeTable& types, const SampleType& t) {
  const auto* o = types.Object(t.typeId);
  if (!o) return;
  // Every step of the cycle names a file (and a frame in it).
  for (int zoom = 0; zoom < 3; ++zoom) {
    for (char season : kSeasons) {
      for (size_t i = 0; i < o->steps.size(); ++i) {
        // An object that does not move gets a single pass, with direction 0 passed on instead of
        // d.
        const int dirs = o->mobile ? 8 : 1;
        for (int d = 1; d <= dirs; ++d) {
          std::string name = Prefix(zoom, season);
          int sprite = -1;
          // The answer is used as the frame count. Steps that share a file merge and keep the
          // highest: answers of 1, 2, 3 and 4 end as one entry of 4 frames labelled "step 0/step
          // 1/step 2/step 3".
          const int f = types.BuildStepSpriteName(t.typeId, kStepBase + int(i), name, sprite, o->mobile ? d : 0);
          // A name of two characters is still only the prefix, so no file was named.
          if (f <= 0 || name.size() == 2) continue;
          // The sprite starts at -1, so a step counts as generic only if the builder sets it. Such
          // a file is listed under the sprite's own type with one frame, whatever step used it.
          const bool generic = sprite >= kFirstGenericSprite;
          SampleSprite s{name,
                         generic ? sprite : t.typeId,
                         generic ? SampleKind::GenericSprite : t.kind,
                         "step " + std::to_string(i),
                         zoom,
                         season,
                         o->mobile ? d : 0,
                         generic ? 1 : f};
          out.Add(std::move(s));
        }
      }
    }
  }
}

// Without seasons, both passes build the same 'N' name and the second merges into the first entry.
void AddFlat(SpriteList& out, const CTypeTable& types, const SampleType& t, bool seasonal) {
  for (int zoom = 0; zoom < 3; ++zoom) {
    for (char season : kSeasons) {
      const char s = seasonal ? season : 'N';
      std::string name = Prefix(zoom, s);
      if (types.BuildSpriteName(t.typeId, 0, name, 0)) {
        const int frames = types.GetGenericFrameCount(t.typeId);
        out.Add({name, t.typeId, t.kind, "object", zoom, s, 0, frames > 0 ? frames : 1});
      }
    }
  }
}

}  // namespace

const std::vector<SampleEffectVoice>& SampleEffectVoices() {
  using namespace ids;
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  static const std::vector<SampleEffectVoice> list = {
      {kHornVoice, "COR01", "alarm horn of the attack message"},
      {kClashVoice, "EPEE01", "blades meeting on the blow's frame"},
      {kCryVoice, "CRI01", "cry of a unit that staggers"},
      {kDeathCryVoice, "CRI02", "cry of a unit that falls"},
      {kBowVoice, "FLECHE01", "bow loosing an arrow"},
      {kArrowHitVoice, "IMPACT01", "arrow striking home"},
      {kCastVoice, "MAGIE01", "caster casting"},
      {kSpellHitVoice, "EXPLO01", "spell striking"},
      {kSplashVoice, "EAU01", "splash of a swimmer"},
      {kCrashVoice, "CRAQUE01", "hull breaking"},
      {kChopVoice, "COUPE01", "axe biting a trunk"},
      {kPickVoice, "PIOCHE01", "pick striking rock"},
      {kSawVoice, "SCIE01", "saw at the sawmill"},
      {kHammerVoice, "CONSTR01", "hammer on a frame"},
      {kChimeVoice, "CARILLON01", "chime of goods made"},
  };
  return list;
}

// The pose frame table is built first if it is missing; without it creatures and sinking boats
// would all be listed with one frame.
std::vector<SampleSprite> ListSampleSprites(const CTypeTable& types) {
  if (!Pose_GetFrameTable()) Pose_BuildFrameTable(&types);
  SpriteList out;
  for (const SampleType& t : SampleTypes()) {
    // The bands do not overlap, so a type is handled by one function at most. Ids 72 to 105 and
    // those above 600 match none and add nothing here.
    if (t.typeId >= 1 && t.typeId <= 59) AddCreature(out, types, t);
    if (t.typeId >= 60 && t.typeId <= 71) AddBoat(out, types, t);
    if (t.typeId >= 106 && t.typeId <= 530) AddObject(out, types, t);
    if (t.typeId >= 531 && t.typeId <= 550) AddFlat(out, types, t, false);
    if (t.typeId >= 551 && t.typeId <= 600) AddFlat(out, types, t, true);
  }
  // Generic sprites the world can show as objects of their own (601 + n):
  // those whose name is a whole file name.
  for (int n = 0; n < kGenericSpriteNames; ++n) {
    const char* g = types.GetGenericSpriteName(n);
    // If an object step has already listed the same file, that entry stays and only gains the
    // "generic sprite" label.
    if (!g || std::string(g).find(".WSK") == std::string::npos) continue;
    for (int zoom = 0; zoom < 3; ++zoom)
      for (char season : kSeasons)
        out.Add({Prefix(zoom, season) + g, kFirstGenericSprite + n, SampleKind::GenericSprite, "generic sprite", zoom,
                 season, 0, 1});
  }
  // Zoom -1 marks a file outside the zoom levels, which makes Add choose archive 0. Labels count
  // from 1.
  for (int k = 0; k < 4; ++k)
    if (!types.EmblemName(k).empty())
      out.Add({types.EmblemName(k), 0, SampleKind::Emblem, "emblem " + std::to_string(k + 1), -1, 0, 0, 1});
  return out.Take();
}

// Numbered voices are gathered first in a map, which gives one entry per number in rising order;
// the ambience files follow in table order. Without the shared record the folder is empty and
// there is no ambience, but voices are still listed.
std::vector<SampleSound> ListSampleSounds(const CTypeTable& types) {
  const TypeTableShared* shared = types.Shared();
  const std::string folder = shared ? shared->ambient.folder : std::string();
  std::map<int, std::string> voices;  // number → what plays it
  auto voice = [&](int n, const std::string& why) {
    // Zeros in the sound lists mean no sound and are dropped here, and 999 is the most three
    // digits can name. emplace keeps the first reason given for a number, so the order of the
    // calls below decides the label.
    if (n >= 1 && n <= 999) voices.emplace(n, why);
  };
  // First: a voice that a type names too (a step's sound) keeps its effect.
  for (const SampleEffectVoice& e : SampleEffectVoices())
    voice(e.number, std::string("effect ") + e.effect + ": " + e.purpose);
  for (const SampleType& t : SampleTypes()) {
    const int id = t.typeId;
    const std::string who = std::string(SampleKindName(t.kind)) + " " + t.typeName;
    if (const auto* s = types.GetCycleSounds(id))
      for (int16_t n : *s) voice(n, who + " voice");
    for (int order = 0; order < 39; ++order)
      if (const auto* s = types.GetOrderSounds(id, order))
        for (int16_t n : *s) voice(n, who + " order voice");
    if (const auto* o = types.Object(id)) {
      for (size_t i = 0; i < o->steps.size(); ++i) voice(o->steps[i].sound, who + " step sound");
      if (o->stock)
        for (const auto& st : o->stock->stages) voice(st.sound, who + " product sound");
    }
  }
  std::vector<SampleSound> out;
  for (const auto& [n, why] : voices) {
    char name[16];
    // Pads to three digits: voice 7 becomes "007.KSA".
    std::snprintf(name, sizeof name, "%03d.KSA", n);
    out.push_back({"_N" + folder + name, n, why});
  }
  if (shared) {
    // Indexed by row number, so the number of ambient rows must not exceed these eight.
    static const char* const kRows[8] = {"forest, summer", "sea, summer", "marsh, summer", "mountain, summer",
                                         "forest, winter", "sea, winter", "marsh, winter", "mountain, winter"};
    // A file used in several rows is listed once, under the first. Only ambience files are checked
    // against each other, not against the voices above.
    std::set<std::string> seen;
    for (int row = 0; row < kAmbientRows; ++row) {
      for (const std::string& n : shared->ambient.rows[row]) {
        // The extension is added only to names without a dot.
        std::string file = "_N" + folder + n + (n.find('.') == std::string::npos ? ".KSA" : "");
        if (seen.insert(file).second) out.push_back({file, -1, std::string("ambience ") + kRows[row]});
      }
    }
  }
  return out;
}

}  // namespace sample
