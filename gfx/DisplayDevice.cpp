#include "gfx/DisplayDevice.h"

#include <cstdio>
#include <cstring>

#include "platform/Log.h"
#include "platform/video/Blit.h"
#include "platform/window/WindowSystem.h"

CDisplayDevice* g_pDisplayDevice = nullptr;
int g_nPresentationMode = 0;

using platform::DisplayMode;
using platform::PixelFormat;
using platform::PixelView;
using platform::WindowSystem;

namespace {

constexpr DisplayMode kCleared{0, 0, 0, 0, 0, 0, 0};

int DepthOfMasks(uint32_t r, uint32_t g, uint32_t b) {
  if (r == 0xF800 && g == 0x07E0 && b == 0x001F) return 16;
  if (r == 0x7C00 && g == 0x03E0 && b == 0x001F) return 15;
  return 0;
}

}  // namespace

// --- Surfaces

CDisplaySurface::~CDisplaySurface() = default;

int32_t CDisplaySurface::Lock(PixelView& out) {
  out = {};
  if (locked_) return DDERR_SURFACEBUSY;
  if (kind_ == Kind::Primary) {
    WindowSystem* ws = WindowSystem::Current();
    if (!ws || IsLost()) return DDERR_SURFACELOST;
    frameLock_ = std::make_unique<platform::FrameAccess>(ws->GetCompositor());
    out = frameLock_->View();
  } else if (own_) {
    out = own_->View();
  } else if (external_) {
    out = PixelView{external_, desc_.width, desc_.height, desc_.width, format_};
  }
  if (out.IsEmpty()) {
    frameLock_.reset();
    return DDERR_SURFACELOST;
  }
  locked_ = true;
  return DD_OK;
}

int32_t CDisplaySurface::Unlock() {
  if (!locked_) return DDERR_NOTLOCKED;
  if (frameLock_) {
    frameLock_->MarkChanged({0, 0, desc_.width, desc_.height});
    frameLock_.reset();
  }
  locked_ = false;
  return DD_OK;
}

int32_t CDisplaySurface::Flip() {
  if (kind_ != Kind::Primary || !back_ || !back_->own_) return DDERR_NOFLIPHW;
  WindowSystem* ws = WindowSystem::Current();
  if (!ws || IsLost()) return DDERR_SURFACELOST;
  {
    platform::FrameAccess frame = ws->LockFrame();
    platform::CopyPixels(frame.View(), {0, 0}, back_->own_->View(), back_->own_->View().Bounds());
    frame.MarkChanged({0, 0, desc_.width, desc_.height});
  }
  if (ws->IsMainThread()) ws->Present();
  return DD_OK;
}

bool CDisplaySurface::IsLost() const {
  if (kind_ != Kind::Primary) return false;
  WindowSystem* ws = WindowSystem::Current();
  if (!ws) return true;
  platform::Size s = ws->ScreenSize();
  return s.width != desc_.width || s.height != desc_.height;
}

int32_t CDisplaySurface::Restore() { return IsLost() ? DDERR_SURFACELOST : DD_OK; }

// --- Device

CDisplayDevice::CDisplayDevice() {
  unavailable_ = 0;
  Create();
}

CDisplayDevice::~CDisplayDevice() {
  Release();
  if (g_pDisplayDevice == this) g_pDisplayDevice = nullptr;
}

WindowSystem* CDisplayDevice::System() const { return created_ ? WindowSystem::Current() : nullptr; }

void CDisplayDevice::Create() {
  modeCount_ = 0;
  currentMode_ = 0;
  for (auto& m : modes_) m = kCleared;
  desktop_ = kCleared;
  if (created_) Release();
  WindowSystem* ws = WindowSystem::Current();
  if (!ws) {
    lastResult_ = DDERR_NODIRECTDRAWHW;
    unavailable_ = 1;
    return;
  }
  created_ = true;
  lastResult_ = DD_OK;
  desktop_ = ws->DesktopMode();
  for (const DisplayMode& m : ws->EnumerateModes()) {
    if (m.bitsPerPixel != 16 || modeCount_ >= kMaxModes) continue;
    bool seen = false;
    // Refresh rates of one size and pixel layout collapse into one entry.
    for (int i = 0; i < modeCount_ && !seen; ++i)
      seen = modes_[i].width == m.width && modes_[i].height == m.height && modes_[i].bitsPerPixel == m.bitsPerPixel &&
             modes_[i].greenMask == m.greenMask;
    if (!seen) modes_[modeCount_++] = m;
  }
  window_ = nullptr;
  primary_.reset();
  spare_.reset();
  backBuffer_ = nullptr;
  modeSet_ = 0;
}

void CDisplayDevice::ReleaseSurfaces() {
  spare_.reset();
  backBuffer_ = nullptr;
  primary_.reset();
}

void CDisplayDevice::Release() {
  ReleaseSurfaces();
  created_ = false;
}

int CDisplayDevice::FindMode(int width, int height) const {
  for (int i = 0; i < kMaxModes; ++i)
    if (modes_[i].width == width && modes_[i].height == height) return i;
  return -1;
}

int32_t CDisplayDevice::SetCooperativeLevel(platform::Window* window, bool exclusive) {
  if (!System()) return lastResult_ = DDERR_GENERIC;
  if (exclusive) {
    // Exclusive full screen needs a live top-level window; otherwise the normal level.
    if (window && window->IsCreated() && !window->Parent()) {
      exclusive_ = true;
      window_ = window;
      return lastResult_ = DD_OK;
    }
    exclusive_ = false;
    return lastResult_ = DD_OK;
  }
  exclusive_ = false;
  window_ = window;
  return lastResult_ = DD_OK;
}

int32_t CDisplayDevice::SetMode(int index, bool flipChain) {
  if (index >= kMaxModes) return -1;
  WindowSystem* ws = System();
  if (!ws) return lastResult_ = DDERR_GENERIC;
  const DisplayMode mode = index < 0 ? desktop_ : modes_[index];
  if (mode.width <= 0 || mode.height <= 0 || !ws->SetDisplayMode(mode, exclusive_))
    return lastResult_ = DDERR_INVALIDMODE;
  lastResult_ = DD_OK;
  hardware_ = ws->Backend().HasHardware() ? 1 : 0;
  currentMode_ = index;
  if (!window_) return lastResult_ = -1;
  ReleaseSurfaces();
  depth_ = 0;
  modeSet_ = 0;
  auto primary = std::unique_ptr<CDisplaySurface>(new CDisplaySurface);
  primary->kind_ = CDisplaySurface::Kind::Primary;
  primary->desc_ = {mode.width, mode.height, mode.redMask, mode.greenMask, mode.blueMask};
  primary->format_ = ws->ScreenFormat();
  if (flipChain) {
    auto back = std::unique_ptr<CDisplaySurface>(new CDisplaySurface);
    back->kind_ = CDisplaySurface::Kind::BackBuffer;
    back->desc_ = primary->desc_;
    back->format_ = primary->format_;
    back->own_ = platform::Bitmap16::Create(mode.width, mode.height, primary->format_);
    if (!back->own_) {
      // Nothing may draw into a back buffer that does not exist: the mode stays unset.
      platform::LogError("display device: the back buffer cannot be made");
      return lastResult_ = DDERR_OUTOFMEMORY;
    }
    backBuffer_ = back.get();
    primary->back_ = std::move(back);
  }
  primary_ = std::move(primary);
  depth_ = DepthOfMasks(mode.redMask, mode.greenMask, mode.blueMask);
  modeSet_ = 1;
  return lastResult_;
}

int CDisplayDevice::GetPixelFormat(int& depth, int& hardware) const {
  if (!primary_) return -1;
  depth = depth_;
  hardware = hardware_;
  return 1;
}

void CDisplayDevice::RestoreDesktop() {
  SetCooperativeLevel(window_, false);
  SetMode(-1, false);
  if (WindowSystem* ws = System()) ws->RestoreDesktop();
}

void CDisplayDevice::WaitVerticalBlank() {
  if (WindowSystem* ws = System()) ws->WaitVerticalBlank();
}

void CDisplayDevice::WaitVerticalBlankEvent() { WaitVerticalBlank(); }

void CDisplayDevice::FlipToGdi() {
  // The windows are always composed on the screen: nothing to flip back.
  lastResult_ = System() ? DD_OK : DDERR_GENERIC;
}

int CDisplayDevice::ClassifyError() const {
  switch (lastResult_) {
    case DDERR_ALREADYINITIALIZED:
      return 1;
    case DDERR_CANNOTATTACHSURFACE:
      return 2;
    case DDERR_CANNOTDETACHSURFACE:
      return 3;
    default:
      return 0;
  }
}

std::unique_ptr<CDisplaySurface> CDisplayDevice::CreateOffscreenSurface(int width, int height, uint16_t* memory) {
  WindowSystem* ws = System();
  if (!ws || width <= 0 || height <= 0) {
    lastResult_ = DDERR_INVALIDPARAMS;
    return nullptr;
  }
  auto surface = std::unique_ptr<CDisplaySurface>(new CDisplaySurface);
  surface->kind_ = CDisplaySurface::Kind::Offscreen;
  surface->format_ = ws->ScreenFormat();
  const bool is565 = surface->format_ == PixelFormat::Rgb565;
  surface->desc_ = {width, height, is565 ? 0xF800u : 0x7C00u, is565 ? 0x07E0u : 0x03E0u, 0x001Fu};
  if (memory) {
    surface->external_ = memory;
  } else {
    surface->own_ = platform::Bitmap16::Create(width, height, surface->format_);
    if (!surface->own_) {
      lastResult_ = DDERR_OUTOFMEMORY;
      return nullptr;
    }
  }
  lastResult_ = DD_OK;
  return surface;
}

void CDisplayDevice::GetErrorText(char* buffer, size_t size) const {
  if (!buffer || size == 0) return;
  struct Entry {
    int32_t code;
    const char* text;
  };
  static constexpr Entry kTexts[] = {
      {DDERR_GENERIC, "DDERR_GENERIC: there is no screen to draw on"},
      {DDERR_ALREADYINITIALIZED, "DDERR_ALREADYINITIALIZED: the object is already initialised"},
      {DDERR_CANNOTATTACHSURFACE, "DDERR_CANNOTATTACHSURFACE: the surface cannot be attached"},
      {DDERR_CANNOTDETACHSURFACE, "DDERR_CANNOTDETACHSURFACE: the surface cannot be detached"},
      {DDERR_INVALIDMODE, "DDERR_INVALIDMODE: the display mode is not supported"},
      {DDERR_INVALIDPARAMS, "DDERR_INVALIDPARAMS: a parameter is wrong"},
      {DDERR_OUTOFMEMORY, "DDERR_OUTOFMEMORY: not enough memory for the surface"},
      {DDERR_NOEXCLUSIVEMODE, "DDERR_NOEXCLUSIVEMODE: exclusive mode is needed"},
      {DDERR_SURFACELOST, "DDERR_SURFACELOST: the surface's memory is gone; restore it"},
      {DDERR_SURFACEBUSY, "DDERR_SURFACEBUSY: the surface is locked"},
      {DDERR_NOTLOCKED, "DDERR_NOTLOCKED: the surface was not locked"},
      {DDERR_NOFLIPHW, "DDERR_NOFLIPHW: the surface has no back buffer to flip"},
      {DDERR_NODIRECTDRAWHW, "DDERR_NODIRECTDRAWHW: no display is available"},
      {DDERR_NOCOOPERATIVELEVELSET, "DDERR_NOCOOPERATIVELEVELSET: no cooperative level was set"},
      {DDERR_UNSUPPORTED, "DDERR_UNSUPPORTED: the operation is not supported"},
      {DDERR_CANTLOCKSURFACE, "DDERR_CANTLOCKSURFACE: the surface cannot be locked"},
      {DDERR_CLIPPERISUSINGHWND, "DDERR_CLIPPERISUSINGHWND: the clipper follows a window; no clip list can be set"},
      {DDERR_COLORKEYNOTSET, "DDERR_COLORKEYNOTSET: no colour key is set"},
      {DDERR_CURRENTLYNOTAVAIL, "DDERR_CURRENTLYNOTAVAIL: the operation is not available now"},
      {DDERR_DIRECTDRAWALREADYCREATED, "DDERR_DIRECTDRAWALREADYCREATED: the device object already exists"},
      {DDERR_EXCEPTION, "DDERR_EXCEPTION: an exception was raised during the operation"},
      {DDERR_EXCLUSIVEMODEALREADYSET, "DDERR_EXCLUSIVEMODEALREADYSET: another program holds the exclusive mode"},
      {DDERR_HEIGHTALIGN, "DDERR_HEIGHTALIGN: the height is not aligned as the display needs"},
      {DDERR_INCOMPATIBLEPRIMARY, "DDERR_INCOMPATIBLEPRIMARY: the primary surface does not match the request"},
      {DDERR_INVALIDCAPS, "DDERR_INVALIDCAPS: the capabilities asked for are not valid"},
      {DDERR_INVALIDCLIPLIST, "DDERR_INVALIDCLIPLIST: the clip list is not valid"},
      {DDERR_INVALIDOBJECT, "DDERR_INVALIDOBJECT: the object is not valid"},
      {DDERR_INVALIDPIXELFORMAT, "DDERR_INVALIDPIXELFORMAT: the pixel format is not valid"},
      {DDERR_INVALIDRECT, "DDERR_INVALIDRECT: the rectangle is not valid"},
      {DDERR_LOCKEDSURFACES, "DDERR_LOCKEDSURFACES: surfaces are locked"},
      {DDERR_NOBLTHW, "DDERR_NOBLTHW: no hardware copy is available"},
      {DDERR_NOCLIPLIST, "DDERR_NOCLIPLIST: there is no clip list"},
      {DDERR_NOCOLORKEY, "DDERR_NOCOLORKEY: the surface has no colour key"},
      {DDERR_NODC, "DDERR_NODC: no drawing context was made for the surface"},
      {DDERR_NOEMULATION, "DDERR_NOEMULATION: the software display is not available"},
      {DDERR_NOGDI, "DDERR_NOGDI: no drawing interface is present"},
      {DDERR_NOHWND, "DDERR_NOHWND: no window was set for the device"},
      {DDERR_NOPALETTEATTACHED, "DDERR_NOPALETTEATTACHED: the surface has no palette"},
      {DDERR_NOTFLIPPABLE, "DDERR_NOTFLIPPABLE: the surface cannot be flipped"},
      {DDERR_NOVSYNCHW, "DDERR_NOVSYNCHW: no vertical-blank wait is available"},
      {DDERR_OUTOFVIDEOMEMORY, "DDERR_OUTOFVIDEOMEMORY: not enough display memory for the surface"},
      {DDERR_PRIMARYSURFACEALREADYEXISTS, "DDERR_PRIMARYSURFACEALREADYEXISTS: a primary surface already exists"},
      {DDERR_UNSUPPORTEDFORMAT, "DDERR_UNSUPPORTEDFORMAT: the pixel format is not supported"},
      {DDERR_WASSTILLDRAWING, "DDERR_WASSTILLDRAWING: the previous operation is still running"},
  };
  const char* text = "Unknown DIRECTDRAW Error";
  if (lastResult_ == DD_OK) text = "No error";
  for (const Entry& e : kTexts)
    if (e.code == lastResult_) text = e.text;
  std::snprintf(buffer, size, "%s", text);
}
