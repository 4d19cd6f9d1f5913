// Counted stand-ins of the requests' later partners.
#include "shell/game/RequestSeams.h"

#include <utility>
#include <vector>

namespace {

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// Kept as "Name" or "Name(a,b)" with the arguments that matter to tests.
void Count(const char* name) { Calls().emplace_back(name); }
void Count(const char* name, int a, int b) {
  Calls().push_back(std::string(name) + "(" + std::to_string(a) + "," + std::to_string(b) + ")");
}

}  // namespace

int Market_Trade(CGameMap&, int kind, int product, int, CGameObject*) {
  return Count("Market_Trade", kind, product), 0;
}

int Market_MoveStock(CGameMap&, int kind, int product, int, CGameObject*) {
  return Count("Market_MoveStock", kind, product), 0;
}

void Session_ValidateTransaction(int, int, int, CGameObject*) { Count("Session_ValidateTransaction"); }

void Session_ValidateStockMove(int, int, int, CGameObject*) { Count("Session_ValidateStockMove"); }

void Session_RequestAlliance(CGameWnd&, int row) { Count("Session_RequestAlliance", row, 0); }

void Session_SetAllianceValue(CGameWnd&, int row, int value) { Count("Session_SetAllianceValue", row, value); }

HelpRunner& Runner() {
  static HelpRunner runner;
  return runner;
}

void Help_Run(CGameWnd& window) {
  Count("Help_Run");
  if (Runner()) Runner()(window);
}

HelpRunner Help_SetRunner(HelpRunner runner) { return std::exchange(Runner(), std::move(runner)); }

std::string Level_NextMap(const CGameMap&, bool* onDisc) {
  Count("Level_NextMap");
  if (onDisc) *onDisc = false;
  return {};
}

void Level_ForgetNextMap(CGameMap&) { Count("Level_ForgetNextMap"); }

int RequestSeamCalls(std::string_view name) {
  int n = 0;
  for (const std::string& s : Calls()) n += std::string_view(s).substr(0, s.find('(')) == name;
  return n;
}

const std::vector<std::string>& RequestSeamSequence() { return Calls(); }

void ResetRequestSeamCalls() { Calls().clear(); }
