#pragma once
// The type database: what the game knows about every type id, read once from
// "Creature.cfg" and then only queried.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/TypeTableRecords.h"

namespace typedb {
struct CfgStream;
struct CfgKeyword;
}  // namespace typedb

// A production state made for one building and one fabrication stage.
struct StockState {
  std::vector<int32_t> actorCounters;
  std::vector<uint8_t> actorBytes;
  std::vector<uint8_t> rawInputBytes;
  uint8_t stage = 0;
};

class CTypeTable {
 public:
  explicit CTypeTable(const std::filesystem::path& path);
  virtual ~CTypeTable();
  CTypeTable(const CTypeTable&) = delete;
  CTypeTable& operator=(const CTypeTable&) = delete;

  virtual void ResetTables();
  void Parse();
  void BuildCategoryLists();
  int32_t CountEntries();
  bool HasStream() const;

  // ---- names and codes
  static int FindTypeName(std::string_view name);
  static const char* TypeNameOf(int id);  // the table's name of an id, null outside 0-751
  static int FindOrderName(std::string_view name);
  static const char* OrderNameOf(int code);
  static int FindItemCode(std::string_view word);
  static int FindItemCodeIndex(std::string_view word);
  static int IsItemCode(std::string_view token);
  static const char* ItemCodeWord(int code);  // null outside 0-109

  // ---- token reader (also used by the spell table on its own file)
  bool ReadToken(std::string& buffer);  // false when no token was left
  static bool IsKeyword(std::string& token);
  static bool IsActionKeyword(std::string_view token);
  static int GetActionIndex(std::string_view token);
  static bool IsSectionWord(std::string_view token);
  static int FindSectionWord(std::string_view token);
  int32_t ReadEntryHeader(std::string& typeName, std::string& name, std::string& root, int32_t offset);
  bool NextEntry();  // false when no further header was found
  // From the entry position: the eight words after `actionWord` following
  // the next ANIMATION:, or none when a keyword comes before the eighth.
  std::optional<std::array<std::string, 8>> ReadAnimationBlock(std::string_view actionWord);
  std::optional<std::array<std::string, 8>> ReadMoveAnimations() { return ReadAnimationBlock("MOVE:"); }
  std::optional<std::array<std::string, 8>> ReadStandAnimations() { return ReadAnimationBlock("STAND:"); }
  std::optional<std::array<std::string, 8>> ReadTurnAnimations() { return ReadAnimationBlock("ROT:"); }
  std::optional<std::array<std::string, 8>> ReadParryAnimations() { return ReadAnimationBlock("PARADE:"); }
  std::optional<std::array<std::string, 8>> ReadAttackAnimations() { return ReadAnimationBlock("ATTACK:"); }
  std::optional<std::array<std::string, 8>> ReadFallAnimations() { return ReadAnimationBlock("TOMBER:"); }
  int32_t FindActionKeyword(int32_t& slot, int32_t offset);
  void NextActionKeyword();
  bool AtEnd() const;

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
  static int GetTreeStateOfWord(std::string_view word);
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
  int CurrentIndex() const { return currentIndex_; }
  const std::string& CurrentTypeName() const { return currentTypeName_; }
  const std::string& CurrentName() const { return currentName_; }
  const std::string& CurrentRoot() const { return currentRoot_; }
  const std::string& RawToken() const { return rawToken_; }
  const std::string& FilePath() const { return path_; }
  int WarningCount() const { return warnings_; }

  // The spell table reports how many spells it holds (used by the magic
  // values of items).
  void SetSpellCount(int n);

 protected:
  // Logs "<file>: <keyword>: <what>" and counts it.
  void Warn(std::string_view keyword, std::string_view what);
  int32_t Tell() const;
  void Seek(int32_t offset);
  void CloseStream();

  int32_t currentIndex_ = 0;
  std::string currentName_;
  int32_t creatureSlotCount_ = 0;
  std::unique_ptr<typedb::CfgStream> stream_;
  std::string currentTypeName_;
  std::string rawToken_;
  int32_t entryPosition_ = 0;
  std::string currentRoot_;
  int32_t actionSlot_ = 0;
  int32_t actionScanPosition_ = 0;
  std::string path_;
  int warnings_ = 0;
  std::shared_ptr<typedb::TypeTableShared> shared_;

 private:
  enum class Band { None, Creature, Object, Boat, LeftOar, RightOar, Sail, Goods, Generic };
  enum class Next { Continue, Redispatch, Stop };
  struct ReadState {
    Band band = Band::None;
    int index = -1;
    int typeId = 0;
  };

  void OpenEntry();
  Next Dispatch(std::string& tok);
  Next DispatchKeyword(const typedb::CfgKeyword& k, std::string& tok);
  // Reads the one value of a keyword into `v`. A keyword in its place ends
  // the whole reading (stops) or is handed back in `tok` to be read next.
  bool ReadKeywordValue(bool stops, std::string& v, std::string& tok, Next& out);
  Next ReadScalar(const typedb::CfgKeyword& k, std::string& tok);
  Next ReadWake(const typedb::CfgKeyword& k, std::string& tok);
  Next ReadTextList(std::string* field, std::string& tok);
  Next ReadInventory(std::string& tok);
  Next ReadProjectiles(std::string& tok);
  Next ReadTypeList(std::vector<int16_t>* field, std::string& tok, std::string_view keyword);
  void ReadShortList(std::vector<int16_t>& list, int n, std::string_view keyword);
  void ReadNameLists(std::vector<std::vector<int16_t>>& lists, int n);
  Next ReadAnimationSection(std::string& tok);
  Next ReadActionCycle(std::string& tok);
  Next ReadStock(std::string& tok);
  Next ReadFabrication(std::string& tok);
  Next ReadActorLists(std::string& tok);
  Next ReadItemNames(std::string& tok);
  Next ReadItemShortNames(std::string& tok);
  Next ReadItemInterface(std::string& tok);
  Next ReadItemTypes(std::string& tok);
  Next ReadDataArrays(std::string& tok);
  Next ReadFogRanks(std::string& tok);
  Next ReadGenericNames(std::string& tok);
  Next ReadAmbientSoundSets(std::string& tok);
  void ReadSoundList(int row);
  Next ReadEmblemBlock(std::string& tok);
  void PostProcess();
  void DeriveResourceSlots();
  void CopyShoreBuildings();
  typedb::ObjectTypeDef* CurrentObject();
  typedb::StockDef& EnsureStock(typedb::ObjectTypeDef& o);
  const typedb::ObjectTypeDef* NamedObject(int id) const;
  const typedb::ItemKindDef* Item(int code) const;
  int ItemCategoryOrNoWeapon(int item) const;
  const std::vector<int16_t>* Progression(int index) const;
  int FindCreatureStepTypeImpl(int id, int& stepOut, void* ctx, int (*call)(void*)) const;

  ReadState rs_;
  bool readNext_ = true;

 protected:
  std::vector<typedb::CreatureTypeDef> creatures_;
  std::vector<typedb::ObjectTypeDef> objects_;
  std::vector<typedb::BoatTypeDef> boats_;
  std::vector<typedb::BoatPartTypeDef> leftOars_, rightOars_, sails_;
  std::vector<typedb::GoodsTypeDef> goods_;
  std::vector<typedb::GenericTypeDef> generics_;
  int32_t weakCount_ = 0, normalCount_ = 0, strongCount_ = 0;
  std::vector<int32_t> weakList_, normalList_, strongList_;
  std::string emblemNames_[4];
};

// Start-up of the shell: "System\Creature.cfg" under the install folder. On
// failure shows "Can't open %s" with the path, requests the exit and returns
// null.
std::unique_ptr<CTypeTable> LoadTypeTableAtStartup(const std::filesystem::path& installFolder);

// The one type database of the game: the shell installs it after loading and
// clears it before deleting it; everything else reads it through here.
void TypeTable_SetInstance(CTypeTable* table);
CTypeTable* TypeTable_Instance();
