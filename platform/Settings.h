#pragma once
// The machine's settings: a registry store and the WIN.INI sections, kept as
// INI files in the user's config folder ($ORLO_CONFIG_DIR, else
// $XDG_CONFIG_HOME/orlo, else ~/.config/orlo).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::filesystem::path ConfigDirectory();

// Keys are full paths such as "HKEY_LOCAL_MACHINE\Software\Zelt\ORLO\1.00";
// each key is a section of registry.ini. Names compare without case.
namespace Registry {
std::optional<std::string> GetString(std::string_view key, std::string_view name);
std::optional<uint32_t> GetDword(std::string_view key, std::string_view name);
bool SetString(std::string_view key, std::string_view name, std::string_view value);
bool SetDword(std::string_view key, std::string_view name, uint32_t value);
bool DeleteValue(std::string_view key, std::string_view name);
}  // namespace Registry

// The WIN.INI sections (win.ini in the config folder).
std::string GetProfileString(std::string_view section, std::string_view key, std::string_view def);
bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value);

// The game's keys.
inline constexpr std::string_view kGameKey = "HKEY_LOCAL_MACHINE\\Software\\Zelt\\ORLO\\1.00";
inline constexpr std::string_view kAppPathKey =
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Orlo.exe";

}  // namespace platform
