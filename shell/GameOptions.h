#pragma once
// The player's seven options, kept in the per-game state and in "Orlo.ini".

#include <array>
#include <cstdint>
#include <filesystem>

struct CGameOptions {
  int32_t soundFx = 179;
  int32_t music = 127;
  int32_t ambiance = 102;
  int32_t stereo = 0;
  int32_t resolution = 0;
  int32_t gameSpeed = 255;
  int32_t scrollSpeed = 255;
};

// Volume of a device (0-100) from an option value (0-255).
inline int OptionVolume(int32_t value) { return value * 100 >> 8; }
// Frame and scroll periods in milliseconds from a speed option (0-255).
inline uint32_t OptionPeriod(int32_t speed) { return static_cast<uint32_t>((255 - speed) * 56 >> 8); }

// One key of section "CONFIG": its field and the range a read value is
// clamped to (Resolution keeps any value: outside 0-2 it keeps the size).
struct OptionKey {
  const char* name;
  int32_t CGameOptions::*field;
  int32_t low;
  int32_t high;
};
// The seven keys in file order; the reader, the writer and the tests share it.
const std::array<OptionKey, 7>& OptionKeys();

// Reads the seven keys of section "CONFIG"; true when all were found
// (shell/app/GameOptions.cpp).
bool ReadOptions(CGameOptions& options, const std::filesystem::path& path);
// Writes all seven keys; false after the first failing write.
bool WriteOptions(const CGameOptions& options, const std::filesystem::path& path);
// Where the options live: the config folder's copy first, else the install's.
std::filesystem::path OptionsReadPath();
std::filesystem::path OptionsWritePath();
