/*
 * Checks trades of several units, where goods are named by resource slot or creature type. The
 * table tests set price, market stock, gold and held count through the fixture's references, make
 * one call and compare the same places afterwards. Refused trades are also checked through the
 * state hash, and the last test makes its trades through CWorldAccess to see that clan totals and
 * gold agree.
 */
#include <gtest/gtest.h>

#include "ai/WorldAccess.h"
#include "tests/world/MarketSupport.h"

using namespace markettest;

namespace {
// Selects the market call a case makes. The resource calls take a slot, the item calls a creature
// type.
enum Op { kBuyResource, kSellResource, kBuyItem, kSellItem };
}  // namespace

TEST(MarketMargin, IsAQuarterOfAByteOfThePriceAndAtLeastOne) {
  // The values follow price * 25 / 256 rounded down, with a result of 0 raised to 1. Price 100
  // gives 2500 / 256, so 9; price 10 gives 0, so 1. Rounding down takes -100 to -10, and the
  // minimum of 1 does not apply there.
  const int cases[][2] = {{100, 9}, {10, 1}, {0, 1}, {256, 25}, {11, 1}, {-100, -10}, {1000000, 97656}};
  for (const auto& c : cases) EXPECT_EQ(CGameMap::GetTradeMargin(c[0]), c[1]) << c[0];
}

TEST_F(MarketTest, TradesOfSeveralUnitsFollowGoldStockAndMarket) {
  struct Case {
    const char* what;
    Op op;
    int index, price, market, gold, held, n;
    int traded, goldAfter, marketAfter, heldAfter;
  };
  // A unit costs the price plus the margin and sells for the price minus it. At price 10 a unit
  // costs 11, so 100 gold buys 9 and leaves 1. The market's stock does not limit a purchase: 10
  // units are bought from a market of 3, whose stock stops at 0. At price 1 a sale would pay 1 - 1
  // = 0, so nothing is sold.
  const Case cases[] = {
      {"buy at 100 pays 109 a unit", kBuyResource, kWoodSlot, 100, 50, 1000, 0, 5, 5, 455, 45, 5},
      {"buy at 10 pays 11", kBuyResource, kWoodSlot, 10, 50, 100, 0, 20, 9, 1, 41, 9},
      {"50 gold buys nothing at 109", kBuyResource, kWoodSlot, 100, 50, 50, 0, 1, 0, 50, 50, 0},
      {"10 bought when the market holds 3", kBuyResource, kWoodSlot, 100, 3, 2000, 0, 10, 10, 910, 0, 10},
      {"sell at 100 pays 91", kSellResource, kStoneSlot, 100, 50, 0, 7, 5, 5, 455, 55, 2},
      {"sell at 10 pays 9", kSellResource, kStoneSlot, 10, 50, 0, 7, 5, 5, 45, 55, 2},
      {"sell no more than held", kSellResource, kStoneSlot, 100, 50, 0, 4, 10, 4, 364, 54, 0},
      {"a resource's market stock stops at 65535", kSellResource, kWoodSlot, 10, 65500, 0, 100, 100, 100, 900, 65535,
       0},
      {"an item's market stock stays put near the top", kSellItem, kCreature, 10, 65500, 0, 100, 100, 100, 900, 65500,
       0},
      {"a creature bought", kBuyItem, kAnimal, 100, 5, 300, 0, 2, 2, 82, 3, 2},
      {"price 0 still costs 1", kBuyResource, kWoodSlot, 0, 5, 3, 0, 9, 3, 0, 2, 3},
      {"a negative price trades nothing", kBuyResource, kWoodSlot, -50, 5, 3000, 0, 9, 0, 3000, 5, 0},
      {"selling at a price that pays nothing", kSellResource, kWoodSlot, 1, 5, 0, 9, 9, 0, 0, 5, 9},
      {"selling at a negative price", kSellItem, kAnimal, -50, 5, 100, 9, 9, 0, 100, 5, 9},
      {"a count of 0", kBuyResource, kWoodSlot, 100, 5, 3000, 0, 0, 0, 3000, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool resource = c.op == kBuyResource || c.op == kSellResource;
    // Entries 0 to 15 belong to the resource slots; creature types follow from entry 16.
    MarketEntry& e = Entry(resource ? c.index : 16 + c.index);
    e = {c.price, uint16_t(c.market)};
    Gold() = c.gold;
    // GetStock takes a code, not a slot, so resources are translated here. A creature type is its
    // own code.
    const int code = resource ? (c.index == kWoodSlot ? kWoodCode : kStoneCode) : c.index;
    int16_t& held = resource ? Count(store, 1, c.index) : store->store.creatures[size_t(c.index)];
    held = int16_t(c.held);
    int traded = 0;
    switch (c.op) {
      case kBuyResource:
        traded = world->MarketBuyResource(store, c.index, c.n);
        break;
      case kSellResource:
        traded = world->MarketSellResource(store, c.index, c.n);
        break;
      case kBuyItem:
        traded = world->MarketBuyItem(store, c.index, c.n);
        break;
      case kSellItem:
        traded = world->MarketSellItem(store, c.index, c.n);
        break;
    }
    EXPECT_EQ(traded, c.traded);
    EXPECT_EQ(Gold(), c.goldAfter);
    EXPECT_EQ(e.stock, c.marketAfter);
    EXPECT_EQ(e.price, c.price) << "these trades keep their prices";
    EXPECT_EQ(world->GetStock(store, code, 1), c.heldAfter);
  }
}

TEST_F(MarketTest, GoodsWithoutAnEntryOrPlaceInTheStoreNeverTrade) {
  // With every entry priced and stocked and gold in plenty, a refusal can come only from the good
  // or the building.
  for (int i = 0; i < CGameMap::kMarketEntries; ++i) world->Market()[size_t(i)] = {100, 50};
  Gold() = 100000;
  Count(store, 1, kWoodSlot) = 5;
  store->store.creatures[size_t(kCreature)] = 5;
  const uint32_t before = world->ComputeStateHash();
  struct Case {
    const char* what;
    Op op;
    CGameObject* building;
    int index;
  };
  CGameObject* creature = world->GetClan(1)->creatures.Head()->object;
  // Resource 16 is the first index past the resource slots and would fall on the entry of creature
  // type 0, so it has to be refused instead of trading a creature's entry.
  const Case cases[] = {
      {"resource 16", kBuyResource, store, 16},
      {"resource 16 sold", kSellResource, store, 16},
      {"resource -1", kBuyResource, store, -1},
      {"creature 64", kBuyItem, store, 64},
      {"creature 64 sold", kSellItem, store, 64},
      {"a slot the type table has no item for", kBuyResource, store, 1},
      {"a good the type does not stock", kBuyItem, store, WorldInstall::kLargeCreature},
      {"no building", kBuyResource, nullptr, kWoodSlot},
      {"an object without a store", kSellResource, creature, kWoodSlot},
  };
  for (const Case& c : cases) {
    // Starts at -1 so that a case which makes no call cannot pass as a refusal.
    int traded = -1;
    switch (c.op) {
      case kBuyResource:
        traded = world->MarketBuyResource(c.building, c.index, 3);
        break;
      case kSellResource:
        traded = world->MarketSellResource(c.building, c.index, 3);
        break;
      case kBuyItem:
        traded = world->MarketBuyItem(c.building, c.index, 3);
        break;
      case kSellItem:
        traded = world->MarketSellItem(c.building, c.index, 3);
        break;
    }
    EXPECT_EQ(traded, 0) << c.what;
  }
  EXPECT_EQ(world->ComputeStateHash(), before) << "nothing changed";
}

TEST_F(MarketTest, AFullStoreCounterIsNotPaidFor) {
  Entry(kWoodSlot) = {100, 50};
  Gold() = 10000;
  // The counter is read as unsigned, so 0xFFFE leaves room for one unit. Of the 5 asked for, 1 is
  // bought and paid with 109 gold; the next call finds the counter at 0xFFFF and takes no gold.
  Count(store, 1, kWoodSlot) = int16_t(0xFFFE);
  EXPECT_EQ(world->MarketBuyResource(store, kWoodSlot, 5), 1);
  EXPECT_EQ(Gold(), 10000 - 109);
  EXPECT_EQ(Entry(kWoodSlot).stock, 49);
  EXPECT_EQ(world->MarketBuyResource(store, kWoodSlot, 5), 0);
  EXPECT_EQ(Gold(), 10000 - 109);
}

TEST_F(MarketTest, TheClanTotalsAndTheComputerPlayersSeeTheTrade) {
  Entry(kStoneSlot) = {100, 50};
  Gold() = 1000;
  CWorldAccess access(world.get());
  EXPECT_EQ(access.MarketBuyResource(store, kStoneSlot, 4), 4);
  EXPECT_EQ(Total(1, kStoneSlot), 4);
  EXPECT_EQ(access.MarketSellResource(store, kStoneSlot, 3), 3);
  EXPECT_EQ(Total(1, kStoneSlot), 1);
  // Four bought at 109 cost 436 and three sold at 91 bring 273, which leaves 837.
  EXPECT_EQ(access.GetClanGold(1), 1000 - 4 * 109 + 3 * 91);
  EXPECT_EQ(CGameMap::StubCalls("MarketBuyResource"), 0);
}
