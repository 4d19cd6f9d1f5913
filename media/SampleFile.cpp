// Samples read from a folder.
#include "media/SampleFile.h"

#include <limits>

#include "platform/Paths.h"

bool CFolderSampleFile::Open(std::string_view name) {
  file_.Close();
  auto path = platform::ResolvePath(root_, name, platform::Confine::Yes);
  if (!path || !platform::FileExists(*path)) return false;
  return file_.Open(*path, platform::FileMode::Read);
}

uint32_t CFolderSampleFile::GetLength() const {
  if (!file_.IsOpen()) return 0;
  const int64_t n = file_.Length();
  // Members are counted in 32 bits; a larger file is treated as unreadable.
  return n > 0 && n <= int64_t(std::numeric_limits<uint32_t>::max()) ? uint32_t(n) : 0;
}

uint32_t CFolderSampleFile::Read(void* buffer, uint32_t count) {
  if (!file_.IsOpen()) return 0;
  const int64_t n = file_.Read(buffer, count);
  return n > 0 ? uint32_t(n) : 0;
}

uint32_t CFolderSampleFile::Seek(int64_t offset, int origin) {
  if (!file_.IsOpen() || origin < 0 || origin > 2) return 0;
  const platform::SeekFrom from[] = {platform::SeekFrom::Begin, platform::SeekFrom::Current, platform::SeekFrom::End};
  const int64_t pos = file_.Seek(offset, from[origin]);
  return pos > 0 && pos <= int64_t(std::numeric_limits<uint32_t>::max()) ? uint32_t(pos) : 0;
}

SampleFileFactory FolderSamples(std::filesystem::path root) {
  return [root = std::move(root)] { return std::make_unique<CFolderSampleFile>(root); };
}
