#include "ai/Scenario.h"

#include <map>

namespace {
// Looked up by name in tests only.
std::map<std::string, int>& Calls() {
  static std::map<std::string, int> calls;
  return calls;
}
}  // namespace

void Scenario_NotifyEvent(int, int, int, int, int) { ++Calls()["Scenario_NotifyEvent"]; }
void Scenario_CountZoneEntry(int, int, int, int, int) { ++Calls()["Scenario_CountZoneEntry"]; }

int Scenario_StubCalls(const std::string& name) {
  auto it = Calls().find(name);
  return it == Calls().end() ? 0 : it->second;
}

void Scenario_ResetStubCalls() { Calls().clear(); }
