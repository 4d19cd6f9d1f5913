/*
 * Feeds the state of the clans' controllers to a visitor, one group per clan that has a
 * controller. Each group runs from parameters and totals through units, transports and settlements
 * to agents, and ends with the computer player's own fields. Lists are visited in the order they
 * are held, so peers must fill them in the same order to walk alike.
 */
#include "ai/ControllerWalk.h"

#include <vector>

#include "ai/AiLinks.h"
#include "ai/PlayerCtrl.h"
#include "behaviour/ClanAgent.h"
#include "platform/ByteSpan.h"
#include "world/Clan.h"
#include "world/GameMap.h"
#include "world/StateWalk.h"

namespace {
void WalkUnit(IStateVisitor& v, const CAiUnit& u) {
  v.BeginGroup("");
  v.I32("id", u.ObjectId());
  v.U32("category", u.categoryBit);
  v.I32("race", u.race);
  v.I32("role", u.role);
  v.I32("changed", u.timeChanged);
  v.F32("a", u.weightA);
  v.F32("b", u.weightB);
  v.I32("goal", AiLink_GoalKind(u.goal));
  v.U8("carries", u.carriesRaw);
  v.EndGroup();
}

void WalkBuilding(IStateVisitor& v, const CAiBuilding& b) {
  v.BeginGroup("");
  v.I32("id", b.ObjectId());
  v.I32("race", b.race);
  v.I32("type", b.aiType);
  v.I32("step", b.constructionStep);
  v.I32("level", b.level);
  // The required and stock values share the slot index, so they must reach as far as the slots do.
  for (size_t i = 0; i < b.slots.size(); ++i) {
    v.I32("required", b.required[i]);
    v.I32("stock", b.stock[i]);
    v.F32("weight", b.slots[i].weight);
    v.F32("need", b.slots[i].need);
  }
  v.EndGroup();
}

void WalkController(IStateVisitor& v, const CPlayerCtrl& c) {
  std::vector<uint8_t> image;
  // The image comes from the same writer as the saved stream, so the parameters that are saved are
  // also walked.
  platform::ByteWriter out(image);
  c.Params().WriteImage(out);
  v.Bytes("params", image);
  v.I32("tick", c.Params().tick);
  v.I32("altMode", c.Params().altMode);
  v.I32("combatants", c.combatants);
  v.F32("rating", c.ratingSum);
  v.BeginList("units");
  for (const CAiUnit* u : c.Units()) WalkUnit(v, *u);
  v.EndList();
  v.BeginList("transports");
  for (const CAiBuilding* b : c.Transports()) WalkBuilding(v, *b);
  v.EndList();
  v.BeginList("settlements");
  for (CAiSettlement* s : c.GetSettlementList()) AiLink_SettlementWalk(s, v);
  v.EndList();
  v.BeginList("agents");
  for (const CClanAgent* a : c.Agents()) WalkAgentTree(v, *a);
  // Agents read back but not yet given a settlement, and those still kept as bytes, are walked
  // too, so settlement agents are covered at each stage of a restore.
  for (const CClanAgent* a : c.RestoredAgents()) WalkAgentTree(v, *a);
  for (const auto& bytes : c.PendingAgents()) v.Bytes("pending", bytes);
  v.Bytes("pendingOwn", c.PendingOwnTree());
  v.EndList();
  if (const auto* cp = dynamic_cast<const CComputerPlayer*>(&c)) {
    v.I32("ticks", cp->tickCounter);
    v.I32("plans", cp->planCount);
    v.I32("leader", cp->leader ? cp->leader->ObjectId() : -1);
    v.U8("restoring", cp->restoring);
    v.U8("running", cp->running);
    cp->WalkMilitaryState(v);
  }
}
}  // namespace

void WalkControllerStates(IStateVisitor& v, const CGameMap& world) {
  bool any = false;
  for (int i = 0; i < CGameMap::kClanSlots; ++i)
    if (CClan* clan = world.GetClan(i); clan && clan->controller) any = true;
  // Without a controller the list is not even opened, so such a world adds nothing to the walk.
  if (!any) return;
  v.BeginList("controllers");
  // Clans by index: peers walk alike.
  for (int i = 0; i < CGameMap::kClanSlots; ++i)
    if (CClan* clan = world.GetClan(i); clan && clan->controller) {
      v.BeginGroup("");
      // The index tells controllers of clans 1 and 3 from those of clans 1 and 2.
      v.I32("clan", i);
      WalkController(v, *clan->controller);
      v.EndGroup();
    }
  v.EndList();
}
