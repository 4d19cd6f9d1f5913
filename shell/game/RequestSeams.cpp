// Counted stand-ins of the requests' later partners.
#include "shell/game/RequestSeams.h"

#include <utility>
#include <vector>

#include "shell/game/NetPlay.h"
#include "world/GameMap.h"

namespace {

// Carries the main window's requests on to the world or to the running network session, and logs
// most of them by name for tests. A function that logs does so before it acts, so a request counts
// even when no session runs and nothing more happens. The log and the help runner are
// function-local statics, made on first use and shared by every caller without a lock.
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

// Still traced, so tests see which request reached the market.
int Market_Trade(CGameMap& world, int kind, int product, int clan, CGameObject* building) {
  Count("Market_Trade", kind, product);
  return world.TradeAtMarket(kind, product, clan, building);
}

int Market_MoveStock(CGameMap& world, int kind, int product, int clan, CGameObject* building) {
  Count("Market_MoveStock", kind, product);
  return world.MoveStock(kind, product, clan, building);
}

// Neither validation writes to the log, so counting them by name gives 0. Without a running
// session they do nothing.
void Session_ValidateTransaction(int kind, int product, int clan, CGameObject* building) {
  if (CNetPlay* net = NetPlay_Current()) net->World().ValidateTransaction(kind, product, clan, building);
}

void Session_ValidateStockMove(int kind, int product, int clan, CGameObject* building) {
  if (CNetPlay* net = NetPlay_Current()) net->World().ValidateStockMove(kind, product, clan, building);
}

void Session_RequestAlliance(CGameWnd&, int row) {
  // The 0 only fills the second place of the entry: row 2 is kept as
  // "Session_RequestAlliance(2,0)".
  Count("Session_RequestAlliance", row, 0);
  if (CNetPlay* net = NetPlay_Current()) net->Session().RequestAlliance(row);
}

void Session_SetAllianceValue(CGameWnd&, int row, int value) {
  Count("Session_SetAllianceValue", row, value);
  if (CNetPlay* net = NetPlay_Current()) net->Session().SetAllianceValue(row, value);
}

HelpRunner& Runner() {
  static HelpRunner runner;
  return runner;
}

void Help_Run(CGameWnd& window) {
  Count("Help_Run");
  // An empty std::function throws when called, so it is tested first.
  if (Runner()) Runner()(window);
}

// Hands back the runner it replaces, so a caller can put the old one back afterwards.
HelpRunner Help_SetRunner(HelpRunner runner) { return std::exchange(Runner(), std::move(runner)); }

std::string Level_NextMap(const CGameMap& world, bool* onDisc) {
  Count("Level_NextMap");
  // The map's folder flag says where its next map lies: the disc's games.
  if (onDisc) *onDisc = world.FileState().nextMapFolderFlag != 0;
  return world.NextMapName();
}

void Level_ForgetNextMap(CGameMap& world) {
  Count("Level_ForgetNextMap");
  world.ForgetNextMap();
}

int RequestSeamCalls(std::string_view name) {
  int n = 0;
  // Adds 1 for each entry whose part before "(" equals the whole name: "Market_Trade(4,7)" counts
  // for "Market_Trade" but not for "Market". An entry without arguments has no "(", and substr
  // then keeps all of it.
  for (const std::string& s : Calls()) n += std::string_view(s).substr(0, s.find('(')) == name;
  return n;
}

// A reference to the live log: later calls add to it and a reset empties it, so copy it to keep a
// state.
const std::vector<std::string>& RequestSeamSequence() { return Calls(); }

void ResetRequestSeamCalls() { Calls().clear(); }
