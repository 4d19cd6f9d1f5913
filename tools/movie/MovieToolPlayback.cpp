// orlo-movie frames and play: the stepped player on the caller's thread.
// `frames` runs it on a manual clock that jumps to each due time, dropping
// off, so every picture comes out; `play` runs it at the movie's pace on the
// real clock on a display of its own (or, without a screen, headless)
// and prints what it shows.
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "media/MovieAudioOut.h"
#include "media/MovieDisplayPlay.h"
#include "media/MoviePlayer.h"
#include "platform/Clock.h"
#include "platform/video/Bitmap16.h"
#include "platform/video/Tga.h"
#include "platform/video/VideoBackend.h"
#include "platform/window/WindowSystem.h"
#include "tools/movie/MovieTool.h"

namespace movietool {
namespace {

// Plays `file` to its end; `shown` gets each picture's slot. A file the
// walk refuses is not played: the player would end early without a word.
int Run(const std::string& file, bool realTime, const std::function<bool(movie::CMoviePlayer&, int)>& shown,
        movie::MovieCounts* counts = nullptr) {
  MovieSummary summary;
  if (int e = CheckMovie(file, summary)) return FileError(file, e);
  platform::ManualClock manual(0);
  platform::Clock* previous = realTime ? nullptr : platform::InstallClock(&manual);
  movie::MovieSettings settings;
  settings.dropLate = realTime ? 1 : 0;
  movie::CMoviePlayer player;
  player.SetSettings(&settings);
  bool ok = true;
  movie::MovieHost host;
  host.post = [&](int code, intptr_t slot) {
    if (code != movie::kNotifyPicture) return;
    if (ok && !shown(player, int(slot))) ok = false;
    player.ReleaseSlot(int(slot));
  };
  // The pictures come out in the movie's own pixel format.
  host.pixelFormat = summary.bits;
  int result = player.OpenFile(file, &host);
  if (result == 0) {
    movie::CMovieSteppedRunner runner(player);
    while (!runner.Ended()) {
      const double due = runner.Run();
      if (runner.Ended()) break;
      if (due < 0) break;  // waits for nothing: cannot go on
      const uint32_t now = platform::TickCount();
      const uint32_t at = uint32_t(std::ceil(due));
      if (at <= now) continue;
      if (realTime)
        platform::SleepMs(at - now);
      else
        manual.Advance(at - now);
    }
    if (!runner.Ended()) result = movie::kMovieStopped;
  }
  if (counts) *counts = player.Counts();
  player.Close();
  if (!realTime) platform::InstallClock(previous);
  if (result) return FileError(file, result);
  return ok ? kExitOk : kExitBadFile;
}

platform::PixelView View(const movie::CMoviePlayer& player, int slot, int bits) {
  platform::PixelView v;
  v.pixels = const_cast<uint16_t*>(player.Slot(slot));
  v.width = player.Width();
  v.height = player.Height();
  v.pitch = 640;  // slots are 640 pixels a row
  v.format = bits == 15 ? platform::PixelFormat::Rgb555 : platform::PixelFormat::Rgb565;
  return v;
}

}  // namespace

int Frames(const std::string& file, const std::string& prefix) {
  int index = 0;
  MovieSummary summary;
  if (int e = CheckMovie(file, summary)) return FileError(file, e);
  return Run(file, false, [&](movie::CMoviePlayer& player, int slot) {
    char name[16];
    std::snprintf(name, sizeof name, "%04d.tga", index++);
    const std::string path = prefix + name;
    if (platform::WriteTga(path, platform::ToRgb(View(player, slot, summary.bits)))) return true;
    Failure("cannot write " + path);
    return false;
  });
}

namespace {

// With a screen: the movie's own display and sound output, Esc or a close
// stops it.
int PlayOnScreen(const std::string& file, std::unique_ptr<platform::VideoBackend> video) {
  platform::WindowSystem system(std::move(video));
  movie::CMovieAudioOut audio;
  audio.Prepare();
  int width = 0, height = 0;
  if (int e = movie::CMoviePlayer::ProbeFile(file, nullptr, &width, &height)) return FileError(file, e);
  movie::MovieSettings settings;
  settings.fullScreen = 1;
  settings.dropLate = 1;
  movie::MovieOwnDisplayRun run;
  int shown = 0;
  uint32_t start = 0;
  const int code = movie::Movie_PlayOnOwnDisplay(file, settings, &audio, &run, [&](int slot) {
    const uint32_t now = platform::TickCount();
    if (shown == 0) start = now;
    std::printf("picture %d at %u ms, slot %d, %d x %d\n", shown++, now - start, slot, width, height);
  });
  if (code) return FileError(file, code);
  std::printf("%s: %d decoded, %d shown, %d dropped, %d refused%s\n", file.c_str(), run.counts.decoded,
              run.counts.shown, run.counts.dropped, run.counts.refused, run.stopped ? ", stopped" : "");
  return kExitOk;
}

}  // namespace

int Play(const std::string& file) {
  MovieSummary summary;
  if (int e = CheckMovie(file, summary)) return FileError(file, e);
  if (auto video = platform::CreateSdlVideo()) return PlayOnScreen(file, std::move(video));
  // No screen at all: played at its pace, printing what it would show.
  bool first = true;
  uint32_t start = 0;
  movie::MovieCounts counts;
  const int code = Run(
      file, true,
      [&](movie::CMoviePlayer& player, int slot) {
        const uint32_t now = platform::TickCount();
        if (first) start = now, first = false;
        // Numbered in the movie: a dropped picture leaves its number out.
        std::printf("picture %d at %u ms, slot %d, %d x %d\n", player.Counts().decoded - 1, now - start, slot,
                    player.Width(), player.Height());
        return true;
      },
      &counts);
  if (code == kExitOk)
    std::printf("%s: %d decoded, %d shown, %d dropped, %d refused\n", file.c_str(), counts.decoded, counts.shown,
                counts.dropped, counts.refused);
  return code;
}

}  // namespace movietool
