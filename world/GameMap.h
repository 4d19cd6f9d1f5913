#pragma once
// The world of one running map: the terrain (inherited), every game object,
// the clans, the market, the per-frame lists and the view state.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ai/Scenario.h"
#include "data/GeneticTable.h"
#include "data/TextFormat.h"
#include "world/AnimalTable.h"
#include "world/Clan.h"
#include "world/GameMapFileState.h"
#include "world/GameObject.h"
#include "world/NetOrders.h"
#include "world/ObjectList.h"
#include "world/PathFinder.h"
#include "world/PathRequestList.h"
#include "world/SpriteCache.h"
#include "world/StateWalk.h"
#include "world/SyncRandom.h"
#include "world/TerrainMap.h"
#include "world/WavesList.h"
#include "world/WorldSeams.h"

class CWskImage;
class COccupancyGrid;
class CMiniMapWnd;
class CWorldAccess;
class CTypeTable;
namespace platform {
class File;
class Font;
}  // namespace platform

struct MarketEntry {
  int32_t price = 0;
  uint16_t stock = 0;
};

class CGameMap : public CTerrainMap {
 public:
  static constexpr int kIdSlots = 65535;
  static constexpr uint16_t kLastOrdinaryId = 0xEFFF, kFirstSpellId = 0xF000, kLastSpellId = 0xFFFE;
  static constexpr int kClanSlots = 256;
  static constexpr int kChangeRows = 20, kChangeCells = 58;
  static constexpr int kMarketEntries = 80;
  static constexpr int32_t kFirstFrame = 72000;

  // From a map file (the map reader comes later: the world starts empty).
  CGameMap(const char* mapPath, int32_t value, platform::Window* owner, IWorldSession* session);
  // Blank, for the editor and tests: no objects, a random market.
  CGameMap(int width, int height, int32_t value, platform::Window* owner, IWorldSession* session, uint32_t seed = 1);
  ~CGameMap() override;
  CGameMap(const CGameMap&) = delete;
  CGameMap& operator=(const CGameMap&) = delete;

  // ---- construction and teardown
  void InitWorld();
  void AllocObjectGrid();
  void FreeWorld();
  void DeleteObject(CGameObject* object, int takeOff);
  void PopOrder(CGameObject* object);

  // ---- seams (not owned)
  void SetSound(IWorldSound* sound) { sound_ = sound; }
  void SetView(IWorldView* view) { view_ = view; }
  IWorldSession* Session() const { return session_; }
  bool IsNetworkGame() const { return session_ != nullptr; }
  // Network game: whether this machine sends the orders of a clan (single
  // player: always).
  bool IsPlayedHere(int clan) const;
  // First call of a world frame: reseeds the generator from the session and
  // gives back the frame's batch of orders. Nothing in single player.
  void BeginSessionFrame();
  // False when the tile-type table could not be read (TileTypesError() names
  // the file): the shell must not start a map on this world.
  // A map file that failed to load leaves the world as constructed and its
  // reason here (the file and what is wrong); the start must not use it.
  bool CanStart() const { return TileTypesError().empty() && loadError_.empty(); }
  const std::string& LoadError() const { return loadError_; }

  // ---- random numbers
  // Network game: advance draws, 0 peeks. Single player: every call draws.
  int SyncRandom(int advance);
  CSyncRandom& Random() { return random_; }

  // ---- objects: records and creation
  std::unique_ptr<CGameObject> NewObject(int type);
  CGameObject* CreateObject(int x, int y, int type, int pose, int idFlag);
  // Moves a numbered object to a free id above its own in the same band (a
  // loaded object takes its stored id); false when it cannot.
  bool MoveToId(CGameObject* object, int id);
  CGameObject* MarkObjectRemoved(CGameObject* object);
  CGameObject* PlaceObjectInCell(CGameObject* object);
  void UnlinkFromCell(CMapObject* object);
  void UnlinkCellEntry(CMapObject* entry, int column, int row);
  CMapObject* FindFootprintEntry(int column, int row, CGameObject* object);
  CMapObject* AddFootprintEntry(int column, int row, CGameObject* object, int fineX, int fineY);
  void UpdateFootprintEntries(CGameObject* object, int remove);
  void RemoveFootprintEntries(CGameObject* object) { UpdateFootprintEntries(object, 1); }
  int CompareDepth(CMapObject* element, int fineX, int fineY);
  CMapObject* FindDepthSlot(CMapObject* head, int fineX, int fineY, CMapObject** last);
  void EnsureFootprint(CGameObject* object);
  void AssignObjectZone(CGameObject* object);
  static int GetPoseInitialFrame(int pose);
  CGameObject* GetObjectById(int id) const;
  CMapObject* CellHead(int column, int row) const;
  bool IsBoatHullType(int type) const;
  int LastError() const { return lastError_; }
  void SetLastError(int e) { lastError_ = e; }

  // ---- sprites
  int BuildSpriteFileName(CGameObject* object, int* selector, std::string* name, int* spriteType);
  CWskImage* LoadObjectSprite(CGameObject* object, int* selector, const std::string& name, int frameSteps,
                              int onDemand);
  CWskImage* GetCachedSprite(int type, int pose, int key);
  void ReleaseObjectSprite(CGameObject* object);
  void FreeObjectSprite(CGameObject* object);
  void FlushSpriteCache();
  int CountCachedSprites() const { return spriteCache_.CountImages(); }
  void FreeObjectChain(CGameObject* first);
  CSpriteCache& SpriteCache() { return spriteCache_; }
  // Selection markers by zoom level (0 Sel11, 1 Sel22, 2 MEdBat) and clan
  // flags (0 Drapeau1, 1 Drapcap1); null when not installed.
  CWskImage* SelectionMarker(int zoom, int which) const;
  CWskImage* FlagImage(int which, int zoom) const;

  // ---- lists and selection
  int InsertInList(CObjectList* list, CGameObject* object, int markGroup);
  int SelectObject(CGameObject* object);
  void RemoveFromList(CObjectList* list, CGameObject* object);
  void DeselectObject(CGameObject* object);
  void QueueMarkerRedraw(CGameObject* object);
  void FlushMarkerRedraw();
  int ListAddOrRemove(std::unique_ptr<CObjectList>* slot, CGameObject* object, int keepFlags, int markGroup);
  void QueuePanelRefresh(CGameObject* object);
  void FlushPanelRefresh();
  CObjectList* ClearList(CObjectList* list, int unmarkGroups);
  void ClearSelectionBits();
  void ClearSelection();
  bool IsSelectedOrGrouped(const CGameObject* object) const;
  ObjectListNode* SelectGroupOf(CGameObject* object);
  // A random entry of the type's cycle sounds at the object, unless it speaks.
  void PlaySelectionVoice(CGameObject* object);
  ObjectListNode* SelectInRectangle(int x0, int y0, int x1, int y1, int additive);
  void ResetSelectionMode() { selection_.mode = 0; }
  ObjectListNode* PushObjectNode(std::vector<CGameObject*>* list, CGameObject* object);
  CObjectList& Selection() { return selection_; }
  CObjectList* DyingList() const { return dyingList_.get(); }
  CObjectList* MarkerList() const { return markerList_.get(); }
  CObjectList* PanelList() const { return panelList_.get(); }

  // ---- poses and turning
  static int GetPoseDirection(int pose);
  static int GetObjectDirection(const CGameObject* object);
  static int GetPoseFrameCount(int type, int pose);
  static bool IsPoseFinished(int type, int pose, int frame, int strict);
  static int GetTurnPose(int direction, int sense);
  int TurnTowards(CGameObject* object, int wanted);
  bool CanMoveInPose(int type, int pose) const;
  void SetObjectPose(CGameObject* object, int pose);
  static bool IsUnitBoatOrBuilding(int type);
  static int GetDirectionIndex(int pose);
  void SetDestination(CGameObject* object, int x, int y);

  // ---- clans
  CClan* GetClan(int index) const;
  int ClanCount() const { return clanCount_; }
  CClan* GetOrCreateClan(CGameObject* object, int index);
  CClan* AddObjectToClan(CGameObject* object, bool* created, int index);
  CClan* CreateClanRecord(const char* name, int ignored, int* indexOut);
  // An uncounted clan a save names whose members have all gone.
  CClan* RestoreEmptyClan(int index);
  void RemoveObjectFromClan(CGameObject* object, int index, int keep);
  void RemoveFromClanList(CGameObject* object, int index);
  int TransferObjectToClan(CGameObject* object, CClan* clan);
  void FreeClan(int index);
  int DeleteClan(CClan* clan);
  void DeleteObjectList(ClanListNode* first);
  void ClearSiteUnderBuilding(CGameObject* building);
  void UseClanResource(CClan* clan, int item, int amount);
  void PushClanList(CClanList* list, CGameObject* object) { list->Push(object); }
  int FindClanIndex(const CClan* clan) const;
  void LinkClanChain(CClan* clan, CClan* head);
  void UnlinkClanChain(CClan* clan);
  int GetBuildingRawMaterialSlot(const CGameObject* object) const;
  int LocalPlayerClan() const { return localClan_; }
  void SetLocalPlayerClan(int clan) { localClan_ = clan; }
  // Marks cell k of a clan's row of the interface change grid.
  void MarkChange(int clan, int cell);
  uint8_t ChangeCell(int clan, int cell) const;
  uint32_t ChangedRows() const { return changedRows_; }

  // ---- life cycle
  void UpdateWaterState(CGameObject* object, int x, int y, int loading);
  // A creature's terrain mode at a point: swimming or walking (its water
  // state), re-registered with its clan's controller when it comes ashore.
  void UpdateTerrainMode(CGameObject* object, int x, int y, int flag);
  void CountIntoClan(CGameObject* object);
  void CountOutOfClan(CGameObject* object);
  void AccountDeath(CGameObject* object);
  void UpdateOccupancyCounters(CGameObject* object);
  void RemoveOccupancyCounters(CGameObject* object);
  void ReleaseOccupancy(CGameObject* object) { RemoveOccupancyCounters(object); }
  void RefreshObjectZone(CGameObject* object);
  void UpdateObjectZone(CGameObject* object) { AssignObjectZone(object); }
  int BeginObjectRemoval(CGameObject* object);
  void DeleteExpiredObjects();
  void SetShownGear(CGameObject* object, int gear);
  void AllocStoreTables(CStoreBlock* store, int type);
  void SetupStoreBlock(CStoreBlock* store, int type) { AllocStoreTables(store, type); }
  void SetFootprintFromImage(CGameObject* object, CWskImage* image);
  void LearnFootprint(CGameObject* object, CWskImage* image) { SetFootprintFromImage(object, image); }
  void OnCreatureCreated(CGameObject*) {}
  int HasCapability(const CGameObject* object, int kind) const;
  int GetBuildingCountAt(int x, int y, int clan) const;
  int GetUnitCountAt(int x, int y, int clan) const;
  int GetResourceAt(int x, int y, int item) const;
  void AddBuildingAt(int x, int y, int clan);
  void AddUnitAt(int x, int y, int clan);
  void AddResourceAt(int x, int y, int item, int amount);
  void RemoveBuildingAt(int x, int y, int clan);
  void RemoveUnitAt(int x, int y, int clan);
  void MarkCoarseCell(int x, int y, int item, int amount);
  COccupancyGrid* CoarseGrid() const { return occupancy_.get(); }
  int CoarseGridShift() const { return coarseShift_; }
  int32_t FrameCounter() const { return frameCounter_; }
  // A saved game's frame counter, set at once whatever its value.
  void SetFrameCounter(int32_t frame) { frameCounter_ = frame; }

  // ---- market
  void ComputeMarketTotal();
  const std::array<MarketEntry, kMarketEntries>& Market() const { return market_; }
  std::array<MarketEntry, kMarketEntries>& Market() { return market_; }
  int32_t MarketTotal() const { return marketTotal_; }
  void SetMarketTotal(int32_t total) { marketTotal_ = total; }
  // Random stocks and prices, for a map without a market block.
  void MakeRandomMarket() { BuildBlankMarket(); }

  // ---- the map file (world/GameMapFile*.cpp)
  // 0 written, 2 the file cannot be made (an existing file is untouched),
  // 9 no minimap picture can be made (nothing written).
  int SaveMap(const char* path);
  // The zone tables of both seasons built from the terrain; season 0 is
  // current afterwards.
  void BuildSeasonZones();
  CMapFileState& FileState() { return fileState_; }
  const CMapFileState& FileState() const { return fileState_; }
  // The six view fields the file stores: scroll position, view origin and
  // scroll step (x, y each). Setting them drops the view cache.
  std::array<int32_t, 6> GetViewFields() const;
  void SetViewFields(const std::array<int32_t, 6>& fields);

  // ---- state hash and dump
  void WalkState(IStateVisitor& v) const;
  uint32_t ComputeStateHash() const;
  void DumpState(std::ostream& out) const;

  // ---- path requests and re-planning (world/GameMapPaths.cpp)
  // Files a path request (network games: always at the back, so peers queue
  // alike); 1 when filed anew, 0 when the pending one took the flags.
  int ReserveTarget(CGameObject* object, int mode, int flags);
  void RemovePathRequest(CGameObject* object);
  // Drops the search in progress.
  void PathFinderReset();
  // Serves the queue: called once per frame.
  void RunObjectTimers();
  // 0 path found, 1 search unfinished, 3 no path or cannot search now.
  int ReplanMove(CGameObject* object, int size, int nodeFlags, int request);
  int ApplyPath(CGameObject* object, CPathFinder::Path path);
  // `lastIndex` is the new path's length minus one; a step under way stays first.
  void CopyPathBytes(CGameObject* object, CPathFinder::Path bytes, int lastIndex);
  int StopAndKeepDestination(CGameObject* object);
  int RequeueAfterBlock(CGameObject* object, CGameObject* blocker);
  void NotifyTimer(CGameObject* object);
  CPathFinder& PathFinder();
  CPathRequestList& PathRequests() { return pathRequests_; }

  // ---- counted stubs of later issues (world/GameMapStubs.cpp)
  static int StubCalls(std::string_view name);
  // Every counted call since the last reset, in order.
  static const std::vector<std::string>& StubSequence();
  static void ResetStubCalls();
#include "world/GameMapAnimals.inc"
#include "world/GameMapBoats.inc"
#include "world/GameMapChanges.inc"
#include "world/GameMapDraw.inc"
#include "world/GameMapFight.inc"
#include "world/GameMapGroups.inc"
#include "world/GameMapMove.inc"
#include "world/GameMapOrders.inc"
#include "world/GameMapPermits.inc"
#include "world/GameMapQuad.inc"
#include "world/GameMapQueries.inc"
#include "world/GameMapScenario.inc"
#include "world/GameMapSelection.inc"
#include "world/GameMapShell.inc"
#include "world/GameMapSites.inc"
#include "world/GameMapSpells.inc"
#include "world/GameMapStock.inc"
#include "world/GameMapStubs.inc"
#include "world/GameMapUnitAgents.inc"
#include "world/GameMapWaves.inc"
#include "world/GameMapWork.inc"
#include "world/GameMapWorkers.inc"
#include "world/NetOrders.inc"

  // Season clock (lengths of the two seasons and the countdown) and the two
  // counters kept with the map file.
  std::array<int32_t, 3>& SeasonClock() { return seasonClock_; }
  std::array<int32_t, 2>& MapCounters() { return mapCounters_; }

 protected:
  static void CountStubCall(const char* name);

 private:
  friend class CWorldBuilder;
  void InitMembers();
  void BuildBlankMarket();
  void FreeObjectRecord(std::unique_ptr<CGameObject> object);
  void FreeOrderQueue(COrderNode*& head);
  void LinkIntoCell(CMapObject* entry, int column, int row, int fineX, int fineY);
  static void UnlinkCellEntryRaw(CMapObject*& head, CMapObject* entry);
  CMapObject*& CellRef(int column, int row);
  bool InGrid(int column, int row) const;
  void DropImage(std::unique_ptr<CWskImage>& image);
  void LoadWorldImages();
  void WalkClan(IStateVisitor& v, int index, const CClan& clan) const;
  void WalkObject(IStateVisitor& v, const CGameObject& o) const;
  void WalkCells(IStateVisitor& v) const;
  void WalkFileState(IStateVisitor& v) const;
  std::unique_ptr<CGameObject>* OwnerSlot(const CGameObject* object);

  // Members, in the world record's order.
  std::array<MarketEntry, kMarketEntries> market_{};
  int32_t marketTotal_ = 0;
  std::unique_ptr<COccupancyGrid> occupancy_;
  IWorldSession* session_ = nullptr;
  std::vector<uint8_t> changeGrid_;  // 20 rows of 58 cells, each starting at 58
  uint32_t changedRows_ = 0;
  int32_t frameCounter_ = kFirstFrame;
  std::array<int32_t, 3> seasonClock_{};
  std::array<int32_t, 2> mapCounters_{};
  int32_t timedMessage_[3] = {0, 0, 10};
  std::string timedMessageText_;
  platform::Font* messageFont_ = nullptr;  // the shell's, made at map start
  std::string briefing_;
  uint8_t headerBytes_[2] = {};
  std::string scenarioString_;
  std::string secondScenarioText_;
  std::array<int32_t, 8> viewQuad_{};
  int32_t interfaceWord_ = 0;
  std::array<void*, 16> pointerTable_{};
  int32_t viewChangeWord_ = 0;
  int32_t localClan_ = 0;
  uint8_t localBit_ = 0;
  std::vector<CMapObject*> objectGrid_;  // column-major heads of the cell lists
  uint8_t flags_[2] = {};
  int32_t mapWord_ = 0;
  std::unique_ptr<CWskImage> scratchImage_;
  std::array<std::array<std::unique_ptr<CWskImage>, 3>, 3> selectionMarkers_;
  class CPathPlaces;
  std::unique_ptr<IPathPlaces> pathPlaces_;
  std::unique_ptr<CPathFinder> pathFinder_;  // made at the first search
  CPathRequestList pathRequests_;
  int32_t zoneWord_ = 0;
  int32_t clanCount_ = 0;
  // Clan slots by index: peers walk clans in index order.
  std::array<std::unique_ptr<CClan>, kClanSlots> clans_;
  CSpriteCache spriteCache_;
  std::vector<CGameObject*> redrawList_, animateList_;
  CObjectList selection_;
  std::unique_ptr<CObjectList> markerList_, panelList_, cycleList_, highlightList_, frameList_, dyingList_;
  uint8_t viewPhaseIndex_ = 1;
  uint8_t viewPhases_[2] = {32, 64};
  std::array<int32_t, 6> gridViewWords_{};
  CMiniMapWnd* minimap_ = nullptr;
  std::string mapFileName_;
  std::string loadError_;
  uint8_t presentFlag_ = 0;
  int32_t coarseShift_ = 0;
  // The id table owns the objects: walked by id, peers agree on order.
  std::vector<std::unique_ptr<CGameObject>> ids_;
  int idHint_[2] = {0, kFirstSpellId};  // no free id below these (ordinary, spell)
  // Objects made without an id, in creation order.
  std::vector<std::unique_ptr<CGameObject>> unnumbered_;
  int32_t redrawMode_ = 0;
  int32_t distanceSentinel_ = 100000000;
  std::array<std::array<std::unique_ptr<CWskImage>, 3>, 2> flagImages_;
  uint8_t visionActive_ = 0;
  std::string mapStrings_[3];
  std::array<void*, 5> spellSprites_{};
  std::array<void*, 3> quadtreeRoots_{};
  CMapFileState fileState_;

  CSyncRandom random_;
  int lastError_ = 0;
  IWorldSound* sound_ = nullptr;
  IWorldView* view_ = nullptr;
};
