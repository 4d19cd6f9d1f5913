// Game-level requests the interface, the tick and the commands send the
// main window (message kRequest: code in wParam, argument in lParam).
#include <algorithm>
#include <vector>

#include "data/DataFolders.h"
#include "gfx/DisplayDevice.h"
#include "media/SoundManager.h"
#include "platform/File.h"
#include "platform/Log.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "shell/GameWnd.h"
#include "shell/IdleTasks.h"
#include "shell/InterfacePanel.h"
#include "shell/ShellGlobals.h"
#include "shell/game/NetPlay.h"
#include "shell/game/RequestSeams.h"
#include "shell/game/WorldSound.h"
#include "world/GameMap.h"

namespace {

enum Request : uint32_t {
  kDisplayMode = 0,
  kSave = 1,
  kLoad = 2,
  kPause = 3,
  kResume = 4,
  kGearMode = 5,
  kSoundOptions = 8,
  kAllOptions = 9,
  kLevelEnd = 10,
  kMarket = 12,
  kStockMove = 13,
  kRedraw = 14,
  kAskAlliance = 15,
  kAllianceValue = 16,
  kJumpToClan = 17,
  kQuit = 18,
  kMinimapOrder = 19,
  kResetDisplay = 20,
  kLastRequest = 20,
};

constexpr int kMinimapMarkerSpell = 750;
constexpr int kPlayerRouting = 0x8000;
constexpr int kMarketCreatureOut = 4;  // a creature taken out of the market

struct ScreenSize {
  int width, height;
};

// The sizes of the Resolution option; false for another value.
bool ResolutionSize(int resolution, ScreenSize* size) {
  static constexpr ScreenSize kSizes[] = {{640, 480}, {800, 600}, {1024, 768}};
  if (resolution < 0 || resolution > 2) return false;
  *size = kSizes[resolution];
  return true;
}

int ModeIndexOf(int width) { return width >= 1024 ? 2 : width >= 800 ? 1 : 0; }

// The first player slot with a record played by the local human; -1 when none.
int LocalClan(const CGameMap& world) {
  for (int j = 0; j < 32; ++j)
    if (const CClan* clan = world.GetClan(j); clan && clan->kind == 0) return j;
  return -1;
}

void ClampZoom(CGameMap& world) {
  world.zoomLevel = std::clamp(world.zoomLevel, world.GetZoomMin(), world.GetZoomMax());
}

// A name a scenario gives is a bare file name inside its folder.
bool IsBareFileName(const std::string& name) {
  return !name.empty() && name.find_first_of("\\/:") == std::string::npos && name != "." && name != "..";
}

bool CanRead(const std::string& path) {
  platform::File file;
  return platform::FileExists(path) && file.Open(path, platform::FileMode::Read);
}

// The text a request's argument points at (empty for none).
std::string TextArgument(platform::LParam argument) {
  const char* text = reinterpret_cast<const char*>(argument);
  return text ? std::string(text) : std::string();
}

}  // namespace

void CGameWnd::OnRequest(uint32_t code, platform::LParam argument) {
  if (code > kLastRequest) return;
  switch (code) {
    case kDisplayMode:
      SwitchDisplayMode(static_cast<int>(argument));
      break;
    case kSave: {
      const std::string path = TextArgument(argument);
      if (path.empty() || !world_) break;
      if (const int result = world_->SaveMap(path.c_str()); result != 0) {
        // The player must not believe the game was kept.
        platform::LogWarning("save to " + path + " failed (" + std::to_string(result) + ")");
        platform::ShowMessageBox("Can't save " + path, "Orlo", platform::MbButtons::Ok, platform::MbIcon::Error);
      }
      break;
    }
    case kLoad: {
      // A copy: the text may live in a window the map's end deletes.
      const std::string path = TextArgument(argument);
      if (path.empty()) break;
      LeaveMap();
      StartMap(path);
      FullRedraw(true);
      OnRequest(kResume, 0);
      mapPath_ = path;
      break;
    }
    case kPause:
      state_->paused = 1;
      break;
    case kResume:
      state_->paused = 0;
      state_->anchorX = state_->anchorY = kNoPoint;
      dragEndX = dragEndY = kNoPoint;
      break;
    case kGearMode:
      if (!world_) break;
      state_->selection = &world_->Selection();
      if (argument >= 0 && argument <= 2)
        world_->SetGearModeForList(static_cast<int>(argument), &world_->Selection(), 1, kPlayerRouting);
      break;
    case kSoundOptions:
      if (const auto* options = reinterpret_cast<const CGameOptions*>(argument)) {
        state_->options = *options;
        GameSound_ApplyOptions(state_->options, false);
      }
      break;
    case kAllOptions:
      if (const auto* options = reinterpret_cast<const CGameOptions*>(argument)) ApplyOptions(*options);
      break;
    case kLevelEnd:
      EndLevel(static_cast<int>(argument));
      break;
    case kMarket:
    case kStockMove: {
      const auto* t = reinterpret_cast<const Transaction*>(argument);
      if (!t || !t->building || !world_) break;
      const int local = LocalClan(*world_);
      const int owner = t->building->clan;
      if (code == kMarket) {
        if (t->kind == kMarketCreatureOut && world_->IsPlayerAtLimitForType(owner, t->product, owner == local)) break;
        if (HasSession())
          Session_ValidateTransaction(t->kind, t->product, local, t->building);
        else
          Market_Trade(*world_, t->kind, t->product, owner, t->building);
      } else if (HasSession()) {
        Session_ValidateStockMove(t->kind, t->product, local, t->building);
      } else {
        Market_MoveStock(*world_, t->kind, t->product, local, t->building);
      }
      break;
    }
    case kRedraw:
      RedrawView();
      break;
    case kAskAlliance:
      Session_RequestAlliance(*this, static_cast<int>((static_cast<uint32_t>(argument) >> 16) & 0xFFFF));
      break;
    case kAllianceValue:
      // Network play: the session sends it and every world records it (and
      // the row's clan kind) in the same frame. Alone there is no one to
      // ally with: the diplomacy page offers no alliance.
      Session_SetAllianceValue(*this, static_cast<int>(argument & 0xFFFF),
                               static_cast<int>((static_cast<uint32_t>(argument) >> 16) & 0xFFFF));
      break;
    case kJumpToClan:
      if (world_) world_->JumpToClanHome(static_cast<int>(argument));
      break;
    case kQuit:
      if (net_) net_->Session().LeaveSession();
      Destroy();
      break;
    case kMinimapOrder: {
      if (!world_) break;
      state_->selection = &world_->Selection();
      if (!world_->Selection().head) break;
      const std::array<int32_t, 2> point = world_->MinimapPoint();
      // The marker is a world object: made on one machine alone it would
      // split a network game, so it is made in single player only.
      if (!HasSession()) world_->CastSpell(kMinimapMarkerSpell, nullptr, nullptr, 0, 0, point[0], point[1]);
      // Taken first: giving an order may change the selection.
      std::vector<CGameObject*> selected;
      for (ObjectListNode* n = world_->Selection().head; n; n = n->next)
        if (n->object && n->object->mailbox) selected.push_back(n->object);
      for (CGameObject* o : selected) world_->GiveOrder(1, o, nullptr, point[0], point[1], 0, kPlayerRouting);
      break;
    }
    case kResetDisplay:
      ResetDisplay();
      break;
    default:
      // 6, 7 and 11 are not used.
      break;
  }
}

void CGameWnd::EndLevel(int code) {
  if (code < 0 || code > 3) code = 0;
  // The game is over for this machine: it leaves its session.
  if (net_) net_->Session().LeaveSession();
  if (code == 1) ShowVictory();
  if (code == 2) ShowDefeat();
  if (code == 3) {
    // A missing scenario leaves its message in the world's message.
    std::string reason = world_ ? world_->WorldMessage() : std::string();
    if (reason.empty() && world_) reason = world_->LoadError();
    platform::ShowMessageBox(reason, "Fatal error", platform::MbButtons::Ok, platform::MbIcon::Error);
    // The front end must not start this map again at once.
    startFailed_ = true;
    if (state_->tickTaskId || world_) LeaveMap();
    Post(platform::msg::kCommand, gamemsg::kFrontEnd, 0);
    return;
  }
  bool onDisc = false;
  const std::string next = world_ ? Level_NextMap(*world_, &onDisc) : std::string();
  if (!next.empty()) {
    StartNextMap(next, onDisc);
    return;
  }
  // The CD audio stops here once the music exists.
  LeaveMap();
  Post(platform::msg::kCommand, gamemsg::kFrontEnd, 0);
}

bool CGameWnd::StartNextMap(const std::string& name, bool onDisc) {
  std::string path;
  if (IsBareFileName(name)) {
    if (onDisc && GetFileOnCd("Games\\" + name, &path) == 0) path.clear();
    if (path.empty()) {
      const std::string relative = "Custom\\" + name;
      const auto found = platform::ResolvePath(GetInstallFolder(), relative);
      path = found ? found->string() : GetInstallFolder() + relative;
    }
  } else {
    // A name that leaves its folder is not opened.
    path = name;
  }
  if (!IsBareFileName(name) || !CanRead(path)) {
    platform::ShowMessageBox(path, "File open error", platform::MbButtons::Ok, platform::MbIcon::Error);
    // Network play leaves its session here (it comes later).
    Shell().failed = true;
    Destroy();
    return false;
  }
  if (world_) Level_ForgetNextMap(*world_);
  LeaveMap();
  mapPath_ = path;
  StartMap(path);
  FullRedraw(true);
  return true;
}

void CGameWnd::SwitchDisplayMode(int argument) {
  ShellContext& shell = Shell();
  CDisplayDevice* display = shell.display;
  const ScreenSize current{shell.screenWidth, shell.screenHeight};
  int mode = -1;
  bool raw = false;
  ScreenSize size = current;
  switch (argument) {
    case 1:
    case 2:
      prevWidth_ = current.width, prevHeight_ = current.height;
      size = argument == 1 ? ScreenSize{800, 600} : ScreenSize{1024, 768};
      break;
    case 3:
    case -1:
      // Another Resolution keeps the size of the last change (or the current one).
      if (!ResolutionSize(state_ ? state_->options.resolution : 0, &size))
        size = prevWidth_ > 0 ? ScreenSize{prevWidth_, prevHeight_} : current;
      prevWidth_ = size.width, prevHeight_ = size.height;
      break;
    case 4:
      if (display) display->RestoreDesktop();
      return;
    default:
      mode = argument;
      raw = true;
      break;
  }
  if (!raw) {
    shell.screenWidth = size.width;
    shell.screenHeight = size.height;
    shell.modeIndex = ModeIndexOf(size.width);
    if (display) mode = display->FindMode(size.width, size.height);
    if (argument == 3 || argument == -1) SetViewRect(0, 0, size.width, size.height);
  }
  if (display) {
    display->SetCooperativeLevel(this, exclusive_ != 0);
    display->SetMode(mode, raw && mode != 0);
    if (raw && display->CurrentMode() >= 0 && display->CurrentMode() < display->ModeCount()) {
      const platform::DisplayMode& m = display->Mode(display->CurrentMode());
      shell.screenWidth = m.width;
      shell.screenHeight = m.height;
      shell.modeIndex = ModeIndexOf(m.width);
    }
  }
  ApplyDisplayDepth();
  if (argument == -1 && world_) {
    world_->FreeSurfaces();
    world_->CreateSurfaces(shell.screenWidth, shell.screenHeight, this);
  }
  if (argument == 3) FullRedraw(true);
}

void CGameWnd::FullRedraw(bool invalidate) {
  if (!world_) return;
  SetViewRect(0, 0, Shell().screenWidth, Shell().screenHeight);
  world_->InvalidateViewCache();
  world_->ScrollAndRedraw(0, 0, 0);
  world_->ScrollAndRedraw(0, 0, 0);
  world_->UpdateView(31, 31);
  if (!world_->IsWholeMapRevealed() && world_->GetClan(world_->LocalPlayerClan())) world_->DrawFog(0);
  Blit();
  if (invalidate) Invalidate(nullptr, true);
}

void CGameWnd::GetOptions(CGameOptions* options) const {
  if (options && state_) *options = state_->options;
}

void CGameWnd::ApplyOptions(const CGameOptions& options) {
  const int oldResolution = state_->options.resolution;
  state_->options = options;
  GameSound_ApplyOptions(state_->options, false);
  state_->framePeriod = OptionPeriod(state_->options.gameSpeed);
  state_->scrollPeriod = OptionPeriod(state_->options.scrollSpeed);
  if (state_->options.resolution == oldResolution) return;

  ShellContext& shell = Shell();
  if (world_) world_->FreeSurfaces();
  ScreenSize size{prevWidth_, prevHeight_};
  if (ResolutionSize(state_->options.resolution, &size)) {
    prevWidth_ = size.width, prevHeight_ = size.height;
    shell.modeIndex = ModeIndexOf(size.width);
  }
  DestroyInterface();
  Send(gamemsg::kRequest, kDisplayMode, -1);
  CreateInterface(false);
  SetViewRect(0, 0, shell.screenWidth, shell.screenHeight);
  if (world_) ClampZoom(*world_);
  FullRedraw(true);
  if (interface_) interface_->OnMenuButton();
  state_->anchorX = state_->anchorY = kNoPoint;
  dragEndX = dragEndY = kNoPoint;
}

void CGameWnd::ResetDisplay() {
  ShellContext& shell = Shell();
  DestroyInterface();
  // Nothing draws into the world's surfaces while the device is away.
  if (world_) world_->FreeSurfaces();
  if (shell.display) {
    shell.display->RestoreDesktop();
    shell.display->Release();
  }
  GameSound_Mute();
  if (shell.sound) shell.sound->SetSwap(false);

  Help_Run(*this);
  SetFocus();

  // The device is made again in place: the application owns it.
  if (shell.display) shell.display->Create();
  if (world_) world_->FreeSurfaces();
  ScreenSize size{shell.screenWidth, shell.screenHeight};
  if (ResolutionSize(state_->options.resolution, &size)) prevWidth_ = size.width, prevHeight_ = size.height;
  shell.screenWidth = size.width;
  shell.screenHeight = size.height;
  shell.modeIndex = ModeIndexOf(size.width);
  if (CDisplayDevice* display = shell.display) {
    const int mode = display->FindMode(size.width, size.height);
    display->SetCooperativeLevel(this, exclusive_ != 0);
    display->SetMode(mode, false);
  }
  ApplyDisplayDepth();

  if (world_) {
    world_->FreeSurfaces();
    world_->CreateSurfaces(shell.screenWidth, shell.screenHeight, this);
  }
  CreateInterface(false);
  SetViewRect(0, 0, shell.screenWidth, shell.screenHeight);
  if (world_) ClampZoom(*world_);
  FullRedraw(false);

  GameSound_ApplyOptions(state_->options, false);
  OnRequest(kResume, 0);
}
