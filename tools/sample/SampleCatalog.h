#pragma once
// The one list of the sample data set's types, and of every sprite and sound
// name the type database builds for them. The Creature.cfg step, the art step
// and the sound step all work from here, so a name can never be missing.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/TypeTableRecords.h"

class CTypeTable;

namespace sample {

enum class SampleKind {
  Worker,
  Fighter,
  Archer,
  Caster,
  WildAnimal,
  Boat,
  Oar,
  RaisedOar,
  Sail,
  Wake,
  BoatHull,
  MainBuilding,
  House,
  Workshop,
  Storehouse,
  ShoreBuilding,
  RawResource,
  Tree,
  Good,
  GenericObject,
  GenericSprite,
  Emblem,
  Remains,
  Wreckage,
  Bush,
  Nursery,
};

const char* SampleKindName(SampleKind kind);

// Ids that maps, orders files and tests name: the one place they are written.
namespace ids {
inline constexpr int kWorker = 1, kFighter = 2, kCaster = 3, kWolf = 4, kArcher = 5;
// Wild animals of clan 132 besides the wolf: a grazing herd, the shark and
// the sea serpent, a shoal of fish.
inline constexpr int kDeer = 6, kShark = 7, kSerpent = 8, kFish = 9;
// Livestock a clan keeps in its pens (category 0).
inline constexpr int kGoat = 10;
inline constexpr int kLongship = 60;
// Transports of computer clans: the knorr (a big one) and the skiff.
inline constexpr int kKnorr = 61, kSkiff = 62;
// The knorr's and the skiff's hull buildings, one per heading.
inline constexpr int kFirstKnorrHull = 123, kLastKnorrHull = 130;
inline constexpr int kFirstSkiffHull = 131, kLastSkiffHull = 138;
// The population's buildings: the goats' pen, the breeding house and the
// shrine, a clan's special building.
inline constexpr int kPen = 111, kBreedingHouse = 121, kShrine = 122;
// The longship's hull buildings, one per heading (113 + direction 0-7).
inline constexpr int kFirstHull = 113, kLastHull = 120;
// Goods; the longship carries them as cargo.
inline constexpr int kWoodGood = 531, kStoneGood = 532, kPlanksGood = 533;
// Remains (a drowned unit, a carcass, a sea serpent's), the camp fire and
// the wreckage a sunken boat leaves on the water.
inline constexpr int kDrowned = 551, kCarcass = 552, kSerpentRemains = 553, kFire = 554, kWreckage = 555;
// Spells: the caster's fireball, heal and bolt, the archer's arrow, a ring
// of fire (cast all around) and a storm (a zone around the caster).
inline constexpr int kFireball = 701, kHeal = 702, kBolt = 703, kArrow = 704, kFireRing = 705, kStorm = 706;
// The orbiting aura and the move marker.
inline constexpr int kAura = 749, kMoveMarker = 750;
// Work: the workshop (one worker saws planks), the sawmill (built on a
// site: foundation needing wood, frame, then two workers saw wood into
// planks), the storehouse, the nursery (a child, then production ends), the
// house, rocks, a log pile, game, a bush that dies in winter, a berry bush
// and two trees.
inline constexpr int kWorkshop = 106, kStorehouse = 107, kNursery = 108, kHouse = 109, kSawmill = 110;
inline constexpr int kMainHall = 112;
inline constexpr int kRocks = 320, kLogPile = 321, kGame = 322, kBush = 453, kBerryBush = 454, kOak = 455, kFir = 459;
// The sawmill's poses (153 + step): foundation, frame, at work.
inline constexpr int kSiteFoundation = 153, kSiteFrame = 154, kSawmillAtWork = 155;
// Item codes: tools, goods and what stores keep (782 + code in stock lists).
inline constexpr int kAxeItem = 35, kPickItem = 43, kBasketItem = 45;
inline constexpr int kWoodItem = 60, kFoodItem = 63, kStoneItem = 64, kPlanksItem = 78;
// The oars a boat's crew rows with, and the young one a breeding house or
// a pen brings forth (a stock code).
inline constexpr int kOarsItem = 44, kYoungItem = 891;
// A wolf's fangs: the weapon it always holds.
inline constexpr int kFangsItem = 3;
// Voice numbers of sounds that sprites and messages play.
inline constexpr int kHornVoice = 40;  // the off-screen attack message
inline constexpr int kClashVoice = 41, kCryVoice = 42, kDeathCryVoice = 43, kBowVoice = 44, kArrowHitVoice = 45,
                     kCastVoice = 46, kSpellHitVoice = 47, kSplashVoice = 48, kCrashVoice = 49;
inline constexpr int kChopVoice = 50, kPickVoice = 51, kSawVoice = 52, kHammerVoice = 53, kChimeVoice = 54;
}  // namespace ids

struct SampleType {
  int typeId;
  const char* typeName;  // the database's name of the id
  SampleKind kind;
  const char* name;     // display name (NOM:)
  const char* depicts;  // what the picture shows
};

// Every type the sample Creature.cfg defines, in id order.
const std::vector<SampleType>& SampleTypes();

// Footprint size (DIM:) of a sample creature: the wolf stands on 2 x 2 cells.
int SampleCreatureSize(int id);

struct SampleSprite {
  // Archive member name, exactly as the game asks for it (compared in upper
  // case). Names built from display names keep their blanks, a trailing one
  // included ("0EBATIS\HALLE.WSK ", "0NRameG 1G.WSK"): stage them as they are.
  std::string file;
  int typeId = 0;  // the type it belongs to (generic sprites: 601 + n)
  SampleKind kind{};
  std::string animation;  // pose, animation or step it serves ("STAND dir 3", "step 1", ...)
  int zoom = -1;          // 0-2 when the name carries a zoom digit
  char season = 0;        // 'E', 'H', or 'N' (season-free); 0 when the name carries none
  int direction = 0;      // 1-8 when the name carries one
  // Frames the longest pose it serves plays; a file with fewer pictures
  // shows its last one for the rest (a corpse lies still for 250).
  int frames = 1;
  int archive = 0;  // the archive the game reads it from (0: ORLO00.BIG, 1: ORLO01.BIG)
  // Frame sounds: a voice number and the animation frame it plays on (the
  // unit's frame counter: a blow lands on 10, a finishing blow on 20). With
  // several, the game picks one.
  std::vector<std::pair<int, int>> sounds{};
  // Pictures the file holds: only those the game shows (a strike shows
  // frame x 0.6875, a fall six, a corpse and a sinking hull one); 0: frames.
  int pictures = 0;
};

// The pictures a sprite's file holds.
inline int SpritePictures(const SampleSprite& s) { return s.pictures > 0 ? s.pictures : s.frames; }

// Voices that no type names: sprites play them on a frame, messages as their
// voice. Each is made from the synthesised effect of that name.
struct SampleEffectVoice {
  int number;
  const char* effect;   // effect recipe name
  const char* purpose;  // what plays it
};
const std::vector<SampleEffectVoice>& SampleEffectVoices();

// Sounds are read from archive 0.
struct SampleSound {
  std::string file;     // archive member name ("_N" + folder + name)
  int number = -1;      // voice number, or -1 for an ambience sample
  std::string purpose;  // what plays it
};

// The names the database builds for the sample types, each once, in a
// stable order.
std::vector<SampleSprite> ListSampleSprites(const CTypeTable& types);
std::vector<SampleSound> ListSampleSounds(const CTypeTable& types);

// Music: the front-end play list and its tracks in archive 0 ("_N" + the
// sound folder + "MUSIC01.ksa"...), and the in-game CD tracks of the install
// folder (track 1 is the disc's data track: it has no file).
inline constexpr const char* kSampleMusicPlayList = "System\\MUSIC.cfg";
inline constexpr const char* kSampleMusicPlayListText = "1 2 3 x2";
inline constexpr const char* kSampleMusicTracks[] = {"_NSONS\\MUSIC01.ksa", "_NSONS\\MUSIC02.ksa",
                                                     "_NSONS\\MUSIC03.ksa"};
inline constexpr const char* kSampleCdTracks[] = {"Audio\\Track02.ksa", "Audio\\Track03.ksa", "Audio\\Track04.ksa"};

// Videos of the install folder's "ZQS\", in the order of the game's video
// numbers, 640 x 480 at 15 pictures a second, and the stills shown after the
// season videos: engine images named after the skins' bitmap folder, in
// archive 0.
inline constexpr int kSampleVideoWidth = 640, kSampleVideoHeight = 480, kSampleVideoFps = 15;
struct SampleVideo {
  const char* file;
  int pictures;
  int channels;       // soundtrack at 22050 Hz: 0 none, 1 mono, 2 stereo
  const char* still;  // file name after the bitmap folder, or nullptr
};
inline constexpr SampleVideo kSampleVideos[] = {
    {"ZQS\\ZELT.ZQS", 30, 0, nullptr},  {"ZQS\\INTRO.ZQS", 90, 2, nullptr},    {"ZQS\\HIVER.ZQS", 30, 1, "HIVER.WSK"},
    {"ZQS\\ETE.ZQS", 30, 1, "ETE.WSK"}, {"ZQS\\VICTOIRE.ZQS", 30, 2, nullptr}, {"ZQS\\PERDU.ZQS", 30, 2, nullptr},
};

// The sample System\Creature.cfg text.
std::string BuildSampleCreatureCfg();
// The wild species besides the wolf, and the tuning rows of every wild
// species (System\Animaux.cfg), in the world's row order.
bool IsSampleAnimal(int id);
typedb::CreatureTypeDef MakeSampleAnimal(int id);
std::vector<std::array<int32_t, 11>> SampleAnimalRows();

// The type database of an install folder written by the Creature.cfg step
// (which runs with the text files, before the art and sound steps); null
// when the file cannot be read.
std::unique_ptr<CTypeTable> LoadSampleTypeTable(const std::filesystem::path& root);

}  // namespace sample
