// Drawing the still of a season video.
#include "shell/game/VideoStill.h"

#include "gfx/Affiche.h"
#include "gfx/WskImage.h"
#include "platform/Log.h"
#include "platform/window/WindowSystem.h"

// Loads an image, draws it into a view surface of its own, copies that to the window and presents
// the screen, all within one call.
bool Video_ShowStill(platform::Window& window, const std::string& image) {
  CWskImage still;
  if (!still.LoadFile(0, image, 0)) {
    platform::LogInfo("still " + image + " cannot be read: not shown");
    return false;
  }
  CAffiche view(&window);
  view.CreateSurfaces(640, 480, &window);
  // Without a surface nothing is drawn, and the caller gets false as for an unreadable image.
  if (!view.GetDisplayBitmap()) return false;
  view.SetClipRect(0, 0, 640, 480);
  // The corner, not the hot spot, goes to (0, 0).
  view.applyHotSpot = 0;
  view.AttachWskImage(&still, &window);
  view.DrawSprite(0, 0);
  {
    // The block ends the canvas before the screen is presented.
    platform::WindowCanvas canvas = window.GetCanvas();
    view.PresentToDC(&canvas, 0, 0, 0, 0);
  }
  if (platform::WindowSystem* ws = platform::WindowSystem::Current()) ws->Present();
  return true;
}
