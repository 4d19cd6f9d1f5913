#include "gfx/Image.h"

#include <algorithm>
#include <cctype>

#include "data/PathHelpers.h"
#include "gfx/Packing.h"
#include "gfx/PixelFormat.h"
#include "gfx/RleEncoder.h"

CImage::CImage(platform::Window* owner) { Init(owner); }

CImage::CImage(CWskImage* engineImage, platform::Window* owner) {
  Init(owner);
  AttachWskImage(engineImage, owner);
}

CImage::CImage(int width, int height, int bits, platform::Window* owner) {
  Init(owner);
  AllocBuffers(width, height, bits);
}

CImage::CImage(const std::string& fileName, platform::Window* owner) {
  Init(owner);
  LoadFile(fileName, 0, 0, 0, 0);
}

CImage::~CImage() { FreeData(); }

void CImage::Init(platform::Window* owner) {
  deepPixels_ = indexPixels_ = palette_ = nullptr;
  planes_[0] = planes_[1] = planes_[2] = nullptr;
  planePacked_[0] = planePacked_[1] = planePacked_[2] = false;
  colourTable_ = nullptr;
  info_ = WskFrameInfo{};
  wsk_ = nullptr;
  borrowed_ = 0;
  owner_ = owner;
  sourceKind_ = kSourceOwn;
  animState_ = kStateStill;
  paletteSize_ = 256;
  cellWidth_ = 48;
  rowStep_ = 12;
}

void CImage::FreeData() {
  if (ownedWsk_) {
    // The pointers point into the engine image: they go with it.
    ownedWsk_.reset();
    wsk_ = nullptr;
    deepPixels_ = indexPixels_ = palette_ = nullptr;
    planes_[0] = planes_[1] = planes_[2] = nullptr;
    colourTable_ = nullptr;
    return;
  }
  if (borrowed_) {
    // A borrowed engine image's buffers are never ours to free.
    deepPixels_ = indexPixels_ = palette_ = nullptr;
    planes_[0] = planes_[1] = planes_[2] = nullptr;
    colourTable_ = nullptr;
  }
  ownDeep_.clear();
  ownIndex_.clear();
  for (auto& p : ownPlanes_) p.clear();
  ownPalette_.clear();
  ownColours_.clear();
  if (!borrowed_) {
    deepPixels_ = indexPixels_ = palette_ = nullptr;
    planes_[0] = planes_[1] = planes_[2] = nullptr;
    colourTable_ = nullptr;
  }
}

void CImage::ReplaceDeep(std::vector<uint8_t> bytes) {
  ownDeep_ = std::move(bytes);
  deepPixels_ = ownDeep_.empty() ? nullptr : ownDeep_.data();
}

void CImage::ReplaceIndex(std::vector<uint8_t> bytes) {
  ownIndex_ = std::move(bytes);
  indexPixels_ = ownIndex_.empty() ? nullptr : ownIndex_.data();
}

void CImage::SetPlaneOwned(int n, std::vector<uint8_t> bytes, bool packed) {
  ownPlanes_[n] = std::move(bytes);
  planes_[n] = ownPlanes_[n].empty() ? nullptr : ownPlanes_[n].data();
  planePacked_[n] = packed && planes_[n];
  info_.planeSize[n] = int32_t(ownPlanes_[n].size());
}

void CImage::AllocBuffers(int width, int height, int bits) {
  if (width < 0 || height < 0) return;
  const size_t cells = size_t(width + 1) * size_t(height + 1);
  if (bits >= 9 && bits <= 16) {
    ReplaceDeep(std::vector<uint8_t>(cells * 2, 0));
    info_.bits = 16;
  } else if (bits > 16) {
    ReplaceDeep(std::vector<uint8_t>(cells * 3, 0));
    info_.bits = 24;
    if (bits == 32) AllocOpacity(width, height);
  } else if (bits == 8) {
    ReplaceIndex(std::vector<uint8_t>(cells, 0));
    info_.bits = 8;
  }
  info_.width = width;
  info_.height = height;
}

void CImage::AllocOpacity(int width, int height) {
  SetPlaneOwned(0, std::vector<uint8_t>(size_t(width + 1) * size_t(height + 1), 0), false);
  info_.planeSize[0] = width * height;
}

void CImage::SetPalette(const uint8_t* triplets, int count) {
  count = std::clamp(count, 0, 256);
  ownPalette_.assign(768, 0);
  std::copy_n(triplets, size_t(count) * 3, ownPalette_.begin());
  palette_ = ownPalette_.data();
  ownColours_.assign(256, 0);
  Color_ConvertPalette16(palette_, ownColours_.data(), 256);
  colourTable_ = ownColours_.data();
  paletteSize_ = count;
}

void CImage::UnpackOpacity() {
  if (!planes_[0] || !planePacked_[0]) return;
  const size_t cells = size_t(info_.width) * info_.height;
  std::vector<uint8_t> raw(cells, 0);
  if (Gfx_CheckRle(planes_[0], size_t(info_.planeSize[0]), cells)) Gfx_UnpackRle(planes_[0], raw.data(), int(cells));
  SetPlaneOwned(0, std::move(raw), false);
}

void CImage::PackOpacity() {
  if (!planes_[0] || planePacked_[0]) return;
  const size_t cells = size_t(info_.width) * info_.height;
  if (cells == 0) return;
  std::vector<uint8_t> scratch(4 * cells);
  CRleEncoder enc;
  auto block = enc.Encode(scratch.data(), planes_[0], cells, size_t(info_.width));
  if (!block) return;
  SetPlaneOwned(0, std::vector<uint8_t>(block.get(), block.get() + enc.GetLength()), true);
}

uint8_t* CImage::RawPlane0() {
  if (planePacked_[0]) UnpackOpacity();
  return planes_[0];
}

// ---- engine images ----

void CImage::TakeFrame() {
  wsk_->GetFrameInfo(&info_);
  auto* picture = const_cast<uint8_t*>(wsk_->GetPicture());
  if ((info_.bits & 0xFF) == 8) {
    indexPixels_ = picture;
    palette_ = const_cast<uint8_t*>(wsk_->GetPalette());
    colourTable_ = wsk_->GetColourTable();
    paletteSize_ = 256;
  } else {
    deepPixels_ = picture;
  }
  for (int s = 0; s < 3; ++s) {
    planes_[s] = const_cast<uint8_t*>(wsk_->GetPlane(s));
    planePacked_[s] = planes_[s] != nullptr;
  }
}

void CImage::AttachWskImage(CWskImage* engineImage, platform::Window* owner) {
  owner_ = owner;
  if (!engineImage) {
    wsk_ = nullptr;
    return;
  }
  borrowed_ = 1;
  wsk_ = engineImage;
  animState_ = (!engineImage->IsLoaded() || engineImage->GetFrameCount() != 0) ? kStateFrames : kStateStill;
  sourceKind_ = kSourceWsk;
  TakeFrame();
}

bool CImage::LoadWskImage(const std::string& fileName, int option) {
  FreeData();
  Init(owner_);
  ownedWsk_ = std::make_unique<CWskImage>();
  if (!ownedWsk_->Load(fileName, option)) {
    lastError_ = ownedWsk_->LastError();
    ownedWsk_.reset();
    return false;
  }
  wsk_ = ownedWsk_.get();
  borrowed_ = 0;
  animState_ = wsk_->GetFrameCount() != 0 ? kStateFrames : kStateStill;
  sourceKind_ = kSourceWsk;
  TakeFrame();
  return true;
}

void CImage::NextFrame() {
  if (animState_ != kStateFrames || sourceKind_ != kSourceWsk || !wsk_) return;
  wsk_->NextFrame();
  TakeFrame();
}

void CImage::PrevFrame() {
  if (animState_ != kStateFrames || sourceKind_ != kSourceWsk || !wsk_) return;
  wsk_->PrevFrame();
  TakeFrame();
}

void CImage::Rewind() {
  if (animState_ != kStateFrames || sourceKind_ != kSourceWsk || !wsk_) return;
  wsk_->Rewind();
  TakeFrame();
}

int CImage::SetFrame(int n) {
  if (animState_ != kStateFrames || sourceKind_ != kSourceWsk || !wsk_) return 0;
  wsk_->GoToFrame(n);
  return 1;
}

void CImage::SetHotSpot(int x, int y) {
  if (sourceKind_ != kSourceWsk || !wsk_) return;
  wsk_->SetHotSpot(x, y);
  TakeFrame();
}

void CImage::SetPlayDirection(int d) {
  if (animState_ == kStateFrames && sourceKind_ == kSourceWsk && wsk_) wsk_->SetPlayDirection(d);
}

int CImage::GetPlayDirection() const { return (sourceKind_ == kSourceWsk && wsk_) ? wsk_->GetPlayDirection() : 0; }

int CImage::GetFrameCount() const {
  if (animState_ != kStateFrames || sourceKind_ != kSourceWsk || !wsk_) return 0;
  return wsk_->IsLoaded() ? wsk_->GetFrameCount() : 1;
}

int CImage::GetCurrentFrame() const {
  if (animState_ != kStateFrames) return 1;
  if (sourceKind_ != kSourceWsk || !wsk_) return 0;
  return wsk_->IsLoaded() ? wsk_->GetCurrentFrameNumber() : 1;
}

bool CImage::LoadFile(const std::string& name, int option, int shift, int ignored, int premultiply) {
  if (Path_IsTgaFile(name)) return LoadTga(name, shift, ignored, premultiply);
  if (Path_IsFlcFile(name)) return LoadFlc(name);
  if (Path_IsWskFile(name)) return LoadWskImage(name, option);
  return false;
}

bool CImage::LoadFileForWindow(const std::string& name, platform::Window* owner, int option, int shift, int ignored,
                               int premultiply) {
  const bool ok = LoadFile(name, option, shift, ignored, premultiply);
  owner_ = owner;
  return ok;
}

void CImage::ScaleDown(int shift) {
  if (shift <= 0 || shift > 8) return;
  const int n = 1 << shift;
  const int w = info_.width, h = info_.height;
  const int nw = w >> shift, nh = h >> shift;
  const int bits = GetBits();
  if (!HasPixels()) return;
  uint8_t* plane = RawPlane0();
  std::vector<uint8_t> pixels(size_t(nw + 1) * size_t(nh + 1) * 3, 0);
  std::vector<uint8_t> newPlane(size_t(nw + 1) * size_t(nh + 1), 0);
  for (int by = 0; by < nh; ++by)
    for (int bx = 0; bx < nw; ++bx) {
      int sum[3] = {0, 0, 0}, alpha = 0;
      for (int y = by * n; y < by * n + n; ++y)
        for (int x = bx * n; x < bx * n + n; ++x) {
          const size_t k = size_t(y) * w + x;
          if (plane) alpha += plane[k];
          uint8_t c[3] = {0, 0, 0};
          if (bits == 8 && indexPixels_) {
            if (palette_) std::copy_n(palette_ + 3 * indexPixels_[k], 3, c);
          } else if (bits == 16) {
            const uint16_t p = GetPixels16()[k];
            c[0] = uint8_t(Color_GetBlue(p));
            c[1] = uint8_t(Color_GetGreen(p));
            c[2] = uint8_t(Color_GetRed(p));
          } else if (deepPixels_) {
            std::copy_n(deepPixels_ + 3 * k, 3, c);
          }
          for (int ch = 0; ch < 3; ++ch) sum[ch] += c[ch];
        }
      const int level = plane ? std::min(alpha / (n * n), 31) : 31;
      const size_t out = size_t(by) * nw + bx;
      newPlane[out] = uint8_t(level);
      for (int ch = 0; ch < 3; ++ch)
        pixels[3 * out + ch] = uint8_t(std::min({sum[ch] / (n * n), 255, plane ? 8 * level : 255}));
    }
  ReplaceIndex({});
  ReplaceDeep(std::move(pixels));
  info_.width = nw;
  info_.height = nh;
  info_.bits = 24;
  SetPlaneOwned(0, std::move(newPlane), false);
  info_.planeSize[0] = nw * nh;
}
