/*
 * Loads a small test library that lies beside the test program and calls the functions it exports.
 * Names are accepted in any case and with a Unix, Windows or no ending, but only as bare names,
 * never as paths. Refusals are told apart by a word in the error text. The last tests cover the
 * file name with a lib prefix and the passing of ownership by move.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Paths.h"
#include "platform/Plugin.h"

namespace {

using platform::Plugin;

TEST(Plugin, LoadsByBareNameInAnyCaseAndEnding) {
  for (const char* name :
       {"OrloTestPlugin", "OrloTestPlugin.so", "OrloTestPlugin.DLL", "orlotestplugin.dll", "ORLOTESTPLUGIN"}) {
    Plugin p;
    ASSERT_TRUE(p.Load(name)) << name << ": " << p.Error();
    EXPECT_EQ(p.Path().parent_path(), platform::ProgramDirectory());
    auto add = p.FindFunction<int(int, int)>("OrloTestAdd");
    ASSERT_NE(add, nullptr) << p.Error();
    EXPECT_EQ(add(2, 3), 5);
    auto label = p.FindFunction<const char*()>("OrloTestName");
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label(), "test plug-in");
  }
}

TEST(Plugin, MissingFunctionIsNamedInTheError) {
  Plugin p;
  ASSERT_TRUE(p.Load("OrloTestPlugin")) << p.Error();
  EXPECT_EQ(p.Find("NoSuchExport"), nullptr);
  EXPECT_NE(p.Error().find("NoSuchExport"), std::string::npos) << p.Error();
  EXPECT_TRUE(p.IsLoaded()) << "a missing function leaves the library bound";
}

TEST(Plugin, RefusesAnythingButABareNameInTheProgramFolder) {
  struct Case {
    std::string name;
    const char* why;
  };
  // ".so" counts as empty because nothing is left once the ending is taken off. The name with the
  // zero byte is built with its length, 14 letters plus the zero and the x, as a plain literal
  // would stop at the zero and give a valid name.
  const Case cases[] = {
      {"", "empty"},
      {".so", "empty"},
      {".", ".."},
      {"..", ".."},
      {"../bin/OrloTestPlugin", "folder"},
      {"..\\OrloTestPlugin", "folder"},
      {"sub/OrloTestPlugin", "folder"},
      {(platform::ProgramDirectory() / "OrloTestPlugin.so").string(), "folder"},
      {std::string("OrloTestPlugin\0x", 16), "zero byte"},
      {"libc.so.6", "not found"},  // exists on the search path, not beside us
      {"NoSuchPlugin", "not found"},
  };
  for (const Case& c : cases) {
    Plugin p;
    EXPECT_FALSE(p.Load(c.name)) << c.name;
    EXPECT_FALSE(p.IsLoaded());
    EXPECT_NE(p.Error().find(c.why), std::string::npos) << c.name << ": " << p.Error();
  }
}

TEST(Plugin, LibPrefixedFileIsFound) {
  namespace fs = std::filesystem;
  fs::path dir = platform::ProgramDirectory();
  fs::path copy = dir / "libOrloTestCopy.so";
  // Overwriting lets the test run again when an earlier run ended before it removed the copy.
  fs::copy_file(dir / "OrloTestPlugin.so", copy, fs::copy_options::overwrite_existing);
  {
    Plugin p;
    EXPECT_TRUE(p.Load("OrloTestCopy")) << p.Error();
    EXPECT_EQ(p.Path().filename(), "libOrloTestCopy.so");
  }
  fs::remove(copy);
}

TEST(Plugin, UnloadAndMoveKeepOneOwner) {
  Plugin a;
  ASSERT_TRUE(a.Load("OrloTestPlugin"));
  // The move hands over the loaded library, so the source is left unloaded and only b may release
  // it.
  Plugin b = std::move(a);
  EXPECT_FALSE(a.IsLoaded());
  EXPECT_TRUE(b.IsLoaded());
  EXPECT_NE(b.Find("OrloTestAdd"), nullptr);
  b.Unload();
  EXPECT_EQ(b.Find("OrloTestAdd"), nullptr);
  EXPECT_FALSE(b.Error().empty());
}

}  // namespace
