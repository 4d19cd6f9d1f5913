// Forwarders to the mouse and command files.
#include "shell/game/InputSeams.h"

#include "shell/GameWnd.h"

// The selection step refreshes the interface (through OnSelectionChanged).
void Input_OnSelectionChanged(CGameWnd& window) { window.RefreshInterface(); }

bool Input_UpdatePlacement(CGameWnd&) { return false; }

void Input_CloseAllPopups(CGameWnd&) {}
