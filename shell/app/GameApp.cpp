// The application: one instance, the display device, the main window with
// its data, the start-up tables and the pump pass that drives the game.
#include "shell/GameApp.h"

#include <algorithm>

#include "data/MessageBoxes.h"
#include "gfx/DisplayDevice.h"
#include "net/PlayLink.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/MessageBox.h"
#include "platform/Settings.h"
#include "platform/window/WindowSystem.h"
#include "shell/GameWnd.h"
#include "shell/IdleTasks.h"
#include "shell/ShellGlobals.h"
#include "shell/app/StartupTables.h"

namespace {
constexpr uint32_t kIdleKick = 0x36A;  // the framework's idle kick: dropped
}  // namespace

CGameApp::CGameApp() = default;

CGameApp::~CGameApp() {
  // A window still open (a test's early end) is destroyed as the game would.
  if (window_ && window_->IsCreated()) window_->Destroy();
  if (Shell().mainWindow == window_.get()) Shell().mainWindow = nullptr;
  window_.reset();
  if (Shell().display == display_.get()) Shell().display = nullptr;
  display_.reset();
  Shell().videoPass = nullptr;
  platform::WindowSystem* ws = platform::WindowSystem::Current();
  if (ws) ws->SetPumpPass(nullptr);
}

bool CGameApp::InitInstance() {
  exitCode_ = 1;
  const auto name = platform::Registry::GetString(platform::kGameKey, "Semaphore");
  if (!name || name->empty()) {
    Msg_ShowText(kMbOk | kMbIconError, App_GetName(),
                 "Error: ORLO was not properly registered.\n\nPlease re-install game...");
    return false;
  }
  instance_ = std::make_unique<platform::SingleInstance>(*name);
  switch (instance_->GetState()) {
    case platform::SingleInstance::State::AlreadyRunning:
      exitCode_ = 0;  // another copy runs: end quietly
      return false;
    case platform::SingleInstance::State::Failed:
      platform::Log(platform::LogLevel::Warning, "single-instance check failed: " + instance_->Error());
      break;
    default:
      break;
  }

  platform::WindowSystem* ws = platform::WindowSystem::Current();
  display_ = std::make_unique<CDisplayDevice>();
  g_pDisplayDevice = display_.get();
  Shell().display = display_.get();
  if (!ws || display_->IsUnavailable()) {
    Msg_ShowText(kMbOk, "Fatal error", "DirectDraw fatal error");
    return false;
  }
  ws->SetPumpPass([this] { return PumpMessage(); });
  // A video's loop is always a nested one: its passes count as such.
  Shell().videoPass = [this] { return !passHook_ || passHook_(std::max(depth_, 1) + 1); };

  window_ = std::make_unique<CGameWnd>();
  if (!window_->Create()) return false;
  window_->Show(true);
  window_->Update();

  Idle_Init();
  StartupTables_Build();
  window_->SetStartMode(true);
  if (!window_->IsCreated()) return false;
  exitCode_ = 0;
  return true;
}

int CGameApp::Run() {
  while (PumpMessage()) {
  }
  return exitCode_;
}

bool CGameApp::PumpMessage() {
  platform::WindowSystem* ws = platform::WindowSystem::Current();
  if (!ws || quit_) return false;
  struct Depth {
    int& d;
    explicit Depth(int& depth) : d(++depth) {}
    ~Depth() { --d; }
  } depth(depth_);
  if (passHook_ && !passHook_(depth_)) {
    quit_ = true;
    return false;
  }
  lastPassMessages_ = 0;
  platform::Message m;
  // Network play: the session's link receives first, modal loops included.
  NetPlay_Poll();
  while (ws->Peek(m)) {
    ++lastPassMessages_;
    if (m.id == platform::msg::kQuit && !m.window) {
      quit_ = true;
      exitCode_ = Shell().failed ? 1 : static_cast<int>(m.wParam);
      return false;
    }
    if (m.id == platform::msg::kMouseMove && window_ && window_->IsCreated()) window_->EdgeScroll(m.point.x, m.point.y);
    if (m.id == kIdleKick) continue;
    if (window_ && window_->PreTranslateMessage(m)) continue;
    ws->Translate(m);
    ws->Dispatch(m);
  }
  Idle_RunTasks();
  if (platform::IsExitRequested()) {
    platform::ClearExitRequest();
    if (window_) window_->Post(platform::msg::kDestroy);
  }
  ws->Present();
  // On a real screen an idle pass rests a moment; a manual clock never waits.
  if (lastPassMessages_ == 0 && !Shell().headless && !platform::InstalledClock()) platform::SleepMs(1);
  return true;
}
