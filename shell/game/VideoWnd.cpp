// The video window's messages.
#include "shell/game/VideoWnd.h"

#include <algorithm>

#include "media/MoviePlayer.h"
#include "platform/window/Keys.h"
#include "platform/window/WindowSystem.h"

// Shows a movie's pictures as the player's messages arrive and turns user input into a skip. While
// a movie plays, a skip only stops the player; the end notice then closes it and clears the
// playing flag. While a still is held, a skip or the timer clears the holding flag directly. Both
// ways end by posting an empty message to the window.
bool CVideoWnd::Create(platform::Window* owner) {
  return platform::Window::Create(owner, {0, 0, 640, 480},
                                  platform::ws::kPopup | platform::ws::kVisible | platform::ws::kTopMost, kTitle);
}

void CVideoWnd::Skip() {
  // The player's end notice follows a stop, and ends the loop.
  if (playing && player) player->Stop();
  // Clearing the flag first means a timer message that comes later finds nothing to end and posts
  // no second wake-up.
  if (holding) {
    holding = false;
    Wake();
  }
}

void CVideoWnd::Clear() { GetCanvas().FillPixel(ClientRect(), 0); }

void CVideoWnd::ShowPicture(int slot) {
  const uint16_t* pixels = player ? player->Slot(slot) : nullptr;
  if (pixels) {
    // Only the picture's own rows: a shorter movie leaves the rest black.
    const int rows = std::clamp(player->Height(), 0, 480);
    platform::PixelView view;
    view.pixels = const_cast<uint16_t*>(pixels);
    view.width = 640;
    view.height = rows;
    view.pitch = 640;
    platform::WindowCanvas canvas = GetCanvas();
    view.format = canvas.Format();
    canvas.CopyFrom({0, 0}, view, view.Bounds());
    // A movie 360 rows high leaves rows 360 to 479 to be filled here.
    if (rows < 480) canvas.FillPixel({0, rows, 640, 480}, 0);
  }
  // Given back even when the slot had no pixels to show, and only after the copy, since the view
  // points straight into the slot's memory.
  if (player) player->ReleaseSlot(slot);
  if (platform::WindowSystem* ws = platform::WindowSystem::Current()) ws->Present();
}

platform::LResult CVideoWnd::OnMessage(uint32_t message, platform::WParam wParam, platform::LParam lParam) {
  switch (message) {
    case platform::msg::kKeyDown:
      if (wParam != platform::vk::kSpace) break;
      Skip();
      return 0;
    case platform::msg::kLButtonUp:
      Skip();
      return 0;
    case platform::msg::kTimer:
      if (wParam != kHoldTimer) break;
      if (holding) {
        holding = false;
        Wake();
      }
      return 0;
    case platform::msg::kClose:
      // Answered here, so the default handling of a close is not reached.
      return 0;
    case movie::kMovieNotifyMessage:
      switch (int(wParam)) {
        case movie::kNotifyFlip:
          if (platform::WindowSystem* ws = platform::WindowSystem::Current()) ws->Present();
          break;
        case movie::kNotifyClear:
          Clear();
          break;
        case movie::kNotifyPicture:
          ShowPicture(int(lParam));
          break;
        case movie::kNotifyEnded:
          // Workers only post: the player is stopped and closed here.
          if (player) player->Close();
          // Cleared before the wake-up is posted, so whoever handles that message already sees the
          // video as over.
          playing = false;
          Wake();
          break;
        default:
          break;
      }
      return 0;
    default:
      break;
  }
  return DefaultProc(message, wParam, lParam);
}
