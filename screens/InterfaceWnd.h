#pragma once
// The in-game interface panel: the 160-pixel strip beside the map view. It
// carries the panel minimap and its two sliders, four command buttons, four
// page tabs, nineteen order buttons, the information panel, and in place of
// the orders a page of eighteen building or spell buttons with previous,
// next and abort. It turns presses into commands and requests to the main
// window, and owns the floating windows (clan information, diplomacy, chat
// bar), the game's cursor and the help document.
//
// Files: InterfaceWndCreate.cpp (creation, lists, painting, tooltips),
// InterfaceWndPages.cpp (selection, pages, sub-pages, keys),
// InterfaceWndCommands.cpp (button handlers, quit question),
// InterfaceWndMenus.cpp (the in-game menu runner),
// InterfaceWndWindows.cpp (owned windows, minimap and information panel).

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "screens/CaptionWidget.h"
#include "screens/InfoPanel.h"
#include "screens/PanelWindows.h"
#include "shell/InterfacePanel.h"
#include "ui/MenuDialog.h"
#include "ui/SkinBackBuffer.h"
#include "ui/SkinButton.h"
#include "ui/SkinScrollBar.h"
#include "ui/SkinToolTip.h"

class CGameWnd;
struct CClan;
namespace ui {
class CGuiScript;
class CRichText;
}  // namespace ui

class CInterfaceWnd : public ui::CSkinWindow, public IInterfacePanel, public ui::ISkinToolHost {
 public:
  static constexpr int kWidth = 160;
  static constexpr int kOrderCount = 19;
  static constexpr int kSlotCount = 18;
  static constexpr int kBuildingTypes = 208;  // types 106-313
  static constexpr int kFirstBuildingType = 106;
  // Controls.
  static constexpr int kMinimapId = 1397, kHorizontalBarId = 1399, kInfoPanelId = 1400, kVerticalBarId = 1444;
  static constexpr int kMenuButton = 1401, kChatButton = 1402, kClanButton = 1403, kDiplomacyButton = 1404;
  static constexpr int kFirstTab = 1406, kFirstOrder = 2903, kFirstBuilding = 1429, kFirstSpell = 2940;
  static constexpr int kAbort = 2988, kPrevious = 2989, kNext = 2990;
  static constexpr int kCastOrder = 16, kSpellPageOrder = 17, kBuildOrder = 3;
  static constexpr int kQuitCommand = 4125;
  // Commands to the main window.
  static constexpr int kOrderCommandBase = 2990, kBuildCommandBase = 593, kCastCommandBase = 3091,
                       kCancelPlacement = 4126;
  // External string put where a building's raw material has no text.
  static constexpr int kUnknownMaterialString = 901;
  // Owned-window slots, in the panel's order.
  enum Slot : int { kMessagesSlot = 0, kDiplomacySlot = 1, kClanInfoSlot = 2, kChatSlot = 3 };

  // Order code of each order button, and the order buttons of each page.
  static const std::array<int, kOrderCount>& OrderCodes();
  static bool IsOnPage(int order, int page);
  // Shortcut n (0-18) -> spell button while the spell page is open, -1 none.
  static int ShortcutButton(int n);
  // Screen width and height and the information panel's top by resolution.
  static platform::Size ScreenSize(int resolution);
  static int InfoPanelTop(int resolution);

  CInterfaceWnd(int resolution, int mapWidth, int mapHeight, int side);
  ~CInterfaceWnd() override;
  CInterfaceWnd(const CInterfaceWnd&) = delete;
  CInterfaceWnd& operator=(const CInterfaceWnd&) = delete;

  // ---- creation and lists (InterfaceWndCreate.cpp)
  bool Create(CGameMap* world, platform::Window* parent, void* session) override;
  void SetMapName(const std::string& path) override;
  const std::string& MapName() const { return mapName_; }
  int AddControl(ui::CSkinCtrl* control);
  ui::RadioGroup* AddGroup(int kind);
  void AddToGroup(ui::RadioGroup* group, ui::CSkinCtrl* control);
  void RemoveControl(ui::CSkinCtrl* control);
  void RemoveFromGroup(ui::RadioGroup* group, ui::CSkinCtrl* control);
  const std::vector<ui::CSkinCtrl*>& Controls() const { return controls_; }
  const std::deque<ui::RadioGroup>& Groups() const { return groups_; }
  // Restores the background over `rect` and draws the controls that meet it.
  void PaintRect(const platform::Rect& rect);
  // The tooltip text of a control of the panel (empty: none), null for a
  // window that is no listed control.
  const std::string* TooltipTextFor(const platform::Window* tool) const;
  void OnToolEvent(ui::CSkinCtrl& tool, uint32_t message, platform::Point screen) override;

  // ---- pages, sub-pages and keys (InterfaceWndPages.cpp)
  void SetSelection(CObjectList* selection) override;
  void SetPage(int page) override;
  void ShowPage(int page, int force) override;
  void NextPage(int force) override;
  void PressActionKey(int n) override;
  void PressGroupButton(int n) override;
  void AbortCommand() override;
  void ReleaseActionButton() override;
  void SetSlotFlag(int index, int flag) override;
  void ShowOrdersByMask(int previousMask, int redraw);
  void ShowTabsByMask(int previousMask, int redraw);

  // ---- commands (InterfaceWndCommands.cpp)
  // The panel's commands (control presses, 4125 the quit question); the
  // radio groups are updated first.
  void OnCommand(int id, int code) override;
  int RunDialog(int type, int single) override;
  void OnMenuButton() override;

  // ---- owned windows, minimap, information panel (InterfaceWndWindows.cpp)
  void ToggleChatBar();
  void ShowChatBar() override;
  void ToggleClanInfoWnd();
  void ToggleDiplomacyWnd();
  void ToggleMessagesWnd();
  void ShowDiplomacy(int player) override;
  void HidePopups() override;
  bool HasChatBar() const override { return windows_.chat != nullptr; }
  bool IsChatBarShown() const override { return shown_[kChatSlot] != 0; }
  int IsShownFlag(int slot) const { return slot >= 0 && slot < 4 ? shown_[size_t(slot)] : 0; }
  IClanInfoWindow* ClanInfoWindow() override { return windows_.clanInfo.get(); }
  IDiplomacyWindow* DiplomacyWindow() override { return windows_.diplomacy.get(); }
  bool MinimapContains(platform::Point screen) const override;
  bool ForwardToMinimap(int kind, uint32_t flags, platform::Point screen) override;
  void ScrollMinimapVertical(int delta) override;
  void ScrollMinimapHorizontal(int delta) override;
  bool InfoPanelLocked() const override { return buildingPage_ || spellPage_; }
  CGameObject* InfoPanelObject() const override { return infoPanel_.GetShownObject(); }
  bool InfoPanelIdle() const override { return infoPanel_.IsLatched(); }
  void InfoPanelSetIdle(uint32_t now) override;
  void InfoPanelRedraw(bool scrolled) override;
  void InfoPanelShow(CGameObject* object) override;

  // ---- what the main window reads and sets
  CCursor* GetCursor() override { return cursor_.get(); }
  int MapAreaLeft() const override { return mapOffsets_[0]; }
  int MapAreaExtraWidth() const override { return mapOffsets_[1]; }
  int ResolutionIndex() const override { return resolution_; }
  int CurrentSpellIndex() const override { return chosenSpell_; }
  void SetMinimap(CPanelMiniMapWnd* minimap) override { minimap_ = minimap; }
  bool OrdersMode() const override { return ordersMode_ != 0; }
  bool BuildingPageOpen() const override { return buildingPage_ != 0; }
  bool SpellPageOpen() const override { return spellPage_ != 0; }
  platform::Rect MinimapRect() const override { return minimapRect_; }
  void SetObjectivesText(const std::string& text) override { missionTexts_ = text; }
  const std::string& MissionTexts() const { return missionTexts_; }
  void SetNoMoreMenus() override { blocked_ = 1; }
  bool IsBlocked() const { return blocked_ != 0; }
  bool IsNetworkGame() const { return network_ != 0; }
  CGameMap* World() const { return world_; }
  // The map view area, where menus centre.
  platform::Rect MapViewRect() const;

  // ---- state, for the menus and tests
  ui::SkinBackBuffer& Surface() { return surface_; }
  int CurrentPage() const { return currentPage_; }
  int OrderBits() const { return orderBits_; }
  int PageBits() const { return pageBits_; }
  int PressedButton() const { return pressed_; }
  bool PlacementPending() const { return placement_ != 0; }
  int SpellCount() const { return int(spellFlags_.size()); }
  int AvailableSpellCount() const { return availableSpells_; }
  int SlotValue(int slot) const { return slot >= 0 && slot < kSlotCount ? slots_[size_t(slot)] : -1; }
  int LocalPlayer() const { return localPlayer_; }
  const std::string& DiplomacyHelp() const { return diplomacyHelp_; }
  const std::string& ChatHelp() const { return chatHelp_; }
  const std::string& BlazonName() const { return blazon_; }
  const ui::CRichText* HelpDocument() const { return help_.get(); }
  screens::CCaptionWidget& CommandButton(int i) { return commands_[size_t(i)]; }
  ui::CSkinRadioButton& Tab(int i) { return tabs_[size_t(i)]; }
  ui::CSkinRadioButton2& Order(int j) { return orders_[size_t(j)]; }
  ui::CSkinRadioButton& BuildingButton(int k) { return buildings_[size_t(k)]; }
  ui::CSkinIconButton& SpellButton(int k) { return spells_[size_t(k)]; }
  ui::CSkinIconButton& AbortButton() { return abort_; }
  ui::CSkinIconButton& PreviousButton() { return previous_; }
  ui::CSkinIconButton& NextButton() { return next_; }
  CInfoPanel& InfoPanel() { return infoPanel_; }
  ui::CSkinSlider& VerticalBar() { return vbar_; }
  ui::CSkinSlider& HorizontalBar() { return hbar_; }

 protected:
  void OnPaint() override { PaintRect(BeginPaint()); }
  bool OnEraseBackground() override { return true; }
  void OnScroll(int id, bool vertical, int code, int position) override;
  void OnDestroy() override;

 private:
  // Creation steps (InterfaceWndCreate.cpp).
  void FindLocalPlayer();
  void DrawBackground();
  void CreateMinimapAndBars();
  void CreateInfoPanel();
  void CreateButtons();
  void ReadReferences(const ui::CGuiScript& script);
  void CreateCommandButtons(const ui::CGuiScript& script);
  void CreateTabs(const ui::CGuiScript& script);
  void CreateOrders(const ui::CGuiScript& script);
  void CreatePageButtons(const ui::CGuiScript& script);
  void CreateOwnedWindows(void* session);
  void CreateCursor();
  // Rectangle of entry `entry` of button set `set` at the set's size.
  platform::Rect ButtonRect(const ui::CGuiScript& script, int set, int entry, platform::Size size) const;

  // Pages (InterfaceWndPages.cpp).
  void ShowOrders(int present);
  void HideOrders(int present);
  void EnterOrdersMode();
  void OpenBuildingPage();
  void OpenSpellPage();
  void OpenSubPage(bool buildings);
  void FillSlotsFrom(int first);
  void CloseSubPage();
  void NextSlots();
  void PreviousSlots();
  bool SlotAvailable(int value) const;
  int SlotLimit() const;
  void FillSlot(int slot, int value);
  void HideSlots();
  ui::CSkinIconButton& SlotButton(int slot);
  void SetBuildingContent(int slot, int type);
  void SetSpellContent(int slot, int index);

  // Commands (InterfaceWndCommands.cpp).
  void RouteGroups(int id);
  void OnOrderButton(int order);
  void OnBuildingButton(int k);
  void OnSpellButton(int k);
  void OnAbort();
  void AskQuit();
  void SendRequest(int code, platform::LParam argument);
  void PostRequest(int code, platform::LParam argument);
  void SendToParent(int command);
  void SendToSelf(int command);

  // Owned windows (InterfaceWndWindows.cpp).
  void ToggleSlot(int slot, bool focus);
  IPanelWindow* SlotWindow(int slot) const;

  // Construction values.
  int resolution_ = 0;
  int mapWidth_ = 0, mapHeight_ = 0;
  int side_ = 0;
  platform::Size screen_;
  int panelX_ = 0;
  std::array<int, 2> mapOffsets_{};

  CGameMap* world_ = nullptr;
  platform::Window* parent_ = nullptr;
  const CClan* localRecord_ = nullptr;
  int localPlayer_ = 0;
  int network_ = 0;
  // The panel's drawing surface: controls restore and draw here.
  ui::SkinBackBuffer surface_;

  std::vector<ui::CSkinCtrl*> controls_;  // painting order
  std::deque<ui::RadioGroup> groups_;     // stable: handed out by pointer
  ui::CSkinTipWindow tip_;

  CPanelMiniMapWnd* minimap_ = nullptr;  // the main window's
  ui::CSkinSlider vbar_, hbar_;
  CInfoPanel infoPanel_;
  std::array<screens::CCaptionWidget, 4> commands_;
  std::array<ui::CSkinRadioButton, 4> tabs_;
  std::array<ui::CSkinRadioButton2, kOrderCount> orders_;
  ui::CSkinIconButton abort_, previous_, next_;
  std::array<ui::CSkinRadioButton, kSlotCount> buildings_;
  std::array<ui::CSkinIconButton, kSlotCount> spells_;
  std::unique_ptr<CCursor> cursor_;

  int currentPage_ = 0;
  int ordersMode_ = 0;
  int buildingPage_ = 0;
  int spellPage_ = 0;
  int placement_ = 0;
  std::vector<int> spellFlags_;
  int chosenSpell_ = -1;
  int availableSpells_ = 0;
  int orderBits_ = 0;
  int pageBits_ = 0;
  std::array<int, kBuildingTypes> buildable_{};
  std::array<int, kSlotCount> slots_{};
  int pressed_ = -1;

  PanelWindowSet windows_;
  std::array<int, 4> shown_{};
  std::unique_ptr<ui::CRichText> help_;
  std::string diplomacyHelp_, chatHelp_;
  std::string missionTexts_;
  std::string mapName_;
  std::string blazon_;
  ui::SkinFont font_;
  platform::Rect minimapRect_;
  int blocked_ = 0;
  bool asking_ = false;
};

// The panel the main window makes (see SetInterfacePanelFactory).
std::unique_ptr<IInterfacePanel> MakeInterfaceWnd(CGameWnd* owner, int resolution, int mapWidth, int mapHeight,
                                                  int side);
