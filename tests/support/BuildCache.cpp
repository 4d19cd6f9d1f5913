/*
 * Keeps costly test bytes at two levels: a map inside the process, then a file whose name carries
 * a stamp of the running program. A request tries the map, then the file, and calls the maker
 * last; whatever is found or made goes into the map. Disk trouble is not reported, as the bytes
 * can be made again.
 */
#include "tests/support/BuildCache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace testsupport {

namespace {

// The running program's size and change time: another build, another key.
std::string BuildStamp() {
  struct stat st {};
  if (stat("/proc/self/exe", &st) != 0) return "";
  char path[4096];
  // readlink writes no terminator, so one byte of the buffer is held back for it. An empty stamp
  // turns the disk level off.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "";
  path[n] = 0;
  return std::filesystem::path(path).filename().string() + "-" + std::to_string(st.st_size) + "-" +
         std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

// Opening at the end makes tellg give the size. An empty file counts as a miss.
bool ReadFile(const std::filesystem::path& path, std::vector<uint8_t>* out) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  out->resize(size_t(std::max<std::streamoff>(0, in.tellg())));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(out->data()), std::streamsize(out->size()));
  return in && !out->empty();
}

}  // namespace

std::vector<uint8_t> CachedBytes(const std::string& name, const std::function<std::vector<uint8_t>()>& make) {
  static std::map<std::string, std::vector<uint8_t>> kept;
  if (auto it = kept.find(name); it != kept.end()) return it->second;
  const char* bin = std::getenv("ORLO_BIN_DIR");
  const std::string stamp = BuildStamp();
  std::filesystem::path file;
  std::vector<uint8_t> bytes;
  if (bin && *bin && !stamp.empty()) {
    file = std::filesystem::path(bin) / "test-cache" / (stamp + "-" + name);
    if (ReadFile(file, &bytes)) return kept[name] = bytes;
  }
  bytes = make();
  if (!file.empty()) {
    // Written aside and renamed: a process reading at the same time sees the
    // whole file or none.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // Older builds' files of this program are of no more use.
    const std::string program = stamp.substr(0, stamp.find('-') + 1);
    // With the stamp "tests-100-5.0" the prefix is "tests-": a file of "tests-90-4.0" goes, while
    // those of the current stamp stay.
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
      const std::string old = entry.path().filename().string();
      if (old.rfind(program, 0) == 0 && old.rfind(stamp, 0) != 0) std::filesystem::remove(entry.path(), ec);
    }
    // The process id keeps two processes making the same bytes from writing into one temporary
    // file.
    const auto temp = file.string() + ".tmp" + std::to_string(getpid());
    {
      std::ofstream out(temp, std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) std::filesystem::remove(temp, ec);
  }
  return kept[name] = bytes;
}

}  // namespace testsupport
