/*
 * Gives disk files the same interface as archive members, on top of platform::File, and turns its
 * negative error results into plain zeros for lengths and reads.
 */
#include "data/DataFile.h"

#include <algorithm>

#include "platform/Paths.h"

bool CDiskFile::Open(std::string_view path, unsigned flags) {
  platform::FileMode mode =
      (flags & (kFileModeWrite | kFileModeReadWrite)) ? platform::FileMode::ReadWrite : platform::FileMode::Read;
  return file_.Open(platform::ResolveAnyPath(path), mode);
}

int64_t CDiskFile::Seek(int64_t offset, int origin) {
  if (origin < 0 || origin > 2) return -1;
  if (origin == 2) {
    // As archive members: back from the end by a positive offset, stopping at
    // the start (a negative offset counts as none).
    const int64_t length = file_.Length();
    if (length < 0) return -1;
    // In a file of 100 bytes, offset 30 lands on 70, offset 250 on 0 and offset -5 on 100.
    const int64_t back = std::min(std::max<int64_t>(offset, 0), length);
    return file_.Seek(length - back, platform::SeekFrom::Begin);
  }
  return file_.Seek(offset, origin == 0 ? platform::SeekFrom::Begin : platform::SeekFrom::Current);
}

uint64_t CDiskFile::GetLength() const {
  int64_t n = file_.Length();
  // A failed length query gives 0, so callers can't tell it from an empty file.
  return n < 0 ? 0 : static_cast<uint64_t>(n);
}

uint32_t CDiskFile::Read(void* buffer, uint32_t count) {
  if (!buffer || count == 0) return 0;
  int64_t n = file_.Read(buffer, count);
  return n < 0 ? 0 : static_cast<uint32_t>(n);
}
