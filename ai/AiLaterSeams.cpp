#include "ai/AiLaterSeams.h"

#include "ai/PlayerCtrl.h"

void AiLater_RallyTo(CComputerPlayer*, int, int) { CPlayerCtrl::CountStub("RallyTo"); }
void AiLater_TargetClan(CComputerPlayer*, int) { CPlayerCtrl::CountStub("TargetClan"); }
void AiLater_SendHelp(CComputerPlayer*, CAiSettlement*) { CPlayerCtrl::CountStub("SendHelp"); }
void AiLater_LaunchExpedition(CComputerPlayer*, CAiSettlement*) { CPlayerCtrl::CountStub("LaunchExpedition"); }
void AiLater_AttackBestTarget(CComputerPlayer* player) {
  if (!player->targets.empty() && player->targets.front().score > 0.0f) CPlayerCtrl::CountStub("AttackBestTarget");
}
void AiLater_BalanceForces(CComputerPlayer*) { CPlayerCtrl::CountStub("BalanceForces"); }
void AiLater_UpdateMilitaryGoals(CComputerPlayer*) { CPlayerCtrl::CountStub("UpdateMilitaryGoals"); }
void AiLater_FinishMilitaryRestore(CComputerPlayer*) { CPlayerCtrl::CountStub("FinishMilitaryRestore"); }
