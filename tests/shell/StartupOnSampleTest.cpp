// Start-up on the sample set and on damaged copies of it: the box shown,
// the exit code, and what goes on.
#include <gtest/gtest.h>

#include <fstream>

#include "data/MessageBoxes.h"
#include "media/AmbientSound.h"
#include "media/VoicePlayer.h"
#include "platform/File.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/Settings.h"
#include "platform/SingleInstance.h"
#include "shell/IdleTasks.h"
#include "tests/shell/ShellHarness.h"
#include "tests/support/SampleSet.h"

namespace {

using shelltest::HarnessOptions;
using shelltest::ShellHarness;

// Checks how far start-up gets under given registry values, options and install files. The harness
// constructor registers a working install, so a test that needs a bad value changes it between
// construction and Start; file damage is done beforehand on a private copy. Start's result, the
// exit code and the recorded boxes then tell how start-up ended, and the shell context shows what
// it loaded. The last test also takes the window messages off the queue by hand to follow the
// shutdown.
std::string ReadText(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes;
  platform::ReadWholeFile(path, bytes);
  return std::string(bytes.begin(), bytes.end());
}

// A failed write ends only this helper, not the calling test, though the test is still marked as
// failed.
void WriteText(const std::filesystem::path& path, const std::string& text) {
  ASSERT_TRUE(platform::WriteWholeFile(path, std::vector<uint8_t>(text.begin(), text.end())));
}

TEST(StartupOnSample, WithoutASemaphoreNameTheGameEndsWithItsBox) {
  ShellHarness h;
  // Has to follow the constructor, which writes the value, and precede Start, which needs it.
  platform::Registry::DeleteValue(platform::kGameKey, "Semaphore");
  EXPECT_FALSE(h.Start());
  EXPECT_EQ(h.ExitCode(), 1);
  ASSERT_EQ(h.Boxes().size(), 1u);
  EXPECT_EQ(h.Boxes()[0].text, "Error: ORLO was not properly registered.\n\nPlease re-install game...");
}

TEST(StartupOnSample, ASecondInstanceEndsSilently) {
  ShellHarness h;
  // The test itself holds the name the harness registered, so the game meets a running instance.
  // Exit code 0 sets this apart from the failures, which give 1, and the null window shows that
  // start-up stopped before making one.
  platform::SingleInstance first(*platform::Registry::GetString(platform::kGameKey, "Semaphore"));
  ASSERT_TRUE(first.Held());
  EXPECT_FALSE(h.Start());
  EXPECT_EQ(h.ExitCode(), 0);
  EXPECT_TRUE(h.Boxes().empty());
  EXPECT_EQ(h.Window(), nullptr);
}

TEST(StartupOnSample, MissingOrDamagedSystemFilesEndLoadingWithTheirBox) {
  // The box field is only the start of the expected text, because the rest can hold a path that
  // differs from run to run.
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path& system)> damage;
    const char* box;
  };
  // The damage functions receive the System folder, so the archive is reached through its parent.
  // There it is a link, and removing it leaves the sample set whole.
  const Case cases[] = {
      {"no Creature.cfg", [](const auto& s) { std::filesystem::remove(s / "Creature.cfg"); }, "Can't open "},
      {"no ScriptMagie.cfg", [](const auto& s) { std::filesystem::remove(s / "ScriptMagie.cfg"); }, "Can't open "},
      {"empty GamPal.pal", [](const auto& s) { WriteText(s / "GamPal.pal", ""); }, "Bad file "},
      {"short GamPal.pal", [](const auto& s) { WriteText(s / "GamPal.pal", std::string(50, 'x')); }, "Bad file "},
      {"no ORLO00.BIG", [](const auto& s) { std::filesystem::remove(s.parent_path() / "ORLO00.BIG"); }, "\""},
  };
  const std::filesystem::path sample = testsupport::SampleSet();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh copy, so damage does not add up. The folder is declared before the
    // harness and therefore outlives it.
    testsupport::TempDir dir;
    ASSERT_TRUE(ShellHarness::CopyInstall(sample, dir / "install"));
    c.damage(dir / "install" / "System");
    HarnessOptions o;
    o.install = dir / "install";
    ShellHarness h(o);
    EXPECT_FALSE(h.Start());
    EXPECT_EQ(h.ExitCode(), 1);
    ASSERT_FALSE(h.Boxes().empty());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The last box is the one checked; earlier ones are allowed.
    EXPECT_EQ(h.Boxes().back().text.rfind(c.box, 0), 0u) << h.Boxes().back().text;
    // Unlike the second-instance case, the window object exists here, but its window has been
    // destroyed again or was not created.
    EXPECT_FALSE(h.Window()->IsCreated());
    EXPECT_EQ(Idle_EntryCount(), 0) << "destruction freed the start-up tables";
  }
}

TEST(StartupOnSample, MissingGuiReferencesShowTheirBoxesAndTheGameRuns) {
  testsupport::TempDir dir;
  ASSERT_TRUE(ShellHarness::CopyInstall(testsupport::SampleSet(), dir / "install"));
  const auto script = dir / "install" / "System" / "INTERF.CFG";
  std::string text = ReadText(script);
  const size_t refs = text.find("#DEF_RF_REFS");
  ASSERT_NE(refs, std::string::npos);
  for (int n = 8; n <= 12; ++n) {
    // The line end is part of the pattern, so IDX=8 cannot match the beginning of IDX=80.
    const std::string from = "IDX=" + std::to_string(n) + "\r\n";
    // Searching from the section mark leaves equal numbers earlier in the file alone. The edits
    // lie behind the mark, so refs stays valid although IDX=8 grows to IDX=48.
    const size_t at = text.find(from, refs);
    ASSERT_NE(at, std::string::npos) << n;
    text.replace(at, from.size(), "IDX=" + std::to_string(n + 40) + "\r\n");
  }
  WriteText(script, text);
  HarnessOptions o;
  o.install = dir / "install";
  ShellHarness h(o);
  ASSERT_TRUE(h.Start());
  std::vector<std::string> texts;
  for (const auto& b : h.Boxes()) texts.push_back(b.text);
  // The order is part of the check: 9 to 12 come first and 8 last, although the loop above changed
  // 8 first. None of these boxes is fatal, as Start has already returned true.
  EXPECT_EQ(texts,
            (std::vector<std::string>{"Interf.cfg: ref #9 does not exist...", "Interf.cfg: ref #10 does not exist...",
                                      "Interf.cfg: ref #11 does not exist...", "Interf.cfg: ref #12 does not exist...",
                                      "Interf.cfg: ref #8 does not exist..."}));
  EXPECT_TRUE(h.Window()->IsLoaded());
  EXPECT_TRUE(h.Pump(3));
}

TEST(StartupOnSample, LoadingCopiesTheGuiReferences) {
  ShellHarness h;
  ASSERT_TRUE(h.Start());
  const ShellContext& s = h.Context();
  EXPECT_EQ(s.pathRefs[11], "Custom\\");
  EXPECT_EQ(s.valueRefs[9], "TER");
  EXPECT_EQ(s.valueRefs[10], "CAM");
  EXPECT_EQ(s.valueRefs[11], "IcoCarte");
  EXPECT_EQ(s.pathRefs[8], "Outils\\orlo-setup");
  // An empty list means that no reference was reported missing, including those not compared
  // above.
  EXPECT_TRUE(h.Boxes().empty());
}

TEST(StartupOnSample, TheAmbienceHearsTheCreatureFileAndTheVoicesShareItsFolder) {
  ShellHarness h;
  ASSERT_TRUE(h.Start());
  ASSERT_NE(h.Context().ambient, nullptr);
  ASSERT_NE(h.Context().voices, nullptr);
  // Only the total over all rows matters, so a single row without names does not fail the test.
  int names = 0;
  for (int row = 0; row < h.Context().ambient->RowCount(); ++row) names += h.Context().ambient->NameCount(row);
  EXPECT_GT(names, 0) << "the ambience was the type database's sink while Creature.cfg was read";
  // Checked first because two empty folders would also compare equal below.
  EXPECT_FALSE(h.Context().voices->GetFolder().empty());
  EXPECT_EQ(h.Context().voices->GetFolder(), h.Context().ambient->GetFolder());
}

TEST(StartupOnSample, TheResolutionOptionPicksTheFirstMode) {
  // The desktop is 1152x864, unlike the three fixed modes, so keeping its size cannot be mistaken
  // for choosing one of them. Index 0 appears for both -1 and 5, which is why the width and height
  // are compared too: 640x480 against 1152x864.
  struct Case {
    int resolution;
    int width, height, index;
  };
  // 5 keeps the desktop size.
  for (const Case& c : {Case{1, 800, 600, 1}, Case{2, 1024, 768, 2}, Case{-1, 640, 480, 0}, Case{5, 1152, 864, 0}}) {
    SCOPED_TRACE(c.resolution);
    HarnessOptions o;
    o.resolution = c.resolution;
    o.desktopWidth = 1152;
    o.desktopHeight = 864;
    ShellHarness h(o);
    ASSERT_TRUE(h.Start());
    EXPECT_EQ(h.Context().screenWidth, c.width);
    EXPECT_EQ(h.Context().screenHeight, c.height);
    EXPECT_EQ(h.Context().modeIndex, c.index);
    // The same width is checked in the context, the video mode and the window, so a mode change
    // that reached only one of them would fail.
    EXPECT_EQ(h.Video().CurrentMode().width, c.width);
    EXPECT_EQ(h.Window()->ScreenRect().Width(), c.width);
    EXPECT_EQ(h.Context().pixelDepth, 16);
  }
}

TEST(StartupOnSample, TheInstallArgumentWinsAndAWrongRegisteredPathFailsWithoutTheDialog) {
  {
    // The inner block destroys this harness before the next is built, so their process-wide
    // contexts do not overlap. With installArg no path is registered, so a successful load must
    // have used the argument.
    HarnessOptions o;
    o.installArg = true;
    ShellHarness h(o);
    ASSERT_TRUE(h.Start());
    EXPECT_TRUE(h.Window()->IsLoaded());
  }
  ShellHarness h;
  // Replaces the good path written by the constructor. The box expected below names the first file
  // looked for under the wrong folder.
  platform::Registry::SetString(platform::kAppPathKey, "Path", "/nonexistent/orlo");
  EXPECT_FALSE(h.Start());
  EXPECT_EQ(h.ExitCode(), 1);
  ASSERT_FALSE(h.Boxes().empty());
  EXPECT_EQ(h.Boxes().back().text, "Can't open /nonexistent/orlo/System/Creature.cfg");
}

TEST(StartupOnSample, WithoutAnyRegisteredFolderTheTriedFolderIsLogged) {
  HarnessOptions o;
  o.registerInstall = false;
  ShellHarness h(o);
  // Registering nothing also leaves out the semaphore name, without which start-up would end
  // earlier with the registration box. It is set by hand so that the folder lookup is reached.
  platform::Registry::SetString(platform::kGameKey, "Semaphore", "ORLO_TEST");
  platform::WriteProfileString("ZELT_ZUZIRIV_CONFIG", "ZELT_ZUZIRIV_Repertoire", "/nowhere/at/all");
  EXPECT_FALSE(h.Start());
  EXPECT_EQ(h.ExitCode(), 1);
  EXPECT_TRUE(h.Boxes().empty());
  // The folder is written without a final slash but expected with one. It can come only from the
  // log, as no box was shown.
  EXPECT_TRUE(h.Showed("/nowhere/at/all/"));
}

TEST(StartupOnSample, OneDestroyPerExitRequestAndTheOptionsWrittenAtTheEnd) {
  ShellHarness h;
  ASSERT_TRUE(h.Start());
  h.Pump(2);
  App_RequestExit();
  // Calls the application directly rather than through Pump, so that just one pass turns the
  // request into messages. The request must be cleared by it, or the next pass would destroy the
  // window again.
  ASSERT_TRUE(h.App()->PumpMessage());
  EXPECT_FALSE(platform::IsExitRequested());
  int destroys = 0;
  platform::Message m;
  std::vector<platform::Message> kept;
  // Messages taken here no longer reach the game by themselves. They are kept in order and
  // dispatched after the count, and only then is the window gone.
  while (h.System().Peek(m)) {
    // A window left to paint is offered again on every look: the queue's end.
    if (m.id == platform::msg::kPaint) break;
    if (m.id == platform::msg::kDestroy && m.window == h.Window()) ++destroys;
    kept.push_back(m);
  }
  EXPECT_EQ(destroys, 1);
  for (const auto& k : kept) h.System().Dispatch(k);
  EXPECT_FALSE(h.Window()->IsCreated());
  EXPECT_FALSE(h.Pump(2));
  EXPECT_EQ(h.ExitCode(), 0);
  // Read after the shutdown, when the options have been written. The harness wrote no Orlo.ini
  // here, as resolution is -1, so all seven keys come from the game.
  platform::IniFile ini(h.ConfigDir() / "Orlo.ini");
  EXPECT_EQ(ini.Keys("CONFIG").size(), 7u);
}

}  // namespace
