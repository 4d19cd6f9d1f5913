// Footprints, compaction and single-frame extraction of engine images.
#include <algorithm>

#include "gfx/WskFormat.h"
#include "gfx/WskImage.h"

using namespace wsk;

// Returns 1 for a block belonging to the whole file, 0 for one of the current frame and -1 for
// none, in which case the outputs hold -1, 0 and null. A file block wins over frame blocks, and a
// damaged file block does not fall back to them. The cells pointer leads into this image's own
// memory and is not a copy.
int CWskImage::GetFootprint(int* width, int* height, int* anchorX, int* anchorY, const uint8_t** cells) const {
  *width = *height = -1;
  *anchorX = *anchorY = 0;
  *cells = nullptr;
  if (!IsLoaded()) return -1;
  // Subtracts from the total size instead of adding to the offset, so a huge offset cannot wrap
  // around. A 4 x 3 block needs 10 + 12 = 22 bytes from its start.
  auto inside = [&](size_t at) {
    if (at == 0 || at > totalSize_ || totalSize_ - at < kFootprintHeaderSize) return false;
    const size_t cellsSize = size_t(Get16(memory_.data() + at)) * Get16(memory_.data() + at + 2);
    return totalSize_ - at - kFootprintHeaderSize >= cellsSize;
  };
  size_t block = 0;
  int result = -1;
  const size_t fileBlock = U32(kHdrFootprint);
  if (fileBlock != 0) {
    if (!inside(fileBlock)) return -1;
    block = fileBlock;
    result = 1;
  } else {
    if (SharesFirstFrameData(memory_[kHdrStorageType]) || currentFrame_ == kNone) return -1;
    const size_t frameBlock = U32(currentFrame_ + kFrFootprint);
    if (!inside(frameBlock)) return -1;
    block = frameBlock;
    result = 0;
  }
  const uint8_t* b = memory_.data() + block;
  const int w = Get16(b), h = Get16(b + 2);
  if (w == 0 || h == 0) return -1;
  *width = w;
  *height = h;
  // Anchors are read only from version 200 on and are signed; for older files they stay 0.
  if (memory_[kHdrVersion] >= kVersion) {
    *anchorX = int16_t(Get16(b + 6));
    *anchorY = int16_t(Get16(b + 8));
  }
  *cells = b + kFootprintHeaderSize;
  return result;
}

// Takes the file's footprint block to be the tail of the file, where SetBlock puts it, and
// subtracts its length. Without a block, or with one whose header lies outside the file, the whole
// size is returned.
size_t CWskImage::GetSizeWithoutFootprint() const {
  if (!IsLoaded()) return 0;
  const size_t at = U32(kHdrFootprint);
  if (at == 0 || at > totalSize_ || totalSize_ - at < kFootprintHeaderSize) return totalSize_;
  const size_t block = kFootprintHeaderSize + size_t(Get16(&memory_[at])) * Get16(&memory_[at + 2]);
  return block <= totalSize_ ? totalSize_ - block : totalSize_;
}

// Adds up header, palette blocks, frames with their data, and the end marker, leaving out
// footprints. One 10 x 10 unpacked 8-bit frame with one file palette and no planes gives 84 + 780
// + 96 + 100 + 96 = 1156.
size_t CWskImage::GetCompactSize() const {
  if (!IsLoaded()) return 0;
  if (SharesFirstFrameData(memory_[kHdrStorageType])) return GetSizeWithoutFootprint();
  size_t size = kHeaderSize + kPaletteBlockSize * memory_[kHdrBlockCount];
  size_t at = firstFrame_;
  for (int k = 0; k < GetFrameCount(); ++k) {
    const uint8_t* f = &memory_[at];
    size += kFrameHeaderSize + kPaletteBlockSize * f[kFrBlockCount] + Get32(f + kFrPixelSize) +
            Get32(f + kFrPlane0Size) + Get32(f + kFrPlane1Size) + Get32(f + kFrPlane2Size);
    at = Get32(f + kFrNext);
  }
  return size + kFrameHeaderSize;
}

// Copies each kept piece to the offset it had before, so links and data offsets stay valid and
// dropped blocks leave gaps. The buffer must therefore hold GetSizeWithoutFootprint() bytes, and
// the gaps keep whatever the caller put there.
void CWskImage::CopyCompacted(uint8_t* buffer, bool dropFrameFootprints) {
  if (!IsLoaded() || !buffer) return;
  if (SharesFirstFrameData(memory_[kHdrStorageType])) {
    std::copy_n(memory_.begin(), GetSizeWithoutFootprint(), buffer);
    Put32(buffer + kHdrFootprint, 0);
    return;
  }
  const size_t limit = GetSizeWithoutFootprint();
  auto copy = [&](size_t at, size_t n) {
    if (at <= limit && n <= limit - at) std::copy_n(memory_.begin() + long(at), n, buffer + at);
  };
  copy(0, std::min(limit, kHeaderSize + kPaletteBlockSize * memory_[kHdrBlockCount]));
  Put32(buffer + kHdrFootprint, 0);
  size_t at = firstFrame_;
  for (int k = 0; k < GetFrameCount(); ++k) {
    const uint8_t* f = &memory_[at];
    copy(at, kFrameHeaderSize + kPaletteBlockSize * f[kFrBlockCount]);
    const size_t dataAt = Get32(f + kFrData);
    const size_t dataSize = size_t(Get32(f + kFrPixelSize)) + Get32(f + kFrPlane0Size) + Get32(f + kFrPlane1Size) +
                            Get32(f + kFrPlane2Size);
    if (!(SharesFirstFrameData(memory_[kHdrStorageType]) && k > 0)) copy(dataAt, dataSize);
    const size_t fp = Get32(f + kFrFootprint);
    // The current frame's block is dropped in either mode, since SetBlock is about to replace or
    // remove it.
    const bool keep = fp != 0 && at != currentFrame_ && !dropFrameFootprints && fp + kFootprintHeaderSize <= limit;
    if (keep) {
      copy(fp, kFootprintHeaderSize + size_t(Get16(&memory_[fp])) * Get16(&memory_[fp + 2]));
    } else if (at + kFrFootprint + 4 <= limit) {
      Put32(buffer + at + kFrFootprint, 0);
      // The link is cleared in this image as well as in the copy, so the call changes the image it
      // reads from.
      if (fp != 0) Put32(&memory_[at + kFrFootprint], 0);
    }
    at = Get32(f + kFrNext);
  }
  copy(at, kFrameHeaderSize);
}

namespace {
// Whether everything CopyCompacted keeps (header, frames, their data, the end
// marker) lies within the first `base` bytes. A damaged file whose footprint
// block or total size cuts into its frames cannot be rebuilt that way.
bool FramesFit(const CWskImage& image, size_t base) {
  const uint8_t* m = image.Data();
  if (base < kHeaderSize + kPaletteBlockSize * m[kHdrBlockCount]) return false;
  const bool shared = SharesFirstFrameData(m[kHdrStorageType]);
  const int count = image.GetFrameCount();
  size_t at = Get32(m + kHdrFirstFrame);
  // Goes one step beyond the frame count so that the end marker, which CopyCompacted also copies,
  // is checked too.
  for (int k = 0; k <= count; ++k) {
    if (at > base || base - at < kFrameHeaderSize) return false;
    if (k == count) break;  // the end marker
    const uint8_t* f = m + at;
    if (base - at < kFrameHeaderSize + kPaletteBlockSize * f[kFrBlockCount]) return false;
    if (!(shared && k > 0)) {
      const uint64_t dataAt = Get32(f + kFrData);
      const uint64_t dataSize = uint64_t(Get32(f + kFrPixelSize)) + Get32(f + kFrPlane0Size) +
                                Get32(f + kFrPlane1Size) + Get32(f + kFrPlane2Size);
      if (dataAt > base || dataSize > base - dataAt) return false;
    }
    at = Get32(f + kFrNext);
  }
  return true;
}

// Rebuilds the file in a new buffer, puts the new block at its end and loads the result. Null
// cells remove the block. The old file block goes in both modes, because GetFootprint would
// otherwise find it before a frame's block.
bool SetBlock(CWskImage& image, int width, int height, int anchorX, int anchorY, const uint8_t* cells, bool frameBlock,
              size_t currentFrame) {
  if (!image.IsLoaded() || width < 0 || height < 0 || width > 65535 || height > 65535) return false;
  const size_t base = image.GetSizeWithoutFootprint();
  if (!FramesFit(image, base)) return false;
  const size_t block = cells ? kFootprintHeaderSize + size_t(width) * height : 0;
  std::vector<uint8_t> out(base + block, 0);
  image.CopyCompacted(out.data(), !frameBlock);
  // GetFootprint ignores the anchors of lower versions, so the version is raised to make them
  // count.
  if (out[kHdrVersion] < kVersion) out[kHdrVersion] = kVersion;
  Put32(&out[kHdrTotalSize], uint32_t(out.size()));
  Put32(&out[kHdrFootprint], 0);
  if (cells) {
    uint8_t* b = &out[base];
    Put16(b, uint32_t(width));
    Put16(b + 2, uint32_t(height));
    // Negative anchors survive the unsigned field: -5 is stored as 65531 and read back as -5.
    Put16(b + 6, uint16_t(anchorX));
    Put16(b + 8, uint16_t(anchorY));
    std::copy_n(cells, size_t(width) * height, b + kFootprintHeaderSize);
    if (frameBlock)
      Put32(&out[currentFrame + kFrFootprint], uint32_t(base));
    else
      Put32(&out[kHdrFootprint], uint32_t(base));
  } else if (frameBlock) {
    Put32(&out[currentFrame + kFrFootprint], 0);
  }
  return image.LoadFromMemory(std::move(out), "engine image with a new footprint");
}
}  // namespace

bool CWskImage::SetFootprint(int width, int height, int anchorX, int anchorY, const uint8_t* cells) {
  // Frame and direction are saved before the load and put back after it. The saved offset still
  // names the same frame because the rebuild moves no frame header.
  const size_t frame = currentFrame_;
  const int direction = direction_;
  if (!SetBlock(*this, width, height, anchorX, anchorY, cells, false, frame)) return false;
  frameToShow_ = frame;
  direction_ = direction;
  SetupCurrentFrame();
  return true;
}

bool CWskImage::SetFrameFootprint(int width, int height, int anchorX, int anchorY, const uint8_t* cells) {
  // Frame blocks are refused for storage types with shared data, as GetFootprint does not look for
  // them there.
  if (currentFrame_ == kNone || SharesFirstFrameData(GetStorageType())) return false;
  const size_t frame = currentFrame_;
  const int direction = direction_;
  if (!SetBlock(*this, width, height, anchorX, anchorY, cells, true, frame)) return false;
  frameToShow_ = frame;
  direction_ = direction;
  SetupCurrentFrame();
  return true;
}

// Builds a complete one-frame file from frame n and loads it in place of this image, so the other
// frames are lost. The palette in use becomes the file palette, and footprints are not carried
// over.
bool CWskImage::ExtractCurrentFrame(int n) {
  if (!IsLoaded()) return false;
  GoToFrame(n);
  const uint8_t* f = &memory_[currentFrame_];
  const uint8_t* pal = GetPalette();
  // With a palette the frame header sits at 84 + 780 = 864 and its data at 960; without one they
  // sit at 84 and 180.
  const size_t firstAt = kHeaderSize + (pal ? kPaletteBlockSize : 0);
  const size_t dataAt = firstAt + kFrameHeaderSize;
  const size_t data =
      size_t(Get32(f + kFrPixelSize)) + Get32(f + kFrPlane0Size) + Get32(f + kFrPlane1Size) + Get32(f + kFrPlane2Size);
  // The one frame is followed by an end marker, as in every file.
  std::vector<uint8_t> out(dataAt + data + kFrameHeaderSize, 0);
  std::copy_n(memory_.begin(), kHeaderSize, out.begin());
  Put16(&out[kHdrFrameCount], 1);
  Put32(&out[kHdrTotalSize], uint32_t(out.size()));
  Put32(&out[kHdrFootprint], 0);
  Put32(&out[kHdrFirstFrame], uint32_t(firstAt));
  if (pal) {
    out[kHdrFilePalette] = 1;
    out[kHdrBlockCount] = 1;
    Put32(&out[kHdrBlockList], uint32_t(kHeaderSize));
    // Offsets in the header's block list count from the start of the file, so the palette is at 84
    // + 12 = 96.
    Put32(&out[kHeaderSize], uint32_t(kHeaderSize + kBlockEntrySize));
    Put32(&out[kHeaderSize + 4], 256);
    out[kHeaderSize + 8] = kPaletteTag;
    std::copy_n(pal, kPaletteBytes, out.begin() + long(kHeaderSize + kBlockEntrySize));
  } else {
    out[kHdrFilePalette] = 0;
    out[kHdrBlockCount] = 0;
    Put32(&out[kHdrBlockList], 0);
  }
  uint8_t* fr = &out[firstAt];
  std::copy_n(f, kFrameHeaderSize, fr);
  // The copied header still describes its old place in the chain, so number, links and offsets are
  // rewritten; Validate requires the first frame to be number 1 with no previous link.
  Put16(fr + kFrNumber, 1);
  Put32(fr + kFrData, uint32_t(dataAt));
  Put32(fr + kFrNext, uint32_t(dataAt + data));
  Put32(fr + kFrPrev, 0);
  fr[kFrBlockCount] = 0;
  Put32(fr + kFrBlockList, 0);
  Put32(fr + kFrFootprint, 0);
  if (picture_ != kNone) std::copy_n(memory_.begin() + long(picture_), data, out.begin() + long(dataAt));
  // The end marker's next link stays 0 from the zeroed buffer, which is how Validate recognises
  // the end of the chain.
  Put32(&out[dataAt + data + kFrPrev], uint32_t(firstAt));
  return LoadFromMemory(std::move(out), "extracted frame");
}
