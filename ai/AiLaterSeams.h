#pragma once
// The military side of computer players (target choice, expeditions, help
// and force balance, defence goals) comes with a later issue: until then
// each step answers neutrally and counts its calls.

class CComputerPlayer;
class CAiSettlement;
class CAiUnit;
class CAgentNode;

void AiLater_RallyTo(CComputerPlayer* player, int x, int y);
void AiLater_TargetClan(CComputerPlayer* player, int clan);
void AiLater_SendHelp(CComputerPlayer* player, CAiSettlement* settlement);
void AiLater_LaunchExpedition(CComputerPlayer* player, CAiSettlement* source);
// Counted when the best candidate scores above 0.
void AiLater_AttackBestTarget(CComputerPlayer* player);
void AiLater_BalanceForces(CComputerPlayer* player);
// Embark, group-task, expedition and command goals of the update and of
// FinishRestore: none exist.
void AiLater_UpdateMilitaryGoals(CComputerPlayer* player);
void AiLater_FinishMilitaryRestore(CComputerPlayer* player);
