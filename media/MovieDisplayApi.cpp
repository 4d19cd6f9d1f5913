// The display's plain functions.
#include "media/MovieDisplayApi.h"

#include "media/MovieDisplay.h"
#include "media/MovieFile.h"

namespace movie {

// The handle holds the display by value, so both live from MovieDisplay_Create to
// MovieDisplay_Destroy, and callers see just an incomplete type.
struct MovieDisplayHandle {
  CMovieDisplay display;
};

namespace {
// The null check lives here once: f runs on the wrapped display and its result is passed on, while
// a null handle gives kMovieNoArgument without running f. The lambdas may capture by reference
// because f is called before With returns.
template <class F>
int With(MovieDisplayHandle* d, F f) {
  return d ? f(d->display) : kMovieNoArgument;
}
}  // namespace

MovieDisplayHandle* MovieDisplay_Create() { return new MovieDisplayHandle; }
// A null handle is accepted, since delete on null does nothing.
void MovieDisplay_Destroy(MovieDisplayHandle* d) { delete d; }

int MovieDisplay_Reset(MovieDisplayHandle* d) {
  return With(d, [](CMovieDisplay& m) {
    m.Reset();
    return kMovieOk;
  });
}

int MovieDisplay_SetSize(MovieDisplayHandle* d, int width, int height, int bits) {
  return With(d, [&](CMovieDisplay& m) {
    m.SetSize(width, height, bits);
    return kMovieOk;
  });
}

int MovieDisplay_SetDisplay(MovieDisplayHandle* d, platform::WindowSystem* system) {
  return With(d, [&](CMovieDisplay& m) { return m.SetDisplay(system); });
}

int MovieDisplay_CreateWindow(MovieDisplayHandle* d, platform::Window* host) {
  return With(d, [&](CMovieDisplay& m) { return m.CreateDisplayWindow(host); });
}

// Nonzero values count as true, so 2 or -1 acts like 1.
int MovieDisplay_SetCooperativeLevelDone(MovieDisplayHandle* d, int done) {
  return With(d, [&](CMovieDisplay& m) {
    m.SetCooperativeLevelDone(done != 0);
    return kMovieOk;
  });
}

int MovieDisplay_CreateWindowedSurfaces(MovieDisplayHandle* d) {
  return With(d, [](CMovieDisplay& m) { return m.CreateWindowedSurfaces(); });
}

int MovieDisplay_CreateFullScreenSurfaces(MovieDisplayHandle* d) {
  return With(d, [](CMovieDisplay& m) { return m.CreateFullScreenSurfaces(); });
}

int MovieDisplay_Present(MovieDisplayHandle* d, const uint16_t* picture, int pitch) {
  return With(d, [&](CMovieDisplay& m) { return m.Present(picture, pitch); });
}

int MovieDisplay_Flip(MovieDisplayHandle* d) {
  return With(d, [](CMovieDisplay& m) { return m.Flip(); });
}

int MovieDisplay_WaitVerticalBlank(MovieDisplayHandle* d) {
  return With(d, [](CMovieDisplay& m) { return m.WaitVerticalBlank(); });
}

// Does not go through With, which takes a non-const handle and would answer null with -6; a caller
// reading the result as a depth gets 0 instead.
int MovieDisplay_PixelBits(const MovieDisplayHandle* d) { return d ? d->display.PixelBits() : 0; }

int MovieDisplay_ReleaseSurfaces(MovieDisplayHandle* d) {
  return With(d, [](CMovieDisplay& m) { return m.ReleaseSurfaces(); });
}

}  // namespace movie
