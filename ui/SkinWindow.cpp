/*
 * Turns raw window messages into typed handler calls and packs the commands and scroll reports
 * that controls send. OnMessage deals with keyboard messages first: OnKey may take the key,
 * otherwise it goes to the KeyReceiver window, and to DefaultProc if there is none. Other messages
 * go through the switch, which must unpack words exactly as SendCommand and SendScroll packed
 * them.
 */
#include "ui/SkinWindow.h"

#include "platform/window/Keys.h"
#include "platform/window/WindowSystem.h"

namespace ui {

namespace {
KeyAction ActionOf(uint32_t message) {
  switch (message) {
    case platform::msg::kKeyDown:
      return KeyAction::Down;
    case platform::msg::kKeyUp:
      return KeyAction::Up;
    case platform::msg::kChar:
      return KeyAction::Char;
    default:
      return KeyAction::Other;
  }
}

// The modifiers held while a key message is handled.
KeyFlags HeldModifiers() {
  // A key message's wParam holds the key, so the modifiers are asked of the window system; without
  // one, none count as held.
  const auto* system = platform::WindowSystem::Current();
  return {system ? static_cast<uint32_t>(system->MouseFlags()) : 0u};
}
}  // namespace

platform::LResult SendCommand(platform::Window* to, int id, int code) {
  if (!to) return 0;
  return to->Send(platform::msg::kCommand, platform::MakeWParam(static_cast<uint32_t>(id), static_cast<uint32_t>(code)),
                  0);
}

platform::LResult SendScroll(platform::Window* to, bool vertical, int id, int code, int position) {
  // For id 7, code 4 and position 300, wParam carries 4 in its low word and 300 in its high word,
  // and lParam carries 7; OnMessage reads them back in that layout.
  if (!to) return 0;
  return to->Send(vertical ? platform::msg::kVScroll : platform::msg::kHScroll,
                  platform::MakeWParam(static_cast<uint32_t>(code), static_cast<uint32_t>(position)),
                  static_cast<platform::LParam>(id));
}

void CSkinWindow::OnPaint() { DefaultProc(platform::msg::kPaint, 0, 0); }

// Goes straight to DefaultProc, since sending kClose through OnMessage would only come back here.
void CSkinWindow::OnClose() { DefaultProc(platform::msg::kClose, 0, 0); }

platform::LResult CSkinWindow::OnMessage(uint32_t message, platform::WParam wParam, platform::LParam lParam) {
  using namespace platform;
  if (IsKeyboardMessage(message)) {
    if (OnKey(ActionOf(message), static_cast<uint32_t>(wParam), HeldModifiers())) return 0;
    // Passed on whole: the receiver may be a window that reads the words itself.
    if (Window* to = KeyReceiver()) return to->Send(message, wParam, lParam);
    return DefaultProc(message, wParam, lParam);
  }
  // Meaningful for the mouse cases only; the timer, command and scroll cases read the same word
  // differently.
  const KeyFlags flags{static_cast<uint32_t>(wParam)};
  switch (message) {
    case msg::kMouseMove:
      OnMouseMove(UnpackPoint(lParam), flags);
      return 0;
    case msg::kLButtonDown:
      OnMouseDown(UnpackPoint(lParam), flags);
      return 0;
    case msg::kLButtonUp:
      OnMouseUp(UnpackPoint(lParam), flags);
      return 0;
    case msg::kLButtonDblClk:
      OnMouseDoubleClick(UnpackPoint(lParam), flags);
      return 0;
    case msg::kTimer:
      OnTimer(static_cast<uint32_t>(wParam));
      return 0;
    case msg::kCommand:
      OnCommand(static_cast<int>(LowWord(wParam)), static_cast<int>(HighWord(wParam)));
      return 0;
    case msg::kHScroll:
    case msg::kVScroll:
      OnScroll(static_cast<int>(lParam), message == msg::kVScroll, static_cast<int>(LowWord(wParam)),
               static_cast<int>(HighWord(wParam)));
      return 0;
    case msg::kInitDialog:
      return OnInitDialog();
    case msg::kPaint:
      OnPaint();
      return 0;
    case msg::kEraseBackground:
      // A handler's true is answered with 1 and ends the message; false leaves the work to
      // DefaultProc.
      return OnEraseBackground() ? 1 : DefaultProc(message, wParam, lParam);
    case msg::kSetCursor:
      return OnSetCursor() ? 1 : DefaultProc(message, wParam, lParam);
    case msg::kClose:
      OnClose();
      return 0;
    case msg::kDestroy:
      // The handler runs before the default processing, which follows in any case, so overrides
      // need not call it.
      OnDestroy();
      return DefaultProc(message, wParam, lParam);
    default:
      return DefaultProc(message, wParam, lParam);
  }
}

}  // namespace ui
