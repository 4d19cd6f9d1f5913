// Samples read from a folder.
#include "media/SampleFile.h"

#include <limits>

#include "data/ArchiveFile.h"
#include "platform/Paths.h"

bool CFolderSampleFile::Open(std::string_view name) {
  // Closing first means a name that is not found leaves no earlier sample open: GetLength and Read
  // then give 0.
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
  // From the end the offset counts back, as in archive members, stopping at the start.
  if (origin == 2) {
    // With a length of 100, offset 30 becomes position 70 and offset 150 becomes 0. The result is
    // absolute, so origin changes to 0 with it.
    const int64_t length = file_.Length();
    if (length < 0 || offset < 0) return 0;
    offset = offset < length ? length - offset : 0;
    origin = 0;
  }
  // Two entries are enough: origin 2 was turned into 0 above, and other values were refused on
  // entry.
  const platform::SeekFrom from[] = {platform::SeekFrom::Begin, platform::SeekFrom::Current};
  const int64_t pos = file_.Seek(offset, from[origin]);
  return pos > 0 && pos <= int64_t(std::numeric_limits<uint32_t>::max()) ? uint32_t(pos) : 0;
}

SampleFileFactory FolderSamples(std::filesystem::path root) {
  // The root is copied into each new file, so the source can be called repeatedly and its files do
  // not depend on each other.
  return [root = std::move(root)] { return std::make_unique<CFolderSampleFile>(root); };
}

namespace {

// Fits an archive member to CSampleFile, mainly by narrowing 64-bit lengths and positions to the
// 32 bits that interface uses.
class CArchiveSampleFile final : public CSampleFile {
 public:
  explicit CArchiveSampleFile(int archiveNumber) : file_(archiveNumber) {}
  explicit CArchiveSampleFile(CVaultix* archive) : file_(archive) {}
  bool Open(std::string_view name) override { return file_.Open(name); }
  uint32_t GetLength() const override {
    const uint64_t n = file_.GetLength();
    // A member too long for 32 bits reports 0, the same answer as an oversized file in a folder.
    return n <= std::numeric_limits<uint32_t>::max() ? uint32_t(n) : 0;
  }
  uint32_t Read(void* buffer, uint32_t count) override { return file_.Read(buffer, count); }
  uint32_t Seek(int64_t offset, int origin) override {
    // Negative results and positions beyond 32 bits become 0, which callers cannot tell from a
    // seek to the start.
    const int64_t pos = file_.Seek(offset, origin);
    return pos > 0 && pos <= int64_t(std::numeric_limits<uint32_t>::max()) ? uint32_t(pos) : 0;
  }
  void Close() override { file_.Close(); }

 private:
  CArchiveFile file_;
};

}  // namespace

SampleFileFactory ArchiveSamples(int archiveNumber) {
  return [archiveNumber] { return std::make_unique<CArchiveSampleFile>(archiveNumber); };
}

SampleFileFactory ArchiveSamples(CVaultix* archive) {
  // Only the pointer is captured; the source does not own the archive.
  return [archive] { return std::make_unique<CArchiveSampleFile>(archive); };
}
