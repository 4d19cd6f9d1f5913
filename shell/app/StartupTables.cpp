// Start-up tables of the application.
#include "shell/app/StartupTables.h"

#include <memory>

#include "data/CosSinTables.h"
#include "data/PathNodePool.h"
#include "gfx/PixelFormat.h"

namespace {
constexpr int kMarkerColours = 5;
constexpr int kScratchBytes = 640 * 480;
std::unique_ptr<uint8_t[]> g_scratch;
}  // namespace

void StartupTables_Build() {
  // The markers are the first clan colours as pixels; SpriteLib_Start
  // recomputes them after every pixel-format change.
  Color_ConvertPalette16(g_ClanColours, g_ClanPixels, kMarkerColours);
  Tri_BuildTable();
  BuildCosSinTables();
  PathPool_Alloc();
  g_scratch = std::make_unique<uint8_t[]>(kScratchBytes);
}

uint8_t* StartupTables_Scratch() { return g_scratch.get(); }

void StartupTables_Free() { g_scratch.reset(); }
