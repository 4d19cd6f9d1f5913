/*
 * Makes agents and links them through thin forwarding calls: a unit agent is added to a group
 * agent, and a group to a clan agent. A clan agent has its controller set before it is returned.
 */
#include "ai/PlayerCtrlSeams.h"

#include "behaviour/Agent.h"
#include "behaviour/ClanAgent.h"
#include "behaviour/ClanAgentSeams.h"
#include "behaviour/UnitAgent.h"

CClanAgent* PlayerCtrlSeam_NewClanAgent(CWorldAccess* world, int mode, CPlayerCtrl* ctrl) {
  auto* agent = new CClanAgent(world, mode);
  agent->SetController(ctrl);
  return agent;
}

CAgent* PlayerCtrlSeam_NewUnitAgent(CAgentNode* mailbox) { return mailbox ? new CUnitAgent(mailbox) : nullptr; }

CAgent* PlayerCtrlSeam_NewGroupAgent() { return clanseam::NewGroupAgent(); }

void PlayerCtrlSeam_AdoptGroup(CClanAgent* clan, CAgent* group) { clan->AddGroupAgent(group); }

void PlayerCtrlSeam_AdoptUnit(CAgent* group, CAgent* unit) { group->AddUnitAgent(unit); }
