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

void CGameMap::HideFromPlayerViews(CGameObject*) { CountStubCall("HideFromPlayerViews"); }

void CGameMap::SendMarkCommand(CGameObject*, int, int) { CountStubCall("SendMarkCommand"); }

int CGameMap::AttachInterface(int) {
  CountStubCall("AttachInterface");
  return 0;
}

int CGameMap::ChooseSerpentPose(CGameObject*) {
  CountStubCall("ChooseSerpentPose");
  return 0;
}

int CGameMap::CopyMapString(int) {
  CountStubCall("CopyMapString");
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

int CGameMap::FindSpriteCacheEntry(int, int, int) {
  CountStubCall("FindSpriteCacheEntry");
  return 0;
}

int CGameMap::FormatMapString(int, int) {
  CountStubCall("FormatMapString");
  return 0;
}

int CGameMap::GetMinimapColourAt(int, int, int) {
  CountStubCall("GetMinimapColourAt");
  return 0;
}

int CGameMap::GetScenarioOnCd() {
  CountStubCall("GetScenarioOnCd");
  return 0;
}

int CGameMap::MarkGroupMembers(CGameObject*) {
  CountStubCall("MarkGroupMembers");
  return 0;
}

int CGameMap::RegroupWithAgents(CGameObject*) {
  CountStubCall("RegroupWithAgents");
  return 0;
}

int CGameMap::ReplaceSelectedInList(CGameObject*, int) {
  CountStubCall("ReplaceSelectedInList");
  return 0;
}

int CGameMap::SelectAtPoint(CGameObject*) {
  CountStubCall("SelectAtPoint");
  return 0;
}
