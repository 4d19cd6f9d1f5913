// The program as a player meets it: from the main menu, through the
// single-player menu and the custom games list, into a running map.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/File.h"
#include "platform/Settings.h"
#include "tests/support/SampleSet.h"
#include "tests/support/TempDir.h"
#include "tests/support/Tool.h"

namespace {

TEST(FrontEndRunOnSample, TheMenusLeadToACustomMapThatRuns) {
  testsupport::ScopedConfigDir config;
  platform::Registry::SetString(platform::kGameKey, "Semaphore", "ORLO_1_00_SINGLE_INSTANCE");
  platform::Registry::SetDword(platform::kGameKey, "SetupType", 1);
  platform::Registry::SetString(platform::kAppPathKey, "Path", testsupport::SampleSet().string());
  testsupport::TempDir dir;
  // The start screens are 800 x 600: "solo" at (400, 240), then "custom
  // games" at (399, 400); Coast.ter is the list's third row (after ".." and
  // a folder). The map runs at 640 x 480, where the quit question, centred
  // in the map view right of the panel, has its Yes button at (344, 261).
  const std::string text =
      "100 click 400 240\n"
      "400 click 399 400\n"
      "700 dblclick 91 176\n"
      "3000 hash\n"
      "3100 close\n"
      "3400 click 344 261\n";
  const auto script = dir / "menus.script";
  ASSERT_TRUE(platform::WriteWholeFile(script, std::vector<uint8_t>(text.begin(), text.end())));
  const auto run =
      testsupport::RunTool("Orlo", {"--headless", "--no-video", "--script", script.string(), "--max-ms", "60000"});
  EXPECT_EQ(run.status, 0) << run.err;
  unsigned frame = 0, hash = 0;
  ASSERT_EQ(std::sscanf(run.out.c_str(), "frame %u hash %x", &frame, &hash), 2) << run.out << run.err;
  EXPECT_GT(frame, 10u) << "the map ran";
}

}  // namespace
