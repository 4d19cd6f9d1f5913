/*
 * Runs the token reader over small ini files written to a temporary folder. Section and key
 * searches move one shared stream position, and the token reads that follow go on from there, so
 * the order of calls within a test matters. Deleting a section rewrites the file on disk, which
 * the tests read back as raw bytes. A missing file or section is reported as 0, not as a failure
 * of the call.
 */
#include <gtest/gtest.h>

#include "data/IniTokenReader.h"
#include "platform/File.h"
#include "tests/support/TempDir.h"

namespace {

using data::CIniTokenReader;

class IniTokenTest : public ::testing::Test {
 protected:
  std::filesystem::path Write(const std::string& text) {
    auto path = dir_ / "video.ini";
    EXPECT_TRUE(platform::WriteWholeFile(path, text));
    return path;
  }
  std::string Read(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(platform::ReadWholeFile(path, bytes));
    return std::string(bytes.begin(), bytes.end());
  }
  testsupport::TempDir dir_;
};

TEST_F(IniTokenTest, FindsKeyAndReadsNumber) {
  for (const char* eol : {"\n", "\r\n"}) {
    std::string e = eol;
    CIniTokenReader r(Write("# a comment line" + e + "[Video]" + e + "Width = 640" + e + "Height=480" + e));
    ASSERT_EQ(r.FindSection("Video"), 1);
    EXPECT_EQ(r.LineCount(), 1);
    ASSERT_EQ(r.FindKeyInSection("Width"), 1);
    auto n = r.ReadNumber();
    EXPECT_TRUE(n.ok);
    EXPECT_EQ(n.value, 640);
    ASSERT_EQ(r.FindKey("Video", "Height"), 1);
    EXPECT_EQ(r.ReadNumber().value, 480);
  }
}

TEST_F(IniTokenTest, MissingKeyStopsAtTheNextSection) {
  // "Widthy" guards against matching a key by its first letters, and the Width in [B] against
  // running past the end of [A].
  CIniTokenReader r(Write("[A]\nx = 1\nWidthy = 2\n[B]\nWidth = 3\n"));
  ASSERT_EQ(r.FindSection("A"), 1);
  EXPECT_EQ(r.FindKeyInSection("Width"), 0);
  EXPECT_EQ(r.FindKey("B", "Width"), 1);
  EXPECT_EQ(r.FindSection("C"), 0);
}

TEST_F(IniTokenTest, TokensAndMismatches) {
  CIniTokenReader r(Write("abc=5 x12 {name,} word\n  9999999999999 [sec]"));
  EXPECT_EQ(r.ReadIdentifier(), "abc");
  auto eq = r.ExpectChar('=');
  EXPECT_TRUE(eq.ok);
  EXPECT_EQ(r.ReadNumber().value, 5);
  r.SkipBlanks();
  auto bad = r.ReadNumber();
  EXPECT_FALSE(bad.ok);
  // A failed number read reports the character but leaves it in the stream, which is why the next
  // identifier is still the whole "x12".
  EXPECT_EQ(bad.ch, 'x');
  EXPECT_EQ(r.ReadIdentifier(), "x12");
  EXPECT_TRUE(r.ExpectChar('{').ok);
  EXPECT_EQ(r.ReadIdentifier(2), "na");
  EXPECT_EQ(r.ReadIdentifier(), "me");
  // Unlike the number read, a failed ExpectChar uses up the character: the ',' is gone and the
  // same call then finds '}'.
  EXPECT_EQ(r.ExpectChar('}').ch, ',');
  EXPECT_TRUE(r.ExpectChar('}').ok);
  auto w = r.ExpectWord("wore");
  EXPECT_FALSE(w.ok);
  // "wor" agrees and the 'd' is the first character that differs from "wore".
  EXPECT_EQ(w.ch, 'd');
  EXPECT_FALSE(r.ExpectWord("").ok);
  r.SkipBlanks();
  EXPECT_EQ(r.LineCount(), 1);
  // The digits exceed 32 bits, so the value stops at the largest int instead of wrapping.
  EXPECT_EQ(r.ReadNumber().value, 2147483647);
  EXPECT_EQ(r.SkipTo(']'), 1);
  EXPECT_EQ(r.SkipTo(']'), 0);
  EXPECT_EQ(r.ExpectChar('x').ch, EOF);
}

TEST_F(IniTokenTest, SectionLines) {
  CIniTokenReader r(Write("[A]\na=1\n\n# note\n[B]\nb=2\n[C]\nc=3\n"));
  int first = 0, end = 0;
  ASSERT_EQ(r.FindSectionLines("B", first, end), 1);
  EXPECT_EQ(first, 4);
  EXPECT_EQ(end, 6);
  ASSERT_EQ(r.FindSectionLines("C", first, end), 1);
  EXPECT_EQ(first, 6);
  EXPECT_EQ(end, -1);
  EXPECT_EQ(r.FindSectionLines("D", first, end), 0);
}

TEST_F(IniTokenTest, DeleteSectionKeepsTheRestByteForByte) {
  const std::string a = "[First]\r\none = 1\r\n";
  const std::string b = "[Middle]\r\ntwo = 2\r\n# gone too\r\n";
  const std::string c = "[Last]\r\nthree = 3";
  auto path = Write(a + b + c);
  CIniTokenReader r(path);
  ASSERT_EQ(r.DeleteSection("Middle"), 1);
  EXPECT_EQ(Read(path), a + c);
  // The stream is open again on the new file.
  ASSERT_EQ(r.FindKey("Last", "three"), 1);
  EXPECT_EQ(r.ReadNumber().value, 3);
  ASSERT_EQ(r.DeleteSection("Last"), 1);
  EXPECT_EQ(Read(path), a);
  EXPECT_EQ(r.DeleteSection("Nope"), 0);
  EXPECT_EQ(Read(path), a);
  // Neither the two deletions nor the one that found nothing may leave a .tmp file beside the ini.
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
}

TEST_F(IniTokenTest, MissingFileFindsNothing) {
  CIniTokenReader r(dir_ / "none.ini");
  EXPECT_FALSE(r.is_open());
  EXPECT_EQ(r.FindSection("A"), 0);
  EXPECT_EQ(r.FindKey("A", "b"), 0);
  EXPECT_EQ(r.DeleteSection("A"), 0);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "none.ini"));
}

TEST_F(IniTokenTest, BinaryAndLongLinesDoNotHang) {
  // A 0xFF byte held in a signed char equals EOF, so a reader that mixes the two would stop before
  // reaching [Real].
  std::string junk(100000, '\xFF');
  junk += "\r\r[\x01]\n# " + std::string(5000, 'c') + "\n[Real]\nk = 4\n";
  CIniTokenReader r(Write(junk));
  ASSERT_EQ(r.FindKey("Real", "k"), 1);
  EXPECT_EQ(r.ReadNumber().value, 4);
}

}  // namespace
