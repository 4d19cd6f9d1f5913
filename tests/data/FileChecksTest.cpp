/*
 * Checks the error box for files and the tests made on a 128-byte file header. BoxRecorder
 * collects the boxes, so text, caption and icon can be compared. The header tests write small
 * files built by HeaderFile and look at both the result and the box, since every refusal gives the
 * same 6 and only the box tells the reason.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/FileChecks.h"
#include "platform/File.h"
#include "tests/data/BoxRecorder.h"
#include "tests/support/TempDir.h"

// Codes 1, 2, 3 and 5 give the file name and a reason. Codes 0 and 9 have no reason of their own
// and give a general text without the name.
TEST(FileChecks, ErrorBoxNamesFileAndReason) {
  BoxRecorder rec;
  File_ShowError(5, "Save\\game1.sav");
  File_ShowError(1, "a");
  File_ShowError(9, "b");
  File_ShowError(0, "c");
  File_ShowError(3, {});
  File_ShowError(2, std::string(1000, 'n'));
  ASSERT_EQ(rec.boxes.size(), 6u);
  EXPECT_EQ(rec.boxes[0].text, "Save\\game1.sav : Fichier corrompu");
  EXPECT_EQ(rec.boxes[0].caption, "Erreur");
  EXPECT_EQ(rec.boxes[0].icon, platform::MbIcon::Warning);
  EXPECT_EQ(rec.boxes[1].text, "a : Ouverture impossible");
  EXPECT_EQ(rec.boxes[2].text, "Erreur sur fichier");
  EXPECT_EQ(rec.boxes[3].text, "Erreur sur fichier");
  EXPECT_EQ(rec.boxes[4].text, " : Mauvaise version");
  EXPECT_EQ(rec.boxes[5].text.size(), kFileErrorTextLimit);
  // The reason takes the last 24 characters and must be whole: a name that is too long is what
  // gets cut.
  EXPECT_EQ(rec.boxes[5].text.substr(rec.boxes[5].text.size() - 24), " : Sauvegarde impossible");
}

namespace {
// Builds a file of fileSize bytes filled with 0xAB and lays the header fields over it, low byte
// first. Below 128 bytes the fields are left out, as they might not fit.
std::vector<uint8_t> HeaderFile(uint32_t first, uint8_t version, uint8_t type, uint32_t sizeField, uint16_t w12,
                                uint16_t w14, size_t fileSize) {
  std::vector<uint8_t> b(fileSize, 0xAB);
  auto put = [&](size_t at, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  if (fileSize >= 128) {
    put(0, first, 4);
    b[4] = version;
    b[5] = type;
    put(8, sizeField, 4);
    put(12, w12, 2);
    put(14, w14, 2);
  }
  return b;
}
}  // namespace

// The size field counts the bytes after the header: 1000 + 128 = 1128 passes and 1129 does not. A
// field of 0xFFFFFFFF plus 128 would wrap to 127 in 32 bits and has to be refused as well. An
// empty file passes with no box, while one of 40 bytes is corrupt.
TEST(FileChecks, HeaderChecks) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int result;
    const char* boxEnd;  // null: no box
  } cases[] = {
      {"valid", HeaderFile(0, 4, 3, 1000, 1, 1, 1128), 0, nullptr},
      {"one byte too many", HeaderFile(0, 4, 3, 1000, 1, 1, 1129), 6, " : Fichier corrompu"},
      {"empty", {}, 0, nullptr},
      {"zero word at 12", HeaderFile(0, 4, 3, 1000, 0, 1, 1128), 6, " : Ouverture impossible"},
      {"zero word at 14", HeaderFile(0, 4, 3, 1000, 1, 0, 1128), 6, " : Ouverture impossible"},
      {"version 5", HeaderFile(0, 5, 3, 1000, 1, 1, 1128), 6, " : Mauvaise version"},
      {"first field", HeaderFile(1, 4, 3, 1000, 1, 1, 1128), 6, " : Mauvaise version"},
      {"type 2", HeaderFile(0, 4, 2, 1000, 1, 1, 1128), 6, " : Mauvais type"},
      {"shorter than a header", std::vector<uint8_t>(40, 1), 6, " : Fichier corrompu"},
      {"size field wraps", HeaderFile(0, 4, 3, 0xFFFFFFFF, 1, 1, 200), 6, " : Fichier corrompu"},
  };
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = (dir / "file.dat").string();
    ASSERT_TRUE(platform::WriteWholeFile(path, c.bytes));
    // Made anew for each case, so boxes from the case before are not counted.
    BoxRecorder rec;
    EXPECT_EQ(File_CheckHeader(path), c.result);
    if (!c.boxEnd) {
      EXPECT_TRUE(rec.boxes.empty());
    } else {
      ASSERT_EQ(rec.boxes.size(), 1u);
      EXPECT_EQ(rec.boxes[0].text, path + c.boxEnd);
    }
  }
  BoxRecorder rec;
  EXPECT_EQ(File_CheckHeader((dir / "missing.dat").string()), 6);
  ASSERT_EQ(rec.boxes.size(), 1u);
  EXPECT_NE(rec.boxes[0].text.find(" : Ouverture impossible"), std::string::npos);
}

TEST(FileChecks, ReadHeaderSkipsTheTypeAndCopiesTheHeader) {
  testsupport::TempDir dir;
  std::string path = (dir / "f.dat").string();
  // The size is right, 10 + 128 = 138, so the type 9 is the only thing File_CheckHeader can object
  // to.
  ASSERT_TRUE(platform::WriteWholeFile(path, HeaderFile(0, 4, 9, 10, 2, 3, 138)));
  BoxRecorder rec;
  FileHeader128 h{};
  EXPECT_EQ(File_ReadHeader(path, &h), 0);
  EXPECT_EQ(h[4], 4);
  EXPECT_EQ(h[5], 9);
  EXPECT_EQ(h[12], 2);
  EXPECT_EQ(File_CheckHeader(path), 6);
  // One box for both calls: it belongs to File_CheckHeader, so File_ReadHeader showed none.
  EXPECT_EQ(rec.boxes.size(), 1u);
}
