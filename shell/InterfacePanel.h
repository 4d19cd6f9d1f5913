#pragma once
// What the main window asks of the in-game interface panel. The real panel
// comes with the front end; until then CBarePanel (shell/panel/) stands in.

#include <cstdint>
#include <string>

#include "platform/video/Geometry.h"

class CCursor;
class CGameObject;
struct CObjectList;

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

  // Map start and end.
  virtual void SetObjectivesText(const std::string& text) = 0;
  virtual void SetMapName(const std::string& path) = 0;
  virtual void SetNoMoreMenus() = 0;
};
