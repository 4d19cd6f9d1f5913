/*
 * Keeps one process-wide pointer to replacement menus; while it is null, callers get a stateless
 * default object that forwards each request to RunInGameMenus.
 */
#include "screens/InGameMenusSeam.h"

namespace {

class CGameMenus final : public IInGameMenus {
 public:
  int RunDialog(CInterfaceWnd& panel, int type, int single) override { return RunInGameMenus(panel, type, single); }
};

CGameMenus g_game;
IInGameMenus* g_installed = nullptr;

}  // namespace

IInGameMenus& InGameMenus() { return g_installed ? *g_installed : g_game; }

IInGameMenus* SetInGameMenus(IInGameMenus* menus) {
  IInGameMenus* previous = g_installed;
  g_installed = menus;
  return previous;
}
