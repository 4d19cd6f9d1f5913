// Game-level requests the interface, the tick and the commands send the
// main window (message kRequest: code in wParam, argument in lParam).
#include "data/DataFolders.h"
#include "gfx/DisplayDevice.h"
#include "platform/Log.h"
#include "platform/MessageBox.h"
#include "shell/GameWnd.h"
#include "shell/IdleTasks.h"
#include "shell/ShellGlobals.h"
#include "world/GameMap.h"

namespace {

enum Request : uint32_t {
  kDisplayMode = 0,
  kPause = 3,
  kResume = 4,
  kLevelEnd = 10,
  kRedraw = 14,
  kJumpToClan = 17,
  kQuit = 18,
  kLastRequest = 20,
};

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

}  // namespace

void CGameWnd::OnRequest(uint32_t code, platform::LParam argument) {
  if (code > kLastRequest) return;
  switch (code) {
    case kDisplayMode:
      SwitchDisplayMode(static_cast<int>(argument));
      break;
    case kPause:
      state_->paused = 1;
      break;
    case kResume:
      state_->paused = 0;
      state_->anchorX = state_->anchorY = kNoPoint;
      dragEndX = dragEndY = kNoPoint;
      break;
    case kLevelEnd:
      EndLevel(static_cast<int>(argument));
      break;
    case kRedraw:
      RedrawView();
      break;
    case kJumpToClan:
      if (world_) world_->JumpToClanHome(static_cast<int>(argument));
      break;
    case kQuit:
      // Network play leaves its session here (it comes later).
      Destroy();
      break;
    default:
      // The other requests come with the front end and the panel.
      break;
  }
}

void CGameWnd::EndLevel(int code) {
  if (code < 0 || code > 3) code = 0;
  if (code == 1) ShowVictory();
  if (code == 2) ShowDefeat();
  if (code == 3) {
    const std::string reason = world_ ? world_->LoadError() : std::string();
    platform::ShowMessageBox(reason, "Fatal error", platform::MbButtons::Ok, platform::MbIcon::Error);
    // The front end must not start this map again at once.
    startFailed_ = true;
    if (state_->tickTaskId || world_) LeaveMap();
    Post(platform::msg::kCommand, gamemsg::kFrontEnd, 0);
    return;
  }
  // The world names no next map yet: back to the front end.
  LeaveMap();
  Post(platform::msg::kCommand, gamemsg::kFrontEnd, 0);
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
