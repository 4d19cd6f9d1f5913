#pragma once
// The interface panel until the real one exists: the game cursor, the map
// area beside a 160-pixel panel on the left and the quit question. Every
// other operation gives a neutral answer and is counted, so tests can tell
// which of the panel's paths a game reached.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/InterfacePanel.h"

class CGameWnd;

class CBarePanel : public IInterfacePanel {
 public:
  static constexpr int kQuitCommand = 4125;
  static constexpr int kQuitDialog = 23;
  static constexpr int kQuitString = 1;  // external string of the question
  static constexpr int kMapAreaLeft = 160;

  // `resolution` is the display-mode index 0-2.
  CBarePanel(CGameWnd* owner, int resolution);
  ~CBarePanel() override;

  // Asks the skinned quit question (the game paused around it in single
  // player); true on yes.
  bool AskQuit();

  // Neutral calls since the last reset: by name, and all in order.
  static int Calls(std::string_view name);
  static const std::vector<std::string>& CallSequence();
  static void ResetCalls();

  CCursor* GetCursor() override { return cursor_.get(); }
  int MapAreaLeft() const override { return kMapAreaLeft; }
  int MapAreaExtraWidth() const override { return 0; }
  int ResolutionIndex() const override { return resolution_; }

  void OnCommand(int id, int code) override;
  int RunDialog(int id, int arg) override;
  void HidePopups() override { Count("HidePopups"); }
  void OnMenuButton() override { Count("OnMenuButton"); }
  void ShowPage(int, int) override { Count("ShowPage"); }
  void NextPage(int) override { Count("NextPage"); }
  void SetPage(int) override { Count("SetPage"); }
  void PressActionKey(int) override { Count("PressActionKey"); }
  void PressGroupButton(int) override { Count("PressGroupButton"); }
  int CurrentSpellIndex() const override { return Count("CurrentSpellIndex"), 0; }
  bool HasChatBar() const override { return Count("HasChatBar"), false; }
  bool IsChatBarShown() const override { return Count("IsChatBarShown"), false; }
  void ShowChatBar() override { Count("ShowChatBar"); }

  void ReleaseActionButton() override { Count("ReleaseActionButton"); }
  void AbortCommand() override { Count("AbortCommand"); }
  void SetSelection(CObjectList*) override { Count("SetSelection"); }

  bool MinimapContains(platform::Point) const override { return Count("MinimapContains"), false; }
  bool ForwardToMinimap(int, uint32_t, platform::Point) override { return Count("ForwardToMinimap"), false; }
  void ScrollMinimapVertical(int) override { Count("ScrollMinimapVertical"); }
  void ScrollMinimapHorizontal(int) override { Count("ScrollMinimapHorizontal"); }

  bool InfoPanelLocked() const override { return Count("InfoPanelLocked"), false; }
  CGameObject* InfoPanelObject() const override { return Count("InfoPanelObject"), nullptr; }
  bool InfoPanelIdle() const override { return Count("InfoPanelIdle"), true; }
  void InfoPanelSetIdle(uint32_t) override { Count("InfoPanelSetIdle"); }
  void InfoPanelRedraw(bool) override { Count("InfoPanelRedraw"); }
  void InfoPanelShow(CGameObject*) override { Count("InfoPanelShow"); }

  void SetMinimap(CPanelMiniMapWnd*) override { Count("SetMinimap"); }
  bool Create(CGameMap*, platform::Window*, void*) override { return Count("Create"), true; }
  void SetSlotFlag(int, int) override { Count("SetSlotFlag"); }
  bool OrdersMode() const override { return Count("OrdersMode"), true; }
  bool BuildingPageOpen() const override { return Count("BuildingPageOpen"), false; }
  bool SpellPageOpen() const override { return Count("SpellPageOpen"), false; }
  platform::Rect MinimapRect() const override { return Count("MinimapRect"), platform::Rect{}; }
  IClanInfoWindow* ClanInfoWindow() override { return Count("ClanInfoWindow"), nullptr; }
  IDiplomacyWindow* DiplomacyWindow() override { return Count("DiplomacyWindow"), nullptr; }
  void ShowDiplomacy(int) override { Count("ShowDiplomacy"); }

  void SetObjectivesText(const std::string& text) override { objectives_ = text; }
  void SetMapName(const std::string& path) override;
  void SetNoMoreMenus() override { noMoreMenus_ = true; }

  const std::string& ObjectivesText() const { return objectives_; }
  const std::string& MapName() const { return mapName_; }
  bool NoMoreMenus() const { return noMoreMenus_; }

 private:
  static void Count(const char* name);

  CGameWnd* owner_;
  int resolution_;
  std::unique_ptr<CCursor> cursor_;
  std::string objectives_;
  std::string mapName_;
  bool noMoreMenus_ = false;
  bool asking_ = false;
};
