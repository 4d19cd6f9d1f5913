#pragma once
// What the window system needs of a screen: modes, presenting a composed
// 16-bit frame, the pointer and raw input. `sdl` and `headless` implement it.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/video/Bitmap16.h"

namespace platform {

struct DisplayMode {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 16;
  int refreshHz = 60;
  uint32_t redMask = 0xF800;
  uint32_t greenMask = 0x07E0;
  uint32_t blueMask = 0x001F;
  friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

DisplayMode Mode565(int width, int height, int refreshHz = 60);
DisplayMode Mode555(int width, int height, int refreshHz = 60);
// The 16-bit format of a mode, false for any other depth or layout.
bool FormatOfMode(const DisplayMode& mode, PixelFormat& format);

enum class MouseButton : uint8_t { Left, Right, Middle };

// The system pointer's look: the arrow, the wait shape during long work, or
// the "not allowed" shape where a drag cannot be dropped.
enum class PointerShape : uint8_t { Arrow, Wait, No };

// Raw input in frame coordinates; key codes are the virtual keys of
// platform/window/Keys.h, text is Windows-1252.
struct InputEvent {
  enum class Kind : uint8_t {
    MouseMove,
    ButtonDown,
    ButtonUp,
    Wheel,
    KeyDown,
    KeyUp,
    Text,
    Quit,
    FocusLost,
    FocusGained
  };
  Kind kind = Kind::MouseMove;
  Point position;
  MouseButton button = MouseButton::Left;
  int wheel = 0;     // notches, positive away from the user
  uint32_t key = 0;  // virtual key
  bool repeat = false;
  std::string text;   // Windows-1252 characters
  uint32_t time = 0;  // the clock when it happened
};

class VideoBackend {
 public:
  virtual ~VideoBackend() = default;
  virtual const char* Name() const = 0;
  // Modes as the output lists them (one entry per refresh rate).
  virtual std::vector<DisplayMode> EnumerateModes() = 0;
  virtual DisplayMode DesktopMode() = 0;
  // Opens or resizes the output for `mode`; false when it cannot.
  virtual bool SetMode(const DisplayMode& mode, bool fullScreen) = 0;
  // Gives the screen back to the desktop (leaves full screen).
  virtual void RestoreDesktop() = 0;
  // Shows `frame`; only `dirty` changed since the last call.
  virtual void Present(const PixelView& frame, std::span<const Rect> dirty) = 0;
  virtual void PollEvents(std::vector<InputEvent>& out) = 0;
  virtual void ShowPointer(bool show) = 0;
  virtual void SetPointerShape(PointerShape shape) = 0;
  virtual void WarpPointer(Point framePoint) = 0;
  // While a window holds the mouse capture, the pointer is followed outside the output too.
  virtual void CapturePointer(bool capture) = 0;
  // The output's caption, UTF-8.
  virtual void SetTitle(const std::string& utf8) = 0;
  // Milliseconds to sleep until the next vertical blank, from the clock.
  virtual uint32_t WaitVerticalBlank() = 0;
  // 1 when the output is a real device that draws for us, 0 otherwise.
  virtual bool HasHardware() const = 0;
};

// Milliseconds from `nowMs` to the start of the next blank at `refreshHz`.
uint32_t MsToNextBlank(uint32_t nowMs, int refreshHz);

// Where a frame goes in an output of another size: scaled by a whole number
// when it fits once, else shrunk keeping its proportions; centred.
Rect FitFrameToOutput(Size frame, Size output);

// Null (and a logged reason) when SDL video cannot start.
std::unique_ptr<VideoBackend> CreateSdlVideo();

}  // namespace platform
