// The settlement's part of the world's state walk: its figures, its
// records in list order and its goals in the assigner's order.
#include "ai/AiArmy.h"
#include "ai/AiAssigner.h"
#include "ai/AiBreeding.h"
#include "ai/AiGoal.h"
#include "ai/AiLivestock.h"
#include "ai/AiMarketTrader.h"
#include "ai/AiRecord.h"
#include "ai/AiSettlement.h"
#include "ai/AiShrine.h"
#include "world/StateWalk.h"

namespace {
// Entries carry no name of their own, so an element is known only by its place in the list.
template <class T, size_t N>
void Ints(IStateVisitor& v, const char* name, const std::array<T, N>& values) {
  v.BeginList(name);
  for (T x : values) v.I32("", int64_t(x));
  v.EndList();
}
template <size_t N>
void Floats(IStateVisitor& v, const char* name, const std::array<float, N>& values) {
  v.BeginList(name);
  for (float x : values) v.F32("", x);
  v.EndList();
}
}  // namespace

// The order of the calls is part of the output: two walks can be compared only if both write the
// same figures in the same sequence. Nothing in the settlement is changed by it.
void CAiSettlement::WalkState(IStateVisitor& v) const {
  v.BeginGroup("");
  v.I32("player", player_);
  v.I32("homeX", homeX_);
  v.I32("homeY", homeY_);
  v.I32("centreX", centreX_);
  v.I32("centreY", centreY_);
  v.I32("radius", radius_);
  v.I32("tick", tick_);
  v.U32("categoryMask", categoryMask_);
  v.I32("lastAreaTick", lastAreaTick_);
  v.I32("ownPresence", ownPresence_);
  v.I32("foreignPresence", foreignPresence_);
  v.F32("maxRatio", maxRatio_);
  v.I32("siteIndex", siteIndex_);
  // Each flag has one bit, so it must hold 0 or 1 or it would spill into its neighbours.
  // layoutFree and siteBlocked alone give 1 + 16 = 17.
  v.U32("flags", uint32_t(layoutFree) | uint32_t(wantsCreature) << 1 | uint32_t(surplusFemales) << 2 |
                     uint32_t(alternativeMode) << 3 | uint32_t(siteBlocked) << 4 | uint32_t(unitLost) << 5);
  v.BeginList("cells");
  // Cells are written flat, x then y, so n cells make 2n entries.
  for (const Cell& c : cells_) {
    v.I32("", c.x);
    v.I32("", c.y);
  }
  v.EndList();
  Floats(v, "categoryDemand", categoryDemand_);
  Floats(v, "categoryWant", categoryWant_);
  Ints(v, "raceBuildings", raceBuildings_);
  Ints(v, "areaTotal", areaTotal_);
  Ints(v, "areaReady", areaReady_);
  Ints(v, "stock", stock_);
  Ints(v, "stockNeed", stockNeed_);
  Ints(v, "gatherers", gatherers_);
  v.BeginList("buildings");
  for (const CAiBuilding* b : buildings_) {
    v.BeginGroup("");
    v.I32("id", b->ObjectId());
    v.I32("race", b->race);
    v.I32("aiType", b->aiType);
    v.I32("step", b->constructionStep);
    v.I32("level", b->level);
    v.F32("weightA", b->weightA);
    v.F32("weightB", b->weightB);
    // The goal is written as its kind only, with 0 for none; its own state follows in the goals
    // list.
    v.I32("goalKind", b->goal ? b->goal->Kind() : 0);
    v.EndGroup();
  }
  v.EndList();
  v.BeginList("units");
  for (const CAiUnit* u : units_) {
    v.BeginGroup("");
    v.I32("id", u->ObjectId());
    v.U32("category", u->categoryBit);
    v.I32("role", u->role);
    v.I32("changed", u->timeChanged);
    v.F32("weightA", u->weightA);
    v.F32("weightB", u->weightB);
    v.I32("goalKind", u->goal ? u->goal->Kind() : 0);
    v.EndGroup();
  }
  v.EndList();
  v.BeginList("goals");
  for (const CAiGoal* g : assigner_->Goals()) g->WalkState(v);
  v.EndList();
  // The market trader and the army may be absent and then write nothing. The three planners after
  // them, like the assigner above, must exist.
  if (market_) market_->WalkState(v);
  if (army_) army_->WalkState(v);
  breeding_->WalkState(v);
  livestock_->WalkState(v);
  special_->WalkState(v);
  v.EndGroup();
}
