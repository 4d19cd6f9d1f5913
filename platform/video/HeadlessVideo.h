#pragma once
// A screen without a device: keeps the presented frame in memory, takes
// scripted mouse and keyboard input and never waits.

#include <atomic>
#include <deque>
#include <mutex>

#include "platform/video/VideoBackend.h"

namespace platform {

class HeadlessVideo final : public VideoBackend {
 public:
  // The default lists the three 16-bit 5-6-5 modes (60 and 75 Hz) and their
  // 32-bit twins; the desktop is 1024 x 768 x 16.
  HeadlessVideo();
  HeadlessVideo(std::vector<DisplayMode> modes, DisplayMode desktop);

  const char* Name() const override { return "headless"; }
  std::vector<DisplayMode> EnumerateModes() override { return modes_; }
  DisplayMode DesktopMode() override { return desktop_; }
  bool SetMode(const DisplayMode& mode, bool fullScreen) override;
  void RestoreDesktop() override { fullScreen_ = false; }
  void Present(const PixelView& frame, std::span<const Rect> dirty) override;
  void PollEvents(std::vector<InputEvent>& out) override;
  void ShowPointer(bool show) override { pointerShown_ = show; }
  void SetPointerShape(PointerShape shape) override {
    pointerShape_ = shape;
    shapes_.push_back(shape);
  }
  void WarpPointer(Point p) override { MoveMouse(p); }
  void CapturePointer(bool capture) override { pointerCaptured_ = capture; }
  void SetTitle(const std::string& utf8) override { title_ = utf8; }
  const std::string& Title() const { return title_; }
  uint32_t WaitVerticalBlank() override;
  bool HasHardware() const override { return false; }

  // Scripted input, delivered at the next poll in the order given.
  void MoveMouse(Point p);
  void Button(MouseButton b, bool down, Point p);
  void Click(Point p, MouseButton b = MouseButton::Left);
  void Key(uint32_t vk, bool down, bool repeat = false);
  void PressKey(uint32_t vk);
  // Text typed without a key press (as an input method gives it).
  void Type(const std::string& cp1252);
  // A key press that types `cp1252`, then its release.
  void TypeKey(uint32_t vk, const std::string& cp1252);
  void Wheel(Point p, int notches);
  void Quit();

  // What the output shows, and what the last presents touched.
  const Bitmap16* Framebuffer() const { return framebuffer_.get(); }
  const DisplayMode& CurrentMode() const { return mode_; }
  bool IsFullScreen() const { return fullScreen_; }
  bool PointerShown() const { return pointerShown_; }
  bool PointerCaptured() const { return pointerCaptured_; }
  PointerShape CurrentPointerShape() const { return pointerShape_; }
  // Every shape set, in order, so a test sees a wait that has ended.
  const std::vector<PointerShape>& PointerShapes() const { return shapes_; }
  void ClearPointerShapes() { shapes_.clear(); }
  int PresentCount() const { return presents_; }
  const std::vector<Rect>& LastPresentRects() const { return lastRects_; }
  int VerticalBlankWaits() const { return blankWaits_.load(); }
  // Modes that SetMode refuses (to test failures).
  void RefuseModes(bool refuse) { refuse_ = refuse; }

 private:
  void Push(InputEvent e);
  std::vector<DisplayMode> modes_;
  DisplayMode desktop_;
  DisplayMode mode_;
  bool fullScreen_ = false;
  bool pointerShown_ = true;
  bool pointerCaptured_ = false;
  PointerShape pointerShape_ = PointerShape::Arrow;
  std::vector<PointerShape> shapes_;
  std::string title_;
  bool refuse_ = false;
  std::unique_ptr<Bitmap16> framebuffer_;
  std::vector<Rect> lastRects_;
  int presents_ = 0;
  std::atomic<int> blankWaits_ = 0;  // the cursor's timer thread waits too
  std::mutex mutex_;
  std::deque<InputEvent> pending_;
};

}  // namespace platform
