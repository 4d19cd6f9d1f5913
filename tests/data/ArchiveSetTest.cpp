/*
 * Writes small archives into a temporary folder and checks how they are mounted, found and read. A
 * CArchiveSet turns a zoom level and a season into mounted archives: archive 0 serves every valid
 * level, and level 0 needs archive 1 as well. CArchiveFile then reads members through the global
 * set, so ArchiveSet_Create has to come before it. The global set and the exit request outlive a
 * single test, which is why the fixture resets both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ArchiveFile.h"
#include "data/ArchiveSet.h"
#include "data/DataFolders.h"
#include "data/Vaultix.h"
#include "data/VaultixWriter.h"
#include "platform/Log.h"
#include "platform/MessageBox.h"
#include "platform/Settings.h"
#include "tests/data/BoxRecorder.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class ArchiveSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ClearExitRequest();
    SetInstallFolder(dir_.path().string() + "/");
  }
  // TearDown runs before the fixture's members are destroyed, so the global set is gone before
  // dir_ is. Some tests have already destroyed the set themselves, so a second ArchiveSet_Destroy
  // must do no harm.
  void TearDown() override {
    ArchiveSet_Destroy();
    platform::ClearExitRequest();
  }
  // Numbers are padded to two digits, so 0 becomes ORLO00.BIG. A failed ASSERT here only leaves
  // this helper; the calling test carries on.
  void MakeArchive(int number, const std::string& member, const std::string& bytes) {
    CVaultixWriter w;
    ASSERT_TRUE(w.AddBytes(member, std::vector<uint8_t>(bytes.begin(), bytes.end())));
    ASSERT_TRUE(w.AddBytes("COMMON.TXT", std::vector<uint8_t>{'c'}));
    char name[16];
    std::snprintf(name, sizeof name, "ORLO%02d.BIG", number);
    ASSERT_TRUE(w.Write(dir_ / name));
  }
  void MakeBoth() {
    // The length of 60 is what the seek and read expectations of ArchiveFileReadsMembers are
    // worked from.
    MakeArchive(0, "DATA0.TXT", std::string(60, 'a'));
    MakeArchive(1, "SPRITE0.WSK", "zoom0");
  }

  testsupport::ScopedConfigDir config_;
  testsupport::TempDir dir_;
};

}  // namespace

TEST_F(ArchiveSetTest, SelectMountsWhatTheZoomLevelNeeds) {
  MakeBoth();
  CArchiveSet set;
  EXPECT_EQ(set.FindArchive(0), nullptr);
  ASSERT_EQ(set.Select(1, 0), 1);
  EXPECT_EQ(set.MountedNumber(0), 0);
  EXPECT_EQ(set.MountedNumber(1), CArchiveSet::kNone);
  // The pointer is kept so that later comparisons can tell an archive that stayed mounted from one
  // that was opened again.
  CVaultix* zero = set.FindArchive(0);
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(set.FindArchive(1), nullptr);
  EXPECT_EQ(set.FindArchive(-1), nullptr);

  ASSERT_EQ(set.Select(0, 0), 1);  // opens archive 1, keeps archive 0
  EXPECT_EQ(set.FindArchive(0), zero);
  CVaultix* one = set.FindArchive(1);
  ASSERT_NE(one, nullptr);
  ASSERT_EQ(set.SetSeason(1), 1);  // seasons share the archives
  EXPECT_EQ(set.FindArchive(0), zero);
  EXPECT_EQ(set.FindArchive(1), one);
  EXPECT_EQ(set.Season(), 1);

  // FindArchive answers only for archives the current zoom level uses, while MountedNumber tells
  // what is open.
  ASSERT_EQ(set.SetZoomLevel(2), 1);  // archive 1 stays mounted but is not found
  EXPECT_EQ(set.MountedNumber(1), 1);
  EXPECT_EQ(set.FindArchive(1), nullptr);
  ASSERT_EQ(set.SetInstallType(0), 1);  // and is found again without a re-open
  EXPECT_EQ(set.FindArchive(1), one);
  EXPECT_EQ(set.SetVariant(0), 1);
}

TEST_F(ArchiveSetTest, OutOfRangeSelectionsChangeNothing) {
  MakeBoth();
  CArchiveSet set;
  EXPECT_EQ(set.SetZoomLevel(1), 0);  // no season selected yet
  ASSERT_EQ(set.Select(1, 0), 1);
  // Each pair has one coordinate out of range and the other valid. A refused call must leave both
  // values alone, including the valid one.
  for (auto [zoom, season] : {std::pair{3, 0}, {0, 2}, {-1, 0}, {0, -1}}) {
    EXPECT_EQ(set.Select(zoom, season), 0);
    EXPECT_EQ(set.ZoomLevel(), 1);
    EXPECT_EQ(set.Season(), 0);
  }
}

TEST_F(ArchiveSetTest, GraphicsArchiveTable) {
  struct Case {
    // Only zoom level 0 with season -1, 0 or 1 leads to archive 1. The other rows, out-of-range
    // ones included, fall back to archive 0.
    int zoom, season, number;
  } cases[] = {{0, -1, 1},  {0, 0, 1}, {0, 1, 1}, {1, 0, 0},  {2, 1, 0}, {-1, 0, 0},
               {-1, -1, 0}, {3, 0, 0}, {0, 2, 0}, {0, -2, 0}, {-2, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(GetGraphicsArchive(c.zoom, c.season), c.number) << c.zoom << "," << c.season;
}

TEST_F(ArchiveSetTest, MissingArchiveShowsFatalErrorAndRequestsExit) {
  MakeArchive(0, "DATA0.TXT", "x");
  // The recorder has to exist before the failing Select, as it catches only boxes shown during its
  // lifetime.
  BoxRecorder rec;
  CArchiveSet set;
  // Zoom level 1 needs archive 0 alone, so this works although ORLO01.BIG was not made.
  ASSERT_EQ(set.Select(1, 0), 1);
  EXPECT_EQ(set.Select(0, 0), 0);  // ORLO01.BIG is missing
  EXPECT_EQ(set.ZoomLevel(), 1);
  EXPECT_NE(set.FindArchive(0), nullptr);  // archive 0 stays mounted
  ASSERT_EQ(rec.boxes.size(), 1u);
  std::string error;
  CVaultix::GetErrorText(kVaultixCorrupted, &error);
  EXPECT_EQ(rec.boxes[0].text, "\"" + CArchiveSet::ArchivePath(1) + "\"\n" + error);
  EXPECT_EQ(error, "Vaultix Error : Vaultix doesn't exist or is corrupted.");
  EXPECT_EQ(rec.boxes[0].caption, "Fatal error");
  EXPECT_EQ(rec.boxes[0].icon, platform::MbIcon::Error);
  EXPECT_TRUE(platform::IsExitRequested());
  EXPECT_EQ(set.MountedNumber(1), CArchiveSet::kNone);
}

TEST_F(ArchiveSetTest, StartUpWithoutArchive0IsLoggedAsFatal) {
  // Headless: the box goes to the log.
  std::vector<std::string> log;
  // The sink writes to the local log by reference, so the previous sink is put back right after
  // the call being watched.
  auto previous = platform::SetLogSink([&](platform::LogLevel, std::string_view text) { log.emplace_back(text); });
  EXPECT_EQ(ArchiveSet_Create(), 0);
  platform::SetLogSink(previous);
  // A failed start still leaves a set behind; the return value and the exit request report the
  // failure.
  ASSERT_NE(ArchiveSet_Get(), nullptr);
  EXPECT_TRUE(platform::IsExitRequested());
  // All three parts must stand in the same line, so that unrelated messages cannot add up to a
  // match.
  bool found = false;
  for (const std::string& line : log)
    found |= line.find("[Fatal error]") != std::string::npos && line.find("ORLO00.BIG") != std::string::npos &&
             line.find("Vaultix Error : ") != std::string::npos;
  EXPECT_TRUE(found);
  ArchiveSet_Destroy();
  EXPECT_EQ(ArchiveSet_Get(), nullptr);
}

TEST_F(ArchiveSetTest, StartUpFollowsTheSetupType) {
  MakeBoth();
  ASSERT_EQ(ArchiveSet_Create(), 1);  // no value: the full installation
  EXPECT_EQ(ArchiveSet_Get()->ZoomLevel(), 0);
  EXPECT_NE(ArchiveSet_Get()->FindArchive(1), nullptr);
  ASSERT_TRUE(platform::Registry::SetDword(platform::kGameKey, "SetupType", 0));
  // Called again without a destroy in between, ArchiveSet_Create must take up the changed
  // SetupType: 0 starts at zoom level 1, where archive 1 is not in use.
  ASSERT_EQ(ArchiveSet_Create(), 1);
  EXPECT_EQ(ArchiveSet_Get()->ZoomLevel(), 1);
  EXPECT_EQ(ArchiveSet_Get()->FindArchive(1), nullptr);
  EXPECT_FALSE(platform::IsExitRequested());
}

TEST_F(ArchiveSetTest, ArchiveFileReadsMembers) {
  MakeBoth();
  ASSERT_EQ(ArchiveSet_Create(), 1);
  ASSERT_EQ(ArchiveSet_Get()->Select(1, 0), 1);
  {
    CArchiveFile f(1);  // archive 1 is not in use at zoom level 1
    EXPECT_FALSE(f.HasArchive());
    EXPECT_FALSE(f.Open("SPRITE0.WSK", kFileModeRead));
    char b[4];
    // Without an open member, reads and lengths give 0 and seeks give -1.
    EXPECT_EQ(f.Read(b, 4), 0u);
    EXPECT_EQ(f.Seek(0, 0), -1);
    EXPECT_EQ(f.GetLength(), 0u);
  }
  CArchiveFile f(0);
  EXPECT_FALSE(f.Open("data0.txt", kFileModeWrite));  // even though it exists
  EXPECT_FALSE(f.Open("data0.txt", kFileModeReadWrite));
  EXPECT_FALSE(f.Open("missing.txt", kFileModeRead));
  ASSERT_TRUE(f.Open("data0.txt", kFileModeRead));
  EXPECT_EQ(f.GetLength(), 60u);
  std::vector<char> buf(100, '#');
  EXPECT_EQ(f.Read(buf.data(), 100), 60u);  // the bytes delivered, not the count asked
  EXPECT_EQ(std::string(buf.data(), 60), std::string(60, 'a'));
  EXPECT_EQ(buf[60], '#');
  EXPECT_EQ(f.Read(buf.data(), 100), 0u);
  EXPECT_EQ(f.Seek(0, 0), 0);  // rewinding works
  // Origin 2 counts back from the end: 60 - 10 = 50. The next seek would land at 50 - 60 = -10 and
  // is refused without moving, so 5 from the current position gives 55. Going past the end stops
  // at 60, and an unknown origin gives -1.
  EXPECT_EQ(f.Seek(10, 2), 50);
  EXPECT_EQ(f.Seek(-60, 1), -1);
  EXPECT_EQ(f.Seek(5, 1), 55);
  EXPECT_EQ(f.Seek(int64_t{1} << 40, 0), 60);
  EXPECT_EQ(f.Seek(0, 7), -1);
  ASSERT_TRUE(f.Open("COMMON.TXT"));  // the member before is closed
  EXPECT_EQ(f.GetLength(), 1u);
  f.Close();
  EXPECT_FALSE(f.IsOpen());
  EXPECT_EQ(f.GetLength(), 0u);

  std::vector<uint8_t> whole;
  // Member names match whatever their case. A failed read, as below, leaves the caller's vector as
  // it was.
  EXPECT_TRUE(ReadArchiveMember(0, "Data0.Txt", whole));
  EXPECT_EQ(whole.size(), 60u);
  EXPECT_FALSE(ReadArchiveMember(0, "nope", whole));
  EXPECT_EQ(whole.size(), 60u);
}

TEST_F(ArchiveSetTest, AFileOutlivingARemountReadsNothing) {
  MakeBoth();
  ASSERT_EQ(ArchiveSet_Create(), 1);
  CArchiveFile f(1);
  ASSERT_TRUE(f.Open("sprite0.wsk"));
  // f still believes it has a member open, but the archive under it is gone; reads must give 0
  // instead of using the closed archive.
  ArchiveSet_Get()->CloseAll();
  char b[8];
  EXPECT_EQ(f.Read(b, sizeof b), 0u);
  EXPECT_EQ(f.GetLength(), 0u);
  ArchiveSet_Destroy();
  // Close, and the destructor after it, run when even the set no longer exists.
  f.Close();
}

TEST_F(ArchiveSetTest, ExtraSlotAndItsOwner) {
  MakeBoth();
  ASSERT_EQ(ArchiveSet_Create(), 1);
  CArchiveSet* set = ArchiveSet_Get();
  // There is no ORLO02.BIG in the folder.
  EXPECT_EQ(set->OpenExtra(2), 0);
  ASSERT_EQ(set->OpenExtra(1), 1);
  ASSERT_NE(set->ExtraArchive(), nullptr);
  {
    CArchiveFile f(set->ExtraArchive());
    EXPECT_EQ(f.ArchiveNumber(), -1);
    ASSERT_TRUE(f.Open("SPRITE0.WSK"));
    // Ownership makes the file close the extra slot when it goes out of scope, which is what the
    // inner block is for.
    f.SetOwnsExtra(true);
  }
  EXPECT_EQ(set->ExtraArchive(), nullptr);
  EXPECT_NE(set->FindArchive(0), nullptr);  // the slots are untouched
}
