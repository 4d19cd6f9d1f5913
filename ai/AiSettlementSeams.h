#pragma once
// The settlement's components that a later issue builds (market trader,
// breeding, livestock and special-building planners): they make no goals
// and count their calls.

#include <string>

class CAgentNode;
class CAiSettlement;
class CClanAgent;

// Calls of a counted stand-in, by name.
int AiSettlementSeam_Calls(const std::string& name);
void AiSettlementSeam_Reset();

class CAiMarketTrader {
 public:
  explicit CAiMarketTrader(CAiSettlement*) {}
  void Plan();
};
