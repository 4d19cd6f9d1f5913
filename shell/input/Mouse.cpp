// The mouse over the map: edge scrolling, hover, the drag rectangle, clicks
// that select, the right button's default order and double clicks that open
// an object's window.

#include <cstdlib>

#include "data/InterfaceMsgTable.h"
#include "data/TypeTable.h"
#include "gfx/TimedTextLine.h"
#include "shell/GameState.h"
#include "shell/GameWnd.h"
#include "shell/InterfacePanel.h"
#include "shell/ShellGlobals.h"
#include "shell/input/InputSupport.h"
#include "world/GameMap.h"

using namespace shellinput;

namespace {
// At a screen width of 800, x from 796 up or from 4 down counts as an edge.
constexpr int kEdge = 4;
// A drag from 100 to 105 is still a click; 106 makes it a rectangle.
constexpr int kDragSlack = 5;
constexpr uint32_t kHoverHoldMs = 350;

// A hoverTime of -1 means no hold. The unsigned difference stays right when the clock wraps: set
// at 1000, the hold lasts through 1350 and is over at 1351.
bool HoverHeld(const CGameState& s, uint32_t now) {
  return s.hoverTime != -1 && now - static_cast<uint32_t>(s.hoverTime) <= kHoverHoldMs;
}
}  // namespace

// Sets the scroll step for a cursor at the screen's edge. The edgeHold marks tell OnMouseMove to
// leave that step alone. The axes are tested separately, so a corner scrolls diagonally.
void CGameWnd::EdgeScroll(int x, int y) {
  if (!MouseReady(*this)) return;
  CGameState& s = *State();
  s.cursorX = x;
  s.cursorY = y;
  s.edgeHoldX = s.edgeHoldY = 0;
  const ShellContext& shell = Shell();
  if (x >= shell.screenWidth - kEdge) {
    s.scrollDx = -48;
    s.edgeHoldX = 1;
  }
  if (x <= kEdge) {
    s.scrollDx = 48;
    s.edgeHoldX = 1;
  }
  if (y >= shell.screenHeight - kEdge) {
    s.scrollDy = -24;
    s.edgeHoldY = 1;
  }
  if (y <= kEdge) {
    s.scrollDy = 24;
    s.edgeHoldY = 1;
  }
}

void CGameWnd::OnMouseMove(uint32_t flags, int x, int y) {
  CGameState* s = State();
  if (!s) return;
  // Stored even while paused, so that later hit tests use the cursor's real position.
  s->cursorX = x;
  s->cursorY = y;
  if (!MouseReady(*this)) return;
  CGameMap& world = *World();
  const platform::Point cell = CellAt(world, x, y);
  s->cursorCellX = cell.x;
  s->cursorCellY = cell.y;
  // Away from the edges any mouse move ends the scrolling, including one begun by OnScrollKey. A
  // start time of 0 means no scroll is running.
  if (!s->edgeHoldX && !s->edgeHoldY) {
    s->scrollStartTime = 0;
    s->scrollDx = s->scrollDy = 0;
  }
  // Must come before the hover comparison, or an object that is gone could be held as the hover.
  ForgetVanishedObjects();
  CGameObject* object = ObjectAt(*this, x, y);
  const uint32_t now = Now();
  // A different object, or empty ground, replaces the hover only after the hold has run out.
  // Staying on the same object renews the hold, which keeps the hover from flickering.
  if (!HoverHeld(*s, now) || object == s->hoverObject || !s->hoverObject) {
    SetHoverObject(object);
    s->hoverTime = static_cast<int32_t>(now);
  }
  // The first move with the button down sets the anchor; later moves stretch the rectangle from
  // it. Target mode and placement use clicks for themselves, so neither starts a drag.
  if (!s->targetMode && (flags & platform::mk::kLButton) && !s->placement) {
    if (s->anchorX == kNoPoint || s->anchorY == kNoPoint) {
      s->anchorX = x;
      s->anchorY = y;
    } else {
      dragEndX = x;
      dragEndY = y;
      s->dragX0 = s->anchorX;
      s->dragY0 = s->anchorY;
      s->dragX1 = x;
      s->dragY1 = y;
    }
  }
}

// The release goes to the first taker: the minimap, a ghost building, a target order, and last the
// selection.
void CGameWnd::OnLButtonUp(uint32_t flags, int x, int y) {
  if (!MouseReady(*this)) return;
  CGameState& s = *State();
  CGameMap& world = *World();
  IInterfacePanel* panel = Interface();
  if (panel && panel->MinimapContains({x, y}) && HitTestInterface(flags, x, y, 0)) return;
  const int add = AddMode(flags);
  // Without an interface the map starts at x = 160 and ends at the screen width.
  const bool offMap = x < MapAreaLeft(*this) || x > Shell().screenWidth + MapAreaExtraWidth(*this);
  if (offMap && s.placement) {
    DropPlacement();
    // The order matters: GiveTargetOrder runs only if no building was placed. When it returns
    // false it has also ended target mode, so the click can go on to select.
    ReleaseActionButton(*this);
  } else if (PlaceBuilding(add != 0) || GiveTargetOrder(add != 0)) {
    // A placed building or a given order used the click.
    ReleaseActionButton(*this);
    return;
  }
  if (!s.targetMode) {
    s.anchorX = s.anchorY = kNoPoint;
    dragEndX = dragEndY = kNoPoint;
    if (!s.placement) {
      const bool dragged = s.dragX0 != kNoPoint &&
                           (std::abs(s.dragX0 - s.dragX1) > kDragSlack || std::abs(s.dragY0 - s.dragY1) > kDragSlack);
      if (dragged) {
        world.SelectInRectangle(s.dragX0, s.dragY0, s.dragX1, s.dragY1, add);
      } else if (CGameObject* object = ObjectAt(*this, x, y)) {
        // A plain click selects the object's group. With Shift or Control it toggles the single
        // object instead.
        if (!add)
          world.SelectGroupOf(object);
        else if (world.IsSelectedOrGrouped(object))
          world.DeselectObject(object);
        else
          world.SelectObject(object);
      }
      // A small drag is a click: its rectangle must not outlive it.
      s.dragX0 = kNoPoint;
      RefreshSelection(*this);
    }
  }
  // While a ghost is still in hand the panel keeps its pressed button. Otherwise the modes end and
  // the panel gets the new selection, with null standing for an empty one.
  if (panel && !s.placement) {
    EndOrderMode();
    panel->ReleaseActionButton();
    panel->AbortCommand();
    CObjectList* selection = RefreshSelection(*this);
    panel->SetSelection(HasSelection(selection) ? selection : nullptr);
  }
}

// Cancels before it commands: a ghost is dropped first, then target mode is ended, and only
// without either does the selection get an order.
void CGameWnd::OnRButtonDown(uint32_t flags, int x, int y) {
  if (!MouseReady(*this)) return;
  CGameState& s = *State();
  CGameMap& world = *World();
  if (s.placement) {
    DropPlacement();
    EndOrderMode();
    ReleaseActionButton(*this);
    return;
  }
  // hoverObject is handed to the world below, so it must be dropped first if it no longer exists.
  ForgetVanishedObjects();
  if (s.targetMode) {
    EndOrderMode();
  } else {
    const int add = AddMode(flags);
    CObjectList* selection = RefreshSelection(*this);
    const int given = world.OrderSelectionOnObject(selection, s.hoverObject, add);
    // A result of 0 means the hovered object took no order, so the selection is sent to the ground
    // cell instead.
    if (!given && HasSelection(selection)) {
      const platform::Point cell = CellAt(world, x, y);
      world.OrderSelectionAtPoint(selection, cell.x, cell.y, add);
      world.ResetSelectionMode();
    }
  }
  if (IInterfacePanel* panel = Interface()) {
    panel->ReleaseActionButton();
    panel->AbortCommand();
  }
}

void CGameWnd::OnLButtonDblClk(uint32_t flags, int x, int y) {
  if (!MouseReady(*this)) return;
  CGameMap& world = *World();
  IInterfacePanel* panel = Interface();
  if (panel && panel->MinimapContains({x, y}) && HitTestInterface(flags, x, y, 2)) return;
  CGameObject* object = ObjectAt(*this, x, y);
  // Only an object with a store block has a window to open.
  if (!object || !object->GetStoreBlock()) return;
  const int local = LocalClan(world);
  if (local < 0) return;
  const int relation = world.GetClanRelation(object->clan, local);
  if (relation == 2 || relation == 3) return;
  // The property windows come with the interface panel; until then the
  // choice of window is counted.
  const int type = object->type;
  const CTypeTable* types = TypeTable_Instance();
  if (IsBoatType(type)) {
    CountStandIn("CShipDlg");
  } else if (IsBuildingType(type)) {
    // Without a type table boat is 0, which is no boat type, so IsWarship is never called through
    // a null pointer.
    const int boat = types ? types->IsMobile(type) : 0;
    if (IsBoatType(boat) && types->IsWarship(boat))
      CountStandIn("CShipDlg");
    else if (object->store.production)
      CountStandIn("CWorkDlg");
    else
      CountStandIn("CStockPageDlg");
  }
}

// Kind 0 is the button release and 2 the double click. False lets the caller treat the click as
// one on the map.
bool CGameWnd::HitTestInterface(uint32_t flags, int x, int y, int kind) {
  IInterfacePanel* panel = Interface();
  if (!panel || (kind != 0 && kind != 2) || !panel->MinimapContains({x, y})) return false;
  return panel->ForwardToMinimap(kind, flags, {x, y});
}

// Refreshes the hover, its text line and the cursor shape, then passes the object to target mode.
void CGameWnd::UpdateHover() {
  CGameState* s = State();
  CGameMap* world = World();
  if (!s || !world) return;
  ForgetVanishedObjects();
  const uint32_t now = Now();
  // Such an object can still have a valid id, so ForgetVanishedObjects does not catch it.
  if (s->hoverObject && (s->hoverObject->stateFlags & (kObjOffGrid | kObjInContainer | kObjDying))) {
    SetHoverObject(nullptr);
    s->hoverTime = static_cast<int32_t>(now);
    return;
  }
  if (!s->placement && !s->targetMode) {
    const data::CInterfaceMsgTable& table = data::InterfaceMsgTable();
    CTimedTextLine& line = Gfx_HoverLine();
    // Text and shape start empty, so a hover that offers nothing clears the old hint and resets
    // the cursor.
    line.SetText("", 0);
    std::string_view shape;
    if (CGameObject* hover = s->hoverObject) {
      CObjectList* selection = RefreshSelection(*this);
      if (HasSelection(selection)) {
        // Code 0 means there is no default order for this target; a code must also be allowed for
        // at least one selected object.
        const int code = world->CanSelectionActOn(selection, hover);
        if (code && world->IsOrderAllowedForAny(code, selection, hover->type)) {
          line.SetText(std::string(table.GetDefaultOrderText(code)), 0);
          shape = table.GetDefaultOrderName(code);
        }
      } else if (hover->type < 60) {
        line.SetText(std::string(table.GetNoSelectionText(1)), 0);
      } else if (IsBuildingType(hover->type)) {
        line.SetText(std::string(table.GetNoSelectionText(2)), 0);
      }
    }
    SetCursorShape(*this, shape);
  }
  // Objects move under a resting cursor, so the hit test is repeated at the last position once the
  // hold is over.
  if (s->hoverObject && !HoverHeld(*s, now)) {
    SetHoverObject(ObjectAt(*this, s->cursorX, s->cursorY));
    s->hoverTime = static_cast<int32_t>(now);
  }
  SetOrderTarget(s->hoverObject);
}

void CGameWnd::SetHoverObject(CGameObject* object) {
  if (CGameState* s = State()) s->hoverObject = object;
  // The id is kept beside the pointer so that ForgetVanishedObjects can check it later; 0xFFFF
  // stands for no object.
  hoverId_ = object ? object->id : 0xFFFF;
}

void CGameWnd::ForgetVanishedObjects() {
  CGameState* s = State();
  CGameMap* world = World();
  if (!s) return;
  // Compared by id, never read: the object may be gone.
  const auto forget = [world](CGameObject*& object, uint16_t id) {
    // If the id now belongs to another object the addresses differ and the pointer is dropped.
    // Without a world everything is dropped.
    if (object && (!world || world->GetObjectById(id) != object)) object = nullptr;
  };
  forget(s->hoverObject, hoverId_);
  forget(s->firstTarget, firstTargetId_);
  forget(s->secondTarget, secondTargetId_);
}

void CGameWnd::OnSelectionChanged() {
  CGameState* s = State();
  CGameMap* world = World();
  if (!s || !world) return;
  UpdateHover();
  IInterfacePanel* panel = Interface();
  // Ghosts and target orders need a selected object to carry them out, so an empty selection ends
  // both.
  if (!HasSelection(RefreshSelection(*this))) {
    DropPlacement();
    EndOrderMode();
    if (panel) {
      panel->AbortCommand();
      panel->ReleaseActionButton();
      panel->SetSelection(nullptr);
    }
  }
  RefreshInterface();
  // Property windows come with the interface panel: none is open yet, so a
  // redraw request only needs clearing.
  world->TakeOpenWindowsRedraw();
  if (!HasSelection(RefreshSelection(*this)) && s->placement) {
    DropPlacement();
    EndOrderMode();
    ReleaseActionButton(*this);
  }
  if (panel) {
    int page = 0;
    if (world->RefreshSelection(&page)) {
      CObjectList* selection = RefreshSelection(*this);
      panel->SetSelection(HasSelection(selection) ? selection : nullptr);
      // The page is set only when it differs from the last one, so an unchanged selection does not
      // switch the panel's page again.
      if (page != s->lastPage) {
        panel->SetPage(page);
        s->lastPage = page;
      }
    }
  }
  world->FlushPanelRefresh();
}
