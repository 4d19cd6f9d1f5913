#pragma once
// Pictures of a running world, drawn as `orlo-map render` draws a map.
#include <filesystem>
#include <string>

class CGameMap;
namespace platform {
struct RgbImage;
}

namespace sim {

// Readies a world just loaded for pictures, as `orlo-map render` readies the
// map it draws: the overlays, borders and fog sprite of its zoom, the
// surfaces and the view on the stored point or the middle of the map.
// Changes only what this machine shows, never the simulation.
void PrepareWorldPictures(CGameMap& world);

// Draws the world's current frame as the game's view does every frame: the
// whole view again only when it moved, else the animated cells, then the
// fog. False when the sprite library cannot be started.
bool DrawFrame(CGameMap& world);

// Draws the world's current frame as a player's screen shows it: true;
// false with `error` when the sprite library cannot be started.
bool DrawShot(CGameMap& world, platform::RgbImage* picture, std::string* error);

// Draws the world's current frame into a TGA picture: true; false with
// `error` (one line naming the picture) when it cannot be drawn or written.
// Drawing only reads the world.
bool WriteShot(CGameMap& world, const std::filesystem::path& path, std::string* error);

}  // namespace sim
