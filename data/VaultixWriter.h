#pragma once
// Makes archives that CVaultix reads: members are added by name (from a file
// or from memory), then written in the order added, each record followed by
// its name, the data area after the directory.

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class CVaultixWriter {
 public:
  // Each returns false with a reason in `error` (when given) and adds nothing.
  // Names are stored in upper case; two names that differ only in case clash.
  bool AddFile(std::string_view name, const std::filesystem::path& source, std::string* error = nullptr);
  bool AddBytes(std::string_view name, std::vector<uint8_t> bytes, std::string* error = nullptr);
  // Every file under `dir` (sub-folders included), named by its path relative
  // to `dir` with '\' between the parts, in name order.
  bool AddFolder(const std::filesystem::path& dir, std::string* error = nullptr);

  // Writes beside the target and renames, so a failure never leaves a half
  // archive under the target's name.
  bool Write(const std::filesystem::path& archive, std::string* error = nullptr) const;

  size_t MemberCount() const { return members_.size(); }

 private:
  struct Member {
    std::string name;
    std::filesystem::path source;  // empty: the bytes below
    std::vector<uint8_t> bytes;
    uint32_t size = 0;
  };
  bool CheckName(std::string_view name, uint64_t size, std::string* error) const;
  bool AddFolderPart(const std::filesystem::path& dir, const std::string& prefix, int depth, std::string* error);

  std::vector<Member> members_;
  std::set<std::string> upperNames_;
  uint64_t totalSize_ = 0;
};
