#pragma once
// Fixtures of the start screens' tests: a headless 800 x 600 screen, the
// start screens' skins at their sizes (made by our writer and served from
// memory), the texts they show, a shell that names the map icons, map
// files written by hand, and a modal run driven step by step.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "screens/ScreenSeams.h"
#include "tests/platform/HeadlessScreen.h"
#include "tests/ui/SkinFixtures.h"
#include "ui/MenuDialog.h"

namespace screentest {

// The icons of plain and campaign map rows: boxes of these sizes.
constexpr int kPlainIconSize = 14;
constexpr int kCampaignIconSize = 16;

class FakeScreenShell : public screens::IScreenShell {
 public:
  FakeScreenShell() : previous_(screens::SetScreenShell(this)) {}
  ~FakeScreenShell() override { screens::SetScreenShell(previous_); }
  std::string MapIconName(bool campaignStart) const override { return campaignStart ? "IcoCamp" : "IcoCarte"; }

 private:
  screens::IScreenShell* previous_;
};

// A map file of w x h with one object per owner and the campaign-start mark.
std::vector<uint8_t> MapBytes(int w, int h, const std::vector<uint8_t>& owners, uint16_t mark);

// The start screens' texts (French, with '|' as a line break).
std::vector<std::pair<int, std::string>> StartStrings();

// Runs `dialog` modally; every second idle pass runs the next step, then
// the clock moves on a second. A dialog still open after the last step ends
// with 99.
int RunModalSteps(testsupport::HeadlessScreen& screen, ui::CMenuDialog& dialog,
                  std::vector<std::function<void()>> steps);

class StartScreenFixture {
 public:
  StartScreenFixture();
  ~StartScreenFixture();

  // Runs `dialog` modally; every second idle pass runs the next step, then
  // pumps. A dialog still open after the last step ends with 99.
  int RunModal(ui::CMenuDialog& dialog, std::vector<std::function<void()>> steps);
  void Click(platform::Point screenPoint);
  void ClickCentre(const platform::Window& w);
  void DoubleClick(platform::Point screenPoint);
  // The message box open above the screens, or null.
  ui::CMenuDialog* OpenMessageBox();

  testsupport::HeadlessScreen screen;
  skintest::MemoryArchive archive;
  skintest::ScopedStrings strings;
  FakeScreenShell shell;
};

}  // namespace screentest
