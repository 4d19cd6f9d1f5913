/*
 * Checks that a file on disk and a member of an archive behave alike behind CDataFile. The same
 * seven bytes go into a folder and into an archive, both are opened under names in another case,
 * and one loop drives them through base-class pointers. The archive has to be open before its
 * member and may close only once the member is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/ArchiveFile.h"
#include "data/DataFile.h"
#include "data/Vaultix.h"
#include "data/VaultixWriter.h"
#include "platform/File.h"
#include "tests/support/TempDir.h"

namespace {

// What a reader of either kind of file does: length, read, rewind, read again.
std::string ReadTwice(CDataFile& f) {
  uint64_t n = f.GetLength();
  std::string a(n, '\0'), b(n, '\0');
  // Each failure returns its own words, so the comparison in the test shows which step went wrong.
  if (f.Read(a.data(), static_cast<uint32_t>(n)) != n) return "short";
  if (f.Seek(0, 0) != 0) return "no rewind";
  if (f.Read(b.data(), static_cast<uint32_t>(n)) != n) return "short again";
  return a == b ? a : "differs";
}

}  // namespace

TEST(DataFile, DiskFilesAndMembersReadAlike) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir / "System");
  ASSERT_TRUE(platform::WriteWholeFile(dir / "System" / "GamPal.pal", std::string("palette")));
  CVaultixWriter w;
  ASSERT_TRUE(w.AddBytes("System\\GamPal.pal", {'p', 'a', 'l', 'e', 't', 't', 'e'}));
  ASSERT_TRUE(w.Write(dir / "ORLO00.BIG"));
  CVaultix archive(kVaultixVersion);
  ASSERT_EQ(archive.OpenArchive(dir / "ORLO00.BIG"), kVaultixOk);

  CDiskFile disk;
  ASSERT_TRUE(disk.Open(dir.path().string() + "\\SYSTEM\\gampal.PAL", kFileModeRead));
  auto member = std::make_unique<CArchiveFile>(&archive);
  ASSERT_TRUE(member->Open("system\\gampal.pal", kFileModeRead));
  for (CDataFile* f : {static_cast<CDataFile*>(&disk), static_cast<CDataFile*>(member.get())}) {
    EXPECT_EQ(ReadTwice(*f), "palette");
    // From the end, a positive offset goes back; past the start it stops there.
    EXPECT_EQ(f->Seek(3, 2), 4);
    // Seven bytes less three is offset 4, which leaves exactly "tte" to read.
    char tail[3] = {};
    EXPECT_EQ(f->Read(tail, 3), 3u);
    EXPECT_EQ(std::string(tail, 3), "tte");
    EXPECT_EQ(f->Seek(0, 2), 7);
    EXPECT_EQ(f->Seek(50, 2), 0);
    // 7 is no known origin, so the seek fails.
    EXPECT_EQ(f->Seek(0, 7), -1);
    char c = 0;
    EXPECT_EQ(f->Read(&c, 0), 0u);
    f->Close();
    EXPECT_EQ(f->GetLength(), 0u);
  }
  EXPECT_EQ(disk.Seek(0, 0), -1);  // closed
  CDiskFile missing;
  EXPECT_FALSE(missing.Open((dir / "none.txt").string(), kFileModeRead));
  // The member was built on a pointer to the archive, so it is destroyed first.
  member.reset();
  archive.CloseArchive();
}
