#pragma once
// Read-only access to the members of a "Vaultix" archive: a 32-byte header,
// a directory of member records with their names, then the members' bytes.
// Members are opened by name under handles and read and seeked within their
// own bounds, as files of their own. Every operation returns a code (0 for
// success) that GetErrorText turns into a text.

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "data/VaultixHash.h"
#include "platform/File.h"

inline constexpr int kVaultixVersion = 16;
inline constexpr char kVaultixBanner[] = "Vaultix 1.00";
inline constexpr uint32_t kVaultixHeaderSize = 32;
inline constexpr uint32_t kVaultixRecordSize = 32;
inline constexpr uint32_t kVaultixMaxNameLength = 256;  // terminating zero included
inline constexpr int kVaultixHandleBase = 0x100000;
inline constexpr int kVaultixSlotCount = 256;  // slot 0 is never used
inline constexpr uint16_t kVaultixBucketCount = 32000;

enum VaultixCode : int {
  kVaultixOk = 0,
  kVaultixBadVersion = 1,
  kVaultixBadParameter = 2,
  kVaultixCorrupted = 3,
  kVaultixBadBanner = 4,
  kVaultixNoMember = 5,
  kVaultixReadFailed = 6,
  kVaultixBadSeek = 7,
  kVaultixHashFailed = 8,
};

// One directory record in memory: the eight fields of the record on disk.
struct VaultixEntry {
  uint32_t nameLength = 0;  // bytes of the name with its terminating zero
  std::string name;         // upper case
  uint32_t size = 0;
  uint32_t value12 = 0;
  uint32_t value16 = 0;  // summed into the header's offset-20 field
  uint32_t value20 = 0;
  uint32_t offset = 0;           // from the start of the member data area
  VaultixEntry* next = nullptr;  // null in the last entry
};

// The 32-byte file header as kept in memory.
struct VaultixHeader {
  char banner[16] = {};
  uint32_t memberCount = 0;
  uint32_t sizeSum = 0;
  uint32_t dataStart = kVaultixHeaderSize;
  uint32_t reserved = 0;
};

class CVaultix {
 public:
  explicit CVaultix(int version);
  ~CVaultix();
  CVaultix(const CVaultix&) = delete;
  CVaultix& operator=(const CVaultix&) = delete;

  int OpenArchive(const std::filesystem::path& path);
  int CloseArchive();
  bool IsOpen() const { return file_.IsOpen(); }

  int OpenMember(std::string_view name, int* handle);
  // Reads from the member's position; `delivered` (optional) receives the
  // bytes actually read, which may be fewer than `count` at the member's end.
  int ReadMember(int handle, void* buffer, uint32_t count, uint32_t* delivered = nullptr);
  int CloseMember(int handle);
  int GetMemberSize(int handle, uint32_t* size) const;
  int GetMemberPosition(int handle, uint32_t* position) const;
  // Origin 0 from the start, 1 from the position, 2 back from the end. The
  // position stays within 0..size: past the end stops at the end, before the
  // start is refused with code 7.
  int SeekMember(int handle, int32_t offset, int origin);

  static int GetErrorText(int code, std::string* out);

  // The entry list (the directory of the open archive lives in the directory
  // object; a writer builds its own list with AddEntry).
  int AddEntry(std::string_view name, uint32_t size, uint32_t value12, uint32_t value16, uint32_t value20,
               uint32_t offset);
  void FreeEntries();
  const VaultixEntry* FirstEntry() const { return first_; }
  const VaultixHeader& Header() const { return header_; }
  // The open archive's directory, in directory order; null without an archive.
  const VaultixEntry* FirstMember() const { return directory_ ? directory_->FirstEntry() : nullptr; }
  uint32_t MemberCount() const { return directory_ ? directory_->header_.memberCount : 0; }

  // Pins the hash's mixing table for the next OpenArchive (tests check the
  // bucket layout with it).
  void SetHashMixingTable(const std::array<uint8_t, 256>& table);

 private:
  int AppendEntry(std::string_view name, uint32_t nameLength, uint32_t size, uint32_t value12, uint32_t value16,
                  uint32_t value20, uint32_t offset);
  const VaultixEntry* SlotEntry(int handle) const;
  int FailOpen(int code);

  int version_;
  std::deque<VaultixEntry> entries_;
  VaultixEntry* first_ = nullptr;
  VaultixEntry* last_ = nullptr;
  uint64_t sizeSum_ = 0;
  uint64_t dataStart_ = kVaultixHeaderSize;
  VaultixHeader header_;
  std::unique_ptr<CVaultix> directory_;
  std::array<const VaultixEntry*, kVaultixSlotCount> slots_{};
  std::array<uint32_t, kVaultixSlotCount> positions_{};
  platform::File file_;
  uint64_t fileLength_ = 0;
  static constexpr uint64_t kUnknownPosition = ~uint64_t{0};
  uint64_t filePosition_ = kUnknownPosition;  // where the file stands after our last read
  CVaultixHash hash_;
};

// The packing side: writes the entry's 32-byte record (offset 4 zero, offset
// 28 nonzero when another entry follows), then its name with the zero.
bool Vaultix_WriteEntry(platform::File& file, const VaultixEntry& entry);

// The flat interface over 16 archive objects and a selected index.
int Vaultix_InitAll();
int Vaultix_FreeAll();
int Vaultix_Select(int n);
int Vaultix_Open(const std::filesystem::path& path);
int Vaultix_Close();
int Vaultix_OpenFile(std::string_view name, int* handle);
int Vaultix_Read(int handle, void* buffer, uint32_t count, uint32_t* delivered = nullptr);
int Vaultix_CloseFile(int handle);
int Vaultix_Seek(int handle, int32_t offset, int origin);
int Vaultix_GetSize(int handle, uint32_t* size);
int Vaultix_GetErrorText(int code, std::string* out);
