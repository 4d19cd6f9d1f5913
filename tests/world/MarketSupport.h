/*
 * Builds on the stock fixture to give two clans a building that can trade. Prices and the list of
 * stocked goods go into the type tables first, then the buildings are placed. The accessors return
 * references into the live world, so a test sets up a case and reads its outcome in the same
 * places.
 */
#pragma once
// A market fixture: clan 1's building stocks wood (slot 0), stone (slot 3),
// the tool (no raw-material slot) and creature types 1 and 5; clan 2's too.
#include "tests/world/StockSupport.h"
#include "world/StoreBlock.h"

namespace markettest {

using testsupport::WorldInstall;
inline constexpr int kWoodCode = stocktest::kId + stocktest::kWood, kStoneCode = stocktest::kId + stocktest::kStone;
inline constexpr int kToolCode = stocktest::kId + stocktest::kTool;
inline constexpr int kWoodSlot = 0, kStoneSlot = 3;
inline constexpr int kCreature = WorldInstall::kSmallCreature, kAnimal = WorldInstall::kAnimal;

class MarketTest : public stocktest::StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    auto& shared = const_cast<typedb::TypeTableShared&>(*install.Types().Shared());
    shared.items[stocktest::kWood].price = 100;
    shared.items[stocktest::kStone].price = 40;
    auto* def = const_cast<typedb::ObjectTypeDef*>(install.Types().Object(WorldInstall::kBuilding));
    // The list decides what the building may trade: a creature type left out of it is refused even
    // when the market has it.
    def->stock->stock = {int16_t(kWoodCode), int16_t(kStoneCode), int16_t(kToolCode), int16_t(kCreature),
                         int16_t(kAnimal)};
    GiveBuildingFootprint();
    store = Put(WorldInstall::kBuilding, 20, 20, 153, 1);
    other = Put(WorldInstall::kBuilding, 40, 40, 153, 2);
  }
  MarketEntry& Entry(int index) { return world->Market()[static_cast<size_t>(index)]; }
  // List 1 is the main stock that trades use, list 0 the second one that MoveStock exchanges units
  // with.
  int16_t& Count(CGameObject* b, int list, int slot) { return b->store.counts[size_t(list)][size_t(slot)]; }
  int32_t& Gold(int clan = 1) { return world->GetClan(clan)->gold; }

  CGameObject* store = nullptr;
  CGameObject* other = nullptr;
};

}  // namespace markettest
