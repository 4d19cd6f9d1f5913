#pragma once
// One frame of a map drawn headless into a picture, as the game draws it:
// terrain tiles, objects by kind with their bars and markers, building
// flags, then the fog of one clan. Used by `orlo-map render` and by the
// headless runner's screenshots; the install is loaded once per process.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/video/Tga.h"

class CGameMap;
class CTypeTable;

namespace maprender {

// What to draw and how; -1 means "as the map says".
struct RenderOptions {
  int zoom = -1;         // 0, 1 or 2; -1: the map's stored zoom, clamped
  int clan = -1;         // whose fog; -1: the map's local clan (no fog without one)
  bool centred = false;  // centreX, centreY: the map point at the picture's centre
  int centreX = 0, centreY = 0;
  int width = 640, height = 480;
  int format = 565;  // 565 or 555
};

// The install a map start reads: the type table (System\Creature.cfg), the
// archives, IndexTable.bin and the clan colours of GamPal.pal. The install
// folder, the type table and the archive set are the process's while it
// lives; the previous ones come back after.
class CRenderInstall {
 public:
  CRenderInstall();
  ~CRenderInstall();
  CRenderInstall(const CRenderInstall&) = delete;
  CRenderInstall& operator=(const CRenderInstall&) = delete;

  // `folder` empty: the folder the sample builder registered. False with
  // `error` (one line naming the folder and what is missing).
  bool Load(const std::filesystem::path& folder, std::string* error);
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<CTypeTable> types_;
  CTypeTable* previousTypes_ = nullptr;
  std::string previousFolder_;
  bool loaded_ = false;
};

// Draws one frame of a running world into `picture` at the world's own
// zoom and view, with the fog of `clan` (-1: none). The world's surfaces are
// made width x height when they differ. Drawing only reads the simulation:
// the state hash is the same before and after.
void RenderWorldPicture(CGameMap& world, int clan, int width, int height, platform::RgbImage* picture);

// Loads the map file into a world as a map start does (the install must be
// loaded), applies the options and draws one frame. 0 and the picture; 1
// with `error` one line naming the map and what is wrong.
int RenderMapPicture(const std::filesystem::path& map, const RenderOptions& options, platform::RgbImage* picture,
                     std::string* error);

}  // namespace maprender
