// The main window's message map, its pre-translation (accelerator table
// 101) and its destruction.
#include "shell/GameWnd.h"

#include "ai/WorldAccess.h"
#include "data/ArchiveSet.h"
#include "data/ExternalStrings.h"
#include "data/PathNodePool.h"
#include "data/SpellTable.h"
#include "data/TypeTable.h"
#include "data/TypeTableSound.h"
#include "gfx/DisplayDevice.h"
#include "media/CdAudio.h"
#include "media/Music.h"
#include "platform/window/WindowSystem.h"
#include "shell/IdleTasks.h"
#include "shell/InterfacePanel.h"
#include "shell/ShellGlobals.h"
#include "shell/app/Accelerators.h"
#include "shell/app/ShellSounds.h"
#include "shell/game/GameMusic.h"
#include "world/GameMap.h"

using platform::LParam;
using platform::LResult;
using platform::WParam;
namespace msg = platform::msg;

CGameWnd::CGameWnd() = default;

CGameWnd::~CGameWnd() {
  // A window that was never destroyed (a test's early end) still frees its data.
  if (state_ || types_) DestroyResources();
}

LResult CGameWnd::OnMessage(uint32_t message, WParam wParam, LParam lParam) {
  const platform::Point p = platform::UnpackPoint(lParam);
  const auto flags = static_cast<uint32_t>(wParam);
  switch (message) {
    case msg::kPaint:
      OnPaint();
      Validate();
      return 0;
    case msg::kDestroy:
      // The pump posts kDestroy after an exit request: that one ends the
      // window for real, which sends it again from inside Destroy.
      if (IsDestroying())
        OnDestroy();
      else
        Destroy();
      return 0;
    case msg::kMouseMove:
      OnMouseMove(flags, p.x, p.y);
      return 0;
    case msg::kLButtonUp:
      OnLButtonUp(flags, p.x, p.y);
      return 0;
    case msg::kLButtonDblClk:
      OnLButtonDblClk(flags, p.x, p.y);
      return 0;
    case msg::kRButtonDown:
      OnRButtonDown(flags, p.x, p.y);
      return 0;
    case msg::kClose:
      OnClose();
      return 0;
    case gamemsg::kRequest:
      OnRequest(static_cast<uint32_t>(wParam), lParam);
      return 0;
    case msg::kCommand: {
      const int id = static_cast<int>(platform::LowWord(wParam));
      if (id == gamemsg::kFrontEnd) {
        OnFrontEnd();
        return 0;
      }
      if (OnCommand(id)) return 0;
      break;
    }
    case kMciNotifyMessage:
      GameMusic_OnMciNotify(static_cast<int>(wParam));
      return 0;
    case kZicErrorMessage:
      GameMusic_OnError();
      return 0;
    case gamemsg::kNetEvent:
      return OnNetEvent(wParam, lParam);
    default:
      break;
  }
  return DefaultProc(message, wParam, lParam);
}

bool CGameWnd::PreTranslateMessage(const platform::Message& m) {
  if (!platform::IsKeyboardMessage(m.id) || !IsCreated()) return false;
  // Keys typed into this window or its children; an owned popup (a dialog
  // running its own question) keeps its keys.
  if (m.window != this && (!m.window || !m.window->IsDescendantOf(this))) return false;
  platform::WindowSystem* ws = platform::WindowSystem::Current();
  if (!ws) return false;
  // The modifiers as they were when the key was pressed: a scripted or fast
  // Ctrl+key may already be released when its message is translated.
  uint8_t modifiers = 0;
  const bool queued = m.modifiers >= 0;
  if (queued ? (m.modifiers & platform::kModShift) : ws->IsKeyDown(platform::vk::kShift)) modifiers |= accel::kShift;
  if (queued ? (m.modifiers & platform::kModControl) : ws->IsKeyDown(platform::vk::kControl))
    modifiers |= accel::kControl;
  if (queued ? (m.modifiers & platform::kModAlt) : ws->IsKeyDown(platform::vk::kAlt)) modifiers |= accel::kAlt;
  const int command = FindAccelerator(AcceleratorTable101(), m.id, static_cast<uint32_t>(m.wParam & 0xFFFF), modifiers);
  if (!command) return false;
  Send(msg::kCommand, platform::MakeWParam(static_cast<uint32_t>(command), 1), 0);
  return true;
}

void CGameWnd::OnDestroy() {
  DestroyResources();
  if (CDisplayDevice* display = Shell().display) display->Release();
  data::SetExternalStrings(nullptr);
}

void CGameWnd::DestroyResources() {
  if (state_) {
    if (optionsRead_) WriteOptions(state_->options, OptionsWritePath());
    Idle_RemoveTask(state_->tickTaskId);
    state_.reset();
  }
  access_.reset();
  interface_.reset();
  typedb::SetAmbientSoundSink(nullptr);
  // The music never outlives the device it streams into.
  Zic_Shutdown();
  Shell().cd = nullptr;
  sounds_.reset();
  Shell().sound = nullptr;
  Shell().ambient = nullptr;
  Shell().voices = nullptr;
  world_.reset();
  ArchiveSet_Destroy();
  if (TypeTable_Instance() == types_.get()) TypeTable_SetInstance(nullptr);
  spells_.reset();
  Shell().spells = nullptr;
  types_.reset();
  PathPool_Free();
  Helpers_FreeAll();
}
