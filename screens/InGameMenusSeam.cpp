#include "screens/InGameMenusSeam.h"

namespace {

InGameMenusStandInCalls g_calls;

class CStandInMenus final : public IInGameMenus {
 public:
  int RunDialog(CInterfaceWnd&, int type, int single) override {
    ++g_calls.count;
    g_calls.lastType = type;
    g_calls.lastSingle = single;
    return 0;
  }
};

CStandInMenus g_standIn;
IInGameMenus* g_installed = nullptr;

}  // namespace

IInGameMenus& InGameMenus() { return g_installed ? *g_installed : g_standIn; }

IInGameMenus* SetInGameMenus(IInGameMenus* menus) {
  IInGameMenus* previous = g_installed;
  g_installed = menus;
  return previous;
}

const InGameMenusStandInCalls& InGameMenusStandIn() { return g_calls; }

void ResetInGameMenusStandIn() { g_calls = {}; }
