#pragma once
// One member of a mounted archive, read as a file. Made with an archive
// number, it binds at construction to the archive that the global set gives
// that number for the current zoom level and season.

#include <memory>
#include <string_view>
#include <vector>

#include "data/DataFile.h"

class CVaultix;

class CArchiveFile : public CDataFile {
 public:
  explicit CArchiveFile(int archiveNumber);
  // Binds to the given archive (not owned; it must outlive the file).
  explicit CArchiveFile(CVaultix* archive);
  ~CArchiveFile() override;
  CArchiveFile(const CArchiveFile&) = delete;
  CArchiveFile& operator=(const CArchiveFile&) = delete;

  // False without an archive, for the write or read-write mode, or when the
  // member is absent. A member opened before is closed first.
  bool Open(std::string_view name, unsigned flags = kFileModeRead) override;
  // The new position, or -1 (no member open, or a move before the start).
  // Offsets from the end (origin 2) count back: 10 is 10 bytes before it.
  int64_t Seek(int64_t offset, int origin) override;
  uint64_t GetLength() const override;
  // Bytes delivered: fewer than asked when the member ends sooner, 0 when no
  // member is open or the read fails.
  uint32_t Read(void* buffer, uint32_t count) override;
  void Close() override;

  bool IsOpen() const { return handle_ != -1; }
  bool HasArchive() const { return archive_ != nullptr; }
  int ArchiveNumber() const { return archiveNumber_; }
  // When set, destroying the file also closes the set's extra archive.
  void SetOwnsExtra(bool owns) { ownsExtra_ = owns; }

 private:
  std::shared_ptr<CVaultix> keepAlive_;  // the set's archive, kept across a re-mount
  CVaultix* archive_ = nullptr;
  int handle_ = -1;
  int archiveNumber_ = -1;
  bool ownsExtra_ = false;
};

// Reads a whole member of archive `archiveNumber` into `out`; false (and
// `out` untouched) when it cannot be opened or read whole.
bool ReadArchiveMember(int archiveNumber, std::string_view name, std::vector<uint8_t>& out);
