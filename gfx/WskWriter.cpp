/*
 * Lays out an image description as file bytes and prepares single frames for it. The frame helpers
 * turn pixels and an opacity grid into the stored picture and packed planes. Wsk_Write first
 * checks the description and adds up sizes, then allocates once and writes front to back: header,
 * file palette, frames linked both ways, an end marker and the footprint. Both passes choose
 * palettes and shared sizes by the same conditions, and must go on doing so, or the offsets would
 * no longer fit the buffer.
 */
#include "gfx/WskWriter.h"

#include "gfx/Packing.h"
#include "gfx/RleEncoder.h"
#include "gfx/WskFormat.h"

using namespace wsk;

namespace {

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// dataOffset is counted from the owner of the list, so it is absolute for the file palette but
// relative to the frame for a frame palette; at is a position in the whole file in both cases.
void PutPaletteBlock(std::vector<uint8_t>& out, size_t at, uint32_t dataOffset, const std::vector<uint8_t>& pal) {
  Put32(&out[at], dataOffset);
  Put32(&out[at + 4], 256);  // writers store the colour count here
  out[at + 8] = kPaletteTag;
  std::copy(pal.begin(), pal.end(), out.begin() + long(at + kBlockEntrySize));
}

}  // namespace

std::vector<uint8_t> Wsk_Write(const WskFileData& file, std::string* error) {
  const size_t n = file.frames.size();
  // The count and the frame numbers are stored in 16 bits. The comma drops Fail's false, so the
  // empty vector is what gets returned.
  if (n == 0 || n > 65535) return Fail(error, "an engine image needs 1 to 65535 frames"), std::vector<uint8_t>{};
  if (file.storageType == 5 || file.storageType > 6) return Fail(error, "unknown storage type"), std::vector<uint8_t>{};
  // The sum is an int, so 200 + 100 is seen as 300 and refused instead of wrapping to 44.
  if (file.clanCount && file.clanFirst + file.clanCount > 256)
    return Fail(error, "clan-colour range runs past the palette"), std::vector<uint8_t>{};
  const bool shared = SharesFirstFrameData(file.storageType);
  const WskFrameData& first = file.frames[0];
  const bool paletted = first.bits <= 8;
  const bool filePal = file.filePalette && paletted;
  if (filePal && file.palette.size() != kPaletteBytes)
    return Fail(error, "file palette must be 768 bytes"), std::vector<uint8_t>{};

  // Sizes first, then one pass of writing.
  auto dataSize = [&](const WskFrameData& f) {
    return f.picture.size() + f.planes[0].size() + f.planes[1].size() + f.planes[2].size();
  };
  size_t total = kHeaderSize + (filePal ? kPaletteBlockSize : 0);
  for (size_t k = 0; k < n; ++k) {
    const WskFrameData& f = file.frames[k];
    // Later frames of a shared type repeat the first frame's size and depth in their headers; they
    // keep their own hot spot and may bring their own palette.
    const WskFrameData& sizes = (shared && k > 0) ? first : f;
    const bool framePal = !file.filePalette && sizes.bits <= 8;
    if (framePal && f.palette.size() != kPaletteBytes && first.palette.size() != kPaletteBytes)
      return Fail(error, "frame " + std::to_string(k + 1) + " needs a 768-byte palette"), std::vector<uint8_t>{};
    if (shared && k > 0 && dataSize(f) != 0)
      return Fail(error, "frames after the first carry no data in this storage type"), std::vector<uint8_t>{};
    if (IsLibraryForm(file.storageType) && (f.planes[0].size() || f.planes[1].size() || f.planes[2].size()))
      return Fail(error, "sprite-library frames carry no opacity planes"), std::vector<uint8_t>{};
    total += kFrameHeaderSize + (framePal ? kPaletteBlockSize : 0) + dataSize(f);
  }
  // The end marker takes a full frame header, because NextFrame steps onto it and reads both its
  // links.
  total += kFrameHeaderSize;
  const size_t footprintAt = total;
  if (file.footprint) {
    const WskFootprint& fp = *file.footprint;
    if (fp.cells.size() != size_t(fp.width) * fp.height)
      return Fail(error, "footprint cells do not match its size"), std::vector<uint8_t>{};
    total += kFootprintHeaderSize + fp.cells.size();
  }
  if (total > 0xFFFFFFFFu) return Fail(error, "engine image too large"), std::vector<uint8_t>{};

  // Zero filling matters: fields not written below stay 0, among them the marker's next link, by
  // which NextFrame knows the end.
  std::vector<uint8_t> out(total, 0);
  uint8_t* h = out.data();
  std::memcpy(h + kHdrMagic, "KSUW", 4);
  h[kHdrVersion] = kVersion;
  Put32(h + kHdrTotalSize, uint32_t(total));
  // Set even when no palette is stored, as with 16-bit frames; the block list offset then stays 0
  // and Adopt looks for none.
  h[kHdrFilePalette] = file.filePalette ? 1 : 0;
  Put16(h + kHdrFrameCount, uint32_t(n));
  h[kHdrClanFirst] = file.clanFirst;
  h[kHdrClanCount] = file.clanCount;
  h[kHdrStorageType] = file.storageType;
  h[kHdrPingPong] = file.pingPong ? 1 : 0;
  for (int j = 0; j < 4; ++j) {
    Put16(h + kHdrSound + 4 * j, file.samples[j]);
    h[kHdrSound + 4 * j + 2] = file.triggerFrames[j];
  }
  size_t at = kHeaderSize;
  if (filePal) {
    h[kHdrBlockCount] = 1;
    Put32(h + kHdrBlockList, uint32_t(kHeaderSize));
    PutPaletteBlock(out, kHeaderSize, uint32_t(kHeaderSize + kBlockEntrySize), file.palette);
    at += kPaletteBlockSize;
  }
  Put32(h + kHdrFirstFrame, uint32_t(at));
  if (file.footprint) Put32(h + kHdrFootprint, uint32_t(footprintAt));

  size_t previous = 0;
  for (size_t k = 0; k < n; ++k) {
    const WskFrameData& f = file.frames[k];
    const WskFrameData& sizes = (shared && k > 0) ? first : f;
    const bool framePal = !file.filePalette && sizes.bits <= 8;
    uint8_t* fr = &out[at];
    Put32(fr + kFrPlane0Size, uint32_t(sizes.planes[0].size()));
    Put32(fr + kFrPlane1Size, uint32_t(sizes.planes[1].size()));
    Put32(fr + kFrPlane2Size, uint32_t(sizes.planes[2].size()));
    fr[kFrBits] = sizes.bits;
    Put16(fr + kFrNumber, uint32_t(k + 1));
    Put32(fr + kFrPixelSize, uint32_t(sizes.picture.size()));
    Put32(fr + kFrWidth, uint32_t(sizes.width));
    Put32(fr + kFrHeight, uint32_t(sizes.height));
    Put32(fr + kFrHotX, uint32_t(f.hotX));
    Put32(fr + kFrHotY, uint32_t(f.hotY));
    Put32(fr + kFrPacking, sizes.packing);
    Put32(fr + kFrPrev, uint32_t(previous));
    fr[kFrKind] = file.storageType;
    size_t dataAt = at + kFrameHeaderSize;
    if (framePal) {
      fr[kFrBlockCount] = 1;
      Put32(fr + kFrBlockList, uint32_t(kFrameHeaderSize));
      PutPaletteBlock(out, dataAt, uint32_t(kFrameHeaderSize + kBlockEntrySize),
                      f.palette.size() == kPaletteBytes ? f.palette : first.palette);
      dataAt += kPaletteBlockSize;
    }
    Put32(&out[at + kFrData], uint32_t(dataAt));
    size_t w = dataAt;
    // The order matters: SetupCurrentFrame finds the planes by adding the stored sizes to the
    // picture's offset.
    for (const std::vector<uint8_t>* part : {&f.picture, &f.planes[0], &f.planes[1], &f.planes[2]}) {
      std::copy(part->begin(), part->end(), out.begin() + long(w));
      w += part->size();
    }
    // w is where the next header goes, so the last frame links to the end marker.
    Put32(&out[at + kFrNext], uint32_t(w));
    previous = at;
    at = w;
  }
  Put32(&out[at + kFrPrev], uint32_t(previous));  // end marker
  if (file.footprint) {
    const WskFootprint& fp = *file.footprint;
    uint8_t* b = &out[footprintAt];
    Put16(b, fp.width);
    Put16(b + 2, fp.height);
    Put16(b + 6, uint16_t(fp.anchorX));
    Put16(b + 8, uint16_t(fp.anchorY));
    std::copy(fp.cells.begin(), fp.cells.end(), out.begin() + long(footprintAt + kFootprintHeaderSize));
  }
  return out;
}

// opacity must hold width x height bytes. The smaller planes take every second or fourth sample
// without averaging: pixel (3, 2) of the half plane comes from (6, 4).
void Wsk_BuildPlanes(int width, int height, const std::vector<uint8_t>& opacity, std::vector<uint8_t> planes[3]) {
  for (int s = 0; s < 3; ++s) {
    planes[s].clear();
    const int w = width >> s, h = height >> s;
    // A picture 3 wide has no quarter plane, as 3 >> 2 is 0; the plane stays empty and is stored
    // with size 0.
    if (w <= 0 || h <= 0) continue;
    std::vector<uint8_t> grid(size_t(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) grid[size_t(y) * w + x] = opacity[size_t(y << s) * width + (x << s)];
    std::vector<uint8_t> scratch(2 * grid.size());
    CRleEncoder enc;
    auto block = enc.Encode(scratch.data(), grid.data(), grid.size(), size_t(w));
    if (block) planes[s].assign(block.get(), block.get() + enc.GetLength());
  }
}

namespace {
WskFrameData MakeFrame(int width, int height, int bits, std::vector<uint8_t> bytes, const std::vector<uint8_t>& opacity,
                       int hotX, int hotY, bool packLz) {
  WskFrameData f;
  f.width = width;
  f.height = height;
  f.bits = uint8_t(bits);
  f.hotX = hotX;
  f.hotY = hotY;
  // Empty pixels are not packed, so packing keeps its 0 for raw.
  if (packLz && !bytes.empty()) {
    f.picture = Gfx_PackLzToVector(bytes.data(), bytes.size());
    f.packing = kPackLz;
  } else {
    f.picture = std::move(bytes);
  }
  // A grid that is too short, such as an empty one, gives a frame without planes and not an error.
  if (opacity.size() >= size_t(width) * height) Wsk_BuildPlanes(width, height, opacity, f.planes);
  return f;
}
}  // namespace

WskFrameData Wsk_MakeFrame8(int width, int height, const std::vector<uint8_t>& indices,
                            const std::vector<uint8_t>& opacity, int hotX, int hotY, bool packLz) {
  return MakeFrame(width, height, 8, indices, opacity, hotX, hotY, packLz);
}

WskFrameData Wsk_MakeFrame16(int width, int height, const std::vector<uint16_t>& pixels,
                             const std::vector<uint8_t>& opacity, int hotX, int hotY, bool packLz) {
  std::vector<uint8_t> bytes(pixels.size() * 2);
  // The bytes come from Put16, as in the headers; pixel 3 fills bytes 6 and 7.
  for (size_t k = 0; k < pixels.size(); ++k) Put16(&bytes[2 * k], pixels[k]);
  return MakeFrame(width, height, 16, std::move(bytes), opacity, hotX, hotY, packLz);
}
