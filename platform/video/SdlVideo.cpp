// The SDL output: a window of the mode's size, or the desktop in full screen
// with the frame scaled (by a whole factor when one fits), fed from a
// streaming texture. Keyboard and mouse come from SDL's events.

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/text/Cp1252.h"
#include "platform/video/VideoBackend.h"
#include "platform/window/Keys.h"

namespace platform {

namespace {

// Turns an SDL key code into the virtual key the rest of the program works with. Letters, digits,
// function keys and keypad digits are mapped as runs, the others one by one. Zero means no
// counterpart, and PollEvents drops such keys.
uint32_t VirtualKey(SDL_Keycode k) {
  // SDL names letter keys by their lower-case character, while the result is upper case: 'c' gives
  // 'A' + 2 = 'C'.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<uint32_t>('A' + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<uint32_t>('0' + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return vk::kF1 + static_cast<uint32_t>(k - SDLK_F1);
  // SDL numbers the keypad 1 to 9 in a row with 0 after the 9, so the run starts at 1 and zero has
  // its own case below.
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return vk::kNumpad0 + 1 + static_cast<uint32_t>(k - SDLK_KP_1);
  switch (k) {
    case SDLK_KP_0:
      return vk::kNumpad0;
    case SDLK_BACKSPACE:
      return vk::kBack;
    case SDLK_TAB:
      return vk::kTab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return vk::kReturn;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return vk::kShift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return vk::kControl;
    case SDLK_LALT:
    case SDLK_RALT:
      return vk::kAlt;
    case SDLK_PAUSE:
      return vk::kPause;
    case SDLK_CAPSLOCK:
      return vk::kCapital;
    case SDLK_ESCAPE:
      return vk::kEscape;
    case SDLK_SPACE:
      return vk::kSpace;
    case SDLK_PAGEUP:
      return vk::kPageUp;
    case SDLK_PAGEDOWN:
      return vk::kPageDown;
    case SDLK_END:
      return vk::kEnd;
    case SDLK_HOME:
      return vk::kHome;
    case SDLK_LEFT:
      return vk::kLeft;
    case SDLK_UP:
      return vk::kUp;
    case SDLK_RIGHT:
      return vk::kRight;
    case SDLK_DOWN:
      return vk::kDown;
    case SDLK_INSERT:
      return vk::kInsert;
    case SDLK_DELETE:
      return vk::kDelete;
    case SDLK_KP_MULTIPLY:
      return vk::kMultiply;
    case SDLK_KP_PLUS:
      return vk::kAdd;
    case SDLK_KP_MINUS:
      return vk::kSubtract;
    case SDLK_KP_PERIOD:
      return vk::kDecimal;
    case SDLK_KP_DIVIDE:
      return vk::kDivide;
    case SDLK_NUMLOCKCLEAR:
      return vk::kNumLock;
    case SDLK_SCROLLLOCK:
      return vk::kScroll;
    case SDLK_PLUS:
    case SDLK_EQUALS:
      return vk::kOemPlus;
    case SDLK_MINUS:
      return vk::kOemMinus;
    case SDLK_COMMA:
      return vk::kOemComma;
    case SDLK_PERIOD:
      return vk::kOemPeriod;
    default:
      return 0;
  }
}

// Anything other than right and middle, side buttons included, counts as the left button.
MouseButton ButtonOf(uint8_t b) {
  return b == SDL_BUTTON_RIGHT ? MouseButton::Right : b == SDL_BUTTON_MIDDLE ? MouseButton::Middle : MouseButton::Left;
}

// Owns the SDL window, renderer and frame texture. Start must succeed first; SetMode then opens
// the window and renderer, Present fills the texture, and Show draws it and records in target_
// where it landed. ToFrame and WarpPointer rely on that rectangle to convert between output and
// frame positions, so mouse input follows whatever scaling was last shown.
class SdlVideo final : public VideoBackend {
 public:
  ~SdlVideo() override {
    for (SDL_Cursor* c : cursors_)
      if (c) SDL_FreeCursor(c);
    // Released in reverse order of creation: the texture belongs to the renderer, and the renderer
    // to the window.
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Start() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      LogError(std::string("SDL video cannot start: ") + SDL_GetError());
      return false;
    }
    SDL_DisplayMode dm;
    if (SDL_GetDesktopDisplayMode(0, &dm) == 0 && dm.w > 0 && dm.h > 0) {
      desktop_.width = dm.w;
      desktop_.height = dm.h;
      // SDL reports 0 when the refresh rate is unknown; 60 keeps the modes listed by
      // EnumerateModes usable for timing.
      desktop_.refreshHz = dm.refresh_rate > 0 ? dm.refresh_rate : 60;
      desktop_.bitsPerPixel = static_cast<int>(SDL_BITSPERPIXEL(dm.format));
      uint32_t r, g, b, a;
      int bpp;
      if (SDL_PixelFormatEnumToMasks(dm.format, &bpp, &r, &g, &b, &a)) {
        desktop_.redMask = r, desktop_.greenMask = g, desktop_.blueMask = b;
      }
    } else {
      desktop_ = {1024, 768, 32, 60, 0xFF0000, 0xFF00, 0xFF};
    }
    // Only the presence of the variable counts, so even a value of 0 turns full screen off.
    windowedOnly_ = std::getenv("ORLO_WINDOWED") != nullptr;
    return true;
  }

  const char* Name() const override { return "sdl"; }

  std::vector<DisplayMode> EnumerateModes() override {
    // The frame is scaled by the renderer, so every game mode is available
    // whatever the monitor lists.
    int hz = desktop_.refreshHz;
    return {Mode565(640, 480, hz), Mode565(800, 600, hz), Mode565(1024, 768, hz)};
  }

  DisplayMode DesktopMode() override { return desktop_; }

  // Takes any positive size, listed or not, because the renderer scales the frame. The first call
  // creates the window and renderer; later ones adapt the existing window.
  bool SetMode(const DisplayMode& mode, bool fullScreen) override {
    if (mode.width <= 0 || mode.height <= 0) return false;
    fullScreen = fullScreen && !windowedOnly_;
    if (!window_) {
      // The desktop kind of full screen leaves the monitor's own mode alone and covers it with a
      // window, which is why the frame has to be scaled.
      Uint32 flags = SDL_WINDOW_SHOWN | (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
      window_ =
          SDL_CreateWindow("Orlo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, mode.width, mode.height, flags);
      if (!window_) {
        LogError(std::string("cannot open the game window: ") + SDL_GetError());
        return false;
      }
      renderer_ = SDL_CreateRenderer(window_, -1, 0);
      // When SDL finds no renderer by its own choice, the software one is asked for by name before
      // giving up.
      if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
      if (!renderer_) {
        LogError(std::string("cannot draw into the game window: ") + SDL_GetError());
        // The window is taken down again because window_ decides which branch the next call takes:
        // a window without a renderer would never get one.
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
      }
    } else {
      SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
      // In full screen the window keeps the desktop's size, so the mode's size matters only when
      // windowed.
      if (!fullScreen) SDL_SetWindowSize(window_, mode.width, mode.height);
      // Undoes the minimising done by RestoreDesktop when the game returns to its mode.
      SDL_RestoreWindow(window_);
    }
    // Without a texture the next Present makes a new one and uploads the complete frame, not just
    // its dirty parts.
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    mode_ = mode;
    return true;
  }

  // The monitor's mode was never changed, so leaving full screen and minimising is enough. Window,
  // renderer and texture survive for the next SetMode.
  void RestoreDesktop() override {
    if (!window_) return;
    SDL_SetWindowFullscreen(window_, 0);
    SDL_MinimizeWindow(window_);
  }

  void Present(const PixelView& frame, std::span<const Rect> dirty) override {
    if (!renderer_ || frame.IsEmpty()) return;
    const Uint32 format = frame.format == PixelFormat::Rgb565 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB555;
    bool fresh = false;
    // The texture must match the frame in size and pixel layout, because the rows are uploaded
    // without conversion.
    if (!texture_ || textureW_ != frame.width || textureH_ != frame.height || textureFormat_ != format) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, frame.width, frame.height);
      if (!texture_) {
        LogError(std::string("cannot make the frame texture: ") + SDL_GetError());
        // texture_ is null here, so the next Present tries again.
        return;
      }
      textureW_ = frame.width, textureH_ = frame.height, textureFormat_ = format;
      fresh = true;
    }
    auto upload = [&](const Rect& r) {
      if (r.IsEmpty()) return;
      SDL_Rect sr{r.left, r.top, r.Width(), r.Height()};
      // Row and left give the first pixel of the rectangle, while SDL wants the distance between
      // rows in bytes: a pitch of 640 pixels is 1280.
      SDL_UpdateTexture(texture_, &sr, frame.Row(r.top) + r.left, frame.pitch * 2);
    };
    // A new streaming texture has undefined content, so it needs the whole frame. Otherwise the
    // dirty rectangles are cut to the frame first, which keeps the upload from reading outside its
    // pixels.
    if (fresh)
      upload(frame.Bounds());
    else
      for (const Rect& r : dirty) upload(r.Intersect(frame.Bounds()));
    Show();
  }

  // Puts the texture (the last frame) on the output, scaled to fit.
  void Show() {
    if (!renderer_ || !texture_) return;
    int ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &ww, &wh);
    // Worked out anew on each show because the output size can change between frames; the result
    // is kept for the mouse conversions.
    target_ = FitFrameToOutput({textureW_, textureH_}, {ww, wh});
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // Clearing to black paints the borders that the scaled frame leaves free.
    SDL_RenderClear(renderer_);
    SDL_Rect dst{target_.left, target_.top, target_.Width(), target_.Height()};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
  }

  void PollEvents(std::vector<InputEvent>& out) override {
    SDL_Event ev;
    // Empties SDL's queue. A `break` in the switch leads to the time stamp and the push below,
    // while `continue` drops the event and fetches the next.
    while (SDL_PollEvent(&ev)) {
      InputEvent e;
      switch (ev.type) {
        case SDL_QUIT:
          e.kind = InputEvent::Kind::Quit;
          break;
        case SDL_MOUSEMOTION:
          e.kind = InputEvent::Kind::MouseMove;
          e.position = ToFrame(ev.motion.x, ev.motion.y);
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          e.kind = ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
          e.button = ButtonOf(ev.button.button);
          e.position = ToFrame(ev.button.x, ev.button.y);
          break;
        case SDL_MOUSEWHEEL: {
          e.kind = InputEvent::Kind::Wheel;
          // A flipped wheel reports its steps with the opposite sign, so they are turned back: -1
          // becomes 1.
          e.wheel = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
          int x = 0, y = 0;
          // The position is the pointer's current one, asked for separately and then converted
          // like that of the other mouse events.
          SDL_GetMouseState(&x, &y);
          e.position = ToFrame(x, y);
          break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          e.kind = ev.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
          e.key = VirtualKey(ev.key.keysym.sym);
          e.repeat = ev.key.repeat != 0;
          // Keys without a virtual key are dropped here, but the text they type still arrives
          // through SDL_TEXTINPUT.
          if (e.key == 0) continue;
          break;
        case SDL_TEXTINPUT:
          e.kind = InputEvent::Kind::Text;
          e.text = Utf8ToCp1252(ev.text.text, 0);
          if (e.text.empty()) continue;
          break;
        case SDL_WINDOWEVENT:
          if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            e.kind = InputEvent::Kind::FocusLost;
          else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            e.kind = InputEvent::Kind::FocusGained;
          else
            continue;
          break;
        default:
          continue;
      }
      // Stamped from the program's own clock when polled, not with SDL's event time.
      e.time = TickCount();
      out.push_back(std::move(e));
    }
  }

  void ShowPointer(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

  void SetPointerShape(PointerShape shape) override {
    // System cursors are made on first use and kept until the output ends.
    static constexpr SDL_SystemCursor kSystem[] = {SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_WAIT,
                                                   SDL_SYSTEM_CURSOR_NO};
    // The shape's number indexes both cursors_ and kSystem, so the enumeration and the two arrays
    // must keep the same order and length.
    const size_t i = static_cast<size_t>(shape);
    if (i >= cursors_.size()) return;
    if (!cursors_[i]) cursors_[i] = SDL_CreateSystemCursor(kSystem[i]);
    // If SDL could not make the cursor, the former one stays and the next call tries again.
    if (cursors_[i]) SDL_SetCursor(cursors_[i]);
  }

  void WarpPointer(Point p) override {
    // Before the first Show there is no target area to convert with, so the call does nothing.
    if (!window_ || target_.IsEmpty() || mode_.width <= 0 || mode_.height <= 0) return;
    // The reverse of ToFrame's scaling. A 640 x 480 mode on a 1920 x 1080 output is shown at twice
    // its size from (320, 60), so p.x = 100 becomes 320 + 100 * 1280 / 640 = 520.
    int x = target_.left + p.x * target_.Width() / mode_.width;
    int y = target_.top + p.y * target_.Height() / mode_.height;
    SDL_WarpMouseInWindow(window_, x, y);
  }

  void SetTitle(const std::string& utf8) override {
    title_ = utf8;
    if (window_) SDL_SetWindowTitle(window_, title_.c_str());
  }

  void CapturePointer(bool capture) override { SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE); }

  uint32_t WaitVerticalBlank() override {
    // The blank is computed from the clock and the mode's refresh rate; the display itself is not
    // asked. The caller gets the milliseconds requested from SleepMs.
    uint32_t wait = MsToNextBlank(TickCount(), mode_.refreshHz > 0 ? mode_.refreshHz : 60);
    SleepMs(wait);
    return wait;
  }

  bool HasHardware() const override { return true; }

 private:
  // Converts a window position to a frame pixel in two steps: window points to output points, then
  // out of the target area and back to the frame's own scale.
  Point ToFrame(int x, int y) const {
    // Window points to renderer output points (high-density screens differ).
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    // With a window 960 points wide and an output of 1920, x = 100 becomes 200.
    if (ww > 0 && wh > 0) x = x * ow / ww, y = y * oh / wh;
    // Nothing has been shown yet, so there is no scaling to undo.
    if (target_.IsEmpty()) return {x, y};
    // For a 640-wide frame shown 1280 wide from 320, output x = 520 gives (520 - 320) * 640 / 1280
    // = 100.
    int fx = (x - target_.left) * textureW_ / target_.Width();
    int fy = (y - target_.top) * textureH_ / target_.Height();
    // Positions in the black borders land on the nearest edge pixel: x = 10 in the same setting
    // gives -155 and is raised to 0.
    return {std::clamp(fx, 0, std::max(0, textureW_ - 1)), std::clamp(fy, 0, std::max(0, textureH_ - 1))};
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::array<SDL_Cursor*, 3> cursors_{};  // by PointerShape: arrow, wait, no
  // Size and format of the current texture_; Present compares them with each frame to decide
  // whether to make a new one.
  int textureW_ = 0, textureH_ = 0;
  Uint32 textureFormat_ = 0;
  DisplayMode desktop_;
  DisplayMode mode_;
  // Where Show last drew the frame, in output points; empty until the first Show.
  Rect target_;
  bool windowedOnly_ = false;
  std::string title_ = "Orlo";
};

}  // namespace

// Gives an empty rectangle if any of the four sizes is zero or negative, which also keeps the
// divisions below from dividing by zero.
Rect FitFrameToOutput(Size frame, Size output) {
  const int fw = frame.width, fh = frame.height, ww = output.width, wh = output.height;
  if (fw <= 0 || fh <= 0 || ww <= 0 || wh <= 0) return {};
  // Whole-number scaling when the frame fits at least once, else the largest
  // size that keeps its proportions; centred either way.
  int scale = std::min(ww / fw, wh / fh);
  int w, h;
  if (scale >= 1) {
    // A 640 x 480 frame on 1920 x 1080 fits 3 times across but 2 times down, so it becomes 1280 x
    // 960.
    w = fw * scale, h = fh * scale;
  } else if (static_cast<int64_t>(ww) * fh <= static_cast<int64_t>(wh) * fw) {
    // The width is the tighter side: 1024 x 768 on 1000 x 900 becomes 1000 x 750. The products are
    // taken in 64 bits so that large sizes cannot overflow.
    w = ww, h = static_cast<int>(static_cast<int64_t>(fh) * ww / fw);
  } else {
    // The height is the tighter side: 800 x 600 on 640 x 400 becomes 533 x 400.
    h = wh, w = static_cast<int>(static_cast<int64_t>(fw) * wh / fh);
  }
  // An odd remainder goes to the right or bottom: 640 - 533 = 107 leaves 53 on the left and 54 on
  // the right.
  int x = (ww - w) / 2, y = (wh - h) / 2;
  return {x, y, x + w, y + h};
}

// Null means SDL's video part could not start, with the reason in the log. No window opens until
// SetMode.
std::unique_ptr<VideoBackend> CreateSdlVideo() {
  auto video = std::make_unique<SdlVideo>();
  if (!video->Start()) return nullptr;
  return video;
}

}  // namespace platform
