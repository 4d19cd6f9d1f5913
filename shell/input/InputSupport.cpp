/*
 * Answers the questions that the input handlers share, with null, -1 or a default when the panel,
 * state or world is absent. Helpers that take a window ask it afresh on each call and keep no
 * pointer. RefreshSelection also writes the list's address into the state block, so handlers call
 * it before they use the selection. The only data held here is a table of call counts by name.
 */
#include "shell/input/InputSupport.h"

#include <map>
#include <string>

#include "data/TypeTable.h"
#include "gfx/Cursor.h"
#include "platform/Clock.h"
#include "platform/window/Messages.h"
#include "shell/GameState.h"
#include "shell/GameWnd.h"
#include "shell/InterfacePanel.h"
#include "world/GameMap.h"

namespace shellinput {

int AddMode(uint32_t flags) { return (flags & (platform::mk::kShift | platform::mk::kControl)) ? 2 : 0; }

// Once this is true, handlers dereference State() and World() without another check.
bool MouseReady(CGameWnd& wnd) {
  const CGameState* s = wnd.State();
  return s && s->dragReady && wnd.World() && !s->paused && !s->playerPause;
}

// The millisecond count wraps after about 49.7 days, so compare times by unsigned difference, not
// by size.
uint32_t Now() { return platform::CurrentClock().NowMs(); }

CObjectList* RefreshSelection(CGameWnd& wnd) {
  CGameState* s = wnd.State();
  CGameMap* world = wnd.World();
  CObjectList* selection = world ? &world->Selection() : nullptr;
  // Without a world this stores null, so the state keeps no pointer into a world that is gone.
  if (s) s->selection = selection;
  return selection;
}

bool HasSelection(const CObjectList* selection) { return selection && selection->head && selection->count > 0; }

CGameObject* FirstSelected(const CObjectList* selection) {
  return HasSelection(selection) ? selection->head->object : nullptr;
}

CGameObject* ObjectAt(CGameWnd& wnd, int x, int y) {
  CGameObject* object = nullptr;
  if (CGameMap* world = wnd.World()) world->HitTest(x, y, &object);
  return object;
}

platform::Point CellAt(CGameMap& world, int x, int y) {
  platform::Point cell;
  world.ScreenToCell(x, y, &cell.x, &cell.y, world.gridOriginX, world.gridOriginY);
  return cell;
}

CCursor* Cursor(CGameWnd& wnd) {
  IInterfacePanel* panel = wnd.Interface();
  return panel ? panel->GetCursor() : nullptr;
}

void SetCursorShape(CGameWnd& wnd, std::string_view name) {
  CCursor* cursor = Cursor(wnd);
  if (!cursor) return;
  if (name.empty()) {
    cursor->SetShape(nullptr);
  } else {
    // A string_view need not end in a zero byte, so it is copied before c_str() is passed on.
    const std::string text(name);
    cursor->SetShape(text.c_str());
  }
}

void ResetCursorShape(CGameWnd& wnd) { SetCursorShape(wnd, {}); }

void ReleaseActionButton(CGameWnd& wnd) {
  if (IInterfacePanel* panel = wnd.Interface()) panel->ReleaseActionButton();
}

void AbortCommand(CGameWnd& wnd) {
  if (IInterfacePanel* panel = wnd.Interface()) panel->AbortCommand();
}

int MapAreaLeft(CGameWnd& wnd) {
  IInterfacePanel* panel = wnd.Interface();
  return panel ? panel->MapAreaLeft() : 160;
}

int MapAreaExtraWidth(CGameWnd& wnd) {
  IInterfacePanel* panel = wnd.Interface();
  return panel ? panel->MapAreaExtraWidth() : 0;
}

int LocalClan(const CGameMap& world) {
  for (int i = 0; i < CGameMap::kClanSlots; ++i) {
    const CClan* clan = world.GetClan(i);
    if (clan && clan->kind == 0) return i;
  }
  return -1;
}

bool IsBoatType(int type) { return type >= 60 && type <= 71; }

// Boats themselves (60-71) give false here. For the rest, IsMobile's answer is read as a type
// number, and 60 to 71 means a boat.
bool NamesBoat(int type) {
  if (type < 106 || type > 530) return false;
  const CTypeTable* types = TypeTable_Instance();
  return types && IsBoatType(types->IsMobile(type));
}

bool IsBuildingType(int type) { return type >= 106 && type <= 314; }

namespace {
// Name order: walks over the counts read alike everywhere.
std::map<std::string, int, std::less<>>& StandIns() {
  static std::map<std::string, int, std::less<>> calls;
  return calls;
}
}  // namespace

void CountStandIn(const char* name) { ++StandIns()[name]; }

int StandInCalls(std::string_view name) {
  // Looks up with find, not [], so asking about a name does not add it.
  const auto& calls = StandIns();
  const auto it = calls.find(name);
  return it == calls.end() ? 0 : it->second;
}

void ResetStandIns() { StandIns().clear(); }

}  // namespace shellinput
