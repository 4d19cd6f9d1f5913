#pragma once
// What the isles show, watched frame by frame: the frame each milestone was
// first seen (-1: never). Reads the world only.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <list>
#include <map>
#include <vector>

#include "ai/AiExpedition.h"
#include "ai/AiMilitary.h"
#include "ai/AiRecord.h"
#include "ai/AiSettlement.h"
#include "ai/PlayerCtrl.h"
#include "tools/sample/IslesMap.h"
#include "tools/sample/SampleCatalog.h"
#include "world/Clan.h"
#include "world/GameMap.h"
#include "world/OrderNode.h"
#include "world/Zones.h"

namespace simtest {

struct IslesWatch {
  static constexpr int kComputers[2] = {sample::isles::kWest, sample::isles::kEast};
  // The order code of a wild animal's walk (to a mate, away from a stranger).
  static constexpr int kAnimalMove = 23;

  // Clan 1's army goal holds more units once clan 0 has attacked.
  int64_t armyGot = -1;
  int32_t armyBefore = 0;
  // The first expedition of a computer clan: its choice, and how it went.
  int64_t chose = -1, embarked = -1, sailing = -1, crossed = -1, attacked = -1;
  // The expedition took a transport; a ferry goal took its people.
  int64_t transported = -1, ferried = -1;
  int expeditionClan = -1, targetClan = -1, candidates = 0;
  bool weakerChosen = false;
  int targetZone = -1, sourceZone = -1;
  // Young of a breeding house and of a pen; new creatures bought.
  int64_t bred = -1, penned = -1;
  // Gold of a computer clan and the market's stocks moved.
  int64_t goldMoved = -1, marketMoved = -1;
  // A deer went to a mate of its herd, a deer fled a stranger.
  int64_t gathered = -1, fled = -1;
  // The swimmer in the water, and taken there by a shark.
  int64_t swam = -1, sharkTook = -1;

  void Step(CGameMap& w, int64_t frame) {
    if (frame == 0 || firstNew_ < 0) Start(w);
    WatchArmy(w, frame);
    for (int clan : kComputers) WatchExpedition(w, frame, clan);
    WatchYoung(w, frame);
    WatchTrade(w, frame);
    WatchHerds(w, frame);
    WatchSwimmer(w, frame);
  }

 private:
  static CComputerPlayer* Computer(CGameMap& w, int clan) {
    CClan* c = w.GetClan(clan);
    return c && c->controller && c->controller->IsComputer() ? static_cast<CComputerPlayer*>(c->controller.get())
                                                             : nullptr;
  }
  static int Distance(const CGameObject* a, int x, int y) { return int(std::hypot(a->x - x, a->y - y)); }
  static bool OnMap(const CGameObject* o) { return o && o->life != 0 && !(o->stateFlags & kObjOffGrid); }

  void Start(CGameMap& w) {
    firstNew_ = 0;
    for (int id = 0; id < CGameMap::kIdSlots; ++id)
      if (w.GetObjectById(id)) firstNew_ = id + 1;
    for (int clan : kComputers)
      if (const CClan* c = w.GetClan(clan)) gold_[clan] = c->gold;
    for (const auto& e : w.Market()) stocks_.push_back(e.stock);
  }

  // Units the army goal holds beyond the most it held before the raid.
  void WatchArmy(CGameMap& w, int64_t frame) {
    const CComputerPlayer* c = Computer(w, sample::isles::kWest);
    for (const CAiSettlement* s : c ? c->GetSettlementList() : std::list<CAiSettlement*>{}) {
      if (frame <= sample::isles::kRaidAt) armyBefore = std::max(armyBefore, s->ArmyAssigned());
      if (frame > sample::isles::kRaidAt && armyGot < 0 && s->ArmyAssigned() > armyBefore) armyGot = frame;
    }
  }

  void WatchExpedition(CGameMap& w, int64_t frame, int clan) {
    CComputerPlayer* c = Computer(w, clan);
    if (!c || (expeditionClan >= 0 && expeditionClan != clan)) return;
    if (chose < 0) {
      if (!c->expeditionMode && c->ExpeditionGoals().empty()) return;
      chose = frame;
      expeditionClan = clan;
      targetClan = c->targetClan;
      candidates = int(c->targets.size());
      // Weaker: no other candidate has fewer fighters about its settlement.
      if (!c->targets.empty() && c->targets.front().target) {
        const int chosen = Defenders(w, c->targets.front());
        weakerChosen = true;
        for (const CAiTarget& o : c->targets)
          if (o.target && Defenders(w, o) < chosen) weakerChosen = false;
      }
      targetZone = Zone_GetZoneOfCell(w.Zones(), c->targetX, c->targetY);
      sourceZone = Zone_GetZoneOfCell(w.Zones(), c->sourceX, c->sourceY);
    }
    if (!c->EmbarkGoals().empty() && ferried < 0) ferried = frame;
    for (const CZoneExpeditionGoal* g : c->ExpeditionGoals())
      if (!g->Transports().empty() && transported < 0) transported = frame;
    for (const CEmbarkGoal* g : c->EmbarkGoals()) {
      if (g->AllAboard() && embarked < 0) embarked = frame;
      if (g->Sailing() && !g->Arrived() && sailing < 0) sailing = frame;
    }
    if (targetZone < 0 || targetZone == sourceZone) return;
    const CClan* own = w.GetClan(clan);
    for (const ClanListNode* n = own ? own->creatures.Head() : nullptr; n; n = n->next) {
      const CGameObject* u = n->object;
      if (!OnMap(u) || Zone_GetZoneOfCell(w.Zones(), u->x, u->y) != targetZone) continue;
      if (crossed < 0) crossed = frame;
      const CGameObject* foe = u->linked;
      if (!foe && u->orders && u->orders->code == sample::isles::kAttackCode) foe = u->orders->target;
      if (foe && foe->clan == targetClan && attacked < 0) attacked = frame;
    }
  }

  // Warriors, archers and casters of the target's clan within its
  // settlement's radius.
  static int Defenders(CGameMap& w, const CAiTarget& t) {
    const CClan* c = t.target ? w.GetClan(t.clan) : nullptr;
    int n = 0;
    for (const ClanListNode* m = c ? c->creatures.Head() : nullptr; m; m = m->next) {
      const CGameObject* o = m->object;
      const bool fighter =
          o && (o->type == sample::ids::kFighter || o->type == sample::ids::kArcher || o->type == sample::ids::kCaster);
      if (fighter && OnMap(o) && Distance(o, t.target->CentreX(), t.target->CentreY()) <= t.target->Radius()) ++n;
    }
    return n;
  }

  // A creature of a computer clan that was not on the map at the start,
  // standing by a breeding house or a pen of its clan.
  void WatchYoung(CGameMap& w, int64_t frame) {
    for (int clan : kComputers) {
      const CClan* c = w.GetClan(clan);
      for (const ClanListNode* n = c ? c->creatures.Head() : nullptr; n && (bred < 0 || penned < 0); n = n->next) {
        const CGameObject* o = n->object;
        if (!o || o->id < firstNew_ || !seen_.emplace(o->id, 1).second) continue;
        for (const ClanListNode* b = c->buildings.Head(); b; b = b->next) {
          const CGameObject* h = b->object;
          if (!h || Distance(h, o->x, o->y) > 24) continue;
          if (h->type == sample::ids::kBreedingHouse && bred < 0) bred = frame;
          if (h->type == sample::ids::kPen && penned < 0) penned = frame;
        }
      }
    }
  }

  void WatchTrade(CGameMap& w, int64_t frame) {
    for (int clan : kComputers)
      if (const CClan* c = w.GetClan(clan); c && goldMoved < 0 && c->gold != gold_[clan]) goldMoved = frame;
    for (size_t i = 0; i < stocks_.size() && marketMoved < 0; ++i)
      if (w.Market()[i].stock != stocks_[i]) marketMoved = frame;
  }

  void WatchHerds(CGameMap& w, int64_t frame) {
    const CClan* wild = w.GetClan(sample::isles::kWildClan);
    for (const ClanListNode* n = wild ? wild->creatures.Head() : nullptr; n; n = n->next) {
      const CGameObject* d = n->object;
      if (!OnMap(d) || d->type != sample::ids::kDeer) continue;
      const COrderNode* head = d->orders;
      const bool moving = head && head->code == kAnimalMove;
      const bool fresh = moving && lastOrder_[d->id] != head;
      lastOrder_[d->id] = head;
      if (!fresh) continue;
      if (head->target && head->target->type == d->type && gathered < 0) gathered = frame;
      // A move away from the nearest stranger close by.
      if (!head->target && fled < 0)
        if (const CGameObject* s = NearestStranger(w, d, 48))
          if (Distance(s, head->x, head->y) > Distance(s, d->x, d->y)) fled = frame;
    }
  }

  static const CGameObject* NearestStranger(CGameMap& w, const CGameObject* d, int reach) {
    const CGameObject* best = nullptr;
    int bestDistance = reach + 1;
    for (int clan : {sample::isles::kPlayer, kComputers[0], kComputers[1]}) {
      const CClan* c = w.GetClan(clan);
      for (const ClanListNode* n = c ? c->creatures.Head() : nullptr; n; n = n->next)
        if (OnMap(n->object) && Distance(n->object, d->x, d->y) < bestDistance) {
          best = n->object;
          bestDistance = Distance(n->object, d->x, d->y);
        }
    }
    return best;
  }

  void WatchSwimmer(CGameMap& w, int64_t frame) {
    const CGameObject* s = w.GetObjectById(sample::isles::kSwimmer);
    // Ids are reused: the swimmer is clan 0's peasant still.
    const bool alive = s && s->life != 0 && s->clan == sample::isles::kPlayer && s->type == sample::ids::kWorker;
    if (alive && (s->stateFlags & kObjWater) && swam < 0) swam = frame;
    if (alive) {
      sharkNear_ = false;
      for (int shark : sample::isles::kSharks)
        if (const CGameObject* k = w.GetObjectById(shark); k && k->life && Distance(k, s->x, s->y) <= 32)
          sharkNear_ = true;
      return;
    }
    // Gone in the water with a shark beside it.
    if (swam >= 0 && sharkNear_ && sharkTook < 0) sharkTook = frame;
  }

  int firstNew_ = -1;
  std::map<int, int32_t> gold_;
  std::vector<uint16_t> stocks_;
  std::map<int, int> seen_;
  std::map<int, const COrderNode*> lastOrder_;
  bool sharkNear_ = false;
};

}  // namespace simtest
