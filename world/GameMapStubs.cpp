// Operations later issues build: each answers neutrally and counts its
// calls by name, so tests can prove a path was (or was not) reached.
#include <map>
#include <string>
#include <vector>

#include "world/GameMap.h"

namespace {
// Looked up by name in tests only; never iterated by the simulation.
std::map<std::string, int, std::less<>>& Calls() {
  static std::map<std::string, int, std::less<>> calls;
  return calls;
}
std::vector<std::string>& Sequence() {
  static std::vector<std::string> sequence;
  return sequence;
}
}  // namespace

void CGameMap::CountStubCall(const char* name) {
  ++Calls()[name];
  // Bounded: long runs would otherwise grow it without end.
  if (Sequence().size() < 65536) Sequence().emplace_back(name);
}

const std::vector<std::string>& CGameMap::StubSequence() { return Sequence(); }

int CGameMap::StubCalls(std::string_view name) {
  auto it = Calls().find(name);
  return it == Calls().end() ? 0 : it->second;
}

void CGameMap::ResetStubCalls() {
  Calls().clear();
  Sequence().clear();
}

CGameObject* CGameMap::FindSelectedInGroup(CGameObject*) {
  CountStubCall("FindSelectedInGroup");
  return nullptr;
}

void CGameMap::EndStun(CGameObject*) { CountStubCall("EndStun"); }

void CGameMap::ExitContainer(CGameObject*, CGameObject*, int, int, int) { CountStubCall("ExitContainer"); }

void CGameMap::RemoveWorker(CGameObject*, CGameObject*) { CountStubCall("RemoveWorker"); }

bool CGameMap::IsSeaAnimal(const CGameObject*) {
  CountStubCall("IsSeaAnimal");
  return false;
}

void CGameMap::InitAnimals() { CountStubCall("InitAnimals"); }

void CGameMap::FreeAnimals() { CountStubCall("FreeAnimals"); }

void CGameMap::UpdateTerrainMode(CGameObject*, int, int, int) { CountStubCall("UpdateTerrainMode"); }

void CGameMap::HideFromPlayerViews(CGameObject*) { CountStubCall("HideFromPlayerViews"); }

void CGameMap::FreeQuadTrees() { CountStubCall("FreeQuadTrees"); }

void CGameMap::FreeGeneticTable() { CountStubCall("FreeGeneticTable"); }

void CGameMap::MergeClanInto(int, int, int) { CountStubCall("MergeClanInto"); }

void CGameMap::SendMarkCommand(CGameObject*, int, int) { CountStubCall("SendMarkCommand"); }

void CGameMap::UpdateAnimalPose(CGameObject*) { CountStubCall("UpdateAnimalPose"); }

bool CGameMap::IsSeaMonster(const CGameObject*) {
  CountStubCall("IsSeaMonster");
  return false;
}

int CGameMap::PickGeneticChild(int, int) {
  CountStubCall("PickGeneticChild");
  return 0;
}

int CGameMap::LoadGeneticTable(const char*) {
  CountStubCall("LoadGeneticTable");
  return 0;
}

int CGameMap::AddToStock(CGameObject*, int, int) {
  CountStubCall("AddToStock");
  return 0;
}

int CGameMap::ApplyNetPath(int, int) {
  CountStubCall("ApplyNetPath");
  return 0;
}

int CGameMap::ApplyNetPathEvent() {
  CountStubCall("ApplyNetPathEvent");
  return 0;
}

int CGameMap::ApplyPlayerCommand(int, int, int, int) {
  CountStubCall("ApplyPlayerCommand");
  return 0;
}

int CGameMap::ApplyRequestResult(int) {
  CountStubCall("ApplyRequestResult");
  return 0;
}

int CGameMap::ApplySeasonChange(int) {
  CountStubCall("ApplySeasonChange");
  return 0;
}

int CGameMap::ApplyTradeResult() {
  CountStubCall("ApplyTradeResult");
  return 0;
}

int CGameMap::AssignWorkerSlot(CGameObject*, CGameObject*) {
  CountStubCall("AssignWorkerSlot");
  return 0;
}

int CGameMap::AttachInterface(int) {
  CountStubCall("AttachInterface");
  return 0;
}

int CGameMap::BuildQuadTrees() {
  CountStubCall("BuildQuadTrees");
  return 0;
}

int CGameMap::BuildScenarioPath(int) {
  CountStubCall("BuildScenarioPath");
  return 0;
}

int CGameMap::CheckProductionReady(CGameObject*) {
  CountStubCall("CheckProductionReady");
  return 0;
}

int CGameMap::CheckRequest(int) {
  CountStubCall("CheckRequest");
  return 0;
}

int CGameMap::CheckTrade() {
  CountStubCall("CheckTrade");
  return 0;
}

int CGameMap::ChooseSeaPose(CGameObject*) {
  CountStubCall("ChooseSeaPose");
  return 0;
}

int CGameMap::ChooseSerpentPose(CGameObject*) {
  CountStubCall("ChooseSerpentPose");
  return 0;
}

int CGameMap::ClearUnstockedItem() {
  CountStubCall("ClearUnstockedItem");
  return 0;
}

int CGameMap::CopyMapString(int) {
  CountStubCall("CopyMapString");
  return 0;
}

int CGameMap::CountTargetsInSquare(int, int, int, int, int, int) {
  CountStubCall("CountTargetsInSquare");
  return 0;
}

int CGameMap::CountWorkers(CGameObject*) {
  CountStubCall("CountWorkers");
  return 0;
}

int CGameMap::CreateMessageFont(int, int) {
  CountStubCall("CreateMessageFont");
  return 0;
}

int CGameMap::DecodeNetOrder() {
  CountStubCall("DecodeNetOrder");
  return 0;
}

int CGameMap::DeselectGroupSelection(CGameObject*) {
  CountStubCall("DeselectGroupSelection");
  return 0;
}

int CGameMap::DrawCustomObject() {
  CountStubCall("DrawCustomObject");
  return 0;
}

int CGameMap::DrawScenarioMessage(int, int) {
  CountStubCall("DrawScenarioMessage");
  return 0;
}

int CGameMap::EjectWorkers(CGameObject*) {
  CountStubCall("EjectWorkers");
  return 0;
}

int CGameMap::FaceTargetForAction(CGameObject*, CGameObject*, int, int) {
  CountStubCall("FaceTargetForAction");
  return 0;
}

int CGameMap::FindFreeCellOutOfReach(CGameObject*, CGameObject*, int, int) {
  CountStubCall("FindFreeCellOutOfReach");
  return 0;
}

int CGameMap::FindItemSupply(CGameObject*, int, int, int, int, int, int, int, int, int, int, int) {
  CountStubCall("FindItemSupply");
  return 0;
}

int CGameMap::FindLastStockedSlot(CGameObject*, int) {
  CountStubCall("FindLastStockedSlot");
  return 0;
}

int CGameMap::FindNearestFreeCreature(int, int, int) {
  CountStubCall("FindNearestFreeCreature");
  return 0;
}

int CGameMap::FindNearestGameAnimal(int, int, int) {
  CountStubCall("FindNearestGameAnimal");
  return 0;
}

int CGameMap::FindNearestHarvestObject(int, int, int, int, int) {
  CountStubCall("FindNearestHarvestObject");
  return 0;
}

int CGameMap::FindNearestStore(int, int, int, int, int, int) {
  CountStubCall("FindNearestStore");
  return 0;
}

int CGameMap::FindNearestTarget(int, int, int, int, int, int, int) {
  CountStubCall("FindNearestTarget");
  return 0;
}

int CGameMap::FindNearestTarget3(int, int, int, int, int, int, int, int) {
  CountStubCall("FindNearestTarget3");
  return 0;
}

int CGameMap::FindResourceSource(int, int, int, int, int, int) {
  CountStubCall("FindResourceSource");
  return 0;
}

int CGameMap::FindSpriteCacheEntry(int, int, int) {
  CountStubCall("FindSpriteCacheEntry");
  return 0;
}

int CGameMap::FindStockedStore(int, int, int, int, int, int) {
  CountStubCall("FindStockedStore");
  return 0;
}

int CGameMap::FormatMapString(int, int) {
  CountStubCall("FormatMapString");
  return 0;
}

int CGameMap::GetAsideDirection(CGameObject*, CGameObject*) {
  CountStubCall("GetAsideDirection");
  return 0;
}

int CGameMap::GetAvailableAmount(CGameObject*, int) {
  CountStubCall("GetAvailableAmount");
  return 0;
}

int CGameMap::GetLeaveDirection(CGameObject*, CGameObject*) {
  CountStubCall("GetLeaveDirection");
  return 0;
}

int CGameMap::GetMinimapColourAt(int, int, int) {
  CountStubCall("GetMinimapColourAt");
  return 0;
}

int CGameMap::GetObjectStore() {
  CountStubCall("GetObjectStore");
  return 0;
}

int CGameMap::GetQuadCategory() {
  CountStubCall("GetQuadCategory");
  return 0;
}

int CGameMap::GetScenarioLocation() {
  CountStubCall("GetScenarioLocation");
  return 0;
}

int CGameMap::GetScenarioName() {
  CountStubCall("GetScenarioName");
  return 0;
}

int CGameMap::GetScenarioOnCd() {
  CountStubCall("GetScenarioOnCd");
  return 0;
}

int CGameMap::GetStock(CGameObject*, int) {
  CountStubCall("GetStock");
  return 0;
}

int CGameMap::GetTradeMargin(int) {
  CountStubCall("GetTradeMargin");
  return 0;
}

int CGameMap::HasStockRoom(CGameObject*, int) {
  CountStubCall("HasStockRoom");
  return 0;
}

int CGameMap::IsPlayerAtLimitForType(int, int, int) {
  CountStubCall("IsPlayerAtLimitForType");
  return 0;
}

int CGameMap::IsSerpentKind(CGameObject*) {
  CountStubCall("IsSerpentKind");
  return 0;
}

int CGameMap::IsSharkKind(CGameObject*) {
  CountStubCall("IsSharkKind");
  return 0;
}

int CGameMap::LoadScenario() {
  CountStubCall("LoadScenario");
  return 0;
}

int CGameMap::MarkGroupMembers(CGameObject*) {
  CountStubCall("MarkGroupMembers");
  return 0;
}

int CGameMap::MarketBuyItem(CGameObject*, int, int) {
  CountStubCall("MarketBuyItem");
  return 0;
}

int CGameMap::MarketBuyResource(CGameObject*, int, int) {
  CountStubCall("MarketBuyResource");
  return 0;
}

int CGameMap::MarketSellItem(CGameObject*, int, int) {
  CountStubCall("MarketSellItem");
  return 0;
}

int CGameMap::MarketSellResource(CGameObject*, int, int) {
  CountStubCall("MarketSellResource");
  return 0;
}

int CGameMap::MoveStock(int, int, int, CGameObject*) {
  CountStubCall("MoveStock");
  return 0;
}

int CGameMap::OrderCarryToStore(CGameObject*) {
  CountStubCall("OrderCarryToStore");
  return 0;
}

int CGameMap::OrderFetchItem(CGameObject*, int) {
  CountStubCall("OrderFetchItem");
  return 0;
}

int CGameMap::QuadAnyMatching() {
  CountStubCall("QuadAnyMatching");
  return 0;
}

int CGameMap::QuadCount() {
  CountStubCall("QuadCount");
  return 0;
}

int CGameMap::QuadCountInRegion() {
  CountStubCall("QuadCountInRegion");
  return 0;
}

int CGameMap::QuadInsert(int, int, int, int, int, int, int) {
  CountStubCall("QuadInsert");
  return 0;
}

int CGameMap::QuadNearestSeen2(int, int, int, int) {
  CountStubCall("QuadNearestSeen2");
  return 0;
}

int CGameMap::QuadNearestSeen3(int, int, int, int) {
  CountStubCall("QuadNearestSeen3");
  return 0;
}

int CGameMap::ReadAnimalConfig() {
  CountStubCall("ReadAnimalConfig");
  return 0;
}

int CGameMap::ReadGeneticTable(CGameObject*) {
  CountStubCall("ReadGeneticTable");
  return 0;
}

int CGameMap::RefitBoatAfterSeasonChange(CGameObject*) {
  CountStubCall("RefitBoatAfterSeasonChange");
  return 0;
}

int CGameMap::RegroupWithAgents(CGameObject*) {
  CountStubCall("RegroupWithAgents");
  return 0;
}

int CGameMap::ReleaseAllWorkers(CGameObject*) {
  CountStubCall("ReleaseAllWorkers");
  return 0;
}

int CGameMap::ReleaseStockedCreature(int) {
  CountStubCall("ReleaseStockedCreature");
  return 0;
}

int CGameMap::ReplaceSelectedInList(CGameObject*, int) {
  CountStubCall("ReplaceSelectedInList");
  return 0;
}

int CGameMap::ResetAllClanStatistics() {
  CountStubCall("ResetAllClanStatistics");
  return 0;
}

int CGameMap::ResetClanStatistics(int) {
  CountStubCall("ResetClanStatistics");
  return 0;
}

int CGameMap::SaveGeneticTable(CGameObject*) {
  CountStubCall("SaveGeneticTable");
  return 0;
}

int CGameMap::ScaleByCondition(int, int) {
  CountStubCall("ScaleByCondition");
  return 0;
}

int CGameMap::ScenarioAiAttackPlayer() {
  CountStubCall("ScenarioAiAttackPlayer");
  return 0;
}

int CGameMap::ScenarioAiRallyPoint() {
  CountStubCall("ScenarioAiRallyPoint");
  return 0;
}

int CGameMap::ScenarioCentreView() {
  CountStubCall("ScenarioCentreView");
  return 0;
}

int CGameMap::ScenarioGive() {
  CountStubCall("ScenarioGive");
  return 0;
}

int CGameMap::ScenarioMarkHud45() {
  CountStubCall("ScenarioMarkHud45");
  return 0;
}

int CGameMap::ScenarioMarkHud46() {
  CountStubCall("ScenarioMarkHud46");
  return 0;
}

int CGameMap::ScenarioSetAiFlag() {
  CountStubCall("ScenarioSetAiFlag");
  return 0;
}

int CGameMap::ScenarioSetAiRatio() {
  CountStubCall("ScenarioSetAiRatio");
  return 0;
}

int CGameMap::ScenarioSetAiTarget() {
  CountStubCall("ScenarioSetAiTarget");
  return 0;
}

int CGameMap::ScheduleTimedPose() {
  CountStubCall("ScheduleTimedPose");
  return 0;
}

int CGameMap::SearchZonesForTargets(int, int, int, int) {
  CountStubCall("SearchZonesForTargets");
  return 0;
}

int CGameMap::SelectAtPoint(CGameObject*) {
  CountStubCall("SelectAtPoint");
  return 0;
}

int CGameMap::SendOutOfBuilding(CGameObject*, CGameObject*, int, int, int) {
  CountStubCall("SendOutOfBuilding");
  return 0;
}

int CGameMap::SetGeneticRows(int) {
  CountStubCall("SetGeneticRows");
  return 0;
}

int CGameMap::SetScenarioLocation() {
  CountStubCall("SetScenarioLocation");
  return 0;
}

int CGameMap::SetScenarioName() {
  CountStubCall("SetScenarioName");
  return 0;
}

int CGameMap::SetScenarioText() {
  CountStubCall("SetScenarioText");
  return 0;
}

int CGameMap::SetSeasonDefaults(int, int) {
  CountStubCall("SetSeasonDefaults");
  return 0;
}

int CGameMap::SpawnAnimals(int, int, int, int, int, int, int) {
  CountStubCall("SpawnAnimals");
  return 0;
}

int CGameMap::SpawnUnitFromBuilding(CGameObject*, CGameObject*, int, int, int, int) {
  CountStubCall("SpawnUnitFromBuilding");
  return 0;
}

int CGameMap::StartScenarioMessage() {
  CountStubCall("StartScenarioMessage");
  return 0;
}

int CGameMap::StepAsideFrom(CGameObject*, CGameObject*) {
  CountStubCall("StepAsideFrom");
  return 0;
}

int CGameMap::StepSeasonClock(int) {
  CountStubCall("StepSeasonClock");
  return 0;
}

int CGameMap::TakeFromStock(CGameObject*, int, int) {
  CountStubCall("TakeFromStock");
  return 0;
}

int CGameMap::TerrainMaskAt(int, int, int) {
  CountStubCall("TerrainMaskAt");
  return 0;
}

int CGameMap::TerrainMatch(CGameObject*, int) {
  CountStubCall("TerrainMatch");
  return 0;
}

int CGameMap::TradeAtMarket(int, int, int, CGameObject*) {
  CountStubCall("TradeAtMarket");
  return 0;
}

int CGameMap::UpdateAnimals(int) {
  CountStubCall("UpdateAnimals");
  return 0;
}

int CGameMap::WriteAnimalConfig() {
  CountStubCall("WriteAnimalConfig");
  return 0;
}
