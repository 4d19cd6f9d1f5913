// Damaged archives: each gives code 3 (or 4 for a bad banner), reads nothing
// out of bounds, and leaves the object able to open a sound archive.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/Vaultix.h"
#include "data/VaultixWriter.h"
#include "platform/File.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The damage cases rely on this exact layout: a 32-byte header, records of 42 and 43 bytes, then
// data from byte 117 to the end at 187. The first member's data sit at offset 0 and the second's
// at 40, both counted from the data start. Changing a name or a size here shifts the numbers used
// below.
std::vector<uint8_t> GoodArchive() {
  CVaultixWriter w;
  w.AddBytes("FIRST.BIN", std::vector<uint8_t>(40, 1));
  w.AddBytes("SECOND.BIN", std::vector<uint8_t>(30, 2));
  testsupport::TempDir d;
  EXPECT_TRUE(w.Write(d / "g.big"));
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(platform::ReadWholeFile(d / "g.big", bytes));
  return bytes;
}

// Writes the lowest byte first: 1000 (0x3E8) becomes E8 03 00 00. The four bytes must already
// exist in b, since operator[] neither checks nor grows.
void Set32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Record offsets in GoodArchive: first record at 32 (name 10 bytes), second at 74.
constexpr size_t kRec1 = 32, kRec2 = 32 + 32 + 10;

}  // namespace

TEST(VaultixDamage, EveryDamageIsReportedAndTheObjectStaysUsable) {
  // Offsets in a record: 0 name length, 8 size, 24 data offset, 28 whether another record follows.
  // The data area holds 70 bytes, so a first member of size 71 overshoots by one. The two wrap
  // cases would pass a sum done in 32 bits: 0xFFFFFFF0 + 30 gives 14, and 40 + 0xFFFFFFFF gives
  // 39. A cut at 13 bytes keeps the banner and its zero, so it counts as corrupted and not as a
  // bad banner.
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    int code;
  } cases[] = {
      {"empty file", [](auto& b) { b.clear(); }, kVaultixBadBanner},
      {"banner only", [](auto& b) { b.resize(13); }, kVaultixCorrupted},
      {"header cut", [](auto& b) { b.resize(20); }, kVaultixCorrupted},
      {"no directory", [](auto& b) { b.resize(32); }, kVaultixCorrupted},
      {"record cut", [](auto& b) { b.resize(kRec1 + 20); }, kVaultixCorrupted},
      {"name cut", [](auto& b) { b.resize(kRec1 + 32 + 4); }, kVaultixCorrupted},
      {"directory ends early", [](auto& b) { b.resize(kRec2 + 10); }, kVaultixCorrupted},
      {"last record says more follow", [](auto& b) { Set32(b, kRec2 + 28, 1); }, kVaultixCorrupted},
      {"name length 0", [](auto& b) { Set32(b, kRec1, 0); }, kVaultixCorrupted},
      {"name length 257", [](auto& b) { Set32(b, kRec1, 257); }, kVaultixCorrupted},
      {"name length huge", [](auto& b) { Set32(b, kRec2, 0xFFFFFFFF); }, kVaultixCorrupted},
      {"name without zero", [](auto& b) { b[kRec1 + 32 + 9] = 'X'; }, kVaultixCorrupted},
      {"offset past the end", [](auto& b) { Set32(b, kRec2 + 24, 1000); }, kVaultixCorrupted},
      {"size past the end", [](auto& b) { Set32(b, kRec1 + 8, 71); }, kVaultixCorrupted},
      {"offset wraps 32 bits", [](auto& b) { Set32(b, kRec2 + 24, 0xFFFFFFF0); }, kVaultixCorrupted},
      {"size wraps 32 bits", [](auto& b) { Set32(b, kRec2 + 8, 0xFFFFFFFF); }, kVaultixCorrupted},
      {"data cut", [](auto& b) { b.resize(b.size() - 1); }, kVaultixCorrupted},
  };
  testsupport::TempDir dir;
  fs::path good = dir / "good.big";
  ASSERT_TRUE(platform::WriteWholeFile(good, GoodArchive()));
  CVaultix v(kVaultixVersion);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = GoodArchive();
    c.damage(bytes);
    fs::path p = dir / "damaged.big";
    ASSERT_TRUE(platform::WriteWholeFile(p, bytes));
    // From the second case on, the sound archive and a handle are still open from the round
    // before, so a failed open must also drop the earlier archive.
    EXPECT_EQ(v.OpenArchive(p), c.code);
    EXPECT_FALSE(v.IsOpen());
    int h = 0;
    EXPECT_EQ(v.OpenMember("FIRST.BIN", &h), kVaultixNoMember);
    ASSERT_EQ(v.OpenArchive(good), kVaultixOk);
    ASSERT_EQ(v.OpenMember("second.bin", &h), kVaultixOk);
    uint8_t buf[64];
    uint32_t got = 0;
    EXPECT_EQ(v.ReadMember(h, buf, sizeof buf, &got), kVaultixOk);
    EXPECT_EQ(got, 30u);
  }
}

// A directory that claims endless records in a small file stops at the file's end.
TEST(VaultixDamage, EndlessContinuationStopsAtTheEnd) {
  std::vector<uint8_t> b = GoodArchive();
  b.resize(kRec2);  // keep header and the first record
  // This count and the nonzero continuation in each record both promise more. The appended
  // records, 34 bytes each, start at 74, 108 and 142, and the file ends at 176, where a fourth
  // would begin.
  Set32(b, 16, 1000000);
  for (int i = 0; i < 3; ++i) {
    size_t at = b.size();
    b.resize(at + 32 + 2, 0);
    Set32(b, at, 2);
    Set32(b, at + 28, 1);
    b[at + 32] = static_cast<uint8_t>('A' + i);
  }
  testsupport::TempDir dir;
  ASSERT_TRUE(platform::WriteWholeFile(dir / "loop.big", b));
  CVaultix v(kVaultixVersion);
  EXPECT_EQ(v.OpenArchive(dir / "loop.big"), kVaultixCorrupted);
}

TEST(VaultixWriter, RefusesWhatTheReaderCannotHold) {
  CVaultixWriter w;
  std::string err;
  EXPECT_TRUE(w.AddBytes("A", {1}, &err));
  EXPECT_FALSE(w.AddBytes("a", {2}, &err));  // same name in another case
  EXPECT_NE(err.find("twice"), std::string::npos);
  // A stored name may take 256 bytes with its zero, so 255 letters fit and 256 do not. A zero
  // inside a name clashes with the one that ends it in the record.
  EXPECT_FALSE(w.AddBytes("", {2}, &err));
  EXPECT_FALSE(w.AddBytes(std::string(256, 'N'), {2}, &err));
  EXPECT_TRUE(w.AddBytes(std::string(255, 'N'), {2}, &err));
  EXPECT_FALSE(w.AddBytes(std::string("A\0B", 3), {2}, &err));
  EXPECT_FALSE(w.AddFile("MISSING", "/nonexistent/file", &err));
  // Only "A" and the 255-letter name count: a refused call adds no member and leaves the writer
  // usable.
  EXPECT_EQ(w.MemberCount(), 2u);

  testsupport::TempDir dir;
  ASSERT_TRUE(w.Write(dir / "x.big", &err)) << err;
  CVaultix v(kVaultixVersion);
  ASSERT_EQ(v.OpenArchive(dir / "x.big"), kVaultixOk);
  int h = 0;
  EXPECT_EQ(v.OpenMember(std::string(255, 'n'), &h), kVaultixOk);
  EXPECT_FALSE(w.Write(dir / "no-such-folder" / "x.big", &err));
}

TEST(VaultixWriter, PacksAFolderWithBackslashNames) {
  testsupport::TempDir src;
  fs::create_directories(src / "Sprites" / "Zoom0");
  platform::WriteWholeFile(src / "Sprites" / "Zoom0" / "tree.wsk", std::string("TREE"));
  platform::WriteWholeFile(src / "music.ksa", std::string("MUSIC!"));
  platform::WriteWholeFile(src / "Sprites" / "a.wsk", std::string(""));
  CVaultixWriter w;
  std::string err;
  ASSERT_TRUE(w.AddFolder(src.path(), &err)) << err;
  testsupport::TempDir out;
  ASSERT_TRUE(w.Write(out / "p.big", &err)) << err;
  CVaultix v(kVaultixVersion);
  ASSERT_EQ(v.OpenArchive(out / "p.big"), kVaultixOk);
  std::vector<std::string> names;
  for (const VaultixEntry* e = v.FirstMember(); e; e = e->next) names.push_back(e->name);
  // Members from a subfolder come before the files beside it, and each name is the path below the
  // packed folder, in upper case. The empty a.wsk still gets an entry.
  EXPECT_EQ(names, (std::vector<std::string>{"SPRITES\\ZOOM0\\TREE.WSK", "SPRITES\\A.WSK", "MUSIC.KSA"}));
  int h = 0;
  ASSERT_EQ(v.OpenMember("sprites\\zoom0\\tree.wsk", &h), kVaultixOk);
  char buf[8];
  uint32_t got = 0;
  EXPECT_EQ(v.ReadMember(h, buf, 8, &got), kVaultixOk);
  EXPECT_EQ(std::string(buf, got), "TREE");
  EXPECT_FALSE(w.AddFolder(src / "missing", &err));
}

TEST(VaultixWriter, AnEmptyArchiveIsAHeaderAlone) {
  testsupport::TempDir dir;
  CVaultixWriter w;
  ASSERT_TRUE(w.Write(dir / "empty.big"));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(platform::ReadWholeFile(dir / "empty.big", bytes));
  ASSERT_EQ(bytes.size(), 32u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), "Vaultix 1.00");
  EXPECT_EQ(bytes[24], 32);  // data start
  CVaultix v(kVaultixVersion);
  ASSERT_EQ(v.OpenArchive(dir / "empty.big"), kVaultixOk);
  EXPECT_EQ(v.MemberCount(), 0u);
  EXPECT_EQ(v.FirstMember(), nullptr);
  int h = 0;
  EXPECT_EQ(v.OpenMember("ANY", &h), kVaultixNoMember);
  // A header that counts members but has no directory is damaged.
  bytes[16] = 1;
  // The data start still reads 32, right after the header, so there is no room for the one record
  // the count now promises.
  ASSERT_TRUE(platform::WriteWholeFile(dir / "empty.big", bytes));
  EXPECT_EQ(v.OpenArchive(dir / "empty.big"), kVaultixCorrupted);
}
