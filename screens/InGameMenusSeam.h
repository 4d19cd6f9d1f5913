#pragma once
// The in-game menus (game menu, options, help text, save, load, mission
// texts, quit question) as the interface panel runs them: the runner of
// InterfaceWndMenus.cpp, which tests may replace with menus of their own.

#include <string>

class CInterfaceWnd;
struct CGameOptions;

class IInGameMenus {
 public:
  virtual ~IInGameMenus() = default;
  // Runs the menus from request type `type`; `single` shows that one only.
  // 1 when the quit question was answered yes, else 0.
  virtual int RunDialog(CInterfaceWnd& panel, int type, int single) = 0;
};

// The installed menus, else the game's runner.
IInGameMenus& InGameMenus();
// Installs `menus` (null: the game's runner); returns the previous one. The
// caller keeps it alive.
IInGameMenus* SetInGameMenus(IInGameMenus* menus);

// The game's runner (InterfaceWndMenus.cpp).
int RunInGameMenus(CInterfaceWnd& panel, int type, int single);
// The options block and the path that the runner's requests point to; they
// outlive the runner, since requests 9 and 2 may be posted.
const CGameOptions& InGameMenusOptionsBlock();
const std::string& InGameMenusPath();
