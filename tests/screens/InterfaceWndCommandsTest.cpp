// The panel's button handlers: what the main window receives for tabs,
// orders, building and spell buttons and abort; the blocked panel; the game
// menu through the menus seam; the quit question.
#include <gtest/gtest.h>

#include <vector>

#include "screens/InGameMenusSeam.h"
#include "tests/screens/PanelFixture.h"
#include "ui/SkinMessageBox.h"

namespace {

using namespace paneltest;

// Button ids run on from kFirstOrder, and j is the same index that panel.Order(j) and bit j of
// OrderBits() use.
constexpr int kOrderButton(int j) { return CInterfaceWnd::kFirstOrder + j; }

// Keeps the codes in the order they came and drops the arguments, so one comparison checks both
// which requests arrived and their sequence.
std::vector<int> Codes(const RecordingParent& p) {
  std::vector<int> codes;
  for (const RecordingParent::Request& r : p.requests) codes.push_back(r.code);
  return codes;
}

TEST(InterfaceWndCommands, TabsOrdersAndBuildingsReachTheMainWindow) {
  PanelFixture f;
  CGameObject* worker = f.Place(kWorker);
  CInterfaceWnd& panel = f.MakePanel();
  f.Select({worker});
  f.parent.Clear();
  // A tab: its page, told to the main window.
  panel.OnCommand(CInterfaceWnd::kFirstTab + 2, 0);
  // Stops the test here if nothing came, because the next two lines index the first request.
  ASSERT_EQ(f.parent.requests.size(), 1u);
  EXPECT_EQ(f.parent.requests[0].code, 5);
  EXPECT_EQ(f.parent.requests[0].argument, 2);
  EXPECT_EQ(panel.CurrentPage(), 2);
  // Orders: 2990 + the order code; the previous order button is released.
  panel.OnCommand(kOrderButton(0), 0);
  panel.OnCommand(kOrderButton(1), 0);
  // The order code is one more than the button's index: button 0 sends 2990 + 1 = 2991, button 1
  // sends 2992.
  EXPECT_EQ(f.parent.commands, (std::vector<int>{2991, 2992}));
  EXPECT_FALSE(panel.Order(0).GetCheck());
  EXPECT_TRUE(panel.Order(1).GetCheck());
  EXPECT_EQ(panel.PressedButton(), 1);
  // Build: the page opens; a building button sends 593 + its type offset
  // and releases the one pressed before.
  f.parent.Clear();
  panel.OnCommand(kOrderButton(CInterfaceWnd::kBuildOrder), 0);
  // The build order opens its page inside the panel; unlike orders 0 and 1 it sends the main
  // window no command.
  EXPECT_TRUE(f.parent.commands.empty());
  panel.OnCommand(CInterfaceWnd::kFirstBuilding + 2, 0);
  panel.OnCommand(CInterfaceWnd::kFirstBuilding + 5, 0);
  // The page stays usable after the first choice, so both buttons answer: 593 + 2 = 595, then 593
  // + 5 = 598.
  EXPECT_EQ(f.parent.commands, (std::vector<int>{595, 598}));
  EXPECT_FALSE(panel.BuildingButton(2).GetCheck());
  EXPECT_TRUE(panel.BuildingButton(5).GetCheck());
  EXPECT_TRUE(panel.PlacementPending());
  // Abort with a placement pending: 4126, and the orders come back.
  panel.AbortCommand();
  // Looks at the last command, since 595 and 598 are still in the list before it.
  EXPECT_EQ(f.parent.commands.back(), 4126);
  EXPECT_FALSE(panel.PlacementPending());
  EXPECT_FALSE(panel.BuildingPageOpen());
  EXPECT_TRUE(panel.OrdersMode());
  EXPECT_TRUE(panel.InfoPanel().IsVisibleFlag());
  // Abort with nothing open does nothing.
  f.parent.Clear();
  panel.OnCommand(CInterfaceWnd::kAbort, 0);
  EXPECT_TRUE(f.parent.commands.empty());
}

TEST(InterfaceWndCommands, ASpellButtonPutsItsIconOnTheCastButton) {
  PanelFixture f;
  CGameObject* worker = f.Place(kWorker);
  CInterfaceWnd& panel = f.MakePanel();
  f.Select({worker});
  // With the spells flagged as available, the first page holds spell 4 on button 4, which the
  // index and the command below rely on.
  for (int i = 0; i < kSpellCount; ++i) panel.SetSlotFlag(i, 1);
  // Casting before a spell is chosen does nothing.
  f.parent.Clear();
  panel.OnCommand(kOrderButton(CInterfaceWnd::kCastOrder), 0);
  EXPECT_TRUE(f.parent.commands.empty());

  panel.OnCommand(kOrderButton(CInterfaceWnd::kSpellPageOrder), 0);
  ASSERT_TRUE(panel.SpellPageOpen());
  EXPECT_EQ(panel.AbortButton().GetTooltipText(), "Annuler le sort");
  panel.OnCommand(CInterfaceWnd::kFirstSpell + 4, 0);
  EXPECT_EQ(panel.CurrentSpellIndex(), 4);
  // Choosing a spell closes the page by itself; no abort is needed to get the orders back.
  EXPECT_FALSE(panel.SpellPageOpen());
  ui::CSkinRadioButton2& cast = panel.Order(CInterfaceWnd::kCastOrder);
  EXPECT_TRUE(cast.IsVisibleFlag());
  EXPECT_TRUE((panel.OrderBits() >> CInterfaceWnd::kCastOrder) & 1);
  // The icon shows only in the picture, so the pixel at the button's centre is compared with the
  // cast icon's colour.
  const platform::Rect r = cast.GetRectInParent();
  EXPECT_EQ(f.Pixel(r.left + r.Width() / 2, r.top + r.Height() / 2), f.Colour(kCastIconColour));
  // The cast button casts the chosen spell.
  panel.OnCommand(kOrderButton(CInterfaceWnd::kCastOrder), 0);
  // The single entry, 3095, also proves that opening the spell page and choosing the spell sent no
  // command of their own.
  EXPECT_EQ(f.parent.commands, (std::vector<int>{3091 + 4}));
}

// Menus that answer as told and keep their calls.
struct FakeMenus : IInGameMenus {
  // The other data members are declared before previous, so they are already constructed when
  // SetInGameMenus makes this object reachable.
  FakeMenus() : previous(SetInGameMenus(this)) {}
  // Puts the earlier menus back, so the seam keeps no pointer to a local object that is gone.
  ~FakeMenus() override { SetInGameMenus(previous); }
  int answer = 0;
  std::vector<int> types, singles;
  IInGameMenus* previous;
  int RunDialog(CInterfaceWnd&, int type, int single) override {
    types.push_back(type);
    singles.push_back(single);
    return answer;
  }
};

TEST(InterfaceWndCommands, TheGameMenuButtonRunsTheMenusAndEndsTheLevelOnYes) {
  PanelFixture f;
  CInterfaceWnd& panel = f.MakePanel();
  FakeMenus menus;
  panel.OnCommand(CInterfaceWnd::kMenuButton, 0);
  EXPECT_EQ(menus.types, (std::vector<int>{16}));
  EXPECT_EQ(menus.singles, (std::vector<int>{0}));
  // Pumps before checking, so a request that was posted rather than sent directly would be seen
  // too.
  f.screen.Pump();
  EXPECT_TRUE(f.parent.requests.empty());

  menus.answer = 1;
  panel.OnMenuButton();
  f.screen.Pump();
  EXPECT_EQ(menus.types, (std::vector<int>{16, 16}));
  // One entry after two runs: the run answered with 0 added nothing, and the run answered with 1
  // added request 10.
  EXPECT_EQ(Codes(f.parent), (std::vector<int>{10}));
}

TEST(InterfaceWndCommands, ABlockedPanelIgnoresItsButtons) {
  PanelFixture f;
  CGameObject* worker = f.Place(kWorker);
  CInterfaceWnd& panel = f.MakePanel();
  f.Select({worker});
  // This blocks more than the menus: the tab, order, building and spell buttons tried below are
  // ignored as well.
  panel.SetNoMoreMenus();
  FakeMenus menus;
  f.parent.Clear();
  for (int id : {CInterfaceWnd::kMenuButton, CInterfaceWnd::kFirstTab + 1, kOrderButton(0),
                 kOrderButton(CInterfaceWnd::kBuildOrder), CInterfaceWnd::kFirstBuilding, CInterfaceWnd::kFirstSpell})
    panel.OnCommand(id, 0);
  f.screen.Pump();
  EXPECT_TRUE(menus.types.empty());
  EXPECT_TRUE(f.parent.requests.empty());
  EXPECT_TRUE(f.parent.commands.empty());
  EXPECT_FALSE(panel.BuildingPageOpen());
  EXPECT_EQ(panel.CurrentPage(), 0);
}

TEST(InterfaceWndCommands, TheQuitQuestionPausesInSinglePlayerAndYesQuits) {
  struct Case {
    bool network;
    int button;
    // Requests 3 and 4 come in single player whatever the answer and not in a network game; 18
    // follows only on yes.
    std::vector<int> requests;
  };
  const Case cases[] = {
      {false, ui::CSkinMessageBox::kYesId, {3, 4, 18}},
      {false, ui::CSkinMessageBox::kNoId, {3, 4}},
      {true, ui::CSkinMessageBox::kYesId, {18}},
  };
  for (const Case& c : cases) {
    PanelFixture f;
    CInterfaceWnd& panel = f.MakePanel(c.network);
    bool asked = false;
    // The question has to be answered while OnCommand is still running, so the click comes from
    // the idle handler, installed beforehand.
    f.screen.system().SetIdleHandler([&] {
      for (platform::Window* top : f.screen.system().TopLevels()) {
        platform::Window* b = top == &f.parent ? nullptr : top->FindChild(c.button);
        // A box that is not yet visible is left for a later idle turn, and once the answer is
        // given nothing more is clicked.
        if (!b || !b->IsVisible() || asked) continue;
        // Set before the click, so that a click which brings the handler round again cannot press
        // the button twice.
        asked = true;
        f.Click(*b);
        // Leaves the loop at once, because the click can close the box and so change the list of
        // windows being walked.
        return;
      }
    });
    panel.OnCommand(CInterfaceWnd::kQuitCommand, 0);
    // The handler holds references to this round's locals and must be gone before they are.
    f.screen.system().SetIdleHandler(nullptr);
    f.screen.Pump();
    EXPECT_TRUE(asked);
    EXPECT_EQ(Codes(f.parent), c.requests) << "network " << c.network << " button " << c.button;
  }
}

}  // namespace
