/*
 * Reads a member of an archive through the file interface: Open obtains a handle from the archive,
 * and Seek, GetLength and Read pass it on until Close gives it back. Without an archive or an open
 * member they report failure or zero. ReadArchiveMember runs the whole sequence for one member.
 */
#include "data/ArchiveFile.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "data/ArchiveSet.h"
#include "data/Vaultix.h"

CArchiveFile::CArchiveFile(int archiveNumber) : archiveNumber_(archiveNumber) {
  if (CArchiveSet* set = ArchiveSet_Get()) {
    keepAlive_ = set->FindArchiveShared(archiveNumber);
    archive_ = keepAlive_.get();
  }
}

CArchiveFile::CArchiveFile(CVaultix* archive) : archive_(archive) {}

CArchiveFile::~CArchiveFile() {
  // The handle must go back while archive_ is still set, and this object's share is dropped before
  // the set closes its extra slot.
  Close();
  if (ownsExtra_) {
    keepAlive_.reset();
    archive_ = nullptr;
    if (CArchiveSet* set = ArchiveSet_Get()) set->CloseArchive(CArchiveSet::kExtraSlot);
  }
}

bool CArchiveFile::Open(std::string_view name, unsigned flags) {
  if (!archive_) return false;
  // Runs before the mode and name are checked, so an Open refused for either leaves no member
  // open.
  Close();
  if (flags & (kFileModeWrite | kFileModeReadWrite)) return false;
  int handle = -1;
  if (archive_->OpenMember(name, &handle) != kVaultixOk) return false;
  handle_ = handle;
  return true;
}

int64_t CArchiveFile::Seek(int64_t offset, int origin) {
  if (!archive_ || handle_ == -1) return -1;
  uint32_t size = 0;
  if (archive_->GetMemberSize(handle_, &size) != kVaultixOk) return -1;
  // Members are below 4 GiB: a larger offset means the same as the largest.
  int64_t clamped = std::max<int64_t>(std::numeric_limits<int32_t>::min(),
                                      std::min<int64_t>(offset, std::numeric_limits<int32_t>::max()));
  // The clamp above makes this narrowing exact.
  if (archive_->SeekMember(handle_, static_cast<int32_t>(clamped), origin) != kVaultixOk) return -1;
  uint32_t position = 0;
  archive_->GetMemberPosition(handle_, &position);
  return position;
}

uint64_t CArchiveFile::GetLength() const {
  uint32_t size = 0;
  if (!archive_ || handle_ == -1 || archive_->GetMemberSize(handle_, &size) != kVaultixOk) return 0;
  return size;
}

uint32_t CArchiveFile::Read(void* buffer, uint32_t count) {
  if (!archive_ || handle_ == -1 || !buffer || count == 0) return 0;
  uint32_t delivered = 0;
  if (archive_->ReadMember(handle_, buffer, count, &delivered) != kVaultixOk) return 0;
  return delivered;
}

void CArchiveFile::Close() {
  if (archive_ && handle_ != -1) archive_->CloseMember(handle_);
  handle_ = -1;
}

bool ReadArchiveMember(int archiveNumber, std::string_view name, std::vector<uint8_t>& out) {
  CArchiveFile file(archiveNumber);
  if (!file.Open(name)) return false;
  uint64_t length = file.GetLength();
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  // A short read counts as failure. An empty member skips the read and succeeds with an empty
  // result.
  if (length > 0 && file.Read(bytes.data(), static_cast<uint32_t>(length)) != length) return false;
  out = std::move(bytes);
  return true;
}
