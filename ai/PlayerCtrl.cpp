#include "ai/PlayerCtrl.h"

#include <map>

#include "ai/WorldAccess.h"

namespace {
// Keyed by name for the tests' look-ups only; never iterated by the world.
std::map<std::string, int>& Calls() {
  static std::map<std::string, int> calls;
  return calls;
}
}  // namespace

void CPlayerCtrl::Count(const char* name) { ++Calls()[name]; }

int CPlayerCtrl::StubCalls(const std::string& name) {
  auto it = Calls().find(name);
  return it == Calls().end() ? 0 : it->second;
}

void CPlayerCtrl::ResetStubCalls() { Calls().clear(); }

CPlayerCtrl::CPlayerCtrl(CWorldAccess* world, CClan* clan, int clanIndex)
    : world_(world), clan_(clan), clanIndex_(clanIndex) {}
CPlayerCtrl::~CPlayerCtrl() { delete world_; }
int CPlayerCtrl::ReadSection(void*) {
  Count("ReadSection");
  return 0;
}
void CPlayerCtrl::Update() { Count("Update"); }
void CPlayerCtrl::AddUnit(CAiUnit* unit) {
  Count("AddUnit");
  delete unit;
}
void CPlayerCtrl::AttachObject(CAgentNode*) { Count("AttachObject"); }

CComputerPlayer::CComputerPlayer(CWorldAccess* world, CClan* clan, int clanIndex)
    : CPlayerCtrl(world, clan, clanIndex) {}
CComputerPlayer::~CComputerPlayer() = default;
int CComputerPlayer::ReadSection(void*) {
  Count("ComputerReadSection");
  return 0;
}
void CComputerPlayer::Update() { Count("ComputerUpdate"); }
void CComputerPlayer::AddUnit(CAiUnit* unit) {
  Count("ComputerAddUnit");
  delete unit;
}
void CComputerPlayer::AttachObject(CAgentNode*) { Count("ComputerAttachObject"); }
