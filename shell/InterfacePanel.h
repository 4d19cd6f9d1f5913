#pragma once
// What the main window asks of the in-game interface panel: the real one is
// CInterfaceWnd (screens/); CBarePanel (shell/panel/) is a counted stand-in
// that tests can choose through SetInterfacePanelFactory.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/video/Geometry.h"

class CCursor;
class CGameMap;
class CGameObject;
class CGameWnd;
class CPanelMiniMapWnd;
class IClanInfoWindow;
class IDiplomacyWindow;
struct CObjectList;
namespace platform {
class Window;
}

class IInterfacePanel {
 public:
  virtual ~IInterfacePanel() = default;

  // The software cursor the panel made (null: none).
  virtual CCursor* GetCursor() = 0;
  // The map area: its left offset and the extra width right of the screen.
  virtual int MapAreaLeft() const = 0;
  virtual int MapAreaExtraWidth() const = 0;
  // 0, 1, 2 for 640 x 480, 800 x 600, 1024 x 768.
  virtual int ResolutionIndex() const = 0;

  // Commands the window forwards (4125 quit question, 1402-1404 ...).
  virtual void OnCommand(int id, int code) = 0;
  // Runs dialog `id`; the answer (1 yes/ok, 0 no/cancel).
  virtual int RunDialog(int id, int arg) = 0;
  virtual void HidePopups() = 0;
  virtual void OnMenuButton() = 0;
  virtual void ShowPage(int page, int arg) = 0;
  virtual void NextPage(int arg) = 0;
  virtual void SetPage(int page) = 0;
  virtual void PressActionKey(int index) = 0;
  virtual void PressGroupButton(int index) = 0;
  virtual int CurrentSpellIndex() const = 0;
  virtual bool HasChatBar() const = 0;
  virtual bool IsChatBarShown() const = 0;
  virtual void ShowChatBar() = 0;

  // Orders and selection.
  virtual void ReleaseActionButton() = 0;
  virtual void AbortCommand() = 0;
  virtual void SetSelection(CObjectList* selection) = 0;

  // The panel minimap.
  virtual bool MinimapContains(platform::Point screen) const = 0;
  // Hands a button-up (kind 0) or double click (kind 2) to the minimap.
  virtual bool ForwardToMinimap(int kind, uint32_t flags, platform::Point screen) = 0;
  virtual void ScrollMinimapVertical(int delta) = 0;
  virtual void ScrollMinimapHorizontal(int delta) = 0;

  // The information panel (hover).
  virtual bool InfoPanelLocked() const = 0;
  // The object shown (null none; the panel's idle state answers null too).
  virtual CGameObject* InfoPanelObject() const = 0;
  virtual bool InfoPanelIdle() const = 0;
  virtual void InfoPanelSetIdle(uint32_t now) = 0;
  virtual void InfoPanelRedraw(bool scrolled) = 0;
  virtual void InfoPanelShow(CGameObject* object) = 0;

  // Creation: the main window gives the panel its minimap, then creates it
  // on the world's surface (`session` null in single player).
  virtual void SetMinimap(CPanelMiniMapWnd* minimap) = 0;
  virtual bool Create(CGameMap* world, platform::Window* parent, void* session) = 0;
  // Spell-table entry `index` available to the local clan (interface refresh).
  virtual void SetSlotFlag(int index, int flag) = 0;
  virtual bool OrdersMode() const = 0;
  virtual bool BuildingPageOpen() const = 0;
  virtual bool SpellPageOpen() const = 0;
  // The minimap's drawing area in screen coordinates.
  virtual platform::Rect MinimapRect() const = 0;
  // The owned windows the interface refresh feeds (null when not made).
  virtual IClanInfoWindow* ClanInfoWindow() = 0;
  virtual IDiplomacyWindow* DiplomacyWindow() = 0;
  // An alliance request from player `player` (network play).
  virtual void ShowDiplomacy(int player) = 0;

  // Map start and end.
  virtual void SetObjectivesText(const std::string& text) = 0;
  virtual void SetMapName(const std::string& path) = 0;
  virtual void SetNoMoreMenus() = 0;
};

// Makes the panel the main window uses: (owner, display-mode index 0-2, map
// width, map height, side flag). The default makes a CInterfaceWnd.
using InterfacePanelFactory = std::function<std::unique_ptr<IInterfacePanel>(CGameWnd*, int, int, int, int)>;
std::unique_ptr<IInterfacePanel> MakeInterfacePanel(CGameWnd* owner, int resolution, int mapWidth, int mapHeight,
                                                    int side);
// Installs a factory (empty: the default); returns the previous one.
InterfacePanelFactory SetInterfacePanelFactory(InterfacePanelFactory factory);
