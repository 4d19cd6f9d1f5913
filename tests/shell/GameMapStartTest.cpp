// Map start and end on the sample set: what a start needs, what it leaves
// registered, and what the end gives back.
#include <gtest/gtest.h>

#include <filesystem>

#include "gfx/Cursor.h"
#include "platform/File.h"
#include "platform/IniFile.h"
#include "screens/InterfaceWnd.h"
#include "shell/IdleTasks.h"
#include "shell/InterfacePanel.h"
#include "tests/shell/GameShellSupport.h"
#include "tests/support/SampleSet.h"
#include "tests/support/TempDir.h"
#include "world/EventRing.h"
#include "world/GameMap.h"

namespace {

using shelltest::HarnessOptions;
using shelltest::ShellHarness;

// True when one of the recorded boxes has a text that begins with `start`. rfind with position 0
// can match only at the very beginning, so "Can't open " found later in a text does not count.
bool ShowedBoxStarting(const ShellHarness& h, const std::string& start) {
  for (const shelltest::ShownBox& box : h.Boxes())
    if (box.text.rfind(start, 0) == 0) return true;
  return false;
}

TEST(GameMapStartOnSample, MissingCrossingTableShowsItsPathAndEndsWithOne) {
  testsupport::TempDir dir;
  const auto install = dir.path() / "install";
  // The test works on its own copy because it deletes a file next; the sample set itself must stay
  // whole for the other tests.
  ASSERT_TRUE(ShellHarness::CopyInstall(testsupport::SampleSet(), install));
  std::filesystem::remove(install / "System" / "OrloGenetic.gen");
  HarnessOptions o;
  o.install = install;
  ShellHarness h(o);
  ASSERT_TRUE(h.Start());
  ASSERT_TRUE(h.PumpUntil([&] { return h.Quit(); }, 50));
  EXPECT_EQ(h.ExitCode(), 1);
  ASSERT_TRUE(ShowedBoxStarting(h, "Can't open "));
  EXPECT_TRUE(h.Showed("OrloGenetic.gen"));
}

TEST(GameMapStartOnSample, DamagedMapNamedOnTheCommandLineShowsWhyAndEndsWithOne) {
  testsupport::TempDir dir;
  const auto map = dir.path() / "Broken.ter";
  // Forty bytes of 0x5A make a file that exists and can be read but holds no map, so the failure
  // comes from its content and not from a missing path.
  ASSERT_TRUE(platform::WriteWholeFile(map, std::vector<uint8_t>(40, 0x5A)));
  HarnessOptions o;
  o.map = map.string();
  ShellHarness h(o);
  ASSERT_TRUE(h.Start());
  ASSERT_TRUE(h.PumpUntil([&] { return h.Quit(); }, 50));
  EXPECT_EQ(h.ExitCode(), 1);
  EXPECT_EQ(h.World(), nullptr);
  ASSERT_FALSE(h.Boxes().empty());
  EXPECT_NE(h.Boxes().back().text.find("Broken.ter"), std::string::npos) << h.Boxes().back().text;
}

TEST(GameMapStartOnSample, StartingTwiceLeavesOneTickAndOneInterface) {
  ShellHarness h;
  ASSERT_TRUE(shelltest::StartOnMap(h));
  // The idle entries after one good start are the baseline. A second or third start that did not
  // take back the entries of the one before it would raise the count.
  const int entries = Idle_EntryCount();
  // A copy of the path, so the argument given to StartMap does not depend on the window's own path
  // while the map is being replaced.
  const std::string path = h.Window()->MapPath();
  ASSERT_FALSE(path.empty());
  h.Window()->StartMap(path);
  h.Window()->StartMap(path);
  EXPECT_EQ(Idle_EntryCount(), entries);
  ASSERT_NE(h.Window()->Interface(), nullptr);
  EXPECT_NE(h.State()->tickTaskId, 0);
  ASSERT_TRUE(h.Pump(5));
  EXPECT_GT(h.State()->frameCounter, 1u);
}

TEST(GameMapStartOnSample, StartSetsTheViewTheMapNameAndTheCursor) {
  HarnessOptions o;
  o.resolution = 1;
  ShellHarness h(o);
  ASSERT_TRUE(shelltest::StartOnMap(h));
  auto* panel = dynamic_cast<CInterfaceWnd*>(h.Window()->Interface());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->MapName(), std::filesystem::path(h.Window()->MapPath()).stem().string());
  ASSERT_NE(panel->GetCursor(), nullptr);
  EXPECT_TRUE(panel->GetCursor()->DefaultImage()->IsLoaded()) << "the default shape from the image folder";
  EXPECT_EQ(panel->ResolutionIndex(), 1);
  // The view right of the panel, widened to whole 48 x 24 steps and so
  // reaching the screen's far edges.
  const platform::Rect clip = h.World()->ClipRect();
  EXPECT_EQ(clip.left, 160);
  EXPECT_EQ(clip.top, 0);
  // The far edges are the last pixels inside the screen, 799 and 599 on 800 x 600, and not one
  // past them.
  EXPECT_EQ(clip.right, 799);
  EXPECT_EQ(clip.bottom, 599);
}

TEST(GameMapStartOnSample, LeavingKeepsTheOptionsAndWritesAllSeven) {
  ShellHarness h;
  ASSERT_TRUE(shelltest::StartOnMap(h));
  CGameState* s = h.State();
  s->options.gameSpeed = 128;
  s->options.soundFx = 10;
  // Cleared so that the 27 expected below must be worked out again from gameSpeed while leaving:
  // (255 - 128) x 56 >> 8 is 7112 >> 8, which is 27.
  s->framePeriod = 0;
  h.Window()->LeaveMap();
  EXPECT_EQ(h.World(), nullptr);
  EXPECT_EQ(h.Window()->Interface(), nullptr);
  EXPECT_EQ(s->tickTaskId, 0);
  EXPECT_EQ(s->options.gameSpeed, 128);
  EXPECT_EQ(s->framePeriod, 27u) << "the next map keeps the player's speed";
  EXPECT_EQ(s->dragX0, kNoPoint);
  EXPECT_EQ(h.Window()->dragEndX, kNoPoint);
  const auto ini = h.ConfigDir() / "Orlo.ini";
  struct Key {
    const char* name;
    int value;
  };
  // A value of -2 asks only that the key is present. SoundFX and GameSpeed were set above; the
  // other numbers are what the options held without being touched by the test.
  for (const Key& k : {Key{"SoundFX", 10}, Key{"Music", 127}, Key{"Ambiance", 102}, Key{"Stereo", -2},
                       Key{"Resolution", -2}, Key{"GameSpeed", 128}, Key{"ScrollSpeed", 255}}) {
    // The default of -1 is what comes back for a key that is missing, so it must differ from the
    // expected values and from the -2 mark.
    const int read = platform::GetPrivateProfileInt(ini, "CONFIG", k.name, -1);
    EXPECT_NE(read, -1) << k.name;
    if (k.value != -2) EXPECT_EQ(read, k.value) << k.name;
  }
}

}  // namespace

namespace {

// The running world casts with the window's spell table, and the event
// line speaks through the window's voice player.
TEST(GameMapStartOnSample, TheWorldGetsTheSpellTableAndTheEventLineItsVoice) {
  ShellHarness h;
  ASSERT_TRUE(shelltest::StartOnMap(h));
  ASSERT_NE(h.Context().spells, nullptr);
  EXPECT_EQ(h.World()->GetSpellTable(), h.Context().spells);
  // Setting a voice hands back the one before it, and this is how the test reads it. It must be
  // put back at the end, or the event line would stay without a voice.
  IMessageVoice* voice = EventRing_SetVoice(nullptr);
  EXPECT_NE(voice, nullptr);
  EventRing_SetVoice(voice);
}

}  // namespace
