// The entry points the world calls; each reaches the world's own scenario.
#include "ai/Scenario.h"

#include "world/GameMap.h"

void Scenario_ObserveReport(int clan, int type, int subject, int code, int amount);
void Scenario_ObserveCall(const char* name);

// The block is taken by value and moved on, so a caller that moves its own in pays for no copy of
// the bytes.
std::string Scenario_BindBlock(CGameMap& world, std::vector<uint8_t> block) {
  return world.Scenario().Bind(std::move(block));
}

void Scenario_NotifyEvent(CGameMap& world, int clan, int type, int subject, int code, int amount) {
  // Recorded before the scenario runs, because a fired trigger can send further reports from
  // inside Notify; this way the outer report is listed ahead of the nested ones.
  Scenario_ObserveReport(clan, type, subject, code, amount);
  world.Scenario().Notify(world, clan, type, subject, code, amount);
}

void Scenario_CountZoneEntry(CGameMap& world, int clan, int fromX, int fromY, int toX, int toY) {
  Scenario_ObserveCall("Scenario_CountZoneEntry");
  world.Scenario().CountZoneEntry(clan, fromX, fromY, toX, toY);
}

void Scenario_SetVariable(CGameMap& world, int index, int value) { world.Scenario().SetVariable(index, value); }

std::string Scenario_CollectTexts(const CGameMap& world, int clan) { return world.Scenario().CollectTexts(clan); }

std::string Scenario_CollectBlockTexts(const std::vector<uint8_t>& block, int clan) {
  CScenario scenario;
  // Bind returns a fault text on failure, so a non-empty result means no texts. The scenario is
  // local and binds a copy, leaving the caller's block untouched.
  if (!scenario.Bind(block).empty()) return {};
  return scenario.CollectTexts(clan);
}

const std::string& Scenario_BriefingText(const CGameMap& world) { return world.ObjectivesText(); }
