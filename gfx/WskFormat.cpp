#include "gfx/WskFormat.h"

#include "gfx/Packing.h"
#include "gfx/Rle116.h"
#include "platform/ByteSpan.h"

namespace wsk {

int SpriteKindOf(int frameKind) {
  if (frameKind == 2 || frameKind == 3) return kSpriteKindLibrary;
  if (frameKind == 4 || frameKind == 6) return kSpriteKindInterlaced;
  return kSpriteKindPlain;
}

bool SharesFirstFrameData(int storageType) { return storageType == 1 || storageType == 2 || storageType == 6; }

bool IsLibraryForm(int storageType) { return storageType >= 2; }

namespace {

constexpr uint32_t kMaxSide = 32768;
constexpr uint64_t kMaxCells = uint64_t(8192) * 8192;

struct Checker {
  const uint8_t* data;
  size_t size;
  std::string* error;
  platform::ByteReader in{data, size};  // fields read through it cannot leave the file
  uint64_t checked = 0;                 // bytes of frame data looked at so far
  size_t firstAt = 0;                   // frame 1's header

  bool Fail(const std::string& why) {
    if (error) *error = why;
    return false;
  }
  bool Inside(uint64_t offset, uint64_t length) const { return offset <= size && length <= size - offset; }

  // A block list of count entries at listAt; palette data offsets count from base.
  bool BlockList(uint64_t listAt, int count, uint64_t base, const std::string& where) {
    if (count <= 0) return true;
    if (!Inside(listAt, uint64_t(count) * kBlockEntrySize)) return Fail(where + ": block list runs past the end");
    for (int k = 0; k < count; ++k) {
      const uint64_t e = listAt + k * kBlockEntrySize;
      if (in.U8At(e + 8) != kPaletteTag) continue;
      if (!Inside(base + in.U32At(e), kPaletteBytes)) return Fail(where + ": palette runs past the end");
    }
    return true;
  }

  bool Frame(size_t at, int number, int storageType, std::string where) {
    if (in.U16At(at + kFrNumber) != number) return Fail(where + ": frame number out of order");
    const uint32_t width = in.U32At(at + kFrWidth), height = in.U32At(at + kFrHeight);
    if (width > kMaxSide || height > kMaxSide || uint64_t(width) * height > kMaxCells)
      return Fail(where + ": picture size out of range");
    if (!BlockList(uint64_t(at) + in.U32At(at + kFrBlockList), in.U8At(at + kFrBlockCount), at, where)) return false;
    // Frames 2..n of the shared types show frame 1's data; they carry none,
    // and describe it as frame 1 does, since its data is read by their sizes.
    if (number > 1 && SharesFirstFrameData(storageType)) {
      for (size_t field : {kFrPlane0Size, kFrPlane1Size, kFrPlane2Size, kFrPixelSize, kFrWidth, kFrHeight, kFrPacking})
        if (in.U32At(at + field) != in.U32At(firstAt + field))
          return Fail(where + ": description differs from frame 1");
      if (in.U8At(at + kFrBits) != in.U8At(firstAt + kFrBits) ||
          SpriteKindOf(in.U8At(at + kFrKind)) != SpriteKindOf(in.U8At(firstAt + kFrKind)))
        return Fail(where + ": description differs from frame 1");
      return true;
    }
    firstAt = at;
    const uint64_t pixelSize = in.U32At(at + kFrPixelSize);
    const uint64_t planeSize[3] = {in.U32At(at + kFrPlane0Size), in.U32At(at + kFrPlane1Size),
                                   in.U32At(at + kFrPlane2Size)};
    const uint64_t dataAt = in.U32At(at + kFrData);
    if (!Inside(dataAt, pixelSize + planeSize[0] + planeSize[1] + planeSize[2]))
      return Fail(where + ": frame data runs past the end");
    // Frames laid out as the writers do it never share data; a file whose
    // frames all point at one big block would make checking it slow.
    checked += pixelSize + planeSize[0] + planeSize[1] + planeSize[2];
    if (checked > 4 * uint64_t(size) + 65536) return Fail(where + ": frames share too much data");
    // The blitter's own form is drawn without bounds checks: its rows and
    // runs must lie inside the picture block. Readers take a picture by its
    // frame kind alone, whatever the storage type, so the kind decides the
    // check.
    if (SpriteKindOf(in.U8At(at + kFrKind)) != kSpriteKindPlain) {
      std::string why;
      if (!Rle116_Validate(data + dataAt, size_t(pixelSize), &why)) return Fail(where + ": " + why);
      return true;
    }

    const int bits = in.U8At(at + kFrBits);
    if (bits != 8 && bits != 16 && bits != 24) return Fail(where + ": unsupported pixel depth");
    const uint64_t unpacked = uint64_t(width) * height * uint64_t(bits / 8);
    const uint8_t* picture = data + dataAt;
    const uint32_t packing = in.U32At(at + kFrPacking);
    if (packing == 0) {
      if (pixelSize < unpacked) return Fail(where + ": pixel data too short");
    } else if (packing == kPackLz) {
      if (Gfx_UnpackLzChecked(picture, size_t(pixelSize), nullptr, size_t(unpacked)) != int64_t(unpacked))
        return Fail(where + ": damaged packed pixels");
    } else if (packing == kPackPairs) {
      if (!Gfx_CheckRle(picture, size_t(pixelSize), size_t(unpacked))) return Fail(where + ": damaged pixel runs");
    } else {
      return Fail(where + ": unknown packing flags");
    }
    uint64_t planeAt = dataAt + pixelSize;
    for (int s = 0; s < 3; ++s) {
      if (planeSize[s] != 0) {
        const uint64_t cells = uint64_t(width >> s) * (height >> s);
        if (!Gfx_CheckRle(data + planeAt, size_t(planeSize[s]), size_t(cells)))
          return Fail(where + ": damaged opacity plane " + std::to_string(s));
      }
      planeAt += planeSize[s];
    }
    return true;
  }

  bool Run() {
    if (!data || size < kHeaderSize) return Fail("file shorter than its header");
    const int storageType = in.U8At(kHdrStorageType);
    if (storageType == 5 || storageType > 6) return Fail("unknown storage type " + std::to_string(storageType));
    // A clan-colour range running past entry 255 is cut at 255 where it is used.
    if (in.U8At(kHdrFilePalette) && in.U32At(kHdrBlockList) != 0 &&
        !BlockList(in.U32At(kHdrBlockList), in.U8At(kHdrBlockCount), 0, "header"))
      return false;

    const int frameCount = in.U16At(kHdrFrameCount);
    if (frameCount == 0) return Fail("no frames");
    // The chain is walked at most frame count + 1 headers (the end marker), so
    // a chain that loops or runs on cannot hold up a load.
    uint64_t at = in.U32At(kHdrFirstFrame);
    uint64_t previous = 0;
    for (int number = 1; number <= frameCount + 1; ++number) {
      const std::string where = number <= frameCount ? "frame " + std::to_string(number) : "end marker";
      if (at < kHeaderSize || !Inside(at, kFrameHeaderSize)) return Fail(where + ": header outside the file");
      if (in.U32At(at + kFrPrev) != previous) return Fail(where + ": previous link broken");
      const uint32_t next = in.U32At(at + kFrNext);
      if (number == frameCount + 1) {
        if (next != 0) return Fail("frame chain longer than the frame count");
        return true;
      }
      if (next == 0) return Fail("frame chain shorter than the frame count");
      if (!Frame(size_t(at), number, storageType, where)) return false;
      previous = at;
      at = next;
    }
    return true;
  }
};

}  // namespace

bool Validate(const uint8_t* data, size_t size, std::string* error) { return Checker{data, size, error}.Run(); }

}  // namespace wsk
