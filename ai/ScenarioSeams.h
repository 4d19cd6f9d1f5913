#pragma once
// Where trigger consequences reach computer players: a setting goes to the
// clan's parameter block (and is kept for tests), and the test observer of
// reports.
#include <vector>

class CPlayerCtrl;

// A consequence type (18-28) and its values as the world passes them:
// 18 (selector, value, delay), 20 (selector, percentage), 22 23 26 27
// (switch or state), 24 (target clan), 25 and 19 (x, y), 28 (target clan
// or 255, switch, percentage).
struct AiSetting {
  int type = 0;
  int a = 0, b = 0, c = 0;
  bool operator==(const AiSetting&) const = default;
};

void AiParams_Apply(CPlayerCtrl& controller, const AiSetting& setting);

struct AiSettingCall {
  int clan = 0;
  AiSetting setting;
};
const std::vector<AiSettingCall>& AiParams_Calls();
void AiParams_ResetCalls();
