#pragma once
// One engine image file held in memory: frames stepped along their chain,
// the palette as 16-bit pixels, clan recolouring with a per-slot cache, and
// the footprint grid.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CImage;

// Description of the current frame (eleven 32-bit values).
struct WskFrameInfo {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bits = 0;
  int32_t planeSize[3] = {0, 0, 0};
  int32_t packing = 0;
  int32_t pixelSize = 0;
  int32_t spriteKind = 0;
  int32_t hotX = 0;
  int32_t hotY = 0;
};

// Reads a whole archive member (by default from the mounted archive set);
// false when the member is missing or unreadable.
using WskMemberReader = bool (*)(int archive, std::string_view name, std::vector<uint8_t>& out);

class CWskImage {
 public:
  static constexpr int kCacheSlots = 32;
  using ColourTable = std::array<uint16_t, 256>;

  CWskImage();
  explicit CWskImage(std::string_view name);
  CWskImage(int archive, std::string_view name, int streaming);
  // Builds from pictures (see BuildFromImages).
  CWskImage(const std::vector<const CImage*>& pictures, bool filePalette, int storageType,
            const std::array<uint16_t, 4>& samples, const std::array<uint8_t, 4>& triggers, bool share);
  virtual ~CWskImage();
  CWskImage(const CWskImage&) = delete;
  CWskImage& operator=(const CWskImage&) = delete;

  static void SetMemberReader(WskMemberReader reader);
  static WskMemberReader GetMemberReader();

  // Loading. A name that is not an engine image name keeps what was loaded;
  // otherwise the old image goes and a damaged file leaves the object empty.
  bool LoadFile(int archive, std::string_view name, int streaming);
  bool Load(std::string_view name, int streaming) { return LoadFile(0, name, streaming); }
  // LoadFile, then OnLoaded (value) whatever the result.
  bool LoadFrom(int archive, std::string_view name, int value);
  // A hook after LoadFrom for images that keep more with them; nothing here.
  virtual void OnLoaded(int /*value*/) {}
  // The whole file from memory; `what` names it in errors.
  bool LoadFromMemory(std::vector<uint8_t> bytes, std::string_view what = "engine image");
  static bool ReadFileHeader(const std::filesystem::path& path, uint8_t header[84]);
  bool IsLoaded() const { return !memory_.empty(); }
  const std::string& LastError() const { return lastError_; }

  // Frames.
  void GetFrameInfo(WskFrameInfo* info) const;
  void SetHotSpot(int x, int y);
  void GoToFrame(int n);
  void NextFrame();
  void PrevFrame();
  void Rewind();
  void SetPlayDirection(int d) { direction_ = d; }
  int GetPlayDirection() const { return direction_; }
  const uint8_t* GetPlane(int i) const;
  const uint8_t* GetPicture() const { return At(picture_); }
  int GetFrameCount() const;
  int GetCurrentFrameNumber() const;
  int GetStorageType() const;
  void SetStorageType(int t);
  int GetPingPong() const;
  void SetPingPong(int b);
  int GetFrameKind() const;
  void SetFrameKind(int k);
  uint8_t* GetHeaderReserved();
  uint8_t* GetFrameReserved();
  int GetVersion() const { return IsLoaded() ? memory_[4] : 0; }
  int GetClanFirst() const { return IsLoaded() ? memory_[28] : 0; }
  int GetClanCount() const { return IsLoaded() ? memory_[29] : 0; }
  // Sound record j (0..3): sample number and trigger frame.
  int GetSoundSample(int j) const;
  int GetSoundFrame(int j) const;
  void SetupCurrentFrame();

  // Colour tables.
  const uint8_t* GetPalette() const { return At(palette_); }
  const uint16_t* GetColourTable() const { return pushed_ ? pushed_ : (colourTable_ ? colourTable_->data() : nullptr); }
  const uint16_t* GetBaseColourTable() const { return baseTable_ ? baseTable_->data() : nullptr; }
  void SetPixelFormat(int depth);
  void ApplyClanColour(int colourIndex, int slot);
  void RecolourRange(int colourIndex);
  void BuildInverseColourTable(int level);
  void PushColourTable(const uint16_t* table);
  void PopColourTable();
  size_t FindPaletteBlock(size_t list, size_t base, int count);
  void FreeData();
  void ClearFields();
  void FreeColourTables();

  // Footprint: 1 file footprint, 0 current frame's, -1 none.
  int GetFootprint(int* width, int* height, int* anchorX, int* anchorY, const uint8_t** cells) const;
  size_t GetSizeWithoutFootprint() const;
  bool SetFootprint(int width, int height, int anchorX, int anchorY, const uint8_t* cells);
  bool SetFrameFootprint(int width, int height, int anchorX, int anchorY, const uint8_t* cells);
  size_t GetCompactSize() const;
  void CopyCompacted(uint8_t* buffer, bool dropFrameFootprints);
  void CopyWithoutFootprints(uint8_t* buffer) { CopyCompacted(buffer, true); }

  // Building and saving.
  bool BuildFromImages(const std::vector<const CImage*>& pictures, bool filePalette, int storageType,
                       const std::array<uint16_t, 4>& samples, const std::array<uint8_t, 4>& triggers);
  bool BuildFromImagesShared(const std::vector<const CImage*>& pictures, bool filePalette, int storageType,
                             const std::array<uint16_t, 4>& samples, const std::array<uint8_t, 4>& triggers);
  bool ExtractCurrentFrame(int n);
  // 0 written, 1 when the file cannot be created.
  int SaveToFile(const std::filesystem::path& path) const;
  // The file bytes as held (total size).
  const uint8_t* Data() const { return memory_.empty() ? nullptr : memory_.data(); }
  size_t TotalSize() const { return totalSize_; }

  // Sprite-library form converter for storage types 3 and 4, installed by
  // the sprite code: fills the picture block of one picture; false on failure.
  using SpriteConverter = bool (*)(const CImage& picture, std::vector<uint8_t>& block);
  static void SetSpriteConverter(SpriteConverter converter);

 private:
  static constexpr size_t kNone = size_t(-1);
  const uint8_t* At(size_t off) const { return off == kNone ? nullptr : memory_.data() + off; }
  uint32_t U32(size_t off) const;
  bool Adopt(std::vector<uint8_t> bytes, std::string_view what);
  bool Build(const std::vector<const CImage*>& pictures, bool filePalette, int storageType,
             const std::array<uint16_t, 4>& samples, const std::array<uint8_t, 4>& triggers, bool shared);
  bool Fail(std::string_view what, const std::string& why);
  void FillColourTable();

  int direction_ = 0;
  size_t picture_ = kNone;
  size_t palette_ = kNone;
  std::unique_ptr<ColourTable> colourTable_;
  const uint16_t* pushed_ = nullptr;  // a table pushed over the colour table
  std::unique_ptr<std::array<std::unique_ptr<ColourTable>, kCacheSlots>> cache_;
  std::unique_ptr<ColourTable> baseTable_;
  size_t frameToShow_ = kNone;
  std::vector<uint8_t> memory_;  // the whole file plus one spare byte
  size_t size_ = 0;              // bytes of the file
  size_t totalSize_ = 0;         // the header's total size, kept within the file
  size_t planes_[3] = {kNone, kNone, kNone};
  size_t firstFrame_ = kNone;
  int colourDepth_ = 0;
  size_t currentFrame_ = kNone;
  int streaming_ = 0;
  std::string lastError_;
};
