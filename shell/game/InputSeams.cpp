// Forwarders to the mouse and command files.
#include "shell/game/InputSeams.h"

#include "shell/GameWnd.h"

void Input_OnSelectionChanged(CGameWnd& window) { window.OnSelectionChanged(); }

bool Input_UpdatePlacement(CGameWnd& window) { return window.UpdatePlacement(); }

void Input_CloseAllPopups(CGameWnd& window) { window.CloseAllPopups(); }
