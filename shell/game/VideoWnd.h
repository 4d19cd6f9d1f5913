#pragma once
// The full-screen window a video plays in: it shows each picture the player
// posts, ends the video on Space or a click, and ends the still's hold on
// Space, a click or its timer. Its close message is ignored: a video ends
// only by itself or by a skip.

#include "platform/window/Window.h"

namespace movie {
class CMoviePlayer;
}

class CVideoWnd final : public platform::Window {
 public:
  static constexpr const char* kClassName = "_PLAYZQS_CLASS_";
  static constexpr const char* kTitle = "PlayZQS";
  static constexpr uint32_t kHoldTimer = 1;

  // A top-most pop-up at (0, 0), 640 x 480, owned by `owner`.
  bool Create(platform::Window* owner);
  platform::LResult OnMessage(uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

  // The picture in ring slot `slot`: its rows at the top, black below.
  void ShowPicture(int slot);
  void Clear();

  movie::CMoviePlayer* player = nullptr;
  bool playing = false;  // the video runs
  bool holding = false;  // the still shows

 private:
  void Skip();
  void Wake() { Post(0); }
};
