// Conversion of an 8-bit picture with its opacity plane into the interlaced
// RLE sprite that the sprite-blitter library draws.
#include <algorithm>
#include <cstring>

#include "gfx/Affiche.h"
#include "gfx/Packing.h"
#include "gfx/Rle116.h"
#include "platform/Log.h"

namespace {

// Raw indices and raw opacity of an 8-bit picture; false when it has none.
bool RawPicture(const CImage& image, std::vector<uint8_t>& indices, std::vector<uint8_t>& opacity) {
  const WskFrameInfo& info = image.GetFrameInfo();
  // Negative sizes count as 0, so a frame without a valid size ends in the cells == 0 refusal
  // below.
  const size_t cells = size_t(std::max(info.width, 0)) * size_t(std::max(info.height, 0));
  const uint8_t* pixels = image.GetIndexPixels();
  const uint8_t* plane = image.GetPlane(0);
  if (image.GetBits() != 8 || !pixels || !image.GetPalette() || !plane || cells == 0) return false;
  // One byte more than the picture needs; the LZ unpacker gets this larger size as its output
  // limit.
  indices.assign(cells + 1, 0);
  if (info.packing == 0) {
    std::memcpy(indices.data(), pixels, cells);
  } else if (info.packing & 2) {
    if (Gfx_UnpackLzChecked(pixels, size_t(info.pixelSize), indices.data(), indices.size()) < 0) return false;
  } else if (!Gfx_CheckRle(pixels, size_t(info.pixelSize), cells)) {
    // Gfx_UnpackRle is given no source length, so the runs must be checked against pixelSize
    // before it may walk them. The packed opacity plane below follows the same rule.
    return false;
  } else {
    Gfx_UnpackRle(pixels, indices.data(), int(cells));
  }
  opacity.assign(cells, 0);
  if (image.IsPlanePacked(0)) {
    if (!Gfx_CheckRle(plane, size_t(info.planeSize[0]), cells)) return false;
    Gfx_UnpackRle(plane, opacity.data(), int(cells));
  } else {
    std::memcpy(opacity.data(), plane, cells);
  }
  return true;
}

// Encodes at full size, unlike RLEInterlace, which reduces by the zoom first. False means that the
// picture was unsuitable or the encoder returned nothing.
bool ConvertPicture(const CImage& picture, std::vector<uint8_t>& block) {
  std::vector<uint8_t> indices, opacity;
  if (!RawPicture(picture, indices, opacity)) return false;
  const WskFrameInfo& info = picture.GetFrameInfo();
  block = Rle116_Encode(indices.data(), opacity.data(), info.width, info.height, picture.GetPalette(), info.width,
                        info.height);
  return !block.empty();
}

}  // namespace

void Gfx_InstallSpriteConverter() { CWskImage::SetSpriteConverter(ConvertPicture); }

// Replaces the surface's own picture by its encoded form and returns 0, or -1 on failure.
// Everything that can fail runs before ReplaceIndex, so a failed call leaves the picture as it
// was.
int CAffiche::RLEInterlace() {
  std::vector<uint8_t> indices, opacity;
  if (!RawPicture(*this, indices, opacity)) {
    platform::LogWarning(GetBits() > 8 ? "interlaced sprite: the picture has more than 8 bits per pixel"
                                       : "interlaced sprite: the picture needs 8-bit pixels, a palette and an "
                                         "opacity plane");
    return -1;
  }
  // At a reduced zoom the sprite holds the reduced picture (every 2^z-th
  // pixel of every 2^z-th row), so its rows match the size in its header.
  const int z = Z();
  const int w = info_.width >> z, h = info_.height >> z;
  if (z > 0) {
    std::vector<uint8_t> ri(size_t(w) * h + 1, 0), ro(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // With z = 1 and a width of 64, reduced pixel (3, 2) reads from 4 * 64 + 6 = 262 and is
        // stored at 2 * 32 + 3 = 67.
        const size_t from = (size_t(y) << z) * size_t(info_.width) + (size_t(x) << z);
        ri[size_t(y) * w + x] = indices[from];
        ro[size_t(y) * w + x] = opacity[from];
      }
    indices.swap(ri);
    opacity.swap(ro);
  }
  std::vector<uint8_t> bytes = Rle116_Encode(indices.data(), opacity.data(), w, h, palette_, w, h);
  if (bytes.empty()) return -1;
  // The size must be read before the vector is moved away on the next line.
  const int size = int(bytes.size());
  ReplaceIndex(std::move(bytes));
  ReplaceDeep({});
  // The encoder has already taken the opacity into the block, so the separate planes and the deep
  // pixels go.
  for (int s = 0; s < 3; ++s) SetPlaneOwned(s, {}, false);
  info_.spriteKind = kKindLibrary;
  info_.pixelSize = size;
  info_.packing = 0;
  for (int s = 0; s < 3; ++s) {
    sprite_.planes[s] = nullptr;
    sprite_.planeRaw[s] = false;
    sprite_.planeSize[s] = 0;
  }
  sprite_.dataSize = size;
  // CopyFrameInfoToSprite does not fill this pointer. Until SetupSprite or SetSpriteData sets it,
  // FillBlitParams reports the sprite as not ready.
  sprite_.data8 = nullptr;
  // Must follow the change of info_.spriteKind, since this call carries the new kind into sprite_.
  CopyFrameInfoToSprite();
  return 0;
}
