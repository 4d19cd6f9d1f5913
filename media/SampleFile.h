#pragma once
// Where the sound manager reads a sample: a member of archive 0, or a file of
// a folder. Shaped like the archive's member file, so either can stand behind it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/File.h"

class CSampleFile {
 public:
  virtual ~CSampleFile() = default;
  // false when the sample does not exist.
  virtual bool Open(std::string_view name) = 0;
  virtual uint32_t GetLength() const = 0;
  // Bytes read, 0 on error or at the end.
  virtual uint32_t Read(void* buffer, uint32_t count) = 0;
  // origin 0 begin, 1 current, 2 end (offset counted back from the end); the
  // new position, 0 on error.
  virtual uint32_t Seek(int64_t offset, int origin) = 0;
  virtual void Close() = 0;
};

using SampleFileFactory = std::function<std::unique_ptr<CSampleFile>()>;

// Samples as files under `root`: "_NSONS\VENT01.KSA" is <root>/_NSONS/VENT01.KSA
// in any case; names that would leave the folder are not found.
class CFolderSampleFile final : public CSampleFile {
 public:
  explicit CFolderSampleFile(std::filesystem::path root) : root_(std::move(root)) {}
  bool Open(std::string_view name) override;
  uint32_t GetLength() const override;
  uint32_t Read(void* buffer, uint32_t count) override;
  uint32_t Seek(int64_t offset, int origin) override;
  void Close() override { file_.Close(); }

 private:
  std::filesystem::path root_;
  platform::File file_;
};

SampleFileFactory FolderSamples(std::filesystem::path root);

class CVaultix;

// Samples as members of an archive: by number, bound to the archive that the
// global set mounts for it when each sample is opened (the game uses 0), or a
// given archive that outlives the source.
SampleFileFactory ArchiveSamples(int archiveNumber);
SampleFileFactory ArchiveSamples(CVaultix* archive);
