#pragma once
// Data paths arrive in Windows form ("System\Creature.cfg"); the disk is
// case-sensitive. These helpers find the file whatever the case and either
// separator.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class Confine { No, Yes };

// Resolve `relative` (either separator, any case) under `root`. Components
// that exist with another case take the case on disk; missing ones are kept
// as given so the result can name a file to create. With Confine::Yes an
// absolute path, a drive letter or ".." that leaves the root is refused
// (nullopt). With Confine::No, ".." and an absolute path are honoured.
std::optional<std::filesystem::path> ResolvePath(const std::filesystem::path& root, std::string_view relative,
                                                 Confine confine = Confine::Yes);

// Resolve a full path as the game builds it (a native folder, then a
// Windows-form tail, e.g. "/opt/orlo\System\Creature.cfg"). Relative paths
// resolve under the current folder.
std::filesystem::path ResolveAnyPath(std::string_view path);

bool FileExists(const std::filesystem::path& path);       // a regular file
bool DirectoryExists(const std::filesystem::path& path);  // a folder

struct DirEntry {
  std::string name;
  bool isDirectory = false;
  uint64_t size = 0;
};
// Entries of a folder sorted by name (byte order), without "." and "..";
// empty when the folder cannot be read.
std::vector<DirEntry> ListDirectory(const std::filesystem::path& dir);

// Folder of the running program (plug-ins are loaded from here only).
std::filesystem::path ProgramDirectory();

// ASCII case-insensitive comparison, as the data's names need.
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace platform
