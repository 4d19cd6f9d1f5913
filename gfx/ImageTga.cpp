// Truevision TGA pictures in and out, and Windows bitmap files out.
#include <algorithm>

#include "gfx/Image.h"
#include "gfx/PixelFormat.h"
#include "gfx/WskFormat.h"
#include "platform/File.h"
#include "platform/Log.h"
#include "platform/MessageBox.h"

using wsk::Get16;
using wsk::Put16;
using wsk::Put32;

namespace {
// Reads TGA pictures into the image's own buffers and writes an image out as TGA, engine image or
// Windows bitmap. A load runs from file bytes through header checks, palette and pixel decoding
// into temporary arrays. Once those have succeeded, the old buffers are freed, the rows are put in
// top-down order, and the result goes through ScaleDown and PackOpacity. Load failures leave their
// text in lastError_. SaveFile picks its writer by the source kind, while SaveBitmapFile stands
// apart and copes with index, 16-bit and 3-byte pixels.
constexpr size_t kMaxTgaPixels = size_t(16384) * 16384;
}  // namespace

// Returns false in every case, so a caller can record the error, show it and leave with a single
// return statement.
bool CImage::FailLoad(const std::string& name, const std::string& why) {
  lastError_ = name + ": " + why;
  // Windows-1252 text, as the message boxes take it.
  platform::ShowMessageBox("Le fichier " + name + " est endommag\xE9 (" + why + ").", "Erreur de chargement de fichier",
                           platform::MbButtons::Ok);
  return false;
}

// Only reads the bytes; the decoding lies in LoadTgaFromMemory. A file that cannot be read gets
// its own message, and the image keeps its present contents.
bool CImage::LoadTga(const std::string& name, int shift, int /*ignored*/, int premultiply) {
  std::vector<uint8_t> bytes;
  if (!platform::ReadWholeFile(name, bytes)) {
    lastError_ = name + ": cannot open";
    platform::ShowMessageBox("Le fichier " + name + " est impossible \xE0 charger.", "Erreur de chargement de fichier",
                             platform::MbButtons::Ok);
    return false;
  }
  return LoadTgaFromMemory(bytes, name, shift, premultiply);
}

// Works in two halves. Up to FreeData only local variables and lastError_ change, so each early
// return keeps the old picture; after it the members are rebuilt and there is no failure return
// left.
bool CImage::LoadTgaFromMemory(const std::vector<uint8_t>& file, const std::string& name, int shift, int premultiply) {
  const size_t size = file.size();
  if (size < 18) return FailLoad(name, "header cut short");
  const uint8_t* h = file.data();
  const int idLength = h[0], mapType = h[1], imageType = h[2];
  const int mapFirst = Get16(h + 3), mapLength = Get16(h + 5), mapEntryBits = h[7];
  const int width = Get16(h + 12), height = Get16(h + 14), depth = h[16], descriptor = h[17];
  if (depth > 32) {
    lastError_ = name + ": pixel depth above 32";
    return false;  // nothing loaded, no message
  }
  if (depth != 8 && depth != 16 && depth != 24 && depth != 32) return FailLoad(name, "unsupported pixel depth");
  // Bit 3 marks run-length packing, so types 9, 10 and 11 become 1, 2 and 3. Once this range check
  // has passed, imageType >= 9 is enough to recognise packed data.
  const int baseType = imageType & ~8;
  if (baseType < 1 || baseType > 3) return FailLoad(name, "unsupported image type");
  if (width == 0 || height == 0) return FailLoad(name, "empty picture");
  // Reduced by 2^shift, a picture narrower or lower than that would be empty.
  if (shift > 0 && shift <= 8 && ((width >> shift) == 0 || (height >> shift) == 0))
    return FailLoad(name, "picture too small for its reduction");
  size_t pos = 18 + size_t(idLength);
  if (pos > size) return FailLoad(name, "identification field cut short");

  // A map can also accompany deeper pixels. It is then still checked and stepped over, since pos
  // must reach the pixel data, but its colours are not used.
  const bool colourMapped = mapType != 0 && depth == 8;
  std::vector<uint8_t> palette;
  if (mapType != 0) {
    if (mapEntryBits != 24 && mapEntryBits != 32) return FailLoad(name, "unsupported colour-map entries");
    if (mapFirst + mapLength > 256) return FailLoad(name, "colour map longer than 256 entries");
    const size_t entry = size_t(mapEntryBits / 8);
    if (size - pos < entry * mapLength) return FailLoad(name, "colour map cut short");
    // Entries outside the map stay black. With mapFirst 16 and mapLength 16, the colours land in
    // bytes 48 to 95.
    palette.assign(768, 0);
    for (int k = 0; k < mapLength; ++k) std::copy_n(h + pos + entry * k, 3, palette.begin() + 3 * (mapFirst + k));
    pos += entry * mapLength;
  }

  // Decode into fresh buffers first: a damaged file leaves the image as it was.
  const size_t count = size_t(width) * height;
  const size_t bpp = size_t(depth / 8);
  // Sizes are checked against what the file can hold before anything is
  // allocated: a run packet gives at most 128 pixels.
  if (count > kMaxTgaPixels) return FailLoad(name, "picture too large");
  // A packet takes at least 1 + bpp bytes, and the extra 128 makes up for the rounding of the
  // division. With 40 bytes left at 24 bits the limit is 40 / 4 * 128 + 128 = 1408 pixels.
  if (imageType >= 9 && count > (size - pos) / (1 + bpp) * 128 + 128)
    return FailLoad(name, "run-length data cut short");
  std::vector<uint8_t> pixels;
  if (imageType >= 9) {
    pixels.reserve(count * bpp);
    while (pixels.size() < count * bpp) {
      if (pos >= size) return FailLoad(name, "run-length data cut short");
      const int head = h[pos++];
      // The low seven bits hold the count less one: 0x83 is a run of 4 pixels, 0x03 is 4 literal
      // pixels.
      const size_t n = size_t(head & 0x7F) + 1;
      // A packet may run past the last pixel. Only what fits is stored, which keeps the array at
      // exactly count pixels.
      const size_t room = count - pixels.size() / bpp;
      if (head & 0x80) {
        if (size - pos < bpp) return FailLoad(name, "run-length data cut short");
        for (size_t k = 0; k < std::min(n, room); ++k) pixels.insert(pixels.end(), h + pos, h + pos + bpp);
        pos += bpp;
      } else {
        if (size - pos < bpp * n) return FailLoad(name, "run-length data cut short");
        pixels.insert(pixels.end(), h + pos, h + pos + bpp * std::min(n, room));
        pos += bpp * n;
      }
    }
  } else {
    if (size - pos < count * bpp) return FailLoad(name, "pixel data cut short");
    pixels.assign(h + pos, h + pos + count * bpp);
  }

  FreeData();
  Init(owner_);
  // Grey pictures ask for 32 bits because the loop below fills three colour bytes and opacity
  // plane 0 for them, just as it does for 32-bit files.
  AllocBuffers(width, height, (depth == 8 && !colourMapped) ? 32 : depth);
  if (colourMapped) {
    SetPalette(palette.data(), 256);
    // SetPalette was given the full 256 entries, so the count is narrowed afterwards to the end of
    // the file's map.
    paletteSize_ = mapFirst + mapLength;
  }
  sourceKind_ = kSourceOwn;
  animState_ = kStateStill;
  const bool topDown = descriptor & 0x20, rightToLeft = descriptor & 0x10;
  for (int r = 0; r < height; ++r) {
    // Rows are stored bottom first unless bit 5 of the descriptor is set. In a picture of height
    // 3, file row 0 then goes to row 2.
    const int row = topDown ? r : height - 1 - r;
    for (int c = 0; c < width; ++c) {
      const int col = rightToLeft ? width - 1 - c : c;
      const uint8_t* v = &pixels[(size_t(r) * width + c) * bpp];
      const size_t at = size_t(row) * width + col;
      switch (depth) {
        case 8:
          if (colourMapped) {
            indexPixels_[at] = v[0];
          } else {
            std::fill_n(deepPixels_ + 3 * at, 3, v[0]);
            // The grey level serves as colour and opacity at once; the shift brings 0..255 down to
            // 0..31.
            planes_[0][at] = uint8_t(v[0] >> 3);
          }
          break;
        case 16:
          GetPixels16()[at] = Color_From565(Get16(v));
          break;
        case 24:
          std::copy_n(v, 3, deepPixels_ + 3 * at);
          break;
        case 32: {
          const int a = v[3];
          planes_[0][at] = uint8_t(a >> 3);
          for (int ch = 0; ch < 3; ++ch) {
            // No channel may exceed its alpha. With alpha 128, a channel of 200 becomes 128, and
            // premultiply lowers it further to 128 * 128 / 255 = 64.
            int cv = std::min<int>(v[ch], a);
            if (premultiply) cv = cv * a / 255;
            deepPixels_[3 * at + ch] = uint8_t(cv);
          }
          break;
        }
      }
    }
  }
  // Pictures without opacity of their own become fully opaque, 31 being the top of the scale used
  // above.
  if (!planes_[0]) {
    SetPlaneOwned(0, std::vector<uint8_t>(count, 31), false);
  } else {
    info_.planeSize[0] = int32_t(count);
  }
  ScaleDown(shift);
  PackOpacity();
  // Taken after ScaleDown so that it follows the final size and depth: 24 bits at 64 x 32 give
  // 6144 bytes.
  info_.pixelSize = GetBits() * info_.width * info_.height / 8;
  lastError_.clear();
  return true;
}

// An empty result means that there is nothing to write or that a side does not fit the 16-bit
// header fields; SaveTga relies on this to report failure. Opacity is not written.
std::vector<uint8_t> CImage::EncodeTga() const {
  const int w = info_.width, h = info_.height, bits = GetBits();
  if (!HasPixels() || w <= 0 || h <= 0 || w > 65535 || h > 65535) return {};
  const bool mapped = bits < 15;
  const size_t bpp = mapped ? 1 : size_t(bits / 8);
  std::vector<uint8_t> out(18, 0);
  if (mapped) {
    out[1] = 1;
    out[2] = 1;
    Put16(&out[5], uint32_t(paletteSize_));
    out[7] = 24;
  } else {
    out[2] = 2;
  }
  Put16(&out[12], uint32_t(w));
  Put16(&out[14], uint32_t(h));
  out[16] = uint8_t(bits);
  if (mapped) {
    std::vector<uint8_t> pal(size_t(paletteSize_) * 3, 0);
    if (palette_) std::copy_n(palette_, pal.size(), pal.begin());
    out.insert(out.end(), pal.begin(), pal.end());
  }
  // The descriptor byte stays 0, which means bottom row first, so the rows go out from last to
  // first and LoadTgaFromMemory turns them back.
  const uint8_t* src = GetPixels();
  for (int row = h - 1; row >= 0; --row)
    out.insert(out.end(), src + size_t(row) * w * bpp, src + size_t(row + 1) * w * bpp);
  return out;
}

int CImage::SaveTga(const std::string& name) const {
  const std::vector<uint8_t> bytes = EncodeTga();
  if (bytes.empty()) return 0;
  return platform::WriteWholeFile(name, bytes) ? 1 : 0;
}

// The two writers report success differently: SaveTga returns 1, whereas 0 is the good result from
// the engine image.
bool CImage::SaveFile(const std::string& name) const {
  if (sourceKind_ == kSourceOwn) return SaveTga(name) == 1;
  if (sourceKind_ == kSourceWsk && wsk_) return wsk_->SaveToFile(name) == 0;
  return false;
}

bool CImage::SaveBitmapFile(const std::string& name, bool indexed) const {
  const int w = info_.width, h = info_.height;
  if (!HasPixels() || w <= 0 || h <= 0) return false;
  // Without index pixels or a palette, a request for an indexed file falls back to 24 bits.
  indexed = indexed && indexPixels_ && palette_;
  // Bitmap rows are padded to a multiple of four bytes: 5 pixels at 24 bits take 15 bytes and
  // occupy 16.
  const size_t rowBytes = ((size_t(w) * (indexed ? 1 : 3)) + 3) & ~size_t(3);
  const size_t paletteBytes = indexed ? 1024 : 0;
  const size_t offset = 14 + 40 + paletteBytes;
  std::vector<uint8_t> out(offset + rowBytes * h, 0);
  out[0] = 'B';
  out[1] = 'M';
  Put32(&out[2], uint32_t(out.size()));
  Put32(&out[10], uint32_t(offset));
  Put32(&out[14], 40);
  Put32(&out[18], uint32_t(w));
  Put32(&out[22], uint32_t(h));
  Put16(&out[26], 1);
  Put16(&out[28], indexed ? 8 : 24);
  Put32(&out[34], uint32_t(rowBytes * h));
  if (indexed) {
    Put32(&out[46], 256);
    // File entries are four bytes wide; the palette fills three, and the fourth keeps its zero.
    for (int k = 0; k < 256; ++k) std::copy_n(palette_ + 3 * k, 3, &out[54 + 4 * k]);
  }
  for (int y = 0; y < h; ++y) {
    // A positive height in the header means bottom-up rows, so row 0 of the image is placed last.
    uint8_t* row = &out[offset + rowBytes * size_t(h - 1 - y)];
    for (int x = 0; x < w; ++x) {
      const size_t k = size_t(y) * w + x;
      if (indexed) {
        row[x] = indexPixels_[k];
      } else if (GetBits() == 8 && indexPixels_) {
        if (palette_) std::copy_n(palette_ + 3 * indexPixels_[k], 3, row + 3 * x);
      } else if (GetBits() == 16) {
        const uint16_t p = GetPixels16()[k];
        row[3 * x] = uint8_t(Color_GetBlue(p));
        row[3 * x + 1] = uint8_t(Color_GetGreen(p));
        row[3 * x + 2] = uint8_t(Color_GetRed(p));
      } else {
        std::copy_n(deepPixels_ + 3 * k, 3, row + 3 * x);
      }
    }
  }
  return platform::WriteWholeFile(name, out);
}
