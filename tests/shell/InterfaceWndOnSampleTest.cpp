// The interface panel in a running game on the sample data: made by the
// main window's factory and created on its world, its order buttons reach
// the main window's target mode and its quit question ends the program.
#include <gtest/gtest.h>

#include "screens/InterfaceWnd.h"
#include "shell/GameWnd.h"
#include "tests/shell/InputSupport.h"
#include "world/GameMap.h"

namespace {

using shelltest::ShellHarness;

// The real panel for the main window while the test lives.
struct PanelFactoryScope {
  PanelFactoryScope() : previous(SetInterfacePanelFactory(&MakeInterfaceWnd)) {}
  ~PanelFactoryScope() { SetInterfacePanelFactory(previous); }
  InterfacePanelFactory previous;
};

TEST(InterfaceWndOnSample, OrdersReachTheMainWindowAndTheQuitQuestionEndsTheGame) {
  PanelFactoryScope factory;
  ShellHarness h;
  ASSERT_TRUE(shelltest::StartOnMap(h));
  auto* panel = dynamic_cast<CInterfaceWnd*>(h.Window()->Interface());
  ASSERT_NE(panel, nullptr);
  // The main window created it on its world at map start.
  ASSERT_TRUE(panel->IsCreated());
  ASSERT_TRUE(h.Pump(3));
  EXPECT_NE(panel->GetCursor(), nullptr);
  EXPECT_EQ(panel->ScreenRect().Width(), CInterfaceWnd::kWidth);

  // Move and stop are open to any selection: the move order starts the
  // main window's target mode.
  CObjectList& selection = h.World()->Selection();
  CGameObject* unit = nullptr;
  for (int id = 0; id < 2000 && !unit; ++id)
    if (CGameObject* o = h.World()->GetObjectById(id); o && o->type < 60 && o->clan == h.World()->LocalPlayerClan())
      unit = o;
  ASSERT_NE(unit, nullptr);
  h.World()->SelectObject(unit);
  panel->SetSelection(&selection);
  ASSERT_TRUE(panel->Order(0).IsVisibleFlag());
  panel->OnCommand(CInterfaceWnd::kFirstOrder, 0);
  EXPECT_EQ(h.State()->targetMode, 1);
  EXPECT_EQ(h.State()->orderCode, 1);

  shelltest::QuitAnswer yes(h);
  panel->OnCommand(CInterfaceWnd::kQuitCommand, 0);
  EXPECT_TRUE(yes.asked);
  EXPECT_TRUE(yes.pausedWhileAsked);
  ASSERT_TRUE(h.PumpUntil([&] { return h.Quit(); }, 20));
  EXPECT_EQ(h.ExitCode(), 0);
}

// The cast-again key with no spell chosen yet gives no order (its command
// would otherwise fall on the last order button's number).
TEST(InterfaceWndOnSample, CastAgainWithoutAChosenSpellDoesNothing) {
  PanelFactoryScope factory;
  ShellHarness h;
  ASSERT_TRUE(shelltest::StartOnMap(h));
  auto* panel = dynamic_cast<CInterfaceWnd*>(h.Window()->Interface());
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->IsCreated());
  ASSERT_EQ(panel->CurrentSpellIndex(), -1);
  for (int id = 0; id < 2000; ++id)
    if (CGameObject* o = h.World()->GetObjectById(id); o && o->type < 60 && o->clan == h.World()->LocalPlayerClan()) {
      h.World()->SelectObject(o);
      break;
    }
  ASSERT_NE(h.World()->Selection().head, nullptr);
  EXPECT_TRUE(h.Window()->OnCommand(40058));
  EXPECT_EQ(h.State()->targetMode, 0);
  EXPECT_EQ(h.State()->orderCode, 0);
}

}  // namespace
