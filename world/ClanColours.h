#pragma once
// The game palette "System\GamPal.pal": 256 colours of (blue, green, red),
// the first 32 being the clan colours that engine images are recoloured
// with. Read into the engine images' clan table at start-up and when a map
// is drawn from an install; written by the sample and test builders.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kGamePaletteBytes = 768;
inline constexpr int kClanColourBytes = 96;  // 32 x (blue, green, red)

using ClanColourTable = std::array<uint8_t, kClanColourBytes>;

// 32 clearly different clan colours (blue, green, red), then a grey ramp.
std::vector<uint8_t> GamePalette_Build(const ClanColourTable& clans);
// The standard clan colours the builders write.
ClanColourTable GamePalette_StandardClans();
// Writes the palette file (folders made as needed); false with a reason.
bool GamePalette_Write(const std::string& path, const std::vector<uint8_t>& palette, std::string* error = nullptr);

// Reads "System\GamPal.pal" under the install folder (a folder string as
// the game keeps it, ending in a separator) and copies its first 96 bytes
// into the clan table. A missing file or one shorter than 96 bytes leaves
// the table as it was and answers false with "Bad file" and the path.
bool LoadClanColours(const std::string& installFolder, std::string* error = nullptr);
