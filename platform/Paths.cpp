/*
 * Maps data paths with either separator and any case onto a case-sensitive disk, and wraps folder
 * queries so that filesystem errors do not throw. ResolvePath splits the text and walks down from
 * the root one component at a time; MatchCase looks each one up in the folder reached so far, so
 * earlier parts must be settled first.
 */
#include "platform/Paths.h"

#include <unistd.h>

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

// Folds by hand to stay independent of the locale; bytes outside A-Z must match exactly.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// Empty parts vanish, so "a\\b//c" gives a, b, c. A leading separator leaves no trace either, so
// the caller has to test for it beforehand.
static std::vector<std::string> SplitComponents(std::string_view p) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : p) {
    if (c == '\\' || c == '/') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

// The entry of `dir` named `name` in any case; the exact name wins.
static std::string MatchCase(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  if (fs::exists(dir / name, ec)) return name;
  fs::directory_iterator it(dir, ec), end;
  std::string best;
  for (; !ec && it != end; it.increment(ec)) {
    std::string n = it->path().filename().string();
    // Taking the smallest name in byte order keeps the choice independent of the order the folder
    // is read in: "README" beats "readme".
    if (EqualsNoCase(n, name) && (best.empty() || n < best)) best = n;
  }
  return best.empty() ? name : best;
}

static bool IsAbsoluteForm(std::string_view p) {
  if (!p.empty() && (p[0] == '\\' || p[0] == '/')) return true;
  return p.size() >= 2 && p[1] == ':' && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
}

std::optional<fs::path> ResolvePath(const fs::path& root, std::string_view relative, Confine confine) {
  fs::path base = root;
  if (IsAbsoluteForm(relative)) {
    if (confine == Confine::Yes) return std::nullopt;
    if (relative[0] == '\\' || relative[0] == '/') base = "/";
  }
  std::vector<std::string> parts = SplitComponents(relative);
  // With Confine::No, "C:\data\x" loses its "C:" and becomes data/x under `root`.
  if (!parts.empty() && parts[0].size() == 2 && parts[0][1] == ':') {
    if (confine == Confine::Yes) return std::nullopt;
    parts.erase(parts.begin());  // no drive letters here
  }
  fs::path out = base;
  int depth = 0;
  for (const std::string& part : parts) {
    if (part == ".") continue;
    if (part == "..") {
      if (confine == Confine::Yes) {
        // `depth` counts the components below the root: "a\..\b" runs 1, 0, 1 and passes, while
        // "a\..\..\b" is refused at the second "..".
        if (depth == 0) return std::nullopt;
        --depth;
      }
      out = out.parent_path();
      continue;
    }
    out /= MatchCase(out, part);
    ++depth;
  }
  return out;
}

fs::path ResolveAnyPath(std::string_view path) {
  std::string_view rest = path;
  fs::path root = ".";
  if (!rest.empty() && (rest[0] == '/' || rest[0] == '\\')) root = "/";
  auto r = ResolvePath(root, rest, Confine::No);
  // ResolvePath returns nullopt only under Confine::Yes, so the fallback is just a guard.
  return r ? *r : fs::path(std::string(path));
}

bool FileExists(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool DirectoryExists(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

std::vector<DirEntry> ListDirectory(const fs::path& dir) {
  std::vector<DirEntry> out;
  std::error_code ec;
  fs::directory_iterator it(dir, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    DirEntry e;
    e.name = it->path().filename().string();
    // A separate code, because the loop ends on `ec`: an entry that cannot be queried is still
    // listed, with size 0.
    std::error_code ec2;
    e.isDirectory = it->is_directory(ec2);
    if (!e.isDirectory) {
      auto s = it->file_size(ec2);
      e.size = ec2 ? 0 : s;
    }
    out.push_back(std::move(e));
  }
  std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return out;
}

fs::path ProgramDirectory() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // Without a readable /proc link, the current folder stands in.
  if (ec) return fs::current_path(ec);
  return exe.parent_path();
}

}  // namespace platform
