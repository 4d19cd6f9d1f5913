/*
 * Builds paths into the install folder or into the media folders that stand in for disc drives.
 * The media list is read afresh from the registry on each call, and a drive letter is just a
 * position in it, D being the first. The install folder is the only state kept here, guarded by a
 * mutex. SetInstallFolder must run before any lookup falls back to that folder; until then the
 * result is a bare relative path.
 */
#include "data/DataFolders.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/AsciiCase.h"
#include "platform/Paths.h"
#include "platform/Settings.h"

namespace {

constexpr int kMaxDrives = 'Z' - 'D' + 1;

std::mutex g_lock;
std::string g_installFolder;

bool EndsWithSeparator(std::string_view s) { return !s.empty() && (s.back() == '\\' || s.back() == '/'); }

// "%c:\" with a letter from D to Z: the index of its media folder, or -1.
int DriveIndex(std::string_view root) {
  if (root.size() < 3 || root[1] != ':' || (root[2] != '\\' && root[2] != '/')) return -1;
  // Upper-cased first, so "e:\" and "E:\" both give index 1.
  const char letter = platform::UpperAscii(root[0]);
  if (letter < 'D' || letter > 'Z') return -1;
  return letter - 'D';
}

// The media folder behind a drive root or the folder itself; empty when `root` is neither.
std::string MediaFolderOf(std::string_view root) {
  std::vector<std::string> roots = Cd_ListRoots();
  int index = DriveIndex(root);
  // A drive-form root is settled here by position alone: with two folders listed, "E:\" gives the
  // second and "F:\" gives empty.
  if (index >= 0) return static_cast<size_t>(index) < roots.size() ? roots[static_cast<size_t>(index)] : std::string();
  // Both sides lose their trailing separators before the comparison, so "/media/cd1/" matches a
  // listed "/media/cd1". The size checks keep a lone "/" from shrinking to nothing.
  std::string_view trimmed = root;
  while (trimmed.size() > 1 && EndsWithSeparator(trimmed)) trimmed.remove_suffix(1);
  for (const std::string& r : roots) {
    std::string_view rv = r;
    while (rv.size() > 1 && EndsWithSeparator(rv)) rv.remove_suffix(1);
    if (rv == trimmed) return r;
  }
  return {};
}

std::string WithSeparator(std::string folder) {
  if (!EndsWithSeparator(folder)) folder += '/';
  return folder;
}

bool CopyOut(const std::string& text, char* out, size_t capacity) {
  // The 1 is for the terminating zero. Text that doesn't fit leaves `out` untouched instead of
  // being cut.
  if (!out || text.size() + 1 > capacity) return false;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return true;
}

// Shared by the buffer and string forms: the path found, or empty.
std::string FindOnCd(std::string_view path, size_t capacity) {
  if (path.empty()) return {};
  // The backslash comes off for the lookup and goes back on the result. A path of "\" alone ends
  // up empty and is refused.
  bool trailing = path.back() == '\\';
  if (trailing) path.remove_suffix(1);
  if (path.empty()) return {};
  for (const std::string& root : Cd_ListRoots()) {
    // The relative part must stay under its root (it may come from a map).
    auto resolved = platform::ResolvePath(root, path, platform::Confine::Yes);
    if (!resolved || !(platform::FileExists(*resolved) || platform::DirectoryExists(*resolved))) continue;
    std::string found = resolved->string();
    if (trailing) found += '\\';
    // The first root that has the path decides: if the result is too long, later roots aren't
    // tried.
    if (found.size() + 1 > capacity) return {};
    return found;
  }
  return {};
}

}  // namespace

void SetInstallFolder(std::string_view folder) {
  std::string f(folder);
  if (!EndsWithSeparator(f)) f += '\\';
  // The string is finished before the lock is taken, so the lock covers only the move.
  std::lock_guard<std::mutex> lock(g_lock);
  g_installFolder = std::move(f);
}

std::string GetInstallFolder() {
  std::lock_guard<std::mutex> lock(g_lock);
  // Returns a copy made under the lock, so a later SetInstallFolder can't change what the caller
  // holds.
  return g_installFolder;
}

std::vector<std::string> Cd_ListRoots() {
  std::vector<std::string> roots;
  auto value = platform::Registry::GetString(platform::kGameKey, kMediaRootsValue);
  if (!value) return roots;
  std::string_view rest = *value;
  while (!rest.empty() && static_cast<int>(roots.size()) < kMaxDrives) {
    size_t semi = rest.find(';');
    std::string_view part = rest.substr(0, semi);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    // Blank entries are dropped and use up no letter: "a; ;b" makes a drive D and b drive E.
    if (!part.empty()) roots.emplace_back(part);
    if (semi == std::string_view::npos) break;
    rest.remove_prefix(semi + 1);
  }
  return roots;
}

int Cd_ListDrives(char* letters, int capacity) {
  if (!letters || capacity <= 0) return 0;
  int n = std::min(capacity, static_cast<int>(Cd_ListRoots().size()));
  for (int i = 0; i < n; ++i) letters[i] = static_cast<char>('D' + i);
  return n;
}

bool Cd_IsCdRoot(std::string_view root) { return !MediaFolderOf(root).empty(); }

int GetDataFolderPathStr(std::string_view root, std::string_view sub, std::string* out) {
  if (!out) return 0;
  std::string media = MediaFolderOf(root);
  // An unknown root isn't an error here; it selects the install folder.
  std::string path = media.empty() ? GetInstallFolder() : WithSeparator(media);
  path += sub;
  if (!EndsWithSeparator(path)) path += '\\';
  *out = std::move(path);
  return 1;
}

int GetDataFolderPath(std::string_view root, std::string_view sub, char* out, size_t capacity) {
  std::string path;
  GetDataFolderPathStr(root, sub, &path);
  return CopyOut(path, out, capacity) ? 1 : 0;
}

int GetDataFolderOnCd(std::string_view path, char* out, size_t capacity) {
  std::string found = FindOnCd(path, capacity);
  return !found.empty() && CopyOut(found, out, capacity) ? 1 : 0;
}

int GetFileOnCd(std::string_view path, std::string* out) {
  // The largest size_t as capacity turns off the length check, since a string has no fixed buffer
  // to fit.
  std::string found = FindOnCd(path, static_cast<size_t>(-1));
  if (found.empty() || !out) return 0;
  *out = std::move(found);
  return 1;
}

int FileExists(std::string_view path) {
  if (path.empty()) return 0;
  // Only one separator comes off, and a name that was nothing else then counts as empty.
  if (path.back() == '\\' || path.back() == '/') path.remove_suffix(1);
  if (path.empty()) return 0;
  std::filesystem::path p = platform::ResolveAnyPath(path);
  return platform::FileExists(p) || platform::DirectoryExists(p) ? 1 : 0;
}
