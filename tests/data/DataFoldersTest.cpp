/*
 * Checks how data paths are found on a list of media folders, which act as lettered drives, and in
 * the install folder. The fixture builds the folders in a temporary directory, and a test that
 * needs media writes its own list, separated by semicolons, to the registry before it asks.
 * Searches go through the list in order and ignore case. The install folder is state shared by the
 * whole process, so the fixture sets it anew for each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/DataFolders.h"
#include "platform/File.h"
#include "platform/Settings.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The three media folders differ on purpose: cd-d is empty and must be passed over, cd-e has only
// Games, and cd-g has GAMES and ZQS, so the order of the list decides which games folder is found.
class DataFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* d : {"cd-d", "cd-e", "cd-g", "install"}) fs::create_directories(dir_ / d);
    fs::create_directories(dir_ / "cd-e" / "Games");
    fs::create_directories(dir_ / "cd-g" / "GAMES");
    fs::create_directories(dir_ / "cd-g" / "ZQS");
    platform::WriteWholeFile(dir_ / "cd-g" / "ZQS" / "Intro.zmv", std::string("v"));
    // Lies one level above each media folder, so that "..\secret.txt" names a file that does exist
    // and is refused for leaving its root, not for being absent.
    platform::WriteWholeFile(dir_ / "secret.txt", std::string("s"));
    SetInstallFolder((dir_ / "install").string());
  }
  // ASSERT_TRUE in a helper ends only the helper; the test that called it goes on, marked as
  // failed.
  void SetRoots(const std::string& value) {
    ASSERT_TRUE(platform::Registry::SetString(platform::kGameKey, kMediaRootsValue, value));
  }
  std::string Root(const char* name) { return (dir_ / name).string(); }

  testsupport::ScopedConfigDir config_;
  testsupport::TempDir dir_;
};

}  // namespace

TEST_F(DataFoldersTest, NoMediaFoldersByDefault) {
  char letters[26];
  EXPECT_EQ(Cd_ListDrives(letters, 26), 0);
  char out[260];
  std::memset(out, 'x', sizeof out);
  EXPECT_EQ(GetDataFolderOnCd("Games\\", out, sizeof out), 0);
  std::string s = "untouched";
  EXPECT_EQ(GetFileOnCd("ZQS\\Intro.zmv", &s), 0);
  EXPECT_EQ(s, "untouched");
  EXPECT_FALSE(Cd_IsCdRoot("D:\\"));
}

TEST_F(DataFoldersTest, MediaFoldersTakeLettersInOrder) {
  // The blank after cd-e is trimmed and the entry made of one blank is dropped, so three folders
  // remain and take D, E and F without a gap.
  SetRoots(Root("cd-d") + ";" + Root("cd-e") + " ; ;" + Root("cd-g"));
  char letters[26] = {};
  EXPECT_EQ(Cd_ListDrives(letters, 26), 3);
  EXPECT_EQ(std::string(letters, 3), "DEF");
  EXPECT_EQ(Cd_ListDrives(letters, 2), 2);
  EXPECT_TRUE(Cd_IsCdRoot("E:\\"));
  EXPECT_TRUE(Cd_IsCdRoot("f:\\"));
  // Letters follow the place in the list, not the folder's name: cd-g is F, and G has no folder.
  EXPECT_FALSE(Cd_IsCdRoot("G:\\"));
  EXPECT_FALSE(Cd_IsCdRoot("C:\\"));
  EXPECT_TRUE(Cd_IsCdRoot(Root("cd-e") + "/"));
}

TEST_F(DataFoldersTest, FirstMediaFolderThatHasThePathWins) {
  SetRoots(Root("cd-d") + ";" + Root("cd-e") + ";" + Root("cd-g"));
  char out[260];
  ASSERT_EQ(GetDataFolderOnCd("Games\\", out, sizeof out), 1);
  EXPECT_EQ(std::string(out), (dir_ / "cd-e" / "Games").string() + "\\");
  ASSERT_EQ(GetDataFolderOnCd("games", out, sizeof out), 1);
  // The result uses the spelling found on disk, and ends in a backslash only if the request did.
  EXPECT_EQ(std::string(out), (dir_ / "cd-e" / "Games").string());
  std::string s;
  ASSERT_EQ(GetFileOnCd("zqs\\intro.ZMV", &s), 1);  // any case
  EXPECT_EQ(s, (dir_ / "cd-g" / "ZQS" / "Intro.zmv").string());
  // Too small a buffer, an empty path, a lone backslash, a path that leaves its root.
  EXPECT_EQ(GetDataFolderOnCd("Games\\", out, 5), 0);
  EXPECT_EQ(GetDataFolderOnCd("", out, sizeof out), 0);
  EXPECT_EQ(GetDataFolderOnCd("\\", out, sizeof out), 0);
  EXPECT_EQ(GetFileOnCd("..\\secret.txt", &s), 0);
  EXPECT_EQ(GetFileOnCd("\\etc\\passwd", &s), 0);
  EXPECT_EQ(GetFileOnCd("Missing\\", &s), 0);
}

TEST_F(DataFoldersTest, DataFolderPathOnMediaOrInstallFolder) {
  SetRoots(Root("cd-d") + ";" + Root("cd-e"));
  std::string s;
  ASSERT_EQ(GetDataFolderPathStr("E:\\", "Games", &s), 1);
  // E is the second folder of the list. The missing separators are added, before and after the
  // name.
  EXPECT_EQ(s, Root("cd-e") + "/Games\\");
  ASSERT_EQ(GetDataFolderPathStr("C:\\", "Games\\", &s), 1);
  EXPECT_EQ(s, Root("install") + "\\Games\\");
  char out[260];
  // The path is built even though the fixture makes no ZQS in the install folder.
  ASSERT_EQ(GetDataFolderPath("C:\\", "ZQS", out, sizeof out), 1);
  EXPECT_EQ(std::string(out), Root("install") + "\\ZQS\\");
  size_t need = s.size();  // "...\Games\" without the zero
  EXPECT_EQ(GetDataFolderPath("C:\\", "Games", out, need), 0);
  EXPECT_EQ(GetDataFolderPath("C:\\", "Games", out, need + 1), 1);
}

TEST_F(DataFoldersTest, FileExistsForFilesAndFolders) {
  std::string g = Root("cd-g");
  EXPECT_EQ(FileExists(g + "\\ZQS\\Intro.zmv"), 1);
  EXPECT_EQ(FileExists(g + "\\zqs\\INTRO.ZMV"), 1);
  EXPECT_EQ(FileExists(g + "\\ZQS"), 1);
  EXPECT_EQ(FileExists(g + "\\ZQS\\"), FileExists(g + "\\ZQS"));
  // A trailing backslash is ignored, even after the name of a file.
  EXPECT_EQ(FileExists(g + "\\ZQS\\Intro.zmv\\"), 1);
  EXPECT_EQ(FileExists(g + "\\Nothing"), 0);
  EXPECT_EQ(FileExists(""), 0);
  EXPECT_EQ(FileExists("\\"), 0);
}

// A backslash is added only when the path has no separator at its end; a forward slash counts as
// one.
TEST(InstallFolder, EndsWithASeparator) {
  SetInstallFolder("/opt/orlo");
  EXPECT_EQ(GetInstallFolder(), "/opt/orlo\\");
  SetInstallFolder("/opt/orlo/");
  EXPECT_EQ(GetInstallFolder(), "/opt/orlo/");
}
