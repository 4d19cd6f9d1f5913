// Sprite operations of the drawing surface that nothing in the game calls
// yet: other sources of the current sprite, other sprite depths, packing.
#include <algorithm>
#include <cstring>

#include "gfx/Affiche.h"
#include "gfx/ColorQuantizer.h"
#include "gfx/PixelFormat.h"
#include "gfx/RleEncoder.h"

// Expands 16-bit pixels into the surface's own buffer as blue, green, red bytes and points the
// sprite at it. The count must not exceed the pixels GetPixels16 provides.
void CAffiche::WidenTo24(size_t cells) {
  const uint16_t* source = GetPixels16();
  spriteOwn24_.resize(cells * 3);
  for (size_t i = 0; i < cells; ++i) {
    const uint16_t p = source[i];
    uint8_t* t = &spriteOwn24_[3 * i];
    t[0] = uint8_t(Color_GetBlue(p)), t[1] = uint8_t(Color_GetGreen(p)), t[2] = uint8_t(Color_GetRed(p));
  }
  sprite_.pixels24 = spriteOwn24_.data();
  sprite_.ownership = 0;
  sprite_.bytesPerPixel = 3;
}

// Builds a palette from deepPixels_ and maps the pixels to it, keeping the results in the
// surface's own buffers. AddImage has to run before BuildPalette, which replaces the counts with
// the indices that RemapImage looks up.
void CAffiche::QuantizeTo8() {
  CColorQuantizer q;
  q.AddImage(deepPixels_, info_, nullptr);
  // Asking for 255 gives at most 256 entries, because the quantizer appends one more, so an index
  // still fits in a byte.
  q.BuildPalette(255, deepPixels_);
  spriteOwnPalette_.assign(q.GetPalette(), q.GetPalette() + 768);
  q.SetSource(deepPixels_, info_);
  q.RemapImage(nullptr, 0);
  spriteOwn8_ = q.TakeResult();
  spriteOwnColours_.assign(256, 0);
  Color_ConvertPalette16(spriteOwnPalette_.data(), spriteOwnColours_.data(), 256);
  sprite_.data8 = spriteOwn8_.data();
  sprite_.palette = spriteOwnPalette_.data();
  sprite_.colours = spriteOwnColours_.data();
  sprite_.ownership = 0;
  sprite_.bytesPerPixel = 1;
}

// The sprite is released before the load and set up again whatever the result, so a failed load
// also passes through SetupSprite.
bool CAffiche::LoadFile(const std::string& name, platform::Window* window, int option) {
  ReleaseSprite();
  const bool ok = CImage::LoadFileForWindow(name, window, option, 0, 0, 0);
  CopyFrameInfoToSprite();
  SetupSprite();
  return ok;
}

void CAffiche::TakeImageFrame() {
  CopyFrameInfoToSprite();
  SetupSprite();
  info_.pixelSize = sprite_.dataSize;
}

// Borrows the other image's planes and, at 24 bits, its pixels without copying them, so that image
// must outlive their use here.
void CAffiche::AttachImage(const CImage* image, int state) {
  if (!image) return;
  const WskFrameInfo& in = image->GetFrameInfo();
  const int bits = image->GetBits();
  const size_t cells = size_t(std::max(in.width, 0)) * size_t(std::max(in.height, 0));
  const uint16_t* colours = image->GetColourTable();
  uint8_t* pixels = bits <= 8 ? image->GetIndexPixels() : image->GetDeepPixels();
  // A packed picture keeps its stored size; otherwise depth decides: 10 by 4 pixels take 40 bytes
  // at 8 bits, 80 at 16 and 120 at 24.
  const int dataSize = in.packing != 0 ? in.pixelSize : int(cells * size_t(bits <= 8 ? 1 : bits == 24 ? 3 : 2));
  SetSpriteData(pixels, in.width, in.height, bits, dataSize, in.packing, image->GetPlane(0), in.planeSize[0],
                in.spriteKind, image->GetPalette(), colours);
  // An indexed image with a palette but no colour table gets one converted here, held by this
  // surface.
  if (bits <= 8 && !colours && image->GetPalette()) {
    spriteOwnColours_.assign(256, 0);
    Color_ConvertPalette16(image->GetPalette(), spriteOwnColours_.data(), 256);
    sprite_.colours = spriteOwnColours_.data();
  }
  if (bits == 24) {
    // Three bytes a pixel: the 24-bit pointer, never the 16-bit one.
    sprite_.pixels16 = nullptr;
    sprite_.pixels24 = pixels;
    sprite_.bytesPerPixel = 3;
  }
  sprite_.hotX = in.hotX;
  sprite_.hotY = in.hotY;
  for (int s = 0; s < 3; ++s) {
    sprite_.planes[s] = image->GetPlane(s);
    sprite_.planeRaw[s] = sprite_.planes[s] && !image->IsPlanePacked(s);
    sprite_.planeSize[s] = in.planeSize[s];
  }
  sprite_.ownership = state;
}

void CAffiche::CopyDrawState(const CAffiche& other) {
  // Copying from itself must stop here, since ReleaseSprite would drop the very sprite to be
  // copied.
  if (&other == this || !other.HasSpritePixels()) return;
  ReleaseSprite();
  info_ = other.info_;
  sprite_ = other.sprite_;
  // Buffers the other surface converted for itself are copied, never shared.
  spriteOwn16_ = other.spriteOwn16_;
  spriteOwn24_ = other.spriteOwn24_;
  spriteOwn8_ = other.spriteOwn8_;
  spriteOwnPalette_ = other.spriteOwnPalette_;
  spriteOwnColours_ = other.spriteOwnColours_;
  // Redirects a pointer only if it led into the other surface's own buffer; pointers to outside
  // memory stay shared. The empty test keeps a null pointer from matching the null data() an empty
  // vector may return.
  auto repoint = [](auto& pointer, const auto& from, auto& to) {
    if (!from.empty() && pointer == from.data()) pointer = to.data();
  };
  repoint(sprite_.pixels16, other.spriteOwn16_, spriteOwn16_);
  repoint(sprite_.pixels24, other.spriteOwn24_, spriteOwn24_);
  repoint(sprite_.data8, other.spriteOwn8_, spriteOwn8_);
  repoint(sprite_.palette, other.spriteOwnPalette_, spriteOwnPalette_);
  repoint(sprite_.colours, other.spriteOwnColours_, spriteOwnColours_);
  sprite_.ownership = 2;
  spriteDepth_ = other.spriteDepth_;
  clipLeft = other.clipLeft, clipTop = other.clipTop, clipRight = other.clipRight, clipBottom = other.clipBottom;
  zoomLevel = other.zoomLevel;
  lowestZoom = other.lowestZoom, highestZoom = other.highestZoom;
  fillColour = other.fillColour;
  applyHotSpot = other.applyHotSpot;
  gridOriginX = other.gridOriginX, gridOriginY = other.gridOriginY;
  noPresent = other.noPresent;
}

// Turns the converted buffer into the image's real pixel data. Each branch compares pointers, as a
// filled buffer alone does not show that the sprite is drawn from it.
void CAffiche::RestoreSpriteDepth() {
  if (!spriteOwn8_.empty() && sprite_.data8 == spriteOwn8_.data()) {
    ReplaceIndex(std::move(spriteOwn8_));
    ReplaceDeep({});
    SetPalette(spriteOwnPalette_.data(), 256);
    sprite_.data8 = indexPixels_;
    sprite_.palette = palette_;
    sprite_.colours = colourTable_;
    info_.bits = 8;
  } else if (!spriteOwn16_.empty() && sprite_.pixels16 == spriteOwn16_.data()) {
    // A vector of 16-bit values cannot be moved into one of bytes, so it is copied: 100 pixels
    // become 200 bytes.
    std::vector<uint8_t> bytes(spriteOwn16_.size() * 2);
    std::memcpy(bytes.data(), spriteOwn16_.data(), bytes.size());
    ReplaceDeep(std::move(bytes));
    ReplaceIndex({});
    sprite_.pixels16 = GetPixels16();
    info_.bits = 16;
  } else if (!spriteOwn24_.empty() && sprite_.pixels24 == spriteOwn24_.data()) {
    ReplaceDeep(std::move(spriteOwn24_));
    ReplaceIndex({});
    sprite_.pixels24 = deepPixels_;
    info_.bits = 24;
  } else {
    return;
  }
  // Cleared only now that the sprite points at the image's buffers; earlier, its pixel pointer
  // would have been left dangling.
  spriteOwn8_.clear();
  spriteOwn16_.clear();
  spriteOwn24_.clear();
  spriteOwnPalette_.clear();
  spriteOwnColours_.clear();
  info_.packing = 0;
  sprite_.ownership = 0;
}

void CAffiche::MakeSolidSprite(int width, int height) {
  if (width <= 0 || height <= 0) return;
  const size_t cells = size_t(width) * size_t(height);
  // Tested before ReleaseSprite, so an unsuitable depth leaves the current sprite as it was.
  if (spriteDepth_ != 15 && spriteDepth_ != 16 && spriteDepth_ != 24) return;
  ReleaseSprite();
  sprite_.width = width;
  sprite_.height = height;
  sprite_.kind = 0;
  sprite_.ownership = 0;
  if (spriteDepth_ == 24) {
    spriteOwn24_.resize(cells * 3);
    for (size_t i = 0; i < cells; ++i) {
      spriteOwn24_[3 * i] = fillColour.blue;
      spriteOwn24_[3 * i + 1] = fillColour.green;
      spriteOwn24_[3 * i + 2] = fillColour.red;
    }
    sprite_.pixels24 = spriteOwn24_.data();
    sprite_.bytesPerPixel = 3;
  } else {
    spriteOwn16_.assign(cells, Color_MakePixel16(fillColour.red, fillColour.green, fillColour.blue));
    sprite_.pixels16 = spriteOwn16_.data();
    sprite_.bytesPerPixel = 2;
  }
  sprite_.dataSize = int(cells) * sprite_.bytesPerPixel;
}

void CAffiche::PackSprite8() {
  const int w = sprite_.width, h = sprite_.height;
  if (!sprite_.data8 || sprite_.packing != 0 || w <= 0 || h <= 0) return;
  if (sprite_.kind >= kKindLibrary && sprite_.kind != 255) return;  // already in the library's form
  const size_t length = size_t(w) * size_t(h);
  std::vector<uint8_t> scratch(2 * length);
  CRleEncoder encoder;
  // Encoding must finish before ReplaceIndex, as data8 may point into the buffer being replaced.
  // If the encoder returns nothing, the sprite stays unpacked.
  auto packed = encoder.Encode(scratch.data(), sprite_.data8, length, size_t(w));
  if (!packed) return;
  ReplaceIndex(std::vector<uint8_t>(packed.get(), packed.get() + encoder.GetLength()));
  sprite_.data8 = indexPixels_;
  // Sprite and image info change together; the size is now the packed length, not width times
  // height.
  sprite_.packing = info_.packing = 8;
  sprite_.dataSize = info_.pixelSize = int(encoder.GetLength());
}
