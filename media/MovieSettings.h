#pragma once
// The player's settings, in the order of the library's settings record.

#include <cstdint>
#include <filesystem>

namespace movie {

struct MovieSettings {
  int32_t bufferCount = 64;    // file reader buffers
  int32_t bufferKb = 8;        // their size in KB
  int32_t readerPriority = 0;  // -2..2
  float frameRate = 15.0f;
  float soundFrameRate = 0.0f;  // derived from the first sound chunk
  int32_t unused6 = 0;
  int32_t waitVerticalBlank = 0;
  int32_t unused8 = 0;
  int32_t dropLate = 1;
  int32_t pauseRequested = 0;
  int32_t blitWaits = 0;
  int32_t fullScreen = 0;
  int32_t soundEnabled = 1;
  int32_t soundParts = 8;
  int32_t soundRingChunks = 2;
  int32_t soundQueue = 64;
  int32_t pictureQueue = 64;
  int32_t surfaces = 2;
  // Not in the record: workers on threads of their own, else stepped.
  bool threaded = false;
};

// The settings file: 17 32-bit fields (all but the derived rate).
bool Movie_WriteSettings(const std::filesystem::path& path, const MovieSettings& s);
// False (settings untouched) when the file is missing or not 68 bytes.
bool Movie_ReadSettings(const std::filesystem::path& path, MovieSettings& s);

}  // namespace movie
