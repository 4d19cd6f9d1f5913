// Clan totals that follow from what a clan owns: upgrade levels from its raw
// material totals, creature counts and building counters.
#include "ai/Scenario.h"
#include "data/SpellTable.h"
#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "world/GameMap.h"

namespace {
// Kind 2 to every player, about one clan's statistic.
void Report(CGameMap& world, int clan, int statistic, int value) {
  Scenario_NotifyEvent(world, -1, 2, clan, statistic, value);
}
}  // namespace

int CGameMap::ApplyClanUpgrade(int index, int item) {
  const CTypeTable* types = TypeTable_Instance();
  if (!types || item < 0) return 0;
  const int category = types->GetItemUpgradeCategory(item);
  if (category < 0 || category > 5) return 0;
  CClan* clan = GetClan(index);
  int total = 0;
  const int slot = types->GetItemResourceSlot(item);
  if (clan && clan->resourceTotals && item != 0xFFFF && slot >= 0 && slot < 16)
    total = (*clan->resourceTotals)[static_cast<size_t>(slot)];
  if (!clan) return 1;
  // Every spell of the table unlocks before magic raises a level.
  const int spells = CSpellTable::kSpellCount;
  auto& level = clan->upgrades[static_cast<size_t>(6 + category)];
  if (category == 3 || category == 4) {
    const bool magic = category == 3;
    const int all = magic ? types->GetMagicProgression(spells) : types->GetAntiMagicProgression(spells);
    auto& unlocked = clan->flags[magic ? 0 : 1];
    const int countCell = magic ? 17 : 18;
    if (total <= all) {
      unlocked = static_cast<uint8_t>(magic ? types->GetMagicLevelFor(total) : types->GetAntiMagicLevelFor(total));
      Report(*this, index, countCell, static_cast<int8_t>(unlocked));
      level = 0;
      MarkChange(index, countCell);
    } else {
      // Every spell unlocked: reported once, with the count the game reads.
      unlocked = static_cast<uint8_t>(spells);
      Report(*this, index, countCell, static_cast<int8_t>(unlocked));
      MarkChange(index, countCell);
      level = static_cast<uint8_t>(types->GetItemLevelFor(item, total));
      Report(*this, index, category + 1, level);
      const bool past = types->GetUpgradeProgression(category + 1, level + 1) < total;
      MarkChange(index, past ? 52 + category : category + 1);
    }
    return 1;
  }
  level = static_cast<uint8_t>(types->GetItemLevelFor(item, total));
  Report(*this, index, category + 1, level);
  const bool past = types->GetUpgradeProgression(category + 1, level + 1) < total;
  MarkChange(index, past ? 52 + category : category + 1);
  return 1;
}

int CGameMap::ApplyPlayerCommand(int index, int code, int changeKind, int amount) {
  const int item = code - 782;
  if (item == 0xFFFF || changeKind < 1 || changeKind > 4) return 0;
  const CTypeTable* types = TypeTable_Instance();
  CClan* clan = GetClan(index);
  if (!types || !clan) return 0;
  int statistic = 0, value = 0;
  if (changeKind <= 2) {
    const int slot = types->GetItemResourceSlot(item);
    const bool totals = clan->resourceTotals && slot >= 0 && slot < 16;
    if (changeKind == 1) {
      UseClanResource(clan, item, amount);
    } else if (totals) {
      (*clan->resourceTotals)[static_cast<size_t>(slot)] += amount;
      clan->resourcesChanged = 1;
    }
    // Stocks pass only raw materials: their slot names the cell.
    const int r = types->GetRawMaterialSlot(item);
    if (r < 0 || r >= 16) return 1;
    MarkChange(index, 26 + r);
    MarkChange(index, 19);
    statistic = 26 + r;
    value = clan->resourceTotals ? (*clan->resourceTotals)[static_cast<size_t>(r)] : 0;
    ApplyClanUpgrade(index, item);
  } else {
    // Counts are unsigned 16-bit; the domestic one grows only below its limit.
    const bool domestic = types->GetCreatureKind(code) >= 2;
    int16_t& count = domestic ? clan->Animals() : clan->People();
    const uint16_t now = static_cast<uint16_t>(count), n = static_cast<uint16_t>(amount);
    if (changeKind == 3)
      count = static_cast<int16_t>(now > n ? now - n : 0);
    else if (!domestic || now < static_cast<uint16_t>(clan->AnimalCapacity()))
      count = static_cast<int16_t>(static_cast<uint16_t>(now + n));
    statistic = domestic ? 22 : 24;
    MarkChange(index, 19);
    MarkChange(index, statistic);
    value = static_cast<uint16_t>(count);
    // A creature type is no item code: a creature change re-evaluates no upgrade.
  }
  Report(*this, index, statistic, value);
  Report(*this, index, 19, clan->gold);
  return 1;
}

void CGameMap::RecountClanCreatures(int index) {
  CClan* clan = GetClan(index);
  const CTypeTable* types = TypeTable_Instance();
  if (!clan) return;
  int domestic = 0, fighters = 0;
  for (ClanListNode* n = clan->creatures.Head(); n; n = n->next) {
    const CGameObject* o = n->object;
    if (!o || o->type >= 60) continue;
    // Only kind 2 is domestic here (a stock change counts 2 and above).
    if (types && types->GetCreatureKind(o->type) == typedb::kDomestique)
      ++domestic;
    else
      ++fighters;
  }
  clan->Animals() = static_cast<int16_t>(domestic);
  clan->People() = static_cast<int16_t>(fighters);
}

// Housing of a clan's working buildings, walked in list order: each
// capacity is added while the limit allows, the rest of the limit
// otherwise, so the order decides the split when the limit is reached.
// Magic buildings count by their magic kind and house nobody; the
// production counters wait for the type field that names them.
CGameMap::Housing CGameMap::TallyHousing(int index) const {
  Housing h;
  const CClan* clan = index >= 0 && index < kClanSlots ? clans_[static_cast<size_t>(index)].get() : nullptr;
  const CTypeTable* types = TypeTable_Instance();
  if (!clan || !types) return h;
  const int limit = clan->limit;
  for (ClanListNode* n = clan->buildings.Head(); n; n = n->next) {
    const CGameObject* o = n->object;
    if (!o || o->type < 106 || o->type > 314) continue;
    const auto* step = types->Step(o->type, o->pose);
    if (!step || !(step->flags & typedb::kStepProduction)) continue;
    const int c = types->GetHousing(o->type);
    const int magicKind = types->GetMagicTerrain(o->type);
    if (magicKind >= 1 && magicKind <= 5) {
      if (magicKind <= 4) ++h.magic;  // counter 11 sums kinds 1-4
      h.magicKinds |= 1u << magicKind;
    } else if (types->HasLivestockAction(o->type)) {
      h.livestock = c + h.person + h.livestock < limit ? h.livestock + c : limit - h.person;
      ++h.livestockBuildings;
    } else if (types->HasPersonAction(o->type)) {
      h.person = c + h.person + h.livestock < limit ? h.person + c : limit - h.livestock;
      ++h.personBuildings;
    }
  }
  return h;
}

// Sets the clan's limits from a fresh tally; cells are marked when `mark`
// is given.
CGameMap::Housing CGameMap::CountHousing(int index, bool mark) {
  CClan* clan = GetClan(index);
  if (!clan || !TypeTable_Instance()) return {};
  const Housing h = TallyHousing(index);
  if (mark) {
    for (int k = 1; k <= 5; ++k)
      if (h.magicKinds & (1u << k)) MarkChange(index, 10 + k);
    if (h.livestockBuildings) MarkChange(index, 23);
    if (h.personBuildings) MarkChange(index, 25);
  }
  clan->AnimalCapacity() = static_cast<int16_t>(h.livestock);
  clan->PeopleLimit() = static_cast<int16_t>(h.person);
  return h;
}

bool CGameMap::HousesUnits(const CGameObject* building) {
  const CTypeTable* types = TypeTable_Instance();
  if (!building || !types || building->type < 106 || building->type > 314) return false;
  return types->HasPersonAction(building->type) || types->HasLivestockAction(building->type);
}

void CGameMap::RecountHousingFor(const CGameObject* building, int index) {
  // The limits follow every change of a clan's working housing, not only
  // the ones the scenario hears of: a building that joins, leaves or
  // starts or stops working recounts its clan here.
  if (HousesUnits(building) && GetClan(index)) CountHousing(index, true);
}

int CGameMap::RecountPlayerBuildings(int index) {
  if (!GetClan(index) || !TypeTable_Instance()) return 0;
  const Housing h = CountHousing(index, true);
  Report(*this, index, 11, h.magic);
  Report(*this, index, 23, h.livestock);
  Report(*this, index, 21, h.livestockBuildings);
  Report(*this, index, 25, h.person);
  Report(*this, index, 20, h.personBuildings);
  return 1;
}
