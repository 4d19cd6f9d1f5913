/*
 * Checks path resolving and file access on real files in temporary folders. The path tests create
 * names in mixed case and ask for them in Windows form, with other case and backslashes. The file
 * tests take one File object through several opens, so position, length and last error are checked
 * as they change from call to call. Whole-file helpers set up the content and read it back
 * independently of that object.
 */
#include <gtest/gtest.h>

#include "platform/File.h"
#include "platform/Paths.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using platform::Confine;

TEST(Paths, ResolvesWindowsFormCaseInsensitively) {
  testsupport::TempDir root;
  fs::create_directories(root / "System");
  fs::create_directories(root / "ZQS");
  platform::WriteWholeFile(root / "System" / "Creature.cfg", std::string("x"));
  platform::WriteWholeFile(root / "ZQS" / "Logo.zmv", std::string("y"));

  // Going up is judged by where the whole path ends: "System\..\ZQS" comes back inside the root
  // and is accepted, while "System\..\..\x" ends above it and is refused. Absolute paths and drive
  // letters are refused too, whether or not such a file exists.
  struct Case {
    const char* in;
    Confine confine;
    bool refused;
    const char* expect;  // relative to root, when not refused
    bool exists;
  } cases[] = {
      {"System\\Creature.cfg", Confine::Yes, false, "System/Creature.cfg", true},
      {"system\\CREATURE.CFG", Confine::Yes, false, "System/Creature.cfg", true},
      {"SYSTEM/creature.cfg", Confine::Yes, false, "System/Creature.cfg", true},
      {"zqs\\logo.ZMV", Confine::Yes, false, "ZQS/Logo.zmv", true},
      {".\\System\\.\\Creature.cfg", Confine::Yes, false, "System/Creature.cfg", true},
      {"System\\Missing.cfg", Confine::Yes, false, "System/Missing.cfg", false},
      {"System\\..\\ZQS\\Logo.zmv", Confine::Yes, false, "ZQS/Logo.zmv", true},
      {"..\\etc\\passwd", Confine::Yes, true, "", false},
      {"System\\..\\..\\x", Confine::Yes, true, "", false},
      {"\\etc\\passwd", Confine::Yes, true, "", false},
      {"/etc/passwd", Confine::Yes, true, "", false},
      {"C:\\Orlo\\x", Confine::Yes, true, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    auto r = platform::ResolvePath(root.path(), c.in, c.confine);
    if (c.refused) {
      EXPECT_FALSE(r.has_value());
      continue;
    }
    ASSERT_TRUE(r.has_value());
    // A missing file still resolves: its folder takes the case found on disk, and the last part
    // stays as it was given. Only the existence check after this tells the two apart.
    EXPECT_EQ(*r, fs::path(root.path()) / c.expect);
    EXPECT_EQ(platform::FileExists(*r), c.exists);
  }
}

TEST(Paths, AnyPathMixesNativeFolderAndWindowsTail) {
  testsupport::TempDir root;
  fs::create_directories(root / "System");
  platform::WriteWholeFile(root / "System" / "Creature.cfg", std::string("x"));
  // The front part is a native absolute path with slashes, and only the tail has backslashes and
  // the wrong case. No root is passed in, unlike in ResolvePath.
  std::string mixed = root.path().string() + "\\system\\creature.CFG";
  EXPECT_EQ(platform::ResolveAnyPath(mixed), root.path() / "System" / "Creature.cfg");
}

TEST(File, ReadWriteSeekAndErrors) {
  testsupport::TempDir dir;
  platform::File f;
  EXPECT_FALSE(f.Open(dir / "none.bin", platform::FileMode::Read));
  EXPECT_EQ(f.LastError(), platform::FileError::NotFound);
  // Without an open file even a read of zero bytes is an error and not an empty success.
  EXPECT_EQ(f.Read(nullptr, 0), -1);

  ASSERT_TRUE(f.Open(dir / "a.bin", platform::FileMode::Create));
  EXPECT_EQ(f.Write("abcdef", 6), 6);
  EXPECT_EQ(f.Length(), 6);
  // Two before the end of six bytes is position 4, which leaves "ef" for the read below although
  // it asks for 8. The file was opened with Create and can be read back through the same handle.
  EXPECT_EQ(f.Seek(-2, platform::SeekFrom::End), 4);
  char buf[8] = {};
  EXPECT_EQ(f.Read(buf, 8), 2);  // short read reports what it delivered
  EXPECT_EQ(std::string(buf, 2), "ef");
  EXPECT_EQ(f.Seek(1, platform::SeekFrom::Begin), 1);
  EXPECT_EQ(f.Seek(2, platform::SeekFrom::Current), 3);
  // From position 3 this would land at -7, so it fails with -1 instead of stopping at the start.
  EXPECT_EQ(f.Seek(-10, platform::SeekFrom::Current), -1);
  EXPECT_EQ(f.LastError(), platform::FileError::BadSeek);
  f.Close();

  std::vector<uint8_t> all;
  ASSERT_TRUE(platform::ReadWholeFile(dir / "a.bin", all));
  EXPECT_EQ(std::string(all.begin(), all.end()), "abcdef");
  EXPECT_FALSE(f.Open(dir.path(), platform::FileMode::Read));  // a folder is no file
}

TEST(Paths, ListDirectorySortsAndMarksFolders) {
  testsupport::TempDir dir;
  fs::create_directories(dir / "b");
  platform::WriteWholeFile(dir / "c.txt", std::string("123"));
  platform::WriteWholeFile(dir / "a.txt", std::string("1"));
  auto list = platform::ListDirectory(dir.path());
  ASSERT_EQ(list.size(), 3u);
  // Folders are sorted in among the files by name, not put first: a.txt, b, c.txt.
  EXPECT_EQ(list[0].name, "a.txt");
  EXPECT_EQ(list[1].name, "b");
  EXPECT_TRUE(list[1].isDirectory);
  EXPECT_EQ(list[2].size, 3u);
  // A folder that does not exist gives an empty list, so callers cannot tell it from an empty
  // folder by the result.
  EXPECT_TRUE(platform::ListDirectory(dir / "none").empty());
}

TEST(File, ModesAndWholeFileWrites) {
  testsupport::TempDir dir;
  platform::File f;
  EXPECT_FALSE(f.Open(dir / "none.bin", platform::FileMode::ReadWrite)) << "read-write needs an existing file";
  EXPECT_EQ(f.LastError(), platform::FileError::NotFound);

  ASSERT_TRUE(platform::WriteWholeFile(dir / "a.bin", std::string("hello")));
  ASSERT_TRUE(f.Open(dir / "a.bin", platform::FileMode::ReadWrite));
  EXPECT_EQ(f.Seek(1, platform::SeekFrom::Begin), 1);
  // Writing at position 1 replaces "el" in "hello" and gives "hELlo"; nothing is inserted, so the
  // length stays 5.
  EXPECT_EQ(f.Write("EL", 2), 2);
  EXPECT_EQ(f.Length(), 5) << "read-write keeps the content";
  f.Close();
  EXPECT_EQ(f.Write("x", 1), -1);
  EXPECT_EQ(f.LastError(), platform::FileError::NotOpen);

  ASSERT_TRUE(f.Open(dir / "a.bin", platform::FileMode::Read));
  EXPECT_EQ(f.Write("x", 1), -1) << "read-only handle";
  char buf[5];
  // The refused write leaves the handle usable, and the read from the start shows that the content
  // is unchanged.
  EXPECT_EQ(f.Seek(0, platform::SeekFrom::Begin), 0);
  EXPECT_EQ(f.Read(buf, 5), 5);
  EXPECT_EQ(std::string(buf, 5), "hELlo");
  f.Close();

  // A whole-file write into a missing folder fails and leaves nothing behind.
  EXPECT_FALSE(platform::WriteWholeFile(dir / "no" / "b.bin", std::string("x")));
  // The new text is shorter than the old five bytes, so a leftover tail would show up in the
  // comparison.
  ASSERT_TRUE(platform::WriteWholeFile(dir / "a.bin", std::string("new")));
  std::vector<uint8_t> all;
  ASSERT_TRUE(platform::ReadWholeFile(dir / "a.bin", all));
  EXPECT_EQ(std::string(all.begin(), all.end()), "new");
  // Only a.bin may remain, which also proves that the failed write did not create the folder "no".
  EXPECT_EQ(platform::ListDirectory(dir.path()).size(), 1u) << "no temporary file left";
}
