#pragma once
// Byte layout of engine image files (.wsk): an 84-byte header, optional
// palette blocks, a chain of 96-byte frame headers with their data, an end
// marker and an optional footprint block. Little-endian throughout.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/ByteSpan.h"

namespace wsk {

inline constexpr size_t kHeaderSize = 84;
inline constexpr size_t kFrameHeaderSize = 96;
inline constexpr size_t kBlockEntrySize = 12;
inline constexpr size_t kPaletteBytes = 768;
inline constexpr size_t kPaletteBlockSize = kBlockEntrySize + kPaletteBytes;  // 780
inline constexpr size_t kFootprintHeaderSize = 10;
inline constexpr uint8_t kVersion = 200;
inline constexpr uint8_t kPaletteTag = 24;

// Header fields.
inline constexpr size_t kHdrMagic = 0;
inline constexpr size_t kHdrVersion = 4;
inline constexpr size_t kHdrTotalSize = 8;
inline constexpr size_t kHdrFilePalette = 12;
inline constexpr size_t kHdrFrameCount = 14;
inline constexpr size_t kHdrFirstFrame = 16;
inline constexpr size_t kHdrBlockCount = 20;
inline constexpr size_t kHdrBlockList = 24;
inline constexpr size_t kHdrClanFirst = 28;
inline constexpr size_t kHdrClanCount = 29;
inline constexpr size_t kHdrFootprint = 32;
inline constexpr size_t kHdrStorageType = 36;
inline constexpr size_t kHdrReserved37 = 37;
inline constexpr size_t kHdrPingPong = 38;
inline constexpr size_t kHdrSound = 42;  // + 4j: sample (2 bytes), trigger frame (1 byte)

// Frame header fields.
inline constexpr size_t kFrPlane0Size = 0;
inline constexpr size_t kFrPlane1Size = 4;
inline constexpr size_t kFrPlane2Size = 8;
inline constexpr size_t kFrBits = 12;
inline constexpr size_t kFrNumber = 14;
inline constexpr size_t kFrPixelSize = 16;
inline constexpr size_t kFrWidth = 20;
inline constexpr size_t kFrHeight = 24;
inline constexpr size_t kFrHotX = 28;
inline constexpr size_t kFrHotY = 32;
inline constexpr size_t kFrPacking = 36;
inline constexpr size_t kFrData = 40;
inline constexpr size_t kFrNext = 44;
inline constexpr size_t kFrPrev = 48;
inline constexpr size_t kFrBlockCount = 52;
inline constexpr size_t kFrBlockList = 56;
inline constexpr size_t kFrKind = 60;
inline constexpr size_t kFrReserved61 = 61;
inline constexpr size_t kFrFootprint = 64;

// Packing flags of a picture block.
inline constexpr uint32_t kPackLz = 2;
inline constexpr uint32_t kPackPairs = 8;

// Sprite kinds reported for frame kinds.
inline constexpr int kSpriteKindPlain = 0;
inline constexpr int kSpriteKindInterlaced = 116;
inline constexpr int kSpriteKindLibrary = 628;
int SpriteKindOf(int frameKind);
// Storage types whose frames 2..n show frame 1's data.
bool SharesFirstFrameData(int storageType);
// Storage types whose picture is in the sprite-library form (no planes).
bool IsLibraryForm(int storageType);

// Fields at offsets that Validate has checked, by the one little-endian reading.
inline uint16_t Get16(const uint8_t* p) { return platform::LoadLe16(p); }
inline uint32_t Get32(const uint8_t* p) { return platform::LoadLe32(p); }
inline int32_t GetS32(const uint8_t* p) { return int32_t(platform::LoadLe32(p)); }
inline void Put16(uint8_t* p, uint32_t v) { platform::StoreLe16(p, v); }
inline void Put32(uint8_t* p, uint32_t v) { platform::StoreLe32(p, v); }

// Checks every offset and size of a file against its length: header, block
// lists and palettes, the frame chain (bounded by the frame count, next and
// previous links consistent, frames numbered in order), each frame's data
// and the packed streams inside it. False with a reason in *error.
bool Validate(const uint8_t* data, size_t size, std::string* error);

}  // namespace wsk
