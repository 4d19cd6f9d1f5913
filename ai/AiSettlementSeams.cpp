#include "ai/AiSettlementSeams.h"

#include <map>

namespace {
// Keyed by name for the tests' look-ups only; never iterated by the world.
std::map<std::string, int>& Calls() {
  static std::map<std::string, int> calls;
  return calls;
}
void Count(const char* name) { ++Calls()[name]; }
}  // namespace

int AiSettlementSeam_Calls(const std::string& name) {
  auto it = Calls().find(name);
  return it == Calls().end() ? 0 : it->second;
}
void AiSettlementSeam_Reset() { Calls().clear(); }

void CAiMarketTrader::Plan() { Count("MarketPlan"); }
