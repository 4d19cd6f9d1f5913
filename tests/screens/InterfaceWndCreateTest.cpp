// The panel's creation: the chat button by game kind, the missing GUI-script
// references, the blazon, the map name, the owned windows, the control list
// and painting from the saved background.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "screens/MiniMapWnd.h"
#include "tests/screens/PanelFixture.h"
#include "world/GameMap.h"

namespace {

using namespace paneltest;

TEST(InterfaceWndCreate, TheChatButtonServesOnlyNetworkGames) {
  for (const bool network : {false, true}) {
    PanelFixture f;
    CInterfaceWnd& panel = f.MakePanel(network);
    SCOPED_TRACE(network ? "network" : "single player");
    // Button 1 is the chat button; button 3 below stands in for the others, which do not depend on
    // the kind of game.
    screens::CCaptionWidget& chat = panel.CommandButton(1);
    EXPECT_EQ(chat.IsVisibleFlag(), network);
    EXPECT_EQ(chat.IsEnabled(), network);
    EXPECT_EQ(chat.GetTooltipText(), network ? "Commande 1" : "");
    EXPECT_EQ(panel.HasChatBar(), network);
    // The other command buttons are there either way and write no number.
    EXPECT_TRUE(panel.CommandButton(3).IsVisibleFlag());
    EXPECT_EQ(panel.CommandButton(3).GetBlink(), 0);
    if (network) {
      // A count given to the chat button only redraws it.
      chat.StartBlinkTimer();
      chat.SetNumber(4, 1, 1);
      // Two whole periods pass on the fixture's clock, so the blink timer has had its chance to
      // write the number before the rectangle is checked.
      f.screen.clock().Advance(2 * screens::CCaptionWidget::kPeriodMs);
      f.screen.Pump();
      EXPECT_TRUE(chat.NumberRect().IsEmpty());
    }
    // The call counts are shared by the whole test program, so calls from creation or from the
    // previous round must be cleared before counting.
    ResetPanelWindowCalls();
    panel.ToggleChatBar();
    panel.ShowChatBar();
    EXPECT_EQ(panel.IsChatBarShown(), network);
    // The toggle and the show together make two Show calls, so ShowChatBar acts even right after
    // the toggle. Without a chat bar both calls do nothing.
    EXPECT_EQ(PanelWindowCalls("ChatBar::Show"), network ? 2 : 0);
    EXPECT_EQ(PanelWindowCalls("ChatBar::Focus"), network ? 2 : 0);
    // The map area is the same in both rounds: an open chat bar takes no room from it.
    EXPECT_EQ(panel.MapAreaLeft(), 160);
    EXPECT_EQ(panel.MapAreaExtraWidth(), 0);
  }
}

TEST(InterfaceWndCreate, MissingReferencesAreReportedAndCreationGoesOn) {
  for (const bool withReferences : {false, true}) {
    PanelFixture f(withReferences);
    std::vector<std::string> boxes;
    // Collects the texts and answers Ok at once, so creation goes on without waiting for a user.
    platform::MessageBoxBackend previous = platform::SetMessageBoxBackend([&](const platform::MessageBoxRequest& r) {
      boxes.push_back(r.text);
      return platform::MbResult::Ok;
    });
    CInterfaceWnd& panel = f.MakePanel();
    // The backend writes into this round's boxes vector, so it is taken out as soon as creation is
    // over.
    platform::SetMessageBoxBackend(previous);
    SCOPED_TRACE(withReferences ? "with references" : "without references");
    if (withReferences) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_NE(panel.HelpDocument(), nullptr);
      EXPECT_EQ(panel.DiplomacyHelp(), "AideDiplo");
      EXPECT_EQ(panel.ChatHelp(), "7");
    } else {
      // The order counts as well as the text: creation asks for reference 3 first, then 0, then 1,
      // and each missing one gives its own box.
      EXPECT_EQ(boxes, (std::vector<std::string>{"Interf.cfg: ref #3 does not exist...",
                                                 "Interf.cfg: ref #0 does not exist...",
                                                 "Interf.cfg: ref #1 does not exist..."}));
      EXPECT_EQ(panel.HelpDocument(), nullptr);
      EXPECT_TRUE(panel.DiplomacyHelp().empty());
    }
    // The rest of the panel is made either way.
    EXPECT_TRUE(panel.OrdersMode());
    EXPECT_TRUE(panel.CommandButton(0).IsVisibleFlag());
    EXPECT_EQ(panel.Order(5).GetTooltipText(), "Ordre 5");
  }
}

TEST(InterfaceWndCreate, TheBlazonFollowsTheLocalClanUpToForty) {
  struct Case {
    int colour;
    const char* name;
  };
  // The colour is written with two digits, 5 giving Blaz05S. The cases sit on both sides of the
  // limit: 39 still has its own blazon, while 40 and the far larger 200 fall back to Blaz00S.
  for (const Case c : {Case{5, "Blaz05S"}, Case{39, "Blaz39S"}, Case{40, "Blaz00S"}, Case{200, "Blaz00S"}}) {
    PanelFixture f;
    f.Place(kWorker);
    // The next line writes through this pointer, so the test stops here if the clan does not
    // exist.
    ASSERT_NE(f.world->GetClan(0), nullptr);
    // Set before MakePanel, so that creation already finds the colour.
    f.world->GetClan(0)->byte2 = uint8_t(c.colour);
    EXPECT_EQ(f.MakePanel().BlazonName(), c.name) << c.colour;
  }
}

TEST(InterfaceWndCreate, TheMapNameIsTheBareFileName) {
  PanelFixture f;
  CInterfaceWnd& panel = f.MakePanel();
  EXPECT_EQ(panel.MapName(), "Sans nom");  // until the main window names it
  // The name starts after the last separator of either kind and ends before the last dot of the
  // file name. The dot in sous.dossier therefore cuts nothing, and Deux.points.ter loses just
  // .ter, in capitals or not.
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\Jeux\\Custom\\Vallee.TER", "Vallee"},
      {"Custom/sous.dossier/Ile", "Ile"},
      {"Plaine", "Plaine"},
      {"Deux.points.ter", "Deux.points"},
  };
  for (const auto& [path, name] : cases) {
    panel.SetMapName(path);
    EXPECT_EQ(panel.MapName(), name) << path;
  }
}

TEST(InterfaceWndCreate, OwnedWindowsToggleAndHideOnlyWhatIsShown) {
  PanelFixture f;
  CInterfaceWnd& panel = f.MakePanel();
  ResetPanelWindowCalls();
  // Nothing is shown yet, so HidePopups must leave the windows alone rather than hide them again.
  panel.HidePopups();
  EXPECT_TRUE(PanelWindowCallSequence().empty());
  panel.OnCommand(CInterfaceWnd::kClanButton, 0);
  panel.OnCommand(CInterfaceWnd::kDiplomacyButton, 0);
  panel.OnCommand(CInterfaceWnd::kDiplomacyButton, 0);
  EXPECT_EQ(panel.IsShownFlag(CInterfaceWnd::kClanInfoSlot), 1);
  // Two clicks on the diplomacy button open and close it again, while the single click on the clan
  // button leaves its window open.
  EXPECT_EQ(panel.IsShownFlag(CInterfaceWnd::kDiplomacySlot), 0);
  // An alliance request shows the diplomacy window and marks the player.
  panel.ShowDiplomacy(3);
  EXPECT_EQ(panel.IsShownFlag(CInterfaceWnd::kDiplomacySlot), 1);
  EXPECT_EQ(PanelWindowCalls("Diplomacy::MarkAsking"), 1);
  ResetPanelWindowCalls();
  panel.HidePopups();
  // Hiding also goes through Show, so the same names are recorded as for opening; clan info comes
  // first. The reset above keeps the opening calls out of this sequence.
  EXPECT_EQ(PanelWindowCallSequence(), (std::vector<std::string>{"ClanInfo::Show", "Diplomacy::Show"}));
  EXPECT_EQ(panel.IsShownFlag(CInterfaceWnd::kClanInfoSlot), 0);
  EXPECT_EQ(panel.IsShownFlag(CInterfaceWnd::kDiplomacySlot), 0);
  panel.ToggleMessagesWnd();  // nothing makes it
  EXPECT_EQ(panel.IsShownFlag(CInterfaceWnd::kMessagesSlot), 0);
}

TEST(InterfaceWndCreate, RemovingControlsUnlinksThem) {
  PanelFixture f;
  CInterfaceWnd& panel = f.MakePanel();
  // A copy, not a reference: the panel's list shrinks below while this one keeps the original
  // entries to compare with.
  const std::vector<ui::CSkinCtrl*> before = panel.Controls();
  // Two entries are the least that lets before[before.size() - 2] be read below.
  ASSERT_GE(before.size(), 2u);
  // The last entry goes: the list ends at the one before.
  panel.RemoveControl(before.back());
  EXPECT_EQ(panel.Controls().size(), before.size() - 1);
  EXPECT_EQ(panel.Controls().back(), before[before.size() - 2]);
  // A control that is not listed changes nothing.
  panel.RemoveControl(before.back());
  EXPECT_EQ(panel.Controls().size(), before.size() - 1);
  // The tabs' group loses its last member and the list the tab.
  ui::RadioGroup* tabs = const_cast<ui::RadioGroup*>(&panel.Groups().front());
  ASSERT_EQ(tabs->members.size(), 4u);
  panel.RemoveFromGroup(tabs, &panel.Tab(3));
  EXPECT_EQ(tabs->members.size(), 3u);
  EXPECT_EQ(tabs->members.back(), &panel.Tab(2));
  EXPECT_EQ(std::count(panel.Controls().begin(), panel.Controls().end(), &panel.Tab(3)), 0);
  // Two fewer than at the start: one went through RemoveControl and one through RemoveFromGroup,
  // and the attempt on the unlisted control did not count.
  EXPECT_EQ(panel.Controls().size(), before.size() - 2);
}

TEST(InterfaceWndCreate, PaintingRestoresTheBackgroundAndDrawsTheControlsThatMeetIt) {
  PanelFixture f;
  CInterfaceWnd& panel = f.MakePanel();
  ui::SkinBackBuffer& s = panel.Surface();
  // Around the game menu button (shown) and the first tab (hidden).
  const platform::Rect button = panel.CommandButton(0).GetRectInParent();
  const platform::Rect tab = panel.Tab(0).GetRectInParent();
  // A union is one box around its parts, so the area also takes in what lies between button and
  // tab. The small square stretches it to the panel's left edge.
  const platform::Rect area = button.Union(tab).Union(platform::Rect::FromSize(0, button.top, 4, 4));
  panel.PaintRect(area);
  std::vector<uint16_t> drawn;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) drawn.push_back(f.Pixel(x, y));
  const uint16_t inButton = f.Pixel(button.left + 1, button.top + 1);
  // The shown button must differ from the saved background at its corner, whereas the hidden tab
  // must leave the background as it is.
  EXPECT_NE(inButton, s.BackgroundView().Row(button.top + 1)[button.left + 1]);
  EXPECT_EQ(f.Pixel(tab.left + 5, tab.top + 5), s.BackgroundView().Row(tab.top + 5)[tab.left + 5]);
  // Scribbled over, then repainted: the same picture again.
  s.SetClipRect(0, 0, CInterfaceWnd::kWidth, 480);
  // Spoils the picture first; otherwise a repaint that did nothing would pass the comparison
  // below.
  s.FillRect(area, 0x0000FF, 0, 0);
  EXPECT_NE(f.Pixel(button.left + 1, button.top + 1), inButton);
  panel.PaintRect(area);
  size_t i = 0;
  // Gathers the result in one flag, so a difference gives one failure and not one for each pixel.
  // After a mismatch i stops advancing, which does no harm because the flag stays false.
  bool same = true;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) same = same && f.Pixel(x, y) == drawn[i++];
  EXPECT_TRUE(same);
}

}  // namespace

// This test stands outside the unnamed namespace, yet finds PanelFixture: the using directive in
// there takes effect in the enclosing scope too.
TEST(InterfaceWndCreate, TheMinimapSitsInItsFrameAndFollowsTheSliders) {
  PanelFixture f;
  // Declared before the panel, so it is destroyed after the panel that holds its address.
  CPanelMiniMapWnd minimap(&f.parent, f.world.get());
  minimap.FreeImage();
  minimap.SetSizes(f.world.get());
  CInterfaceWnd panel(0, 1024, 1024, 0);
  panel.SetMinimap(&minimap);
  // Made by hand and not by MakePanel, so the minimap is handed over before Create, which then
  // creates its window as a child of the panel.
  ASSERT_TRUE(panel.Create(f.world.get(), &f.parent, nullptr));
  EXPECT_TRUE(minimap.IsCreated());
  EXPECT_EQ(minimap.Parent(), &panel);
  EXPECT_EQ(minimap.Id(), CInterfaceWnd::kMinimapId);
  EXPECT_EQ(panel.MinimapRect(), (platform::Rect{9, 9, 137, 137}));
  EXPECT_TRUE(panel.MinimapContains({9, 9}));
  // The right edge is outside: the frame is 137 - 9 = 128 pixels wide and covers columns 9 to 136,
  // whereas the top left corner at 9, 9 belongs to it.
  EXPECT_FALSE(panel.MinimapContains({137, 60}));
  EXPECT_FALSE(panel.ForwardToMinimap(0, 0, {200, 200}));
  // A slider's report moves the minimap's view.
  ui::SendScroll(&panel, true, CInterfaceWnd::kVerticalBarId, ui::sb::kThumbPosition, 5);
  // The vertical bar sets the row and the horizontal one the column; the different positions 5 and
  // 3 would show them being swapped.
  ui::SendScroll(&panel, false, CInterfaceWnd::kHorizontalBarId, ui::sb::kThumbPosition, 3);
  EXPECT_EQ(minimap.ViewRow(), 5);
  EXPECT_EQ(minimap.ViewColumn(), 3);
  // Taken down by hand while the minimap and the parent window still exist.
  panel.Destroy();
}

TEST(InterfaceWndCreate, TooltipsAnswerWithTheControlsText) {
  PanelFixture f;
  CInterfaceWnd& panel = f.MakePanel();
  ASSERT_NE(panel.TooltipTextFor(&panel.Order(5)), nullptr);
  EXPECT_EQ(*panel.TooltipTextFor(&panel.Order(5)), "Ordre 5");
  EXPECT_EQ(*panel.TooltipTextFor(&panel.Tab(2)), "Page 2");
  EXPECT_EQ(*panel.TooltipTextFor(&panel.NextButton()), "Suivants");
  // No tooltip for the chat button of a single-player game.
  EXPECT_EQ(*panel.TooltipTextFor(&panel.CommandButton(1)), "");
  // Null means the window is not one of the panel's controls; a control without a tooltip gives a
  // pointer to an empty text instead.
  EXPECT_EQ(panel.TooltipTextFor(&f.parent), nullptr);
}
