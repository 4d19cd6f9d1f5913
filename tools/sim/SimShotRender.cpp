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

// The pixel format and the sprite library, once a process: as a map start
// in a 16-bit display mode. False when the library cannot be started.
bool StartDrawing() {
  static bool started = false;
  if (started) return true;
  const bool exitBefore = platform::IsExitRequested();
  PixelFormat_SetDepth(16);
  SpriteLib_Start();
  if (!exitBefore && platform::IsExitRequested()) return false;
  started = true;
  return true;
}

}  // namespace

void PrepareWorldPictures(CGameMap& world) {
  if (!StartDrawing()) return;
  // Loading set the zoom and the view the map was saved with.
  const int zoom = world.zoomLevel;
  world.ReloadOverlays(zoom);
  world.LoadBorderSprites(zoom);
  world.LoadFogSprite();
  world.CreateSurfaces(kWidth, kHeight);
  world.SetClipRect(0, 0, kWidth, kHeight);
  const auto view = world.GetViewFields();
  if (view[2] == 0 && view[3] == 0) world.CentreViewOn(world.GetMapWidth() / 2, world.GetMapHeight() / 2);
}

bool DrawFrame(CGameMap& world) {
  if (!StartDrawing()) return false;
  world.ScrollAndRedraw(0, 0, 0);
  world.RestoreDisplay();
  world.UpdateView(31, 31);
  if (!world.IsWholeMapRevealed() && world.GetClan(world.LocalPlayerClan())) world.DrawFog(0);
  return true;
}

bool DrawShot(CGameMap& world, platform::RgbImage* picture, std::string* error) {
  if (!StartDrawing()) {
    if (error) *error = "the sprite library cannot be started";
    return false;
  }
  // Without a local player there is no fog to draw.
  const int clan = world.IsWholeMapRevealed() || !world.GetClan(world.LocalPlayerClan()) ? -1 : world.LocalPlayerClan();
  maprender::RenderWorldPicture(world, clan, kWidth, kHeight, picture);
  return true;
}

bool WriteShot(CGameMap& world, const std::filesystem::path& path, std::string* error) {
  platform::RgbImage picture;
  std::string why;
  if (!DrawShot(world, &picture, &why)) {
    if (error) *error = path.string() + ": " + why;
    return false;
  }
  if (!platform::WriteTga(path, picture)) {
    if (error) *error = path.string() + ": cannot write the picture";
    return false;
  }
  return true;
}

}  // namespace sim
