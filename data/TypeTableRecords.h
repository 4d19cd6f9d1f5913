#pragma once
// Records of the type database, one structure per band of type ids, and the
// shared tables that every table instance reads.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace typedb {

// Type-id bands (ids are 16-bit, compared signed).
inline constexpr int kFirstCreature = 1, kLastCreature = 59;
inline constexpr int kFirstBoat = 60, kLastBoat = 71;
inline constexpr int kFirstLeftOar = 72, kLastLeftOar = 81;
inline constexpr int kFirstRightOar = 82, kLastRightOar = 91;
inline constexpr int kFirstSail = 92, kLastSail = 105;
inline constexpr int kFirstObject = 106, kLastObject = 530;
inline constexpr int kLastBuilding = 314;
inline constexpr int kFirstResource = 320, kLastResource = 452;
inline constexpr int kFirstTree = 453, kLastTree = 471;
inline constexpr int kFirstGoods = 531, kLastGoods = 550;
inline constexpr int kFirstGeneric = 551, kLastGeneric = 600;
inline constexpr int kFirstGenericSprite = 601, kLastGenericSprite = 700;
inline constexpr int kFirstSpell = 701, kLastSpell = 748;
inline constexpr int kZone = 749, kMarkMove = 750, kPont = 751;
inline constexpr int kFirstShoreGroup = 246;  // eight groups of eight orientations

inline constexpr int kTypeNameCount = 752;
inline constexpr int kItemCodeCount = 110;
inline constexpr int kItemIdBase = 782;  // 782 + c stands for item code c in mixed lists
inline constexpr int kRandomCreature = 885;
inline constexpr int kStepBase = 153;  // cycle step i is named 153 + i

inline constexpr int kCreatureRecords = 65;
inline constexpr int kObjectRecords = 677;
inline constexpr int kBoatRecords = 12;
inline constexpr int kLeftOarRecords = 10, kRightOarRecords = 10, kSailRecords = 14;
inline constexpr int kGoodsRecords = 20;
inline constexpr int kGenericRecords = 50;
inline constexpr int kEditorIds = 530;
inline constexpr int kGenericSpriteNames = 200;
inline constexpr int kProgressionArrays = 16;
inline constexpr int kResourceSlots = 16;
inline constexpr int kActionSlots = 15;
inline constexpr int kOrderSoundSlots = 10;
inline constexpr int kAmbientRows = 8;
inline constexpr int kAmbientNamesPerRow = 8;

// Creature kinds (bits 2-5 of the kind flags).
enum CreatureKind : uint8_t { kKindNone, kComplexe, kDomestique, kSauvage, kSauvageCombatant, kVolant, kMarine };
// Item categories.
enum ItemCategory : uint8_t { kUndefini, kMagie, kAmagie, kArmeNormal, kArmeEscrime, kArmeJet, kOutil, kBrut };

// Cycle-step flags.
inline constexpr uint8_t kStepClipping = 1, kStepProduction = 2, kStepPerson = 4, kStepCollision = 8, kStepNaval = 0x10,
                         kStepDead = 0x20, kStepKeepTimer = 0x40;

struct ActionAnimSlot {
  std::string folder;
  std::string abbreviation;  // at most 3 characters
};

struct CreatureTypeDef {
  std::vector<ActionAnimSlot> actions;  // 15 slots once the entry is opened
  std::optional<std::string> name;
  std::array<uint8_t, kItemCodeCount> inventory{};
  std::array<uint8_t, kItemCodeCount> inventoryValue{};
  std::string root;  // at most 2 characters
  uint8_t size = 0, speed = 0, parry = 0, militaryRacial = 0, civilRacial = 0, standTestValue = 0, armour = 0,
          counterBonus = 0, blowValue = 0;
  int16_t stunDelay = 0;
  uint8_t stockSize = 0;
  std::string interfaceText, collectorText;
  uint16_t resourceType = 0;
  std::string orderPanelName, interiorPanelName, exteriorPanelName;
  uint8_t kindFlags = 0;
  std::vector<int16_t> sounds;                    // 8 once read
  std::vector<std::vector<int16_t>> orderSounds;  // 10 lists once read
  std::array<int16_t, 5> projectiles{};
  uint8_t category = 0;
  int16_t height = 0, projectileOffset = 0;
  uint8_t ai = 255;
  int16_t price = 0;
  uint8_t emblem = 0;
};

struct CycleStep {
  uint8_t nextIfCivil = 0, nextIfArmed = 0, nextOnTimer = 0;
  uint8_t frame = 0;  // 0 none, n + 1 for frame n, 40 + m for generic sprite m
  uint8_t workValue = 0, workArmour = 0, weaponArmour = 0;
  uint8_t order = 0;
  int16_t item = 0;
  int16_t creature = 0;
  int32_t delay = -1;
  int16_t life = 0;
  uint8_t weaponValue = 0;
  uint8_t flags = kStepClipping | kStepCollision;
  int16_t sound = 0;
};

struct RawInput {
  int16_t item = 0;
  uint8_t amount = 0;
};

struct FabricationStage {
  std::vector<RawInput> rawInputs;
  int16_t product = 0;
  uint8_t productValue = 0;
  uint8_t casterKind = 0;  // 1 MAGICIEN, 2 AMAGICIEN
  uint8_t workValue = 0, armourWorkValue = 0, nextStage = 0;
  int16_t sound = 0;
};

struct ActorList {
  std::vector<uint8_t> ids;  // low byte of each type id
};

struct StockDef {
  std::vector<int16_t> stock;  // type ids or 782 + item code
  std::vector<ActorList> actorLists;
  std::vector<FabricationStage> stages;
  uint8_t stageBound = 0;
};

struct ObjectTypeDef {
  std::optional<std::string> name;
  std::string root;
  std::vector<CycleStep> steps;
  uint8_t size = 0, stockSize = 0, globalOrder = 0, stepCount = 0, lifeReservoir = 0;
  int8_t winterStep = -1, summerStep = -1;
  uint8_t mobile = 0;
  std::string collectorText;
  std::vector<int16_t> sounds;
  std::string interfaceText, iconName;
  uint8_t infoId = 0;
  std::optional<StockDef> stock;
  std::string orderPanelName;
  int16_t height = 0;
  uint8_t magicTerrain = 0;
  int8_t race = -1, aiType = -1;
  uint8_t flags = 0;  // 1 capital, 2 person action, 4 livestock action, 8 resource management
  uint8_t housing = 0;
};

struct BoatTypeDef {
  std::optional<std::string> name;
  std::string root;
  uint16_t leftOars = 0, rightOars = 0, raisedLeftOars = 0, raisedRightOars = 0, sail = 0;
  uint8_t rowers = 0, passengers = 0;
  uint16_t building = 0;
  uint16_t movingWake = 0, stillWake = 0, movingWakeSprite = 0, stillWakeSprite = 0;
  uint16_t navigationItem = 0;
  std::vector<int16_t> cargoTypes, wreckTypes;
  uint8_t warship = 0, armour = 0;
  uint16_t wreckSprite = 0;
  std::string collectorText;
  int32_t delay = -1;
  std::string orderPanelName, interfaceText, iconName;
  int16_t height = 0;
  uint8_t infoId = 0;
  std::vector<int16_t> sounds;
  std::vector<std::vector<int16_t>> orderSounds;
  int8_t race = 0, aiType = 0;
};

struct BoatPartTypeDef {
  std::optional<std::string> name;
  std::string root;
};

struct GoodsTypeDef {
  std::optional<std::string> name;
  std::string root, collectorText;
  uint8_t merchandise = 0;
  int32_t delay = 0;
};

struct GenericTypeDef {
  std::optional<std::string> name;
  std::string root, collectorText;
  uint8_t flags = 0;  // 1 ping-pong
  int16_t refType = 0;
  uint8_t frameCount = 0;
  int32_t delay = 0;
};

struct ItemKindDef {
  uint8_t category = kUndefini;
  uint8_t workFlag = 1;
  std::array<std::string, 3> interfaceStrings;  // item name, interface text, collector text
  uint8_t clipping = 0;
  int8_t aiParam = -1;
  uint8_t aiImportance = 0;
  uint8_t resourceSlot = 11;
  std::optional<std::string> text;
  uint8_t upgradeCategory = 0;
  uint8_t upgradeValueIndex = 100, upgradeProgressionIndex = 100;
  uint8_t magicProgressionIndex = 100, antiMagicProgressionIndex = 100;
  int16_t price = 0;
};

struct FogRankRow {
  uint8_t threshold = 0, a = 0, b = 0, c = 0;
};

struct ResourceSlot {
  uint8_t itemRow = 0xFF, importance = 0xFF, param = 0xFF;
};

struct CodePair {
  uint16_t code = 0, value = 0;
};

// What the sound block of the file gives; kept as data so the sample tools
// can list the names, and handed to the installed ambience sink.
struct AmbientSoundData {
  std::string folder;
  std::array<std::vector<std::string>, kAmbientRows> rows;
  std::array<float, kAmbientRows> gains{1, 1, 1, 1, 1, 1, 1, 1};
};

// Tables that belong to no single instance: the spell table reads and fills
// the same item rows, short names, editor data and generic names.
struct TypeTableShared {
  std::array<ItemKindDef, kItemCodeCount> items;
  std::array<std::string, kItemCodeCount> itemShortNames;
  std::array<uint8_t, kEditorIds> editorFlags;
  std::array<std::string, kEditorIds> editorIcons;
  std::string defaultEditorIcon;
  std::array<std::string, kGenericSpriteNames> genericSpriteNames;
  std::vector<FogRankRow> fogRows;
  std::array<std::vector<int16_t>, kProgressionArrays> progressions;
  uint8_t magicArrayIndex = 100, antiMagicArrayIndex = 100;
  std::array<uint8_t, 7> upgradeValueIndex{};        // by upgrade category 1-6
  std::array<uint8_t, 7> upgradeProgressionIndex{};  // by upgrade category 1-6
  std::array<ResourceSlot, kResourceSlots> resourceSlots;
  int resourceCount = 0;
  std::array<CodePair, 40> codePairs{};
  int spellCount = 0;  // set by the spell table once it has read its file
  AmbientSoundData ambient;
};

}  // namespace typedb
