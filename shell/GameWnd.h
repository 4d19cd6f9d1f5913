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
class CNetPlay;
class CPanelMiniMapWnd;
class CShellSounds;
class CSpellTable;
class CTypeTable;
class CWorldAccess;
class IInterfacePanel;
class IMainWindowSeam;
class IWorldSession;
class IWorldSound;
class IWorldView;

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
  // The install folder found at loading (ends with a separator).
  const std::string& InstallFolder() const { return installFolder_; }
  CShellSounds* Sounds() { return sounds_.get(); }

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
  // ---- videos (shell/game/GameVideo.cpp)
  // Video `number` of the table; 0 after a display failure (the window is then gone).
  int PlayVideo(int number);
  int PlayMovieFile(const std::string& path, const std::string& image, int holdSeconds, bool dropping);
  void CreateInterface(bool reveal);
  void DestroyInterface();
  // The clans' change codes, and every open panel when the world asks for
  // all of them (a trade of another player moved prices and stocks).
  void RefreshInterface();
  void RefreshOpenPanels();
  // The first map of the custom-games folder by name (empty: none).
  std::string FirstCustomMap() const;

  // ---- front end (shell/game/FrontEnd.cpp)
  // Command 41323: the start screens, then the chosen map; a map named on
  // the command line starts at once.
  void OnFrontEnd();
  // The start screens in turn; true when a map is to start (`network`: a
  // network game), false when nothing starts (the program may be ending).
  bool RunFrontEnd(bool& network);
  void StartNamedMap();
  // States 17 (disc games) and 18 (custom games): true with the chosen map
  // in the map path.
  bool ChooseGame(bool disc);
  // State 8: the extra program of the install folder, then the front end again.
  void RunExtraProgram();
  // At loading: the skinned screens' image folder (path reference 0) and
  // the games lists' map icons follow the GUI references just copied.
  static void InstallScreenHooks();

  // ---- game tick and presentation (shell/game/GameTick.cpp)
  static void GameTick(void* state);
  void Blit();
  void RedrawView();
  void SetViewRect(int left, int top, int right, int bottom);
  void OnPaint();

  // ---- requests (shell/game/Requests.cpp)
  // Requests 12 and 13 point at one of these (built by the property windows'
  // transfer step): the kind, the item type, the sender's clan (not read:
  // the window works the local clan out itself) and the market or store.
  struct Transaction {
    int32_t kind = 0;
    int32_t product = 0;
    int32_t clan = -1;
    CGameObject* building = nullptr;
  };
  void OnRequest(uint32_t code, platform::LParam argument);
  void SwitchDisplayMode(int argument);
  // Request 10: the level's end by code (0 none, 1 victory, 2 defeat, 3 fatal).
  void EndLevel(int code);
  // View rectangle, redraw, fog and present; with `invalidate` the window too.
  void FullRedraw(bool invalidate);
  // Request 9: every option; a new Resolution rebuilds the display and the panel.
  void ApplyOptions(const CGameOptions& options);
  void GetOptions(CGameOptions* options) const;
  // Request 20: the display torn down around the help and built again.
  void ResetDisplay();
  // Request 10's next map, from the disc's "Games\" folder or the install's
  // "Custom\" one. False when it cannot be opened: the program then ends.
  bool StartNextMap(const std::string& name, bool onDisc);

  // ---- interface refresh (shell/game/InterfaceRefresh.cpp)
  // Every value of one clan at once (the clan window's only for the shown clan).
  void RefreshInterfacePage(int clan);
  // The panel minimap: kept across display changes, deleted with the map.
  CPanelMiniMapWnd* PanelMinimap() const { return minimap_.get(); }
  // The panel minimap centred on the view's centre (after the view jumped).
  void CentrePanelMinimap();
  void DeletePanelMinimap();
  // Network play: each clan's controller kind from the session's player row.
  static void SetClanKindsFromSession(CGameMap& world, const IWorldSession& session);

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
  // The hover object and the targets are kept with their ids: one that the
  // world deleted since is forgotten before anything reads it.
  void ForgetVanishedObjects();
  void SetHoverObject(CGameObject* object);

  // ---- commands (shell/input/Commands.cpp)
  // True when the command was one of the main window's.
  bool OnCommand(int id);
  void OnScrollKey(int dx, int dy);
  void Zoom(int step);
  void OnClose();
  void CloseAllPopups();
  // Ctrl+Alt+Shift+E: the exclusive-mode flag flips before the display
  // mode is set again.
  void ToggleExclusiveMode();

  // ---- accessors
  CGameState* State() { return state_.get(); }
  CGameMap* World() { return world_.get(); }
  IInterfacePanel* Interface() { return interface_.get(); }
  const std::string& MapPath() const { return mapPath_; }
  int32_t ExclusiveMode() const { return exclusive_; }
  bool HasSession() const { return net_ != nullptr; }
  CNetPlay* Net() { return net_.get(); }

  // ---- network play (shell/game/NetEvents.cpp, NetFrontEnd.cpp)
  void SetNet(std::shared_ptr<CNetPlay> net);
  // Message 0x500: a session event; always handed back to the session.
  platform::LResult OnNetEvent(platform::WParam wParam, platform::LParam lParam);
  // A box with external string `text`, the map left, the front end again.
  void OnSessionLost(int text);
  // One of the seven chat lines (the oldest goes when all are taken).
  void AddChatLine(const std::string& text, uint32_t colour);
  void DrawChatLines();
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
  std::string installFolder_;
  std::unique_ptr<CShellSounds> sounds_;
  std::unique_ptr<CSpellTable> spells_;
  std::unique_ptr<CTypeTable> types_;
  bool optionsRead_ = false;  // the options file is written only after it was read
  bool FindInstallFolder();
  bool LoadTables();
  void CopyGuiReferences();
  bool LoadPalette();
  bool Fail();

  // ---- fields of the map, tick and request files (shell/game)
  // Screen size before the last mode change (requests 0, 9).
  int prevWidth_ = 0, prevHeight_ = 0;
  // The world's voices and the ambience's terrain, made at map start
  // (shared: their types stay out of this header).
  std::shared_ptr<IWorldSound> worldSound_;
  std::shared_ptr<void> ambienceTerrain_;
  // The map the command line named failed to start (or ended fatally): the
  // front end does not start it again.
  bool startFailed_ = false;
  // Parts of the game tick that run between frames, and the picture shown again.
  void TickHover(CGameState& state);
  void TickScroll(CGameState& state, uint32_t t0);
  void PresentLastFrame();

  // ---- fields of the interface refresh (shared: their types stay out of this header)
  std::shared_ptr<CPanelMiniMapWnd> minimap_;
  std::shared_ptr<IWorldView> worldView_;
  std::shared_ptr<IMainWindowSeam> mainSeam_;
  void RefreshCode(int clan, int code);

  // ---- network play: the session from the connection screen on
  std::shared_ptr<CNetPlay> net_;

  // ---- fields of the mouse and command files (shell/input)
  uint16_t hoverId_ = 0xFFFF, firstTargetId_ = 0xFFFF, secondTargetId_ = 0xFFFF;
};
