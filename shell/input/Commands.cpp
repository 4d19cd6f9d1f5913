// The main window's commands: the accelerator keys, the interface's buttons
// for orders, spells and buildings, the minimap click and WM_CLOSE.

#include <algorithm>
#include <array>

#include "data/ArchiveSet.h"
#include "platform/window/Messages.h"
#include "shell/GameState.h"
#include "shell/GameWnd.h"
#include "shell/InterfacePanel.h"
#include "shell/ShellGlobals.h"
#include "shell/input/InputSupport.h"
#include "ui/SkinDialog.h"
#include "world/GameMap.h"

using namespace shellinput;

namespace {
// One key's scroll step per pass. The signs match EdgeScroll: dx 48 is also what the left screen
// edge sets, and dy 24 what the top edge sets.
struct ScrollKey {
  int id, dx, dy;
};
// Ids must stay unique, because OnCommand stops at the first match. Steps may repeat: 40044
// scrolls like 40012, and 40046 like 40010.
constexpr std::array<ScrollKey, 12> kScrollKeys = {{{40010, 48, 0},
                                                    {40011, -48, 0},
                                                    {40012, 0, -24},
                                                    {40013, 0, 24},
                                                    {40043, 48, -24},
                                                    {40044, 0, -24},
                                                    {40045, -48, -24},
                                                    {40046, 48, 0},
                                                    {40047, -48, 0},
                                                    {40048, 48, 24},
                                                    {40049, 0, 24},
                                                    {40050, -48, 24}}};

// Single-player dialogs of the keys F1, Ctrl+O, Ctrl+S, Ctrl+H.
int DialogOf(int id) {
  // -1 marks an id that opens no dialog. The caller tests for >= 0, so a dialog number must not be
  // negative.
  switch (id) {
    case 43336:
      return 19;
    case 43337:
      return 18;
    case 43338:
      return 14;
    case 43339:
      return 13;
    default:
      return -1;
  }
}
}  // namespace

// Only stores the step and a start time; the scrolling itself is left to the scroll pass. The next
// OnMouseMove away from the screen edges clears both again.
void CGameWnd::OnScrollKey(int dx, int dy) {
  CGameState* s = State();
  if (!s) return;
  s->scrollDx = dx;
  s->scrollDy = dy;
  // 3 s in the past: the next scroll pass moves at once. 0 would mean "no
  // scroll started yet" to the game tick.
  uint32_t start = Now() - 3000;
  // In wrapping arithmetic the replacement is just 1 ms earlier: at Now() = 3000 the start becomes
  // 0xFFFFFFFF, and 3000 minus that is 3001 ms.
  if (start == 0) start = static_cast<uint32_t>(-1);
  s->scrollStartTime = start;
}

// Changes the zoom by step and rebuilds what depends on it, keeping the same map point in the
// middle. A step of 0, or one past a limit already reached, returns before anything is reloaded.
void CGameWnd::Zoom(int step) {
  CGameState* s = State();
  CGameMap* world = World();
  if (!s || !world || !s->dragReady || step == 0) return;
  if (step < 0 && s->zoom <= world->GetZoomMin()) return;
  if (step > 0 && s->zoom >= world->GetZoomMax()) return;
  int cx = 0, cy = 0;
  // Read before the zoom changes; CentreViewOn needs this old centre to put the view back
  // afterwards.
  world->GetViewCentre(&cx, &cy);
  // A step that would overshoot lands on the limit itself: with a maximum of 3, zoom 2 and step 2
  // give 3.
  const int zoom = std::clamp(s->zoom + step, world->GetZoomMin(), world->GetZoomMax());
  // The state block and the world each hold the zoom, so both must be written together.
  s->zoom = zoom;
  world->zoomLevel = zoom;
  // The archive set gets the new zoom ahead of the sprite loads below; keep it in front of them.
  if (CArchiveSet* archives = ArchiveSet_Get()) archives->SetInstallType(zoom);
  world->LoadFogSprites();
  world->ReloadOverlays(zoom);
  world->LoadBorderSprites(zoom);
  world->LoadSpellSprites(1);
  world->CentreViewOn(cx, cy);
  world->InvalidateViewCache();
  world->ScrollAndRedraw(0, 0, 0);
  world->ScrollAndRedraw(0, 0, 0);
  world->UpdateView(31, 31);
  world->DrawFog(0);
  Blit();
}

// With an interface, closing the window becomes its command 4125 and the window stays until that
// is dealt with. The default handling runs only when there is no interface.
void CGameWnd::OnClose() {
  if (IInterfacePanel* panel = Interface())
    panel->OnCommand(4125, 0);
  else
    DefaultProc(platform::msg::kClose, 0, 0);
}

// Hides the panel's own popups first, then destroys the listed dialogs; entries whose dialog is
// already null are skipped.
void CGameWnd::CloseAllPopups() {
  if (IInterfacePanel* panel = Interface()) panel->HidePopups();
  // A destroyed dialog's entry keeps its link to the next one.
  for (ui::OpenDialogList::Entry* e = ui::OpenDialogList::Head(); e; e = e->next)
    if (e->dialog) e->dialog->Destroy();
}

// Flips the flag and nothing else; case 43356 posts the request that goes with it.
void CGameWnd::ToggleExclusiveMode() { exclusive_ = exclusive_ ? 0 : 1; }

// Returns true for an id it knows, even when the state, world or panel it needs is absent and
// nothing happens. Only an unknown id gives false.
bool CGameWnd::OnCommand(int id) {
  // The interface's buttons and the minimap.
  if (id == 178) return OnMinimapClick(), true;
  // OnBuildButton subtracts 487 to get the object type, so 593 asks for type 106, the first
  // building type.
  if (id >= 593 && id <= 1593) return OnBuildButton(id), true;
  if (id >= 2991 && id <= 3090) return OnOrderButton(id), true;
  if (id >= 3091 && id <= 3491) return OnSpellButton(id), true;
  if (id == 4126) return OnCancelPlacement(), true;

  for (const ScrollKey& key : kScrollKeys)
    if (key.id == id) return OnScrollKey(key.dx, key.dy), true;

  CGameState* s = State();
  CGameMap* world = World();
  IInterfacePanel* panel = Interface();
  // Without a session the game is single-player. Dialogs, the player's pause and the season step
  // depend on this; chat commands need the opposite.
  const bool single = !HasSession();
  // The panel counts its action keys from 0, so 4000 to 4018 become 0 to 18.
  if (id >= 4000 && id <= 4018) {
    if (panel) panel->PressActionKey(id - 4000);
    return true;
  }
  // Group buttons likewise: 4100 to 4123 become 0 to 23.
  if (id >= 4100 && id <= 4123) {
    if (panel) panel->PressGroupButton(id - 4100);
    return true;
  }
  // During a session the key is still consumed, but no dialog opens.
  if (const int dialog = DialogOf(id); dialog >= 0) {
    if (panel && single) panel->RunDialog(dialog, 1);
    return true;
  }
  switch (id) {
    // While paused is set, MouseReady refuses, so the map's mouse handlers stop acting.
    case 6:
      if (s) s->paused = 1;
      return true;
    case 7:
      if (s) {
        s->paused = 0;
        // A button released during the pause never reached the clearing in OnLButtonUp. Without
        // this reset the next drag would start from the old anchor.
        s->anchorX = s->anchorY = kNoPoint;
      }
      dragEndX = dragEndY = kNoPoint;
      return true;
    case 40021:
      Zoom(-1);
      return true;
    case 40022:
      Zoom(1);
      return true;
    case 40057:
    case 40059:
    case 43335:
      return true;
    case 40058:
      // Cast the current spell again; with none chosen (-1) the command
      // would land on 3090, which is an order button's, not a spell's.
      if (panel && panel->CurrentSpellIndex() >= 0) OnCommand(panel->CurrentSpellIndex() + 3091);
      return true;
    case 43332:
      if (s) {
        // Only the toggle is limited to single-player; the unfinished drag is dropped in a session
        // too.
        if (single) s->playerPause = s->playerPause ? 0 : 1;
        s->anchorX = s->anchorY = kNoPoint;
      }
      dragEndX = dragEndY = kNoPoint;
      return true;
    case 43333:
      if (world) world->RevealWholeMap();
      return true;
    case 43334:
      Shell().frameOverlay = !Shell().frameOverlay;
      return true;
    case 43340:
      CloseAllPopups();
      return true;
    case 43341:
      if (panel) panel->OnMenuButton();
      return true;
    case 43342:
      // Request 10 goes out only if the dialog answers 1; any other result changes nothing.
      if (panel && panel->RunDialog(23, 1) == 1) Post(gamemsg::kRequest, 10, 0);
      return true;
    case 43343:
      if (panel && !single) panel->OnCommand(1402, 0);
      return true;
    case 43344:
      if (panel && !single && panel->HasChatBar() && !panel->IsChatBarShown()) panel->ShowChatBar();
      return true;
    case 43345:
      if (world) {
        // An empty selection gives null here, and the view stays where it is.
        if (CGameObject* first = FirstSelected(RefreshSelection(*this))) world->CentreOnObject(first);
      }
      return true;
    case 43346:
      if (world) world->GoToLastMessage();
      return true;
    case 43347:
      if (world) Send(gamemsg::kRequest, 17, LocalClan(*world));
      return true;
    case 43348:
      if (panel) panel->OnCommand(1404, 0);
      return true;
    case 43349:
      if (panel) panel->OnCommand(1403, 0);
      return true;
    case 43350:
      if (panel) panel->ShowPage(0, 0);
      return true;
    case 43351:
      if (panel) panel->NextPage(0);
      return true;
    case 43352:
      if (panel) panel->ScrollMinimapVertical(4);
      return true;
    // The ids do not follow the directions: 43352 and 43355 are the vertical pair, 43353 and 43354
    // the horizontal one.
    case 43355:
      if (panel) panel->ScrollMinimapVertical(-4);
      return true;
    case 43354:
      if (panel) panel->ScrollMinimapHorizontal(4);
      return true;
    case 43353:
      if (panel) panel->ScrollMinimapHorizontal(-4);
      return true;
    case 43356:
      ToggleExclusiveMode();
      Post(gamemsg::kRequest, 0, 3);
      return true;
    case 43357:
      // A season change on one machine only would split a network game.
      if (world && single && !world->IsNetworkGame()) {
        world->SeasonClock()[2] = 1;
        world->StepSeasonClock(0);
      }
      return true;
    default:
      return false;
  }
}
