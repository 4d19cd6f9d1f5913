#pragma once
// Plain terrain art for drawing tests, to the drawing's geometry: per
// transition set and season an image of 72 quarter sprites (a diamond of
// 2 x 2 cells, 96 x 48 at zoom 0, halved per zoom) laid out as the tile-type
// table's quarter sprites expect, the fog (31 frames), border (14) and
// access (8) frames of a whole tile (4 x 4 cells). Each corner of a quarter
// is one flat ground colour, so a picture shows plainly where tiles meet.
#include <filesystem>
#include <string>

#include "tests/support/TempDir.h"

class CVaultixWriter;

namespace testsupport {

// Adds the terrain images of one zoom level (both seasons) to an archive.
void AddTerrainArt(CVaultixWriter& archive, int zoom);

// A temporary install holding only terrain art: ORLO00.BIG (zoom levels 1
// and 2) and ORLO01.BIG (zoom level 0), the install folder and the archive
// set set to it for the install's lifetime.
class TerrainInstall {
 public:
  TerrainInstall();
  ~TerrainInstall();
  TerrainInstall(const TerrainInstall&) = delete;
  TerrainInstall& operator=(const TerrainInstall&) = delete;
  const std::filesystem::path& Root() const { return dir_.path(); }

 private:
  TempDir dir_;
  std::string previousFolder_;
};

}  // namespace testsupport
