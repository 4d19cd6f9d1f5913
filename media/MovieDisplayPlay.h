#pragma once
// A movie played on a display of its own, for programs without a window to
// give: full screen in the mode its size asks for (or in a window), until its
// end, Esc or a close of the window.

#include <filesystem>
#include <functional>

#include "media/MoviePlayer.h"

namespace movie {

struct MovieOwnDisplayRun {
  MovieCounts counts;
  bool stopped = false;  // Esc or a close ended it early
};

// The window system must exist; an output of our own is best prepared on
// this thread first (CMovieAudioOut::Prepare). Stepped on this thread unless the settings
// ask for threads; waits sleep on the platform clock. `shown` sees each
// picture once it is on the screen (the ring slot's number).
int Movie_PlayOnOwnDisplay(const std::filesystem::path& file, MovieSettings settings, IMovieAudioOut* audio,
                           MovieOwnDisplayRun* run = nullptr, std::function<void(int slot)> shown = {});

}  // namespace movie
