/*
 * Makes clan, unit and group agents from the plain agent kernel and links them into a tree, units
 * under groups and groups under the clan agent.
 */
#include "ai/ClanAgentSeams.h"

#include "behaviour/Agent.h"

namespace {
// Holds the world access for its tree, as the clan agent will.
class CClanAgentStandIn : public CAgent {
 public:
  explicit CClanAgentStandIn(CWorldAccess* world) : world_(world) {}

 protected:
  // The agent does not delete the world access, which must therefore outlive it.
  CWorldAccess* OwnWorld() override { return world_; }

 private:
  CWorldAccess* world_;
};
}  // namespace

CAgent* ClanAgentSeam_New(CWorldAccess* world, int, CPlayerCtrl*) { return new CClanAgentStandIn(world); }

CAgent* ClanAgentSeam_NewUnitAgent(CAgentNode* mailbox) {
  auto* unit = new CAgent();
  unit->InitWithNode(mailbox);
  return unit;
}

CAgent* ClanAgentSeam_NewGroupAgent() { return new CAgent(); }

void ClanAgentSeam_AdoptGroup(CAgent* clan, CAgent* group) { clan->AddGroupAgent(group); }

void ClanAgentSeam_AdoptUnit(CAgent* group, CAgent* unit) { group->AddUnitAgent(unit); }
