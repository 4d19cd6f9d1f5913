#pragma once
// What records and controllers ask of settlements and goals, in one place:
// the settlement and goal classes answer through these calls.

#include <vector>

class CAgentNode;
class CAiParams;
class CClanAgent;
class CGameObject;
class CPlayerCtrl;
class IStateVisitor;
class CAiBuilding;
class CAiGoal;
class CAiRecord;
class CAiSettlement;
class CAiUnit;

// Goal slots the records use.
void AiLink_GoalReleaseUnit(CAiGoal* goal, CAiUnit* unit);      // slot 5
void AiLink_GoalBuildingGone(CAiGoal* goal, CAiBuilding* rec);  // slot 9
void AiLink_GoalNotice(CAiGoal* goal, CAiUnit* unit);           // slot 10 (type 39)
void AiLink_GoalDone(CAiGoal* goal);                            // the done byte
int AiLink_GoalKind(const CAiGoal* goal);

// Settlement calls of the records.
int AiLink_SettlementTick(const CAiSettlement* settlement);
void AiLink_SettlementUnitLost(CAiSettlement* settlement, CAiUnit* unit);
void AiLink_SettlementRemoveBuilding(CAiSettlement* settlement, CAiBuilding* rec);
void AiLink_SettlementWatch(CAiSettlement* settlement, CAgentNode* attacker, float weight);

// Settlement calls of the controller.
CAiSettlement* AiLink_NewSettlement(CPlayerCtrl* owner, int x, int y);
void AiLink_DeleteSettlement(CAiSettlement* settlement);
bool AiLink_SettlementContains(const CAiSettlement* settlement, int x, int y);
void AiLink_SettlementCentre(const CAiSettlement* settlement, int* x, int* y);
int AiLink_SettlementRadius(const CAiSettlement* settlement);
void AiLink_SettlementAddUnit(CAiSettlement* settlement, CAiUnit* unit);
void AiLink_SettlementAddBuilding(CAiSettlement* settlement, CAiBuilding* rec);
// Takes every building and unit record out of the settlement, in its order.
void AiLink_SettlementTakeAll(CAiSettlement* settlement, std::vector<CAiBuilding*>* buildings,
                              std::vector<CAiUnit*>* units);
void AiLink_SettlementSetAgent(CAiSettlement* settlement, CClanAgent* agent);
CClanAgent* AiLink_SettlementAgent(const CAiSettlement* settlement);
bool AiLink_SettlementIsEmpty(const CAiSettlement* settlement);
void AiLink_SettlementMarkLost(CAiSettlement* settlement, int frame);
float AiLink_SettlementWealth(const CAiSettlement* settlement);
void AiLink_SettlementSumPresence(CAiSettlement* settlement);
int AiLink_SettlementS2Count(const CAiSettlement* settlement);
void AiLink_SettlementRefreshArmy(CAiSettlement* settlement);
void AiLink_SettlementPlan(CAiSettlement* settlement);
CAiParams* AiLink_SettlementParams(CAiSettlement* settlement);
CGameObject* AiLink_SettlementStorehouse(CAiSettlement* settlement);
// The settlement's unit records in its order.
void AiLink_SettlementUnits(const CAiSettlement* settlement, std::vector<CAiUnit*>* units);
// The settlement's state for the world hash.
void AiLink_SettlementWalk(const CAiSettlement* settlement, IStateVisitor& v);
