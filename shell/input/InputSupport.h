#pragma once
// Shared helpers of the mouse, order, placement and command handlers of the
// main window.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/video/Geometry.h"

class CCursor;
class CGameMap;
class CGameObject;
class CGameWnd;
struct CObjectList;
struct CGameState;

namespace shellinput {

// Shift or Control held: the world's selection and order calls take 2 (add)
// or 0.
int AddMode(uint32_t flags);
// State block, drag-ready mark, world, neither pause: what every mouse
// handler needs before it acts.
bool MouseReady(CGameWnd& wnd);
uint32_t Now();
// The state's selection head, taken again from the world (null without one).
CObjectList* RefreshSelection(CGameWnd& wnd);
bool HasSelection(const CObjectList* selection);
CGameObject* FirstSelected(const CObjectList* selection);
// The object under a screen point (null: none or no world).
CGameObject* ObjectAt(CGameWnd& wnd, int x, int y);
// The map cell under a screen point.
platform::Point CellAt(CGameMap& world, int x, int y);
// The interface's cursor, null without interface or cursor.
CCursor* Cursor(CGameWnd& wnd);
void SetCursorShape(CGameWnd& wnd, std::string_view name);
void ResetCursorShape(CGameWnd& wnd);
void ReleaseActionButton(CGameWnd& wnd);
void AbortCommand(CGameWnd& wnd);
// The map area's left offset and the extra width right of the screen (160
// and 0 without interface).
int MapAreaLeft(CGameWnd& wnd);
int MapAreaExtraWidth(CGameWnd& wnd);
// First clan slot played by the local human (controller kind 0), or -1.
int LocalClan(const CGameMap& world);
// Boats (60-71), and objects (106-530) whose type names a boat.
bool IsBoatType(int type);
bool NamesBoat(int type);
bool IsBuildingType(int type);

// Operations that stand in for windows and services of later work; each
// counts its calls so tests can see what the handlers asked for.
void CountStandIn(const char* name);
int StandInCalls(std::string_view name);
void ResetStandIns();

}  // namespace shellinput
