/*
 * Answers questions about races, categories and AI types from fixed tables, and from two cost
 * tables filled out of the type database. AiTable_BuildCostTables reads each race's building costs
 * into gCost, then averages them over races into gKindFactor. The settlement's planning turns
 * those averages into raw material needs, so the build has to run before it. Both cost tables are
 * shared by all callers in the process.
 */
#include "ai/AiTables.h"

#include <array>
#include <cstddef>

#include "ai/WorldAccess.h"

namespace {
constexpr std::array<int, 26> kLinked = {-1, 1, 8,  -1, 2, -1, 9, -1, 3, 10, -1, 4, 11,
                                         -1, 5, 12, -1, 0, 0,  0, 0,  0, 0,  0,  0, 0};
constexpr std::array<int, 13> kFactor = {0, 1, 1, 1, 1, 1, 3, 3, 1, 1, 1, 1, 1};
constexpr std::array<uint32_t, 5> kMasks = {0x1E4912, 0x9244, 0x3E00000, 0x1EDB56, 0x3FEDB56};
constexpr std::array<int, 26> kRace = {-1, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 0, 1, 2, 3, 4};
constexpr uint32_t kR0 = 0xA, kR1 = 0xA0, kR2 = 0x500, kR3 = 0x2800, kR4 = 0x14000;
// Seven rows of 13, one row per race and one column per AI type. A 0 means that the race has no
// variant of that type.
constexpr std::array<uint32_t, 91> kVariant = {
    kR0,      kR0, kR0, kR0, kR0, kR0, 0x200004,  0x3A09204, kR0, kR0,     kR0,     0,        0x400040,
    kR1,      kR1, kR1, kR1, kR1, kR1, 0,         0x3A09204, kR1, 0x168A0, 0x168A0, 0x400040, 0x400040,
    kR2,      kR2, kR2, kR2, kR2, kR2, 0x800200,  0x3A09204, 0,   kR2,     kR2,     0,        0x400040,
    kR3,      kR3, kR3, kR3, kR3, kR3, 0x1001000, 0x3A09204, 0,   0x168A0, 0x168A0, 0,        0x400040,
    kR4,      kR4, kR4, kR4, kR4, kR4, 0x2008000, 0x3A09204, 0,   0x168A0, 0x168A0, 0,        0x400040,
    0x60000,  0,   0,   0,   0,   0,   0,         0,         0,   0,       0,       0,        0,
    0x180000, 0,   0,   0,   0,   0,   0,         0,         0,   0,       0,       0,        0};
constexpr uint32_t kAll = 0x3FFFFFE;
// The 92nd entry lies past the seven rows and is reached only by index 91, as with race 7 and type
// 0.
constexpr std::array<uint32_t, 92> kWorker = {
    kAll,     kR0, kR0, kR0, kR0, 0, 0x200004,  0x9204, 0x1, kAll, kAll, 0,        0x40,  // race 0
    kAll,     kR1, kR1, kR1, kR1, 0, 0,         0x9204, 0x1, kAll, kAll, 0x400040, 0x40,  // race 1
    kAll,     kR2, kR2, kR2, kR2, 0, 0x800200,  0x9204, 0,   kAll, kAll, 0,        0x40,  // race 2
    kAll,     kR3, kR3, kR3, kR3, 0, 0x1001000, 0x9204, 0,   kAll, kAll, 0,        0x40,  // race 3
    kAll,     kR4, kR4, kR4, kR4, 0, 0x2008000, 0x9204, 0,   kAll, kAll, 0,        0x40,  // race 4
    kAll,     0,   0,   0,   0,   0, 0,         0,      0,   0,    0,    0,        0,     // race 5
    kAll,     0,   0,   0,   0,   0, 0,         0,      0,   0,    0,    0,        0,     // race 6
    0x3FFFFFF};
constexpr std::array<uint32_t, 5> kGather = {0x168AA, 0xAA, 0x1F6DAA, 0x2800, 0x500};
// Indexed by stock slot minus 5: slot 9 is index 4 and gives AI type 6.
constexpr std::array<int, 6> kKindOfSlot = {1, 2, 3, 4, 6, 11};
// Column 0 of the breeding rows: the category whose bit is stored.
constexpr std::array<int, 26> kMother = {0,  3,  2,  3,  7,  7,  7,  7,  10, 10, 10, 13, 13,
                                         13, 16, 16, 16, 18, 18, 20, 20, 2,  7,  10, 13, 16};
constexpr std::array<int, 26> kFather = {0,  1,  1,  1,  4,  5,  6,  5,  8, 9, 8, 11, 12,
                                         11, 14, 15, 14, 17, 17, 19, 19, 1, 6, 9, 12, 15};

// Tables filled per computer player from the type database; every player
// fills them alike from the same database, so peers agree.
std::array<std::array<int, 4>, 91> gCost = [] {
  std::array<std::array<int, 4>, 91> t{};
  for (auto& e : t) e = {-1, -1, -1, -1};
  return t;
}();
// Until the tables are built the factors are 0, and finished goods add nothing to raw needs.
std::array<std::array<float, 2>, 13> gKindFactor{};

// Callers pass indexes in range; one outside reads as the table's first
// entry rather than memory beyond it.
template <class T, std::size_t N>
T At(const std::array<T, N>& table, int i) {
  return i >= 0 && std::size_t(i) < N ? table[std::size_t(i)] : table[0];
}
}  // namespace

int AiTable_LinkedCategory(int category) { return At(kLinked, category); }
int AiTable_CategoryFactor(int linked) { return At(kFactor, linked); }
uint32_t AiTable_CategoryMask(int index) { return At(kMasks, index); }
int AiTable_RaceOfCategory(int category) { return At(kRace, category); }
// Only the combined index is checked, so aiType must be 0..12: race 0 with type 13 would read the
// first entry of race 1.
uint32_t AiTable_VariantMask(int race, int aiType) { return At(kVariant, race * 13 + aiType); }
uint32_t AiTable_WorkerMask(int race, int aiType) { return At(kWorker, race * 13 + aiType); }
uint32_t AiTable_GatherMask(int index) { return At(kGather, index); }
int AiTable_KindOfSlot(int index) { return At(kKindOfSlot, index); }

// Column 0 gives one category's bit, other columns the whole set of mothers. That set holds the
// same categories as the settlement's kFemales. Category 0 is its own mother and father.
uint32_t AiTable_Mother(int category, int column) {
  if (category < 0 || category > 25) category = 0;
  if (category == 0) return 1;
  return column == 0 ? 1u << kMother[size_t(category)] : 0x35248C;
}

// The set for the other columns holds the categories from 1 to 25 that are not in the mothers'
// set.
uint32_t AiTable_Father(int category, int column) {
  if (category < 0 || category > 25) category = 0;
  if (category == 0) return 1;
  return column == 0 ? 1u << kFather[size_t(category)] : 0x3CADB72;
}

// 25 is the answer both for bit 25 alone and for an empty mask, so the result always fits a table
// of 26. 0xA0 gives 5.
int AiTable_LowestBit(uint32_t mask) {
  for (int i = 0; i < 25; ++i)
    if (mask & (1u << i)) return i;
  return 25;
}

namespace {
// A bad race falls back to 0 and a bad type to 5, so the index stays within 0..90. Race 2 with
// type 3 gives 29.
size_t CostIndex(int race, int aiType) {
  if (race < 0 || race > 6) race = 0;
  if (aiType < 0 || aiType > 12) aiType = 5;
  return size_t(race * 13 + aiType);
}
}  // namespace

int AiTable_CostOf(int race, int aiType, int element) {
  if (element < 0 || element > 3) return -1;
  return gCost[CostIndex(race, aiType)][size_t(element)];
}

// Type 5, the fallback, has no case in the averaging, so an unknown type yields 0.
float AiTable_KindFactor(int aiType, int element) {
  if (aiType < 0 || aiType > 12) aiType = 5;
  if (element < 0 || element > 1) return 0.0f;
  return gKindFactor[size_t(aiType)][size_t(element)];
}

void AiTable_BuildCostTables(CWorldAccess* world) {
  for (int r = 0; r < 7; ++r)
    for (int t = 0; t < 13; ++t) {
      auto& e = gCost[CostIndex(r, t)];
      // Cleared first, so a rebuild keeps nothing of the previous costs when a type is no longer
      // found.
      e = {-1, -1, -1, -1};
      const int type = world ? world->FindBuildingByTags(r, t) : -1;
      int16_t amounts[78] = {};
      // Without a world type is -1, so the first test also guards the call through world.
      if (type < 0 || !world->GetTypeEntry(type, amounts)) continue;
      int pairs = 0;
      // Only the first two slots with an amount are kept, as slot and amount pairs: 20 in slot 0
      // and 10 in slot 3 become {0, 20, 3, 10}.
      for (int slot = 0; slot < 5 && pairs < 2; ++slot)
        if (amounts[slot] != 0) {
          e[size_t(pairs * 2)] = slot;
          e[size_t(pairs * 2 + 1)] = amounts[slot];
          ++pairs;
        }
    }
  // Slots summed per AI type: {first element's slots, second element's}.
  auto amountOf = [](const std::array<int, 4>& e, int slot) {
    if (e[0] == slot) return e[1];
    if (e[2] == slot) return e[3];
    return 0;
  };
  for (int t = 0; t < 13; ++t) {
    float sum0 = 0.0f, sum1 = 0.0f;
    int races = 0;
    for (int r = 0; r < 7; ++r) {
      const auto& e = gCost[CostIndex(r, t)];
      // A race without a cost is left out of the divisor too, so the average covers only races
      // that have one.
      if (e[0] == -1) continue;
      ++races;
      if (t == 0) {
        sum0 += float(amountOf(e, 2));
      } else if (t >= 1 && t <= 4) {
        // Slots 0 and 4 go into one figure, which ComputeNeeds later divides between them. One
        // race paying 20 in slot 0 and another 30 in slot 4 average to 25.
        sum0 += float(amountOf(e, 0) + amountOf(e, 4));
        sum1 += float(amountOf(e, 3));
      } else if (t == 8) {
        sum0 += float(amountOf(e, 1));
      } else if (t == 6 || t == 7 || t == 11 || t == 12) {
        sum0 += float(amountOf(e, 4));
      }
    }
    // An AI type no race builds averages to 0, not 0 / 0.
    gKindFactor[size_t(t)] = {races ? sum0 / float(races) : 0.0f, races ? sum1 / float(races) : 0.0f};
  }
}
