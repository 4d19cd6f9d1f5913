// The runner's pictures, drawn by the map picture renderer of
// `orlo-map render` at the world's own zoom and view, with the fog of the
// local player.
#include "gfx/PixelFormat.h"
#include "platform/MessageBox.h"
#include "platform/video/Tga.h"
#include "tools/map/MapRender.h"
#include "tools/sim/SimShot.h"
#include "world/GameMap.h"

namespace sim {

namespace {
constexpr int kWidth = 640, kHeight = 480;
}  // namespace

bool WriteShot(CGameMap& world, const std::filesystem::path& path, std::string* error) {
  // The pixel format and the sprite library, once a process: as a map start
  // in a 16-bit display mode.
  static bool started = false;
  if (!started) {
    const bool exitBefore = platform::IsExitRequested();
    PixelFormat_SetDepth(16);
    SpriteLib_Start();
    if (!exitBefore && platform::IsExitRequested()) {
      if (error) *error = path.string() + ": the sprite library cannot be started";
      return false;
    }
    started = true;
  }
  platform::RgbImage picture;
  maprender::RenderWorldPicture(world, world.LocalPlayerClan(), kWidth, kHeight, &picture);
  if (!platform::WriteTga(path, picture)) {
    if (error) *error = path.string() + ": cannot write the picture";
    return false;
  }
  return true;
}

}  // namespace sim
