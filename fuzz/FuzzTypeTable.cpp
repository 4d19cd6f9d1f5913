// A type database of fuzzed Creature.cfg text: read it, sort the categories,
// then ask every query of every type id (and of ids just outside the table),
// with the steps and items each record holds.
#include <cstdint>
#include <string>

#include "data/TypeTable.h"
#include "fuzz/FuzzQuiet.h"
#include "fuzz/FuzzTempFile.h"
#include "platform/File.h"

namespace {

using IdQuery = int (CTypeTable::*)(int) const;
using StepQuery = int (CTypeTable::*)(int, int) const;
using StepItemQuery = int (CTypeTable::*)(int, int, int) const;

// Each entry takes one type id and returns an int that Sweep throws away. A query whose argument
// is a slot, a level or an item code belongs in kValueQueries instead, which is run over a
// different range of numbers.
const IdQuery kIdQueries[] = {
    &CTypeTable::GetArmour,
    &CTypeTable::GetCreatureKind,
    &CTypeTable::GetStandTestValue,
    &CTypeTable::GetMilitaryRacial,
    &CTypeTable::GetCivilRacial,
    &CTypeTable::GetParry,
    &CTypeTable::GetCounterBonus,
    &CTypeTable::GetBlowValue,
    &CTypeTable::GetStunDelay,
    &CTypeTable::GetCreatureResourceType,
    &CTypeTable::GetSpeed,
    &CTypeTable::GetDim,
    &CTypeTable::HasFinishAnimation,
    &CTypeTable::GetCreatureAi,
    &CTypeTable::GetCreaturePrice,
    &CTypeTable::GetCreatureBuyPrice,
    &CTypeTable::GetCreatureSellPrice,
    &CTypeTable::GetCreatureTradeMargin,
    &CTypeTable::IsWarship,
    &CTypeTable::GetCargoTypeCount,
    &CTypeTable::GetWreckTypeCount,
    &CTypeTable::GetBoatNavigation,
    &CTypeTable::GetBoatPassengers,
    &CTypeTable::GetBoatRowers,
    &CTypeTable::GetLeftOarType,
    &CTypeTable::GetRightOarType,
    &CTypeTable::GetRaisedLeftOarType,
    &CTypeTable::GetRaisedRightOarType,
    &CTypeTable::GetSailType,
    &CTypeTable::IsMobile,
    &CTypeTable::GetStockSize,
    &CTypeTable::GetMagicTerrain,
    &CTypeTable::IsCapital,
    &CTypeTable::HasPersonAction,
    &CTypeTable::HasLivestockAction,
    &CTypeTable::HasResourceManagement,
    &CTypeTable::GetHousing,
    &CTypeTable::IsLifeReservoir,
    &CTypeTable::GetGlobalOrder,
    &CTypeTable::GetInfoId,
    &CTypeTable::IsMerchandise,
    &CTypeTable::GetGenericFrameCount,
    &CTypeTable::GetGenericFlags,
    &CTypeTable::GetGenericRefType,
    &CTypeTable::GetDelay,
    &CTypeTable::GetHeight,
    &CTypeTable::GetTotalRawWork,
    &CTypeTable::GetToolItem,
    &CTypeTable::GetStockCount,
    &CTypeTable::GetEditorFlag,
};

// Queries by item code, slot, level or value rather than by type id.
const IdQuery kValueQueries[] = {
    &CTypeTable::GetItemCategory,         &CTypeTable::GetItemUpgradeCategory, &CTypeTable::GetItemWorkFlag,
    &CTypeTable::GetItemIaParam,          &CTypeTable::GetItemImportance,      &CTypeTable::GetItemPrice,
    &CTypeTable::GetItemBuyPrice,         &CTypeTable::GetItemSellPrice,       &CTypeTable::GetItemTradeMargin,
    &CTypeTable::GetRawMaterialSlot,      &CTypeTable::GetItemResourceSlot,    &CTypeTable::GetResourceItem,
    &CTypeTable::IsResourceSlotUsed,      &CTypeTable::IsItemClipping,         &CTypeTable::GetMagicProgression,
    &CTypeTable::GetAntiMagicProgression, &CTypeTable::GetItemMaxProgression,  &CTypeTable::GetMagicLevelFor,
    &CTypeTable::GetAntiMagicLevelFor,    &CTypeTable::FindCodePairSlot,       &CTypeTable::GetCodePairValue,
    &CTypeTable::GetCodePairCode,         &CTypeTable::FindCreatureByAi,
};

// Sweep calls each of these twice per round, once with a step number counted from kStepBase and
// once with the bare index. Step queries and stock, cargo and inventory queries share the table,
// so each of them meets both kinds of number.
const StepQuery kStepQueries[] = {
    &CTypeTable::GetStepItem,       &CTypeTable::GetStepOrder,     &CTypeTable::GetStepDelay,
    &CTypeTable::GetStepSoundId,    &CTypeTable::StepHasDelay,     &CTypeTable::StepHasTimer,
    &CTypeTable::StepUninitTimer,   &CTypeTable::StepIsDead,       &CTypeTable::StepProduces,
    &CTypeTable::GetStepFrame,      &CTypeTable::GetStepSprite,    &CTypeTable::GetSeasonStep,
    &CTypeTable::GetRemainingWork,  &CTypeTable::GetStockItem,     &CTypeTable::IsStockItem,
    &CTypeTable::GetCargoType,      &CTypeTable::GetWreckType,     &CTypeTable::GetInventoryItem,
    &CTypeTable::GetInventoryValue, &CTypeTable::HasInventoryItem,
};

// The last argument takes four values in Sweep (-1, 2, 61 and kItemCodeCount), so these eight
// queries make 32 calls for each step.
const StepItemQuery kStepItemQueries[] = {
    &CTypeTable::StepTakesPerson, &CTypeTable::GetStepWorkValue,    &CTypeTable::GetStepWorkValueRaw,
    &CTypeTable::GetStepArmour,   &CTypeTable::GetNextStep,         &CTypeTable::GetNextStepForItem,
    &CTypeTable::StepHasItem,     &CTypeTable::GetBoatBuildingType,
};

// Runs the queries for one id and compares no result: the test is that every call returns. The id
// may be negative or past the table's end, so each query has to cope with that itself.
void Sweep(CTypeTable& table, int id) {
  for (IdQuery q : kIdQueries) (table.*q)(id);
  std::string buffer;
  table.GetTypeName(id, true), table.GetTypeName(id, false), table.GetEditorIcon(id);
  table.GetInterfaceText(id, buffer), table.GetOrderPanelName(id, buffer), table.GetCollectorName(id, buffer);
  table.GetInteriorPanelName(id, buffer), table.GetExteriorPanelName(id, buffer), table.GetIconName(id, buffer);
  table.GetItemName(id, buffer), table.GetGenericSpriteName(id), table.GetCycleSounds(id);
  int race = 0, ai = 0;
  // Both start at 0, so the lookup back from race and ai has defined arguments even if an id fills
  // in neither.
  table.GetRaceAndAi(id, race, ai);
  table.GetTypeByRaceAndAi(race, ai);
  // No length is passed with the array, so 79 has to match the number of amounts the call fills
  // in.
  int16_t amounts[79];
  table.GetStockResourceAmounts(id, 0, amounts);
  for (int d = 0; d < 9; d += 4) {
    int type = 0;
    table.BuildWakeSailName(id, d, buffer), table.BuildOarName(id, d, buffer);
    table.BuildStillWakeName(id, d, buffer, type), table.BuildMovingWakeName(id, d, buffer, type);
    // The next round starts from an empty string, whatever these calls left in it.
    buffer.clear();
  }
  for (int code = 0; code < 40; code += 7) table.BuildSpriteName(id, code, buffer, 0), table.GetOrderSounds(id, code);
  // Steps: every step the record holds, and the ones either side of them.
  for (int s = -1; s < 40; ++s) {
    // As s starts at -1, the first round asks for the number just below the first step.
    const int step = typedb::kStepBase + s;
    // Tests the step before this one, so the first missing step is still asked for. A record of
    // three steps runs s from -1 to 3 and breaks at 4, because step 3 is missing; a record without
    // steps runs just -1 and 0.
    if (s >= 1 && !table.Step(id, step - 1)) break;
    for (StepQuery q : kStepQueries) (table.*q)(id, step), (table.*q)(id, s);
    for (StepItemQuery q : kStepItemQueries)
      for (int item : {-1, 2, 61, typedb::kItemCodeCount}) (table.*q)(id, step, item);
    int sprite = 0, work = 0, stepOut = 0;
    table.BuildStepSpriteName(id, step, buffer, sprite, 0);
    table.AdvanceCycleStep(id, step, 5, work);
    table.FindRawMaterialStep(id, step, stepOut);
    buffer.clear();
  }
  int stepOut = 0;
  // The callback returns the same number each time, so it adds no chance to the run. With a real
  // random source here, a crashing input might not crash again.
  table.FindCreatureStepType(id, stepOut, [] { return 12345; });
  for (int stage = 0; stage < 3; ++stage) table.CreateStockState(id, stage);
}

}  // namespace

// The order matters: the table reads its text from a path, so the bytes go to a file first, and
// the categories are built from the parsed records before the queries run. Nothing is checked
// after Parse, so the sweep also covers whatever a malformed text leaves in the table.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzquiet::Install();
  // Declared before the table, so the file outlives it.
  const fuzztemp::ScopedFile file("creature", data, size);
  if (!file.Written()) return 0;
  CTypeTable table(file.Path());
  table.Parse();
  table.BuildCategoryLists();
  // Two ids below zero and two from kTypeNameCount upwards go in besides the real ones.
  for (int id = -2; id < typedb::kTypeNameCount + 2; ++id) Sweep(table, id);
  for (int v = -2; v < typedb::kItemCodeCount + 20; ++v) {
    for (IdQuery q : kValueQueries) (table.*q)(v);
    table.GetItemText(v), table.GetRawMaterialText(v), table.GetItemShortName(v);
  }
  // The level runs -1, 2, 5 and so on to 38. In C++ -1 % 8 is -1, so the first argument takes that
  // value once and then goes through 0 to 7 in mixed order: 2, 5, 0, 3, 6, 1, 4, 7.
  for (int level = -1; level < 40; level += 3) {
    table.GetUpgradeProgression(level % 8, level), table.GetUpgradeValue(level % 8, level);
    table.GetItemProgression(level, level), table.GetItemLevelFor(level, level * 100);
    table.GetUpgradeLevelFor(level % 8, level * 100), table.GetItemValueWithMagic(level, level);
    table.GetItemLevelWithoutMagic(level * 10, level);
    int a = 0, b = 0, c = 0;
    table.GetFogRank(level * 50, a, b, c);
  }
  return 0;
}
