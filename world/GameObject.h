#pragma once
// Game object records: the header every thing on the map shares, and the one
// record of every other kind, whose kind says which of its parts are used.

#include <cstdint>
#include <memory>
#include <vector>

#include "world/OrderNode.h"
#include "world/StoreBlock.h"

class CAgentNode;
class CGameObject;
struct CPathRequestNode;

// Record kinds chosen by the factory from the type id.
enum class ObjectKind : uint8_t {
  None,
  Goods,
  Boat,
  BoatHull,
  Creature,
  Generic,
  Building,
  Static,  // resources, trees and inert objects
  Spell,
  Cloud,
  Custom,
};

// State flag bits.
inline constexpr uint16_t kObjTurnCcw = 0x08, kObjTurnCw = 0x10, kObjViewPhase = 0x60, kObjOffGrid = 0x80,
                          kObjInContainer = 0x100, kObjDying = 0x400, kObjRefresh = 0x800, kObjWater = 0x3000,
                          kObjNoIdle = 0x4000;
// Set while the object's sight is in the fog grid.
inline constexpr uint16_t kObjSightShown = 0x8000;
inline constexpr uint8_t kSelSelected = 0x01, kSelSeveral = 0x02, kSelGroup = 0x20, kSelHidden = 0x80;
// Set when a path search answered for the object, cleared when it files a
// new request.
inline constexpr uint8_t kSelPathDone = 0x08;

// The header: what a grid cell entry holds.
class CMapObject {
 public:
  virtual ~CMapObject() = default;

  void ClearLinks();
  CMapObject* ResetLinks() {
    ClearLinks();
    return this;
  }
  void Init();
  void ClearState();

  // The object this entry stands for (itself for a real object).
  CGameObject* Owner();
  bool IsFootprintEntry() const { return owner != nullptr; }

  uint16_t id = 0xFFFF;
  int32_t frameStamp = -1;
  CGameObject* owner = nullptr;  // set in a footprint entry only
  CMapObject* previous = nullptr;
  CMapObject* next = nullptr;
  int16_t type = 0;
  uint16_t pose = 0;
  int16_t x = -1, y = -1;
  int32_t fineX = -1, fineY = -1;
  uint16_t stateFlags = 0;
  COrderNode* orders = nullptr;
  uint8_t selection = 0;
  uint16_t animFrame = 0;
  uint8_t clan = 255;
  uint8_t subCounter = 0;
  uint8_t soundGuard = 0;  // machine-local: left out of the state hash
  // A sea animal's shown pose (0: its own pose), renewed every frame from
  // the world's state: the drawing only reads it.
  uint16_t seaPose = 0;
  int16_t visionX = 0;
  uint16_t visionY = 0;
  uint16_t zone = 0xFFFF;
  uint8_t seenBy = 0, seenBy2 = 0;
};

// Stands for a multi-cell object in a cell other than its own.
class CFootprintEntry : public CMapObject {
 public:
  explicit CFootprintEntry(CGameObject* object);
};

class CGameObject : public CMapObject {
 public:
  CGameObject();
  ~CGameObject() override;
  CGameObject(const CGameObject&) = delete;
  CGameObject& operator=(const CGameObject&) = delete;

  void InitMotion();
  void InitBase();
  void InitBoatState();
  // The whole record of the boat kind, the largest.
  void Init();

  bool HasStaticPart() const { return kind != ObjectKind::Spell && kind != ObjectKind::Cloud; }
  bool HasMotionPart() const;
  bool HasBoatPart() const { return kind == ObjectKind::Boat || kind == ObjectKind::BoatHull; }
  bool HasStore() const { return HasBoatPart() || kind == ObjectKind::Building; }

  // Store of a boat or building; none for other kinds.
  CStoreBlock* GetStoreBlock();

  // Passenger and crew lists: a new member goes in second place.
  int CountPassengers() const { return static_cast<int>(passengers.size()); }
  int CountCrew() const { return static_cast<int>(crew.size()); }
  CGameObject* AddPassenger(CGameObject* object);
  CGameObject* AddCrewMember(CGameObject* object);
  // 0 when found and removed, 1 when not listed.
  int RemoveFromMemberList(CGameObject* object, bool crewList);
  int RemoveMember(CGameObject* object);
  // 0 and the member whose footprint size is `size`, else 1.
  int FindInMemberList(int size, bool crewList, CGameObject** member) const;
  CGameObject* FindMemberOfKind(int size) const;

  ObjectKind kind = ObjectKind::None;

  // Static part.
  std::unique_ptr<CAgentNode> mailbox;
  uint8_t sightShape = 20, sightRadius = 0;
  // The radius the fog grid holds at the last vision point, so removal takes
  // away what was added (machine-local: left out of the state hash).
  uint8_t visionRadius = 0;
  uint8_t life = 255;
  uint8_t secondBar = 0;
  uint8_t lastSeenPose = 0;  // machine-local (local player's view)
  // Drawing marks of this machine: the flash count of a hit, the clan
  // flag's frame and the pass that drew the flag.
  uint8_t flashCount = 0, flagFrame = 1, flagPhase = 0;
  uint32_t staticWord = 0;
  uint8_t staticByte = 255;

  // Goods part.
  uint16_t carrierId = 0xFFFF;
  uint8_t goodsFlag = 0;

  // Motion part.
  uint16_t destX = 0xFFFF, destY = 0xFFFF;
  int16_t startX = 0, startY = 0;
  std::vector<uint8_t> path;  // direction bytes; empty = no path
  uint16_t pathStep = 0xFFFF;
  int16_t pathWord = 0;
  CGameObject* linked = nullptr;
  uint32_t motionWord = 0;
  uint8_t motionByte = 0;
  CPathRequestNode* pathRequest = nullptr;
  void* motionPointer = nullptr;
  COrderNode* pendingOrders = nullptr;
  // Id of the standing object this one last found in its way (0xFFFF
  // none): met again, it is faced instead of planned around once more.
  uint16_t waitingFor = 0xFFFF;

  // Creature part.
  int16_t shownGear = 0;
  int16_t carriedItem = 0;
  uint8_t creatureBytes[2] = {};
  uint8_t stats[6] = {};
  uint8_t markerFrame = 1;  // machine-local drawing state
  CGameObject* container = nullptr;
  // The spell type (701-750) a clan's caster casts next; -1 none.
  int16_t chosenSpell = -1;

  // Store block (buildings, boats and hulls).
  CStoreBlock store;

  // Boat part (boats and hulls).
  uint16_t savedPose = 0;
  uint16_t stepPose = 0;
  uint8_t boatState = 1;
  uint8_t oarPairs = 2;
  uint8_t oarFrame = 0, boatSpare = 0;
  uint16_t boatDestX = 4095, boatDestY = 4095;
  uint16_t wakeCounter = 0;
  std::vector<CGameObject*> crew, passengers;

  // Spell part.
  uint16_t secondPose = 0;
  uint16_t spellWords[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  int32_t targetX = -1, targetY = -1;
  uint32_t spellLongs[2] = {};
  uint8_t animPhase = 0;
  uint16_t spellWord = 0;
  uint8_t spellBytes[2] = {};
  uint16_t spellTail[2] = {};
  // The spell's caster and target (cleared when either is freed), and what
  // a spell leaves on the object it works on: four modifier bytes (armour,
  // melee, ranged, civil) and the clan it had before a control spell.
  CGameObject* spellCaster = nullptr;
  CGameObject* spellTarget = nullptr;
  int8_t spellModifiers[4] = {};
  uint8_t controlledFrom = 255;
};

// Kind of record the factory makes for a type id (the hull test needs the
// type database).
ObjectKind ObjectKindOf(int type, bool isHull);
