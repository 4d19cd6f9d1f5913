#pragma once
// What the main window's requests need of work still to come: the market,
// the network session's alliances and validations, the help launcher and
// the scenario's next map. Until each exists its call is counted here and
// answers neutrally; each becomes a one-line forwarder then.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CGameMap;
class CGameObject;
class CGameWnd;

// Request 12 in single player: the trade carried out at once (the world's
// market; the call is still traced).
int Market_Trade(CGameMap& world, int kind, int product, int clan, CGameObject* building);
// Request 13 in single player: goods moved between two stores.
int Market_MoveStock(CGameMap& world, int kind, int product, int clan, CGameObject* building);
// Requests 12 and 13 in network play: sent to the host for validation.
void Session_ValidateTransaction(int kind, int product, int clan, CGameObject* building);
void Session_ValidateStockMove(int kind, int product, int clan, CGameObject* building);
// Request 15: asks the player of a session row for an alliance (network play only).
void Session_RequestAlliance(CGameWnd& window, int row);
// Request 16: sends the own alliance value for a row (network play only).
void Session_SetAllianceValue(CGameWnd& window, int row, int value);
// Runs the help; returns once the viewer or program has ended.
void Help_Run(CGameWnd& window);
// What Help_Run runs besides counting (tests; empty: nothing); returns the previous one.
using HelpRunner = std::function<void(CGameWnd&)>;
HelpRunner Help_SetRunner(HelpRunner runner);
// The next map the world's scenario names (empty: none) and whether it lies
// on the game disc.
std::string Level_NextMap(const CGameMap& world, bool* onDisc);
void Level_ForgetNextMap(CGameMap& world);

// Calls the stand-ins received since the last reset: by name, and all in
// order as "Name" or "Name(a,b)" (market: kind, product; session: row, value).
int RequestSeamCalls(std::string_view name);
const std::vector<std::string>& RequestSeamSequence();
void ResetRequestSeamCalls();
