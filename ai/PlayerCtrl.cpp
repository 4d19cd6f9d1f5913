#include "ai/PlayerCtrl.h"

#include <map>

#include "ai/PlayerCtrlSeams.h"
#include "ai/WorldAccess.h"
#include "behaviour/Agent.h"
#include "behaviour/AgentNode.h"
#include "behaviour/ClanAgent.h"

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
    : world_(world), clan_(clan), clanIndex_(clanIndex), clanAgent_(PlayerCtrlSeam_NewClanAgent(world, 0, this)) {}

// The tree goes first: its agents may still ask the world access.
CPlayerCtrl::~CPlayerCtrl() {
  delete clanAgent_;
  delete world_;
}

void CPlayerCtrl::SetClanAgent(CClanAgent* agent) {
  if (agent == clanAgent_) return;
  delete clanAgent_;
  clanAgent_ = agent;
}

bool CPlayerCtrl::MayUseSourceAt(CAgentNode*, int, int) { return true; }

void CPlayerCtrl::AdoptObject(CAiUnit* unit, CAgentNode*) {
  CAgentNode* mailbox = unit ? unit->Mailbox() : nullptr;
  if (!mailbox || mailbox->Agent() || !clanAgent_) return;
  CAgent* agent = PlayerCtrlSeam_NewUnitAgent(mailbox);
  CAgent* group = PlayerCtrlSeam_NewGroupAgent();
  PlayerCtrlSeam_AdoptGroup(clanAgent_, group);
  PlayerCtrlSeam_AdoptUnit(group, agent);
}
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
bool CComputerPlayer::MayUseSourceAt(CAgentNode*, int, int) {
  Count("IsNearSettlement");
  return true;
}
void CComputerPlayer::AdoptObject(CAiUnit*, CAgentNode*) { Count("DefendUnit"); }
void CComputerPlayer::AddUnit(CAiUnit* unit) {
  Count("ComputerAddUnit");
  delete unit;
}
void CComputerPlayer::AttachObject(CAgentNode*) { Count("ComputerAttachObject"); }
