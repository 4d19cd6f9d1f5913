#pragma once
// The sample archive as the picture loader's member reader: tests point
// `g_sampleArchive` at an open archive (archive 0) while pictures load.
#include <cstdint>
#include <string_view>
#include <vector>

#include "data/Vaultix.h"

namespace testsupport {

inline CVaultix* g_sampleArchive = nullptr;

inline bool ReadFromSampleArchive(int archive, std::string_view name, std::vector<uint8_t>& out) {
  if (archive != 0 || !g_sampleArchive) return false;
  int handle = -1;
  if (g_sampleArchive->OpenMember(name, &handle) != kVaultixOk) return false;
  uint32_t size = 0;
  bool ok = g_sampleArchive->GetMemberSize(handle, &size) == kVaultixOk;
  out.assign(size, 0);
  uint32_t got = 0;
  ok = ok && (size == 0 || (g_sampleArchive->ReadMember(handle, out.data(), size, &got) == kVaultixOk && got == size));
  g_sampleArchive->CloseMember(handle);
  return ok;
}

}  // namespace testsupport
