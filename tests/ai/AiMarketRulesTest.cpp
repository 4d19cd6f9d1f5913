// What the market trader decides to buy and sell, from the settlement's
// figures alone.
#include <gtest/gtest.h>

#include <vector>

#include "ai/AiMarketTrader.h"

namespace {

using Trades = std::vector<AiMarketTrade>;
// Checks the trader's decisions as plain functions of figures, with no settlement or world.
// AiMarket_Marks() judges the slots, AiMarket_Trades() turns figures, marks and two flags into a
// list of trades, and ChoosePurchase() and ChooseSale() pick a creature category from wants and
// counts. Slots 0 to 4 are raw and 5 to 10 are goods. The lists are compared in order, sales
// before purchases, so a change of order fails a test as much as a wrong trade.
constexpr AiMarketTrade Buy(int slot) { return {slot, true}; }
constexpr AiMarketTrade Sell(int slot) { return {slot, false}; }

// Raw slots: the storehouse holds 10 of each; needs {50, 10, 0, -20, 5} and
// shortfalls {5, 0, 3, -1, 1} give medians of their shares (over held + 7)
// of 5 / 17 and 1 / 17, which the needs and shortfalls themselves meet.
AiMarketFigures RawFigures() {
  AiMarketFigures f;
  f.held = {10, 10, 10, 10, 10, 0, 0, 0, 0, 0, 0};
  f.need = {50, 10, 0, -20, 5, 0, 0, 0, 0, 0, 0};
  f.shortfall = {5, 0, 3, -1, 1};
  // Goods at their targets: neither bought nor sold.
  for (int i = 5; i < 11; ++i) f.stock[size_t(i)] = f.target[size_t(i)] = 100;
  // By these figures slot 0 is bought, and so is slot 4, which only equals both medians. Slot 1
  // falls short on shortfall (0 under 1) and slot 2 on need (0 under 5), so neither is bought;
  // slot 3 lies below both and is sold.
  return f;
}

// Takes the marks from the same figures it passes on, so a test that alters the figures cannot end
// up with stale marks.
Trades Decide(const AiMarketFigures& f, bool needsFunds = false, bool surplusFemales = false) {
  return AiMarket_Trades(f, AiMarket_Marks(f), needsFunds, surplusFemales);
}

// Each case changes a few held counts of the base figures. Holding 7 in slot 3 leaves it the
// lowest share, so the medians stand and only the count stops the sale. In the refresh with empty
// slots, slot 1 holds exactly 5 and is kept, while slot 2 with 6 is sold.
TEST(AiMarketRules, RawSlotsTradeAgainstTheMediansOrAtARefreshOnEmptyAndFullSlots) {
  struct Case {
    const char* what;
    bool refresh, entering;
    std::vector<std::pair<int, int>> held;  // (slot, count) over RawFigures
    bool empty;
    Trades trades;
  };
  const Case cases[] = {
      {"above the medians bought, below them sold", false, false, {}, false, {Sell(3), Buy(0), Buy(4)}},
      {"a refresh with every slot stocked decides by the figures too",
       true,
       false,
       {},
       false,
       {Sell(3), Buy(0), Buy(4)}},
      {"an enter goal holds the purchase back", false, true, {}, false, {Sell(3)}},
      {"seven held are kept", false, false, {{3, 7}}, false, {Buy(0), Buy(4)}},
      {"an empty slot is bought even with an enter goal", false, true, {{1, 0}}, false, {Sell(3), Buy(1)}},
      // Only the refresh's marks: the empty slots bought, above 5 sold,
      // whatever the medians and the goods say.
      {"a refresh finds a slot empty",
       true,
       false,
       {{0, 0}, {1, 5}, {2, 6}, {3, 1}, {4, 0}},
       true,
       {Sell(2), Buy(0), Buy(4)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AiMarketFigures f = RawFigures();
    f.refresh = c.refresh;
    f.entering = c.entering;
    for (auto [slot, count] : c.held) f.held[size_t(slot)] = count;
    if (c.empty) f.stock[5] = 0;  // a goods lack the refresh does not see
    // The mark needs a refresh as well as an empty slot: the case with slot 1 at 0 but no refresh
    // expects false.
    EXPECT_EQ(AiMarket_Marks(f).empty, c.empty);
    EXPECT_EQ(Decide(f), c.trades);
  }
}

// Tries both sides of each limit at a target of 100. A stock of 89 is bought and 90 is not; 108 is
// sold and 107 is not, and 108 with only 7 held is kept. An enter goal stops the purchase at 89.
TEST(AiMarketRules, GoodsAreBoughtTenBelowTheirTargetAndSoldFromEightHeldSevenAbove) {
  struct Case {
    int stock, held;
    bool entering;
    Trades trades;
  };
  const Case cases[] = {
      {89, 0, false, {Buy(7)}},   {90, 0, false, {}},  {89, 0, true, {}},
      {108, 8, false, {Sell(7)}}, {107, 8, false, {}}, {108, 7, false, {}},
  };
  for (const Case& c : cases) {
    AiMarketFigures f = RawFigures();
    f.need.fill(0);  // raw slots neither above nor below their medians
    f.shortfall.fill(0.0f);
    f.stock[7] = c.stock;
    f.held[7] = c.held;
    f.entering = c.entering;
    EXPECT_EQ(Decide(f), c.trades) << c.stock << " held " << c.held;
  }
}

TEST(AiMarketRules, ShortOfMoneyItSellsWhatItHoldsAndBuysNothing) {
  AiMarketFigures f = RawFigures();
  f.held = {2, 1, 0, 10, 10, 0, 3, 0, 0, 0, 9};
  f.stock[8] = 0;  // goods it would buy
  // Sales run from the highest slot down, whatever the medians and targets say. Slot 0 with 2 held
  // is sold but slot 1 keeps its last one.
  EXPECT_EQ(Decide(f, true), (Trades{Sell(10), Sell(6), Sell(4), Sell(3), Sell(0)}));
}

// The lack is target less stock: 10, 30 and 30 in the first case, so slots 6 and 8 tie and 6 wins.
TEST(AiMarketRules, WithTooManyFemalesOnlyTheLargestGoodsLackIsBought) {
  struct Case {
    std::vector<std::pair<int, int>> stock;  // goods (slot, stock); targets 100
    Trades trades;
  };
  const Case cases[] = {
      {{{5, 90}, {6, 70}, {8, 70}}, {Buy(6)}},  // the lower slot of a tie
      {{{10, 40}}, {Buy(10)}},
      {{{5, 120}}, {}},  // no lack at all
  };
  for (const Case& c : cases) {
    AiMarketFigures f = RawFigures();
    for (auto [slot, stock] : c.stock) f.stock[size_t(slot)] = stock;
    f.held[3] = 50;  // would be sold otherwise
    EXPECT_EQ(Decide(f, false, true), c.trades);
    // The surplus of females takes precedence over the lack of money: the result is the same
    // single purchase, with no sales.
    EXPECT_EQ(Decide(f, true, true), c.trades) << "short of money too";
  }
}

using Wants = std::array<float, 26>;
using Counts = std::array<int32_t, 26>;
// One creature type for each market category, where -1 means there is none. The third place
// belongs to category 5 and the fourth to category 7, as the cases that blank them show.
const CAiMarketTrader::Types kAllTypes = {20, 23, 25, 27, 30, 33, 36};

// The unit limit applies after the choice: with category 3 the most wanted, nothing is bought, yet
// its want of 5 is still reported. Livestock, category 0, is exempt from the limit.
TEST(AiMarketRules, TheCreatureBoughtIsTheMostWantedMarketCategory) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, float>> wants;
    bool atLimit;
    CAiMarketTrader::Types types;
    int chosen;
    float best;
  };
  const Case cases[] = {
      {"the lowest of a tie", {{3, 2.0f}, {5, 4.0f}, {7, 4.0f}}, false, kAllTypes, 5, 4.0f},
      {"no want above 0", {{3, 0.0f}, {5, -1.0f}}, false, kAllTypes, -1, 0.0f},
      {"categories off the market are not bought", {{1, 9.0f}, {13, 0.5f}}, false, kAllTypes, 13, 0.5f},
      {"at the unit limit a creature is dropped", {{3, 5.0f}}, true, kAllTypes, -1, 5.0f},
      {"at the unit limit livestock is bought", {{0, 5.0f}, {3, 1.0f}}, true, kAllTypes, 0, 5.0f},
      {"a category with no creature type is skipped",
       {{5, 4.0f}, {7, 3.0f}},
       false,
       {20, 23, -1, 27, 30, 33, 36},
       7,
       3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Wants wants{};
    for (auto [k, w] : c.wants) wants[size_t(k)] = w;
    // A value no case expects, so a case passes only if the call writes the best want, even when
    // it chooses nothing.
    float best = -7.0f;
    EXPECT_EQ(CAiMarketTrader::ChoosePurchase(wants, c.atLimit, c.types, &best), c.chosen);
    EXPECT_EQ(best, c.best);
  }
}

// A category needs at least two units to be sold, and its want must be strictly below the limit:
// category 5 at 0.5 is refused with a limit of 0.5 and sold with 0.6.
TEST(AiMarketRules, TheCreatureSoldIsTheLeastWantedOfWhichThereAreSeveral) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> counts;
    float limit;
    int chosen;
  };
  // Wants: 3 -> 1.0, 5 -> 0.5, 7 -> -1, 10 -> 0.5.
  const Case cases[] = {
      {"one unit of each: none", {{3, 1}, {5, 1}, {7, 1}, {10, 1}}, 1e8f, -1},
      {"the least wanted with two units", {{3, 2}, {5, 5}, {7, 1}}, 1e8f, 5},
      {"the lowest category of a tie", {{3, 2}, {5, 2}, {10, 2}}, 1e8f, 5},
      {"nothing below the purchase's want", {{3, 2}, {5, 2}}, 0.5f, -1},
      {"below the purchase's want", {{3, 2}, {5, 2}}, 0.6f, 5},
  };
  Wants wants{};
  wants[3] = 1.0f, wants[5] = 0.5f, wants[7] = -1.0f, wants[10] = 0.5f;
  for (const Case& c : cases) {
    Counts counts{};
    for (auto [k, n] : c.counts) counts[size_t(k)] = n;
    EXPECT_EQ(CAiMarketTrader::ChooseSale(wants, counts, c.limit, kAllTypes), c.chosen) << c.what;
  }
  // Category 7 is the less wanted of the two at -1, but its type is blanked, so the choice has to
  // fall on 5.
  Counts two{};
  two[5] = two[7] = 2;
  EXPECT_EQ(CAiMarketTrader::ChooseSale(wants, two, 1e8f, {20, 23, 25, -1, 30, 33, 36}), 5)
      << "a category with no creature type is not sold";
}

}  // namespace
