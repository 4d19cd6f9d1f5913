// One world frame: the bookkeeping, every clan's members, the timed objects,
// and what drawing once changed, in the order the game tick makes them.
// Nothing here reads the view: every machine steps the same objects.
#include <vector>

#include "ai/PlayerCtrl.h"
#include "ai/Scenario.h"
#include "behaviour/AgentNode.h"
#include "behaviour/ClanAgent.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"
#include "world/TypeBands.h"

namespace {
// The special clans whose timed poses advance by the clock alone.
constexpr int kFirstSpecialClan = 84, kLastSpecialClan = 100;
constexpr int kTimedClan = 64;
// Clans below this index are counted in the world's clan count.
constexpr int kCountedClans = 100;

// Every listed member, taken before any is handled: handling one may take
// it (or a neighbour) out of its list.
std::vector<CGameObject*> Members(const CClan& clan) {
  std::vector<CGameObject*> members;
  for (ClanListNode* n = clan.allMembers.Head(); n; n = n->next)
    if (n->object) members.push_back(n->object);
  return members;
}

bool IsInClan(const CClan& clan, const CGameObject* o) { return o && o->clan != 255 && clan.allMembers.Contains(o); }
}  // namespace

void CGameMap::RunFrame() {
  // One tick per frame: the tick's service of path requests (in network
  // games without a node limit) comes first.
  RunObjectTimers();
  // Network games: the host's seed for the frame, then its batch of orders.
  BeginSessionFrame();
  StepFrame();
  StepSeasonClock(0);
  UpdateObjects();
  UpdateAnimals(0);
  StepSpells();
  StepOrbitingSpellObjects();
  UpdateTimedObjects();
  // Where the view's update used to change the world.
  StepDrawnState();
  ExpireMessages();
  DeleteExpiredObjects();
}

void CGameMap::StepFrame() {
  ++frameCounter_;
  if ((frameCounter_ & 15) == 15) Scenario_NotifyEvent(*this, -1, 3, 0, 0, 0);
  if (frameList_) ClearList(frameList_.get(), 0);
  frameList_.reset();
  // The cycle-step list was filled by drawing, so it followed the view: it
  // is dropped, and the special clans are walked in every game instead.
  if (cycleList_) ClearList(cycleList_.get(), 0);
  cycleList_.reset();
  StepSpecialClans();
}

void CGameMap::StepSpecialClans() {
  const CTypeTable* types = TypeTable_Instance();
  for (int j = kFirstSpecialClan; j <= kLastSpecialClan; ++j) {
    CClan* clan = GetClan(j);
    if (!clan) continue;
    for (CGameObject* o : Members(*clan)) {
      if (!IsInClan(*clan, o)) continue;
      int work = 0;
      if (types && types->StepHasDelay(o->type, o->pose) &&
          types->AdvanceCycleStep(o->type, o->pose, frameCounter_ - o->frameStamp, work) != -1)
        AdvanceTimedPose(o);
      if (localClan_ >= 0 && !(o->seenBy & localBit_) && IsFootprintWatched(o)) MarkForPlayer(o, localClan_, 0x8000);
    }
  }
}

void CGameMap::UpdateObjects() {
  if (view_) view_->RestoreTerrain();
  UpdateClanMembers();
  if (highlightList_) {
    for (ObjectListNode* n = highlightList_->head; n; n = n->next)
      if (n->object) n->object->stateFlags &= ~kObjRefresh;
    ClearList(highlightList_.get(), 0);
  }
  highlightList_.reset();
}

void CGameMap::UpdateClanMembers() {
  // The clan count counts records, not indices: once a clan is freed, the
  // indices above it would fall outside 0 .. count - 1. The first `count`
  // records below 100 are walked instead, in index order.
  int seen = 0;
  for (int j = 0; j < kCountedClans && seen < clanCount_; ++j) {
    CClan* clan = GetClan(j);
    if (!clan) continue;
    ++seen;
    if (!clan->allMembers.Head() || !clan->allMembers.Head()->object) continue;
    RegenerateMana(j);
    if (clan->resourcesChanged) {
      ListAddOrRemove(&frameList_, clan->allMembers.Head()->object, 1, 0);
      clan->resourcesChanged = 0;
    }
    if (clan->controller) clan->controller->Update();
    for (CGameObject* o : Members(*clan))
      if (IsInClan(*clan, o)) UpdateMember(j, clan, o);
    if (CAgent* agent = clan->controller ? clan->controller->GetClanAgent() : nullptr) agent->Tick();
  }
}

void CGameMap::UpdateMember(int j, CClan* clan, CGameObject* o) {
  const CTypeTable* types = TypeTable_Instance();
  if (o->type >= 106 && o->type <= 314 && types) {
    int work = 0;
    if (types->StepHasDelay(o->type, o->pose) &&
        types->AdvanceCycleStep(o->type, o->pose, frameCounter_ - o->frameStamp, work) != -1)
      AdvanceTimedPose(o);
  }
  if (o->life == 0) {
    if (o->mailbox) {
      o->mailbox->Shutdown();
      o->mailbox.reset();
    }
    // A sunk boat goes down by its own step: its wreckage floats and it is
    // removed once its type's delay has passed.
    if (IsBoatType(o->type)) {
      UpdateObject(o);
      return;
    }
    if (o->kind == ObjectKind::Creature) SetObjectPose(o, GetPoseDirection(o->pose) + 89);
    UpdateTerrainMode(o, o->x, o->y, 0);
    ForgetDeadTargets(o);
    if (!(o->type >= 106 && o->type <= 314)) StepAlongPath(o, 2, types ? types->GetDim(o->type) : 1);
    AnimateObject(o);
    if (o->kind == ObjectKind::Creature && PoseKind(o->pose) == 11 && !o->container && o->animFrame > 200 &&
        !(o->stateFlags & kObjDying))
      BeginObjectRemoval(o);
    return;
  }
  UpdateHomeView(j, clan, o);
  if ((o->stateFlags & kObjInContainer) && !(o->stateFlags & kObjDying)) {
    if (o->container && (o->container->stateFlags & kObjDying)) return;
    ForgetDeadTargets(o);
    const int code = o->orders ? o->orders->code : -1;
    if (code == 35) {
      StepCastSpellOrder(o);
    } else if (code == 75) {
      // The operation pops the order itself: a second pop would drop the
      // order queued after it.
      const COrderNode* leave = o->orders;
      SendOutOfBuilding(o, o->orders->target, o->orders->x, o->orders->y, 0x8002);
      if (o->orders == leave) PopOrder(o);
      AnimateObject(o);
    } else {
      AnimateObject(o);
    }
    return;
  }
  UpdateObject(o);
}

void CGameMap::UpdateHomeView(int j, CClan* clan, CGameObject* o) {
  // The local player's view of clan j's home: with no local clan there is
  // no table to keep it in.
  if (localClan_ < 0) return;
  CClan* local = GetClan(localClan_);
  ClanRelation* entry = local && local->relations ? local->relations->At(j) : nullptr;
  if (!entry) return;
  const bool was = (entry->flags & 0x80) != 0;
  bool now = was;
  if (!clan->home)
    now = false;
  else if (clan->home == o)
    now = IsFootprintWatched(o);
  if (now == was) return;
  entry->flags ^= 0x80;
  MarkChange(j, 48);
}

void CGameMap::UpdateTimedObjects() {
  ExpireClanTimers();
  // The wave list belongs to the game program; its step is asked for
  // every frame and answers when there are waves.
  RefreshWaves();
}

void CGameMap::ExpireClanTimers() {
  const CTypeTable* types = TypeTable_Instance();
  CClan* clan = GetClan(kTimedClan);
  if (!clan || !types) return;
  for (ClanListNode* n = clan->allMembers.Head(); n; n = n->next) {
    CGameObject* o = n->object;
    if (!o || o->container || (o->stateFlags & kObjInContainer) || o->pose == 89) continue;
    if (frameCounter_ - o->frameStamp > types->GetDelay(o->type)) {
      o->pose = 89;
      o->animFrame = 1;
      o->frameStamp = -1;
    }
  }
}
