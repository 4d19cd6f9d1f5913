/*
 * Builds, writes and loads the game palette. A standard clan table passes through
 * GamePalette_Build, which appends the greys, and GamePalette_Write stores the bytes.
 * LoadClanColours goes the other way, filling the shared clan table and the 16-bit pixels derived
 * from it, so both change together.
 */
#include "world/ClanColours.h"

#include <cstring>
#include <filesystem>

#include "gfx/PixelFormat.h"
#include "platform/File.h"
#include "platform/Paths.h"

namespace {
bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}
}  // namespace

ClanColourTable GamePalette_StandardClans() {
  // Hues around the circle at two brightness steps, so neighbours differ.
  ClanColourTable t{};
  for (int c = 0; c < 32; ++c) {
    // The second sixteen are shifted 11 degrees, half a step, to fall between the first. Clan 17
    // gets 22 + 11 = 33, in integer division; at value 0.62 and saturation 1 that is red 158,
    // green 87, blue 0.
    const int hue = (c % 16) * 360 / 16 + (c / 16) * 11;
    const double value = c < 16 ? 1.0 : 0.62, saturation = c < 16 ? 0.85 : 1.0;
    const double h = hue / 60.0;
    const int sector = int(h) % 6;
    const double f = h - int(h);
    const double p = value * (1 - saturation), q = value * (1 - saturation * f), r = value * (1 - saturation * (1 - f));
    double red = 0, green = 0, blue = 0;
    switch (sector) {
      case 0:
        red = value, green = r, blue = p;
        break;
      case 1:
        red = q, green = value, blue = p;
        break;
      case 2:
        red = p, green = value, blue = r;
        break;
      case 3:
        red = p, green = q, blue = value;
        break;
      case 4:
        red = r, green = p, blue = value;
        break;
      default:
        red = value, green = p, blue = q;
        break;
    }
    // Blue goes first, as in the palette file; adding 0.5 rounds to nearest.
    t[size_t(3 * c)] = uint8_t(blue * 255 + 0.5);
    t[size_t(3 * c + 1)] = uint8_t(green * 255 + 0.5);
    t[size_t(3 * c + 2)] = uint8_t(red * 255 + 0.5);
  }
  return t;
}

std::vector<uint8_t> GamePalette_Build(const ClanColourTable& clans) {
  std::vector<uint8_t> p(kGamePaletteBytes, 0);
  std::memcpy(p.data(), clans.data(), clans.size());
  for (int i = 32; i < 256; ++i) {
    // Entry 32 gives 0 and entry 255 gives 223 * 255 / 223 = 255, so the ramp spans black to
    // white.
    const uint8_t v = uint8_t((i - 32) * 255 / 223);
    p[size_t(3 * i)] = p[size_t(3 * i + 1)] = p[size_t(3 * i + 2)] = v;
  }
  return p;
}

bool GamePalette_Write(const std::string& path, const std::vector<uint8_t>& palette, std::string* error) {
  const std::filesystem::path target = platform::ResolveAnyPath(path);
  std::error_code ec;
  // The error code only keeps this from throwing; a folder that could not be made shows up as a
  // failed write.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  if (!platform::WriteWholeFile(target, palette)) return Fail(error, path + ": cannot write the palette");
  return true;
}

bool LoadClanColours(const std::string& installFolder, std::string* error) {
  const std::string path = installFolder + "System\\GamPal.pal";
  std::vector<uint8_t> bytes;
  // Both checks come before the copy, so a failure leaves table and pixels untouched.
  if (!platform::ReadWholeFile(platform::ResolveAnyPath(path), bytes) || bytes.size() < size_t(kClanColourBytes))
    return Fail(error, "Bad file " + path);
  std::memcpy(g_ClanColours, bytes.data(), size_t(kClanColourBytes));
  // The 16-bit clan pixels follow the table in the current display format.
  for (int c = 0; c < kClanColourCount; ++c) {
    const uint8_t* t = &g_ClanColours[c * 3];
    g_ClanPixels[c] = Color_MakePixel16(t[2], t[1], t[0]);
  }
  return true;
}
