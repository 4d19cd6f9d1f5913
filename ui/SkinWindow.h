#pragma once
// The toolkit's window base. It is the one place that reads the words of a
// window message: every control, dialog and popup of the toolkit overrides
// the typed handlers below instead. Commands and scroll reports name their
// sender by control id, never by pointer, so a posted one cannot dangle; the
// receiver finds the sender with FindChild(id).

#include <cstdint>

#include "platform/window/Messages.h"
#include "platform/window/Window.h"

namespace ui {

// The buttons and modifier keys held with an input event.
struct KeyFlags {
  static constexpr uint32_t kLButton = 0x01;
  static constexpr uint32_t kRButton = 0x02;
  static constexpr uint32_t kShift = 0x04;
  static constexpr uint32_t kControl = 0x08;
  static constexpr uint32_t kMButton = 0x10;

  uint32_t bits = 0;
  bool Has(uint32_t bit) const { return (bits & bit) != 0; }
};

// What a keyboard message tells: a press, a release or a typed character.
enum class KeyAction : uint8_t { Down, Up, Char, Other };

// Notification codes of commands (the high word of a command's wParam).
namespace bn {
constexpr int kClicked = 0;  // a button, radio or check was clicked
}  // namespace bn
namespace en {
constexpr int kUpdate = 0x400;  // an edit window's text changed, before it is shown
}  // namespace en

// Packing of the toolkit's reports, the twins of the unpacking below: the
// id and code in wParam, nothing in lParam (commands); the code and the
// position (16 bits) in wParam and the sender's id in lParam (scrolls).
platform::LResult SendCommand(platform::Window* to, int id, int code);
platform::LResult SendScroll(platform::Window* to, bool vertical, int id, int code, int position);

class CSkinWindow : public platform::Window {
 public:
  // Unpacks the message into the handler for it; what no handler takes
  // ends in DefaultProc.
  platform::LResult OnMessage(uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

  // A dialog's start-up (kInitDialog); other windows answer 0.
  virtual int OnInitDialog() { return 0; }

 protected:
  // Left button and pointer, in client coordinates.
  virtual void OnMouseDown(platform::Point, KeyFlags) {}
  virtual void OnMouseUp(platform::Point, KeyFlags) {}
  virtual void OnMouseMove(platform::Point, KeyFlags) {}
  virtual void OnMouseDoubleClick(platform::Point, KeyFlags) {}
  virtual void OnTimer(uint32_t /*id*/) {}
  // True when the key was taken; a key not taken goes to KeyReceiver().
  virtual bool OnKey(KeyAction, uint32_t /*key*/, KeyFlags) { return false; }
  // The window that hears the keys this one does not take, or none.
  virtual platform::Window* KeyReceiver() const { return nullptr; }
  // A command from the control `id` (or a menu command of that id).
  virtual void OnCommand(int /*id*/, int /*code*/) {}
  // A scroll report from the control `id`; the position has 16 bits.
  virtual void OnScroll(int /*id*/, bool /*vertical*/, int /*code*/, int /*position*/) {}
  // Painting: the default validates.
  virtual void OnPaint();
  // True when the background was erased (nothing more to do).
  virtual bool OnEraseBackground() { return false; }
  // True when the pointer was set (the window system leaves it).
  virtual bool OnSetCursor() { return false; }
  // The close request: the default destroys the window.
  virtual void OnClose();
  // The window is being destroyed (its children still exist).
  virtual void OnDestroy() {}
};

}  // namespace ui
