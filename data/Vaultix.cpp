/*
 * Opens an archive by reading its header and directory into a linked list of entries, checks that
 * every member lies inside the file, and builds a hash over the names. Opening a member puts its
 * entry in a free slot with a position of its own, and the handle is that slot's number plus a
 * base. All members share one file, so the code remembers where it stands and seeks only when
 * needed. The directory is itself a CVaultix used just for its list, and the slots point into it,
 * so closing the archive ends all handles. The same list code also serves the packing side, which
 * writes entries out one by one.
 */
#include "data/Vaultix.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "platform/AsciiCase.h"
#include "platform/ByteSpan.h"

namespace {

// Indexed by VaultixCode, so the order must follow the enum; GetErrorText takes the last code as
// the upper bound.
const char* const kCodeTexts[] = {
    "The request completed successfully.",
    "Wrong Vaultix library version.",
    "One or more of the parameters passed to the method are incorrect.",
    "Vaultix doesn't exist or is corrupted.",
    "Wrong Vaultix version. Use the last 'Vaultix.exe'.",
    "File doesn't exist in Vaultix or Vaultix is corrupted.",
    "File in Vaultix can't be read. Corrupted ?",
    "Can't perform the requested seek. Negative seek or seek bigger than file size ?",
    "Hash table fatal error. Cannot process anymore.",
};

// Reads the directory in large blocks: one system call per record would make
// opening an archive of many members slow. Never reads past what the file
// delivers; a short read is reported, not papered over.
class DirectoryReader {
 public:
  // The file must outlive the reader. Because blocks are read ahead, the file ends up beyond the
  // last record taken, and its position afterwards says nothing about the directory's end.
  explicit DirectoryReader(platform::File& file) : file_(file), buffer_(64 * 1024) {}
  bool ReadExact(void* out, size_t count) {
    auto* dst = static_cast<uint8_t*>(out);
    while (count > 0) {
      if (pos_ == end_) {
        int64_t n = file_.Read(buffer_.data(), buffer_.size());
        if (n <= 0) return false;
        pos_ = 0;
        end_ = static_cast<size_t>(n);
      }
      // A request may straddle two blocks: with 10 bytes left and 32 wanted, it copies 10, refills
      // and copies the other 22.
      size_t take = std::min(count, end_ - pos_);
      std::memcpy(dst, buffer_.data() + pos_, take);
      pos_ += take;
      dst += take;
      count -= take;
    }
    return true;
  }

 private:
  platform::File& file_;
  std::vector<uint8_t> buffer_;
  size_t pos_ = 0;
  size_t end_ = 0;
};

struct RawRecord {
  uint8_t bytes[kVaultixRecordSize];
  char name[kVaultixMaxNameLength];
};

// One 32-byte record, then its name. False on a short read or a name length
// outside 1..256 (the name buffer holds 256 bytes).
bool ReadEntry(DirectoryReader& reader, RawRecord& record) {
  if (!reader.ReadExact(record.bytes, sizeof record.bytes)) return false;
  uint32_t nameLength = platform::LoadLe32(record.bytes);
  if (nameLength == 0 || nameLength > kVaultixMaxNameLength) return false;
  return reader.ReadExact(record.name, nameLength);
}

}  // namespace

CVaultix::CVaultix(int version) : version_(version), hash_(kVaultixBucketCount) {
  std::memcpy(header_.banner, kVaultixBanner, sizeof kVaultixBanner);
}

CVaultix::~CVaultix() {
  FreeEntries();
  hash_.Free();
}

// Undoes a half-finished open and hands the code back, so that each failure in OpenArchive is a
// single return.
int CVaultix::FailOpen(int code) {
  file_.Close();
  filePosition_ = kUnknownPosition;
  directory_.reset();
  hash_.Free();
  fileLength_ = 0;
  return code;
}

// A wrong version or an empty path returns before anything changes, so an archive already open
// stays open. Past those checks the old archive is closed first, and a failure leaves none open.
int CVaultix::OpenArchive(const std::filesystem::path& path) {
  if (version_ != kVaultixVersion) return kVaultixBadVersion;
  if (path.empty()) return kVaultixBadParameter;
  slots_.fill(nullptr);
  positions_.fill(0);
  if (file_.IsOpen()) CloseArchive();

  filePosition_ = kUnknownPosition;  // the directory reader moves the file
  if (!file_.Open(path, platform::FileMode::Read)) return FailOpen(kVaultixCorrupted);
  int64_t length = file_.Length();
  if (length < 0) return FailOpen(kVaultixCorrupted);
  fileLength_ = static_cast<uint64_t>(length);

  DirectoryReader reader(file_);
  // Zero-filled so that a short file is compared against defined bytes. The banner is judged
  // before the length: a cut file with the right banner is reported as corrupted, any other as a
  // wrong banner.
  uint8_t head[kVaultixHeaderSize] = {};
  bool fullHeader = reader.ReadExact(head, sizeof head);
  // The banner is compared up to its zero, which must lie inside the 16 bytes.
  if (memchr(head, 0, 16) == nullptr || std::strcmp(reinterpret_cast<const char*>(head), kVaultixBanner) != 0)
    return FailOpen(kVaultixBadBanner);
  if (!fullHeader) return FailOpen(kVaultixCorrupted);
  std::memcpy(header_.banner, head, 16);
  platform::ByteReader h(head, sizeof head);
  h.Seek(16);
  header_.memberCount = h.U32();
  header_.sizeSum = h.U32();
  header_.dataStart = h.U32();
  header_.reserved = h.U32();

  try {
    // The directory's own `dataStart_` starts at the header size and grows with each entry, so
    // after the last one it is the place where the members' bytes begin.
    directory_ = std::make_unique<CVaultix>(kVaultixVersion);
    auto record = std::make_unique<RawRecord>();
    // An archive of no members is a header alone; anything after it is a directory.
    bool empty = header_.memberCount == 0 && fileLength_ == kVaultixHeaderSize;
    // The end comes from the zero in a record's last field, not from the header's member count.
    while (!empty) {
      if (!ReadEntry(reader, *record)) return FailOpen(kVaultixCorrupted);
      platform::ByteReader r(record->bytes, sizeof record->bytes);
      uint32_t nameLength = r.U32At(0);
      // The name ends with a zero inside its length.
      const char* zero = static_cast<const char*>(memchr(record->name, 0, nameLength));
      if (!zero) return FailOpen(kVaultixCorrupted);
      // The stored length goes along with the name because bytes after the zero still take up
      // room: "AB" stored with length 8 moves the data start by 40.
      int code = directory_->AppendEntry(std::string_view(record->name, static_cast<size_t>(zero - record->name)),
                                         nameLength, r.U32At(8), r.U32At(12), r.U32At(16), r.U32At(20), r.U32At(24));
      if (code != kVaultixOk || directory_->dataStart_ > fileLength_) return FailOpen(kVaultixCorrupted);
      if (r.U32At(28) == 0) break;
    }
  } catch (const std::bad_alloc&) {
    return FailOpen(kVaultixHashFailed);
  }

  // Every member must lie inside the file, so no read can run past it.
  uint64_t dataStart = directory_->dataStart_;
  // This has to wait for the whole directory, since offsets count from the data start. The sum is
  // 64-bit, so large offsets and sizes can't wrap around and pass.
  for (const VaultixEntry* e = directory_->first_; e; e = e->next) {
    if (dataStart + e->offset + e->size > fileLength_) return FailOpen(kVaultixCorrupted);
  }
  if (!hash_.Build(directory_->first_)) return FailOpen(kVaultixHashFailed);
  return kVaultixOk;
}

int CVaultix::CloseArchive() {
  // Handles die with the directory they point into.
  slots_.fill(nullptr);
  positions_.fill(0);
  filePosition_ = kUnknownPosition;
  if (file_.IsOpen()) {
    file_.Close();
    directory_.reset();
    hash_.Free();
    fileLength_ = 0;
  }
  return kVaultixOk;
}

// Accepts handles from base + 1 to base + 255; a slot that is closed gives null as well.
const VaultixEntry* CVaultix::SlotEntry(int handle) const {
  if (handle <= kVaultixHandleBase || handle >= kVaultixHandleBase + kVaultixSlotCount) return nullptr;
  return slots_[static_cast<size_t>(handle - kVaultixHandleBase)];
}

int CVaultix::OpenMember(std::string_view name, int* handle) {
  // Set first, so that a failed open never leaves an old handle in the caller's variable.
  if (handle) *handle = -1;
  if (name.data() == nullptr || handle == nullptr) return kVaultixBadParameter;
  if (!directory_) return kVaultixNoMember;
  // Entry names are stored in upper case, so the name sought must be too; this makes the lookup
  // ignore case.
  const VaultixEntry* e = hash_.Find(platform::UpperAscii(name));
  if (!e) return kVaultixNoMember;
  // Takes the lowest free slot. One member may be open several times, each handle with its own
  // position. When all 255 slots are taken, the code is the same as for an unknown name.
  for (int slot = 1; slot < kVaultixSlotCount; ++slot) {
    if (slots_[slot] == nullptr) {
      slots_[slot] = e;
      positions_[slot] = 0;
      *handle = kVaultixHandleBase + slot;
      return kVaultixOk;
    }
  }
  return kVaultixNoMember;
}

int CVaultix::ReadMember(int handle, void* buffer, uint32_t count, uint32_t* delivered) {
  if (delivered) *delivered = 0;
  const VaultixEntry* e = SlotEntry(handle);
  if (!e || buffer == nullptr || count == 0) return kVaultixBadParameter;
  size_t slot = static_cast<size_t>(handle - kVaultixHandleBase);
  uint32_t position = positions_[slot];
  // Reading at the end is a success with 0 bytes delivered. It also keeps the subtraction below
  // from wrapping: size 100, position 90 and count 32 give 10.
  if (position >= e->size) return kVaultixOk;
  uint32_t n = std::min(count, e->size - position);
  uint64_t at = directory_->dataStart_ + e->offset + position;
  // Members are read in turn through the one file: move it only when another
  // read left it elsewhere (a needless move costs a fifth of a sequential read).
  if (filePosition_ != at) {
    // Forgotten before the seek, so that a failed one can't leave a position that a later read
    // would rely on.
    filePosition_ = kUnknownPosition;
    if (file_.Seek(static_cast<int64_t>(at), platform::SeekFrom::Begin) < 0) return kVaultixReadFailed;
  }
  int64_t got = file_.Read(buffer, n);
  if (got < 0) {
    filePosition_ = kUnknownPosition;
    return kVaultixReadFailed;
  }
  // Both positions advance by what actually arrived, so after a short read the next call goes on
  // from the right byte.
  filePosition_ = at + static_cast<uint64_t>(got);
  positions_[slot] = position + static_cast<uint32_t>(got);
  if (delivered) *delivered = static_cast<uint32_t>(got);
  return kVaultixOk;
}

// The slot is free for reuse at once, so the same handle number may later stand for another
// member.
int CVaultix::CloseMember(int handle) {
  if (!SlotEntry(handle)) return kVaultixBadParameter;
  size_t slot = static_cast<size_t>(handle - kVaultixHandleBase);
  slots_[slot] = nullptr;
  positions_[slot] = 0;
  return kVaultixOk;
}

int CVaultix::GetMemberSize(int handle, uint32_t* size) const {
  const VaultixEntry* e = SlotEntry(handle);
  if (!e || size == nullptr) return kVaultixBadParameter;
  *size = e->size;
  return kVaultixOk;
}

int CVaultix::GetMemberPosition(int handle, uint32_t* position) const {
  if (!SlotEntry(handle) || position == nullptr) return kVaultixBadParameter;
  *position = positions_[static_cast<size_t>(handle - kVaultixHandleBase)];
  return kVaultixOk;
}

int CVaultix::SeekMember(int handle, int32_t offset, int origin) {
  const VaultixEntry* e = SlotEntry(handle);
  if (!e || origin < 0 || origin > 2) return kVaultixBadParameter;
  size_t slot = static_cast<size_t>(handle - kVaultixHandleBase);
  // Signed 64-bit, so that a position plus a negative offset can go below zero and be noticed.
  int64_t size = e->size;
  int64_t target = 0;
  switch (origin) {
    case 0:
      target = offset;
      break;
    case 1:
      target = static_cast<int64_t>(positions_[slot]) + offset;
      break;
    case 2:
      // Counts back from the end: size 100 and offset 30 give 70. A negative offset counts as 0
      // and gives the end.
      target = size - std::max<int64_t>(offset, 0);
      break;
  }
  if (target < 0) {
    // Back from the end by more than the size stops at the start; any other
    // move before the start is refused and moves nothing.
    if (origin != 2) return kVaultixBadSeek;
    target = 0;
  }
  positions_[slot] = static_cast<uint32_t>(std::min(target, size));
  return kVaultixOk;
}

int CVaultix::GetErrorText(int code, std::string* out) {
  if (out == nullptr || code < 0 || code > kVaultixHashFailed) return kVaultixBadParameter;
  *out = std::string("Vaultix Error : ") + kCodeTexts[code];
  return kVaultixOk;
}

int CVaultix::AddEntry(std::string_view name, uint32_t size, uint32_t value12, uint32_t value16, uint32_t value20,
                       uint32_t offset) {
  // The name may have 255 characters at most, leaving room for its zero. A zero inside it is
  // refused because reading stops at the first one.
  if (name.size() + 1 > kVaultixMaxNameLength || name.find('\0') != std::string_view::npos) return kVaultixBadParameter;
  return AppendEntry(name, static_cast<uint32_t>(name.size() + 1), size, value12, value16, value20, offset);
}

int CVaultix::AppendEntry(std::string_view name, uint32_t nameLength, uint32_t size, uint32_t value12, uint32_t value16,
                          uint32_t value20, uint32_t offset) {
  uint64_t grow = kVaultixRecordSize + static_cast<uint64_t>(nameLength);
  // The header keeps both values in 32 bits. The test comes before any change, so a refused entry
  // leaves the list as it was.
  if (dataStart_ + grow > std::numeric_limits<uint32_t>::max() || header_.memberCount == UINT32_MAX)
    return kVaultixBadParameter;
  // A deque keeps its elements in place when it grows at the end, so the `next` links and `last_`
  // stay valid.
  VaultixEntry& e = entries_.emplace_back();
  e.nameLength = nameLength;
  e.name = platform::UpperAscii(name);
  e.size = size;
  e.value12 = value12;
  e.value16 = value16;
  e.value20 = value20;
  e.offset = offset;
  if (last_)
    last_->next = &e;
  else
    first_ = &e;
  last_ = &e;
  header_.memberCount += 1;
  dataStart_ += grow;
  // Summed in 64 bits; the header field takes the low 32.
  sizeSum_ += value16;
  header_.dataStart = static_cast<uint32_t>(dataStart_);
  header_.sizeSum = static_cast<uint32_t>(sizeSum_);
  return kVaultixOk;
}

void CVaultix::FreeEntries() {
  entries_.clear();
  first_ = last_ = nullptr;
}

void CVaultix::SetHashMixingTable(const std::array<uint8_t, 256>& table) { hash_.PinMixingTable(table); }

bool Vaultix_WriteEntry(platform::File& file, const VaultixEntry& entry) {
  uint8_t record[kVaultixRecordSize] = {};
  platform::ByteWriter w(record, sizeof record);
  w.U32(entry.nameLength);
  w.Zeros(4);
  w.U32(entry.size);
  w.U32(entry.value12);
  w.U32(entry.value16);
  w.U32(entry.value20);
  w.U32(entry.offset);
  // Taken from the link, so the following entry must already be in the list when this one is
  // written.
  w.U32(entry.next ? 1u : 0u);
  if (file.Write(record, sizeof record) != static_cast<int64_t>(sizeof record)) return false;
  std::string name = entry.name;
  // Pads with zeros to the stored length, so the bytes written match the record: "AB" with length
  // 8 is followed by six zeros.
  name.resize(entry.nameLength, '\0');
  return file.Write(name.data(), name.size()) == static_cast<int64_t>(name.size());
}
