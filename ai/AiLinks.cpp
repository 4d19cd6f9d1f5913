// Stand-ins until the settlement and goal classes answer: neutral and counted.
#include "ai/AiLinks.h"

#include "ai/PlayerCtrl.h"

// Both pointers are ignored, so a null one does no harm, and the goal keeps whatever hold it had
// on the unit.
void AiLink_GoalReleaseUnit(CAiGoal*, CAiUnit*) { CPlayerCtrl::CountStub("GoalReleaseUnit"); }
void AiLink_GoalBuildingGone(CAiGoal*, CAiBuilding*) { CPlayerCtrl::CountStub("GoalBuildingGone"); }
void AiLink_GoalNotice(CAiGoal*, CAiUnit*) { CPlayerCtrl::CountStub("GoalNotice"); }
void AiLink_GoalDone(CAiGoal*) { CPlayerCtrl::CountStub("GoalDone"); }
// Not counted, unlike the goal calls above: a null goal reports kind 0 as well.
int AiLink_GoalKind(const CAiGoal*) { return 0; }
int AiLink_SettlementTick(const CAiSettlement*) { return 0; }
void AiLink_SettlementUnitLost(CAiSettlement*, CAiUnit*) { CPlayerCtrl::CountStub("SettlementUnitLost"); }
void AiLink_SettlementRemoveBuilding(CAiSettlement*, CAiBuilding*) {
  CPlayerCtrl::CountStub("SettlementRemoveBuilding");
}
// Tallied as WatchGroup, not under the function's own name.
void AiLink_SettlementWatch(CAiSettlement*, CAgentNode*, float) { CPlayerCtrl::CountStub("WatchGroup"); }
// Callers must cope with null: the owner and the position are dropped and no settlement comes of
// the call.
CAiSettlement* AiLink_NewSettlement(CPlayerCtrl*, int, int) {
  CPlayerCtrl::CountStub("CreateSettlement");
  return nullptr;
}
// Frees nothing, which fits AiLink_NewSettlement handing out only null.
void AiLink_DeleteSettlement(CAiSettlement*) {}
bool AiLink_SettlementContains(const CAiSettlement*, int, int) { return false; }
// Both outputs are written without a check, so neither may be null. The answer (0, 0) cannot be
// told from a real position there.
void AiLink_SettlementCentre(const CAiSettlement*, int* x, int* y) { *x = *y = 0; }
int AiLink_SettlementRadius(const CAiSettlement*) { return 0; }
void AiLink_SettlementAddUnit(CAiSettlement*, CAiUnit*) {}
void AiLink_SettlementAddBuilding(CAiSettlement*, CAiBuilding*) {}
// Leaves both vectors as they came: entries the caller already had in them stay.
void AiLink_SettlementTakeAll(CAiSettlement*, std::vector<CAiBuilding*>*, std::vector<CAiUnit*>*) {}
void AiLink_SettlementSetAgent(CAiSettlement*, CClanAgent*) {}
CClanAgent* AiLink_SettlementAgent(const CAiSettlement*) { return nullptr; }
// Agrees with the two add calls above, which keep nothing.
bool AiLink_SettlementIsEmpty(const CAiSettlement*) { return true; }
void AiLink_SettlementMarkLost(CAiSettlement*, int) {}
float AiLink_SettlementWealth(const CAiSettlement*) { return 0.0f; }
void AiLink_SettlementSumPresence(CAiSettlement*) {}
int AiLink_SettlementS2Count(const CAiSettlement*) { return 0; }
void AiLink_SettlementRefreshArmy(CAiSettlement*) {}
void AiLink_SettlementPlan(CAiSettlement*) { CPlayerCtrl::CountStub("Plan"); }
CAiParams* AiLink_SettlementParams(CAiSettlement*) { return nullptr; }
CGameObject* AiLink_SettlementStorehouse(CAiSettlement*) { return nullptr; }
void AiLink_SettlementUnits(const CAiSettlement*, std::vector<CAiUnit*>*) {}
// Visits nothing, so a settlement adds no state to the world hash through this call.
void AiLink_SettlementWalk(const CAiSettlement*, IStateVisitor&) {}
