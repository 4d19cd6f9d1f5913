// The sample types and the Creature.cfg text that defines them.

#include "tools/sample/SampleCatalog.h"

#include "data/CreatureCfgWriter.h"
#include "data/TypeTable.h"
#include "tools/sample/SampleCatalogWork.h"

using namespace typedb;

namespace sample {

const char* SampleKindName(SampleKind kind) {
  static const char* const kNames[] = {
      "worker",     "fighter",        "archer",       "caster",    "wild animal",   "boat",           "oar",
      "raised oar", "sail",           "wake",         "boat hull", "main building", "house",          "workshop",
      "storehouse", "shore building", "raw resource", "tree",      "good",          "generic object", "generic sprite",
      "emblem",     "remains",        "wreckage",     "bush",      "nursery"};
  return kNames[int(kind)];
}

const std::vector<SampleType>& SampleTypes() {
  static const std::vector<SampleType> types = {
      {1, "CREATURE_001", SampleKind::Worker, "Peasant", "a worker in a tunic, carrying an axe when at work"},
      {2, "CREATURE_002", SampleKind::Fighter, "Warrior", "a fighter with helmet, shield and sword"},
      {3, "CREATURE_003", SampleKind::Caster, "Druid", "a robed caster with a staff when casting"},
      {4, "CREATURE_004", SampleKind::WildAnimal, "Wolf", "a grey wolf on four legs"},
      {5, "CREATURE_005", SampleKind::Archer, "Archer", "a bowman in a hood, a quiver on the back"},
      {6, "CREATURE_006", SampleKind::WildAnimal, "Deer", "a brown deer grazing with its herd"},
      {7, "CREATURE_007", SampleKind::WildAnimal, "Shark", "a grey shark, its fin cutting the sea "},
      {8, "CREATURE_008", SampleKind::WildAnimal, "Serpent", "a green sea serpent rising in coils"},
      {9, "CREATURE_009", SampleKind::WildAnimal, "Fish", "a shoal of silver fish in the sea "},
      {10, "CREATURE_010", SampleKind::WildAnimal, "Goat", "a white goat a clan keeps in its pen"},
      {60, "BATO_DRAKAR", SampleKind::Boat, "Longship", "a long wooden hull with a dragon prow"},
      {61, "BATO_KNORD", SampleKind::Boat, "Knorr", "a broad deep hull under a square sail, a transport"},
      {62, "BATO_XX_1", SampleKind::Boat, "Skiff", "a small rowing boat"},
      {72, "RAME_G", SampleKind::Oar, "RameG", "one pair of left oars in the water"},
      {73, "RAME_G_1", SampleKind::RaisedOar, "RameGL", "left oars raised"},
      {82, "RAME_D", SampleKind::Oar, "RameD", "one pair of right oars in the water"},
      {83, "RAME_D_1", SampleKind::RaisedOar, "RameDL", "right oars raised"},
      {92, "VOILE", SampleKind::Sail, "Voile", "a square striped sail"},
      {97, "SILLAGE_MV_01", SampleKind::Wake, "Sillage", "foam behind a moving boat"},
      {101, "SILLAGE_ST_01", SampleKind::Wake, "Remous", "ripples around a still boat"},
      {106, "VATELIER", SampleKind::Workshop, "BATIS\\ATELIER.WSK",
       "a sawmill: a site, then a shed with a saw pit, smoking at work"},
      {107, "VENTROPO", SampleKind::Storehouse, "BATIS\\ENTREPOT.WSK", "a long storehouse with barrels"},
      {108, "VETABLE", SampleKind::Nursery, "BATIS\\NURSERIE.WSK", "a low nursery with a fenced yard"},
      {109, "VFERME", SampleKind::House, "BATIS\\MAISON.WSK", "a small thatched house"},
      {110, "VFORGE", SampleKind::Workshop, "BATIS\\SCIERIE.WSK",
       "a sawmill: foundation, frame, then a shed with a saw pit, smoking at work"},
      {111, "VHANGARD", SampleKind::Nursery, "BATIS\\ENCLOS.WSK", "a fenced pen with a goat shed"},
      {112, "VTEMPLE", SampleKind::MainBuilding, "BATIS\\HALLE.WSK", "the great hall, largest building"},
      // A docked longship becomes the hull of its heading: 113 + direction.
      {113, "VBATISSE_XX_1", SampleKind::BoatHull, "BATO\\COQUE", "a longship hull moored, then wrecked ashore"},
      {114, "VBATISSE_XX_2", SampleKind::BoatHull, "BATO\\COQUE", "a longship hull moored, then wrecked ashore"},
      {115, "VBATISSE_XX_3", SampleKind::BoatHull, "BATO\\COQUE", "a longship hull moored, then wrecked ashore"},
      {116, "VBATISSE_XX_4", SampleKind::BoatHull, "BATO\\COQUE", "a longship hull moored, then wrecked ashore"},
      {117, "VBATISSE_XX_5", SampleKind::BoatHull, "BATO\\COQUE", "a longship hull moored, then wrecked ashore"},
      {118, "VBATISSE_XX_6", SampleKind::BoatHull, "BATO\\COQUE", "a longship hull moored, then wrecked ashore"},
      {119, "EATELIER", SampleKind::BoatHull, "BATO\\COQUE", "a longship hull moored, then wrecked ashore"},
      {120, "EENTROPO", SampleKind::BoatHull, "BATO\\COQUE", "a longship hull moored, then wrecked ashore"},
      {121, "EMAISON", SampleKind::Nursery, "BATIS\\GRANGE.WSK", "a long house where families raise children"},
      {122, "EFORGE", SampleKind::Nursery, "BATIS\\AUTEL.WSK", "a small shrine with a carved post"},
      // A docked knorr becomes the hull of its heading: 123 + direction.
      {123, "ETEMPLE", SampleKind::BoatHull, "BATO\\CQKNORR", "a knorr's hull moored, then wrecked ashore"},
      {124, "EBATISSE_XX_1", SampleKind::BoatHull, "BATO\\CQKNORR", "a knorr's hull moored, then wrecked ashore"},
      {125, "EBATISSE_XX_2", SampleKind::BoatHull, "BATO\\CQKNORR", "a knorr's hull moored, then wrecked ashore"},
      {126, "EBATISSE_XX_3", SampleKind::BoatHull, "BATO\\CQKNORR", "a knorr's hull moored, then wrecked ashore"},
      {127, "EBATISSE_XX_4", SampleKind::BoatHull, "BATO\\CQKNORR", "a knorr's hull moored, then wrecked ashore"},
      {128, "EBATISSE_XX_5", SampleKind::BoatHull, "BATO\\CQKNORR", "a knorr's hull moored, then wrecked ashore"},
      {129, "EBATISSE_XX_6", SampleKind::BoatHull, "BATO\\CQKNORR", "a knorr's hull moored, then wrecked ashore"},
      {130, "SATELIER", SampleKind::BoatHull, "BATO\\CQKNORR", "a knorr's hull moored, then wrecked ashore"},
      // A docked skiff becomes the hull of its heading: 131 + direction.
      {131, "SENTROPO", SampleKind::BoatHull, "BATO\\CQBARQUE", "a skiff hauled up on the shore, then wrecked"},
      {132, "SETABLE", SampleKind::BoatHull, "BATO\\CQBARQUE", "a skiff hauled up on the shore, then wrecked"},
      {133, "SFERME", SampleKind::BoatHull, "BATO\\CQBARQUE", "a skiff hauled up on the shore, then wrecked"},
      {134, "SFORGE", SampleKind::BoatHull, "BATO\\CQBARQUE", "a skiff hauled up on the shore, then wrecked"},
      {135, "STEMPLE", SampleKind::BoatHull, "BATO\\CQBARQUE", "a skiff hauled up on the shore, then wrecked"},
      {136, "SBATISSE_XX_1", SampleKind::BoatHull, "BATO\\CQBARQUE", "a skiff hauled up on the shore, then wrecked"},
      {137, "SBATISSE_XX_2", SampleKind::BoatHull, "BATO\\CQBARQUE", "a skiff hauled up on the shore, then wrecked"},
      {138, "SBATISSE_XX_3", SampleKind::BoatHull, "BATO\\CQBARQUE", "a skiff hauled up on the shore, then wrecked"},
      {246, "X9BATISSE_XX_1", SampleKind::ShoreBuilding, "BATIS\\PORT.WSK", "a wooden pier with a boathouse"},
      {320, "RESSOURCE_001", SampleKind::RawResource, "RESS\\ROCHER.WSK",
       "grey rocks broken with a pick, smaller at each load"},
      {321, "RESSOURCE_002", SampleKind::RawResource, "RESS\\BOIS.WSK", "a pile of felled logs"},
      {322, "RESSOURCE_003", SampleKind::RawResource, "RESS\\GIBIER.WSK", "the carcass of hunted game, to butcher"},
      {453, "BUISSON_A", SampleKind::Bush, "ARBRES\\BUISSON.WSK", "a leafy bush that winter kills"},
      {454, "BUISSON_B", SampleKind::Bush, "ARBRES\\BAIES.WSK", "a bush with red berries to pick"},
      {455, "CHENE", SampleKind::Tree, "ARBRES\\CHENE.WSK", "an oak: standing, felled, fewer logs, stump"},
      {459, "SAPIN_1", SampleKind::Tree, "ARBRES\\SAPIN.WSK", "a fir: standing, felled, fewer logs, stump"},
      {531, "MARCHANDISE_00", SampleKind::Good, "Wood", "a bundle of wood on the ground"},
      {532, "MARCHANDISE_01", SampleKind::Good, "Stone", "a few cut stones on the ground"},
      {533, "MARCHANDISE_02", SampleKind::Good, "Planks", "a stack of planks (the processed good)"},
      {551, "FREE_00", SampleKind::Remains, "Drowned", "a drowned body floating face down"},
      {552, "FREE_01", SampleKind::Remains, "Carcass", "a carcass lying on its side"},
      {553, "FREE_02", SampleKind::Remains, "Serpent", "the coils of a dead sea serpent"},
      {554, "FREE_03", SampleKind::GenericObject, "Fire", "a camp fire, flames going up and down"},
      {555, "FREE_04", SampleKind::Wreckage, "Wreckage", "broken planks, a barrel and a shield afloat"},
  };
  return types;
}

int SampleCreatureSize(int id) { return id == 4 || id == ids::kSerpent ? 2 : 1; }

namespace {

const int kVoiceFirst[6] = {0, 1, 5, 9, 13, 24};  // by creature id 1-5

CreatureTypeDef MakeCreature(int id) {
  CreatureTypeDef c;
  const SampleType* t = nullptr;
  for (const auto& s : SampleTypes())
    if (s.typeId == id) t = &s;
  c.name = t->name;
  static const char* const kRoots[6] = {"", "PA", "GU", "DR", "LO", "AR"};
  c.root = kRoots[id];
  c.actions.assign(kActionSlots, ActionAnimSlot{});
  // Slots that look alike share their pictures: turning uses the standing
  // frames, swimming the walk, diving the fall, parrying the stand.
  // Slots: 1 stand, 2 move, 3 strike, 4 finishing blow, 5 turn, 6 fall,
  // 7 parry, 8 work, 9 dead, 10 swim, 11 dive.
  const char* abbrev[12] = {"", "ST", "MV", "AT", "AC", "ST", "TB", "PA", "WK", "MT", "NG", "PL"};
  for (int a = 1; a < 12; ++a) {
    c.actions[a].abbreviation = abbrev[a];
    c.actions[a].folder = "CREA\\";
  }
  c.size = uint8_t(SampleCreatureSize(id));
  // VITESSE: indexes a four-column speed table (0-3).
  static const uint8_t kSpeed[6] = {0, 1, 2, 1, 3, 2};
  static const uint8_t kArmour[6] = {0, 1, 5, 2, 2, 2};
  static const int16_t kPrice[6] = {0, 30, 60, 90, 0, 70};
  // IA: puts each creature in its linked category: workers 3 (a race-0
  // worker for computer clans, linked to no group), fighters 1, archers 2,
  // casters the spell group (17-25); the wolf none.
  static const uint8_t kAi[6] = {0, 3, 1, 17, 3, 2};
  c.speed = kSpeed[id];
  c.armour = kArmour[id];
  c.price = kPrice[id];
  // Duels: a defender parries when the blow it sees coming is on its parry
  // frame (before the blow lands on frame 10); it strikes back while a roll
  // of its own strike stays under its stand test value, else it stands and
  // watches (so a warrior's low value makes it wait for blows to parry); a
  // counter adds up to its counter bonus; a blow of at least the blow value
  // staggers it, and a second one while it staggers fells it for the
  // finishing blow. A sword's blow (its value and the +1, against a
  // warrior's armour) reaches 2 one time in eight; a felled warrior lies 30
  // frames, long enough for its foe to end its blow and bring the finishing
  // blow down on frame 20.
  static const uint8_t kParry[6] = {0, 7, 6, 8, 0, 6};
  static const uint8_t kStandTest[6] = {0, 8, 2, 10, 20, 12};
  static const uint8_t kCounter[6] = {0, 5, 20, 5, 10, 8};
  static const uint8_t kBlow[6] = {0, 4, 2, 5, 6, 5};
  c.parry = kParry[id];
  c.militaryRacial = uint8_t(id == 2 || id == 5 ? 8 : 3);
  c.civilRacial = uint8_t(id == 1 ? 8 : 2);
  c.standTestValue = kStandTest[id];
  c.counterBonus = kCounter[id];
  c.blowValue = kBlow[id];
  c.stunDelay = id == ids::kFighter ? 30 : 20;
  c.ai = kAi[id];
  c.height = 24;
  c.kindFlags = uint8_t((id == 4 ? kSauvageCombatant : kComplexe) << 2);
  c.category = id == 1 ? 2 : id == 2 || id == 5 ? 1 : id == 3 ? 3 : 0;
  if (id == 3) c.emblem = 1;
  static const char* const kIface[6] = {"", "PAYSAN", "GUERRIER", "DRUIDE", "LOUP", "ARCHER"};
  c.interfaceText = kIface[id];
  c.collectorText = kIface[id];
  if (id != 4) {
    c.orderPanelName = "ORDRES_UNITE";
    c.interiorPanelName = "INT_UNITE";
    c.exteriorPanelName = "EXT_UNITE";
  }
  auto give = [&](int code, int value) {
    c.inventory[code] = uint8_t(code);
    c.inventoryValue[code] = uint8_t(value);
  };
  if (id == 1) {
    // The tools of a worker, and the goods it carries.
    give(ids::kAxeItem, 1);
    give(ids::kPickItem, 1);
    give(ids::kBasketItem, 1);
    for (int good : {ids::kWoodItem, ids::kFoodItem, ids::kStoneItem, ids::kPlanksItem}) give(good, 0);
  }
  // Weapons are light; a clan's upgrades make them deadly.
  if (id == 2) give(2, 3);               // sword
  if (id == 2) give(ids::kOarsItem, 1);  // a warrior rows a transport
  if (id == 3) give(1, 2);               // staff: the magic item of a clan's caster
  if (id == 5) give(5, 3);               // bow
  if (id == 4) c.resourceType = 322;     // hunted, it leaves a carcass
  // A wolf bites: without a weapon a creature never strikes.
  if (id == 4) give(ids::kFangsItem, 4);
  const int v = kVoiceFirst[id];
  c.sounds = {int16_t(v), int16_t(v + 1), 0, 0, 0, 0, 0, 0};
  c.orderSounds.assign(kOrderSoundSlots, {});
  c.orderSounds[1] = {int16_t(v + 2), 0, 0, 0, 0, 0, 0, 0};                        // MOVE_TO
  c.orderSounds[4] = {int16_t(v + 3), 0, 0, 0, 0, 0, 0, 0};                        // TUER
  if (id == 1) c.orderSounds[5] = {int16_t(v + 3), int16_t(v), 0, 0, 0, 0, 0, 0};  // WORK
  if (id == 3) c.projectiles[0] = int16_t(ids::kFireball);
  if (id == 5) c.projectiles[0] = int16_t(ids::kArrow);
  return c;
}

// What a sample building shows: owner race, AI kind, info page, panel text and icon.
void SetPanel(ObjectTypeDef& o, int8_t race, int8_t aiType, uint8_t infoId, const char* text, const char* icon = "") {
  o.race = race;
  o.aiType = aiType;
  o.infoId = infoId;
  o.interfaceText = text;
  o.iconName = icon;
}

ObjectTypeDef MakeObject(int id) {
  ObjectTypeDef o;
  for (const auto& s : SampleTypes())
    if (s.typeId == id) o.name = s.name;
  o.root = "";
  o.size = 2;
  o.winterStep = o.summerStep = o.race = o.aiType = -1;
  o.steps.assign(1, CycleStep{});
  o.stepCount = 1;
  o.steps[0].frame = 1;
  o.height = 40;
  if (MakeWorkObject(id, o) || MakeHerdObject(id, o)) return o;
  switch (id) {
    case 109:
      o.housing = 5;
      o.globalOrder = 3;  // a damaged house asks to be built up again
      // A dwelling: no computer-player role (AI type 0 is a breeding house).
      SetPanel(o, 0, -1, 2, "MAISON", "ICO_MAISON");
      o.orderPanelName = "ORDRES_MAISON";
      break;
    case 112:
      o.size = 4;
      o.flags = 1 | 2;
      o.housing = 10;
      SetPanel(o, 40, 7, 1, "HALLE", "ICO_HALLE");  // race 40: any race
      o.orderPanelName = "ORDRES_HALLE";
      // Standing is in use: computer players read the hall as built.
      o.steps[0].flags |= kStepProduction;
      o.sounds = {23, 0, 0, 0, 0, 0, 0, 0};
      break;
    case 113:
    case 114:
    case 115:
    case 116:
    case 117:
    case 118:
    case 119:
    case 120: {
      // The hull names its boat: launched, it turns back into the longship.
      o.mobile = uint8_t(ids::kLongship);
      o.infoId = 5;
      o.interfaceText = "COQUE";
      o.orderPanelName = "ORDRES_COQUE";
      o.size = 2;
      // Step 0 moored (the step a docked boat takes); a hull broken by arms
      // goes on to step 1, the wreck on the shore.
      o.steps.assign(2, CycleStep{});
      o.stepCount = 2;
      o.steps[0].frame = 1;
      o.steps[0].flags |= kStepNaval;
      o.steps[0].nextIfArmed = 1;
      o.steps[0].weaponValue = 1;
      o.steps[1].frame = 2;
      o.steps[1].nextIfArmed = 1;
      o.steps[1].flags |= kStepDead;
      break;
    }
    case 246:
      o.size = 3;
      o.magicTerrain = 1;
      SetPanel(o, -1, -1, 6, "PORT");  // untagged: computer clans build none
      o.orderPanelName = "ORDRES_PORT";
      // Built with an axe, then in use.
      o.steps.assign(2, CycleStep{});
      o.stepCount = 2;
      o.steps[0].frame = 1;
      o.steps[0].item = int16_t(ids::kAxeItem);
      o.steps[0].nextIfCivil = 1;
      o.steps[1].frame = 1;
      o.steps[1].flags |= kStepProduction;
      break;
    default:
      break;
  }
  return o;
}

// Remains and wreckage belong to the world's timed objects: they go after
// their delay (frames), each a little earlier than the last.
GenericTypeDef MakeGeneric(const SampleType& t) {
  GenericTypeDef g;
  g.name = t.name;
  g.frameCount = 1;
  switch (t.typeId) {
    case ids::kDrowned:
      g.root = "GEN\\NOYE.WSK";
      g.delay = 400;
      break;
    case ids::kCarcass:
      g.root = "GEN\\CARCASSE.WSK";
      g.delay = 600;
      break;
    case ids::kSerpentRemains:
      g.root = "GEN\\SERPENT.WSK";
      g.delay = 800;
      break;
    case ids::kWreckage:
      // Ten pieces: a piece shows the picture of its animation frame (1-10).
      g.root = "GEN\\EPAVE.WSK";
      g.frameCount = 10;
      g.delay = 300;
      break;
    default:
      g.root = "GEN\\FEU.WSK";
      g.flags = 1;
      g.frameCount = 6;
      g.delay = 3;
      break;
  }
  return g;
}

BoatTypeDef MakeBoat() {
  BoatTypeDef b;
  b.name = "Longship";
  b.root = "BATO\\DRAK";
  b.leftOars = 72;
  b.raisedLeftOars = 73;
  b.rightOars = 82;
  b.raisedRightOars = 83;
  b.sail = 92;
  b.rowers = 8;
  b.passengers = 12;
  b.building = 113;
  b.movingWake = 97;
  b.movingWakeSprite = 11;
  b.stillWake = 101;
  b.stillWakeSprite = 12;
  b.navigationItem = 44;  // UTIL02: an oar set
  b.cargoTypes = {int16_t(ids::kWoodGood), int16_t(ids::kStoneGood), int16_t(ids::kPlanksGood)};
  b.wreckTypes = {int16_t(ids::kWreckage)};
  b.warship = 1;
  b.armour = 6;
  b.wreckSprite = 10;
  b.collectorText = "DRAKKAR";
  b.delay = 60;
  b.orderPanelName = "ORDRES_BATEAU";
  b.interfaceText = "DRAKKAR";
  b.iconName = "ICO_DRAKKAR";
  b.height = 30;
  b.infoId = 7;
  b.sounds = {30, 31, 0, 0, 0, 0, 0, 0};
  b.orderSounds.assign(kOrderSoundSlots, {});
  b.orderSounds[1] = {32, 0, 0, 0, 0, 0, 0, 0};
  // Untagged: a computer clan takes it for a transport.
  b.race = -1;
  b.aiType = -1;
  return b;
}

}  // namespace

std::unique_ptr<CTypeTable> LoadSampleTypeTable(const std::filesystem::path& root) {
  auto table = std::make_unique<CTypeTable>(root / "System" / "Creature.cfg");
  if (!table->HasStream()) return nullptr;
  table->Parse();
  return table;
}

std::string BuildSampleCreatureCfg() {
  CCreatureCfgWriter w;
  w.Line("// Sample types of the Orlo data set, written by orlo-sample.");
  for (const SampleType& t : SampleTypes()) {
    const int id = t.typeId;
    if (IsSampleAnimal(id)) {
      w.Creature(t.typeName, MakeSampleAnimal(id));
    } else if (id == ids::kGoat) {
      w.Creature(t.typeName, MakeLivestock());
    } else if (id >= 1 && id <= 59) {
      w.Creature(t.typeName, MakeCreature(id));
    } else if (id == ids::kLongship) {
      w.Boat(t.typeName, MakeBoat());
    } else if (id >= 61 && id <= 71) {
      w.Boat(t.typeName, MakeTransport(id));
    } else if (id >= 72 && id <= 105) {
      BoatPartTypeDef p;
      p.name = t.name;
      w.BoatPart(t.typeName, p);
    } else if (id >= 106 && id <= 530) {
      w.Object(t.typeName, MakeObject(id));
    } else if (id >= 531 && id <= 550) {
      GoodsTypeDef g;
      g.name = t.name;
      static const char* const kRoots[3] = {"MARCH\\BOIS.WSK", "MARCH\\PIERRE.WSK", "MARCH\\PLANCHES.WSK"};
      g.root = kRoots[id - 531];
      g.merchandise = 1;
      g.collectorText = "MARCHAND";
      g.delay = 200;
      w.Goods(t.typeName, g);
    } else if (id >= 551 && id <= 600) {
      w.Generic(t.typeName, MakeGeneric(t));
    }
  }
  using namespace ids;
  w.ItemTexts({{1, "Staff"},
               {2, "Sword"},
               {kFangsItem, "Fangs"},
               {5, "Bow"},
               {kAxeItem, "Axe"},
               {kPickItem, "Pick"},
               {44, "Oars"},
               {kBasketItem, "Basket"},
               {kWoodItem, "Wood"},
               {kFoodItem, "Food"},
               {kStoneItem, "Stone"},
               {kPlanksItem, "Planks"}});
  // Two letters name what a worker holds in its sprite names.
  w.ItemShortNames({{kAxeItem, "HA"},
                    {kPickItem, "PI"},
                    {kBasketItem, "PN"},
                    {kWoodItem, "BO"},
                    {kFoodItem, "NO"},
                    {kStoneItem, "PR"},
                    {kPlanksItem, "PL"}});
  w.ItemInterfaces({{1, {"BATON", "I_BATON", "R_BATON"}},
                    {2, {"EPEE", "I_EPEE", "R_EPEE"}},
                    {5, {"ARC", "I_ARC", "R_ARC"}},
                    {kAxeItem, {"HACHE", "I_HACHE", "R_HACHE"}},
                    {kPickItem, {"PIOCHE", "I_PIOCHE", "R_PIOCHE"}},
                    {kBasketItem, {"PANIER", "I_PANIER", "R_PANIER"}},
                    {kWoodItem, {"BOIS", "I_BOIS", "R_BOIS"}},
                    {kFoodItem, {"NOURRITURE", "I_NOURRITURE", "R_NOURRITURE"}},
                    {kStoneItem, {"PIERRE", "I_PIERRE", "R_PIERRE"}},
                    {kPlanksItem, {"PLANCHES", "I_PLANCHES", "R_PLANCHES"}}});
  auto row = [](int cat, int price) {
    ItemKindDef r;
    r.category = uint8_t(cat);
    r.price = int16_t(price);
    return r;
  };
  ItemKindDef staff = row(kMagie, 40);
  staff.upgradeCategory = 4;
  staff.upgradeProgressionIndex = 0;
  staff.magicProgressionIndex = 0;
  ItemKindDef sword = row(kArmeEscrime, 20);
  sword.upgradeCategory = 2;
  sword.upgradeProgressionIndex = 2;
  sword.upgradeValueIndex = 3;
  ItemKindDef bow = row(kArmeJet, 25);
  bow.upgradeCategory = 3;
  bow.upgradeProgressionIndex = 2;
  bow.upgradeValueIndex = 3;
  ItemKindDef axe = row(kOutil, 5);
  axe.workFlag = 0;
  axe.clipping = 1;
  axe.upgradeCategory = 1;
  axe.upgradeProgressionIndex = 4;
  ItemKindDef pick = axe;
  pick.price = 6;
  ItemKindDef basket = row(kOutil, 2);
  basket.workFlag = 0;
  // Raw goods: the resource slot of each (its IA_PARAM) is where stores keep it.
  auto good = [&](int price, int slot, int importance) {
    ItemKindDef r = row(kBrut, price);
    r.aiParam = int8_t(slot);
    r.aiImportance = uint8_t(importance);
    return r;
  };
  // Bare hands (item 0) go into the buildings that take people in.
  ItemKindDef hands;
  hands.clipping = 1;
  w.ItemTypes({{0, hands},
               {1, staff},
               {2, sword},
               {kFangsItem, row(kArmeNormal, 0)},
               {5, bow},
               {kAxeItem, axe},
               {kPickItem, pick},
               {44, row(kUndefini, 4)},  // oars: no tool, a warrior carries them to row
               {kBasketItem, basket},
               {kWoodItem, good(2, 0, 5)},
               {kFoodItem, good(2, 2, 4)},
               {kStoneItem, good(3, 1, 3)},
               {kPlanksItem, good(8, 5, 2)}});
  w.DataArrays({{0, {10, 20, 40, 80}}, {1, {10, 20, 40}}, {2, {5, 10, 20}}, {3, {1, 2, 3}}, {4, {5, 10}}});
  w.FogRanks({{0, 0, 2, 3}, {10, 1, 1, 1}, {20, 2, 1, 0}});
  w.GenericSpriteNames({{0, "GEN\\FUMEE.WSK"}, {10, "BATO\\EPAVE"}, {11, "BATO\\SILMV"}, {12, "BATO\\SILST"}});
  AmbientSoundData snd;
  snd.folder = "SONS\\";
  snd.rows[0] = {"VENT01", "OISEAU01"};
  snd.rows[1] = {"VAGUE01"};
  snd.gains[1] = 0.8f;
  snd.rows[2] = {"GRENOUILLE01"};
  snd.rows[3] = {"VENT02"};
  snd.rows[4] = {"VENT03"};
  snd.rows[5] = {"VAGUE02"};
  snd.rows[6] = {"VENT03"};
  snd.rows[7] = {"VENT04"};
  w.SoundSets(snd);
  const std::string emblems[4] = {"SORTS\\BLASON_M1.WSK", "SORTS\\BLASON_M2.WSK", "SORTS\\BLASON_A1.WSK",
                                  "SORTS\\BLASON_A2.WSK"};
  w.Emblems(emblems);
  return w.Text();
}

}  // namespace sample
