// Record initialisers and the member lists of carriers.
#include "world/GameObject.h"

#include <algorithm>

#include "behaviour/AgentNode.h"
#include "data/TypeTable.h"

CStoreBlock::CStoreBlock() = default;
CStoreBlock::~CStoreBlock() = default;

// The two count lists lose their elements, while creatures has a fixed size and is zeroed in
// place. Resetting production lets go of whatever it held.
void CStoreBlock::Clear() {
  byte0 = 0;
  byte1 = 255;
  counts[0].clear();
  counts[1].clear();
  creatures.fill(0);
  production.reset();
  tailByte = 0;
  tailWord = 0;
}

// The neighbours are not told: their previous and next still point here, so take an entry out of
// its cell list before calling this.
void CMapObject::ClearLinks() {
  id = 0xFFFF;
  previous = next = nullptr;
  owner = nullptr;
}

// ClearState runs last and wins, so x, y, the fine position and frameStamp end at -1, not 0. The
// zone, the vision point and the seen-by bits keep the values set here.
void CMapObject::Init() {
  ClearLinks();
  zone = 0xFFFF;
  orders = nullptr;
  type = 0;
  pose = 0;
  x = y = 0;
  fineX = fineY = 0;
  frameStamp = 0;
  subCounter = 0;
  selection = 0;
  stateFlags = 0;
  visionX = 0;
  visionY = 0;
  seenBy = seenBy2 = 0;
  ClearLinks();
  ClearState();
}

// The orders pointer is dropped without freeing the nodes, and id and zone are left alone.
void CMapObject::ClearState() {
  x = y = -1;
  fineX = fineY = -1;
  type = 0;
  pose = 0;
  clan = 255;
  previous = next = nullptr;
  owner = nullptr;
  selection = 0;
  stateFlags = 0;
  frameStamp = -1;
  orders = nullptr;
}

CGameObject* CMapObject::Owner() { return owner ? owner : static_cast<CGameObject*>(this); }

// ClearLinks nulls the owner, so it has to run before the owner is set. The entry's own id stays
// 0xFFFF.
CFootprintEntry::CFootprintEntry(CGameObject* object) {
  ClearLinks();
  owner = object;
}

CGameObject::CGameObject() { InitBase(); }

CGameObject::~CGameObject() {
  // Its agent and the messages naming it learn of the death while the record
  // is still whole.
  if (mailbox) mailbox->Shutdown();
}

bool CGameObject::HasMotionPart() const {
  return kind == ObjectKind::Creature || kind == ObjectKind::Boat || kind == ObjectKind::BoatHull ||
         kind == ObjectKind::Custom;
}

// ClearState wipes position, type and clan too, so set those after this call, not before.
void CGameObject::InitMotion() {
  ClearState();
  // The static part's share of the clear-state step.
  sightShape = 20;
  sightRadius = 0;
  life = 255;
  secondBar = 0;
  mailbox.reset();
  savedPose = 0;
  stepPose = 0;
  staticByte = 255;
  animFrame = 1;
  destX = destY = 0xFFFF;
  path.clear();
  pathStep = 0xFFFF;
  linked = nullptr;
  motionWord = 0;
  motionByte = 0;
  pathRequest = nullptr;
  pendingOrders = nullptr;
  motionPointer = nullptr;
  waitingFor = 0xFFFF;
}

void CGameObject::InitBase() {
  // The qualified name is needed: a plain Init() would pick CGameObject::Init, which calls
  // InitBase again without end.
  CMapObject::Init();
  InitMotion();
}

void CGameObject::InitBoatState() {
  InitMotion();
  // Only the low four bits are cleared: 0x0123 becomes 0x0120.
  wakeCounter &= ~0xFu;
  boatState = 1;
  // The top four bits survive and the low twelve are all set: 0x3005 becomes 0x3FFF.
  boatDestX = static_cast<uint16_t>((boatDestX & 0xF000u) | 4095u);
  boatDestY = 4095;
  orders = nullptr;
  boatSpare = 0;
  oarPairs = 2;
  oarFrame = 0;
  savedPose = 0;
  crew.clear();
  passengers.clear();
}

void CGameObject::Init() {
  InitBase();
  staticWord = 0;
  shownGear = 0;
  carriedItem = 0;
  store.Clear();
  InitBoatState();
}

CStoreBlock* CGameObject::GetStoreBlock() { return HasStore() ? &store : nullptr; }

// Adding C to [A, B] gives [A, C, B]. The head keeps its place, and duplicates are not checked
// for.
static CGameObject* AddSecond(std::vector<CGameObject*>& list, CGameObject* object) {
  // A new member goes right after the head; an empty list takes it as head.
  list.insert(list.empty() ? list.end() : list.begin() + 1, object);
  return object;
}

CGameObject* CGameObject::AddPassenger(CGameObject* object) { return AddSecond(passengers, object); }
CGameObject* CGameObject::AddCrewMember(CGameObject* object) { return AddSecond(crew, object); }

int CGameObject::RemoveFromMemberList(CGameObject* object, bool crewList) {
  auto& list = crewList ? crew : passengers;
  auto it = std::find(list.begin(), list.end(), object);
  if (it == list.end()) return 1;
  list.erase(it);
  return 0;
}

// Passengers are tried first, and crew only if the object is not among them, so one call removes
// at most one entry.
int CGameObject::RemoveMember(CGameObject* object) {
  if (RemoveFromMemberList(object, false) == 0) return 0;
  return RemoveFromMemberList(object, true);
}

// The first match in list order wins. On failure, which includes a missing type table, *member is
// left untouched.
int CGameObject::FindInMemberList(int size, bool crewList, CGameObject** member) const {
  const CTypeTable* types = TypeTable_Instance();
  for (CGameObject* m : crewList ? crew : passengers) {
    if (m && types && types->GetDim(m->type) == size) {
      if (member) *member = m;
      return 0;
    }
  }
  return 1;
}

CGameObject* CGameObject::FindMemberOfKind(int size) const {
  CGameObject* m = nullptr;
  if (FindInMemberList(size, false, &m) == 0) return m;
  if (FindInMemberList(size, true, &m) == 0) return m;
  return nullptr;
}

// Ranges overlap, so order matters: 540 is Goods although it also lies within Static's 320 to 600,
// and a hull must be caught before Building. Gaps such as 72 to 105 give None.
ObjectKind ObjectKindOf(int type, bool isHull) {
  // The factory's order of tests: the first match wins.
  if (type >= 531 && type <= 550) return ObjectKind::Goods;
  if (type >= 60 && type <= 71) return ObjectKind::Boat;
  if (type >= 106 && type <= 314 && isHull) return ObjectKind::BoatHull;
  if (type <= 59) return ObjectKind::Creature;
  if (type >= 551 && type <= 600) return ObjectKind::Generic;
  if (type >= 106 && type <= 314) return ObjectKind::Building;
  if (type >= 320 && type <= 600) return ObjectKind::Static;
  if (type >= 701 && type <= 750) return ObjectKind::Spell;
  if (type >= 762 && type <= 769) return ObjectKind::Cloud;
  if (type >= 886) return ObjectKind::Custom;
  return ObjectKind::None;
}
