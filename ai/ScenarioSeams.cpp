// Counted seams of the scenario code and its test observer.
#include "ai/ScenarioSeams.h"

#include <map>

#include "ai/AiParams.h"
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
  // Kept for tests; bounded: a long scripted game would otherwise grow it
  // without end.
  if (Settings().size() < 4096) Settings().push_back({controller.ClanIndex(), setting});
  CAiParams& p = controller.Params();
  const int a = setting.a, b = setting.b, c = setting.c;
  switch (setting.type) {
    case 18:  // selector a, value b, delay c; selectors beyond 25 name nothing
      if (a >= 0 && a <= 4)
        p.SetResourceQuota(c, a, b, b);
      else if (a >= 5 && a <= 10)
        p.SetResourceQuotaLate(c, a - 5, b, b);
      else if (a == 11)
        p.SetCreatureQuota(c, b, b);
      else if (a == 12)
        p.SetLivestockQuota(c, b, b);
      else if (a >= 13 && a <= 25)
        p.SetBuildingQuota(c, a - 13, b, b);
      break;
    case 19:
      p.MarkPoint(a, b);
      break;
    case 20:
      p.SetRatio(a, b);
      break;
    case 22:
      p.SetEnabled(a != 0);
      break;
    case 23:
      p.SetBuildingAllowed(a != 0);
      break;
    case 24:
      p.OrderAttack(a);
      break;
    case 25:
      p.OrderRally(a, b);
      break;
    case 26:
      p.SetSpecialEnabled(a != 0);
      break;
    case 27:
      p.SetSpecialSwitch(a == 255 ? -1 : a);
      break;
    case 28:  // target clan a (255 all), switch b, percentage c
      if (a == 255) {
        p.SetAllClansEnabled(b != 0);
        p.SetAllClanWeights(c);
      } else {  // the setters ignore clans without a slot
        p.SetClanEnabled(a, b != 0);
        p.SetClanWeight(a, c);
      }
      break;
    default:
      break;
  }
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
