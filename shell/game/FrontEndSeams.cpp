// Counted stand-ins of the front end's later modules: each counts its call
// and gives the answer of "nothing happened".
#include "shell/game/FrontEndSeams.h"

#include <map>

namespace {

// Ordered by name: counts are only read by name, never iterated for results.
std::map<std::string, int, std::less<>>& Calls() {
  static std::map<std::string, int, std::less<>> calls;
  return calls;
}

void Count(const char* name) { ++Calls()[name]; }

}  // namespace

void FrontEnd_RunCredits(CGameWnd&, const std::string&) { Count("FrontEnd_RunCredits"); }
void FrontEnd_RunHelp(CGameWnd&, const ui::CGuiScript&, bool second) {
  Count(second ? "FrontEnd_RunHelp(second)" : "FrontEnd_RunHelp");
}

int FrontEnd_StubCalls(std::string_view name) {
  const auto it = Calls().find(name);
  return it == Calls().end() ? 0 : it->second;
}

void FrontEnd_ResetStubCalls() { Calls().clear(); }
