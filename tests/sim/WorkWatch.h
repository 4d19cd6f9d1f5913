#pragma once
// Watches the work map frame by frame from the runner's frame hook: the
// woodcutter's orders and poses, the felled tree, the stores' goods, the
// workers inside the sawmill and the nursery, the site's steps and the
// weaker clan's people.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include "data/TypeTable.h"
#include "tools/sample/SampleCatalog.h"
#include "tools/sample/WorkMaps.h"
#include "world/GameMap.h"
#include "world/GameObject.h"

namespace simtest {

class WorkWatch {
 public:
  // Frames at which each thing was first seen; -1 never.
  int64_t struck = -1;         // the woodcutter in a tool pose (order 9) at the tree
  int64_t carried = -1;        // the woodcutter carrying wood under order 12
  int64_t stored = -1;         // wood reached the storehouse
  int64_t bothInside = -1;     // both sawyers inside the sawmill
  int64_t planked = -1;        // the sawmill's planks rose
  int64_t parentsInside = -1;  // both parents inside the nursery
  int64_t born = -1;           // a new unit of the player's clan
  int64_t ended = -1;          // the nursery's production ended
  int64_t freed = -1;          // both parents out again after it ended
  int64_t siteFramed = -1;     // the site reached its frame step
  int64_t siteFinished = -1;   // the site stands at work
  int64_t builderFree = -1;    // the builder has no order left, the site at work
  int64_t merged = -1;         // the weaker clan's people are the player's
  int treeStrikes = 0;         // the tree's counter rose under a tool pose
  int storeWood = 0, sawmillPlanks = 0, sawmillWood = 0;
  int maxStoreWood = 0;  // the most the storehouse held
  int woodTotal = 0, woodTotalAtStart = -1, woodHeld = 0;
  bool woodCell = false;      // the clan's change cell 26 + the wood slot was marked
  std::vector<int> newborns;  // types of units born
  int bornFighters = 0;
  bool trace = std::getenv("ORLO_WORK_TRACE") != nullptr;

  void Step(CGameMap& w, int64_t frame) {
    using namespace sample::workmap;
    const CTypeTable* types = TypeTable_Instance();
    const int wood = types ? types->GetRawMaterialSlot(sample::ids::kWoodItem) : -1;
    const int planks = types ? types->GetRawMaterialSlot(sample::ids::kPlanksItem) : -1;
    auto stock = [&](int id, int slot) {
      const CGameObject* b = w.GetObjectById(id);
      return b && slot >= 0 && size_t(slot) < b->store.counts[1].size() ? int(b->store.counts[1][size_t(slot)]) : 0;
    };
    if (const CGameObject* cutter = w.GetObjectById(kWoodcutter)) {
      const int code = cutter->orders ? cutter->orders->code : 0;
      const bool toolPose = cutter->pose >= 33 && cutter->pose <= 40;
      if (toolPose && code == 9 && struck < 0) struck = frame;
      if (const CGameObject* tree = w.GetObjectById(kFelledTree); tree && tree->type == sample::ids::kOak) {
        const int counter = CGameMap::GetConditionValue(tree);
        if (toolPose && code == 9 && counter > treeCounter_) ++treeStrikes;
        treeCounter_ = counter;
      }
      if (code == 12 && cutter->shownGear == sample::ids::kWoodItem && carried < 0) carried = frame;
    }
    storeWood = stock(kStore, wood);
    maxStoreWood = std::max(maxStoreWood, storeWood);
    if (storeWood > 0 && stored < 0) stored = frame;
    if (const CClan* c = w.GetClan(kPlayer); c && c->resourceTotals && wood >= 0) {
      woodTotal = (*c->resourceTotals)[size_t(wood)];
      if (woodTotalAtStart < 0) woodTotalAtStart = woodTotal;
      // What the clan's buildings hold, which the total follows.
      woodHeld = 0;
      for (ClanListNode* n = c->buildings.Head(); n; n = n->next)
        if (n->object)
          for (const auto& table : n->object->store.counts)
            if (size_t(wood) < table.size()) woodHeld += table[size_t(wood)];
    }
    if (wood >= 0 && w.ChangeCell(kPlayer, 26 + wood)) woodCell = true;
    sawmillWood = stock(kSawmill, wood);
    const int p = stock(kSawmill, planks);
    if (p > sawmillPlanks && planked < 0) planked = frame;
    sawmillPlanks = p;
    auto inside = [&](int id) {
      const CGameObject* u = w.GetObjectById(id);
      return u && u->pose >= 105 && u->pose <= 112 && (u->stateFlags & kObjOffGrid);
    };
    if (bothInside < 0 && inside(kSawyers[0]) && inside(kSawyers[1])) bothInside = frame;
    if (parentsInside < 0 && inside(kParents[0]) && inside(kParents[1])) parentsInside = frame;
    if (CGameObject* n = w.GetObjectById(kNursery)) {
      if (ended < 0 && (CGameMap::ProductionFlags(n) & CGameMap::kProductionEnded)) ended = frame;
    }
    if (ended >= 0 && freed < 0 && !inside(kParents[0]) && !inside(kParents[1])) freed = frame;
    for (int id = kFelledTree + 1; id < 0xF000; ++id) {
      const CGameObject* o = w.GetObjectById(id);
      if (!o || o->type > 59 || o->clan != kPlayer || seenBorn_.count(id)) continue;
      seenBorn_.insert(id);
      newborns.push_back(o->type);
      if (o->type == sample::ids::kFighter) ++bornFighters;
      if (born < 0) born = frame;
    }
    if (const CGameObject* site = w.GetObjectById(kSite)) {
      if (siteFramed < 0 && site->pose == sample::ids::kSiteFrame) siteFramed = frame;
      if (siteFinished < 0 && site->pose == sample::ids::kSawmillAtWork) siteFinished = frame;
    }
    if (const CGameObject* b = w.GetObjectById(kBuilder); b && builderFree < 0 && siteFinished >= 0 && !b->orders)
      builderFree = frame;
    bool all = true;
    for (int id : kWeakWorkers) {
      const CGameObject* o = w.GetObjectById(id);
      all = all && o && o->clan == kPlayer;
    }
    const CGameObject* house = w.GetObjectById(kWeakHouse);
    if (merged < 0 && all && house && house->clan == kPlayer) merged = frame;
    if (trace && (frame % 20 == 0 || std::getenv("ORLO_WORK_TRACE")[0] == 'a')) Print(w, frame);
  }

  void Print(CGameMap& w, int64_t frame) const {
    using namespace sample::workmap;
    std::printf("%lld:", static_cast<long long>(frame));
    for (int id : {kWoodcutter, kSawyers[0], kSawyers[1], kBuilder, kParents[0], kParents[1], kEnvoy}) {
      const CGameObject* u = w.GetObjectById(id);
      if (!u) continue;
      int n = 0;
      for (const COrderNode* q = u->orders; q; q = q->next) ++n;
      std::printf(" [%d o%d/%d p%d f%d g%d %d,%d c%d]", id, u->orders ? u->orders->code : 0, n, u->pose, u->animFrame,
                  u->shownGear, u->x, u->y, u->clan);
    }
    for (int id : {kSawmill, kSite, kNursery, kFelledTree}) {
      const CGameObject* b = w.GetObjectById(id);
      if (!b) continue;
      std::printf(" {%d p%d c%d", id, b->pose, CGameMap::GetConditionValue(b));
      if (b->HasStore() && b->store.production)
        std::printf(" s%d pr%d w%d", b->store.production->stage, b->store.production->progress, w.CountWorkers(b));
      std::printf("}");
    }
    std::printf(" store %d planks %d wood %d total %d born %zu merged %lld\n", storeWood, sawmillPlanks, sawmillWood,
                woodTotal, newborns.size(), static_cast<long long>(merged));
  }

 private:
  int treeCounter_ = 0;
  std::set<int> seenBorn_;
};

}  // namespace simtest
