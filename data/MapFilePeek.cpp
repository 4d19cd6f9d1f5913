/*
 * Answers questions about a map from its fixed-size header and, for the player count, from its
 * object records. Both functions open the file themselves and need ReadHeader to succeed before
 * they use a field. No state is kept between calls.
 */
#include "data/MapFilePeek.h"

#include <vector>

#include "platform/ByteSpan.h"
#include "platform/File.h"

namespace data {

namespace {

// The header of an opened file, or false when the file holds no map header.
bool ReadHeader(platform::File& file, uint8_t (&header)[kMapHeaderSize]) {
  // A short read fails here, so the fixed offsets used later lie within bytes that were really
  // read.
  if (file.Read(header, sizeof header) != static_cast<int64_t>(sizeof header)) return false;
  return platform::ByteReader(header, sizeof header).MatchAt(0, "QOLT");
}

}  // namespace

uint16_t MapFile_PeekHeader(const std::filesystem::path& path) {
  platform::File file;
  uint8_t header[kMapHeaderSize];
  if (!file.Open(path, platform::FileMode::Read) || !ReadHeader(file, header)) return 0;
  return platform::LoadLe16(header + 198);
}

bool MapFile_PeekPlayers(const std::filesystem::path& path, MapPlayersPeek& out) {
  platform::File file;
  uint8_t header[kMapHeaderSize];
  if (!file.Open(path, platform::FileMode::Read) || !ReadHeader(file, header)) return false;
  platform::ByteReader head(header, sizeof header);
  MapPlayersPeek peek;
  peek.width = head.U16At(6);
  peek.height = head.U16At(8);
  const uint32_t size = head.U32At(60), offset = head.U32At(64);
  const int64_t length = file.Length();
  // The records must lie inside the file.
  const uint64_t count = size / kMapObjectRecordSize;
  // The count takes whole records only: a size of 120 gives 2 and ignores the last 16 bytes. It is
  // 64 bits wide, so a large offset cannot wrap the sum past this check.
  if (offset + count * kMapObjectRecordSize > static_cast<uint64_t>(length < 0 ? 0 : length)) return false;
  std::vector<uint8_t> records(static_cast<size_t>(count * kMapObjectRecordSize));
  if (count > 0 && (file.Seek(offset, platform::SeekFrom::Begin) < 0 ||
                    file.Read(records.data(), records.size()) != static_cast<int64_t>(records.size())))
    return false;
  bool present[kMapMaxPlayers] = {};
  platform::ByteReader in(records);
  for (uint64_t i = 0; i < count; ++i) {
    const uint8_t owner = in.U8At(i * kMapObjectRecordSize + 30);
    // An owner of 16 or more is skipped; it does not reject the file.
    if (owner < kMapMaxPlayers) present[owner] = true;
  }
  for (bool p : present) peek.playerCount += p ? 1 : 0;
  out = peek;
  return true;
}

}  // namespace data
