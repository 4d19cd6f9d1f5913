/*
 * Checks the archive reader, its name hash and the flat functions over it, on archives written
 * byte by byte or made by the writer. The usual path is to put an archive in the temporary folder,
 * open it, get a handle by name, then read, seek or ask for the size through that handle. A handle
 * carries its own position in its member and lasts until it or the archive is closed. Members made
 * by MakeArchive hold a computed pattern, so their bytes show which member and position they came
 * from.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/Vaultix.h"
#include "data/VaultixWriter.h"
#include "platform/File.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutName(std::vector<uint8_t>& b, const char* name) { b.insert(b.end(), name, name + std::strlen(name) + 1); }

// Two members, "A.TXT" = "hello" and "DIR\B" = "xyz", written byte by byte.
// With `junk`, the fields the reader ignores hold what an old packer's memory
// held there (record offset 4, the carried values, the header's reserved word),
// and the continuation is any nonzero value.
std::vector<uint8_t> HandMadeArchive(bool junk = false) {
  const uint32_t j = junk ? 0xDEADBEEF : 0;
  std::vector<uint8_t> b;
  const char banner[16] = "Vaultix 1.00";
  b.insert(b.end(), banner, banner + 16);
  Put32(b, 2);                         // members
  Put32(b, 5 + 3);                     // sum of the record-offset-16 values
  // A record is eight 4-byte values followed by the name with its zero, 38 bytes for either
  // member, so the data start at 32 + 38 + 38 = 108 and the file is 116 bytes long. Member offsets
  // count from there: "xyz" at offset 5 is byte 113 of the file.
  Put32(b, 32 + (32 + 6) + (32 + 6));  // data start
  Put32(b, 0);                         // reserved
  // "A.TXT": name length 6, size 5, value16 5, offset 0, another follows.
  Put32(b, 6), Put32(b, j), Put32(b, 5), Put32(b, j), Put32(b, 5), Put32(b, j), Put32(b, 0),
      Put32(b, junk ? 0x08A41C20 : 1);
  PutName(b, "A.TXT");
  // "DIR\B": size 3 at offset 5, the last record.
  Put32(b, 6), Put32(b, j), Put32(b, 3), Put32(b, j), Put32(b, 3), Put32(b, j), Put32(b, 5), Put32(b, 0);
  PutName(b, "DIR\\B");
  for (char c : std::string("helloxyz")) b.push_back(static_cast<uint8_t>(c));
  return b;
}

class VaultixTest : public ::testing::Test {
 protected:
  fs::path Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    fs::path p = dir_ / name;
    EXPECT_TRUE(platform::WriteWholeFile(p, bytes));
    return p;
  }
  // An archive of our writer with members of the given sizes, bytes i*7+k.
  fs::path MakeArchive(const std::string& file, const std::vector<std::pair<std::string, size_t>>& members) {
    CVaultixWriter w;
    for (size_t i = 0; i < members.size(); ++i) {
      std::vector<uint8_t> bytes(members[i].second);
      for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<uint8_t>(i * 7 + k);
      std::string err;
      EXPECT_TRUE(w.AddBytes(members[i].first, std::move(bytes), &err)) << err;
    }
    fs::path p = dir_ / file;
    std::string err;
    EXPECT_TRUE(w.Write(p, &err)) << err;
    return p;
  }
  testsupport::TempDir dir_;
};

std::string ReadAll(CVaultix& v, int handle) {
  std::string out;
  char buf[64];
  uint32_t got = 0;
  // The end shows as a successful read of 0 bytes, so "hello" takes two reads: 5 bytes, then 0. A
  // refused handle also sets the count to 0, which ends the loop after the failed check.
  do {
    EXPECT_EQ(v.ReadMember(handle, buf, sizeof buf, &got), kVaultixOk);
    out.append(buf, got);
  } while (got > 0);
  return out;
}

}  // namespace

TEST_F(VaultixTest, ReadsHandMadeArchiveAndWriterProducesTheSameBytes) {
  fs::path p = Write("hand.big", HandMadeArchive(true));
  CVaultix v(kVaultixVersion);
  ASSERT_EQ(v.OpenArchive(p), kVaultixOk);
  EXPECT_EQ(v.MemberCount(), 2u);
  int h = -1;
  ASSERT_EQ(v.OpenMember("a.txt", &h), kVaultixOk);
  // A handle is 0x100000 plus a slot number counted from 1. This one stays open, so the next
  // member gets slot 2.
  EXPECT_EQ(h, 0x100001);
  EXPECT_EQ(ReadAll(v, h), "hello");
  int h2 = -1;
  ASSERT_EQ(v.OpenMember("dir\\b", &h2), kVaultixOk);
  EXPECT_EQ(h2, 0x100002);
  uint32_t size = 0;
  EXPECT_EQ(v.GetMemberSize(h2, &size), kVaultixOk);
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(ReadAll(v, h2), "xyz");
  v.CloseArchive();

  // The writer stores names in upper case, zeros in the ignored fields and 1 as the continuation,
  // so its file must equal the hand-made one without junk, byte for byte.
  CVaultixWriter w;
  ASSERT_TRUE(w.AddBytes("a.txt", {'h', 'e', 'l', 'l', 'o'}));
  ASSERT_TRUE(w.AddBytes("Dir\\B", {'x', 'y', 'z'}));
  ASSERT_TRUE(w.Write(dir_ / "ours.big"));
  std::vector<uint8_t> ours;
  ASSERT_TRUE(platform::ReadWholeFile(dir_ / "ours.big", ours));
  EXPECT_EQ(ours, HandMadeArchive());
}

TEST_F(VaultixTest, BannerMismatchMissingFileAndVersion) {
  std::vector<uint8_t> bad = HandMadeArchive();
  bad[8] = '2';  // "Vaultix 2.00"
  fs::path badPath = Write("bad.big", bad);
  fs::path good = Write("good.big", HandMadeArchive());
  CVaultix v(kVaultixVersion);
  EXPECT_EQ(v.OpenArchive(badPath), kVaultixBadBanner);
  EXPECT_FALSE(v.IsOpen());
  EXPECT_EQ(v.OpenArchive(dir_ / "missing.big"), kVaultixCorrupted);
  EXPECT_EQ(v.OpenArchive(""), kVaultixBadParameter);
  EXPECT_EQ(v.OpenArchive(good), kVaultixOk);

  // No zero inside the 16 banner bytes is no banner either.
  std::vector<uint8_t> noZero = HandMadeArchive();
  std::memset(noZero.data() + 12, 'x', 4);
  EXPECT_EQ(v.OpenArchive(Write("nozero.big", noZero)), kVaultixBadBanner);

  CVaultix old(15);
  EXPECT_EQ(old.OpenArchive(good), kVaultixBadVersion);
}

TEST_F(VaultixTest, NamesAreFoundWhateverTheirCase) {
  fs::path p = MakeArchive("case.big", {{"Sprites\\Tree0E.wsk", 10}, {"intro.zmv", 4}});
  CVaultix v(kVaultixVersion);
  ASSERT_EQ(v.OpenArchive(p), kVaultixOk);
  EXPECT_STREQ(v.FirstMember()->name.c_str(), "SPRITES\\TREE0E.WSK");
  for (const char* name : {"sprites\\tree0e.wsk", "SPRITES\\TREE0E.WSK", "Sprites\\Tree0E.Wsk", "INTRO.ZMV"}) {
    int h = -1;
    EXPECT_EQ(v.OpenMember(name, &h), kVaultixOk) << name;
    EXPECT_EQ(v.CloseMember(h), kVaultixOk);
  }
  // The 7 makes it visible that a miss stores -1. A lookup needs the whole stored name; the part
  // after the folder alone does not match.
  int h = 7;
  EXPECT_EQ(v.OpenMember("tree0e.wsk", &h), kVaultixNoMember);
  EXPECT_EQ(h, -1);
  EXPECT_EQ(v.OpenMember("intro.zmv", nullptr), kVaultixBadParameter);
}

// The two halves start as the first character and that character plus 1, both kept to 8 bits; the
// next character c turns a half into table[half ^ c]. The bucket is (h1 * 256 + h2) % 32000. For
// "A" that is 65 * 256 + 66 = 16706. For 0xFF the second half wraps to 0, giving 65280 % 32000 =
// 1280.
TEST(VaultixHash, BucketsFollowThePearsonRule) {
  CVaultixHash hash(kVaultixBucketCount);
  std::array<uint8_t, 256> table;
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(255 - i);
  hash.PinMixingTable(table);
  ASSERT_TRUE(hash.Init());
  EXPECT_EQ(hash.Hash(""), 0u);
  for (int c : {int('A'), int('Z'), int('0'), 0xFF}) {
    std::string name(1, static_cast<char>(c));
    EXPECT_EQ(hash.Hash(name), static_cast<uint32_t>((c * 256 + (c + 1) % 256) % 32000)) << c;
  }
  // "AB": h1 = t[0x41 ^ 0x42], h2 = t[0x42 ^ 0x42].
  uint32_t h1 = table[0x41 ^ 0x42], h2 = table[0x42 ^ 0x42];
  EXPECT_EQ(hash.Hash("AB"), (h1 * 256 + h2) % 32000);
}

TEST_F(VaultixTest, SlotsRunOutAt255AndAreReused) {
  fs::path p = MakeArchive("slots.big", {{"M", 16}});
  CVaultix v(kVaultixVersion);
  ASSERT_EQ(v.OpenArchive(p), kVaultixOk);
  int h = -1;
  for (int i = 1; i <= 255; ++i) {
    ASSERT_EQ(v.OpenMember("m", &h), kVaultixOk);
    EXPECT_EQ(h, 0x100000 + i);
  }
  EXPECT_EQ(h, 0x1000FF);
  EXPECT_EQ(v.OpenMember("m", &h), kVaultixNoMember);
  EXPECT_EQ(h, -1);
  EXPECT_EQ(v.CloseMember(0x100003), kVaultixOk);
  EXPECT_EQ(v.CloseMember(0x100003), kVaultixBadParameter);  // a free slot
  // Slot 3 is the only free one, so its number comes back. A handle kept after closing can thus
  // name a later opening.
  ASSERT_EQ(v.OpenMember("m", &h), kVaultixOk);
  EXPECT_EQ(h, 0x100003);
}

TEST_F(VaultixTest, BadHandlesAreRefused) {
  fs::path p = MakeArchive("h.big", {{"M", 16}});
  CVaultix v(kVaultixVersion);
  ASSERT_EQ(v.OpenArchive(p), kVaultixOk);
  char buf[4];
  uint32_t size = 0;
  // Values around the valid range: 0xFFFFF is one below the base, 0x100000 would be slot 0 and
  // 0x100100 slot 256. 0x100001 is a proper number, refused because nothing is open yet, so this
  // loop must come before OpenMember.
  for (int handle : {-1, 0, 0xFFFFF, 0x100000, 0x100001 /* free */, 0x100100, 0x7FFFFFFF}) {
    SCOPED_TRACE(handle);
    EXPECT_EQ(v.ReadMember(handle, buf, 4), kVaultixBadParameter);
    EXPECT_EQ(v.GetMemberSize(handle, &size), kVaultixBadParameter);
    EXPECT_EQ(v.SeekMember(handle, 1, 0), kVaultixBadParameter);
    EXPECT_EQ(v.CloseMember(handle), kVaultixBadParameter);
  }
  int h = -1;
  ASSERT_EQ(v.OpenMember("M", &h), kVaultixOk);
  EXPECT_EQ(v.ReadMember(h, nullptr, 4), kVaultixBadParameter);
  EXPECT_EQ(v.ReadMember(h, buf, 0), kVaultixBadParameter);
  EXPECT_EQ(v.GetMemberSize(h, nullptr), kVaultixBadParameter);
  EXPECT_EQ(v.SeekMember(h, 1, 3), kVaultixBadParameter);
  EXPECT_EQ(v.SeekMember(h, 1, -1), kVaultixBadParameter);

  // Closing the archive ends every handle: nothing points into the freed directory.
  v.CloseArchive();
  EXPECT_EQ(v.GetMemberSize(h, &size), kVaultixBadParameter);
  uint32_t got = 99;
  EXPECT_EQ(v.ReadMember(h, buf, 4, &got), kVaultixBadParameter);
  EXPECT_EQ(got, 0u);
}

TEST_F(VaultixTest, ReadPastTheEndDeliversOnlyTheRest) {
  fs::path p = MakeArchive("r.big", {{"FIRST", 3}, {"M", 60}, {"LAST", 5}});
  CVaultix v(kVaultixVersion);
  ASSERT_EQ(v.OpenArchive(p), kVaultixOk);
  int h = -1;
  ASSERT_EQ(v.OpenMember("m", &h), kVaultixOk);
  // The 0xEE fill marks untouched bytes. LAST follows M in the archive and starts with 2 * 7 = 14,
  // so an overrun would show in buf[60].
  std::vector<uint8_t> buf(100, 0xEE);
  uint32_t got = 0;
  ASSERT_EQ(v.ReadMember(h, buf.data(), 100, &got), kVaultixOk);
  EXPECT_EQ(got, 60u);
  for (size_t k = 0; k < 60; ++k) ASSERT_EQ(buf[k], static_cast<uint8_t>(7 + k));
  EXPECT_EQ(buf[60], 0xEE);  // nothing of the next member
  uint32_t pos = 0;
  EXPECT_EQ(v.GetMemberPosition(h, &pos), kVaultixOk);
  EXPECT_EQ(pos, 60u);
  EXPECT_EQ(v.ReadMember(h, buf.data(), 100, &got), kVaultixOk);
  EXPECT_EQ(got, 0u);
}

TEST_F(VaultixTest, SeeksFromEachOrigin) {
  fs::path p = MakeArchive("s.big", {{"M", 100}});
  // Origin 0 counts from the start, 1 from the current position and 2 backwards from the end, so
  // 10 from origin 2 gives 100 - 10 = 90. Targets past the end stop at 100. A target before the
  // start is refused for origins 0 and 1 and leaves the position at 50, but origin 2 stops at 0.
  // 50 + INT32_MAX does not fit a signed 32-bit value, yet must still end at 100.
  struct Case {
    uint32_t start;
    int32_t offset;
    int origin;
    int code;
    uint32_t position;
  } cases[] = {
      {50, 10, 0, kVaultixOk, 10},         {50, 500, 0, kVaultixOk, 100},
      {50, 0, 0, kVaultixOk, 0},           {50, -1, 0, kVaultixBadSeek, 50},
      {50, 10, 1, kVaultixOk, 60},         {50, -20, 1, kVaultixOk, 30},
      {50, 80, 1, kVaultixOk, 100},        {50, 0, 1, kVaultixOk, 50},
      {50, -51, 1, kVaultixBadSeek, 50},   {50, 10, 2, kVaultixOk, 90},
      {50, 500, 2, kVaultixOk, 0},         {50, 0, 2, kVaultixOk, 100},
      {50, -5, 2, kVaultixOk, 100},        {50, INT32_MIN, 1, kVaultixBadSeek, 50},
      {50, INT32_MAX, 1, kVaultixOk, 100},
  };
  CVaultix v(kVaultixVersion);
  ASSERT_EQ(v.OpenArchive(p), kVaultixOk);
  int h = -1;
  ASSERT_EQ(v.OpenMember("M", &h), kVaultixOk);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.offset << " from " << c.origin);
    ASSERT_EQ(v.SeekMember(h, static_cast<int32_t>(c.start), 0), kVaultixOk);
    EXPECT_EQ(v.SeekMember(h, c.offset, c.origin), c.code);
    uint32_t pos = 0;
    v.GetMemberPosition(h, &pos);
    EXPECT_EQ(pos, c.position);
    // M is member 0, so the byte at position k is k: one byte read proves that reading really goes
    // on from the reported position.
    uint8_t byte = 0;
    uint32_t got = 0;
    ASSERT_EQ(v.ReadMember(h, &byte, 1, &got), kVaultixOk);
    if (c.position < 100) {
      EXPECT_EQ(got, 1u);
      EXPECT_EQ(byte, static_cast<uint8_t>(c.position));
    } else {
      EXPECT_EQ(got, 0u);
    }
  }
}

TEST_F(VaultixTest, TwoHandlesOnOneMemberReadIndependently) {
  fs::path p = MakeArchive("two.big", {{"A", 10}, {"B", 10}});
  CVaultix v(kVaultixVersion);
  ASSERT_EQ(v.OpenArchive(p), kVaultixOk);
  int h1 = -1, h2 = -1, hb = -1;
  ASSERT_EQ(v.OpenMember("A", &h1), kVaultixOk);
  ASSERT_EQ(v.OpenMember("a", &h2), kVaultixOk);
  ASSERT_EQ(v.OpenMember("B", &hb), kVaultixOk);
  EXPECT_NE(h1, h2);
  uint8_t x[4], y[2], z[3];
  // Between the two reads of h1 come reads of another member and of the same member through h2. h1
  // must still go on at byte 4, so a position shared between handles would show here.
  ASSERT_EQ(v.ReadMember(h1, x, 4), kVaultixOk);
  ASSERT_EQ(v.ReadMember(hb, z, 3), kVaultixOk);
  ASSERT_EQ(v.ReadMember(h2, y, 2), kVaultixOk);
  EXPECT_EQ(x[3], 3);
  EXPECT_EQ(z[2], 7 + 2);
  EXPECT_EQ(y[0], 0);
  EXPECT_EQ(y[1], 1);
  ASSERT_EQ(v.ReadMember(h1, x, 1), kVaultixOk);
  EXPECT_EQ(x[0], 4);
}

TEST(VaultixErrors, TextsAndCodes) {
  std::string text;
  EXPECT_EQ(CVaultix::GetErrorText(9, &text), kVaultixBadParameter);
  EXPECT_EQ(CVaultix::GetErrorText(-1, &text), kVaultixBadParameter);
  EXPECT_EQ(CVaultix::GetErrorText(5, nullptr), kVaultixBadParameter);
  ASSERT_EQ(CVaultix::GetErrorText(5, &text), kVaultixOk);
  EXPECT_EQ(text, "Vaultix Error : File doesn't exist in Vaultix or Vaultix is corrupted.");
  ASSERT_EQ(CVaultix::GetErrorText(3, &text), kVaultixOk);
  EXPECT_EQ(text, "Vaultix Error : Vaultix doesn't exist or is corrupted.");
  for (int code = 0; code <= 8; ++code) {
    ASSERT_EQ(CVaultix::GetErrorText(code, &text), kVaultixOk);
    EXPECT_LT(text.size(), 96u);  // fits the callers' buffers
  }
}

// The flat functions share their objects and the selected number across the process. The first
// check needs a state where Vaultix_InitAll has not run, so another test in the same process that
// calls it must also call Vaultix_FreeAll.
TEST_F(VaultixTest, FlatInterfaceWorksOnTheSelectedObject) {
  fs::path p = Write("flat.big", HandMadeArchive());
  int h = 0;
  EXPECT_EQ(Vaultix_Open(p), kVaultixBadParameter);  // before InitAll
  ASSERT_EQ(Vaultix_InitAll(), kVaultixOk);
  EXPECT_EQ(Vaultix_Select(16), kVaultixBadParameter);
  EXPECT_EQ(Vaultix_Select(-1), kVaultixBadParameter);
  ASSERT_EQ(Vaultix_Select(3), kVaultixOk);
  ASSERT_EQ(Vaultix_Open(p), kVaultixOk);
  ASSERT_EQ(Vaultix_OpenFile("a.txt", &h), kVaultixOk);
  uint32_t size = 0;
  EXPECT_EQ(Vaultix_GetSize(h, &size), kVaultixOk);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(Vaultix_Seek(h, 1, 0), kVaultixOk);
  char buf[8] = {};
  uint32_t got = 0;
  EXPECT_EQ(Vaultix_Read(h, buf, 8, &got), kVaultixOk);
  EXPECT_EQ(std::string(buf, got), "ello");
  // A handle is looked up in the selected object. Object 3 keeps its archive and handle while 0 is
  // selected, so h can still be closed after switching back.
  ASSERT_EQ(Vaultix_Select(0), kVaultixOk);
  EXPECT_EQ(Vaultix_GetSize(h, &size), kVaultixBadParameter);  // object 0 has no archive
  ASSERT_EQ(Vaultix_Select(3), kVaultixOk);
  EXPECT_EQ(Vaultix_CloseFile(h), kVaultixOk);
  EXPECT_EQ(Vaultix_Close(), kVaultixOk);
  std::string text;
  EXPECT_EQ(Vaultix_GetErrorText(2, &text), kVaultixOk);
  EXPECT_EQ(Vaultix_FreeAll(), kVaultixOk);
  EXPECT_EQ(Vaultix_OpenFile("a.txt", &h), kVaultixBadParameter);
}

// A mixing table of zeros puts names that share their first letter into one
// bucket: lookups must still walk the bucket and find each.
TEST_F(VaultixTest, CollidingNamesAreAllFound) {
  // By the rule in BucketsFollowThePearsonRule, a character after the first replaces both halves
  // with table entries, here 0, so all 50 names land in bucket 0. Sizes run from 1 for S0.WSK to
  // 50 for S49.WSK, so the size tells which member a lookup found.
  std::vector<std::pair<std::string, size_t>> members;
  for (int i = 0; i < 50; ++i) members.push_back({"S" + std::to_string(i) + ".WSK", static_cast<size_t>(i + 1)});
  fs::path p = MakeArchive("collide.big", members);
  CVaultix v(kVaultixVersion);
  std::array<uint8_t, 256> zeros{};
  v.SetHashMixingTable(zeros);
  ASSERT_EQ(v.OpenArchive(p), kVaultixOk);
  for (int i = 0; i < 50; ++i) {
    int h = -1;
    ASSERT_EQ(v.OpenMember("s" + std::to_string(i) + ".wsk", &h), kVaultixOk) << i;
    uint32_t size = 0;
    v.GetMemberSize(h, &size);
    EXPECT_EQ(size, static_cast<uint32_t>(i + 1));
    v.CloseMember(h);
  }
  int h = -1;
  // This name also hashes to bucket 0, so the search must pass all 50 entries there and end in a
  // miss.
  EXPECT_EQ(v.OpenMember("S50.WSK", &h), kVaultixNoMember);
}
