#pragma once
// What readers of images, sounds and music need of a file, so that they read
// an archive member (CArchiveFile) and a file on disk (CDiskFile) alike.

#include <cstdint>
#include <string_view>

#include "platform/File.h"

// Open flags: reading is the only mode members have.
inline constexpr unsigned kFileModeRead = 0x0;
inline constexpr unsigned kFileModeWrite = 0x1;
inline constexpr unsigned kFileModeReadWrite = 0x2;

class CDataFile {
 public:
  virtual ~CDataFile() = default;
  virtual bool Open(std::string_view name, unsigned flags) = 0;
  // New position, or -1 when nothing is open or the seek is refused.
  // Origin 0 from the start, 1 from the position, 2 back from the end by a
  // positive offset (members and disk files alike).
  virtual int64_t Seek(int64_t offset, int origin) = 0;
  virtual uint64_t GetLength() const = 0;
  // Bytes actually read: fewer than asked at the end, 0 on error.
  virtual uint32_t Read(void* buffer, uint32_t count) = 0;
  virtual void Close() = 0;
};

// A file on disk, named as the game builds paths (any case, either separator).
class CDiskFile : public CDataFile {
 public:
  bool Open(std::string_view path, unsigned flags) override;
  int64_t Seek(int64_t offset, int origin) override;
  uint64_t GetLength() const override;
  uint32_t Read(void* buffer, uint32_t count) override;
  void Close() override { file_.Close(); }

 private:
  platform::File file_;
};
