// vaultix pack ARCHIVE DIR | list ARCHIVE | extract ARCHIVE MEMBER [OUTFILE]
#include <cstdio>
#include <string>
#include <vector>

#include "data/Vaultix.h"
#include "data/VaultixWriter.h"
#include "platform/File.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: vaultix pack ARCHIVE DIR\n"
               "       vaultix list ARCHIVE\n"
               "       vaultix extract ARCHIVE MEMBER [OUTFILE]\n");
  return 2;
}

int Fail(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  return 1;
}

int FailCode(int code) {
  std::string text;
  CVaultix::GetErrorText(code, &text);
  return Fail(text);
}

int Pack(const char* archive, const char* dir) {
  CVaultixWriter writer;
  std::string error;
  // The `||` keeps the order: the archive is written only after the folder was added, and `error`
  // holds the text of whichever step failed.
  if (!writer.AddFolder(dir, &error) || !writer.Write(archive, &error)) return Fail("Vaultix Error : " + error);
  return 0;
}

int List(const char* archive) {
  CVaultix v(kVaultixVersion);
  int code = v.OpenArchive(archive);
  if (code != kVaultixOk) return FailCode(code);
  for (const VaultixEntry* e = v.FirstMember(); e; e = e->next) std::printf("%u %s\n", e->size, e->name.c_str());
  v.CloseArchive();
  return 0;
}

// A null `outFile` sends the member to standard output; otherwise the bytes go to a temporary file
// that takes the final name only at the end.
int Extract(const char* archive, const char* member, const char* outFile) {
  CVaultix v(kVaultixVersion);
  int code = v.OpenArchive(archive);
  if (code != kVaultixOk) return FailCode(code);
  int handle = -1;
  code = v.OpenMember(member, &handle);
  if (code != kVaultixOk) return FailCode(code);

  platform::File out;
  std::string tmp;
  if (outFile) {
    // For OUTFILE `a.bin` the data goes to `a.bin.tmp`, so a read that fails halfway does not cost
    // an existing `a.bin` its contents.
    tmp = std::string(outFile) + ".tmp";
    if (!out.Open(tmp, platform::FileMode::Create))
      return Fail(std::string("Vaultix Error : cannot create ") + outFile);
  }
  std::vector<char> buffer(256 * 1024);
  for (;;) {
    uint32_t got = 0;
    code = v.ReadMember(handle, buffer.data(), static_cast<uint32_t>(buffer.size()), &got);
    if (code != kVaultixOk) break;
    // A good code with no bytes marks the end of the member, so an empty member writes nothing and
    // still succeeds.
    if (got == 0) break;
    bool ok = outFile ? out.Write(buffer.data(), got) == got : std::fwrite(buffer.data(), 1, got, stdout) == got;
    if (!ok) {
      // Marks a failed write on the output side. The tests for `code > 0` below tell it from
      // archive codes, which have their own error texts.
      code = -1;
      break;
    }
  }
  v.CloseMember(handle);
  v.CloseArchive();
  if (outFile) {
    // Closed before the rename, because Windows can refuse to rename a file that is still open.
    out.Close();
    std::error_code ec;
    if (code == kVaultixOk) std::filesystem::rename(tmp, outFile, ec);
    if (code != kVaultixOk || ec) {
      // Reuses `ec`, which has already been tested, so a failed removal is not reported
      // separately.
      std::filesystem::remove(tmp, ec);
      return code > 0 ? FailCode(code) : Fail(std::string("Vaultix Error : cannot write ") + outFile);
    }
    return 0;
  }
  if (code != kVaultixOk) return code > 0 ? FailCode(code) : Fail("Vaultix Error : cannot write the output");
  // Standard output is buffered, so a full disk may show only when the last bytes are flushed.
  return std::fflush(stdout) == 0 ? 0 : Fail("Vaultix Error : cannot write the output");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string command = argv[1];
  if (command == "pack" && argc == 4) return Pack(argv[2], argv[3]);
  if (command == "list" && argc == 3) return List(argv[2]);
  if (command == "extract" && (argc == 4 || argc == 5)) return Extract(argv[2], argv[3], argc == 5 ? argv[4] : nullptr);
  return Usage();
}
