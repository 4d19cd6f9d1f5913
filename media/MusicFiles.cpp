// Whole files into memory for the music: play lists from disk, tracks from
// the sample source (archive 0 in the game).
#include <new>

#include "data/DataFile.h"
#include "media/Music.h"

namespace {

// Past this a "file" is not music: refused as out of memory.
constexpr uint64_t kMaxFileBytes = 256u << 20;

template <class File>
int ReadWhole(File& file, uint64_t length, std::vector<uint8_t>& out) {
  if (length == 0) return 3;
  if (length > kMaxFileBytes) return 6;
  std::vector<uint8_t> bytes;
  try {
    bytes.resize(size_t(length));
  } catch (const std::bad_alloc&) {
    return 6;
  }
  if (file.Read(bytes.data(), uint32_t(length)) != length) return 5;
  out = std::move(bytes);
  return 0;
}

}  // namespace

int TL_LoadFile(const std::string& path, std::vector<uint8_t>& out) {
  CDiskFile file;
  if (!file.Open(path, kFileModeRead)) return 2;
  const int result = ReadWhole(file, file.GetLength(), out);
  file.Close();
  return result;
}

int TL_LoadArchiveFile(const SampleFileFactory& source, const std::string& name, std::vector<uint8_t>& out) {
  std::unique_ptr<CSampleFile> file = source ? source() : nullptr;
  if (!file || !file->Open(name)) return 2;
  const int result = ReadWhole(*file, file->GetLength(), out);
  file->Close();
  return result;
}

void TL_FreeBuffer(std::vector<uint8_t>& buffer) { std::vector<uint8_t>().swap(buffer); }
