#pragma once
// Message numbers and parameter packing of the window system. The numbers
// below kUser are the window system's own; the game defines its messages from
// kUser upward (requests, network events, video notifications).

#include <cstdint>

#include "platform/video/Geometry.h"

namespace platform {

using WParam = uintptr_t;
using LParam = intptr_t;
using LResult = intptr_t;

namespace msg {
constexpr uint32_t kCreate = 0x0001;
constexpr uint32_t kDestroy = 0x0002;
constexpr uint32_t kMove = 0x0003;
constexpr uint32_t kSize = 0x0005;
constexpr uint32_t kSetFocus = 0x0007;
constexpr uint32_t kKillFocus = 0x0008;
constexpr uint32_t kEnable = 0x000A;
constexpr uint32_t kPaint = 0x000F;
constexpr uint32_t kClose = 0x0010;
constexpr uint32_t kQuit = 0x0012;
constexpr uint32_t kEraseBackground = 0x0014;
constexpr uint32_t kShowWindow = 0x0018;
constexpr uint32_t kActivateApp = 0x001C;
constexpr uint32_t kSetCursor = 0x0020;
constexpr uint32_t kNotify = 0x004E;
constexpr uint32_t kKeyDown = 0x0100;
constexpr uint32_t kKeyUp = 0x0101;
constexpr uint32_t kChar = 0x0102;
constexpr uint32_t kKeyLast = 0x0108;  // keyboard messages are kKeyDown..kKeyLast
constexpr uint32_t kInitDialog = 0x0110;
constexpr uint32_t kCommand = 0x0111;
constexpr uint32_t kTimer = 0x0113;
constexpr uint32_t kHScroll = 0x0114;
constexpr uint32_t kVScroll = 0x0115;
constexpr uint32_t kMouseMove = 0x0200;
constexpr uint32_t kLButtonDown = 0x0201;
constexpr uint32_t kLButtonUp = 0x0202;
constexpr uint32_t kLButtonDblClk = 0x0203;
constexpr uint32_t kRButtonDown = 0x0204;
constexpr uint32_t kRButtonUp = 0x0205;
constexpr uint32_t kRButtonDblClk = 0x0206;
constexpr uint32_t kMButtonDown = 0x0207;
constexpr uint32_t kMButtonUp = 0x0208;
constexpr uint32_t kMButtonDblClk = 0x0209;
constexpr uint32_t kMouseWheel = 0x020A;
constexpr uint32_t kCaptureChanged = 0x0215;
constexpr uint32_t kUser = 0x0400;
}  // namespace msg

inline bool IsKeyboardMessage(uint32_t m) { return m >= msg::kKeyDown && m <= msg::kKeyLast; }
inline bool IsMouseMessage(uint32_t m) { return m >= msg::kMouseMove && m <= msg::kMouseWheel; }

// Mouse message flags (wParam).
namespace mk {
constexpr WParam kLButton = 0x01;
constexpr WParam kRButton = 0x02;
constexpr WParam kShift = 0x04;
constexpr WParam kControl = 0x08;
constexpr WParam kMButton = 0x10;
}  // namespace mk

// Points travel in lParam as two signed 16-bit halves: x low, y high.
constexpr LParam PackPoint(Point p) {
  return static_cast<LParam>(static_cast<uint32_t>((p.x & 0xFFFF) | ((p.y & 0xFFFF) << 16)));
}
constexpr Point UnpackPoint(LParam l) {
  uint32_t v = static_cast<uint32_t>(l);
  return {static_cast<int16_t>(v & 0xFFFF), static_cast<int16_t>(v >> 16)};
}
constexpr WParam MakeWParam(uint32_t low, uint32_t high) {
  return static_cast<WParam>((low & 0xFFFF) | ((high & 0xFFFF) << 16));
}
constexpr uint32_t LowWord(uintptr_t v) { return static_cast<uint32_t>(v & 0xFFFF); }
constexpr uint32_t HighWord(uintptr_t v) { return static_cast<uint32_t>((v >> 16) & 0xFFFF); }

class Window;

// One queued message. `point` is the pointer in screen coordinates and
// `time` the clock when it was queued; `serial` marks input messages.
struct Message {
  Window* window = nullptr;
  uint32_t id = 0;
  WParam wParam = 0;
  LParam lParam = 0;
  uint32_t time = 0;
  Point point;
  uint64_t serial = 0;
  // Shift, Control and Alt as they were when the input was queued (what a
  // key message's accelerators must see); -1 for posted messages.
  int16_t modifiers = -1;
};

constexpr int16_t kModShift = 1;
constexpr int16_t kModControl = 2;
constexpr int16_t kModAlt = 4;

}  // namespace platform
