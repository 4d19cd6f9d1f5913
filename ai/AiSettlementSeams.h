#pragma once
// The settlement's components that a later issue builds (army watch,
// market trader, breeding, livestock and special-building planners): they
// make no goals and count their calls; the army watch only holds the
// settlement's clan agent.

#include <string>

class CAgentNode;
class CAiSettlement;
class CClanAgent;

// Calls of a counted stand-in, by name.
int AiSettlementSeam_Calls(const std::string& name);
void AiSettlementSeam_Reset();

class CAiArmyWatch {
 public:
  explicit CAiArmyWatch(CAiSettlement*) {}
  void Attach(CClanAgent* agent) { agent_ = agent; }  // not owned
  CClanAgent* Agent() const { return agent_; }
  void Forget(CAgentNode* mailbox);
  void Watch(CAgentNode* group, float weight);
  void Plan();

 private:
  CClanAgent* agent_ = nullptr;
};

class CAiMarketTrader {
 public:
  explicit CAiMarketTrader(CAiSettlement*) {}
  void Plan();
};

class CAiBreedingPlanner {
 public:
  explicit CAiBreedingPlanner(CAiSettlement*) {}
  void Plan();
};

class CAiSpecialPlanner {
 public:
  explicit CAiSpecialPlanner(CAiSettlement*) {}
  void Plan();
};

class CAiLivestockPlanner {
 public:
  explicit CAiLivestockPlanner(CAiSettlement*) {}
  void Plan();
};
