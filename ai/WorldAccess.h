#pragma once
// The world as behaviour code and controllers see it: one per controller and
// one for a running map. Almost every operation checks for a world, converts
// an argument and forwards; without a world each answers its neutral value.
//
// An instance is also a creature-shaped object record, so it can stand where
// an object is expected: a copy serves as a route probe (type 884) whose path
// request delivers the route into its owner's fields, and the world's path
// step makes a temporary one to step an object to a neighbouring cell.

#include <cstdint>
#include <vector>

#include "world/GameObject.h"

class CGameMap;
class CAgentNode;
class CAiSettlement;
class COccupancyGrid;
struct CClan;
struct ClanListNode;
struct CObjectList;
struct MarketEntry;

// The 8 direction codes as (dx, dy): 0 is north-east, going clockwise.
inline constexpr int kDirectionDx[8] = {1, 1, 1, 0, -1, -1, -1, 0};
inline constexpr int kDirectionDy[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
// The direction code of a step of at most one cell each way; 0 for none.
int DirectionOfStep(int dx, int dy);

// One question of CollectObjects: a square of half size `half` around (x, y)
// seen by `player`.
struct CollectQuery {
  int16_t x = 0, y = 0, half = 0, spare = 0, player = 0;
};

class CWorldAccess : public CGameObject {
 public:
  static constexpr int16_t kProbeType = 884;

  // Initialised as the factory makes a new creature; the world is not owned.
  explicit CWorldAccess(CGameMap* world);
  // A whole copy: the world, the creature part's plain fields, the agent
  // link and the route fields. Never the copied one's path request.
  CWorldAccess(const CWorldAccess& other);
  CWorldAccess& operator=(const CWorldAccess& other);
  // A probe still waiting for its route leaves the world's queue.
  ~CWorldAccess() override;

  CGameMap* World() const { return world_; }
  // The own-clan flag: 1 as made.
  uint8_t Flag() const { return flag_; }

  // ---- the probe's link to the agent it searches for (not owned)
  void SetAgentLink(CAgentNode* node) { agentLink_ = node; }
  CAgentNode* AgentLink() const { return agentLink_; }

  // ---- objects, positions and movement
  int ReadObjectId(const CGameObject* object) const;
  CGameObject* GetObjectById(int id) const;
  int GetFootprintSize(const CGameObject* object) const;
  int IsBuilding(const CGameObject* object) const;
  int IsIdle(const CGameObject* object) const;
  // The object takes new orders: alive and not held (going into, or
  // working in, a building; bound by a spell). Read from the world alone,
  // so every machine answers alike.
  bool TakesOrders(const CGameObject* object) const;
  int IsBusyAnimating(const CGameObject* object) const;
  int GetPoseStep(const CGameObject* object) const;
  // 0 on sea sub-cells, 1 elsewhere, -1 without a world.
  int IsWalkable(int x, int y) const;
  void StepInDirection(int* x, int* y, int direction) const;
  void StepToNeighbour(CGameObject* object, int x, int y, int pathMode);
  // Makes `probe` a route probe from the start to the destination for a
  // walker of footprint size `routeValue` and files its path request. The
  // search later writes the route's direction bytes into `buffer`, the index
  // of its first step into `index` and its end point into (endX, endY); no
  // route gives an empty buffer and -1 everywhere. The outputs must outlive
  // the request (ReleasePathRequest). Answers the probe without an agent
  // link, else whether a request was filed; 0 without a world.
  intptr_t SetPathData(CWorldAccess* probe, int startX, int startY, int destX, int destY, int routeValue,
                       std::vector<uint8_t>* buffer, int16_t* index, int32_t* endX, int32_t* endY);
  intptr_t SetPathData(CWorldAccess* probe, int startX, int startY, int destX, int destY, int routeValue,
                       std::vector<uint8_t>* buffer, int16_t* index, int16_t* endX, int16_t* endY);
  void ReleasePathRequest();
  int SetLinkedObject(CGameObject* object, CGameObject* other);
  int FindPlaceNear(int x, int y, CGameObject** out, int mode);
  // The form without the unit cannot measure from it: it answers none.
  int FindApproachPoint(int mode, CGameObject* object, int* outX, int* outY);
  // Where the unit stands to act on the target (the world's search).
  int FindApproachPoint(CGameObject* unit, CGameObject* target, int* outX, int* outY);
  int FindMooringPlace(CGameObject* object);
  int GetObjectRelation(const CGameObject* object, const CGameObject* other) const;
  int CountOccupants(const CGameObject* object) const;
  CObjectList* CollectObjects(const CollectQuery* queries, int count);
  void FreeObjectList(CObjectList** list);
  void SelectGearSlot(CGameObject* object, int slot, int flag);

  // ---- orders and actions
  int ApplyAction(int code, CGameObject* unit, CGameObject* target, CGameObject* second, int x, int y, int queueMode,
                  int item);
  int ExecuteCommand(int creatureType, CGameObject* building, int x, int y);
  bool CanCastSpell(int spell, CGameObject* caster, CGameObject* target);
  void CastSpell(int spell, CGameObject* caster, CGameObject* target);
  // The new object's mailbox, or null when nothing stays on the map.
  CAgentNode* CreateBuilding(int x, int y, int zone, int type, int clan, const CAiSettlement* settlement);

  // ---- clans, world values and the type database
  CClan* GetClan(int n) const;
  int GetClanCount() const;
  float GetClanRenown(int n) const;
  int32_t GetFrameCount() const;
  int GetSeason() const;
  int GetSeasonCount(int season) const;
  int GetGridShift() const;
  int GetMapWidth() const;
  int GetMapHeight() const;
  // The connectivity zone of a point (map units); -1 without a world.
  int GetZoneOfPoint(int x, int y) const;
  // How two zones link (-1 none, 0 same land zone, 1 over sea, 2 shore).
  int GetZoneLink(int zone1, int zone2) const;
  // Targets of an object category in a square of a zone; 0 without a world.
  int CountTargetsInSquare(int category, int x, int y, int halfSize, int zone, int mode) const;
  // The synced random number without advancing it; 0 without a world.
  int PeekRandom() const;
  COccupancyGrid* GetCoarseGrid() const;
  // `table` takes 78 amounts; 0 when the type has no stock, else 1.
  int GetTypeEntry(int type, int16_t* table) const;
  int GetCreatureTag(int type) const;
  int FindCreatureByTag(int value) const;
  void GetBuildingTags(int type, int* race, int* tag) const;
  int FindBuildingByTags(int race, int tag) const;
  int GetCreatureTypeValue(const CGameObject* object) const;
  int GetCarriedItemValue(const CGameObject* object) const;
  int GetResourceStock(CGameObject* object, int slot) const;
  // Whether the creature's type can carry the item of a resource slot (a
  // carrier drops a carry order for goods its type cannot hold).
  bool CanCarryResource(const CGameObject* object, int slot) const;
  int MarketBuyResource(CGameObject* building, int slot, int count);
  int MarketSellResource(CGameObject* building, int slot, int count);
  int MarketBuyItem(CGameObject* building, int type, int count);
  int MarketSellItem(CGameObject* building, int type, int count);

  // ---- further forwarders
  int GetWeaponKind(const CGameObject* object) const;
  void ClearObjectList(CObjectList* list);
  int PlaceShoreBuilding(CGameObject* object, int zone);
  void LeaveContainer(CGameObject* object, int mode);
  bool GetApproachCell(CGameObject* unit, CGameObject* target, int* outX, int* outY);
  CGameObject* FindStoreForCarrier(CGameObject* carrier);
  CGameObject* FindNearestStore(int x, int y, int clan, int item, CGameObject* object);
  CGameObject* FindNearestFreeCreature(int x, int y, int clan);
  CGameObject* FindResourceSource(int x, int y, int clan, int item, int unitType, int* waiting);
  int GetCellResource(int x, int y, int slot) const;
  int GetCellUnitCount(int x, int y, int clan) const;
  int GetCellBuildingCount(int x, int y, int clan) const;
  int GetStrikeValue(const CGameObject* object);
  int IsPassiveType(int creatureType);
  int InsertInList(CObjectList* list, CGameObject* object, int markGroup);
  void RemoveFromList(CObjectList* list, CGameObject* object);
  const ClanListNode* GetClanMembers(int n) const;
  int CountClanCreatures(int n) const;
  int32_t GetClanGold(int n) const;
  int GetResourceItem(int slot) const;
  MarketEntry* GetMarket() const;

  // ---- the world's side of a route probe (world/GameMapPaths.cpp)
  bool IsRouteProbe() const { return type == kProbeType && route_.buffer != nullptr; }
  // The search size class the probe asks for.
  int RouteSizeClass() const;
  // The search found `bytes` (first step at `index`) ending at (endX, endY).
  void DeliverRoute(std::vector<uint8_t> bytes, int index, int endX, int endY);
  void DeliverNoRoute();

 private:
  struct RouteFields {
    std::vector<uint8_t>* buffer = nullptr;  // direction list
    int16_t* index = nullptr;
    int32_t* endX = nullptr;
    int32_t* endY = nullptr;
    int16_t* endX16 = nullptr;  // or 16-bit end point fields
    int16_t* endY16 = nullptr;
    int value = 0;  // footprint size of the walker
  };
  void CopyPlainFields(const CWorldAccess& other);
  intptr_t FileRouteRequest(CWorldAccess* probe, int startX, int startY, int destX, int destY, const RouteFields& r);
  void WriteRouteEnd(int x, int y);

  CGameMap* world_ = nullptr;
  RouteFields route_;
  CAgentNode* agentLink_ = nullptr;
  uint8_t flag_ = 1;
};
