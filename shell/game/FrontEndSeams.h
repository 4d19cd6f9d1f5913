#pragma once
// What the front end asks of other modules: network play (its screens,
// the session and the wait window; shell/game/NetFrontEnd.cpp), and of
// modules that come later: the credits, the help pages. Until each of those
// exists its calls are counted stand-ins that change nothing;
// FrontEnd_StubCalls tells tests how often one ran.

#include <string>
#include <string_view>

class CGameWnd;
namespace ui {
class CGuiScript;
}  // namespace ui

// The choices carried through the network screens of one front-end run.
struct FrontEndNetChoices {
  std::string sessionName;
  std::string playerName;
  int provider = -1;
  int entry = -1;        // a joined game's player rows
  std::string mapPath;   // the map the lobby starts
  bool network = false;  // set by the network start
};

// Runs network state `state` (3 to 7, 22) and gives the next one; `start`
// is set when a network game is to start (state 22).
int FrontEndNet_RunState(CGameWnd& window, int state, FrontEndNetChoices& choices, bool& start);
void FrontEndNet_DeleteSession(CGameWnd& window);
void FrontEndNet_ShowWait(CGameWnd& window);
// The pause request has been sent; the session starts the game.
void FrontEndNet_BeginGame(CGameWnd& window);

// The credits screen with the text file `text`.
void FrontEnd_RunCredits(CGameWnd& window, const std::string& text);
// The help viewer: the help pages (second = false) or the second document.
void FrontEnd_RunHelp(CGameWnd& window, const ui::CGuiScript& script, bool second);

// Calls of the stand-in `name` since the last reset.
int FrontEnd_StubCalls(std::string_view name);
void FrontEnd_ResetStubCalls();
