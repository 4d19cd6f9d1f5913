/*
 * Checks the helpers that take paths and file dialog results apart, and the terrain name lookups,
 * against fixed inputs. The two list splitters return the folder first and the names after it,
 * while their count covers the names alone. They differ in separator and order: one splits at
 * blanks and keeps the order, the other splits at zero bytes and gives several names back last to
 * first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/PathHelpers.h"
#include "data/TerrainNames.h"

TEST(PathHelpers, FolderAndFileName) {
  struct Case {
    const char* path;
    int found;
    const char* folder;
    const char* name;
  } cases[] = {
      {"C:\\A\\B.TXT", 1, "C:\\A\\", "B.TXT"},
      {"B.TXT", 0, "", "B.TXT"},
      {"\\B.TXT", 0, "", "\\B.TXT"},  // a leading backslash does not count
      {"A\\", 1, "A\\", ""},
      {"", 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The junk must be replaced by an empty string even when no folder is found. In these cases
    // folder plus name gives the path again, as the folder keeps its closing backslash.
    std::string folder = "junk";
    EXPECT_EQ(Path_GetFolder(c.path, &folder), c.found);
    EXPECT_EQ(folder, c.folder);
    EXPECT_EQ(Path_GetFileName(c.path), c.name);
  }
}

TEST(PathHelpers, CopyWordStopsAtBlankAndCapacity) {
  char out[8];
  EXPECT_EQ(Str_CopyWord("Games\\x y", out, sizeof out), 7u);  // cut to fit the zero
  EXPECT_STREQ(out, "Games\\x");
  EXPECT_EQ(Str_CopyWord("ab cd", out, sizeof out), 2u);
  EXPECT_STREQ(out, "ab");
  EXPECT_EQ(Str_CopyWord("ab\tcd", out, sizeof out), 2u);
  EXPECT_EQ(Str_CopyWord("", out, sizeof out), 0u);
  EXPECT_STREQ(out, "");
  // Capacity counts the ending zero, so 1 leaves room for an empty string and no letters. Capacity
  // 0 and a null source both return 0.
  EXPECT_EQ(Str_CopyWord("abc", out, 1), 0u);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(Str_CopyWord("abc", out, 0), 0u);
  EXPECT_EQ(Str_CopyWord(nullptr, out, sizeof out), 0u);
}

TEST(PathHelpers, SplitOpenFileList) {
  int count = -1;
  auto one = Path_SplitOpenFileList({"C:\\Orlo\\Games\\map1.qlt", 260}, &count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(one, (std::vector<std::string>{"C:\\Orlo\\Games\\", "map1.qlt"}));
  // The folder comes without a closing backslash and gets one added. The double blank between the
  // names must not produce an empty entry.
  auto many = Path_SplitOpenFileList({"C:\\Orlo\\Games a.qlt  b.qlt", 260}, &count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(many, (std::vector<std::string>{"C:\\Orlo\\Games\\", "a.qlt", "b.qlt"}));
  EXPECT_TRUE(Path_SplitOpenFileList({"", 260}, &count).empty());
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(Path_SplitOpenFileList({"   ", 260}, &count).empty());
  // Only the dialog's buffer size counts.
  auto cut = Path_SplitOpenFileList({"C:\\D a b", 6}, &count);
  EXPECT_EQ(cut, (std::vector<std::string>{"C:\\D\\", "a"}));
}

namespace {
template <size_t N>
std::string Bytes(const char (&lit)[N]) {
  // Zeros inside the literal are kept by passing its length; N - 1 leaves out just the one the
  // language adds. Building the string from a plain pointer would stop at the first separator.
  return std::string(lit, N - 1);
}
}  // namespace

TEST(PathHelpers, SplitFileList) {
  int count = -1;
  std::string list = Bytes("C:\\Orlo\\Games\0first.qlt\0second.qlt\0third-with-a-very-long-name.qlt\0\0");
  auto out = Path_SplitFileList(list, 1000, &count);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(out,
            (std::vector<std::string>{"C:\\Orlo\\Games\\", "third-with-a-very-long-n", "second.qlt", "first.qlt"}));
  // Names are cut at 24 characters here.
  EXPECT_EQ(out[1].size(), 24u);
  auto one = Path_SplitFileList(Bytes("C:\\A\\B.QLT\0\0"), 1000, &count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(one, (std::vector<std::string>{"C:\\A\\", "B.QLT"}));
  EXPECT_TRUE(Path_SplitFileList(Bytes("\0\0"), 1000, &count).empty());
  EXPECT_EQ(count, 0);
  // An unended list stops at the maximum.
  auto bounded = Path_SplitFileList(Bytes("C:\\A\0x\0yyyy"), 9, &count);
  EXPECT_EQ(count, 2);
}

TEST(PathHelpers, ImageExtensions) {
  EXPECT_EQ(Path_IsWskFile("tree.wsk"), 1);
  EXPECT_EQ(Path_IsWskFile("TREE.WSK"), 1);
  EXPECT_EQ(Path_IsTgaFile("a.tga.bak"), 1);  // anywhere in the name
  EXPECT_EQ(Path_IsFlcFile("intro.FlC"), 1);
  EXPECT_EQ(Path_IsGifFile("x.gi"), 0);
  EXPECT_EQ(Path_IsGifFile(""), 0);
  // The dot is part of the match, so a bare "tga" is refused although a match may stand anywhere
  // in the name.
  EXPECT_EQ(Path_IsTgaFile("tga"), 0);
}

TEST(TerrainNames, NamesLettersAndTileGroups) {
  std::string name, letter;
  EXPECT_EQ(Terrain_GetName(1, &name, &letter), 2);
  EXPECT_EQ(name, "Lande");
  EXPECT_EQ(letter, "L");
  EXPECT_EQ(Terrain_GetName(6, &name, nullptr), 13);
  EXPECT_EQ(name, "Mer Profonde");
  EXPECT_EQ(Terrain_GetName(5, &name, nullptr), 12);
  EXPECT_EQ(name, "Mer Coti\xE8re");
  EXPECT_EQ(Terrain_GetName(9, &name, &letter), 2);
  EXPECT_EQ(name, "Inconnu");
  EXPECT_EQ(letter, "?");
  // Either output may be null; the return value does not depend on them.
  EXPECT_EQ(Terrain_GetName(4, nullptr, nullptr), 3);

  uint8_t a = 99, b = 99;
  Terrain_GetTileGroups(4, &a, &b);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 6);
  // Terrain numbers outside the table, such as 7 and -1, get the same groups as 4, while 6 is a
  // known terrain with 0 and 0.
  Terrain_GetTileGroups(7, &a, &b);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 6);
  Terrain_GetTileGroups(-1, &a, &b);
  EXPECT_EQ(a, 5);
  Terrain_GetTileGroups(6, &a, &b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
}
