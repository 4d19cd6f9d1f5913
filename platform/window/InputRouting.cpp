// Raw input from the backend becomes window messages: the mouse goes to the
// capture or to the deepest visible window under the pointer, keys go to the
// focus (or the active top-level window).

#include <algorithm>
#include <cstdlib>

#include "platform/Clock.h"
#include "platform/window/WindowSystem.h"

namespace platform {

namespace {
constexpr uint32_t kDoubleClickMs = 500;
constexpr int kDoubleClickSlop = 2;

int ButtonIndex(MouseButton b) { return b == MouseButton::Left ? 0 : b == MouseButton::Right ? 1 : 2; }

uint32_t DownMessage(MouseButton b) {
  return b == MouseButton::Left ? msg::kLButtonDown : b == MouseButton::Right ? msg::kRButtonDown : msg::kMButtonDown;
}
uint32_t UpMessage(MouseButton b) {
  return b == MouseButton::Left ? msg::kLButtonUp : b == MouseButton::Right ? msg::kRButtonUp : msg::kMButtonUp;
}
uint32_t DoubleMessage(MouseButton b) {
  return b == MouseButton::Left    ? msg::kLButtonDblClk
         : b == MouseButton::Right ? msg::kRButtonDblClk
                                   : msg::kMButtonDblClk;
}
}  // namespace

void WindowSystem::ConvertInput() {
  // Emptied first so that events of the previous call are not routed twice.
  raw_.clear();
  backend_->PollEvents(raw_);
  for (size_t i = 0; i < raw_.size(); ++i) {
    const InputEvent& e = raw_[i];
    switch (e.kind) {
      case InputEvent::Kind::MouseMove:
      case InputEvent::Kind::ButtonDown:
      case InputEvent::Kind::ButtonUp:
      case InputEvent::Kind::Wheel:
        RouteMouse(e);
        break;
      case InputEvent::Kind::KeyDown:
        // The text a press typed comes right after it; it goes with the press.
        if (i + 1 < raw_.size() && raw_[i + 1].kind == InputEvent::Kind::Text) {
          RouteKey(e, &raw_[i + 1].text);
          // Skips the text event, which would otherwise be sent a second time as characters of its
          // own.
          ++i;
        } else {
          RouteKey(e, nullptr);
        }
        break;
      case InputEvent::Kind::KeyUp:
      case InputEvent::Kind::Text:
        RouteKey(e, nullptr);
        break;
      case InputEvent::Kind::Quit: {
        // Closing the output asks the first top-level window (the main one) to close.
        Window* main = main_;
        // With main_ set the loop has nothing to visit; otherwise the window with the lowest
        // serial_ is taken.
        for (Window* w : main_ ? std::vector<Window*>{} : topLevels_)
          if (!main || w->serial_ < main->serial_) main = w;
        if (main) {
          std::lock_guard lock(queueMutex_);
          input_.push_back(Make(main, msg::kClose, 0, 0));
        } else {
          PostQuit(0);
        }
        break;
      }
      case InputEvent::Kind::FocusLost:
        // A release that happens while another program has the focus may not arrive here, so
        // nothing may stay held. This comes before the messages are queued because Make reads
        // keys_ for their modifiers.
        std::fill(std::begin(keys_), std::end(keys_), false);
        std::fill(std::begin(buttons_), std::end(buttons_), false);
        SendToTopLevels(msg::kActivateApp, 0);
        break;
      case InputEvent::Kind::FocusGained:
        SendToTopLevels(msg::kActivateApp, 1);
        break;
    }
  }
}

void WindowSystem::SendToTopLevels(uint32_t message, WParam wParam) {
  std::lock_guard lock(queueMutex_);
  for (Window* w : topLevels_) input_.push_back(Make(w, message, wParam, 0));
}

void WindowSystem::RouteMouse(const InputEvent& e) {
  SetPointer(e.position);
  const uint32_t now = e.time;
  // Button state is recorded before any return below, so it stays right even when no window takes
  // the event.
  if (e.kind == InputEvent::Kind::ButtonDown) buttons_[ButtonIndex(e.button)] = true;
  if (e.kind == InputEvent::Kind::ButtonUp) buttons_[ButtonIndex(e.button)] = false;

  Window* target = capture_ ? capture_ : WindowFromPoint(e.position);
  // The wheel follows the keyboard focus, even ahead of the capture; without a focus it goes where
  // other mouse input goes.
  if (e.kind == InputEvent::Kind::Wheel && focus_) target = focus_;
  // Disabled windows (and those under a disabled parent) hear nothing.
  if (!target || !target->IsEnabledChain()) return;

  const LParam where = PackPoint(target->ScreenToClient(e.position));
  uint32_t message = msg::kMouseMove;
  WParam flags = MouseFlags();
  switch (e.kind) {
    case InputEvent::Kind::MouseMove:
      break;
    case InputEvent::Kind::Wheel:
      message = msg::kMouseWheel;
      // The flags sit in the low half and the signed distance in the high half: one notch towards
      // the user is -120, stored as 0xFF88, so a reader must take that half as a signed 16-bit
      // value.
      flags = MakeWParam(static_cast<uint32_t>(flags), static_cast<uint32_t>(e.wheel * 120));
      break;
    case InputEvent::Kind::ButtonDown: {
      message = DownMessage(e.button);
      // The unsigned difference stays right when the clock wraps: presses at 0xFFFFFF00 and
      // 0x00000064 are 0x164 = 356 ms apart, which is within the limit. The remembered window is
      // only compared here, not used.
      bool dbl = lastDownValid_ && lastDownWindow_ == target && lastDownButton_ == e.button &&
                 now - lastDownTime_ <= kDoubleClickMs &&
                 std::abs(e.position.x - lastDownPoint_.x) <= kDoubleClickSlop &&
                 std::abs(e.position.y - lastDownPoint_.y) <= kDoubleClickSlop;
      // A window without the style gets a plain press instead, and that press is remembered as the
      // possible first of a new pair.
      if (dbl && (target->style_ & ws::kDoubleClicks)) {
        message = DoubleMessage(e.button);
        lastDownValid_ = false;  // a third press starts again
      } else {
        lastDownValid_ = true;
        lastDownWindow_ = target;
        lastDownButton_ = e.button;
        lastDownTime_ = now;
        lastDownPoint_ = e.position;
      }
      break;
    }
    case InputEvent::Kind::ButtonUp:
      message = UpMessage(e.button);
      break;
    default:
      return;
  }
  std::lock_guard lock(queueMutex_);
  Message m = Make(target, message, flags, where);
  // Make stamps the time of queueing; the event's own time replaces it.
  m.time = e.time;
  input_.push_back(m);
}

void WindowSystem::RouteKey(const InputEvent& e, const std::string* typed) {
  Window* target = focus_ ? focus_ : ActiveWindow();
  if (e.kind == InputEvent::Kind::KeyDown || e.kind == InputEvent::Kind::KeyUp) {
    bool down = e.kind == InputEvent::Kind::KeyDown;
    // Codes from vk::kCount up have no slot in keys_; they are still sent, but with the previous
    // state reported as up.
    bool wasDown = e.key < vk::kCount && keys_[e.key];
    // Stored before Make runs, so a Shift press already carries kModShift and its release no
    // longer does. It also comes before the target test, which keeps the table current when no
    // window listens.
    if (e.key < vk::kCount) keys_[e.key] = down;
    if (!target || !target->IsEnabledChain()) return;
    // lParam: repeat count 1, bit 30 the previous state, bit 31 a release.
    LParam info = 1 | (wasDown ? (1L << 30) : 0) | (down ? 0 : (1L << 31));
    // A first press carries 1, a further press of a held key adds bit 30, and the release of a
    // held key has bits 30 and 31 set.
    Message m = Make(target, down ? msg::kKeyDown : msg::kKeyUp, e.key, info);
    m.time = e.time;
    // The serial ties this press to its text in keyChars_, where Translate looks it up.
    m.serial = ++inputSerial_;
    std::string chars = typed ? *typed : std::string();
    // Keys that stand for a character of their own type it.
    if (down && chars.empty() &&
        (e.key == vk::kReturn || e.key == vk::kBack || e.key == vk::kTab || e.key == vk::kEscape))
      chars.assign(1, static_cast<char>(e.key));
    std::lock_guard lock(queueMutex_);
    input_.push_back(m);
    if (down && !chars.empty()) {
      // The text waits here instead of being queued, so a press that a loop handles without
      // calling Translate produces no kChar.
      keyChars_.emplace_back(m.serial, std::move(chars));
      if (keyChars_.size() > 64) keyChars_.pop_front();  // presses nobody translated
    }
    return;
  }
  if (!target || !target->IsEnabledChain()) return;
  std::lock_guard lock(queueMutex_);
  // Through uint8_t, characters from 0x80 up stay positive: 0xE9 arrives as 233 even where char is
  // signed.
  for (char c : e.text) input_.push_back(Make(target, msg::kChar, static_cast<uint8_t>(c), 1));
}

bool WindowSystem::Translate(const Message& m) {
  // Posted key messages have serial 0 and no stored text, so they yield no characters.
  if (m.id != msg::kKeyDown || m.serial == 0 || !m.window) return false;
  std::lock_guard lock(queueMutex_);
  auto it = std::find_if(keyChars_.begin(), keyChars_.end(), [&](const auto& k) { return k.first == m.serial; });
  if (it == keyChars_.end()) return false;
  std::string chars = std::move(it->second);
  // Removed before the window is checked, so a second Translate of the same press adds nothing and
  // a destroyed window leaves no entry behind.
  keyChars_.erase(it);
  if (!alive_.count(m.window)) return false;
  // Ahead of any later input, in the order typed.
  for (auto c = chars.rbegin(); c != chars.rend(); ++c) {
    // Pushing to the front reverses the order, hence the backward walk: for "ab", b goes in first
    // and then a ahead of it.
    Message ch = Make(m.window, msg::kChar, static_cast<uint8_t>(*c), 1);
    ch.time = m.time;
    input_.push_front(ch);
  }
  return true;
}

}  // namespace platform
