#pragma once
// Calls from the map and tick files into the mouse and command files. Each
// is one forwarder to the CGameWnd method of the same name once those files
// are in.

class CGameWnd;

void Input_OnSelectionChanged(CGameWnd& window);
bool Input_UpdatePlacement(CGameWnd& window);
void Input_CloseAllPopups(CGameWnd& window);
