#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/world/StockSupport.h"

using stocktest::kId;
using testsupport::WorldInstall;
using Events = std::vector<std::array<int, 5>>;

namespace {
Events Reports() { return Scenario_StubEvents(); }
}  // namespace

class ClanStockTest : public stocktest::StockTest {
 protected:
  void Unmark(int clan) {
    for (int cell = 0; cell < CGameMap::kChangeCells; ++cell) world->ClearChangeCell(clan, cell);
  }
  bool Marked(int clan, int cell) const { return world->ChangeCell(clan, cell) == cell; }
};

TEST_F(ClanStockTest, ItemChangesMoveTheTotalAndReportItThenTheGold) {
  CClan* clan = world->GetClan(2);
  clan->gold = 77;
  Total(2, 3) = 10;
  Unmark(2);
  EXPECT_EQ(world->ApplyPlayerCommand(2, kId + stocktest::kStone, 2, 5), 1);
  EXPECT_EQ(Total(2, 3), 15);
  EXPECT_TRUE(Marked(2, 29) && Marked(2, 19));
  EXPECT_EQ(clan->resourcesChanged, 1);
  EXPECT_EQ(Reports(), (Events{{-1, 2, 2, 29, 15}, {-1, 2, 2, 19, 77}}));

  // Taking more than the total leaves 0; an item part of 0xFFFF is ignored.
  Scenario_ResetStubCalls();
  EXPECT_EQ(world->ApplyPlayerCommand(2, kId + stocktest::kStone, 1, 40), 1);
  EXPECT_EQ(Total(2, 3), 0);
  EXPECT_EQ(world->ApplyPlayerCommand(2, kId + 0xFFFF, 2, 5), 0);
  EXPECT_EQ(world->ApplyPlayerCommand(2, kId + stocktest::kStone, 7, 5), 0);
  EXPECT_EQ(Reports(), (Events{{-1, 2, 2, 29, 0}, {-1, 2, 2, 19, 77}}));
}

TEST_F(ClanStockTest, CreatureChangesMoveTheCountsWithinTheirLimits) {
  constexpr int kCow = WorldInstall::kAnimal, kBear = WorldInstall::kLargeCreature;
  struct Case {
    int type, kind, before, limit, amount, after, cell;
  };
  const Case cases[] = {
      {kCow, 3, 4, 10, 10, 0, 22},      // more taken than counted
      {kCow, 4, 3, 3, 2, 3, 22},        // at the limit: unchanged, still reported
      {kCow, 4, 2, 3, 5, 7, 22},        // from below the limit it may pass it
      {kBear, 4, 3, 0, 4, 7, 24},       // fighters have no limit
      {kBear, 3, 2, 0, 5, 0, 24},       //
      {kBear, 3, 9, 0, 0xFFFF, 0, 24},  // counts compare unsigned
  };
  CClan* clan = world->GetClan(1);
  // Item 4 has an upgrade category: a change of creature type 4 must not
  // read its type number as that item.
  clan->upgrades[11] = 9;
  for (const Case& c : cases) {
    const bool domestic = c.cell == 22;
    (domestic ? clan->Animals() : clan->People()) = static_cast<int16_t>(c.before);
    clan->AnimalCapacity() = static_cast<int16_t>(c.limit);
    Unmark(1);
    Scenario_ResetStubCalls();
    EXPECT_EQ(world->ApplyPlayerCommand(1, c.type, c.kind, c.amount), 1);
    EXPECT_EQ(domestic ? clan->Animals() : clan->People(), c.after) << c.type << " " << c.before;
    EXPECT_TRUE(Marked(1, c.cell) && Marked(1, 19));
    EXPECT_EQ(Reports(), (Events{{-1, 2, 1, c.cell, c.after}, {-1, 2, 1, 19, clan->gold}}));
  }
  EXPECT_EQ(clan->upgrades[11], 9);
}

TEST_F(ClanStockTest, UpgradeLevelsFollowTheTotals) {
  struct Case {
    int item, total;
    int level;     // of the item's category
    int unlocked;  // spells unlocked (magic, anti-magic), -1 not read
    int cell;
  };
  const Case cases[] = {
      {stocktest::kIron, 40, 3, -1, 53},        // past the last level
      {stocktest::kIron, 25, 2, -1, 2},         //
      {stocktest::kIron, 0, 0, -1, 2},          //
      {stocktest::kCrystal, 30, 0, 3, 17},      // exactly all spells: the level of that amount
      {stocktest::kCrystal, 31, 0, 50, 4},      // one above: every spell, the item's own levels
      {stocktest::kCrystal, 100, 2, 50, 55},    //
      {stocktest::kAntiStone, 50, 0, 2, 18},    // the anti-magic array's level
      {stocktest::kAntiStone, 501, 2, 50, 56},  //
  };
  CClan* clan = world->GetClan(1);
  const CTypeTable& types = install.Types();
  for (const Case& c : cases) {
    const int category = types.GetItemUpgradeCategory(c.item);
    Total(1, types.GetItemResourceSlot(c.item)) = c.total;
    Unmark(1);
    Scenario_ResetStubCalls();
    EXPECT_EQ(world->ApplyClanUpgrade(1, c.item), 1);
    EXPECT_EQ(clan->upgrades[static_cast<size_t>(6 + category)], c.level) << c.item << " at " << c.total;
    EXPECT_TRUE(Marked(1, c.cell)) << c.item << " at " << c.total;
    if (c.unlocked < 0) continue;
    EXPECT_EQ(clan->flags[category == 3 ? 0 : 1], c.unlocked) << c.item << " at " << c.total;
    // The count of spells is reported once, with the count the game reads.
    const int statistic = category == 3 ? 17 : 18;
    int reports = 0;
    for (const auto& e : Reports())
      if (e[3] == statistic) {
        ++reports;
        EXPECT_EQ(e[4], c.unlocked);
      }
    EXPECT_EQ(reports, 1) << c.item << " at " << c.total;
  }
  EXPECT_EQ(world->ApplyClanUpgrade(1, stocktest::kWood), 0);  // no category
}

TEST_F(ClanStockTest, StockOperationsOfAStore) {
  CGameObject* store = Put(WorldInstall::kBuilding, 24, 24, 153, 0);
  CGameObject* walker = world->GetObjectById(0);
  ASSERT_TRUE(store && store->HasStore() && walker);
  const int wood = kId + stocktest::kWood, stone = kId + stocktest::kStone, iron = kId + stocktest::kIron;

  EXPECT_EQ(world->AddToStock(store, wood, 7), 7);
  EXPECT_EQ(world->AddToStock(store, wood, 3, 0, 0), 3);
  EXPECT_EQ(world->GetStock(store, wood), 7);
  EXPECT_EQ(world->GetStock(store, wood, 0), 3);
  EXPECT_EQ(Total(0, 0), 10);
  EXPECT_EQ(world->TakeFromStock(store, 9, wood), 7);
  EXPECT_EQ(world->TakeFromStock(store, 9, wood), 0);
  EXPECT_EQ(Total(0, 0), 3);
  EXPECT_EQ(world->GetAvailableAmount(store, wood), 0);

  // Creatures by type; other codes and objects without a store hold nothing.
  EXPECT_EQ(world->AddToStock(store, WorldInstall::kAnimal, 2), 2);
  EXPECT_EQ(world->GetStock(store, WorldInstall::kAnimal), 2);
  EXPECT_EQ(world->TakeFromStock(store, 5, WorldInstall::kAnimal), 2);
  for (int code : {kId + stocktest::kTool, 500, 60, kId + 102}) EXPECT_EQ(world->AddToStock(store, code, 4), 0) << code;
  EXPECT_FALSE(world->HasStockRoom(store, kId + stocktest::kTool));
  EXPECT_EQ(world->AddToStock(walker, wood, 4), 0);
  EXPECT_EQ(world->GetStock(walker, wood), 0);
  walker->secondBar = 12;
  EXPECT_EQ(world->GetAvailableAmount(walker, wood), 12);

  // A counter stops at 0xFFFF: only what fits is stored and reported.
  store->store.counts[1][4] = static_cast<int16_t>(0xFFF0);
  Scenario_ResetStubCalls();
  EXPECT_TRUE(world->HasStockRoom(store, iron));
  EXPECT_EQ(world->AddToStock(store, iron, 100), 15);
  EXPECT_EQ(world->GetStock(store, iron), 0xFFFF);
  EXPECT_FALSE(world->HasStockRoom(store, iron));
  EXPECT_EQ(world->AddToStock(store, iron, 1), 0);
  EXPECT_EQ(Total(0, 4), 15);
  int ironReports = 0;
  for (const auto& e : Reports()) ironReports += e[3] == 30;
  EXPECT_EQ(ironReports, 1);

  // Table 1 of an item the type does not stock is emptied and told.
  store->store.counts[1][3] = 9;
  Total(0, 3) = 9;
  EXPECT_EQ(world->ClearUnstockedItem(store, stone), 9);
  EXPECT_EQ(world->GetStock(store, stone), 0);
  EXPECT_EQ(Total(0, 3), 0);
  store->store.counts[1][0] = 5;
  EXPECT_EQ(world->ClearUnstockedItem(store, wood), 0);  // stocked
  EXPECT_EQ(world->GetStock(store, wood), 5);
}
