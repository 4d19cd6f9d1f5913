/*
 * Runs a settlement's market trade, one round per Plan call. The first call only looks up the
 * creature types and registers the storehouse goal; later ones wait until that goal has a finished
 * building. A round then trades resources, sells creatures from the storehouse, tries to buy a
 * wanted one, and sets up, retunes or drops the enter goal. The steps are tied together by flags
 * on the settlement: a failed purchase sets needsFunds, which the resource trade reads on the next
 * turn.
 */
#include "ai/AiMarketTrader.h"

#include "ai/AiRecord.h"
#include "ai/AiSettlement.h"
#include "ai/WorldAccess.h"
#include "world/StateWalk.h"

CAiMarketTrader::CAiMarketTrader(CAiSettlement* settlement) : settlement_(settlement) {
  marketIndex_.fill(-1);
  types_.fill(-1);
  // The reverse of kMarketCategories: category 7 gets index 3, and categories off the market keep
  // -1.
  for (int i = 0; i < kMarketTypes; ++i) marketIndex_[size_t(kMarketCategories[size_t(i)])] = i;
}

// The settlement makes its components before it takes its world: the
// types are looked up at the first turn.
void CAiMarketTrader::FindTypes() {
  // Plan calls this once, so the world must be set by then: without it the types stay -1 and no
  // creature is bought or sold.
  CWorldAccess* world = settlement_->World();
  for (int i = 0; i < kMarketTypes; ++i)
    types_[size_t(i)] = world ? world->FindCreatureByTag(kMarketCategories[size_t(i)]) : -1;
}

void CAiMarketTrader::DeleteEnterGoal() {
  delete enterGoal_;  // it leaves the assigner and stops its unit
  enterGoal_ = nullptr;
}

AiMarketFigures CAiMarketTrader::Figures(bool refresh) const {
  const CAiSettlement& s = *settlement_;
  AiMarketFigures f;
  for (int j = 0; j < CAiSettlement::kSlots; ++j) {
    const size_t k = size_t(j);
    f.held[k] = storehouse_->stock[k];
    f.stock[k] = s.Stock(j);
    f.target[k] = s.StockTarget(j);
    f.need[k] = s.StockNeed(j);
  }
  for (int i = 0; i < CAiSettlement::kRawSlots; ++i) f.shortfall[size_t(i)] = s.RawShortfall(i);
  f.refresh = refresh;
  // In AiMarket_Marks a standing enter goal holds back buying, except for raw slots the storehouse
  // has run out of.
  f.entering = enterGoal_ != nullptr;
  return f;
}

void CAiMarketTrader::TradeResources(bool refresh) {
  CAiSettlement& s = *settlement_;
  CWorldAccess* world = s.World();
  const AiMarketFigures f = Figures(refresh);
  // The whole list is fixed before the first trade is made, so a sale this turn does not change
  // which purchases follow it.
  const auto trades = AiMarket_Trades(f, AiMarket_Marks(f), s.needsFunds != 0, s.surplusFemales != 0);
  if (!world) return;
  CGameObject* store = storehouse_->GetObject();
  for (const AiMarketTrade& t : trades) {
    if (t.buy)
      world->MarketBuyResource(store, t.slot, 1);
    else
      world->MarketSellResource(store, t.slot, 1);
  }
}

// A creature that went in is sold: one of each market type the storehouse
// holds.
void CAiMarketTrader::SellFromStorehouse() {
  CWorldAccess* world = settlement_->World();
  if (!enterGoal_ || !world) return;
  bool sold = false;
  for (int i = 0; i < kMarketTypes; ++i) {
    const int32_t type = types_[size_t(i)];
    if (type >= 0 && world->MarketSellItem(storehouse_->GetObject(), type, 1) > 0) sold = true;
  }
  // One sale is enough to end the goal. Plan makes a fresh one later in the same turn if a
  // creature must still be sold.
  if (sold) DeleteEnterGoal();
}

// Answers the purchase category's want (0 without one).
float CAiMarketTrader::BuyCreature() {
  CAiSettlement& s = *settlement_;
  purchase_ = -1;
  float best = 0.0f;
  if (s.wantsCreature && !s.surplusFemales)
    purchase_ = ChoosePurchase(s.CategoryWants(), s.atUnitLimit != 0, types_, &best);
  if (purchase_ < 0) {
    s.needsFunds = 0;
    // At the unit limit best can be above 0 although nothing was chosen, so Plan tests purchase_
    // and not best.
    return best;
  }
  CWorldAccess* world = s.World();
  // ChoosePurchase skips categories without a type, so this is a valid type.
  const int32_t type = types_[size_t(marketIndex_[size_t(purchase_)])];
  CGameObject* store = storehouse_->GetObject();
  if (world && world->MarketBuyItem(store, type, 1) > 0) {
    world->ExecuteCommand(type, store, -1, -1);
    s.wantsCreature = 0;
    s.needsFunds = 0;
    DeleteEnterGoal();
  } else {
    // Any failed purchase counts as a lack of money, a missing world included. Plan then keeps an
    // enter goal this turn.
    s.needsFunds = 1;
  }
  return best;
}

void CAiMarketTrader::Plan() {
  CAiSettlement& s = *settlement_;
  if (!storehouseGoal_) {
    FindTypes();
    storehouseGoal_ = new CStorehouseGoal(settlement_);
    s.RegisterGoal(storehouseGoal_);
    return;
  }
  storehouseGoal_->DropSpareProposal();
  if (!storehouseGoal_->IsReady()) return;
  // Fetched anew each turn, because the building may have gone since the last one. The steps below
  // read storehouse_ without a null test and rely on this.
  storehouse_ = storehouseGoal_->GetBuilding();
  storehouse_->SetValue(1.0f);

  tick_ = s.GetTick();
  // After a refresh at tick 100 the next comes with the first ready turn at tick 120 or later.
  const bool refresh = tick_ >= lastRefresh_ + kRefreshTicks;
  if (refresh) lastRefresh_ = tick_;

  for (int j = 0; j < CAiSettlement::kSlots; ++j) {
    storehouse_->required[size_t(j)] = s.StockTarget(j);
    storehouse_->SetSlotNeed(j, 1.0f);
  }
  TradeResources(refresh);
  SellFromStorehouse();

  float best = BuyCreature();
  if (!s.needsFunds && !s.surplusFemales) {
    DeleteEnterGoal();
    return;
  }

  // To pay for a creature wanted at 4, only a category wanted at less than 4 may be sold. Without
  // a purchase the limit is too high to matter.
  const float limit = purchase_ >= 0 ? best : 1e8f;
  std::array<int32_t, CAiSettlement::kCategories> counts{};
  for (int k = 0; k < CAiSettlement::kCategories; ++k) counts[size_t(k)] = s.CategoryCount(k);
  sale_ = ChooseSale(s.CategoryWants(), counts, limit, types_);
  // With surplus females no purchase was tried and best is 0, so this lifts the goal's claim and
  // priority to 150.
  if (s.surplusFemales) best = 50.0f;

  // No sale category: a mask only bit 31 is in, which no unit matches.
  const uint32_t mask = sale_ >= 0 ? 1u << sale_ : 1u << 31;
  if (!enterGoal_) {
    enterGoal_ = new CEnterGoal(mask, storehouse_, settlement_);
    enterGoal_->SetWanted(1);
    enterGoal_->SetClaimAndPriority(3.0f * best);
    enterGoal_->UpdateDemand();
    s.RegisterGoal(enterGoal_);
  } else {
    // The standing goal is retuned, not replaced, since deleting it would stop the unit on its
    // way.
    enterGoal_->SetMask(mask);
    enterGoal_->SetClaimAndPriority(3.0f * best);
    enterGoal_->UpdateDemand();
  }
}

void CAiMarketTrader::WalkState(IStateVisitor& v) const {
  v.BeginGroup("market");
  // Asks the goal and not storehouse_, which may point to a record that has gone since the last
  // turn.
  v.I32("storehouse",
        storehouseGoal_ && storehouseGoal_->GetBuilding() ? storehouseGoal_->GetBuilding()->ObjectId() : -1);
  v.U8("storehouseGoal", storehouseGoal_ != nullptr);
  v.U8("enterGoal", enterGoal_ != nullptr);
  v.I32("purchase", purchase_);
  v.I32("sale", sale_);
  v.I32("tick", tick_);
  v.I32("lastRefresh", lastRefresh_);
  v.U8("needsFunds", settlement_ ? settlement_->needsFunds : 0);
  v.EndGroup();
}
