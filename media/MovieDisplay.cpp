// The movie's display over the platform's window system.
#include "media/MovieDisplay.h"

#include <bit>

#include "media/MovieFile.h"
#include "platform/window/Keys.h"

namespace movie {

namespace {

// Splits a mask into shift and width: 0x07E0 gives shift 5 and width 6. The width counts the ones
// from the lowest set bit, so the mask must be one unbroken run.
MoviePixelFormat::Channel ChannelOf(uint32_t mask) {
  MoviePixelFormat::Channel c;
  c.mask = mask;
  // An absent channel, such as no alpha, keeps its defaults. Going on would shift by 32, which is
  // undefined for a 32-bit value.
  if (mask == 0) return c;
  c.shift = std::countr_zero(mask);
  c.width = std::countr_one(mask >> c.shift);
  return c;
}

}  // namespace

// Fills `out` only on success. A nonzero `indexedBits` selects a paletted format, for which the
// masks are ignored and only 8 is accepted; otherwise red, green and blue must all be present,
// while alpha may be zero.
bool Movie_DescribePixelFormat(int indexedBits, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha,
                               MoviePixelFormat* out) {
  if (!out) return false;
  MoviePixelFormat f;
  if (indexedBits != 0) {
    if (indexedBits != 8) return false;
    f.bits = 8;
    f.bytes = 1;
    f.paletted = true;
    *out = f;
    return true;
  }
  if (red == 0 || green == 0 || blue == 0) return false;
  f.red = ChannelOf(red);
  f.green = ChannelOf(green);
  f.blue = ChannelOf(blue);
  f.alpha = ChannelOf(alpha);
  // Depth is the sum of the channel widths: 5 + 6 + 5 gives 16 bits and 5 + 5 + 5 gives 15, both
  // stored in 2 bytes.
  f.bits = f.red.width + f.green.width + f.blue.width + f.alpha.width;
  f.bytes = f.bits <= 8 ? 1 : f.bits <= 16 ? 2 : f.bits <= 24 ? 3 : 4;
  *out = f;
  return true;
}

// The width picks the mode; the height only chooses between the two variants at 320 and 640. A 640
// x 360 picture gets 640 x 400 and is placed at (0, 20).
MovieDisplayPlacement Movie_DisplayFor(int width, int height) {
  platform::Size d;
  if (width <= 320)
    d = {320, height <= 200 ? 200 : 240};
  else if (width <= 400)
    d = {400, 300};
  else if (width <= 512)
    d = {512, 384};
  else if (width <= 640)
    d = {640, height <= 400 ? 400 : 480};
  else if (width <= 800)
    d = {800, 600};
  else
    d = {1024, 768};
  return {d, {(d.width - width) / 2, (d.height - height) / 2}};
}

// The display's own window: black, above the others; Esc or a close stops
// the movie (its end takes the window down).
class CMovieDisplay::OwnWindow final : public platform::Window {
 public:
  explicit OwnWindow(CMovieDisplay& display) : display_(display) {}
  platform::LResult OnMessage(uint32_t message, platform::WParam wParam, platform::LParam lParam) override {
    switch (message) {
      case platform::msg::kKeyDown:
        if (wParam != platform::vk::kEscape) break;
        [[fallthrough]];
      case platform::msg::kClose:
        // Only asks for the stop. The window is not destroyed here, inside its own message
        // handler, but later in ReleaseSurfaces.
        if (display_.stop_) display_.stop_();
        return 0;
      case platform::msg::kEraseBackground:
        GetCanvas().FillPixel(ClientRect(), 0);
        return 1;
      default:
        break;
    }
    return DefaultProc(message, wParam, lParam);
  }

 private:
  CMovieDisplay& display_;
};

CMovieDisplay::CMovieDisplay() = default;

CMovieDisplay::~CMovieDisplay() { ReleaseSurfaces(); }

void CMovieDisplay::Reset() {
  // Must come first: restoring the display mode and the pointer needs system_, which is cleared
  // next.
  ReleaseSurfaces();
  system_ = nullptr;
  stop_ = nullptr;
  width_ = height_ = bits_ = 0;
  sized_ = hostLevel_ = false;
  display_ = {};
  at_ = {};
  format_ = {};
}

void CMovieDisplay::SetSize(int width, int height, int bits) {
  width_ = width;
  height_ = height;
  bits_ = bits;
  // Without a positive width and height CreateDisplayWindow refuses to run.
  sized_ = width > 0 && height > 0;
}

int CMovieDisplay::SetDisplay(platform::WindowSystem* system) {
  system_ = system ? system : platform::WindowSystem::Current();
  return system_ ? kMovieOk : kMovieDisplayFailed;
}

// Needs SetSize first; the window system is looked up here if SetDisplay was not called. A host
// window is borrowed, otherwise an own window is created and later destroyed by ReleaseSurfaces.
int CMovieDisplay::CreateDisplayWindow(platform::Window* host) {
  if (!sized_) return kMovieNoDisplaySize;
  if (!system_ && SetDisplay(nullptr) != kMovieOk) return kMovieNoWindow;
  const platform::Size screen = system_->ScreenSize();
  platform::Point at{(screen.width - width_) / 2, (screen.height - height_) / 2};
  if (host) {
    window_ = host;
    const platform::Rect r = host->WindowRect();
    // Rounds the host's corner down to a multiple of 4: 103 becomes 100, and -5 becomes -8.
    at = {r.left & ~3, r.top & ~3};
  } else {
    own_ = std::make_unique<OwnWindow>(*this);
    if (!own_->Create(nullptr, platform::RectAt(at, {width_, height_}),
                      platform::ws::kPopup | platform::ws::kVisible | platform::ws::kTopMost, "movie")) {
      own_.reset();
      return kMovieNoWindow;
    }
    window_ = own_.get();
    // The picture needs no pointer over it.
    system_->ShowPointer(false);
  }
  // A host window is resized to the picture too, not just an own one.
  window_->Move(platform::RectAt(at, {width_, height_}));
  window_->Show(true);
  window_->BringToTop();
  if (own_) own_->SetFocus();
  // The position is relative to the window, which now has the picture's size; full screen sets
  // another one later.
  at_ = {0, 0};
  return kMovieOk;
}

// Reads the screen's format as it is now, so full screen calls it after the mode change.
int CMovieDisplay::DescribeScreen() {
  const bool is555 = system_->ScreenFormat() == platform::PixelFormat::Rgb555;
  const bool ok = is555 ? Movie_DescribePixelFormat(0, 0x7C00, 0x03E0, 0x001F, 0, &format_)
                        : Movie_DescribePixelFormat(0, 0xF800, 0x07E0, 0x001F, 0, &format_);
  return ok ? kMovieOk : kMovieDisplayFailed;
}

int CMovieDisplay::CreateWindowedSurfaces() {
  if (!system_) return kMovieNoDisplay;
  if (!window_) return kMovieNoWindow;
  display_ = system_->ScreenSize();
  window_->GetCanvas().FillPixel(window_->ClientRect(), 0);
  surfaces_ = true;
  return DescribeScreen();
}

int CMovieDisplay::CreateFullScreenSurfaces() {
  if (!system_) return kMovieNoDisplay;
  if (!window_) return kMovieNoWindow;
  MovieDisplayPlacement place = Movie_DisplayFor(width_, height_);
  if (!hostLevel_) {
    // Kept before any change, so ReleaseSurfaces can return to it.
    keptMode_ = system_->CurrentMode();
    // A movie set to 15 bits asks for a 555 mode even when the screen is not in one.
    const bool is555 = system_->ScreenFormat() == platform::PixelFormat::Rgb555 || bits_ == 15;
    auto mode = [&](platform::Size s) {
      return is555 ? platform::Mode555(s.width, s.height) : platform::Mode565(s.width, s.height);
    };
    if (!system_->SetDisplayMode(mode(place.display), true)) {
      // A card that refuses the mode still has 640 x 480: the picture at its corner.
      if (width_ == 640 || !system_->SetDisplayMode(mode({640, 480}), true)) return kMovieDisplayFailed;
      place = {{640, 480}, {0, 0}};
    }
    // Set only once a mode change has succeeded; ReleaseSurfaces restores the mode on this flag
    // alone.
    modeSet_ = true;
  } else {
    // The host's mode stays: the picture is centred in it.
    place.display = system_->ScreenSize();
    place.at = {(place.display.width - width_) / 2, (place.display.height - height_) / 2};
  }
  display_ = place.display;
  at_ = place.at;
  if (own_) {
    // The own window grows to cover the whole screen, so the black fill below also blanks the
    // borders around the picture.
    own_->Move({0, 0, display_.width, display_.height});
    own_->BringToTop();
  }
  window_->GetCanvas().FillPixel(window_->ClientRect(), 0);
  surfaces_ = true;
  return DescribeScreen();
}

int CMovieDisplay::Present(const uint16_t* picture, int pitch) {
  if (!picture || !window_ || !surfaces_) return kMovieNoArgument;
  platform::PixelView view;
  // The view's pointer is not const, but here the view serves only as the source of the copy.
  view.pixels = const_cast<uint16_t*>(picture);
  view.width = width_;
  view.height = height_;
  view.pitch = pitch;
  // Pixels are not converted here: the picture must already be in the layout PixelBits reports,
  // and anything but 15 is taken as 565.
  view.format = PixelBits() == 15 ? platform::PixelFormat::Rgb555 : platform::PixelFormat::Rgb565;
  window_->GetCanvas().CopyFrom(at_, view, view.Bounds());
  return kMovieOk;
}

int CMovieDisplay::Flip() {
  if (!system_) return kMovieDisplayFailed;
  system_->Present();
  return kMovieOk;
}

int CMovieDisplay::WaitVerticalBlank() {
  if (!system_) return kMovieDisplayFailed;
  system_->WaitVerticalBlank();
  return kMovieOk;
}

// Gives 15 or 16 once surfaces exist, and 0 for no surfaces, a palette or another depth.
int CMovieDisplay::PixelBits() const {
  if (!surfaces_ || format_.paletted) return 0;
  if (format_.bits == 16 || format_.bits == 15) return format_.bits;
  return 0;
}

void CMovieDisplay::Redraw() {
  if (window_) window_->Invalidate(nullptr, true);
}

// A failed mode change is reported but does not stop the rest of the release. A host window is
// only forgotten, never destroyed. The flags are cleared at the end, so a second call, such as the
// destructor's after Reset, does nothing more.
int CMovieDisplay::ReleaseSurfaces() {
  int result = kMovieOk;
  if (modeSet_ && system_ && !system_->SetDisplayMode(keptMode_, false)) result = kMovieDisplayFailed;
  if (own_) {
    own_->Destroy();
    own_.reset();
    if (system_) system_->ShowPointer(true);
  }
  window_ = nullptr;
  modeSet_ = false;
  surfaces_ = false;
  return result;
}

}  // namespace movie
