#pragma once
// Where the controller makes and joins agents: one function per agent
// operation. Until unit and group agents come the agent kernel stands in.

class CAgent;
class CAgentNode;
class CClanAgent;
class CWorldAccess;
class CPlayerCtrl;

// A new clan agent over the world access, in the mode, for the controller.
CClanAgent* PlayerCtrlSeam_NewClanAgent(CWorldAccess* world, int mode, CPlayerCtrl* ctrl);
// A new unit agent on the object's mailbox.
CAgent* PlayerCtrlSeam_NewUnitAgent(CAgentNode* mailbox);
CAgent* PlayerCtrlSeam_NewGroupAgent();
void PlayerCtrlSeam_AdoptGroup(CClanAgent* clan, CAgent* group);
void PlayerCtrlSeam_AdoptUnit(CAgent* group, CAgent* unit);
