#include "data/DataFile.h"

#include "platform/Paths.h"

bool CDiskFile::Open(std::string_view path, unsigned flags) {
  platform::FileMode mode =
      (flags & (kFileModeWrite | kFileModeReadWrite)) ? platform::FileMode::ReadWrite : platform::FileMode::Read;
  return file_.Open(platform::ResolveAnyPath(path), mode);
}

int64_t CDiskFile::Seek(int64_t offset, int origin) {
  if (origin < 0 || origin > 2) return -1;
  platform::SeekFrom from = origin == 0   ? platform::SeekFrom::Begin
                            : origin == 1 ? platform::SeekFrom::Current
                                          : platform::SeekFrom::End;
  return file_.Seek(offset, from);
}

uint64_t CDiskFile::GetLength() const {
  int64_t n = file_.Length();
  return n < 0 ? 0 : static_cast<uint64_t>(n);
}

uint32_t CDiskFile::Read(void* buffer, uint32_t count) {
  if (!buffer || count == 0) return 0;
  int64_t n = file_.Read(buffer, count);
  return n < 0 ? 0 : static_cast<uint32_t>(n);
}
