#pragma once
// The query side of the type database: the records of every band read from
// Creature.cfg, the tables shared with the spell table, and every question the
// game asks of them. The parser (CTypeTable) fills them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/TypeTableRecords.h"

// A production state made for one building and one fabrication stage.
struct StockState {
  std::vector<int32_t> actorCounters;
  std::vector<uint8_t> actorBytes;
  std::vector<uint8_t> rawInputBytes;
  uint8_t progress = 0;  // 0-255: the product comes when it passes 255
  uint8_t stage = 0;
};

namespace typedb {
// The tables every reader of the type files shares live as long as some
// reader holds them. Joining makes them when no one does and then returns
// true: the caller is the first and sizes the band tables.
bool JoinSharedTables(std::shared_ptr<TypeTableShared>& held);
// Whichever reader goes first frees the shared tables for everyone.
void LeaveSharedTables(std::shared_ptr<TypeTableShared>& held);
}  // namespace typedb

class CTypeQueries {
 public:
  CTypeQueries() = default;
  virtual ~CTypeQueries();
  CTypeQueries(const CTypeQueries&) = delete;
  CTypeQueries& operator=(const CTypeQueries&) = delete;

  void BuildCategoryLists();

  // ---- creature queries
  int GetArmour(int id) const;
  int GetCreatureKind(int id) const;
  bool IsAnimal(int id) const;
  int GetStandTestValue(int id) const;
  int GetMilitaryRacial(int id) const;
  int GetCivilRacial(int id) const;
  int GetParry(int id) const;
  int GetCounterBonus(int id) const;
  int GetBlowValue(int id) const;
  int GetStunDelay(int id) const;
  int GetCreatureResourceType(int id) const;
  int GetSpeed(int id) const;
  int GetDim(int id) const;
  int HasInventoryItem(int id, int code) const;
  int GetInventoryItem(int id, int code) const;
  int GetInventoryValue(int id, int code) const;
  int HasFinishAnimation(int id) const;
  int GetCreatureAi(int id) const;
  int FindCreatureByAi(int value) const;
  int GetCreaturePrice(int id) const;
  int GetCreatureBuyPrice(int id) const;
  int GetCreatureSellPrice(int id) const;
  int GetCreatureTradeMargin(int id) const;

  // ---- boat queries
  int IsWarship(int id) const;
  int GetCargoTypeCount(int id) const;
  int GetCargoType(int id, int i) const;
  int GetWreckTypeCount(int id) const;
  int GetWreckType(int id, int i) const;
  int GetBoatNavigation(int id) const;
  int GetBoatPassengers(int id) const;
  int GetBoatRowers(int id) const;
  int GetLeftOarType(int id) const;
  int GetRightOarType(int id) const;
  int GetRaisedLeftOarType(int id) const;
  int GetRaisedRightOarType(int id) const;
  int GetSailType(int id) const;
  int GetBoatBuildingType(int id, int ignored, int offset) const;

  // ---- object queries
  int IsMobile(int id) const;
  int GetStockSize(int id) const;
  int GetMagicTerrain(int id) const;
  int IsCapital(int id) const;
  int HasPersonAction(int id) const;
  int HasLivestockAction(int id) const;
  int HasResourceManagement(int id) const;
  int GetHousing(int id) const;
  int IsLifeReservoir(int id) const;
  int GetGlobalOrder(int id) const;
  int GetSeasonStep(int id, int winter) const;
  int GetInfoId(int id) const;
  void GetRaceAndAi(int id, int& race, int& ai) const;
  int GetTypeByRaceAndAi(int race, int ai) const;

  // ---- goods and generic
  int IsMerchandise(int id) const;
  int GetGenericFrameCount(int id) const;
  int GetGenericFlags(int id) const;
  int GetGenericRefType(int id) const;
  int GetDelay(int id) const;
  const char* GetGenericSpriteName(int n) const;  // null when unnamed
  int GetHeight(int id) const;

  // ---- sounds
  const std::vector<int16_t>* GetCycleSounds(int id) const;
  const std::vector<int16_t>* GetOrderSounds(int id, int orderCode) const;
  static int OrderSoundSlotOf(int orderCode);  // -1 outside 0-38

  // ---- texts (buffer left as it was unless stated)
  const char* GetTypeName(int id, bool shownOnly) const;
  void GetInterfaceText(int id, std::string& buffer) const;
  void GetOrderPanelName(int id, std::string& buffer) const;
  void GetCollectorName(int id, std::string& buffer) const;
  void GetInteriorPanelName(int id, std::string& buffer) const;
  void GetExteriorPanelName(int id, std::string& buffer) const;
  void GetIconName(int id, std::string& buffer) const;
  void GetItemName(int id, std::string& buffer) const;
  const char* GetEditorIcon(int id) const;

  // ---- sprite file names (append to the buffer)
  int BuildWakeSailName(int id, int d, std::string& buffer) const;
  int BuildOarName(int id, int d, std::string& buffer) const;
  int BuildStillWakeName(int id, int d, std::string& buffer, int& type) const;
  int BuildMovingWakeName(int id, int d, std::string& buffer, int& type) const;
  int BuildSpriteName(int id, int code, std::string& buffer, int equipment) const;
  int BuildStepSpriteName(int id, int step, std::string& buffer, int& sprite, int d) const;

  // ---- cycle steps (step numbers are 153-based)
  int GetStepItem(int id, int step) const;
  int GetStepOrder(int id, int step) const;
  int GetStepDelay(int id, int step) const;
  int GetStepSoundId(int id, int step) const;
  int StepHasDelay(int id, int step) const;
  int StepHasTimer(int id, int step) const;
  int StepUninitTimer(int id, int step) const;
  int StepIsDead(int id, int step) const;
  int StepTakesPerson(int id, int step, int item) const;
  int StepProduces(int id, int step) const;
  int GetStepFrame(int id, int step) const;
  int GetStepSprite(int id, int step) const;
  int GetStepWorkValue(int id, int step, int item) const;
  int GetStepWorkValueRaw(int id, int step, int item) const;
  int GetStepArmour(int id, int step, int item) const;
  int GetNextStep(int id, int step, int item) const;
  int GetNextStepForItem(int id, int step, int item) const;
  int StepHasItem(int id, int step, int item) const;
  int AdvanceCycleStep(int id, int step, int elapsed, int& work) const;
  int FindRawMaterialStep(int id, int step, int& stepOut) const;
  int GetTotalRawWork(int id) const;
  int GetRemainingWork(int id, int progress) const;
  int GetToolItem(int id) const;
  // `random` gives the value the random creature choice uses (the shared
  // value in network play, a fresh draw otherwise); called only when needed.
  template <class RandomFn>
  int FindCreatureStepType(int id, int& stepOut, RandomFn random) const {
    return FindCreatureStepTypeImpl(id, stepOut, &random, [](void* f) { return (*static_cast<RandomFn*>(f))(); });
  }
  // Orders two byte records (of two bytes or more) by their second byte, for
  // qsort: -1, 0 or 1. Three-way, so a sort gets a consistent order.
  static int CompareBySecondByte(const void* a, const void* b);

  // ---- stock and fabrication
  int GetStockCount(int id) const;
  int GetStockItem(int id, int i) const;
  int IsStockItem(int id, int value) const;
  int GetStockResourceAmounts(int id, int ignored, int16_t* amounts79) const;
  std::unique_ptr<StockState> CreateStockState(int id, int stage) const;

  // ---- item table
  int GetItemCategory(int code) const;
  int GetItemUpgradeCategory(int code) const;
  int GetItemWorkFlag(int code) const;
  int GetItemIaParam(int code) const;
  int GetItemImportance(int code) const;
  const char* GetItemText(int code) const;
  int GetItemPrice(int code) const;
  int GetItemBuyPrice(int code) const;
  int GetItemSellPrice(int code) const;
  int GetItemTradeMargin(int code) const;
  int GetRawMaterialSlot(int code) const;
  int GetItemResourceSlot(int code) const;
  int GetResourceItem(int slot) const;
  int IsResourceSlotUsed(int slot) const;
  int GetResourceCount() const;
  const char* GetRawMaterialText(int code) const;
  const char* GetItemShortName(int code) const;
  int IsItemClipping(int code) const;

  // ---- progressions
  int GetMagicProgression(int level) const;
  int GetAntiMagicProgression(int level) const;
  int GetUpgradeProgression(int category, int level) const;
  int GetUpgradeValue(int category, int level) const;
  int GetItemProgression(int code, int level) const;
  int GetItemMaxProgression(int code) const;
  int GetMagicLevelFor(int value) const;
  int GetAntiMagicLevelFor(int value) const;
  int GetItemLevelFor(int code, int value) const;
  int GetUpgradeLevelFor(int category, int value) const;
  int GetItemValueWithMagic(int level, int code) const;
  int GetItemLevelWithoutMagic(int value, int code) const;
  void GetFogRank(int value, int& a, int& b, int& c) const;
  static int LevelSearch(int value, const std::vector<int16_t>& a, int top);

  // ---- code pairs
  int FindCodePairSlot(int code) const;
  void SetCodePairValue(int code, int value);
  int GetCodePairValue(int code) const;
  int GetCodePairCode(int slot) const;

  // ---- direct record access (null outside the band or when absent)
  const typedb::CreatureTypeDef* Creature(int id) const;
  const typedb::ObjectTypeDef* Object(int id) const;
  const typedb::BoatTypeDef* Boat(int id) const;
  const typedb::BoatPartTypeDef* BoatPart(int id) const;
  const typedb::GoodsTypeDef* Goods(int id) const;
  const typedb::GenericTypeDef* Generic(int id) const;
  const typedb::CycleStep* Step(int id, int step) const;
  const typedb::TypeTableShared* Shared() const { return shared_.get(); }
  int GetEditorFlag(int id) const;
  const std::vector<int32_t>& WeakList() const { return weakList_; }
  const std::vector<int32_t>& NormalList() const { return normalList_; }
  const std::vector<int32_t>& StrongList() const { return strongList_; }
  int WeakCount() const { return weakCount_; }
  int NormalCount() const { return normalCount_; }
  int StrongCount() const { return strongCount_; }
  const std::string& EmblemName(int i) const { return emblemNames_[i & 3]; }

  // The spell table reports how many spells it holds (used by the magic
  // values of items).
  void SetSpellCount(int n);

 protected:
  std::shared_ptr<typedb::TypeTableShared> shared_;
  std::vector<typedb::CreatureTypeDef> creatures_;
  std::vector<typedb::ObjectTypeDef> objects_;
  std::vector<typedb::BoatTypeDef> boats_;
  std::vector<typedb::BoatPartTypeDef> leftOars_, rightOars_, sails_;
  std::vector<typedb::GoodsTypeDef> goods_;
  std::vector<typedb::GenericTypeDef> generics_;
  int32_t weakCount_ = 0, normalCount_ = 0, strongCount_ = 0;
  std::vector<int32_t> weakList_, normalList_, strongList_;
  std::string emblemNames_[4];

 private:
  const typedb::ObjectTypeDef* NamedObject(int id) const;
  const typedb::ItemKindDef* Item(int code) const;
  int ItemCategoryOrNoWeapon(int item) const;
  const std::vector<int16_t>* Progression(int index) const;
  int FindCreatureStepTypeImpl(int id, int& stepOut, void* ctx, int (*call)(void*)) const;
};
