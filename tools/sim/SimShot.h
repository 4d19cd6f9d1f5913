#pragma once
// Pictures of a running world, drawn as `orlo-map render` draws a map.
#include <filesystem>
#include <string>

class CGameMap;

namespace sim {

// Draws the world's current frame into a TGA picture: true; false with
// `error` (one line naming the picture) when it cannot be drawn or written.
// Drawing only reads the world.
bool WriteShot(CGameMap& world, const std::filesystem::path& path, std::string* error);

}  // namespace sim
