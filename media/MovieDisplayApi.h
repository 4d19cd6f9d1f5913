#pragma once
// The display as plain functions on a stand-alone object, for callers that
// keep a handle rather than a class. Every call on a null handle gives -6.

#include <cstdint>

namespace platform {
class Window;
class WindowSystem;
}  // namespace platform

namespace movie {

struct MovieDisplayHandle;

MovieDisplayHandle* MovieDisplay_Create();
void MovieDisplay_Destroy(MovieDisplayHandle* d);
int MovieDisplay_Reset(MovieDisplayHandle* d);
int MovieDisplay_SetSize(MovieDisplayHandle* d, int width, int height, int bits);
int MovieDisplay_SetDisplay(MovieDisplayHandle* d, platform::WindowSystem* system);
int MovieDisplay_CreateWindow(MovieDisplayHandle* d, platform::Window* host);
int MovieDisplay_SetCooperativeLevelDone(MovieDisplayHandle* d, int done);
int MovieDisplay_CreateWindowedSurfaces(MovieDisplayHandle* d);
int MovieDisplay_CreateFullScreenSurfaces(MovieDisplayHandle* d);
int MovieDisplay_Present(MovieDisplayHandle* d, const uint16_t* picture, int pitch);
int MovieDisplay_Flip(MovieDisplayHandle* d);
int MovieDisplay_WaitVerticalBlank(MovieDisplayHandle* d);
// 15 or 16, else 0 (also for a null handle).
int MovieDisplay_PixelBits(const MovieDisplayHandle* d);
int MovieDisplay_ReleaseSurfaces(MovieDisplayHandle* d);

}  // namespace movie
