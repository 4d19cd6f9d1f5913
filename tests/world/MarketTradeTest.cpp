/*
 * Checks TradeAtMarket, which trades one unit by transaction number and product code, and
 * MoveStock, which shifts one unit between a store's two lists. After a successful trade the
 * entry's price is set anew from the market's count, unlike in the trades of several units; a
 * refused trade leaves price, gold and counts as they were. The refusals are run with a state hash
 * taken before and compared after.
 */
#include <gtest/gtest.h>

#include "tests/world/MarketSupport.h"

using namespace markettest;

namespace {
// The first two transactions take item codes and the last two creature types. The price table
// tells them apart by comparing with kBuy, so the order of the values matters.
constexpr int kSell = 1, kBuy = 2, kSellCreature = 3, kBuyCreature = 4;

class MarketTradeTest : public MarketTest {
 protected:
  void SetUp() override {
    MarketTest::SetUp();
    // The same price as wood has, so that both formulas below start from 145 and share the margin
    // of -70.
    const_cast<typedb::CreatureTypeDef*>(install.Types().Creature(kCreature))->price = 100;
  }
  // The wood price the market sets for a count: the data's price 100 buys
  // at 145 and sells at 75, a margin of -70.
  static int WoodPrice(int count) { return count < 1024 ? ((-70 * count) >> 10) + 145 : 70; }
  // Shifting by 14 instead of 10 makes the price fall sixteen times more slowly: 51 creatures give
  // -1, so 144.
  static int CreaturePrice(int count) { return count < 16384 ? ((-70 * count) >> 14) + 145 : 70; }
};
}  // namespace

TEST_F(MarketTradeTest, OneUnitTradedAtTheMarketsPriceThenPricesFollowTheCount) {
  struct Case {
    const char* what;
    int transac, prod, price, market, gold, held;
    int result, goldAfter, marketAfter, heldAfter, priceAfter;
  };
  // At price 100 a purchase costs 109 and a sale pays 91, so 109 gold is just enough and 108 is
  // refused with the price still at 100. Here an empty market sells nothing. A creature sold at a
  // count of 0xFFFE is paid for although the count stays, while an item still takes the count to
  // 0xFFFF.
  const Case cases[] = {
      {"sell the last unit", kSell, kWoodCode, 100, 50, 0, 1, 1, 91, 51, 0, WoodPrice(51)},
      {"buy with just enough", kBuy, kWoodCode, 100, 50, 109, 0, 1, 0, 49, 1, WoodPrice(49)},
      {"buy one gold short", kBuy, kWoodCode, 100, 50, 108, 0, 0, 108, 50, 0, 100},
      {"buy from an empty market", kBuy, kWoodCode, 100, 0, 5000, 0, 0, 5000, 0, 0, 100},
      {"sell from an empty store", kSell, kWoodCode, 100, 50, 0, 0, 0, 0, 50, 0, 100},
      {"price 10 sells for 9", kSell, kWoodCode, 10, 50, 0, 3, 1, 9, 51, 2, WoodPrice(51)},
      {"the count tops at 0xFFFF", kSell, kWoodCode, 100, 0xFFFE, 0, 3, 1, 91, 0xFFFF, 2, 70},
      {"and stays there", kSell, kWoodCode, 100, 0xFFFF, 0, 3, 1, 91, 0xFFFF, 2, 70},
      {"1024 held: the negated margin", kSell, kWoodCode, 100, 1023, 0, 3, 1, 91, 1024, 2, 70},
      {"a creature sold", kSellCreature, kCreature, 100, 50, 0, 2, 1, 91, 51, 1, CreaturePrice(51)},
      {"a creature count stops below 0xFFFE", kSellCreature, kCreature, 100, 0xFFFE, 0, 2, 1, 91, 0xFFFE, 1,
       CreaturePrice(0xFFFE)},
      {"a creature bought", kBuyCreature, kCreature, 100, 50, 200, 0, 1, 91, 49, 1, CreaturePrice(49)},
      {"a negative price buys nothing", kBuy, kWoodCode, -100, 50, 5000, 0, 0, 5000, 50, 0, -100},
      {"a price that pays nothing sells nothing", kSell, kWoodCode, 1, 50, 0, 3, 0, 0, 50, 3, 1},
      {"gold far above the cost", kBuy, kWoodCode, 100, 50, 0x7FFFFFFF, 0, 1, 0x7FFFFFFF - 109, 49, 1, WoodPrice(49)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool item = c.transac <= kBuy;
    MarketEntry& e = Entry(item ? kWoodSlot : 16 + c.prod);
    e = {c.price, uint16_t(c.market)};
    Gold() = c.gold;
    int16_t& held = item ? Count(store, 1, kWoodSlot) : store->store.creatures[size_t(c.prod)];
    held = int16_t(c.held);
    EXPECT_EQ(world->TradeAtMarket(c.transac, c.prod, 1, store), c.result);
    EXPECT_EQ(Gold(), c.goldAfter);
    EXPECT_EQ(e.stock, c.marketAfter);
    // Read as unsigned, since the counters are signed 16-bit fields and a count above 32767 would
    // come out negative.
    EXPECT_EQ(uint16_t(held), c.heldAfter);
    EXPECT_EQ(e.price, c.priceAfter);
  }
}

TEST_F(MarketTradeTest, GoodsWithoutAnEntryNeverTradeAndChangeNothing) {
  for (int i = 0; i < CGameMap::kMarketEntries; ++i) world->Market()[size_t(i)] = {100, 50};
  Gold() = 100000;
  Gold(2) = 100000;
  Count(store, 1, kWoodSlot) = 5;
  Count(store, 0, kWoodSlot) = 5;
  for (auto& c : store->store.creatures) c = 5;
  // Clan 2's stone counter is full, so its purchase must fail although gold and market stock would
  // allow it.
  Count(other, 1, kStoneSlot) = int16_t(0xFFFF);
  const uint32_t before = world->ComputeStateHash();
  struct Case {
    const char* what;
    int transac, prod;
    CGameObject* building;
  };
  const Case cases[] = {
      {"an item without a raw-material slot", kSell, kToolCode, store},
      {"bought", kBuy, kToolCode, store},
      {"no item code", kSell, 900, store},
      {"below the items", kBuy, 700, store},
      {"creature 64", kSellCreature, 64, store},
      {"bought", kBuyCreature, 64, store},
      {"creature -1", kBuyCreature, -1, store},
      {"no such transaction", 5, kWoodCode, store},
      {"transaction 0", 0, kWoodCode, store},
      {"no building", kSell, kWoodCode, nullptr},
      {"a full counter buys nothing", kBuy, kStoneCode, other},
  };
  for (const Case& c : cases) {
    const int group = c.building == other ? 2 : 1;
    EXPECT_EQ(world->TradeAtMarket(c.transac, c.prod, group, c.building), 0) << c.what << " " << c.prod;
    // Among these cases only wood with a building can be moved. That takes the lists from 5 and 5
    // to 6 and 4, and the next line moves the unit back so that the hash at the end still matches.
    EXPECT_EQ(world->MoveStock(1, c.prod, group, c.building), c.prod == kWoodCode && c.building ? 1 : 0) << c.what;
    if (c.prod == kWoodCode && c.building) world->MoveStock(0, c.prod, group, c.building);
  }
  EXPECT_EQ(world->TradeAtMarket(kSell, kWoodCode, 77, store), 0) << "no clan 77";
  EXPECT_EQ(world->ComputeStateHash(), before);
}

TEST_F(MarketTradeTest, ATradeIsRecordedForTheTradingClan) {
  Entry(kWoodSlot) = {100, 50};
  Count(store, 1, kWoodSlot) = 4;
  // Writing the counter directly bypasses the clan's total, so the total is set by hand to the
  // same 4; the sale must then bring it to 3.
  Total(1, 0) = 4;
  ASSERT_EQ(world->TradeAtMarket(kSell, kWoodCode, 1, store), 1);
  EXPECT_EQ(Total(1, 0), 3);
  EXPECT_EQ(world->ChangeCell(1, 26), 26) << "the wood cell";
}

TEST_F(MarketTradeTest, StockMovesBetweenTheTwoLists) {
  struct Case {
    const char* what;
    int stock, prod, main, second;
    int result, mainAfter, secondAfter;
  };
  // Zero moves a unit from the main stock to the second list, any other value the opposite way.
  // Nothing moves if the source is empty or the target stands at 0xFFFF, so a refused unit is not
  // lost from its source.
  const Case cases[] = {
      {"into the main stock", 1, kWoodCode, 0, 2, 1, 1, 1},
      {"out of it", 0, kWoodCode, 2, 0, 1, 1, 1},
      {"any non-zero is into the main stock", 7, kWoodCode, 0, 1, 1, 1, 0},
      {"from an empty list", 1, kWoodCode, 3, 0, 0, 3, 0},
      {"from an empty main stock", 0, kWoodCode, 0, 3, 0, 0, 3},
      {"into a full list", 0, kWoodCode, 3, 0xFFFF, 0, 3, 0xFFFF},
      {"a creature type", 1, kCreature, 3, 3, 0, 3, 3},
      {"an item without a slot", 1, kToolCode, 3, 3, 0, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Count(store, 1, kWoodSlot) = int16_t(c.main);
    Count(store, 0, kWoodSlot) = int16_t(c.second);
    EXPECT_EQ(world->MoveStock(c.stock, c.prod, 1, store), c.result);
    EXPECT_EQ(uint16_t(Count(store, 1, kWoodSlot)), c.mainAfter);
    EXPECT_EQ(uint16_t(Count(store, 0, kWoodSlot)), c.secondAfter);
  }
  EXPECT_EQ(world->MoveStock(1, kWoodCode, 1, nullptr), 0);
}
