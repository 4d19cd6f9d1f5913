// How records and controllers reach settlements and goals.
#include "ai/AiAssigner.h"
#include "ai/AiGoal.h"
#include "ai/AiLinks.h"
#include "ai/AiRecord.h"
#include "ai/AiSettlement.h"
#include "ai/PlayerCtrl.h"
#include "ai/WorldAccess.h"

void AiLink_GoalReleaseUnit(CAiGoal* goal, CAiUnit* unit) {
  if (goal) goal->ReleaseUnit(unit);
}
void AiLink_GoalBuildingGone(CAiGoal* goal, CAiBuilding* rec) {
  if (goal) goal->DetachBuilding(rec);
}
void AiLink_GoalNotice(CAiGoal* goal, CAiUnit* unit) {
  if (goal) goal->OnUnitNotice(unit);
}
// The signal stays on the goal until something clears it; for a special goal that is its planner,
// which then idles the goal for a turn.
void AiLink_GoalDone(CAiGoal* goal) {
  if (goal) goal->SetSignal(1);
}
// 0 stands for no goal, the same value the settlement's state walk writes.
int AiLink_GoalKind(const CAiGoal* goal) { return goal ? goal->Kind() : 0; }

int AiLink_SettlementTick(const CAiSettlement* settlement) { return settlement ? settlement->GetTick() : 0; }

// Besides dropping the unit this raises unitLost, which the state walk reports as bit 5 of its
// flags.
void AiLink_SettlementUnitLost(CAiSettlement* settlement, CAiUnit* unit) {
  if (!settlement) return;
  settlement->unitLost = 1;
  settlement->RemoveUnit(unit);
}

void AiLink_SettlementRemoveBuilding(CAiSettlement* settlement, CAiBuilding* rec) {
  if (settlement) settlement->RemoveBuilding(rec);
}

void AiLink_SettlementWatch(CAiSettlement* settlement, CAgentNode* attacker, float weight) {
  if (settlement) settlement->WatchGroup(attacker, weight);
}

// The caller owns the result and ends it through AiLink_DeleteSettlement. Without a world the
// settlement is still made, with a null clan; without an owner there is no clan index to make it
// with, so null comes back.
CAiSettlement* AiLink_NewSettlement(CPlayerCtrl* owner, int x, int y) {
  if (!owner) return nullptr;
  CWorldAccess* world = owner->WorldAccess();
  auto* s = new CAiSettlement(world, world ? world->GetClan(owner->ClanIndex()) : nullptr, owner->ClanIndex(), x, y);
  s->SetController(owner);
  return s;
}

void AiLink_DeleteSettlement(CAiSettlement* settlement) { delete settlement; }

bool AiLink_SettlementContains(const CAiSettlement* settlement, int x, int y) {
  return settlement && settlement->Contains(x, y);
}

// Both outputs are written in either case, so x and y must not be null; no settlement reads as 0,
// 0.
void AiLink_SettlementCentre(const CAiSettlement* settlement, int* x, int* y) {
  *x = settlement ? settlement->CentreX() : 0;
  *y = settlement ? settlement->CentreY() : 0;
}

int AiLink_SettlementRadius(const CAiSettlement* settlement) { return settlement ? settlement->Radius() : 0; }

void AiLink_SettlementAddUnit(CAiSettlement* settlement, CAiUnit* unit) {
  if (settlement && unit) settlement->AddUnit(unit);
}

void AiLink_SettlementAddBuilding(CAiSettlement* settlement, CAiBuilding* rec) {
  if (settlement && rec) settlement->AddBuilding(rec);
}

// Without a settlement both lists keep what they held, so the caller should pass them in empty.
void AiLink_SettlementTakeAll(CAiSettlement* settlement, std::vector<CAiBuilding*>* buildings,
                              std::vector<CAiUnit*>* units) {
  if (settlement) settlement->TakeAll(buildings, units);
}

void AiLink_SettlementSetAgent(CAiSettlement* settlement, CClanAgent* agent) {
  if (settlement) settlement->AttachArmyAgent(agent);
}

CClanAgent* AiLink_SettlementAgent(const CAiSettlement* settlement) {
  return settlement ? settlement->GetArmyAgent() : nullptr;
}

// No settlement counts as empty; one with units but no buildings, or the reverse, does not.
bool AiLink_SettlementIsEmpty(const CAiSettlement* settlement) {
  return !settlement || (settlement->Buildings().empty() && settlement->Units().empty());
}

// Only these marks change here; units, buildings and goals are not touched. The cleared
// controllerFlag reaches the parameters at the next PlanEconomy.
void AiLink_SettlementMarkLost(CAiSettlement* settlement, int frame) {
  if (!settlement) return;
  settlement->lost = 1;
  settlement->creationFrame = frame;
  settlement->expeditionSent = 0;
  settlement->controllerFlag = 0;
}

float AiLink_SettlementWealth(const CAiSettlement* settlement) { return settlement ? settlement->GetWealth() : 0.0f; }

void AiLink_SettlementSumPresence(CAiSettlement* settlement) {
  if (settlement) settlement->SumPresence();
}

int AiLink_SettlementS2Count(const CAiSettlement* settlement) { return settlement ? settlement->GetS2Count() : 0; }

void AiLink_SettlementRefreshArmy(CAiSettlement* settlement) {
  if (settlement) settlement->RefreshArmyCounts();
}

void AiLink_SettlementPlan(CAiSettlement* settlement) {
  if (settlement) settlement->Plan();
}

// The address is that of the settlement's own parameters, so a target changed before Plan is used
// in that turn. Plan itself overwrites the counts kept there.
CAiParams* AiLink_SettlementParams(CAiSettlement* settlement) { return settlement ? &settlement->Params() : nullptr; }

// Null means either no settlement or no storehouse that is ready.
CGameObject* AiLink_SettlementStorehouse(CAiSettlement* settlement) {
  CAiBuilding* store = settlement ? settlement->FindReadyStorehouse() : nullptr;
  return store ? store->GetObject() : nullptr;
}

// The list is replaced by a copy of the pointers, so the caller can remove units from the
// settlement while looping over it. With no settlement the old contents stay.
void AiLink_SettlementUnits(const CAiSettlement* settlement, std::vector<CAiUnit*>* units) {
  if (!settlement) return;
  units->assign(settlement->Units().begin(), settlement->Units().end());
}

void AiLink_SettlementWalk(const CAiSettlement* settlement, IStateVisitor& v) {
  if (settlement) settlement->WalkState(v);
}
