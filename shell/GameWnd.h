#pragma once
// The game's main window: it loads the data, owns the per-game state and
// receives every message of the game. Members are grouped by the file that
// builds them.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/window/Window.h"
#include "shell/GameState.h"

class CGameMap;
class CGameObject;
class CWorldAccess;
class IInterfacePanel;

// Game messages of the main window.
namespace gamemsg {
constexpr uint32_t kRequest = platform::msg::kUser + 30;  // wParam code 0-20, lParam argument
constexpr uint32_t kNetEvent = platform::msg::kUser + 256;
constexpr int kFrontEnd = 41323;  // command: the front end (or the map to start)
}  // namespace gamemsg

class CGameWnd : public platform::Window {
 public:
  CGameWnd();
  ~CGameWnd() override;

  // ---- creation and data loading (shell/app/GameWndCreate.cpp)
  // Creates the window and loads the data; false when loading failed (the
  // window is then destroyed).
  bool Create();
  bool IsLoaded() const { return loaded_; }
  void SetStartMode(bool videos);
  // After every mode switch: reads the depth and restarts the sprite
  // library when it changed.
  void ApplyDisplayDepth();
  bool PreTranslateMessage(const platform::Message& m);

  // ---- message map (shell/app/GameWnd.cpp)
  platform::LResult OnMessage(uint32_t message, platform::WParam wParam, platform::LParam lParam) override;
  void OnDestroy();
  void DestroyResources();

  // ---- map start and end (shell/game/MapStart.cpp)
  void StartMap(std::string path);
  void LeaveMap();
  void ShowVictory();
  void ShowDefeat();
  void PlaySeasonVideo(bool winter);
  // Command 41323: the front end (a stand-in until the menus exist).
  void OnFrontEnd();
  void CreateInterface(bool reveal);
  void DestroyInterface();
  void RefreshInterface();

  // ---- game tick and presentation (shell/game/GameTick.cpp)
  static void GameTick(void* state);
  void Blit();
  void RedrawView();
  void SetViewRect(int left, int top, int right, int bottom);
  void OnPaint();

  // ---- requests (shell/game/Requests.cpp)
  void OnRequest(uint32_t code, platform::LParam argument);
  void SwitchDisplayMode(int argument);

  // ---- mouse input and order placement (shell/input/Mouse.cpp, Orders.cpp)
  void EdgeScroll(int x, int y);
  void OnMouseMove(uint32_t flags, int x, int y);
  void OnLButtonUp(uint32_t flags, int x, int y);
  void OnRButtonDown(uint32_t flags, int x, int y);
  void OnLButtonDblClk(uint32_t flags, int x, int y);
  bool HitTestInterface(uint32_t flags, int x, int y, int kind);
  void UpdateHover();
  void OnSelectionChanged();
  void BeginOrderMode(int code);
  std::string FormatObjectName(int code, int validity, int step);
  void SetOrderTarget(CGameObject* object);
  bool GiveTargetOrder(bool add);
  void EndOrderMode();
  void OnOrderButton(int id);
  void OnSpellButton(int id);
  void OnBuildButton(int id);
  void OnCancelPlacement();
  void OnMinimapClick();
  void DropPlacement();
  bool UpdatePlacement();
  bool PlaceBuilding(bool add);

  // ---- commands (shell/input/Commands.cpp)
  // True when the command was one of the main window's.
  bool OnCommand(int id);
  void OnScrollKey(int dx, int dy);
  void Zoom(int step);
  void OnClose();
  void CloseAllPopups();

  // ---- accessors
  CGameState* State() { return state_.get(); }
  CGameMap* World() { return world_.get(); }
  IInterfacePanel* Interface() { return interface_.get(); }
  const std::string& MapPath() const { return mapPath_; }
  int32_t ExclusiveMode() const { return exclusive_; }
  bool HasSession() const { return false; }  // network play comes later
  int32_t dragEndX = kNoPoint, dragEndY = kNoPoint;

 private:
  // ---- fields of the creation and message-map files (shell/app)
  std::unique_ptr<CGameState> state_;
  std::unique_ptr<IInterfacePanel> interface_;
  std::unique_ptr<CGameMap> world_;
  std::unique_ptr<CWorldAccess> access_;
  int32_t exclusive_ = 1;
  std::string mapPath_;
  bool loaded_ = false;

  // ---- fields of the map, tick and request files (shell/game)

  // ---- fields of the mouse and command files (shell/input)
};
