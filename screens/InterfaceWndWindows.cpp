// The panel's floating windows (shown flags in the panel's slot order), the
// minimap forwarding and the information panel calls of the game tick.
#include "platform/Clock.h"
#include "screens/InterfaceWnd.h"
#include "screens/MiniMapWnd.h"

// Fills in the whole description before the windows are made from it. Members such as world_ and
// localPlayer_ must therefore already hold their values when this is called.
void CInterfaceWnd::CreateOwnedWindows(void* session) {
  PanelWindowsInit init;
  init.world = world_;
  init.panel = this;
  init.localPlayer = localPlayer_;
  init.diplomacyHelp = diplomacyHelp_;
  init.chatHelp = chatHelp_;
  init.network = network_ != 0;
  init.session = session;
  init.mapView = MapViewRect();
  windows_ = MakePanelWindows(init);
  // Nothing makes the messages window; only a network game has a chat bar.
  windows_.messages.reset();
  if (!network_) windows_.chat.reset();
  // Every slot starts out recorded as hidden.
  shown_.fill(0);
}

// The pointer is borrowed; windows_ keeps ownership. A null result covers both an unknown slot and
// a window that does not exist, such as the chat bar outside a network game, and callers must test
// for it.
IPanelWindow* CInterfaceWnd::SlotWindow(int slot) const {
  switch (slot) {
    case kMessagesSlot:
      return windows_.messages.get();
    case kDiplomacySlot:
      return windows_.diplomacy.get();
    case kClanInfoSlot:
      return windows_.clanInfo.get();
    case kChatSlot:
      return windows_.chat.get();
    default:
      return nullptr;
  }
}

// Decides from shown_, not from the window itself, so whatever shows or hides one of these windows
// must update the flag as well. Otherwise the next toggle goes the wrong way.
void CInterfaceWnd::ToggleSlot(int slot, bool focus) {
  IPanelWindow* w = SlotWindow(slot);
  if (!w) return;
  if (shown_[size_t(slot)]) {
    w->Show(false);
    shown_[size_t(slot)] = 0;
    return;
  }
  w->Show(true);
  // Focus is given only on opening and after the window is shown.
  if (focus) w->Focus();
  shown_[size_t(slot)] = 1;
}

void CInterfaceWnd::ToggleChatBar() { ToggleSlot(kChatSlot, true); }
void CInterfaceWnd::ToggleClanInfoWnd() { ToggleSlot(kClanInfoSlot, false); }
void CInterfaceWnd::ToggleDiplomacyWnd() { ToggleSlot(kDiplomacySlot, false); }
void CInterfaceWnd::ToggleMessagesWnd() { ToggleSlot(kMessagesSlot, false); }

// Unlike the toggle, this leaves an open chat bar open and just gives it the focus again.
void CInterfaceWnd::ShowChatBar() {
  IPanelWindow* chat = windows_.chat.get();
  if (!chat) return;
  chat->Show(true);
  chat->Focus();
  shown_[kChatSlot] = 1;
}

// An open window is not shown a second time, but it still comes to the front and the player is
// marked with the current tick.
void CInterfaceWnd::ShowDiplomacy(int player) {
  IDiplomacyWindow* d = windows_.diplomacy.get();
  if (!d) return;
  if (!shown_[kDiplomacySlot]) {
    d->Show(true);
    shown_[kDiplomacySlot] = 1;
  }
  d->BringToFront();
  d->MarkAsking(player, platform::TickCount());
}

void CInterfaceWnd::HidePopups() {
  // The messages slot is not in this list.
  for (int slot : {kChatSlot, kClanInfoSlot, kDiplomacySlot}) {
    IPanelWindow* w = SlotWindow(slot);
    if (!w || !shown_[size_t(slot)]) continue;
    w->Show(false);
    shown_[size_t(slot)] = 0;
  }
}

bool CInterfaceWnd::MinimapContains(platform::Point screen) const { return minimap_ && minimapRect_.Contains(screen); }

// Returns false when the click is not for the minimap, so the caller can handle it otherwise.
// MinimapContains also rules out a null minimap, so it has to stay the first test.
bool CInterfaceWnd::ForwardToMinimap(int kind, uint32_t flags, platform::Point screen) {
  if (!MinimapContains(screen) || !minimap_->IsCreated()) return false;
  // Into the view's coordinates: the picture starts at the view rectangle.
  const platform::Point origin = minimap_->ScreenRect().TopLeft();
  // With a screen point of (700, 500), a window origin of (600, 420) and a view rectangle starting
  // at (4, 6), the minimap receives (96, 74).
  const platform::Point p{screen.x - origin.x - minimap_->GetViewRect().left,
                          screen.y - origin.y - minimap_->GetViewRect().top};
  // Kind 2 is a double click; any other value is passed on as a plain press.
  if (kind == 2)
    minimap_->OnLButtonDblClk(int(flags), p.x, p.y);
  else
    minimap_->OnLButtonDown(int(flags), p.x, p.y);
  return true;
}

void CInterfaceWnd::ScrollMinimapVertical(int delta) {
  if (minimap_) minimap_->ScrollVertical(delta);
}

void CInterfaceWnd::ScrollMinimapHorizontal(int delta) {
  if (minimap_) minimap_->ScrollHorizontal(delta);
}

void CInterfaceWnd::OnScroll(int id, bool vertical, int code, int position) {
  (void)code;
  if (!minimap_) return;
  // The bar's id and its direction must agree, so a message with a mismatched pair moves nothing.
  if (id == kVerticalBarId && vertical) minimap_->SetScrollY(position);
  if (id == kHorizontalBarId && !vertical) minimap_->SetScrollX(position);
}

void CInterfaceWnd::InfoPanelSetIdle(uint32_t now) {
  // The panel keeps its own clock for the linger; `now` is the same tick.
  (void)now;
  infoPanel_.ReleaseShownObject();
}

void CInterfaceWnd::InfoPanelRedraw(bool scrolled) { infoPanel_.Redraw(scrolled ? 1 : 0, 1); }

void CInterfaceWnd::InfoPanelShow(CGameObject* object) { infoPanel_.UpdateSelection(object, 1, 1); }

std::unique_ptr<IInterfacePanel> MakeInterfaceWnd(CGameWnd* owner, int resolution, int mapWidth, int mapHeight,
                                                  int side) {
  (void)owner;  // the panel talks to its parent window, given at creation
  // The caller owns the panel and sees it only through its interface.
  return std::make_unique<CInterfaceWnd>(resolution, mapWidth, mapHeight, side);
}
