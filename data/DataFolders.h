#pragma once
// The install folder, and data that may be read from the game disc instead:
// videos, campaign maps, help pages. The "CD-ROM drives" are the folders
// listed (';' between them) in the registry value "MediaRoots" under the
// game's key, none by default; they take the drive letters D, E, ... in the
// order listed. Callers try them first and fall back to the install folder.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The install folder as the game builds paths with it: a folder that ends in
// a backslash (or '/'); Windows-form tails follow it ("System\Creature.cfg").
void SetInstallFolder(std::string_view folder);
std::string GetInstallFolder();

inline constexpr std::string_view kMediaRootsValue = "MediaRoots";

// The media folders, in order (at most 23, one per letter D to Z).
std::vector<std::string> Cd_ListRoots();
// Writes the drive letters of the media folders, D first, at most `capacity`;
// returns how many were written.
int Cd_ListDrives(char* letters, int capacity);
// Whether `root` names a media folder: a drive root "E:\" whose letter has a
// folder, or one of the folders itself.
bool Cd_IsCdRoot(std::string_view root);

// The folder `sub` on the media root `root`, or else under the install
// folder, ending in a backslash; 0 when `out` (capacity with the zero) is too
// small.
int GetDataFolderPath(std::string_view root, std::string_view sub, char* out, size_t capacity);
int GetDataFolderPathStr(std::string_view root, std::string_view sub, std::string* out);

// The path (relative, Windows form) on the first media folder that has it, a
// trailing backslash kept; 0 when none has it, the path is empty or leaves
// its root, or `out` is too small.
int GetDataFolderOnCd(std::string_view path, char* out, size_t capacity);
int GetFileOnCd(std::string_view path, std::string* out);

// 1 when a file or folder of that name exists (any case, either separator); a
// trailing backslash is ignored; an empty name is 0.
int FileExists(std::string_view path);
