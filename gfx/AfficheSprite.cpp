// The current sprite of a drawing surface: taken from the image or from the
// current frame of an engine image, in the form the blitters need.
#include <algorithm>

#include "gfx/Affiche.h"
#include "gfx/PixelFormat.h"
#include "gfx/WskImage.h"

// Keeps sprite_, the record the draws read, in step with the picture held by the image base class.
// Whenever the frame changes, CopyFrameInfoToSprite runs first for size, hot spot and kind, then
// SetupSprite takes the pixels, colours and planes in the form that spriteDepth_ asks for. Most
// pointers in sprite_ are borrowed from the image, so they must be taken again after any change to
// its buffers.
void CAffiche::AttachWskImage(CWskImage* image, platform::Window* window) {
  PrepareDraw();
  ReleaseSprite();
  if (!image) {
    // Nothing to draw: forget the frame the pointers may still name.
    CImage::FreeData();
    CImage::Init(window);
    info_ = WskFrameInfo{};
    // ReleaseSprite keeps the old kind, so the empty state has to be set here.
    sprite_.kind = 255;
    return;
  }
  image->SetPixelFormat(g_PixelFormat.bitsPerPixel);
  CImage::AttachWskImage(image, window);
  CopyFrameInfoToSprite();
  SetupSprite();
  // SetupSprite sets ownership itself, so this must come after it.
  sprite_.ownership = 2;
}

void CAffiche::NextFrame() {
  CImage::NextFrame();
  CopyFrameInfoToSprite();
  SetupSprite();
  sprite_.ownership = 2;
}

void CAffiche::PrevFrame() {
  CImage::PrevFrame();
  CopyFrameInfoToSprite();
  SetupSprite();
  sprite_.ownership = 2;
}

void CAffiche::SetFrameDirect(int n) {
  CImage::SetFrame(n);
  // The frame is taken explicitly here, and only when an engine image is attached.
  if (wsk_) TakeFrame();
  CopyFrameInfoToSprite();
  SetupSprite();
  sprite_.ownership = 2;
}

// Frames count from 1, and numbers outside 1 to count are ignored. The frame is reached through
// NextFrame or PrevFrame, with the play direction changed for the walk and restored at the end.
void CAffiche::GoToFrame(int n) {
  const int count = CImage::GetFrameCount();
  if (n <= 0 || n > count) return;
  const int direction = CImage::GetPlayDirection();
  int current = CImage::GetCurrentFrame();
  if (current < n) {
    CImage::SetPlayDirection(0);
    // The step limit ends the loop if stepping never lands on n.
    for (int steps = 0; current != n && steps < count; ++steps) {
      NextFrame();
      current = CImage::GetCurrentFrame();
    }
  } else if (current > n) {
    CImage::SetPlayDirection(1);
    while (current != n && current > 1) {
      PrevFrame();
      current = CImage::GetCurrentFrame();
    }
  } else {
    SetupSprite();
    sprite_.ownership = 2;
  }
  CImage::SetPlayDirection(direction);
}

void CAffiche::CopyFrameInfoToSprite() {
  sprite_.width = info_.width;
  sprite_.height = info_.height;
  sprite_.hotX = info_.hotX;
  sprite_.hotY = info_.hotY;
  sprite_.kind = int16_t(info_.spriteKind);
}

void CAffiche::SetupSprite() {
  // Buffers of an earlier conversion go; the new sprite takes the image's.
  spriteOwn16_.clear();
  spriteOwn24_.clear();
  spriteOwn8_.clear();
  spriteOwnPalette_.clear();
  spriteOwnColours_.clear();
  // All forms are cleared first, so a depth that no branch below handles leaves null pointers
  // rather than those of the last sprite.
  sprite_.pixels16 = nullptr;
  sprite_.pixels24 = nullptr;
  sprite_.data8 = nullptr;
  sprite_.palette = nullptr;
  sprite_.colours = nullptr;
  const int bits = GetBits();
  const size_t cells = size_t(std::max(info_.width, 0)) * size_t(std::max(info_.height, 0));
  if (bits == 8 || (bits < 8 && indexPixels_)) {
    sprite_.data8 = indexPixels_;
    sprite_.palette = palette_;
    // Built only when the image has no colour table. Keeping it in colourTable_ lets later calls
    // reuse it.
    if (!colourTable_ && palette_) {
      ownColours_.assign(256, 0);
      Color_ConvertPalette16(palette_, ownColours_.data(), 256);
      colourTable_ = ownColours_.data();
    }
    sprite_.colours = colourTable_;
    sprite_.ownership = 1;
    sprite_.bytesPerPixel = 1;
  } else if (bits == 16 && spriteDepth_ == 24 && deepPixels_ && info_.packing == 0) {
    WidenTo24(cells);
  } else if (bits == 16) {
    sprite_.pixels16 = GetPixels16();
    sprite_.ownership = 1;
    sprite_.bytesPerPixel = 2;
  } else if (bits == 24 && deepPixels_ && spriteDepth_ == 8 && info_.packing == 0) {
    QuantizeTo8();
  } else if (bits == 24 && deepPixels_ && spriteDepth_ == 24) {
    sprite_.pixels24 = deepPixels_;
    sprite_.ownership = 1;
    sprite_.bytesPerPixel = 3;
  } else if (bits == 24 && deepPixels_) {
    // A packed 24-bit picture is not converted, and pixels16 stays null.
    if (info_.packing == 0) {
      spriteOwn16_.resize(cells);
      for (size_t i = 0; i < cells; ++i) {
        const uint8_t* p = deepPixels_ + 3 * i;
        // The bytes lie as blue, green, red, so they are passed in reverse.
        spriteOwn16_[i] = Color_MakePixel16(p[2], p[1], p[0]);
      }
      sprite_.pixels16 = spriteOwn16_.data();
    }
    sprite_.ownership = 0;
    sprite_.bytesPerPixel = 2;
  }
  for (int s = 0; s < 3; ++s) {
    sprite_.planes[s] = planes_[s];
    sprite_.planeRaw[s] = planes_[s] && !planePacked_[s];
    sprite_.planeSize[s] = info_.planeSize[s];
  }
  sprite_.packing = info_.packing;
  // Unpacked size comes from the dimensions: 64 x 32 at 2 bytes gives 4096.
  sprite_.dataSize = sprite_.packing != 0 ? info_.pixelSize : int(cells * std::max(sprite_.bytesPerPixel, 1));
  // Library sprites are stored whole: their size is the picture block's.
  if (sprite_.kind >= kKindLibrary && sprite_.kind != 255) sprite_.dataSize = info_.pixelSize;
}

void CAffiche::ReleaseSprite() {
  spriteOwn16_.clear();
  spriteOwn24_.clear();
  spriteOwn8_.clear();
  spriteOwnPalette_.clear();
  spriteOwnColours_.clear();
  const int kind = sprite_.kind;
  // Clearing the vectors invalidates pointers into them, so the record is reset with them; only
  // the kind survives.
  sprite_ = SpriteRecord{};
  sprite_.kind = kind;
}

// The base class may change plane 0, so its pointer, raw flag and size are read again. PackOpacity
// does the same.
void CAffiche::UnpackOpacity() {
  CImage::UnpackOpacity();
  sprite_.planes[0] = planes_[0];
  sprite_.planeRaw[0] = planes_[0] && !planePacked_[0];
  sprite_.planeSize[0] = info_.planeSize[0];
}

void CAffiche::PackOpacity() {
  CImage::PackOpacity();
  sprite_.planes[0] = planes_[0];
  sprite_.planeRaw[0] = planes_[0] && !planePacked_[0];
  sprite_.planeSize[0] = info_.planeSize[0];
}

void CAffiche::SetHotSpot(int x, int y) {
  CImage::SetHotSpot(x, y);
  // Without an engine image the values are written to info_ directly, as the copy below reads them
  // from there.
  if (!wsk_) {
    info_.hotX = x;
    info_.hotY = y;
  }
  CopyFrameInfoToSprite();
}

// Stores the caller's pointers without copying, so the buffers must outlive their use here. Size,
// kind and packing also go to info_, which keeps a later CopyFrameInfoToSprite consistent.
void CAffiche::SetSpriteData(uint8_t* pixels, int width, int height, int bits, int dataSize, int packing,
                             const uint8_t* plane0, int plane0Size, int kind, const uint8_t* palette,
                             const uint16_t* colours) {
  ReleaseSprite();
  sprite_.width = info_.width = width;
  sprite_.height = info_.height = height;
  sprite_.kind = info_.spriteKind = kind;
  sprite_.packing = info_.packing = packing;
  sprite_.dataSize = info_.pixelSize = dataSize;
  sprite_.planes[0] = plane0;
  sprite_.planeSize[0] = plane0Size;
  sprite_.ownership = 1;
  if (bits <= 8) {
    sprite_.data8 = pixels;
    sprite_.palette = palette;
    sprite_.colours = colours;
    sprite_.bytesPerPixel = 1;
  } else {
    // Any depth above 8 is treated as 16-bit pixels.
    sprite_.pixels16 = reinterpret_cast<uint16_t*>(pixels);
    sprite_.bytesPerPixel = 2;
  }
}

// Chooses by the surface's spriteDepth_, not by what the sprite holds, so an 8-bit sprite on a
// 16-bit surface gives null.
const void* CAffiche::GetSpritePixels() const {
  switch (spriteDepth_) {
    case 8:
      return sprite_.data8;
    case 15:
    case 16:
      return sprite_.pixels16;
    case 24:
      return sprite_.pixels24;
    default:
      return nullptr;
  }
}
