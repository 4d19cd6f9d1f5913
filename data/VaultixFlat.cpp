// The flat interface: 16 archive objects and the one that calls act on.
#include <array>
#include <memory>

#include "data/Vaultix.h"

namespace {
constexpr int kFlatCount = 16;
// Each object has its own slots but the same handle base, so equal handle numbers can occur in
// several archives. A handle has meaning only while the archive that gave it is selected.
std::array<std::unique_ptr<CVaultix>, kFlatCount> g_archives;
// Stays within 0..15 because Vaultix_Select checks it, which lets Selected index without a test.
int g_selected = 0;

// The selected object; null before Vaultix_InitAll or after Vaultix_FreeAll.
CVaultix* Selected() { return g_archives[static_cast<size_t>(g_selected)].get(); }
}  // namespace

// May be called again: open archives are closed and replaced by fresh objects, which ends their
// handles.
int Vaultix_InitAll() {
  for (auto& a : g_archives) {
    if (a) a->CloseArchive();
    a = std::make_unique<CVaultix>(kVaultixVersion);
  }
  g_selected = 0;
  return kVaultixOk;
}

// Afterwards the calls that need an object answer with the bad parameter code until
// Vaultix_InitAll runs again.
int Vaultix_FreeAll() {
  for (auto& a : g_archives) {
    if (a) a->CloseArchive();
    a.reset();
  }
  g_selected = 0;
  return kVaultixOk;
}

int Vaultix_Select(int n) {
  if (n < 0 || n >= kFlatCount) return kVaultixBadParameter;
  g_selected = n;
  return kVaultixOk;
}

int Vaultix_Open(const std::filesystem::path& path) {
  CVaultix* v = Selected();
  return v ? v->OpenArchive(path) : kVaultixBadParameter;
}

int Vaultix_Close() {
  CVaultix* v = Selected();
  return v ? v->CloseArchive() : kVaultixBadParameter;
}

int Vaultix_OpenFile(std::string_view name, int* handle) {
  CVaultix* v = Selected();
  if (!v) {
    // Keeps OpenMember's promise that a failed open sets the handle to -1.
    if (handle) *handle = -1;
    return kVaultixBadParameter;
  }
  return v->OpenMember(name, handle);
}

int Vaultix_Read(int handle, void* buffer, uint32_t count, uint32_t* delivered) {
  CVaultix* v = Selected();
  if (!v) {
    // As in ReadMember, a failed read reports 0 bytes.
    if (delivered) *delivered = 0;
    return kVaultixBadParameter;
  }
  return v->ReadMember(handle, buffer, count, delivered);
}

int Vaultix_CloseFile(int handle) {
  CVaultix* v = Selected();
  return v ? v->CloseMember(handle) : kVaultixBadParameter;
}

int Vaultix_Seek(int handle, int32_t offset, int origin) {
  CVaultix* v = Selected();
  return v ? v->SeekMember(handle, offset, origin) : kVaultixBadParameter;
}

int Vaultix_GetSize(int handle, uint32_t* size) {
  CVaultix* v = Selected();
  return v ? v->GetMemberSize(handle, size) : kVaultixBadParameter;
}

// Needs no selected object, so it works even before Vaultix_InitAll.
int Vaultix_GetErrorText(int code, std::string* out) { return CVaultix::GetErrorText(code, out); }
