// An archive file of fuzzed bytes: open it, then open every member it lists,
// read it whole in uneven pieces, seek every way and read again. Every read
// must stay within the member and deliver what its size promises.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "data/Vaultix.h"
#include "fuzz/FuzzQuiet.h"
#include "fuzz/FuzzTempFile.h"
#include "platform/File.h"

namespace {

void Exercise(CVaultix& archive, const VaultixEntry& e) {
  int handle = -1;
  if (archive.OpenMember(e.name, &handle) != kVaultixOk) return;
  // Two members of one name open as the first of them.
  uint32_t size = 0;
  if (archive.GetMemberSize(handle, &size) != kVaultixOk) __builtin_trap();
  std::vector<uint8_t> buffer(4096);
  uint32_t total = 0, delivered = 0, piece = 1;
  while (archive.ReadMember(handle, buffer.data(), piece, &delivered) == kVaultixOk && delivered > 0) {
    total += delivered;
    if (total > size) __builtin_trap();
    piece = piece * 3 % 4093 + 1;
  }
  if (total != size) __builtin_trap();
  const int32_t offsets[] = {0,         1,        -1, static_cast<int32_t>(size / 2), static_cast<int32_t>(size),
                             INT32_MAX, INT32_MIN};
  for (int origin = -1; origin <= 3; ++origin) {
    for (int32_t offset : offsets) {
      archive.SeekMember(handle, offset, origin);
      uint32_t position = 0;
      if (archive.GetMemberPosition(handle, &position) != kVaultixOk || position > size) __builtin_trap();
      archive.ReadMember(handle, buffer.data(), static_cast<uint32_t>(buffer.size()), &delivered);
      if (delivered > size - position) __builtin_trap();
    }
  }
  archive.CloseMember(handle);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzquiet::Install();
  const fuzztemp::ScopedFile file("vaultix", data, size);
  if (!file.Written()) return 0;
  CVaultix archive(kVaultixVersion);
  if (archive.OpenArchive(file.Path()) == kVaultixOk) {
    int count = 0;
    for (const VaultixEntry* e = archive.FirstMember(); e && count < 300; e = e->next, ++count) Exercise(archive, *e);
    int handle = -1;
    archive.OpenMember("NO\\SUCH.MEMBER", &handle);
    archive.ReadMember(handle, nullptr, 0);
  }
  archive.CloseArchive();
  return 0;
}
