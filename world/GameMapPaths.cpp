// Path requests: objects queue for a search instead of searching when given
// a destination, and the world serves the queue once per frame.
#include <utility>
#include <vector>

#include "ai/WorldAccess.h"
#include "behaviour/AgentNode.h"
#include "data/TypeTable.h"
#include "platform/Clock.h"
#include "world/GameMap.h"
#include "world/TileTypes.h"

namespace {
constexpr int kStepsPerCall = 250;
constexpr uint32_t kServiceMs = 28;
constexpr int kWaterThreshold = 14;
constexpr double kSlowNodeFactor = 5.0;

bool IsCreature(const CGameObject* o) { return o->type >= 0 && o->type < 60; }
bool IsBoat(const CGameObject* o) { return o->type >= 60 && o->type <= 71; }
// The terrain-mode bits are the swimming state of the flag word.
bool InTerrainMode(const CGameObject* o) { return (o->stateFlags & kObjWater) != 0; }
bool HasGroupAgent(const CGameObject* o) { return o->mailbox && o->mailbox->Agent() && o->mailbox->Group(); }
// Walkable for large creatures: heath, marsh, sand, snow, ice.
bool LargeWalkable(int code) { return (code >= 1 && code <= 4) || code == 7; }

// The boat's 12-bit destination x, signed (0xFFF, none, reads -1).
constexpr uint16_t kBoatPathEnded = 0x2000;
int BoatDestinationX(const CGameObject* o) {
  const int x = o->boatDestX & 0x0FFF;
  return x >= 0x800 ? x - 0x1000 : x;
}

int CreatureKind(const CGameObject* o) {
  const CTypeTable* types = TypeTable_Instance();
  return types && IsCreature(o) ? types->GetCreatureKind(o->type) : 0;
}

// The size the search takes for an object: its type's size class (one or
// two object cells; the search knows no other walker), 8 for boats.
int SearchSize(const CGameObject* o) {
  if (IsBoat(o)) return CPathFinder::kBoat;
  if (const auto* probe = dynamic_cast<const CWorldAccess*>(o); probe && probe->IsRouteProbe())
    return probe->RouteSizeClass() >= 2 ? CPathFinder::kLargeCreature : CPathFinder::kSmallCreature;
  const CTypeTable* types = TypeTable_Instance();
  const int dim = types ? types->GetDim(o->type) : 1;
  return dim >= 2 ? CPathFinder::kLargeCreature : CPathFinder::kSmallCreature;
}

// A route probe searches for the agent it asks for: the objects acting
// with that agent (its group, in member order) stand aside meanwhile.
class CLookThrough {
 public:
  CLookThrough(CGameMap& map, CGameObject* o) : map_(map) {
    const auto* probe = dynamic_cast<const CWorldAccess*>(o);
    if (!probe || !probe->IsRouteProbe() || !probe->AgentLink()) return;
    for (CGameObject* g : probe->AgentLink()->GetAgentGroup()) {
      if (!g || (g->stateFlags & (kObjOffGrid | kObjDying))) continue;
      map_.MarkObjectRemoved(g);
      taken_.push_back(g);
    }
  }
  ~CLookThrough() {
    for (CGameObject* g : taken_) map_.PlaceObjectInCell(g);
  }
  CLookThrough(const CLookThrough&) = delete;
  CLookThrough& operator=(const CLookThrough&) = delete;

 private:
  CGameMap& map_;
  std::vector<CGameObject*> taken_;
};
}  // namespace

// The world as the path search sees it.
class CGameMap::CPathPlaces final : public IPathPlaces {
 public:
  explicit CPathPlaces(CGameMap& map) : map_(map) {}
  int PlacesWidth() const override { return map_.GetMapWidth(); }
  int PlacesHeight() const override { return map_.GetMapHeight(); }

  bool TestPlace(int x, int y, int kind, CGameObject* requester, int* ground) override {
    *ground = 0;
    switch (kind) {
      case CPathFinder::kSmallCreature:
      case CPathFinder::kLargeCreature: {
        CGameObject* blocker = nullptr;
        if (map_.FindPlaceNear(requester, x, y, &blocker, kind, 0) == 4) return !MayPass(requester, blocker);
        if (kind == CPathFinder::kSmallCreature) {
          *ground = SubCell(x, y);
          return false;
        }
        const int near = SubCell(x, y), far = SubCell(x + 1, y + 1);
        *ground = LargeWalkable(near) && LargeWalkable(far) ? far : 6;
        return false;
      }
      case CPathFinder::kBoat: {
        CGameObject* blocker = nullptr;
        const bool blocked = map_.FindFreeCellNear(requester, x, y, &blocker) != 0;
        *ground = map_.IsWaterBlock(x, y) ? 1 : 9;
        return blocked;
      }
      case CPathFinder::kTileWalker:
        *ground = map_.GetTileClass(x, y) == kTileClassWater ? 9 : 1;
        return false;
      default:
        return false;
    }
  }

 private:
  // Outside the map reads as deep sea.
  int SubCell(int x, int y) const {
    if (x < 0 || y < 0 || x >= map_.GetMapWidth() || y >= map_.GetMapHeight()) return 6;
    return map_.GetSubCellCode(x, y);
  }

  // A creature in the way does not block when the requester's unit agent
  // (a route probe's: the agent it searches for) lets it pass.
  bool MayPass(CGameObject* requester, CGameObject* blocker) const {
    if (!requester || !blocker || blocker->type >= 60 || !blocker->mailbox) return false;
    return map_.UnitMayPathThrough(requester, blocker);
  }

  CGameMap& map_;
};

CPathFinder& CGameMap::PathFinder() {
  if (!pathFinder_) {
    pathPlaces_ = std::make_unique<CPathPlaces>(*this);
    pathFinder_ = std::make_unique<CPathFinder>(*pathPlaces_);
  }
  return *pathFinder_;
}

int CGameMap::ReserveTarget(CGameObject* object, int mode, int flags) {
  if (!object) return 0;
  // In a network game every request goes to the back: which player is local
  // must not order the queue that all peers serve alike.
  const bool toBack = IsNetworkGame() || object->clan != localClan_;
  return pathRequests_.Add(object, mode, toBack, flags) ? 1 : 0;
}

void CGameMap::PathFinderReset() {
  if (pathFinder_) pathFinder_->Reset();
}

void CGameMap::RemovePathRequest(CGameObject* object) {
  if (!object || !object->pathRequest) return;
  if (object->pathRequest->flags & CPathRequestNode::kSearching) PathFinderReset();
  pathRequests_.Remove(object->pathRequest);
}

void CGameMap::RunObjectTimers() {
  if (!pathRequests_.Head()) return;
  const bool network = IsNetworkGame();
  // Single player keeps frames short; the clock is the installed one, which
  // headless runs drive by hand. Network games serve everything alike.
  const uint32_t deadline = platform::TickCount() + kServiceMs;
  CPathFinder& finder = PathFinder();
  for (CPathRequestNode* node = pathRequests_.Head(); node;) {
    CPathRequestNode* next = node->next.get();
    CGameObject* o = node->object;
    const int size = SearchSize(o);
    if (node->flags & CPathRequestNode::kSearching) {
      const bool onGrid = !(o->stateFlags & (kObjOffGrid | kObjDying));
      if (onGrid) MarkObjectRemoved(o);
      const double factor = finder.NodeFactor();
      if (CreatureKind(o) > 2) finder.SetNodeFactor(kSlowNodeFactor);
      CPathFinder::Path path;
      {
        CLookThrough through(*this, o);
        path = finder.Continue(kStepsPerCall);
      }
      if (onGrid) PlaceObjectInCell(o);
      finder.SetNodeFactor(factor);
      if (ApplyPath(o, std::move(path)) == 1) return;
    } else if (ReplanMove(o, size, node->flags, 1) == 1) {
      node->flags |= CPathRequestNode::kSearching;
      return;
    }
    if (IsCreature(o) && HasGroupAgent(o) && o->path.empty()) NotifyTimer(o);
    pathRequests_.Remove(node);
    node = next;
    if (!network && int32_t(platform::TickCount() - deadline) > 0) return;
  }
}

int CGameMap::ReplanMove(CGameObject* o, int size, int, int request) {
  // A dying object could not be put back on the grid after the search.
  if (!o || o->life == 0 || (o->selection & kSelPathDone) || (o->stateFlags & (kObjOffGrid | kObjDying))) return 3;
  if (IsCreature(o) && IsSeaAnimal(o)) return 3;
  CPathFinder& finder = PathFinder();
  finder.SetRequestWord(request);
  int startX = o->x, startY = o->y;
  if (size == CPathFinder::kBoat) {
    startX = o->startX & ~3;
    startY = o->startY & ~3;
  }
  // Every creature is tested for standing in water: the selection that once
  // skipped the test is this machine's alone.
  bool onWater = false;
  if (IsCreature(o)) {
    onWater = UnitWaterKind(startX, startY) != 0;
    if (size != CPathFinder::kSmallCreature) onWater = onWater && UnitWaterKind(startX + 1, startY + 1) != 0;
  }
  // Set for every search: a search dropped half way must not leave its
  // water threshold to the next walker.
  finder.SetCostThreshold(onWater ? kWaterThreshold : CPathFinder::kDefaultThreshold);
  const double factor = finder.NodeFactor();
  MarkObjectRemoved(o);
  if (CreatureKind(o) > 2 || InTerrainMode(o)) finder.SetNodeFactor(kSlowNodeFactor);
  int goalX = o->destX, goalY = o->destY;
  auto restore = [&]() {
    PlaceObjectInCell(o);
    finder.SetNodeFactor(factor);
  };
  // No destination, or one off the map: nothing to search for, whatever the
  // mover (a search toward it would only walk to the nearest corner).
  const bool onMap = goalX < GetMapWidth() && goalY < GetMapHeight();
  if (!onMap || (!onWater && !LimitTargetToZone(startX, startY, &goalX, &goalY, size, CreatureKind(o) < 3))) {
    restore();
    // A route probe still tells the one it asked for that no route came.
    if (auto* probe = dynamic_cast<CWorldAccess*>(o); probe && probe->IsRouteProbe()) probe->DeliverNoRoute();
    return 3;
  }
  const int steps = IsNetworkGame() ? CPathFinder::kUnlimitedSteps : kStepsPerCall;
  CPathFinder::Path path;
  {
    CLookThrough through(*this, o);
    path = finder.FindPath(startX, startY, goalX, goalY, steps, size, o);
  }
  restore();
  return ApplyPath(o, std::move(path));
}

int CGameMap::ApplyPath(CGameObject* o, CPathFinder::Path path) {
  CPathFinder& finder = PathFinder();
  // A route probe hands what it found to the fields of the one it asked for.
  auto* probe = dynamic_cast<CWorldAccess*>(o);
  if (probe && !probe->IsRouteProbe()) probe = nullptr;
  if (probe && (!path.empty() || finder.State() != CPathFinder::kSuspended)) {
    const bool found = !path.empty();
    if (!found) {
      probe->DeliverNoRoute();
    } else {
      int last = finder.PathLastIndex();
      if (last < 0 || size_t(last) >= path.size()) last = static_cast<int>(path.size()) - 1;
      path.resize(size_t(last) + 1);
      probe->DeliverRoute(std::move(path), last, finder.EndX(), finder.EndY());
    }
    finder.SetCostThreshold(CPathFinder::kDefaultThreshold);
    o->selection |= kSelPathDone;
    return found ? 0 : 3;
  }
  if (!path.empty()) {
    const int last = finder.PathLastIndex();
    CopyPathBytes(o, std::move(path), last);
    o->stateFlags &= static_cast<uint16_t>(~(kObjTurnCcw | kObjTurnCw));
    o->destX = static_cast<uint16_t>(finder.EndX());
    o->destY = static_cast<uint16_t>(finder.EndY());
    finder.SetCostThreshold(CPathFinder::kDefaultThreshold);
    o->selection |= kSelPathDone;
    return 0;
  }
  if (finder.State() == CPathFinder::kSuspended) return 1;
  o->pathStep = 0xFFFF;
  o->path.clear();
  o->destX = o->destY = 0xFFFF;
  if (IsBoat(o) && BoatDestinationX(o) > 0)
    o->boatDestY = static_cast<uint16_t>((o->boatDestY & 0x0FFF) | kBoatPathEnded);
  o->selection |= kSelPathDone;
  finder.SetCostThreshold(CPathFinder::kDefaultThreshold);
  return 3;
}

void CGameMap::CopyPathBytes(CGameObject* o, CPathFinder::Path bytes, int lastIndex) {
  if (lastIndex < 0 || size_t(lastIndex) >= bytes.size()) lastIndex = static_cast<int>(bytes.size()) - 1;
  const int16_t index = static_cast<int16_t>(o->pathStep);
  const bool walking = o->pose >= 9 && o->pose <= 16;
  if (!o->path.empty() && index >= 0 && size_t(index) < o->path.size() && walking) {
    // The step under way stays first: it is the highest byte, read next.
    const uint8_t underWay = o->path[size_t(index)];
    bytes.resize(size_t(lastIndex) + 1);
    bytes.push_back(underWay);
    o->path = std::move(bytes);
    o->pathStep = static_cast<uint16_t>(lastIndex + 1);
    return;
  }
  bytes.resize(size_t(lastIndex) + 1);
  o->path = std::move(bytes);
  o->pathStep = static_cast<uint16_t>(lastIndex);
}

int CGameMap::StopAndKeepDestination(CGameObject* o) {
  if (!o || HasGroupAgent(o)) return 0;
  const uint16_t destX = o->destX, destY = o->destY;
  StopMoving(o);
  o->destX = destX;
  o->destY = destY;
  o->motionByte &= static_cast<uint8_t>(~0x01);  // no longer waiting for a path
  ReserveTarget(o, 0, 128);
  return 0;
}

int CGameMap::RequeueAfterBlock(CGameObject* o, CGameObject*) { return StopAndKeepDestination(o); }

void CGameMap::NotifyTimer(CGameObject* o) {
  if (!o || !o->mailbox) return;
  auto message = std::make_unique<CAgentMsg>();
  message->type = 18;
  o->mailbox->PostMessage(std::move(message));
}
