#pragma once
// One place of a computer clan: the records of the buildings that stand
// there and of the units that live there, an area of object-grid cells
// around them, their statistics, and the planners that make and weigh the
// goals the work assigner hands units to. The controller plans one
// settlement per frame.

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class CAgentNode;
class CAiArmyWatch;
class CAiAssigner;
class CAiBreedingPlanner;
class CAiBuilding;
class CAiConstructionPlanner;
class CAiGatherPlanner;
class CAiGoal;
class CAiGoodsBalance;
class CAiLivestockPlanner;
class CAiMarketTrader;
class CAiParams;
class CAiSpecialPlanner;
class CAiUnit;
class CAiWorkshopPlanner;
class CClanAgent;
class CPlayerCtrl;
class CConstructGoal;
class CWorldAccess;
class IStateVisitor;
struct CClan;

class CAiSettlement {
 public:
  static constexpr int kCategories = 26;
  static constexpr int kRaces = 7;
  static constexpr int kAiTypes = 13;
  static constexpr int kSlots = 11;
  static constexpr int kRawSlots = 5;

  struct Cell {
    int32_t x, y;
  };
  // The first report of a needy building per raw slot this turn.
  struct RawDemand {
    std::array<int32_t, kRawSlots> amount{};
    std::array<float, kRawSlots> value{};
    std::array<CAiBuilding*, kRawSlots> building{};
  };

  CAiSettlement(CWorldAccess* world, CClan* clan, int32_t player, int32_t homeX, int32_t homeY);
  ~CAiSettlement();
  CAiSettlement(const CAiSettlement&) = delete;
  CAiSettlement& operator=(const CAiSettlement&) = delete;

  // ---- records
  void AddBuilding(CAiBuilding* record);  // owned from now on
  void RemoveBuilding(CAiBuilding* record);
  void AddUnit(CAiUnit* unit);  // not owned
  void RemoveUnit(CAiUnit* unit);
  // Takes the units whose mailbox is held by the agent's tree out of the
  // settlement.
  void RemoveAgentUnits(CAgentNode* mailbox);
  const std::list<CAiBuilding*>& Buildings() const { return buildings_; }
  std::list<CAiUnit*>& Units() { return units_; }
  const std::list<CAiUnit*>& Units() const { return units_; }
  const std::vector<Cell>& Cells() const { return cells_; }

  // ---- the planning turn
  void Plan();
  void PlanEconomy();
  void UpdateUnitStats();
  void RecomputeCells();
  void RecomputeCentre();
  void SampleAreaTotal();
  void SampleAreaReady();
  void SumPresence();
  void RefreshArmyCounts();

  // ---- answers
  int32_t ChooseRace(int32_t aiType);
  float StockFactor(int32_t slot, int32_t extra) const;
  float LivestockFactor(int32_t extra) const;
  float PopulationFactor(int32_t extra) const;
  int32_t GetSiteX() const;
  int32_t GetSiteY() const;
  bool IsInReach(int32_t x, int32_t y) const;
  // Closer than 64 to the centre and in reach: the site test.
  bool IsNearCentre(int32_t x, int32_t y) const;
  float GetWealth() const;
  int32_t GetZoneLink(int32_t x, int32_t y) const;
  CClan* GetClan() const;
  CAiBuilding* FindFreeBuildingOfKind(int32_t aiType) const;
  CAiBuilding* FindUnfinishedBuilding() const;
  CAiBuilding* FindReadyStorehouse() const;
  CAiBuilding* FindHomeBuilding() const;
  // One of its buildings has this AI type, or a race can build one (the
  // given race only, when it is not -1).
  bool CanHaveBuilding(int32_t aiType, int32_t race = -1) const;
  CAiUnit* FindSpareLivestock() const;
  // The computer player's record of the object the settlement aims at (the
  // threat it told its army of last), or none: a person's unit, a building
  // or a threat gone has none.
  CAiUnit* FindUnitOfMailbox() const;
  CAiUnit* CheckLivestock(CAiUnit* remembered);
  void RecordRawDemand(CAiBuilding* record, int32_t slot, int32_t amount);
  void SetGathererCount(int32_t slot, int32_t count);

  // ---- goals and components
  void RegisterGoal(CAiGoal* goal);
  void UnregisterGoal(CAiGoal* goal);
  void ProposeConstruction(CConstructGoal* goal);
  void WithdrawConstruction(CConstructGoal* goal);
  void AttachArmyAgent(CClanAgent* agent);
  CClanAgent* GetArmyAgent() const;
  CAiGoal* GetArmyWatchGoal() const;
  CAiArmyWatch* ArmyWatch() const { return army_.get(); }
  CAiAssigner& Assigner() const { return *assigner_; }
  CAiGoodsBalance& GoodsBalance() const { return *balance_; }
  CAiGatherPlanner& GatherPlanner() const { return *gather_; }
  CAiWorkshopPlanner& WorkshopPlanner() const { return *workshop_; }
  CAiConstructionPlanner& ConstructionPlanner() const { return *construction_; }
  CAiBreedingPlanner& BreedingPlanner() const { return *breeding_; }
  CAiLivestockPlanner& LivestockPlanner() const { return *livestock_; }
  CAiSpecialPlanner& SpecialPlanner() const { return *special_; }
  CAiParams& Params() const { return *params_; }
  CWorldAccess* World() const { return world_; }
  CPlayerCtrl* Controller() const { return controller_; }
  void SetController(CPlayerCtrl* c) { controller_ = c; }
  // The area holds the point's object-grid cell.
  bool Contains(int32_t x, int32_t y) const;
  // Takes every record out, buildings and units in their order.
  void TakeAll(std::vector<CAiBuilding*>* buildings, std::vector<CAiUnit*>* units);
  void ClearCells() { cells_.clear(); }
  void ForgetThreat(CAgentNode* mailbox);
  void WatchGroup(CAgentNode* group, float weight);

  // ---- parameter block views
  bool IsBuildingAllowed() const;
  int32_t GetSpecialSwitch() const;
  bool IsSpecialEnabled() const;
  int32_t GetWantedBuildings(int32_t aiType) const;
  int32_t GetBuildingCount(int32_t aiType) const;
  int32_t CountRawBuildings() const;

  // ---- figures
  int32_t GetTick() const { return tick_; }
  int32_t GetS2Count() const { return s2Count_; }
  int32_t GetArea(int32_t i) const { return i >= 0 && i < 5 ? areaReadySummary_[size_t(i)] : 0; }
  int32_t Player() const { return player_; }
  int32_t CentreX() const { return centreX_; }
  int32_t CentreY() const { return centreY_; }
  int32_t Radius() const { return radius_; }
  int32_t HomeX() const { return homeX_; }
  int32_t HomeY() const { return homeY_; }
  int32_t CellRadius() const { return cellRadius_; }
  uint32_t CategoryMask() const { return categoryMask_; }
  int32_t CategoryCount(int32_t k) const { return categoryCount_[size_t(k)]; }
  float MinimumScore(int32_t k) const { return minScore_[size_t(k)]; }
  float& CategoryDemand(int32_t k) { return categoryDemand_[size_t(k)]; }
  float& CategoryWant(int32_t k) { return categoryWant_[size_t(k)]; }
  std::array<float, kCategories>& CategoryDemands() { return categoryDemand_; }
  std::array<float, kCategories>& CategoryWants() { return categoryWant_; }
  int32_t RaceUnitCount(int32_t r) const { return raceUnits_[size_t(r)]; }
  int32_t& RaceBuildingCount(int32_t r) { return raceBuildings_[size_t(r)]; }
  int32_t CreatureCount() const { return creatureCount_; }
  int32_t LivestockCount() const { return livestockCount_; }
  int32_t MaleCount() const { return maleCount_; }
  int32_t FemaleCount() const { return femaleCount_; }
  int32_t CreatureTarget() const { return creatureTarget_; }
  int32_t LivestockTarget() const { return livestockTarget_; }
  float CreatureFactor() const { return creatureFactor_; }
  float LivestockFactorNow() const { return livestockFactor_; }
  int32_t Stock(int32_t j) const { return stock_[size_t(j)]; }
  int32_t StockTarget(int32_t j) const { return stockTarget_[size_t(j)]; }
  float StockRatio(int32_t j) const { return stockRatio_[size_t(j)]; }
  int32_t StockDivisor(int32_t j) const { return kStockDivisor[size_t(j)]; }
  int32_t StockNeed(int32_t j) const { return stockNeed_[size_t(j)]; }
  float RawShortfall(int32_t i) const { return rawShortfall_[size_t(i)]; }
  int32_t GathererCount(int32_t i) const { return gatherers_[size_t(i)]; }
  const RawDemand& FirstDemand() const { return demand1_; }
  const RawDemand& SecondDemand() const { return demand2_; }
  float MaxRatio() const { return maxRatio_; }
  int32_t AreaTotal(int32_t i) const { return areaTotal_[size_t(i)]; }
  int32_t AreaReady(int32_t i) const { return areaReady_[size_t(i)]; }
  int32_t AreaTotalSummary(int32_t i) const { return areaTotalSummary_[size_t(i)]; }
  int32_t OwnPresence() const { return ownPresence_; }
  int32_t ForeignPresence() const { return foreignPresence_; }
  int32_t SiteIndex() const { return siteIndex_; }
  int32_t ArmyWanted() const { return armyWanted_; }
  int32_t ArmyAssigned() const { return armyAssigned_; }
  int32_t& WorkingByCategory(int32_t k) { return workingByCategory_[size_t(k)]; }

  // ---- flags
  uint8_t layoutFree = 1;
  uint8_t wantsCreature = 0;
  uint8_t needsFunds = 0;
  uint8_t surplusFemales = 0;
  uint8_t alternativeMode = 1;
  uint8_t atUnitLimit = 0;
  uint8_t atLivestockLimit = 0;
  uint8_t controllerFlag = 0;
  uint8_t expeditionSent = 0;
  uint8_t siteBlocked = 0;
  uint8_t unitLost = 0;
  // A settlement units found after the controller started: it asks for help.
  uint8_t lost = 0;
  int32_t creationFrame = 0;
  float specialWeight = 0.0f;
  int32_t specialAiType = 12;
  uint32_t specialMask = 0x40;

  // Everything above plus the components' goals, for the state hash.
  void WalkState(IStateVisitor& v) const;

  static constexpr std::array<int32_t, kSlots> kStockDivisor = {8, 5, 3, 2, 4, 7, 7, 5, 5, 7, 7};
  static constexpr int32_t kLivestockDivisor = 7;
  static constexpr int32_t kCreatureDivisor = 4;

 private:
  void Reset();
  void RaceShares(int32_t* a, int32_t* b, int32_t* c, int32_t* d, int32_t* e, float* k) const;
  void ComputeNeeds(float k, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);
  void ComputeCategoryWants(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);
  int32_t SampleCategory(int32_t category, int32_t mode) const;

  // The components, in order.
  std::unique_ptr<CAiGoodsBalance> balance_;
  std::unique_ptr<CAiAssigner> assigner_;
  std::unique_ptr<CAiConstructionPlanner> construction_;
  std::unique_ptr<CAiWorkshopPlanner> workshop_;
  std::unique_ptr<CAiGatherPlanner> gather_;
  std::unique_ptr<CAiArmyWatch> army_;
  std::unique_ptr<CAiMarketTrader> market_;
  std::unique_ptr<CAiBreedingPlanner> breeding_;
  std::unique_ptr<CAiSpecialPlanner> special_;
  std::unique_ptr<CAiLivestockPlanner> livestock_;
  std::unique_ptr<CAiParams> params_;

  std::list<CAiBuilding*> buildings_;  // owned
  std::list<CAiUnit*> units_;          // not owned
  std::vector<Cell> cells_;
  CWorldAccess* world_;
  CClan* clan_;
  int32_t player_;
  int32_t homeX_, homeY_;
  int32_t centreX_ = 0, centreY_ = 0, radius_ = 20;
  int32_t cellRadius_ = 0;
  int32_t tick_ = 0, previousTick_ = 0;
  uint32_t categoryMask_ = 0;
  int32_t lastAreaTick_ = 0;
  int32_t ownPresence_ = 0, foreignPresence_ = 0;
  int32_t s2Count_ = 0, maleCount_ = 0, femaleCount_ = 0;
  float maxRatio_ = 0.0f;
  std::array<float, kCategories> minScore_{};
  std::array<float, kCategories> categoryDemand_{};
  std::array<float, kCategories> categoryWant_{};
  std::array<int32_t, kCategories> categoryCount_{};
  std::array<int32_t, kRaces> raceUnits_{};
  std::array<int32_t, kRaces> raceBuildings_{};
  std::array<int32_t, 5> areaTotalSummary_{};
  std::array<int32_t, 5> areaReadySummary_{};
  RawDemand demand1_, demand2_;
  std::array<int32_t, kSlots> stock_{}, stockTarget_{};
  std::array<float, kSlots> stockRatio_{};
  std::array<float, kRawSlots> rawShortfall_{};
  std::array<int32_t, kRawSlots> gatherers_{};
  std::array<int32_t, kSlots> stockNeed_{};
  int32_t livestockCount_ = 0, livestockTarget_ = 0;
  float livestockFactor_ = 0.0f;
  int32_t creatureCount_ = 0, creatureTarget_ = 0;
  float creatureFactor_ = 0.0f;
  CPlayerCtrl* controller_ = nullptr;
  int32_t armyWanted_ = 0, armyAssigned_ = 0;
  std::array<int32_t, kCategories> workingByCategory_{};
  std::array<int32_t, 8> areaReady_{}, areaTotal_{};
  int32_t siteIndex_ = 0;
};
