#pragma once
// The in-game menus (game menu, options, help text, save, load, mission
// texts, quit question) as the interface panel runs them. The menus come
// later: until they are installed a stand-in answers 0 and counts its calls.

class CInterfaceWnd;

class IInGameMenus {
 public:
  virtual ~IInGameMenus() = default;
  // Runs the menus from request type `type`; `single` shows that one only.
  // 1 when the quit question was answered yes, else 0.
  virtual int RunDialog(CInterfaceWnd& panel, int type, int single) = 0;
};

// The installed menus, else the stand-in.
IInGameMenus& InGameMenus();
// Installs `menus` (null: the stand-in); returns the previous one. The
// caller keeps it alive.
IInGameMenus* SetInGameMenus(IInGameMenus* menus);

// Calls the stand-in received, and the last type and single flag.
struct InGameMenusStandInCalls {
  int count = 0;
  int lastType = -1;
  int lastSingle = -1;
};
const InGameMenusStandInCalls& InGameMenusStandIn();
void ResetInGameMenusStandIn();
