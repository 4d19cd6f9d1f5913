// The runner's pictures in a build without the map picture renderer of
// `orlo-map render` (tools/map): there is nothing to draw with.
#include "tools/sim/SimShot.h"

namespace sim {

void PrepareWorldPictures(CGameMap&) {}

bool WriteShot(CGameMap&, const std::filesystem::path& path, std::string* error) {
  if (error) *error = path.string() + ": this build cannot draw the world (no map picture renderer)";
  return false;
}

}  // namespace sim
