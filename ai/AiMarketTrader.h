#pragma once
// A settlement's trade with the world market, through its storehouse: a
// storehouse goal finds or has one built; once it stands, the trader sets
// its wanted stocks, buys and sells a unit of a resource per planning turn,
// buys a creature the settlement wants and, when money is short or there
// are too many females, sends a creature in to be sold (the enter goal).

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ai/AiGoalBuilding.h"

class CAiBuilding;
class CConstructGoal;
class IStateVisitor;

// Finds the settlement's storehouse or has one built; it never holds units.
class CStorehouseGoal : public CAiSitedGoal {
 public:
  static constexpr int32_t kAiType = 5;

  explicit CStorehouseGoal(CAiSettlement* settlement);

  void Update() override;
  void DetachBuilding(CAiBuilding* record) override;
  int32_t GetBuildingType() const override { return kAiType; }
  void WalkOwnState(IStateVisitor& v) const override;

  bool IsReady() const;
  CAiBuilding* GetBuilding() const { return building_; }
  CConstructGoal* Construction() const { return LinkedConstruction(); }
  // A proposal made before a storehouse turned up is not needed any more.
  // Run outside the assigner's pass, which must not lose a goal under it.
  void DropSpareProposal();

 private:
  // A settlement that may not build, or one without a finished building,
  // proposes nothing.
  bool MayPropose() const;
};

// Sends one creature of the sale category into the storehouse.
class CEnterGoal : public CAiGoal {
 public:
  CEnterGoal(uint32_t mask, CAiBuilding* storehouse, CAiSettlement* settlement);

  int32_t GetX() const override;
  int32_t GetY() const override;
  void Update() override;

 private:
  CAiBuilding* storehouse_;  // refreshed before each use: the record may go
};

// The figures one turn's resource trade is decided on.
struct AiMarketFigures {
  static constexpr int kSlots = 11, kRawSlots = 5;
  std::array<int32_t, kSlots> held{};    // the storehouse's stock
  std::array<int32_t, kSlots> stock{};   // the settlement's
  std::array<int32_t, kSlots> target{};  // the settlement's stock targets
  std::array<int32_t, kSlots> need{};    // the settlement's stock needs
  std::array<float, kRawSlots> shortfall{};
  bool refresh = false;
  bool entering = false;  // an enter goal stands
};

struct AiMarketMarks {
  std::array<uint8_t, AiMarketFigures::kSlots> buy{}, sell{};
  bool empty = false;  // a raw slot of the storehouse ran out at a refresh
};

// One unit of a resource slot bought or sold.
struct AiMarketTrade {
  int32_t slot;
  bool buy;
  bool operator==(const AiMarketTrade&) const = default;
};

AiMarketMarks AiMarket_Marks(const AiMarketFigures& f);
// The trades of a turn, in the order they are made.
std::vector<AiMarketTrade> AiMarket_Trades(const AiMarketFigures& f, const AiMarketMarks& marks, bool needsFunds,
                                           bool surplusFemales);

class CAiMarketTrader {
 public:
  static constexpr int kMarketTypes = 7;
  static constexpr std::array<int32_t, kMarketTypes> kMarketCategories = {0, 3, 5, 7, 10, 13, 16};
  static constexpr int32_t kRefreshTicks = 20;
  using Types = std::array<int32_t, kMarketTypes>;

  explicit CAiMarketTrader(CAiSettlement* settlement);
  // Its goals are registered: the assigner deletes them.
  ~CAiMarketTrader() = default;
  CAiMarketTrader(const CAiMarketTrader&) = delete;
  CAiMarketTrader& operator=(const CAiMarketTrader&) = delete;

  void Plan();
  void WalkState(IStateVisitor& v) const;

  // The market category with the highest want above 0 (-1 none); at the
  // unit limit only livestock. Categories without a creature type are
  // skipped.
  static int32_t ChoosePurchase(const std::array<float, 26>& wants, bool atUnitLimit, const Types& types, float* best);
  // The market category of more than one unit with the lowest want below
  // the limit (-1 none).
  static int32_t ChooseSale(const std::array<float, 26>& wants, const std::array<int32_t, 26>& counts, float limit,
                            const Types& types);

  CStorehouseGoal* StorehouseGoal() const { return storehouseGoal_; }
  CEnterGoal* EnterGoal() const { return enterGoal_; }
  int32_t PurchaseCategory() const { return purchase_; }
  int32_t SaleCategory() const { return sale_; }
  int32_t CreatureType(int32_t i) const { return types_[size_t(i)]; }
  int32_t MarketIndex(int32_t category) const { return marketIndex_[size_t(category)]; }
  int32_t LastRefresh() const { return lastRefresh_; }

 private:
  void FindTypes();
  AiMarketFigures Figures(bool refresh) const;
  void TradeResources(bool refresh);
  void SellFromStorehouse();
  float BuyCreature();
  void DeleteEnterGoal();

  CAiSettlement* settlement_;
  CAiBuilding* storehouse_ = nullptr;  // only read after step 3 refreshed it
  CStorehouseGoal* storehouseGoal_ = nullptr;
  CEnterGoal* enterGoal_ = nullptr;
  Types types_{};
  std::array<int32_t, 26> marketIndex_{};
  int32_t purchase_ = -1;
  int32_t sale_ = -1;
  int32_t tick_ = 0;
  int32_t lastRefresh_ = 0;
};
