// Counted seams of the scenario code and its test observer.
#include "ai/ScenarioSeams.h"

#include <map>

#include "ai/PlayerCtrl.h"
#include "ai/Scenario.h"

namespace {
std::vector<AiSettingCall>& Settings() {
  static std::vector<AiSettingCall> calls;
  return calls;
}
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

void AiParams_Apply(CPlayerCtrl& controller, const AiSetting& setting) {
  // Bounded: a long scripted game would otherwise grow it without end.
  if (Settings().size() < 4096) Settings().push_back({controller.ClanIndex(), setting});
}

const std::vector<AiSettingCall>& AiParams_Calls() { return Settings(); }

void AiParams_ResetCalls() { Settings().clear(); }

void Scenario_ObserveReport(int clan, int type, int subject, int code, int amount) {
  ++Calls()["Scenario_NotifyEvent"];
  if (Events().size() < 65536) Events().push_back({clan, type, subject, code, amount});
}

void Scenario_ObserveCall(const char* name) { ++Calls()[name]; }

int Scenario_StubCalls(const std::string& name) {
  auto it = Calls().find(name);
  return it == Calls().end() ? 0 : it->second;
}

void Scenario_ResetStubCalls() {
  Calls().clear();
  Events().clear();
}

const std::vector<std::array<int, 5>>& Scenario_StubEvents() { return Events(); }
