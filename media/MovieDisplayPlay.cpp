// The player's host on a display of its own: the workers post to the
// display's window, this thread presents and ends.
#include "media/MovieDisplayPlay.h"

#include <algorithm>
#include <cmath>

#include "media/MovieDisplay.h"
#include "platform/Clock.h"

namespace movie {

int Movie_PlayOnOwnDisplay(const std::filesystem::path& file, MovieSettings settings, IMovieAudioOut* audio,
                           MovieOwnDisplayRun* run, std::function<void(int slot)> shown) {
  int width = 0, height = 0;
  if (int e = CMoviePlayer::ProbeFile(file, nullptr, &width, &height)) return e;
  platform::WindowSystem* system = platform::WindowSystem::Current();
  CMovieDisplay display;
  if (int e = display.SetDisplay(system)) return e;
  display.SetSize(width, height, 16);
  if (int e = display.CreateDisplayWindow(nullptr)) return e;
  if (int e = settings.fullScreen ? display.CreateFullScreenSurfaces() : display.CreateWindowedSurfaces()) return e;
  display.Flip();

  CMoviePlayer player;
  bool stopped = false;
  display.SetStopHandler([&] {
    stopped = true;
    player.Stop();
  });
  platform::Window* window = display.Window();
  MovieHost host;
  host.pixelFormat = display.PixelBits();
  host.audio = audio;
  // Any thread: the window's queue takes it.
  host.post = [window](int code, intptr_t arg) {
    window->Post(kMovieNotifyMessage, platform::WParam(code), platform::LParam(arg));
  };
  player.SetSettings(&settings);
  if (int e = player.OpenFile(file, &host)) return e;

  CMovieSteppedRunner runner(player);
  bool ended = false;
  for (int idle = 0; !ended;) {
    const double due = settings.threaded ? -1 : runner.Run();
    bool busy = false;
    platform::Message m;
    while (!ended && system->Peek(m)) {
      busy = true;
      if (m.id == platform::msg::kQuit) {
        // The program ends: stop here and leave the quit for the outer loop.
        system->PostQuit(int(m.wParam));
        player.Stop();
        stopped = true;
        ended = true;
        break;
      }
      if (m.id != kMovieNotifyMessage || m.window != window) {
        system->Translate(m);
        system->Dispatch(m);
        continue;
      }
      if (int(m.wParam) == kNotifyPicture) {
        const int slot = int(m.lParam);
        display.Present(player.Slot(slot), 640);
        player.ReleaseSlot(slot);
        display.Flip();
        if (shown) shown(slot);
      } else if (int(m.wParam) == kNotifyEnded) {
        ended = true;
      }
    }
    if (ended || busy) {
      idle = 0;
      continue;
    }
    // Nothing to do: rest until the next picture is due, in short slices.
    const double now = double(platform::TickCount());
    const uint32_t rest = due < 0 ? 1 : uint32_t(std::clamp(std::ceil(due - now), 1.0, 10.0));
    platform::SleepMs(rest);
    // A player that waits for nothing and posts nothing is done.
    if (!settings.threaded && due < 0 && player.Ended() && ++idle > 2) ended = true;
  }
  player.Close();
  if (run) {
    run->counts = player.Counts();
    run->stopped = stopped;
  }
  display.ReleaseSurfaces();
  return kMovieOk;
}

}  // namespace movie
