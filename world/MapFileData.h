#pragma once
// The map and saved-game file as plain records, read and checked whole
// before anything touches a world, and written from the same records.
// Offsets and sizes are the writer's business: the records hold contents.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr size_t kMapHeaderBytes = 940;
inline constexpr uint16_t kMapFileVersion = 4;
inline constexpr int kMapMaxSide = 8192;                    // units; four times the editor's largest map
inline constexpr int64_t kMapMaxObjectCells = 2048 * 2048;  // the editor's largest map at one cell a unit
inline constexpr int kMapMaxClans = 64;                     // a clan record's relation room
inline constexpr int kMapControllerSlots = 16;              // header room for sections
inline constexpr size_t kMapNameLimit = 200;                // names are shorter than this
inline constexpr size_t kMapPaletteBytes = 768;
inline constexpr size_t kMapMarketBytes = 640;
inline constexpr int kMapMarketEntries = 80;
inline constexpr size_t kMapCommonRecordBytes = 52;
inline constexpr size_t kMapClanRecordBytes = 1756;
inline constexpr uint16_t kMapNoId = 0xFFFF;

// State-record tag kinds.
enum MapRecordKind : int32_t {
  kMapStore = 1,
  kMapSpell = 3,
  kMapObjectState = 4,
  kMapCreature = 5,
  kMapBoat = 6,
  kMapOrder = 8,
  kMapEnd = 12,
};

struct MapHeaderData {
  uint16_t version = kMapFileVersion;
  uint16_t width = 0, height = 0;  // map units
  uint16_t shiftX = 2, shiftY = 2;
  int32_t occupancySize = 0;  // not read
  uint16_t pictureWidth = 0, pictureHeight = 0;
  int32_t stateEstimate = 0;  // decides whether the object area is written
  int32_t zoom = 0;
  std::array<int32_t, 6> view{};
  int32_t viewCentreX = 0, viewCentreY = 0;  // not read
  int32_t season = 0;
  std::array<int32_t, 2> seasonLength{};
  int32_t seasonCountdown = 0;
  uint8_t nextMapFolderFlag = 0;          // byte 196
  uint8_t mapListFlag = 0;                // byte 198
  std::array<int32_t, 2> seasonsBegun{};  // not read
};

// One 52-byte record from which the reader recreates an object.
struct MapCommonRecord {
  uint16_t id = 0;
  int16_t type = 0;
  uint16_t pose = 0;
  int16_t x = 0, y = 0;
  uint16_t fineX = 0, fineY = 0;  // low 16 bits; not read
  uint16_t flags = 0;
  uint16_t selection = 0;
  uint16_t animFrame = 0;
  uint8_t frameByte = 0;
  uint8_t countdown = 0;
  uint8_t clan = 255;
  int32_t age = 0;
};

// Offsets 0-19 of the object state, creature and boat records.
struct MapStatePart {
  uint16_t id = kMapNoId;
  uint8_t sightShape = 0, sightRadius = 0;
  uint8_t hitPoints = 0, workCounter = 0;
  int32_t age = 0;
  uint16_t pose = 0;
  uint8_t stateFlags = 0;
};

struct MapCreatureFields {
  uint16_t firstDestX = 0, firstDestY = 0;  // not read
  uint16_t destX = 0xFFFF, destY = 0xFFFF;
  uint16_t linkedId = kMapNoId;
  uint16_t gearCode = 0, gearSlot = 0;
  std::array<uint8_t, 6> bytes{};
  uint16_t containerId = kMapNoId;
};

struct MapBoatFields {
  uint16_t firstDestX = 0, firstDestY = 0;
  uint16_t destX = 0xFFFF, destY = 0xFFFF;
  uint16_t linkedId = kMapNoId;
  uint16_t direction = 0, pose = 0;
  uint8_t boatState = 0, oarPairs = 0, oarFrame = 0, spare = 0;
  uint16_t boatDestX = 0, boatDestYWord = 0, field4 = 0;
  std::vector<uint16_t> crew, passengers;  // in list order
};

struct MapSpellFields {
  uint16_t id = kMapNoId;
  uint16_t direction = 0;
  uint16_t endX = 0, endY = 0, startX = 0, startY = 0;
  uint16_t casterId = kMapNoId, targetId = kMapNoId;
  uint8_t phase = 0;
  uint16_t phaseFrames = 0;
  uint8_t power = 0;
  int32_t arcX = -1, arcY = -1;
  uint8_t powerNext = 0;
  uint16_t casterType = 0, casterTypeNext = 0;
};

struct MapOrderFields {
  uint8_t code = 0, byte1 = 0;
  uint16_t firstId = kMapNoId, secondId = kMapNoId;
  std::array<uint16_t, 4> values{};
  uint16_t flagBits = 0;
  uint16_t extValue = 0;
  uint8_t extByte = 0;
  uint16_t parameter = 0;
};

struct MapStoreFields {
  uint8_t firstByte = 0;
  bool hasSlots = false;  // bytes 4-45 written
  std::array<uint16_t, 10> slotIds{};
  std::array<uint8_t, 10> slotBytes{};
  std::array<uint8_t, 10> levelBytes{};
  uint8_t levelBefore = 0, level = 0;
  uint8_t afterCreatures = 0;
  std::array<uint16_t, 12> resources1{}, resources2{};
  std::array<uint16_t, 64> creatures{};
  uint32_t secondByte = 0;
};

// One tagged state record, in file order; `kind` says which part is used.
// Kinds without payload (2, 7, 9-11 and unknown ones) keep only their kind.
struct MapStateRecord {
  int32_t kind = kMapEnd;
  MapStatePart state;          // kinds 4, 5, 6
  MapCreatureFields creature;  // kind 5
  MapBoatFields boat;          // kind 6
  MapSpellFields spell;        // kind 3
  MapOrderFields order;        // kind 8
  MapStoreFields store;        // kind 1
};

struct MapRelationEntry {
  uint8_t flags = 0;
  int32_t value = 0;
};

// One 1756-byte clan record.
struct MapClanRecord {
  uint8_t kind = 0;
  std::array<uint8_t, 10> statusBytes{};  // record bytes 1-10, not read
  uint32_t renownBits = 0;
  std::array<MapRelationEntry, kMapMaxClans> relations1{}, relations2{};
  int32_t counter = 0;
  std::array<int32_t, 6> counters{};
  std::array<int32_t, 3> relationCounters{};
  int32_t specialId = 0xFFFF, capitalId = 0xFFFF, secondCapitalId = 0xFFFF;
  int32_t gold = 0;
  uint8_t firstByte = 0, thirdByte = 0;
  int32_t word = 0;
};

// One season's zone tables; the areas hold n and m table bytes each.
struct MapZoneTables {
  std::vector<uint8_t> runs, adjacency;
};

struct MapMarketEntry {
  int32_t price = 0;
  uint16_t stock = 0;
};

// What a player would lose across saving and loading that the other records
// drop; absent in maps.
struct MapSaveExtension {
  static constexpr uint32_t kVersion = 1;
  int32_t frameCounter = 0;
  uint32_t generator = 0;
  int32_t marketTotal = 0;
  struct ClanWords {
    uint8_t clan = 0;
    int32_t mana = 0;
    int32_t randomWord = 0;
  };
  std::vector<ClanWords> clanWords;  // by clan index
  struct Members {
    uint16_t id = 0;
    std::vector<uint16_t> crew, passengers;  // in list order
  };
  std::vector<Members> memberOrder;  // by object id
  struct ClanKind {
    uint8_t clan = 0, kind = 0;
  };
  std::vector<ClanKind> highClanKinds;  // clans at or above the clan count
  struct StoreTail {
    uint16_t id = 0;
    std::vector<int16_t> counts1, counts2;  // slots from 12 on
  };
  std::vector<StoreTail> storeTails;  // by object id
  // Objects never stamped (stamp -1), which the records' age turns into
  // the frame counter at load time.
  std::vector<uint16_t> unstampedIds;
  // Creatures inside a container that is no boat (a building): the
  // creature record restores boat containers only.
  struct Container {
    uint16_t id = 0, containerId = 0;
  };
  std::vector<Container> containers;  // by object id
  // Units' job flags and clans' pillage counters; zeros are left out.
  struct JobFlags {
    uint16_t id = 0;
    uint8_t flags = 0;
  };
  std::vector<JobFlags> jobFlags;  // by object id
  struct Pillage {
    uint8_t clan = 0;
    int32_t count = 0;
  };
  std::vector<Pillage> pillage;  // by clan index
  // Clans' goods totals and the joins they counted (the clan record keeps
  // neither); clans with none are left out.
  struct ClanTotals {
    uint8_t clan = 0, joins = 0;
    std::array<int32_t, 16> totals{};
  };
  std::vector<ClanTotals> clanTotals;  // by clan index
  // The relation entries' last word (the first table's kill counts): the
  // clan record keeps each entry's byte and float only. Zeros left out.
  struct RelationWord {
    uint8_t clan = 0, table = 0, other = 0;  // table 0 the first, 1 the second
    int32_t word = 0;
  };
  std::vector<RelationWord> relationWords;  // by clan, table, other clan
  // Wild animals: the frame each dive began (0, none, left out).
  struct DiveStart {
    uint16_t id = 0;
    int32_t frame = 0;
  };
  std::vector<DiveStart> diveStarts;  // by object id
  // Boats sliding to or from the shore: where the slide ends and where the
  // boat is in it (the common record keeps whole cells).
  struct BoatSlide {
    uint16_t id = 0;
    int16_t originX = 0, originY = 0;
    int32_t fineX = 0, fineY = 0;
  };
  std::vector<BoatSlide> boatSlides;  // by object id
  // A clan's building list in its running order (the order its housing is
  // counted in), for clans whose list is not in the falling id order that
  // loading makes.
  struct BuildingOrder {
    uint8_t clan = 0;
    std::vector<uint16_t> ids;  // in list order
  };
  std::vector<BuildingOrder> buildingOrder;  // by clan index
  // Spell objects as the spell step left them (their state records keep
  // the direction only), what spells leave on the objects they work on,
  // and the clans' magic settings.
  struct SpellObject {
    uint16_t id = 0;
    int32_t fineX = 0, fineY = 0;
    std::array<uint16_t, 4> words{};
    int32_t arcX = -1, arcY = -1;
    std::array<uint32_t, 2> longs{};
    uint8_t phase = 0;
    uint16_t counter = 0;
    std::array<uint8_t, 2> bytes{};
    std::array<uint16_t, 2> tail{};
    uint16_t casterId = 0xFFFF, targetId = 0xFFFF;
    uint16_t zone = 0xFFFF;  // the zone it was made in
  };
  std::vector<SpellObject> spellObjects;  // by object id
  struct SpellTrace {
    uint16_t id = 0;
    std::array<int8_t, 4> modifiers{};
    uint8_t controlledFrom = 255;
  };
  std::vector<SpellTrace> spellTraces;  // by object id
  struct ClanMagic {
    uint8_t clan = 0;
    int16_t manaRate = 1;
    std::array<int16_t, 4> switches{1, 1, 1, 1};
    int16_t generalMagic = 1;
    uint8_t spellCount = 0, counterRank = 0;
  };
  std::vector<ClanMagic> clanMagic;  // by clan index
  // The scenario's next map and timed message (world/ScenarioSave.cpp).
  struct ScenarioRecord {
    std::string nextMap, message;
    int32_t remaining = 0;
  };
  std::optional<ScenarioRecord> scenario;
  // Alliances (world/NetOrderSave.cpp): per clan below 32, the pairs a frame
  // command set, the allied ones, and its values toward the others.
  struct AllianceRow {
    uint8_t clan = 0;
    uint32_t set = 0, allied = 0;
    std::array<int32_t, 32> values{};
  };
  std::vector<AllianceRow> alliances;  // by clan index
};

struct MapFileData {
  MapHeaderData header;
  std::vector<uint8_t> palette = std::vector<uint8_t>(kMapPaletteBytes);
  std::vector<uint8_t> picture;          // packed (count, value) pairs
  std::vector<uint16_t> magic;           // 4 channels per block, block order
  std::vector<uint16_t> corners;         // one per tile, block order
  std::vector<uint32_t> tiles;           // one word per tile, block order
  std::vector<MapStateRecord> states;    // without the end marker
  std::vector<MapCommonRecord> objects;  // in id order
  int32_t clanCount = 0;
  std::vector<MapClanRecord> clans;  // clans that exist and have members
  std::array<std::optional<MapZoneTables>, 2> zones;
  std::string scenarioName, scenarioFolder;
  std::optional<std::array<MapMarketEntry, kMapMarketEntries>> market;
  std::optional<std::vector<uint8_t>> triggers;
  bool hasClanNames = false;
  std::vector<std::string> clanNames;  // clanCount entries when present
  std::array<std::optional<std::vector<uint8_t>>, kMapControllerSlots> controllers;
  std::optional<MapSaveExtension> extension;
};
