// The wild species of the sample set besides the wolf (a grazing herd, the
// shark, the sea serpent and a shoal of fish) and the tuning of every wild
// species.
#include "data/AnimalCfg.h"
#include "tools/sample/SampleCatalog.h"

using namespace typedb;

namespace sample {

bool IsSampleAnimal(int id) { return id >= ids::kDeer && id <= ids::kFish; }

CreatureTypeDef MakeSampleAnimal(int id) {
  CreatureTypeDef c;
  for (const auto& s : SampleTypes())
    if (s.typeId == id) c.name = s.name;
  static const char* const kRoots[4] = {"CE", "RQ", "SM", "PO"};
  c.root = kRoots[id - ids::kDeer];
  c.actions.assign(kActionSlots, ActionAnimSlot{});
  // As the other creatures: 1 stand, 2 move, 3 strike, 4 finishing blow,
  // 5 turn, 6 fall, 7 parry, 8 work, 9 dead, 10 swim, 11 dive.
  const char* abbrev[12] = {"", "ST", "MV", "AT", "AC", "ST", "TB", "PA", "WK", "MT", "NG", "PL"};
  for (int a = 1; a < 12; ++a) {
    c.actions[a].abbreviation = abbrev[a];
    c.actions[a].folder = "CREA\\";
  }
  c.size = uint8_t(SampleCreatureSize(id));
  c.speed = id == ids::kDeer ? 2 : 1;
  c.armour = id == ids::kSerpent ? 4 : 1;
  c.standTestValue = 20;
  c.counterBonus = 5;
  c.blowValue = 6;
  // Bare-handed blows strike with the value of item 0: the serpent's jaws
  // break hulls (a longship's armour is 6). The shark's bite kills outright
  // whatever its value.
  if (id == ids::kSerpent) c.inventoryValue[0] = 24;
  c.stunDelay = 20;
  c.height = 24;
  const int kind = id == ids::kDeer ? kSauvage : id == ids::kFish ? kMarine : kSauvageCombatant;
  c.kindFlags = uint8_t(kind << 2);
  static const char* const kIface[4] = {"CERF", "REQUIN", "SERPENT", "POISSON"};
  // What the market pays for one, as for any creature kind.
  static const int16_t kPrice[4] = {15, 40, 80, 5};
  c.price = kPrice[id - ids::kDeer];
  c.interfaceText = kIface[id - ids::kDeer];
  c.collectorText = c.interfaceText;
  if (id == ids::kDeer) c.resourceType = ids::kCarcass;  // hunted, it leaves a carcass
  if (id == ids::kSerpent) c.resourceType = ids::kSerpentRemains;
  // The wolf's calls.
  c.sounds = {13, 14, 0, 0, 0, 0, 0, 0};
  c.orderSounds.assign(kOrderSoundSlots, {});
  return c;
}

std::vector<std::array<int32_t, 11>> SampleAnimalRows() {
  using namespace animalcfg;
  const auto row = [](int type, int moves, int length, int rotation, int grouping, int attack, int attacks,
                      int terrain) -> std::array<int32_t, 11> {
    Row r = DefaultRow(type);
    r[kMoveFrequency] = moves, r[kMoveLength] = length, r[kRotation] = rotation, r[kGrouping] = grouping;
    r[kAttackKind] = attack, r[kAttackFrequency] = attacks, r[kTerrain] = terrain;
    return r;
  };
  constexpr int kLand = 1 | 2 | 4 | 8 | 16, kSea = 32 | 64;
  // Wild first, then fighting wild, then sea kinds; each by type.
  return {
      row(ids::kDeer, 60, 6, 2, 1, 0, 40, kLand), row(ids::kWolf, 80, 8, 2, 0, 0, 30, kLand),
      row(ids::kShark, 10, 6, 1, 0, 1, 20, kSea), row(ids::kSerpent, 20, 8, 1, 0, 2, 40, kSea),
      row(ids::kFish, 15, 4, 2, 1, 0, 0, kSea),
  };
}

}  // namespace sample
