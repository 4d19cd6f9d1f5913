/*
 * Holds one image file as a single byte buffer and describes its parts by offsets, with kNone for
 * absent ones. Loading frees the old image, clears the fields and hands the bytes to Adopt, which
 * validates them before it picks the first frame, the file palette and the colour tables. Stepping
 * methods choose an offset in frameToShow_, and SetupCurrentFrame then makes it current and finds
 * its picture, planes and own palette. Colour methods rewrite colourTable_ from the palette or
 * from the unrecoloured copy in baseTable_. Setters change the buffer itself, so SaveToFile writes
 * out their edits.
 */
#include "gfx/WskImage.h"

#include <algorithm>
#include <cmath>

#include "data/ArchiveFile.h"
#include "data/PathHelpers.h"
#include "data/PixelFormat.h"
#include "gfx/WskFormat.h"
#include "platform/File.h"
#include "platform/Log.h"
#include "platform/ProcessContext.h"

using namespace wsk;

namespace {}  // namespace

void CWskImage::SetMemberReader(WskMemberReader reader) { platform::EditHooks().memberReader = reader; }
WskMemberReader CWskImage::GetMemberReader() { return platform::Hooks().memberReader; }

CWskImage::CWskImage() { ClearFields(); }

CWskImage::CWskImage(std::string_view name) : CWskImage() { Load(name, 0); }

CWskImage::CWskImage(int archive, std::string_view name, int streaming) : CWskImage() {
  LoadFile(archive, name, streaming);
}

CWskImage::CWskImage(const std::vector<const CImage*>& pictures, bool filePalette, int storageType,
                     const std::array<uint16_t, 4>& samples, const std::array<uint8_t, 4>& triggers, bool share)
    : CWskImage() {
  if (share)
    BuildFromImagesShared(pictures, filePalette, storageType, samples, triggers);
  else
    BuildFromImages(pictures, filePalette, storageType, samples, triggers);
}

CWskImage::~CWskImage() { FreeData(); }

uint32_t CWskImage::U32(size_t off) const { return Get32(memory_.data() + off); }

bool CWskImage::Fail(std::string_view what, const std::string& why) {
  lastError_ = std::string(what) + ": " + why;
  platform::LogWarning("engine image " + lastError_);
  return false;
}

bool CWskImage::LoadFile(int archive, std::string_view name, int streaming) {
  if (!Path_IsWskFile(name)) return false;  // not an engine image name: keep what we had
  FreeData();
  ClearFields();
  streaming_ = streaming;  // the whole file is read in either case
  std::vector<uint8_t> bytes;
  // Whole members come from the mounted archives unless another reader is installed.
  const WskMemberReader read = platform::Hooks().memberReader ? platform::Hooks().memberReader : ReadArchiveMember;
  if (!read(archive, name, bytes)) return Fail(name, "member not found");
  if (bytes.empty()) return Fail(name, "empty member");
  return Adopt(std::move(bytes), name);
}

bool CWskImage::LoadFrom(int archive, std::string_view name, int /*value*/) { return LoadFile(archive, name, 0); }

bool CWskImage::LoadFromMemory(std::vector<uint8_t> bytes, std::string_view what) {
  FreeData();
  ClearFields();
  return Adopt(std::move(bytes), what);
}

// Callers must run FreeData and ClearFields first, because palette_ is tested below without being
// reset here. Nothing is stored until Validate has passed, so a failure leaves the object empty.
bool CWskImage::Adopt(std::vector<uint8_t> bytes, std::string_view what) {
  std::string why;
  if (!Validate(bytes.data(), bytes.size(), &why)) return Fail(what, why);
  lastError_.clear();
  size_ = bytes.size();
  memory_ = std::move(bytes);
  memory_.push_back(0);
  // The stored total size is only trusted within the file.
  const size_t stored = U32(kHdrTotalSize);
  // In a 1000-byte file a stored size of 900 is kept, while 1200 gives 1000, so SaveToFile cannot
  // run past the buffer.
  totalSize_ = (stored >= kHeaderSize && stored <= size_) ? stored : size_;
  frameToShow_ = firstFrame_ = U32(kHdrFirstFrame);
  // Base 0 because entries of the file's list count from the start of the file; those of a frame's
  // list count from the frame.
  if (memory_[kHdrFilePalette] && U32(kHdrBlockList) != 0)
    FindPaletteBlock(U32(kHdrBlockList), 0, memory_[kHdrBlockCount]);
  if (palette_ != kNone) {
    FillColourTable();
    if (!baseTable_) baseTable_ = std::make_unique<ColourTable>();
    *baseTable_ = *colourTable_;
  }
  SetupCurrentFrame();
  return true;
}

void CWskImage::FillColourTable() {
  if (!colourTable_) colourTable_ = std::make_unique<ColourTable>();
  Color_ConvertPalette16(At(palette_), colourTable_->data(), 256);
}

bool CWskImage::ReadFileHeader(const std::filesystem::path& path, uint8_t header[84]) {
  platform::File f;
  if (!f.Open(path, platform::FileMode::Read)) return false;
  uint8_t buf[13] = {};
  const int64_t n = f.Read(buf, sizeof buf);
  if (n != int64_t(sizeof buf)) return false;
  std::fill(header, header + kHeaderSize, 0);
  std::copy(buf, buf + 6, header);
  std::copy(buf + 8, buf + 13, header + 8);
  return true;
}

// Returns the offset just past the list. With several palette entries the last one wins, and with
// none palette_ keeps its earlier value.
size_t CWskImage::FindPaletteBlock(size_t list, size_t base, int count) {
  for (int k = 0; k < count; ++k, list += kBlockEntrySize) {
    if (memory_[list + 8] == kPaletteTag) palette_ = base + U32(list);
  }
  return list;
}

void CWskImage::SetupCurrentFrame() {
  if (!IsLoaded() || frameToShow_ == kNone) return;
  currentFrame_ = frameToShow_;
  const uint8_t* f = memory_.data() + currentFrame_;
  // A frame palette counts only when the file has none. Refilling the table here wipes out
  // recolouring, so clan colours have to be applied again after stepping such an image.
  if (memory_[kHdrFilePalette] == 0 && f[kFrBits] <= 8) {
    FindPaletteBlock(currentFrame_ + Get32(f + kFrBlockList), currentFrame_, f[kFrBlockCount]);
    if (palette_ != kNone) FillColourTable();
  }
  // Later frames of a shared type leave picture_ and planes_ on the first frame's data. This
  // relies on frame 1 having been set up first, as Adopt does.
  if (SharesFirstFrameData(memory_[kHdrStorageType]) && Get16(f + kFrNumber) != 1) return;
  picture_ = Get32(f + kFrData);
  // Planes follow the picture without gaps, and an empty one takes no room. With the picture at
  // 1000, a pixel size of 400 and plane sizes 50, 0 and 20, they sit at 1400, kNone and 1450.
  size_t at = picture_ + Get32(f + kFrPixelSize);
  for (int s = 0; s < 3; ++s) {
    const uint32_t size = Get32(f + kFrPlane0Size + 4 * s);
    planes_[s] = size ? at : kNone;
    at += size;
  }
}

void CWskImage::GetFrameInfo(WskFrameInfo* info) const {
  *info = WskFrameInfo{};
  if (!IsLoaded() || currentFrame_ == kNone) return;
  const uint8_t* f = memory_.data() + currentFrame_;
  info->width = GetS32(f + kFrWidth);
  info->height = GetS32(f + kFrHeight);
  info->bits = f[kFrBits];
  for (int s = 0; s < 3; ++s) info->planeSize[s] = GetS32(f + kFrPlane0Size + 4 * s);
  info->packing = GetS32(f + kFrPacking);
  info->pixelSize = GetS32(f + kFrPixelSize);
  info->spriteKind = SpriteKindOf(f[kFrKind]);
  info->hotX = GetS32(f + kFrHotX);
  info->hotY = GetS32(f + kFrHotY);
}

void CWskImage::SetHotSpot(int x, int y) {
  if (!IsLoaded() || currentFrame_ == kNone) return;
  Put32(&memory_[currentFrame_ + kFrHotX], uint32_t(x));
  Put32(&memory_[currentFrame_ + kFrHotY], uint32_t(y));
}

int CWskImage::GetFrameCount() const { return IsLoaded() ? Get16(memory_.data() + kHdrFrameCount) : 0; }

int CWskImage::GetCurrentFrameNumber() const {
  return (IsLoaded() && currentFrame_ != kNone) ? Get16(memory_.data() + currentFrame_ + kFrNumber) : 0;
}

// direction_ decides the way, whichever of the two step methods is called: 1 runs back, other
// values run forward. Three frames play as 1, 2, 3, 3, 2, 1, 2, since the turn at the end shows
// the last frame once more.
void CWskImage::NextFrame() {
  if (!IsLoaded() || GetFrameCount() <= 1) return;
  if (direction_ == 1) return PrevFrame();
  frameToShow_ = U32(currentFrame_ + kFrNext);
  if (U32(frameToShow_ + kFrNext) == 0) {  // the end marker: turn back on the last frame
    direction_ = 1;
    frameToShow_ = U32(frameToShow_ + kFrPrev);
  }
  SetupCurrentFrame();
}

void CWskImage::PrevFrame() {
  if (!IsLoaded() || GetFrameCount() <= 1) return;
  if (direction_ != 1) return NextFrame();
  frameToShow_ = U32(currentFrame_ + kFrPrev);
  // A previous link of 0 marks the first frame. Turning as soon as it is reached keeps the next
  // step from following that 0 into the file header.
  if (U32(frameToShow_ + kFrPrev) == 0) direction_ = 0;
  SetupCurrentFrame();
}

void CWskImage::Rewind() {
  if (!IsLoaded()) return;
  frameToShow_ = firstFrame_;
  if (direction_ == 1) direction_ = 0;
  SetupCurrentFrame();
}

void CWskImage::GoToFrame(int n) {
  if (!IsLoaded()) return;
  const int count = GetFrameCount();
  // Asking for frame 9 of a four-frame image clamps to 4 and takes three steps from the first
  // frame.
  n = std::clamp(n, 1, std::max(count, 1));
  direction_ = 0;
  Rewind();
  // Bounded by the frame count: the chain was checked at load, so this only
  // guards against a frame number that the walk never meets.
  for (int step = 0; step < count && GetCurrentFrameNumber() != n; ++step) NextFrame();
}

const uint8_t* CWskImage::GetPlane(int i) const { return (i >= 0 && i < 3) ? At(planes_[i]) : nullptr; }

int CWskImage::GetStorageType() const { return IsLoaded() ? memory_[kHdrStorageType] : 0; }
// Changes the type byte and converts no data. SetupCurrentFrame reads this byte to decide whether
// frames share data, so the new value takes effect at the next step.
void CWskImage::SetStorageType(int t) {
  if (IsLoaded()) memory_[kHdrStorageType] = uint8_t(t);
}
int CWskImage::GetPingPong() const { return IsLoaded() ? memory_[kHdrPingPong] : 0; }
void CWskImage::SetPingPong(int b) {
  if (IsLoaded()) memory_[kHdrPingPong] = uint8_t(b);
}
int CWskImage::GetFrameKind() const {
  return (IsLoaded() && currentFrame_ != kNone) ? memory_[currentFrame_ + kFrKind] : 0;
}
void CWskImage::SetFrameKind(int k) {
  if (IsLoaded() && currentFrame_ != kNone) memory_[currentFrame_ + kFrKind] = uint8_t(k);
}
uint8_t* CWskImage::GetHeaderReserved() { return IsLoaded() ? &memory_[kHdrReserved37] : nullptr; }
uint8_t* CWskImage::GetFrameReserved() {
  return (IsLoaded() && currentFrame_ != kNone) ? &memory_[currentFrame_ + kFrReserved61] : nullptr;
}
int CWskImage::GetSoundSample(int j) const {
  return (IsLoaded() && j >= 0 && j < 4) ? Get16(memory_.data() + kHdrSound + 4 * j) : 0;
}
int CWskImage::GetSoundFrame(int j) const {
  return (IsLoaded() && j >= 0 && j < 4) ? memory_[kHdrSound + 4 * j + 2] : 0;
}

// ---- colour tables ----

void CWskImage::SetPixelFormat(int depth) {
  if (depth == colourDepth_) return;
  colourDepth_ = depth;
  if (palette_ != kNone) {
    FillColourTable();
    if (baseTable_) Color_ConvertPalette16(At(palette_), baseTable_->data(), 256);
  }
  // Cached tables hold pixels of the former format; ApplyClanColour makes a new cache when it
  // needs one.
  cache_.reset();
}

void CWskImage::RecolourRange(int colourIndex) {
  if (!colourTable_) return;
  if (colourIndex < 0 || colourIndex >= kClanColourCount) {
    if (baseTable_) *colourTable_ = *baseTable_;
    return;
  }
  const int first = memory_[kHdrClanFirst];
  const int count = memory_[kHdrClanCount];
  const int end = count == 0 ? 256 : std::min(first + count, 256);
  const int begin = count == 0 ? 0 : first;
  const uint8_t* pal = At(palette_);
  if (!pal) return;
  // The third byte of an entry is red, and it alone serves as the shade. The entry with the
  // largest one gets the full clan colour.
  float m = 0;
  for (int i = begin; i < end; ++i) m = std::max(m, float(pal[3 * i + 2]));
  const uint8_t* clan = &g_ClanColours[colourIndex * 3];
  for (int i = begin; i < end; ++i) {
    int r = 0, g = 0, b = 0;
    // Each channel is scaled by shade over peak: clan 200 with shade 64 and peak 128 gives 100. A
    // range without red would divide by zero and turns black instead.
    if (m > 0) {
      const float ri = pal[3 * i + 2];
      r = int(std::trunc(clan[2] * ri / m));
      g = int(std::trunc(clan[1] * ri / m));
      b = int(std::trunc(clan[0] * ri / m));
    }
    (*colourTable_)[i] = Color_MakePixel16(r, g, b);
  }
}

void CWskImage::ApplyClanColour(int colourIndex, int slot) {
  if (!IsLoaded() || !colourTable_) return;
  if (colourIndex < 0 || colourIndex >= kClanColourCount) {
    if (baseTable_) *colourTable_ = *baseTable_;
    return;
  }
  // Must come before the cache lookup, since a format change throws the cache away.
  SetPixelFormat(g_PixelFormat.bitsPerPixel);
  if (!cache_) cache_ = std::make_unique<std::array<std::unique_ptr<ColourTable>, kCacheSlots>>();
  const bool slotOk = slot >= 0 && slot < kCacheSlots;
  // The cache is keyed by slot alone: a slot answers with its first colours.
  if (slotOk && (*cache_)[slot]) {
    *colourTable_ = *(*cache_)[slot];
    return;
  }
  RecolourRange(colourIndex);
  if (slotOk) (*cache_)[slot] = std::make_unique<ColourTable>(*colourTable_);
}

void CWskImage::BuildInverseColourTable(int level) {
  if (!IsLoaded() || !colourTable_ || palette_ == kNone) return;
  if (level < 0) {
    if (baseTable_) *colourTable_ = *baseTable_;
    return;
  }
  level = std::min(level, 255);
  const uint8_t* pal = At(palette_);
  int most[3] = {0, 0, 0};
  for (int i = 0; i < 255; ++i)
    for (int c = 0; c < 3; ++c) most[c] = std::max(most[c], int(pal[3 * i + c]));
  for (int i = 0; i < 255; ++i) {
    int v[3];
    for (int c = 0; c < 3; ++c) {
      const int byte = pal[3 * i + c];
      // Dark values become bright and the brightest becomes 0: level 200, peak 250 and byte 50
      // give 160. A byte of 0 is the exception and stays 0.
      v[c] = (byte == 0 || most[c] == 0) ? 0 : level * (most[c] - byte) / most[c];
    }
    (*colourTable_)[i] = Color_MakePixel16(v[2], v[1], v[0]);
  }
}

// Keeps the pointer alone, so the table must outlive the push. There is one level: a second push
// replaces the first, and a pop goes back to the object's own table.
void CWskImage::PushColourTable(const uint16_t* table) {
  if (table) pushed_ = table;
}

void CWskImage::PopColourTable() { pushed_ = nullptr; }

void CWskImage::FreeColourTables() {
  colourTable_.reset();
  baseTable_.reset();
  cache_.reset();
  pushed_ = nullptr;
}

void CWskImage::FreeData() {
  memory_.clear();
  memory_.shrink_to_fit();
  FreeColourTables();
  size_ = totalSize_ = 0;
  picture_ = palette_ = frameToShow_ = firstFrame_ = currentFrame_ = kNone;
  planes_[0] = planes_[1] = planes_[2] = kNone;
}

// Leaves memory_ alone, so a loaded object needs FreeData first; otherwise IsLoaded would stay
// true with no frame set.
void CWskImage::ClearFields() {
  picture_ = palette_ = frameToShow_ = firstFrame_ = currentFrame_ = kNone;
  planes_[0] = planes_[1] = planes_[2] = kNone;
  colourDepth_ = 0;
  streaming_ = 0;
  direction_ = 0;
  cache_ = std::make_unique<std::array<std::unique_ptr<ColourTable>, kCacheSlots>>();
}

int CWskImage::SaveToFile(const std::filesystem::path& path) const {
  if (!IsLoaded()) return 1;
  // totalSize_ leaves out the spare byte and anything past the stored size.
  return platform::WriteWholeFile(path, memory_.data(), totalSize_) ? 0 : 1;
}
