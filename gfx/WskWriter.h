#pragma once
// Writes engine image files in the layout the builders produce: header,
// file palette or per-frame palettes, frames with their data, end marker,
// optional footprint block at the end.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct WskFootprint {
  uint16_t width = 0;
  uint16_t height = 0;
  int16_t anchorX = 0;
  int16_t anchorY = 0;
  std::vector<uint8_t> cells;  // width x height, row by row
};

struct WskFrameData {
  int32_t width = 0;
  int32_t height = 0;
  uint8_t bits = 8;
  int32_t hotX = 0;  // offset from the anchor to the top-left corner
  int32_t hotY = 0;
  uint32_t packing = 0;            // 0 raw, 2 LZ, 8 pairs
  std::vector<uint8_t> picture;    // the picture block as stored
  std::vector<uint8_t> planes[3];  // packed opacity planes (storage types 0 and 1)
  std::vector<uint8_t> palette;    // 768 bytes, per-frame palette of an 8-bit frame
};

struct WskFileData {
  bool filePalette = true;
  uint8_t storageType = 0;
  std::vector<uint8_t> palette;  // 768 bytes (blue, green, red) when filePalette
  uint8_t clanFirst = 0;
  uint8_t clanCount = 0;
  bool pingPong = false;
  std::array<uint16_t, 4> samples{};
  std::array<uint8_t, 4> triggerFrames{};
  std::optional<WskFootprint> footprint;
  std::vector<WskFrameData> frames;
};

// The file bytes, or an empty vector with a reason when the description is
// inconsistent (no frames, a palette of the wrong size, a frame 2..n of a
// shared type with data of its own, ...).
std::vector<uint8_t> Wsk_Write(const WskFileData& file, std::string* error = nullptr);

// Frame helpers: raw 8-bit pixels with a byte opacity grid -> a frame with
// the three packed planes (full, half, quarter), pixels optionally LZ-packed.
WskFrameData Wsk_MakeFrame8(int width, int height, const std::vector<uint8_t>& indices,
                            const std::vector<uint8_t>& opacity, int hotX, int hotY, bool packLz);
WskFrameData Wsk_MakeFrame16(int width, int height, const std::vector<uint16_t>& pixels,
                             const std::vector<uint8_t>& opacity, int hotX, int hotY, bool packLz);
// Packs the plane pyramid of a width x height byte grid.
void Wsk_BuildPlanes(int width, int height, const std::vector<uint8_t>& opacity, std::vector<uint8_t> planes[3]);
