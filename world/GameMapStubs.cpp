// Operations later issues build: each answers neutrally and counts its
// calls by name, so tests can prove a path was (or was not) reached.
#include <map>
#include <string>

#include "world/GameMap.h"

namespace {
// Looked up by name in tests only; never iterated by the simulation.
std::map<std::string, int, std::less<>>& Calls() {
  static std::map<std::string, int, std::less<>> calls;
  return calls;
}
}  // namespace

void CGameMap::CountStubCall(const char* name) { ++Calls()[name]; }

int CGameMap::StubCalls(std::string_view name) {
  auto it = Calls().find(name);
  return it == Calls().end() ? 0 : it->second;
}

void CGameMap::ResetStubCalls() { Calls().clear(); }

void CGameMap::StopMoving(CGameObject*) { CountStubCall("StopMoving"); }

void CGameMap::ClearPath(CGameObject*) { CountStubCall("ClearPath"); }

void CGameMap::ClearOrders(CGameObject*) { CountStubCall("ClearOrders"); }

int CGameMap::ReserveTarget(CGameObject*, int, int) {
  CountStubCall("ReserveTarget");
  return 0;
}

void CGameMap::ApplyPendingPose(CGameObject*, int) { CountStubCall("ApplyPendingPose"); }

CGameObject* CGameMap::FindSelectedInGroup(CGameObject*) {
  CountStubCall("FindSelectedInGroup");
  return nullptr;
}

void CGameMap::SelectGearSlot(CGameObject*, int, int, int) { CountStubCall("SelectGearSlot"); }

void CGameMap::DetachLinkedObject(CGameObject*) { CountStubCall("DetachLinkedObject"); }

int CGameMap::RefreshSelection(int*) {
  CountStubCall("RefreshSelection");
  return 0;
}

void CGameMap::BuildBoatSprite(CGameObject*, int) { CountStubCall("BuildBoatSprite"); }

void CGameMap::SetBoatDirection(CGameObject*, int, int) { CountStubCall("SetBoatDirection"); }

void CGameMap::EndStun(CGameObject*) { CountStubCall("EndStun"); }

void CGameMap::BuildOrbitTables() { CountStubCall("BuildOrbitTables"); }

void CGameMap::LoadSpellSprites(int) { CountStubCall("LoadSpellSprites"); }

void CGameMap::ResetEventRing() { CountStubCall("ResetEventRing"); }

void CGameMap::ExitContainer(CGameObject*, CGameObject*, int, int, int) { CountStubCall("ExitContainer"); }

void CGameMap::RemoveWorker(CGameObject*, CGameObject*) { CountStubCall("RemoveWorker"); }

void CGameMap::ScatterClouds() { CountStubCall("ScatterClouds"); }

void CGameMap::BuildWaves() { CountStubCall("BuildWaves"); }

void CGameMap::RefreshWaves() { CountStubCall("RefreshWaves"); }

bool CGameMap::IsSeaAnimal(const CGameObject*) {
  CountStubCall("IsSeaAnimal");
  return false;
}

void CGameMap::InitAnimals() { CountStubCall("InitAnimals"); }

void CGameMap::FreeAnimals() { CountStubCall("FreeAnimals"); }

void CGameMap::SetObjectSight(CGameObject*) { CountStubCall("SetObjectSight"); }

void CGameMap::UpdateTerrainMode(CGameObject*, int, int, int) { CountStubCall("UpdateTerrainMode"); }

void CGameMap::RevealAroundObject(CGameObject*) { CountStubCall("RevealAroundObject"); }

void CGameMap::HideAroundObject(CGameObject*) { CountStubCall("HideAroundObject"); }

void CGameMap::UpdateVisionOnMove(CGameObject*) { CountStubCall("UpdateVisionOnMove"); }

bool CGameMap::IsVisibleToClan(const CGameObject*, int) {
  CountStubCall("IsVisibleToClan");
  return false;
}

bool CGameMap::IsFootprintExplored(const CGameObject*) {
  CountStubCall("IsFootprintExplored");
  return false;
}

bool CGameMap::IsFootprintWatched(const CGameObject*) {
  CountStubCall("IsFootprintWatched");
  return false;
}

int CGameMap::LoadMap(const char*) {
  CountStubCall("LoadMap");
  return 0;
}

void CGameMap::ApplyClanUpgrade(int, int) { CountStubCall("ApplyClanUpgrade"); }

void CGameMap::RecountClanCreatures(int) { CountStubCall("RecountClanCreatures"); }

void CGameMap::CreateClanController(int) { CountStubCall("CreateClanController"); }

void CGameMap::CreateAllControllers(int) { CountStubCall("CreateAllControllers"); }

void CGameMap::DeleteClanController(int) { CountStubCall("DeleteClanController"); }

void CGameMap::UpdateViewCorners() { CountStubCall("UpdateViewCorners"); }

void CGameMap::ExtendRedrawForPoseA(CGameObject*) { CountStubCall("ExtendRedrawForPoseA"); }

void CGameMap::ExtendRedrawForPoseB(CGameObject*) { CountStubCall("ExtendRedrawForPoseB"); }

void CGameMap::SetViewRect(int, int, int, int) { CountStubCall("SetViewRect"); }

void CGameMap::RestoreViewRect() { CountStubCall("RestoreViewRect"); }

void CGameMap::RedrawView(int, int, int) { CountStubCall("RedrawView"); }

void CGameMap::ScrollAndRedraw(int, int, int) { CountStubCall("ScrollAndRedraw"); }

void CGameMap::CentreViewOn(int, int) { CountStubCall("CentreViewOn"); }

void CGameMap::GetObjectSpriteRect(CGameObject*, int*) { CountStubCall("GetObjectSpriteRect"); }

void CGameMap::HideFromPlayerViews(CGameObject*) { CountStubCall("HideFromPlayerViews"); }

void CGameMap::FreeQuadTrees() { CountStubCall("FreeQuadTrees"); }

void CGameMap::FreeGeneticTable() { CountStubCall("FreeGeneticTable"); }

void CGameMap::PathFinderReset() { CountStubCall("PathFinderReset"); }

void CGameMap::RemovePathRequest(CGameObject*) { CountStubCall("RemovePathRequest"); }

int CGameMap::GiveOrder(int, CGameObject*, CGameObject*, int, int, int, int) {
  CountStubCall("GiveOrder");
  return 0;
}

int CGameMap::GiveGroupOrder(int, CGameObject*, CGameObject*, CGameObject*, int, int, int, int) {
  CountStubCall("GiveGroupOrder");
  return 0;
}

void CGameMap::ExecuteOrder(CGameObject*) { CountStubCall("ExecuteOrder"); }

void CGameMap::UpdateObject(CGameObject*) { CountStubCall("UpdateObject"); }

void CGameMap::AnimateObject(CGameObject*) { CountStubCall("AnimateObject"); }

void CGameMap::UpdateClanMembers() { CountStubCall("UpdateClanMembers"); }

void CGameMap::RunIdleBehaviour(CGameObject*) { CountStubCall("RunIdleBehaviour"); }

int CGameMap::FindPlaceNear(CGameObject*, int, int, CGameObject**, int, int) {
  CountStubCall("FindPlaceNear");
  return 0;
}

int CGameMap::MoveObjectTo(CGameObject*, int, int) {
  CountStubCall("MoveObjectTo");
  return 0;
}

void CGameMap::ApplyHit(CGameObject*, CGameObject*, int) { CountStubCall("ApplyHit"); }

int CGameMap::GetClanRelation(int, int) {
  CountStubCall("GetClanRelation");
  return 0;
}

int CGameMap::GetObjectRelation(const CGameObject*, const CGameObject*) {
  CountStubCall("GetObjectRelation");
  return 0;
}

void CGameMap::MarkForPlayer(CGameObject*, int, int) { CountStubCall("MarkForPlayer"); }

void CGameMap::RegenerateMana(int) { CountStubCall("RegenerateMana"); }

void CGameMap::UpdateTimedObjects() { CountStubCall("UpdateTimedObjects"); }

void CGameMap::ExpireMessages() { CountStubCall("ExpireMessages"); }

void CGameMap::SyncMinimap() { CountStubCall("SyncMinimap"); }

void CGameMap::MergeClanInto(int, int, int) { CountStubCall("MergeClanInto"); }

void CGameMap::RecountPlayerBuildings(int) { CountStubCall("RecountPlayerBuildings"); }

void CGameMap::AttachUnitAgent(CGameObject*) { CountStubCall("AttachUnitAgent"); }

void CGameMap::ResetBehaviour(CGameObject*) { CountStubCall("ResetBehaviour"); }

void CGameMap::SetGearMode(int, CGameObject*, int, int) { CountStubCall("SetGearMode"); }

int CGameMap::IsPlayerAtUnitLimit(CGameObject*, int) {
  CountStubCall("IsPlayerAtUnitLimit");
  return 0;
}

void CGameMap::AdvanceTimedPose(CGameObject*) { CountStubCall("AdvanceTimedPose"); }

void CGameMap::StepPoseAnimation(CGameObject*, int) { CountStubCall("StepPoseAnimation"); }

void CGameMap::UpdateAnimalPose(CGameObject*) { CountStubCall("UpdateAnimalPose"); }

bool CGameMap::IsSeaMonster(const CGameObject*) {
  CountStubCall("IsSeaMonster");
  return false;
}

void CGameMap::CastSpell(int, CGameObject*, CGameObject*, int, int) { CountStubCall("CastSpell"); }

int CGameMap::CanCastSpell(int, int, CGameObject*, int) {
  CountStubCall("CanCastSpell");
  return 0;
}

int CGameMap::PickGeneticChild(int, int) {
  CountStubCall("PickGeneticChild");
  return 0;
}

int CGameMap::LoadGeneticTable(const char*) {
  CountStubCall("LoadGeneticTable");
  return 0;
}
