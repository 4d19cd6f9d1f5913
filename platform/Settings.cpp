/*
 * Keeps registry values and WIN.INI sections in two INI files under one config folder. Each call
 * takes the shared lock and builds a fresh IniFile, and a write saves before the lock is released,
 * so writers in this process cannot overwrite each other's changes. The DWORD calls go through the
 * string calls and take no lock themselves, because the mutex is not recursive.
 */
#include "platform/Settings.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "platform/IniFile.h"

namespace platform {

namespace {
std::mutex g_settingsLock;  // one writer at a time on the settings files
}

std::filesystem::path ConfigDirectory() {
  // A variable that is set but empty counts as unset. The last fallback is relative to the working
  // directory.
  if (const char* d = std::getenv("ORLO_CONFIG_DIR"); d && *d) return d;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::filesystem::path(x) / "orlo";
  if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".config" / "orlo";
  return std::filesystem::path(".config") / "orlo";
}

static std::filesystem::path RegistryFile() { return ConfigDirectory() / "registry.ini"; }
static std::filesystem::path WinIniFile() { return ConfigDirectory() / "win.ini"; }

namespace Registry {

std::optional<std::string> GetString(std::string_view key, std::string_view name) {
  std::lock_guard<std::mutex> lock(g_settingsLock);
  return IniFile(RegistryFile()).Get(key, name);
}

// "31" and "0x1F" both give 31; "12ab" and "4294967296" give nullopt, as does an absent or empty
// value.
std::optional<uint32_t> GetDword(std::string_view key, std::string_view name) {
  auto s = GetString(key, name);
  if (!s || s->empty()) return std::nullopt;
  // Decimal, or hexadecimal after "0x"; a sign or a value past 32 bits is
  // no number of this kind.
  const char* p = s->c_str();
  int base = 10;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) base = 16, p += 2;
  // strtoull would skip leading blanks and accept a sign, so the first character must already be a
  // digit.
  if (!std::isxdigit(static_cast<unsigned char>(*p))) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  unsigned long long v = std::strtoull(p, &end, base);
  // A leftover character means that the text was not wholly a number, which also catches "ff"
  // without its prefix. ERANGE covers values too large even for 64 bits.
  if (*end != '\0' || errno == ERANGE || v > 0xFFFFFFFFull) return std::nullopt;
  return static_cast<uint32_t>(v);
}

bool SetString(std::string_view key, std::string_view name, std::string_view value) {
  std::lock_guard<std::mutex> lock(g_settingsLock);
  IniFile ini(RegistryFile());
  return ini.Set(key, name, value) && ini.Save();
}

bool SetDword(std::string_view key, std::string_view name, uint32_t value) {
  return SetString(key, name, std::to_string(value));
}

bool DeleteValue(std::string_view key, std::string_view name) {
  std::lock_guard<std::mutex> lock(g_settingsLock);
  IniFile ini(RegistryFile());
  // Deleting an absent value returns false and leaves the file unwritten.
  if (!ini.Get(key, name)) return false;
  ini.Remove(key, name);
  return ini.Save();
}

}  // namespace Registry

std::string GetProfileString(std::string_view section, std::string_view key, std::string_view def) {
  std::lock_guard<std::mutex> lock(g_settingsLock);
  return IniFile(WinIniFile()).GetString(section, key, def);
}

bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value) {
  std::lock_guard<std::mutex> lock(g_settingsLock);
  IniFile ini(WinIniFile());
  return ini.Set(section, key, value) && ini.Save();
}

}  // namespace platform
