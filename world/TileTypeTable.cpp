/*
 * Loads one season's tile-type table from a file or from memory, and writes the file that holds
 * both. The two loaders share one header check, which yields the table's offset before any record
 * is copied. The caller's table is written only once everything has succeeded; until then a
 * failure just returns false with a message. Encoding lays out the default header and both tables,
 * in the form the loaders accept.
 */
#include "world/TileTypeTable.h"

#include <algorithm>
#include <cstring>

#include "data/DataFolders.h"
#include "platform/File.h"
#include "platform/Paths.h"

namespace {

// Each byte is widened to unsigned first, so shifting the top one by 24 cannot overflow a signed
// int. The pointer needs no alignment.
int32_t ReadLe32(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

void PutLe32(std::vector<uint8_t>& out, int32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(uint8_t(uint32_t(v) >> (8 * k)));
}

// Returns false so that a caller can report and leave in one statement; error may be null.
bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

// Checks the header against the file's size; the table's offset, or -1.
int64_t TableOffset(const uint8_t* header, int64_t fileSize, int season, const std::string& what, std::string* error) {
  const int32_t length = ReadLe32(header + 4);
  // Any season other than 1 reads the summer offset.
  const int32_t offset = ReadLe32(header + (season == 1 ? 12 : 8));
  // 414 records are read whatever the length says; a smaller length would
  // leave records undefined.
  if (length < kTileTypeTableBytes) {
    Fail(error, what + ": the tile table length " + std::to_string(length) + " is below " +
                    std::to_string(kTileTypeTableBytes));
    return -1;
  }
  // The offset is compared with the file size before the subtraction, and in 64 bits, so a huge
  // offset cannot wrap. A summer table at 16 needs a file of at least 16 + 13248 = 13264 bytes.
  if (offset < kTileTypeHeaderBytes || int64_t(offset) > fileSize ||
      fileSize - int64_t(offset) < int64_t(kTileTypeTableBytes)) {
    Fail(error, what + ": the " + (season == 1 ? "winter" : "summer") + " table at offset " + std::to_string(offset) +
                    " lies outside the file (" + std::to_string(fileSize) + " bytes)");
    return -1;
  }
  return offset;
}

}  // namespace

std::string TileTypeTable_DefaultPath() { return GetInstallFolder() + "System\\" + kTileTypeFileName; }

bool TileTypeTable_Parse(const std::vector<uint8_t>& bytes, int season, TileTypeTableBytes* out,
                         const std::string& what, std::string* error) {
  // TableOffset reads up to byte 15 without a size of its own, so the header must be known to be
  // there.
  if (bytes.size() < size_t(kTileTypeHeaderBytes))
    return Fail(error, what + ": the tile table's header is missing (file too short)");
  const int64_t offset = TableOffset(bytes.data(), int64_t(bytes.size()), season, what, error);
  if (offset < 0) return false;
  std::memcpy(out->data(), bytes.data() + offset, size_t(kTileTypeTableBytes));
  return true;
}

bool TileTypeTable_Read(const std::string& path, int season, TileTypeTableBytes* out, std::string* error) {
  platform::File file;
  if (!file.Open(platform::ResolveAnyPath(path), platform::FileMode::Read))
    return Fail(error, path + ": cannot open the tile table");
  uint8_t header[kTileTypeHeaderBytes];
  if (file.Read(header, sizeof header) != int64_t(sizeof header))
    return Fail(error, path + ": the tile table's header is missing (file too short)");
  const int64_t offset = TableOffset(header, file.Length(), season, path, error);
  if (offset < 0) return false;
  // Exactly one table is read, never the header's length.
  TileTypeTableBytes table;
  // A short read counts as a failure. Reading into a local table keeps a half-read one away from
  // the caller.
  if (file.Seek(offset, platform::SeekFrom::Begin) != offset ||
      file.Read(table.data(), table.size()) != int64_t(table.size()))
    return Fail(error, path + ": cannot read the tile table");
  *out = table;
  return true;
}

// The fields must go out in this order, as TableOffset finds them by position. Summer starts at
// 16, winter at 13264, and the file ends at 26512.
std::vector<uint8_t> TileTypeTable_Encode(const TileTypeTableBytes& summer, const TileTypeTableBytes& winter) {
  const TileTypeFileHeader h;
  std::vector<uint8_t> out;
  out.reserve(size_t(h.winterOffset + kTileTypeTableBytes));
  PutLe32(out, h.format);
  PutLe32(out, h.length);
  PutLe32(out, h.summerOffset);
  PutLe32(out, h.winterOffset);
  out.insert(out.end(), summer.begin(), summer.end());
  out.insert(out.end(), winter.begin(), winter.end());
  return out;
}

// Replaces both seasons at once; to change one, the caller must pass the other one as well.
bool TileTypeTable_Write(const std::string& path, const TileTypeTableBytes& summer, const TileTypeTableBytes& winter) {
  return platform::WriteWholeFile(platform::ResolveAnyPath(path), TileTypeTable_Encode(summer, winter));
}
