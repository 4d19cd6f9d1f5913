#include "ai/Scenario.h"

#include <map>

namespace {
// Looked up by name in tests only.
std::map<std::string, int>& Calls() {
  static std::map<std::string, int> calls;
  return calls;
}
std::vector<std::array<int, 5>>& Events() {
  static std::vector<std::array<int, 5>> events;
  return events;
}
}  // namespace

void Scenario_NotifyEvent(int player, int kind, int a, int b, int c) {
  ++Calls()["Scenario_NotifyEvent"];
  // Bounded: long runs would otherwise grow it without end.
  if (Events().size() < 65536) Events().push_back({player, kind, a, b, c});
}
void Scenario_CountZoneEntry(int, int, int, int, int) { ++Calls()["Scenario_CountZoneEntry"]; }

int Scenario_StubCalls(const std::string& name) {
  auto it = Calls().find(name);
  return it == Calls().end() ? 0 : it->second;
}

void Scenario_ResetStubCalls() {
  Calls().clear();
  Events().clear();
}

const std::vector<std::array<int, 5>>& Scenario_StubEvents() { return Events(); }
