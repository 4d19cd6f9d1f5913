#pragma once
// The display device: the screen's 16-bit modes, the mode switch with a
// primary surface (and a back buffer when a flip chain is asked for), the
// pixel format of the primary, the vertical-blank wait and the way back to
// the desktop. It stands on the platform's window system; every call keeps
// its result in the last result, which callers read.

#include <cstdint>
#include <memory>

#include "platform/video/Bitmap16.h"
#include "platform/video/VideoBackend.h"
#include "platform/window/Compositor.h"

namespace platform {
class Window;
class WindowSystem;
}  // namespace platform

// Result codes of the device (0 = success).
constexpr int32_t DD_OK = 0;
constexpr int32_t DDERR_GENERIC = static_cast<int32_t>(0x88760001u);
constexpr int32_t DDERR_ALREADYINITIALIZED = static_cast<int32_t>(0x88760002u);
constexpr int32_t DDERR_CANNOTATTACHSURFACE = static_cast<int32_t>(0x88760003u);
constexpr int32_t DDERR_CANNOTDETACHSURFACE = static_cast<int32_t>(0x88760004u);
constexpr int32_t DDERR_INVALIDMODE = static_cast<int32_t>(0x88760005u);
constexpr int32_t DDERR_INVALIDPARAMS = static_cast<int32_t>(0x88760006u);
constexpr int32_t DDERR_OUTOFMEMORY = static_cast<int32_t>(0x88760007u);
constexpr int32_t DDERR_NOEXCLUSIVEMODE = static_cast<int32_t>(0x88760008u);
constexpr int32_t DDERR_SURFACELOST = static_cast<int32_t>(0x88760009u);
constexpr int32_t DDERR_SURFACEBUSY = static_cast<int32_t>(0x8876000Au);
constexpr int32_t DDERR_NOTLOCKED = static_cast<int32_t>(0x8876000Bu);
constexpr int32_t DDERR_NOFLIPHW = static_cast<int32_t>(0x8876000Cu);
constexpr int32_t DDERR_NODIRECTDRAWHW = static_cast<int32_t>(0x8876000Du);
constexpr int32_t DDERR_NOCOOPERATIVELEVELSET = static_cast<int32_t>(0x8876000Eu);
constexpr int32_t DDERR_UNSUPPORTED = static_cast<int32_t>(0x8876000Fu);
constexpr int32_t DDERR_CANTLOCKSURFACE = static_cast<int32_t>(0x88760010u);
constexpr int32_t DDERR_CLIPPERISUSINGHWND = static_cast<int32_t>(0x88760011u);
constexpr int32_t DDERR_COLORKEYNOTSET = static_cast<int32_t>(0x88760012u);
constexpr int32_t DDERR_CURRENTLYNOTAVAIL = static_cast<int32_t>(0x88760013u);
constexpr int32_t DDERR_DIRECTDRAWALREADYCREATED = static_cast<int32_t>(0x88760014u);
constexpr int32_t DDERR_EXCEPTION = static_cast<int32_t>(0x88760015u);
constexpr int32_t DDERR_EXCLUSIVEMODEALREADYSET = static_cast<int32_t>(0x88760016u);
constexpr int32_t DDERR_HEIGHTALIGN = static_cast<int32_t>(0x88760017u);
constexpr int32_t DDERR_INCOMPATIBLEPRIMARY = static_cast<int32_t>(0x88760018u);
constexpr int32_t DDERR_INVALIDCAPS = static_cast<int32_t>(0x88760019u);
constexpr int32_t DDERR_INVALIDCLIPLIST = static_cast<int32_t>(0x8876001Au);
constexpr int32_t DDERR_INVALIDOBJECT = static_cast<int32_t>(0x8876001Bu);
constexpr int32_t DDERR_INVALIDPIXELFORMAT = static_cast<int32_t>(0x8876001Cu);
constexpr int32_t DDERR_INVALIDRECT = static_cast<int32_t>(0x8876001Du);
constexpr int32_t DDERR_LOCKEDSURFACES = static_cast<int32_t>(0x8876001Eu);
constexpr int32_t DDERR_NOBLTHW = static_cast<int32_t>(0x8876001Fu);
constexpr int32_t DDERR_NOCLIPLIST = static_cast<int32_t>(0x88760020u);
constexpr int32_t DDERR_NOCOLORKEY = static_cast<int32_t>(0x88760021u);
constexpr int32_t DDERR_NODC = static_cast<int32_t>(0x88760022u);
constexpr int32_t DDERR_NOEMULATION = static_cast<int32_t>(0x88760023u);
constexpr int32_t DDERR_NOGDI = static_cast<int32_t>(0x88760024u);
constexpr int32_t DDERR_NOHWND = static_cast<int32_t>(0x88760025u);
constexpr int32_t DDERR_NOPALETTEATTACHED = static_cast<int32_t>(0x88760026u);
constexpr int32_t DDERR_NOTFLIPPABLE = static_cast<int32_t>(0x88760027u);
constexpr int32_t DDERR_NOVSYNCHW = static_cast<int32_t>(0x88760028u);
constexpr int32_t DDERR_OUTOFVIDEOMEMORY = static_cast<int32_t>(0x88760029u);
constexpr int32_t DDERR_PRIMARYSURFACEALREADYEXISTS = static_cast<int32_t>(0x8876002Au);
constexpr int32_t DDERR_UNSUPPORTEDFORMAT = static_cast<int32_t>(0x8876002Bu);
constexpr int32_t DDERR_WASSTILLDRAWING = static_cast<int32_t>(0x8876002Cu);
// The number of result codes GetErrorText names.
constexpr int kDisplayErrorCount = 44;

// A surface of the device: the primary (the screen's composed frame), its
// back buffer, or an off-screen buffer (own memory or the caller's).
class CDisplaySurface {
 public:
  enum class Kind { Primary, BackBuffer, Offscreen };
  struct Desc {
    int width = 0;
    int height = 0;
    uint32_t redMask = 0, greenMask = 0, blueMask = 0;
  };

  ~CDisplaySurface();
  Kind GetKind() const { return kind_; }
  Desc GetSurfaceDesc() const { return desc_; }
  // The pixels until Unlock; the primary is locked against the cursor's thread.
  int32_t Lock(platform::PixelView& out);
  // What was written shows at the next present.
  int32_t Unlock();
  bool IsLocked() const { return locked_; }
  // Primary with a back buffer: shows the back buffer.
  int32_t Flip();
  CDisplaySurface* GetAttachedSurface() const { return back_.get(); }
  // A primary made before the screen changed size is lost until restored.
  bool IsLost() const;
  int32_t Restore();

 private:
  friend class CDisplayDevice;
  CDisplaySurface() = default;
  Kind kind_ = Kind::Offscreen;
  Desc desc_;
  platform::PixelFormat format_ = platform::PixelFormat::Rgb565;
  std::unique_ptr<platform::Bitmap16> own_;
  uint16_t* external_ = nullptr;
  std::unique_ptr<CDisplaySurface> back_;
  std::unique_ptr<platform::FrameAccess> frameLock_;
  bool locked_ = false;
};

class CDisplayDevice {
 public:
  static constexpr int kMaxModes = 60;

  CDisplayDevice();
  ~CDisplayDevice();
  CDisplayDevice(const CDisplayDevice&) = delete;
  CDisplayDevice& operator=(const CDisplayDevice&) = delete;

  void Create();
  void Release();
  void Destroy() { Release(); }
  int FindMode(int width, int height) const;
  int32_t SetCooperativeLevel(platform::Window* window, bool exclusive);
  int32_t SetMode(int index, bool flipChain);
  int GetPixelFormat(int& depth, int& hardware) const;
  void RestoreDesktop();
  void WaitVerticalBlank();
  void WaitVerticalBlankEvent();
  void FlipToGdi();
  int ClassifyError() const;
  std::unique_ptr<CDisplaySurface> CreateOffscreenSurface(int width, int height, uint16_t* memory);
  void GetErrorText(char* buffer, size_t size) const;

  bool IsUnavailable() const { return unavailable_ != 0; }
  int32_t LastResult() const { return lastResult_; }
  // Results of surface calls made by the drawing surfaces are kept here too.
  void SetLastResult(int32_t result) { lastResult_ = result; }
  int ModeCount() const { return modeCount_; }
  int CurrentMode() const { return currentMode_; }
  const platform::DisplayMode& Mode(int index) const { return modes_[index]; }
  const platform::DisplayMode& DesktopMode() const { return desktop_; }
  bool IsModeSet() const { return modeSet_ != 0; }
  CDisplaySurface* Primary() const { return primary_.get(); }
  CDisplaySurface* BackBuffer() const { return backBuffer_; }
  platform::Window* CooperativeWindow() const { return window_; }

 private:
  void ReleaseSurfaces();
  platform::WindowSystem* System() const;

  std::unique_ptr<CDisplaySurface> primary_;
  CDisplaySurface* backBuffer_ = nullptr;  // owned by the primary
  std::unique_ptr<CDisplaySurface> spare_;
  int32_t lastResult_ = DD_OK;
  int unavailable_ = 0;
  platform::Window* window_ = nullptr;
  int depth_ = 0;
  int hardware_ = 0;
  int modeSet_ = 0;
  int modeCount_ = 0;
  int currentMode_ = 0;
  platform::DisplayMode modes_[kMaxModes] = {};
  platform::DisplayMode desktop_ = {};
  bool exclusive_ = false;
  bool created_ = false;
};

// The one device of the game (made by the shell) and the presentation mode
// that map surfaces read: 0 window-system copy, 1 primary lock, 2 device context.
extern CDisplayDevice* g_pDisplayDevice;
extern int g_nPresentationMode;
