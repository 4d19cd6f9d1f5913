#pragma once
// A picture of 8, 16 or 24 bits with its palette and opacity planes, held in
// buffers of its own or borrowed from the current frame of an engine image.
// The base of the drawing surfaces.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gfx/WskImage.h"

namespace platform {
class Window;
}
class CColorQuantizer;

class CImage {
 public:
  static constexpr int kSourceOwn = 0;
  static constexpr int kSourceWsk = 4;
  static constexpr int kStateFrames = 5;
  static constexpr int kStateStill = 6;

  explicit CImage(platform::Window* owner = nullptr);
  CImage(CWskImage* engineImage, platform::Window* owner);
  CImage(int width, int height, int bits, platform::Window* owner);
  CImage(const std::string& fileName, platform::Window* owner);
  virtual ~CImage();
  CImage(const CImage&) = delete;
  CImage& operator=(const CImage&) = delete;

  void Init(platform::Window* owner);
  void FreeData();
  void AllocBuffers(int width, int height, int bits);
  void AllocOpacity(int width, int height);

  int GetWidth() const { return info_.width; }
  int GetHeight() const { return info_.height; }
  int GetBits() const { return info_.bits & 0xFF; }
  // Index pixels when present, else the deep pixels (16-bit or 3-byte).
  uint8_t* GetPixels() const { return indexPixels_ ? indexPixels_ : deepPixels_; }
  uint8_t* GetIndexPixels() const { return indexPixels_; }
  uint8_t* GetDeepPixels() const { return deepPixels_; }
  uint16_t* GetPixels16() const { return reinterpret_cast<uint16_t*>(deepPixels_); }
  uint8_t* GetPlane(int n) const { return (n >= 0 && n < 3) ? planes_[n] : nullptr; }
  bool IsPlanePacked(int n) const { return n >= 0 && n < 3 && planePacked_[n]; }
  const uint8_t* GetPalette() const { return palette_; }
  uint8_t* GetPalette() { return palette_; }
  const uint16_t* GetColourTable() const { return colourTable_; }
  int GetPaletteCount() const { return paletteSize_; }
  CWskImage* GetWskImage() const { return wsk_; }
  bool HasPixels() const { return deepPixels_ || indexPixels_; }
  bool HasOpacity() const { return planes_[0] != nullptr; }
  const WskFrameInfo& GetFrameInfo() const { return info_; }
  WskFrameInfo& FrameInfo() { return info_; }
  int GetSourceKind() const { return sourceKind_; }
  int GetAnimationState() const { return animState_; }
  platform::Window* GetOwner() const { return owner_; }
  const std::string& LastError() const { return lastError_; }

  // Opacity plane 0 between raw bytes and (count, value) rows.
  virtual void UnpackOpacity();
  virtual void PackOpacity();

  // Engine images.
  void AttachWskImage(CWskImage* engineImage, platform::Window* owner);
  bool LoadWskImage(const std::string& fileName, int option);
  void NextFrame();
  void PrevFrame();
  void Rewind();
  int SetFrame(int n);
  void SetHotSpot(int x, int y);
  void SetPlayDirection(int d);
  int GetPlayDirection() const;
  int GetFrameCount() const;
  int GetCurrentFrame() const;

  // Files, chosen by extension (".TGA", ".FLC", ".WSK" anywhere in the name).
  bool LoadFile(const std::string& name, int option, int shift, int ignored, int premultiply);
  bool LoadFileForWindow(const std::string& name, platform::Window* owner, int option, int shift, int ignored,
                         int premultiply);
  bool LoadTga(const std::string& name, int shift, int ignored, int premultiply);
  // TGA bytes already in memory (tools and tests); `name` is used in messages.
  bool LoadTgaFromMemory(const std::vector<uint8_t>& bytes, const std::string& name, int shift, int premultiply);
  bool LoadFlc(const std::string&) { return false; }  // no reader for this format
  void ScaleDown(int shift);

  // Preparation tools.
  void BuildOpacityPyramid();
  int CropAndFitToGrid(int* referenceX, int* referenceY, int kind, int zoomLevel, int keep);
  void GetOpaqueBounds(int* left, int* top, int* right, int* bottom) const;
  int ScanOpaqueLeft(int x, int y, int* bound, int* found, int* zeros) const;
  int ScanOpaqueRight(int x, int y, int* bound, int* found, int* zeros) const;
  static std::unique_ptr<uint8_t[]> CropBuffer(const uint8_t* buffer, int bufferWidth, int left, int top, int right,
                                               int bottom, int bytesPerPixel);
  void GetOpacityCentroid(double* x, double* y) const;
  void GetLuminanceCentroid(double* x, double* y) const;
  void SetFrameInfoCentred(int* referenceX, int* referenceY, const WskFrameInfo& values);
  void Quantize(int n);
  void QuantizeMedian(int n);
  void QuantizePopular(int n);
  void FromQuantizer(CColorQuantizer& quantizer, bool dropDeep);
  void RemapToQuantizer(CColorQuantizer& quantizer, int dither, bool dropDeep);
  std::vector<uint16_t> To16Bit() const;
  std::vector<uint16_t> Indexed8To16() const;
  std::vector<uint16_t> To16BitFrom24() const;
  static int FindSmallest(const int* values, int n);
  void FixFaintOpacity();
  static void AverageBlocks24(const uint8_t* source, uint8_t* target, int width, int height, int block);
  static void AverageBlocks8(const uint8_t* source, uint8_t* target, int width, int height, int block);
  static void AverageBlocks16(const uint16_t* source, uint16_t* target, int width, int height, int block);
  static void PadWithBorders(const uint8_t* source, int width, int height, int bytesPerPixel, uint8_t* target,
                             int border);
  bool SaveFile(const std::string& name) const;
  int SaveTga(const std::string& name) const;
  bool SaveBitmapFile(const std::string& name, bool indexed) const;
  std::vector<uint8_t> EncodeTga() const;
  // Own palette (768 bytes) and its colour table in the current format.
  void SetPalette(const uint8_t* triplets, int count);
  // Gives a raw plane 0 of width x height bytes (unpacking when needed).
  uint8_t* RawPlane0();

  static int ColourDistance(const uint8_t* a, const uint8_t* b);

 protected:
  bool FailLoad(const std::string& name, const std::string& why);
  void TakeFrame();
  void SetPlaneOwned(int n, std::vector<uint8_t> bytes, bool packed);
  void ReplaceDeep(std::vector<uint8_t> bytes);
  void ReplaceIndex(std::vector<uint8_t> bytes);

  platform::Window* owner_ = nullptr;
  WskFrameInfo info_;
  int borrowed_ = 0;
  uint8_t* deepPixels_ = nullptr;
  uint8_t* indexPixels_ = nullptr;
  uint8_t* planes_[3] = {nullptr, nullptr, nullptr};
  bool planePacked_[3] = {false, false, false};
  uint8_t* palette_ = nullptr;
  const uint16_t* colourTable_ = nullptr;
  int paletteSize_ = 256;
  int sourceKind_ = kSourceOwn;
  int animState_ = kStateStill;
  CWskImage* wsk_ = nullptr;
  std::unique_ptr<CWskImage> ownedWsk_;
  int cellWidth_ = 48;
  int rowStep_ = 12;
  std::string lastError_;
  // Storage of the buffers the image allocated itself.
  std::vector<uint8_t> ownDeep_, ownIndex_, ownPlanes_[3], ownPalette_;
  std::vector<uint16_t> ownColours_;
  // Hot-spot snap shared by the frames of one series (CropAndFitToGrid).
  static inline int seriesOffsetX_ = 0, seriesOffsetY_ = 0;
  static inline double seriesCentreX_ = 0, seriesCentreY_ = 0;
};
