// Empty bodies of main-window handlers that other shell files build; each
// owner deletes its lines here when it adds the real one. Sorted by owner.
#include "shell/GameWnd.h"

// ---- shell/input
void CGameWnd::EdgeScroll(int, int) {}
void CGameWnd::OnMouseMove(uint32_t, int, int) {}
void CGameWnd::OnLButtonUp(uint32_t, int, int) {}
void CGameWnd::OnRButtonDown(uint32_t, int, int) {}
void CGameWnd::OnLButtonDblClk(uint32_t, int, int) {}
bool CGameWnd::OnCommand(int) { return false; }
void CGameWnd::OnClose() { DefaultProc(platform::msg::kClose, 0, 0); }
