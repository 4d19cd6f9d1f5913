// A trade of another player moves prices and stocks that every open panel
// shows: the world marks all panels, and the game window's next interface
// refresh, run by the game tick each frame, redraws the open ones once and
// clears the mark.
#include <gtest/gtest.h>

#include <memory>

#include "shell/InterfacePanel.h"
#include "shell/panel/BarePanel.h"
#include "tests/shell/GameShellSupport.h"
#include "world/GameMap.h"
#include "world/GameObject.h"

namespace {

using shelltest::ShellHarness;

// The bare panel whose information panel shows `shown` and counts redraws.
struct InfoLog {
  CGameObject* shown = nullptr;
  int redraws = 0;
};

class CInfoPanel final : public CBarePanel {
 public:
  CInfoPanel(CGameWnd* owner, int resolution, InfoLog* log) : CBarePanel(owner, resolution), log_(log) {}
  CGameObject* InfoPanelObject() const override { return log_->shown; }
  void InfoPanelRedraw(bool) override { ++log_->redraws; }

 private:
  InfoLog* log_;
};

class MarketRefreshOnSample : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetInterfacePanelFactory([this](CGameWnd* owner, int resolution, int, int, int) {
      return std::make_unique<CInfoPanel>(owner, resolution, &log);
    });
    ASSERT_TRUE(shelltest::StartOnMap(h));
    ASSERT_TRUE(h.PumpFrames(2));
    w = h.World();
    ASSERT_NE(w, nullptr);
  }
  void TearDown() override { SetInterfacePanelFactory(previous_); }

  InfoLog log;
  ShellHarness h;
  CGameMap* w = nullptr;
  // Shown by the panel only: no world step ever queues it for a refresh.
  CGameObject market;
  InterfacePanelFactory previous_;
};

TEST_F(MarketRefreshOnSample, TheInterfaceRefreshRedrawsTheOpenPanelOnceAndClearsTheMark) {
  const struct Case {
    const char* what;
    bool marked, open;
    int redraws;
  } cases[] = {
      {"marked, a panel open", true, true, 1},
      {"marked, no panel open", true, false, 0},
      {"not marked", false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.shown = c.open ? &market : nullptr;
    w->TakeOpenWindowsRedraw();
    if (c.marked) w->MarkPanelsRefresh();
    log.redraws = 0;
    h.Window()->RefreshInterface();
    EXPECT_EQ(log.redraws, c.redraws);
    EXPECT_FALSE(w->PanelsRefreshWanted());
    EXPECT_EQ(w->TakeOpenWindowsRedraw(), c.marked) << "the property windows are asked too";
    log.redraws = 0;
    h.Window()->RefreshInterface();
    EXPECT_EQ(log.redraws, 0) << "once per mark";
  }
}

TEST_F(MarketRefreshOnSample, TheGameTickTakesTheMarkAtItsNextFrame) {
  log.shown = &market;
  w->MarkPanelsRefresh();
  ASSERT_TRUE(w->PanelsRefreshWanted());
  ASSERT_TRUE(h.PumpFrames(1));
  EXPECT_FALSE(w->PanelsRefreshWanted());
  EXPECT_GE(log.redraws, 1);
}

}  // namespace
