#pragma once
// The screen side of the movie player: the display's pixel format, the
// display mode a movie's size asks for, and a display of its own (a top-most
// window over the screen, in that mode) for programs that have no window to
// give. What a host gives is only used: never moved back, changed or
// released by the display.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/video/Geometry.h"
#include "platform/window/Window.h"
#include "platform/window/WindowSystem.h"

namespace movie {

inline constexpr int kMovieDisplayFailed = -23;
inline constexpr int kMovieNoDisplay = -33;

struct MoviePixelFormat {
  struct Channel {
    int shift = 0;
    int width = 0;
    uint32_t mask = 0;
  };
  int bits = 0;  // the sum of the channels' widths (8 when paletted)
  int bytes = 0;
  Channel red, green, blue, alpha;
  bool paletted = false;
};

// A surface's format: `indexedBits` 0 for RGB masks, else the index depth
// (only 8 is accepted). False for formats the player cannot describe.
bool Movie_DescribePixelFormat(int indexedBits, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha,
                               MoviePixelFormat* out);

// The display mode for a movie of width x height and where its picture goes.
struct MovieDisplayPlacement {
  platform::Size display;
  platform::Point at;
};
MovieDisplayPlacement Movie_DisplayFor(int width, int height);

class CMovieDisplay {
 public:
  CMovieDisplay();
  ~CMovieDisplay();
  CMovieDisplay(const CMovieDisplay&) = delete;
  CMovieDisplay& operator=(const CMovieDisplay&) = delete;

  void Reset();
  void SetSize(int width, int height, int bits);
  // The screen: the given window system or the current one (-23 without).
  int SetDisplay(platform::WindowSystem* system);
  // The host's window, or a top-most one of its own over the screen (-24
  // when it cannot be made); -30 without size. The window is sized to the
  // picture: at the host window's place (left and top on a multiple of 4),
  // or centred on the screen.
  int CreateDisplayWindow(platform::Window* host);
  // The host has set the screen up: the display mode is left as it is.
  void SetCooperativeLevelDone(bool done) { hostLevel_ = done; }
  int CreateWindowedSurfaces();
  int CreateFullScreenSurfaces();
  // Copies the picture (rows `pitch` pixels apart) to the destination; -6 without one.
  int Present(const uint16_t* picture, int pitch);
  int Flip();
  int WaitVerticalBlank();
  // 15 or 16 from the pixel format, else 0.
  int PixelBits() const;
  void Redraw();
  // Gives back what this object made or changed; what the host gave stays.
  int ReleaseSurfaces();

  // Esc or a close of its own window asks this to stop the movie.
  void SetStopHandler(std::function<void()> stop) { stop_ = std::move(stop); }
  platform::Window* Window() const { return window_; }
  bool OwnsWindow() const { return own_ != nullptr; }
  bool ModeSetHere() const { return modeSet_; }
  platform::Point Destination() const { return at_; }
  platform::Size DisplaySize() const { return display_; }
  const MoviePixelFormat& Format() const { return format_; }

 private:
  class OwnWindow;
  int DescribeScreen();

  platform::WindowSystem* system_ = nullptr;
  platform::Window* window_ = nullptr;
  std::unique_ptr<OwnWindow> own_;
  std::function<void()> stop_;
  int width_ = 0, height_ = 0, bits_ = 0;
  bool sized_ = false;
  bool hostLevel_ = false;
  bool surfaces_ = false;
  bool modeSet_ = false;
  platform::DisplayMode keptMode_;
  platform::Size display_;
  platform::Point at_;
  MoviePixelFormat format_;
};

}  // namespace movie
