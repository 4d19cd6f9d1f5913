// What the trader buys and sells: marks per resource slot from the
// settlement's figures, the order of the turn's trades, and the creature
// categories it buys and sends to be sold.
#include <algorithm>

#include "ai/AiMarketTrader.h"

namespace {
constexpr int kSlots = AiMarketFigures::kSlots, kRaw = AiMarketFigures::kRawSlots;

// The middle of five values.
float Median(std::array<float, kRaw> v) {
  std::sort(v.begin(), v.end());
  return v[2];
}
}  // namespace

AiMarketMarks AiMarket_Marks(const AiMarketFigures& f) {
  AiMarketMarks m;
  if (f.refresh) {
    for (int i = 0; i < kRaw; ++i) {
      const int32_t s = f.held[size_t(i)];
      if (s <= 0) {
        m.buy[size_t(i)] = 1;
        m.empty = true;
      } else if (s > 5) {
        m.sell[size_t(i)] = 1;
      }
    }
  }
  // An empty raw slot at a refresh: only the refresh's marks count.
  if (m.empty) return m;
  std::array<float, kRaw> a{}, b{};
  for (int i = 0; i < kRaw; ++i) {
    const float room = float(f.held[size_t(i)] + 7);
    a[size_t(i)] = float(f.need[size_t(i)]) / room;
    b[size_t(i)] = f.shortfall[size_t(i)] / room;
  }
  // The settlement's own figures meet the medians of their shares.
  const float mA = Median(a), mB = Median(b);
  for (int i = 0; i < kRaw; ++i) {
    const size_t k = size_t(i);
    const int32_t s = f.held[k];
    const float need = float(f.need[k]), shortfall = f.shortfall[k];
    m.buy[k] = s == 0 || (need > mA && shortfall > mB && !f.entering);
    m.sell[k] = need < mA && shortfall < mB && s >= 8;
  }
  for (int i = kRaw; i < kSlots; ++i) {
    const size_t k = size_t(i);
    m.buy[k] = f.stock[k] + 10 < f.target[k] && !f.entering;
    m.sell[k] = f.target[k] < f.stock[k] - 7 && f.held[k] >= 8;
  }
  return m;
}

std::vector<AiMarketTrade> AiMarket_Trades(const AiMarketFigures& f, const AiMarketMarks& marks, bool needsFunds,
                                           bool surplusFemales) {
  std::vector<AiMarketTrade> trades;
  if (surplusFemales) {
    // The one goods purchase: the largest lack, the lowest slot on ties.
    int32_t best = -1, lack = 0;
    for (int i = kRaw; i < kSlots; ++i) {
      const int32_t d = f.target[size_t(i)] - f.stock[size_t(i)];
      if (d > lack) {
        lack = d;
        best = i;
      }
    }
    if (best >= 0) trades.push_back({best, true});
    return trades;
  }
  for (int n = kSlots - 1; n >= 0; --n)
    if (marks.sell[size_t(n)] || (needsFunds && f.held[size_t(n)] > 1)) trades.push_back({n, false});
  if (needsFunds) return trades;
  for (int i = 0; i < kSlots; ++i)
    if (marks.buy[size_t(i)]) trades.push_back({i, true});
  return trades;
}

int32_t CAiMarketTrader::ChoosePurchase(const std::array<float, 26>& wants, bool atUnitLimit, const Types& types,
                                        float* best) {
  int32_t choice = -1;
  float top = 0.0f;
  for (int i = 0; i < kMarketTypes; ++i) {
    const int32_t k = kMarketCategories[size_t(i)];
    if (types[size_t(i)] < 0) continue;  // nothing of it can be bought
    const float w = wants[size_t(k)];
    if (w > top) {
      top = w;
      choice = k;
    }
  }
  if (best) *best = top;
  if (atUnitLimit && choice != 0) return -1;
  return choice;
}

int32_t CAiMarketTrader::ChooseSale(const std::array<float, 26>& wants, const std::array<int32_t, 26>& counts,
                                    float limit, const Types& types) {
  int32_t choice = -1;
  float low = limit;
  for (int i = 0; i < kMarketTypes; ++i) {
    const int32_t k = kMarketCategories[size_t(i)];
    if (types[size_t(i)] < 0 || counts[size_t(k)] <= 1) continue;
    const float w = wants[size_t(k)];
    if (w < low) {
      low = w;
      choice = k;
    }
  }
  return choice;
}
