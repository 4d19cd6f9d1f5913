#pragma once
// Where the controller meets the clan, group and unit agents: one function
// per agent operation. Until those classes come the agent kernel stands in.

class CAgent;
class CAgentNode;
class CWorldAccess;
class CPlayerCtrl;

// A new clan agent over the world access, in the mode, for the controller.
CAgent* ClanAgentSeam_New(CWorldAccess* world, int mode, CPlayerCtrl* ctrl);
// A new unit agent on the object's mailbox.
CAgent* ClanAgentSeam_NewUnitAgent(CAgentNode* mailbox);
CAgent* ClanAgentSeam_NewGroupAgent();
void ClanAgentSeam_AdoptGroup(CAgent* clan, CAgent* group);
void ClanAgentSeam_AdoptUnit(CAgent* group, CAgent* unit);
