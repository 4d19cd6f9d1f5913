// The panel's pages: tabs and orders by selection, the building and spell
// pages with previous and next, the keyboard shortcuts and the spell flags.
#include <gtest/gtest.h>

#include <vector>

#include "tests/screens/PanelFixture.h"

namespace {

using namespace paneltest;

constexpr int kOrderButton(int j) { return CInterfaceWnd::kFirstOrder + j; }

TEST(InterfaceWndPages, TabsAndOrdersFollowTheSelection) {
  struct Case {
    const char* name;
    std::vector<int> types;
    // Bit i stands for tab i, so 0x7 means tabs 0, 1 and 2.
    int pages;
    // Order indices that must be set or clear; an order in neither list is not checked against the
    // case, just for being shown as its bit says.
    std::vector<int> on, off;
  };
  // Order 3 needs a selection that agrees: worker and mason have it alone but lose it together.
  // Pages add up instead: an archer alone gives 0x5, and a fighter beside him makes it 0x7.
  const Case cases[] = {
      {"nothing", {}, 0, {}, {0, 1, 3, 16, 17}},
      {"boats only", {kBoat}, 0, {0, 1}, {3}},
      {"a worker", {kWorker}, 0x1, {0, 1, 3}, {16, 17}},
      {"a fighter and an archer", {kFighter, kArcher}, 0x7, {0, 1}, {3}},
      {"workers of different buildings", {kWorker, kMason}, 0x1, {0, 1}, {3}},
      {"the mason alone", {kMason}, 0x1, {0, 1, 3}, {}},
  };
  for (const Case& c : cases) {
    PanelFixture f;
    std::vector<CGameObject*> objects;
    for (int type : c.types) objects.push_back(f.Place(type));
    CInterfaceWnd& panel = f.MakePanel();
    f.Select(objects);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(panel.PageBits(), c.pages);
    for (int j : c.on) EXPECT_TRUE((panel.OrderBits() >> j) & 1) << "order " << j;
    for (int j : c.off) EXPECT_FALSE((panel.OrderBits() >> j) & 1) << "order " << j;
    // What is shown is what is available.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(panel.Tab(i).IsVisibleFlag(), bool((c.pages >> i) & 1)) << "tab " << i;
    for (int j = 0; j < CInterfaceWnd::kOrderCount; ++j)
      EXPECT_EQ(panel.Order(j).IsVisibleFlag(), bool((panel.OrderBits() >> j) & 1)) << "order " << j;
    EXPECT_TRUE(panel.OrdersMode());
  }
}

TEST(InterfaceWndPages, PagesHighlightTheirOwnOrdersWithoutHidingOthers) {
  PanelFixture f;
  CGameObject* fighter = f.Place(kFighter);
  CInterfaceWnd& panel = f.MakePanel();
  f.Select({fighter});
  panel.SetPage(1);
  EXPECT_EQ(panel.CurrentPage(), 1);
  // SetPage moves the check mark itself, so the tabs agree with the page even though no tab was
  // clicked.
  EXPECT_TRUE(panel.Tab(1).GetCheck());
  EXPECT_FALSE(panel.Tab(0).GetCheck());
  EXPECT_TRUE(panel.Order(0).IsAlternate());   // every page
  EXPECT_TRUE(panel.Order(9).IsAlternate());   // attack: pages 1 and 2
  EXPECT_FALSE(panel.Order(2).IsAlternate());  // page 0 only
  EXPECT_TRUE(panel.Order(1).IsVisibleFlag());
}

TEST(InterfaceWndPages, NextPageSkipsTheTabsThatAreNotShown) {
  PanelFixture f;
  CGameObject* fighter = f.Place(kFighter);
  CGameObject* archer = f.Place(kArcher);
  CInterfaceWnd& panel = f.MakePanel();
  f.Select({archer});
  ASSERT_EQ(panel.PageBits(), 0x5);  // pages 0 and 2
  panel.NextPage(0);
  // NextPage looks at the tab right after the current one. When that is not shown it does not go
  // on to tab 2, although the archer has it; the page stays 0.
  EXPECT_EQ(panel.CurrentPage(), 0) << "tab 1 is not shown";
  f.Select({fighter, archer});
  // Starting from page 0, the round goes back to 1 and not to 0, so page 0 does not come up again.
  const int expected[] = {1, 2, 1, 2};  // tab 3 is not shown: from 2 back to 1
  for (int page : expected) {
    panel.NextPage(0);
    EXPECT_EQ(panel.CurrentPage(), page);
  }
}

// Opens the building page for one selected object of `type`.
CInterfaceWnd& OpenBuildings(PanelFixture& f, int type) {
  // The panel comes from the fixture, so the caller must keep f alive for as long as it uses the
  // returned reference.
  CGameObject* o = f.Place(type);
  CInterfaceWnd& panel = f.MakePanel();
  f.Select({o});
  panel.OnCommand(kOrderButton(CInterfaceWnd::kBuildOrder), 0);
  return panel;
}

int ShownSlots(CInterfaceWnd& panel) {
  int n = 0;
  // The flag adds 1 for a visible slot and 0 for a hidden one.
  for (int k = 0; k < CInterfaceWnd::kSlotCount; ++k) n += panel.BuildingButton(k).IsVisibleFlag();
  return n;
}

TEST(InterfaceWndPages, EighteenBuildingsFitOneNineteenGoOnWithNext) {
  {
    // Stands in its own block, so this fixture is gone before the worker's is made.
    PanelFixture f;
    CInterfaceWnd& panel = OpenBuildings(f, kApprentice);
    ASSERT_TRUE(panel.BuildingPageOpen());
    EXPECT_EQ(ShownSlots(panel), 18);
    EXPECT_FALSE(panel.NextButton().IsVisibleFlag());
    EXPECT_FALSE(panel.PreviousButton().IsVisibleFlag());
    EXPECT_TRUE(panel.AbortButton().IsVisibleFlag());
    // Slots are filled without gaps. Offset 0 is building 106; with 107 left out, slot 1 goes
    // straight to offset 2, building 108.
    EXPECT_EQ(panel.SlotValue(1), 2);  // 107 is not the apprentice's
  }
  PanelFixture f;
  CInterfaceWnd& panel = OpenBuildings(f, kWorker);
  EXPECT_FALSE(panel.OrdersMode());
  EXPECT_FALSE(panel.InfoPanel().IsVisibleFlag());
  EXPECT_EQ(ShownSlots(panel), 18);
  EXPECT_TRUE(panel.NextButton().IsVisibleFlag());
  // The building's name, with its raw material and work when it needs one.
  EXPECT_EQ(panel.BuildingButton(0).GetTooltipText(), "Bat106 (Bois: 12)");
  // The text is in a one-byte encoding, where E8 is the accented letter. The escape ends by
  // itself, since the r after it is no hex digit.
  EXPECT_EQ(panel.BuildingButton(1).GetTooltipText(), "Bat107 (Mati\xE8re inconnue: 12)");
  EXPECT_EQ(panel.BuildingButton(2).GetTooltipText(), "Bat108");
  panel.OnCommand(CInterfaceWnd::kNext, 0);
  EXPECT_EQ(ShownSlots(panel), 1);
  // Slots are counted afresh on the second page: slot 0 now holds offset 18, the nineteenth
  // building.
  EXPECT_EQ(panel.SlotValue(0), 18);
  EXPECT_FALSE(panel.NextButton().IsVisibleFlag());
  EXPECT_TRUE(panel.PreviousButton().IsVisibleFlag());
  panel.OnCommand(CInterfaceWnd::kPrevious, 0);
  EXPECT_EQ(ShownSlots(panel), 18);
  EXPECT_EQ(panel.SlotValue(0), 0);
  EXPECT_EQ(panel.SlotValue(17), 17);
  EXPECT_TRUE(panel.NextButton().IsVisibleFlag());
  EXPECT_FALSE(panel.PreviousButton().IsVisibleFlag());
}

TEST(InterfaceWndPages, ShortcutsPressSpellButtonsOnlyOnTheSpellPage) {
  PanelFixture f;
  CInterfaceWnd& panel = OpenBuildings(f, kWorker);
  // On the building page a shortcut does nothing.
  f.parent.Clear();
  panel.PressActionKey(2);
  EXPECT_TRUE(panel.BuildingPageOpen());
  EXPECT_TRUE(f.parent.commands.empty());
  // Leaves the building page, so the rounds below start from the orders.
  panel.OnCommand(CInterfaceWnd::kAbort, 0);

  for (int i = 0; i < kSpellCount; ++i) panel.SetSlotFlag(i, 1);
  // The expected button for action keys 0 to 18, with -1 for a key that presses none. Values from
  // 18 up come round again: key 6 has 19, and 19 % 18 = 1 is the spell expected.
  const int table[19] = {16, 12, 1, 3, 5, 11, 19, 2, 21, 4, 23, 15, 22, 13, -1, 20, 17, -1, 6};
  for (int n = 0; n < 19; ++n) {
    SCOPED_TRACE(n);
    // Reopens the page in each round, because choosing a spell closes it.
    panel.OnCommand(kOrderButton(CInterfaceWnd::kSpellPageOrder), 0);
    ASSERT_TRUE(panel.SpellPageOpen());
    // Kept to show that a key without a button changes nothing: at key 14 the spell is still 13,
    // chosen by key 13 the round before.
    const int before = panel.CurrentSpellIndex();
    panel.PressActionKey(n);
    if (table[n] < 0) {
      EXPECT_TRUE(panel.SpellPageOpen());
      EXPECT_EQ(panel.CurrentSpellIndex(), before);
      // No spell was chosen, so the page is still open and must be closed before the next round
      // opens it.
      panel.OnCommand(CInterfaceWnd::kAbort, 0);
      continue;
    }
    // The first page holds spells 0-17 on buttons 0-17.
    EXPECT_EQ(panel.CurrentSpellIndex(), table[n] % 18);
    EXPECT_FALSE(panel.SpellPageOpen());
    EXPECT_TRUE(panel.OrdersMode());
  }
}

TEST(InterfaceWndPages, APageKeyWithASubPageOpenClosesItOnlyWhenForced) {
  PanelFixture f;
  CInterfaceWnd& panel = OpenBuildings(f, kWorker);
  // The second argument is the force flag: with 0 an open building page wins, and the key changes
  // neither it nor the current page.
  panel.ShowPage(1, 0);
  EXPECT_TRUE(panel.BuildingPageOpen());
  EXPECT_EQ(panel.CurrentPage(), 0);
  panel.ShowPage(1, 1);
  EXPECT_FALSE(panel.BuildingPageOpen());
  EXPECT_TRUE(panel.OrdersMode());
  // The forced call does both jobs, closing the building page and changing to page 1, even though
  // a lone worker shows just tab 0.
  EXPECT_EQ(panel.CurrentPage(), 1);
  EXPECT_EQ(ShownSlots(panel), 0);
  EXPECT_FALSE(panel.AbortButton().IsVisibleFlag());
  // In orders mode a page key is a tab press: the main window hears it.
  f.parent.Clear();
  panel.ShowPage(0, 0);
  ASSERT_EQ(f.parent.requests.size(), 1u);
  EXPECT_EQ(f.parent.requests[0].code, 5);
  EXPECT_EQ(f.parent.requests[0].argument, 0);
  EXPECT_EQ(panel.CurrentPage(), 0);
}

TEST(InterfaceWndPages, ANewSelectionClosesTheSpellPage) {
  PanelFixture f;
  CGameObject* worker = f.Place(kWorker);
  CInterfaceWnd& panel = f.MakePanel();
  panel.SetSlotFlag(0, 1);
  f.Select({worker});
  panel.OnCommand(kOrderButton(CInterfaceWnd::kSpellPageOrder), 0);
  ASSERT_TRUE(panel.SpellPageOpen());
  // The info panel is locked for as long as the spell page is open; the new selection has to
  // release it along with the page.
  EXPECT_TRUE(panel.InfoPanelLocked());
  // Even an empty selection counts as a new one: it closes the page and leaves no order available.
  f.Select({});
  EXPECT_FALSE(panel.SpellPageOpen());
  EXPECT_FALSE(panel.InfoPanelLocked());
  EXPECT_TRUE(panel.OrdersMode());
  EXPECT_EQ(panel.OrderBits(), 0);
}

TEST(InterfaceWndPages, SpellFlagsCountEachChangeOnce) {
  PanelFixture f;
  CInterfaceWnd& panel = f.MakePanel();
  // The steps below use kSpellCount as the first index out of range, which holds only if the panel
  // has exactly that many spells.
  ASSERT_EQ(panel.SpellCount(), kSpellCount);
  struct Step {
    int index, flag, count;
  };
  // Setting spell 3 twice counts once, spell 4 makes it 2, and clearing spell 3 twice takes off
  // one. The last two indices lie just outside the range at either end and leave the count at 1.
  const Step steps[] = {{3, 1, 1}, {3, 1, 1}, {4, 1, 2}, {3, 0, 1}, {3, 0, 1}, {kSpellCount, 1, 1}, {-1, 1, 1}};
  for (const Step& s : steps) {
    panel.SetSlotFlag(s.index, s.flag);
    EXPECT_EQ(panel.AvailableSpellCount(), s.count) << s.index << " " << s.flag;
  }
}

}  // namespace
