// The interface kept in step with the clans on the sample map: the change
// codes reach the clan window only for the clan it shows, the diplomacy rows
// and the spell slots, the level's end and a whole clan's page; the panel
// and its minimap made with the map; the controller kinds a session gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/SpellTable.h"
#include "data/TypeTable.h"
#include "screens/MiniMapWnd.h"
#include "screens/PanelWindows.h"
#include "shell/InterfacePanel.h"
#include "shell/panel/BarePanel.h"
#include "tests/shell/GameShellSupport.h"
#include "world/GameMap.h"

namespace {

using shelltest::ShellHarness;

// Gives the recorders and the expected lists one text form, so a call is checked by plain string
// comparison: Call("SetMoney", 1234) is "SetMoney(1234)". A bool argument becomes an int, so true
// is written as 1, as in "SetWeaponState(2,1)".
std::string Call(const char* name, int a) { return std::string(name) + "(" + std::to_string(a) + ")"; }
std::string Call(const char* name, int a, int b) {
  return std::string(name) + "(" + std::to_string(a) + "," + std::to_string(b) + ")";
}

// Every call the panel's windows get, in order; the clan window shows `shown`.
struct PanelLog {
  // With -1 no clan matches, so the clan window counts as showing none until a test sets this.
  int shown = -1;
  std::vector<std::string> clan, diplomacy, slots;
  // Empties the three lists but keeps `shown`, so a test may set the shown clan before or after
  // clearing.
  void Clear() { clan.clear(), diplomacy.clear(), slots.clear(); }
};

// Turns each setter call into one line of the shared log. Show, Focus and BringToFront leave no
// line, so handling of the window itself can't disturb the exact comparisons of the lists.
class CFakeClanInfo final : public IClanInfoWindow {
 public:
  explicit CFakeClanInfo(PanelLog* log) : log_(log) {}
  void Show(bool) override {}
  void Focus() override {}
  void BringToFront() override {}
  // Read from the log at every call, so a test switches the shown clan by writing log.shown,
  // without touching the panel.
  int ShownClan() const override { return log_->shown; }
  void SetNumber(int c, int v) override { Log(Call("SetNumber", c, v)); }
  void SetWeaponState(int r, bool e) override { Log(Call("SetWeaponState", r, e)); }
  void SetWeaponMark(int r, int l) override { Log(Call("SetWeaponMark", r, l)); }
  void SetWeaponCount(int r, int n) override { Log(Call("SetWeaponCount", r, n)); }
  void SetTempleMember(int m) override { Log(Call("SetTempleMember", m)); }
  void SetSpellMember(int m) override { Log(Call("SetSpellMember", m)); }
  void SetTempleFlag(int i, int v) override { Log(Call("SetTempleFlag", i, v)); }
  void SetSpellFlag(int i, int v) override { Log(Call("SetSpellFlag", i, v)); }
  void SetTempleTotal(int v) override { Log(Call("SetTempleTotal", v)); }
  void SetSpellTotal(int v) override { Log(Call("SetSpellTotal", v)); }
  void RefreshTemples() override { Log("RefreshTemples"); }
  void RefreshTempleCount() override { Log("RefreshTempleCount"); }
  void RefreshSpells() override { Log("RefreshSpells"); }
  void RefreshSpellCount() override { Log("RefreshSpellCount"); }
  void SetTempleSlot(int s, bool u) override { Log(Call("SetTempleSlot", s, u)); }
  void SetTempleValue(int v) override { Log(Call("SetTempleValue", v)); }
  void SetSpellSlot(int s, bool u) override { Log(Call("SetSpellSlot", s, u)); }
  void SetSpellValue(int v) override { Log(Call("SetSpellValue", v)); }
  void SetMoney(int v) override { Log(Call("SetMoney", v)); }
  void SetCountPairA(int a, int b) override { Log(Call("SetCountPairA", a, b)); }
  void SetCountPairB(int a, int b) override { Log(Call("SetCountPairB", a, b)); }
  void SetResourceCount(int i, int v) override { Log(Call("SetResourceCount", i, v)); }

 private:
  void Log(std::string s) { log_->clan.push_back(std::move(s)); }
  // Not owned: the log has to outlive the panel that holds this window.
  PanelLog* log_;
};

class CFakeDiplomacy final : public IDiplomacyWindow {
 public:
  explicit CFakeDiplomacy(PanelLog* log) : log_(log) {}
  void Show(bool) override {}
  void Focus() override {}
  void BringToFront() override {}
  // withData is the second number of the row: "Row(1,0)" is clan 1 without data, "Row(1,1)" the
  // same clan with it.
  void UpdateClanRow(int clan, bool withData) override { log_->diplomacy.push_back(Call("Row", clan, withData)); }
  void MarkAsking(int, uint32_t) override {}

 private:
  PanelLog* log_;
};

// The bare panel with windows that record what they are given.
class CRecordingPanel final : public CBarePanel {
 public:
  // The panel and both of its windows write to the same log. The windows are members, so the
  // pointers handed out below last just as long as the panel.
  CRecordingPanel(CGameWnd* owner, int resolution, PanelLog* log)
      : CBarePanel(owner, resolution), log_(log), clan_(log), diplomacy_(log) {}
  IClanInfoWindow* ClanInfoWindow() override { return &clan_; }
  IDiplomacyWindow* DiplomacyWindow() override { return &diplomacy_; }
  // Only recorded and not passed on to the bare panel, so the log is where a slot's flag can be
  // read back.
  void SetSlotFlag(int index, int flag) override { log_->slots.push_back(Call("Slot", index, flag)); }

 private:
  PanelLog* log_;
  CFakeClanInfo clan_;
  CFakeDiplomacy diplomacy_;
};

// Starts the sample map with a recording panel and picks two clans, the local one and another.
// Each test then changes clan data directly, runs a refresh and compares the recorded calls.
class InterfaceRefreshOnSample : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before StartOnMap, since the panel is made by whatever factory is set when the
    // map starts. The former factory is kept for TearDown; without that, later tests would get a
    // factory that captures a destroyed fixture.
    previous_ = SetInterfacePanelFactory([this](CGameWnd* owner, int resolution, int, int, int) {
      return std::make_unique<CRecordingPanel>(owner, resolution, &log);
    });
    CBarePanel::ResetCalls();
    ASSERT_TRUE(shelltest::StartOnMap(h));
    ASSERT_TRUE(h.Pump(2));
    w = h.World();
    local = w->LocalPlayerClan();
    ASSERT_GE(local, 0);
    // Clan 0 unless that is the local one, then clan 1; the check below makes sure it exists.
    other = local == 0 ? 1 : 0;
    ASSERT_NE(w->GetClan(other), nullptr) << "the sample has a second clan";
    log.Clear();
  }
  void TearDown() override { SetInterfacePanelFactory(previous_); }

  // Marks one code of a clan and runs the refresh.
  void Refresh(int clan, int code) {
    // The refresh has done its work when this returns, so a test can read the log straight after
    // it.
    w->MarkChange(clan, code);
    h.Window()->RefreshInterface();
  }

  // Declared before the harness and so destroyed after it: the panel's windows hold a pointer to
  // this log for as long as the harness lives.
  PanelLog log;
  ShellHarness h;
  CGameMap* w = nullptr;
  int local = -1, other = -1;
  InterfacePanelFactory previous_;
};

TEST_F(InterfaceRefreshOnSample, ClanWindowCodesReachOnlyTheShownClan) {
  CClan& c = *w->GetClan(local);
  c.byte4 = 7;
  c.upgrades[7] = 3;  // category 2
  c.upgrades[9] = 1;  // category 4: row 5
  // The window gets whole numbers and the fraction is cut off: code 7 below expects 12, where
  // rounding would give 13.
  c.renown = 12.7f;
  c.gold = 1234;
  c.counts = {5, 3};
  c.Animals() = 4, c.AnimalCapacity() = 9, c.People() = 11, c.PeopleLimit() = 20;
  // The totals may be absent; the expected value for code 30 is then 0 instead of 66.
  if (c.resourceTotals) (*c.resourceTotals)[4] = 66;
  const CTypeTable* types = TypeTable_Instance();
  ASSERT_NE(types, nullptr);
  struct Case {
    int code;
    std::vector<std::string> calls;
  };
  // Each list is compared whole, so order and number of calls count too. Code 4 shows the two
  // numberings side by side: the window is addressed by row 5, while the type table is asked for
  // category 4 at level 1. The empty list of code 9 means the clan window gets nothing.
  const Case cases[] = {
      {0, {"SetNumber(0,7)"}},
      {2, {"SetWeaponState(2,1)", "SetWeaponMark(2,3)", Call("SetWeaponCount", 2, types->GetUpgradeProgression(2, 3))}},
      {4, {"SetWeaponState(5,1)", "SetWeaponMark(5,1)", Call("SetWeaponCount", 5, types->GetUpgradeProgression(4, 1))}},
      {7, {"SetNumber(1,12)"}},
      {8,
       {"SetTempleMember(" + std::to_string(c.special ? 1 : -1) + ")", "SetSpellMember(-1)", "RefreshTemples",
        "RefreshTempleCount", "RefreshSpells", "RefreshSpellCount"}},
      {9, {}},
      {12, {"SetTempleFlag(1,1)", "RefreshTemples"}},
      {15, {"SetSpellFlag(0,1)", "RefreshSpells"}},
      {19, {"SetMoney(1234)"}},
      {20, {"SetNumber(2,5)", "SetCountPairA(11,20)"}},
      {21, {"SetNumber(3,3)", "SetCountPairB(4,9)"}},
      {22, {"SetCountPairB(4,9)"}},
      {24, {"SetCountPairA(11,20)"}},
      {30, {Call("SetResourceCount", 4, c.resourceTotals ? 66 : 0)}},
      {42, {"SetTempleTotal(1)"}},
      {43, {"SetSpellFlag(1,1)", "RefreshSpells"}},
      {55, {"SetWeaponState(5,0)"}},
      {57, {"SetWeaponState(4,0)"}},
  };
  // Every code runs twice for the same clan, first while the window shows it and then while it
  // shows the other. Refresh marks the code anew each time, so the empty second list comes from
  // the shown clan and not from a missing change.
  for (const Case& k : cases) {
    log.shown = local;
    log.Clear();
    Refresh(local, k.code);
    EXPECT_EQ(log.clan, k.calls) << "code " << k.code;
    log.shown = other;
    log.Clear();
    Refresh(local, k.code);
    EXPECT_TRUE(log.clan.empty()) << "code " << k.code << " for a clan not shown";
  }
}

TEST_F(InterfaceRefreshOnSample, DiplomacyRowsAndSpellSlotsFollowTheirClans) {
  // No clan is shown in the clan window here, yet the rows still come: they don't depend on the
  // shown clan.
  log.shown = -1;
  struct Case {
    int code;
    std::vector<std::string> rows;
  };
  for (const Case& k : {Case{7, {"Row(C,0)"}}, Case{47, {"Row(C,0)"}}, Case{48, {"Row(C,1)"}}, Case{19, {}}}) {
    for (int clan : {local, other}) {
      log.Clear();
      Refresh(clan, k.code);
      std::vector<std::string> expected;
      // C stands for the clan's number: for clan 1, "Row(C,0)" becomes "Row(1,0)". The string is
      // taken by value so the table keeps its C for the next clan.
      for (std::string r : k.rows) expected.push_back(r.replace(r.find('C'), 1, std::to_string(clan)));
      EXPECT_EQ(log.diplomacy, expected) << "code " << k.code << " clan " << clan;
    }
  }
  // Temples open the local clan's spell slots; another clan's change none.
  w->GetClan(local)->flags[0] = 3;
  // A count unlike the local clan's 3: were this one read by mistake, slot 3 would come out open
  // below.
  w->GetClan(other)->flags[0] = 5;
  log.Clear();
  Refresh(other, 17);
  EXPECT_TRUE(log.slots.empty());
  Refresh(local, 17);
  // Closed slots are written as well as open ones, so entry n of the log is slot n. A count of 3
  // opens slots 0 to 2, hence 1 for slot 2 and 0 for slot 3.
  ASSERT_EQ(log.slots.size(), size_t(CSpellTable::kSpellCount));
  EXPECT_EQ(log.slots[2], "Slot(2,1)");
  EXPECT_EQ(log.slots[3], "Slot(3,0)");
  w->GetClan(local)->flags[0] = 0;
  log.Clear();
  Refresh(local, 17);
  EXPECT_TRUE(log.slots.empty()) << "no temple leaves the slots as they are";
  // Counts outside the spell table stay inside it: a negative byte opens none,
  // a count above the table opens all.
  for (const auto& [count, used] : {std::pair<uint8_t, int>{0xFF, 0}, {100, CSpellTable::kSpellCount}}) {
    // 0xFF taken as a signed byte is -1, which opens no slot. Unlike a count of 0, it still writes
    // every slot, as closed.
    w->GetClan(local)->flags[0] = count;
    log.Clear();
    Refresh(local, 17);
    ASSERT_EQ(log.slots.size(), size_t(CSpellTable::kSpellCount)) << int(count);
    // Counts the open slots by the character before the closing bracket, which is the flag:
    // "Slot(11,0)" is not counted despite the ones in its index.
    EXPECT_EQ(std::count_if(log.slots.begin(), log.slots.end(),
                            [](const std::string& e) { return e.back() == ')' && e[e.size() - 2] == '1'; }),
              used)
        << int(count);
  }
}

TEST_F(InterfaceRefreshOnSample, ACodeWaitsForItsClansBitAndTheLaterEndWins) {
  // A change is kept in two places, a cell for the code and a bit for the clan. Clearing the mask
  // drops only the bit, so the refresh passes the clan over and the cell stays pending.
  w->MarkChange(local, 46);
  w->ClearChangeMask();
  h.Window()->RefreshInterface();
  EXPECT_EQ(h.State()->levelEndCode, 0);
  EXPECT_EQ(w->ChangeCell(local, 46), 46) << "kept while its bit is clear";
  // Sets the clan's bit again, so the next refresh takes both pending cells, 45 and the older 46.
  // The result is that of 46 although it was marked first: the order of the cells decides, not the
  // order of marking.
  w->MarkChange(local, 45);
  h.Window()->RefreshInterface();
  EXPECT_EQ(h.State()->levelEndCode, 1) << "defeat and victory: the later entry wins";
  // A handled cell goes back to kChangeCells, the value for no change; a pending one holds its own
  // code, as 46 did above.
  EXPECT_EQ(w->ChangeCell(local, 46), CGameMap::kChangeCells);
}

TEST_F(InterfaceRefreshOnSample, APagePushesTheShownClanWholeAndEveryClanItsRow) {
  log.shown = local;
  h.Window()->RefreshInterfacePage(other);
  EXPECT_TRUE(log.clan.empty());
  EXPECT_EQ(log.diplomacy, std::vector<std::string>{Call("Row", other, 0)});
  log.Clear();
  w->GetClan(local)->gold = 77;
  h.Window()->RefreshInterfacePage(local);
  // Gives the number of matching calls, so comparing with 1 also catches a value pushed twice.
  const auto has = [&](const std::string& s) { return std::count(log.clan.begin(), log.clan.end(), s); };
  EXPECT_EQ(has("SetMoney(77)"), 1);
  // Upgrade categories 1-6 sit on rows 1, 2, 3, 5, 6, 4.
  const int rowOf[7] = {0, 1, 2, 3, 5, 6, 4};
  for (int category = 1; category <= 6; ++category) {
    // The levels of categories 1 to 6 lie in upgrades[6] to upgrades[11]. Category 4, for example,
    // is read from upgrades[9] and shown on row 5.
    const int level = w->GetClan(local)->upgrades[size_t(5 + category)];
    EXPECT_EQ(has(Call("SetWeaponMark", rowOf[category], level)), 1) << category;
  }
  int resources = 0;
  // rfind with position 0 tests only the start of the string, so this counts the SetResourceCount
  // calls whatever their arguments.
  for (const std::string& s : log.clan) resources += s.rfind("SetResourceCount", 0) == 0;
  EXPECT_EQ(resources, 16);
  const CClan& c = *w->GetClan(local);
  // The first and last calls pin both ends of the page: the clan's number opens it and the
  // sixteenth resource closes it.
  EXPECT_EQ(log.clan.front(), Call("SetNumber", 0, c.byte4));
  EXPECT_EQ(log.clan.back(), Call("SetResourceCount", 15, c.resourceTotals ? (*c.resourceTotals)[15] : 0));
}

TEST_F(InterfaceRefreshOnSample, TheInterfaceComesWithItsMinimapWhichDrawsTheWorld) {
  CPanelMiniMapWnd* minimap = h.Window()->PanelMinimap();
  ASSERT_NE(minimap, nullptr);
  EXPECT_EQ(minimap->World(), w);
  EXPECT_TRUE(minimap->HasImage());
  ASSERT_TRUE(h.PumpFrames(3));
  // The world draws its objects into the minimap: some pixel differs from the terrain.
  bool drawn = false;
  // Both loops stop at the first pixel that differs, as one is proof enough.
  for (int y = 0; y < minimap->ImageHeight() && !drawn; ++y)
    for (int x = 0; x < minimap->ImageWidth() && !drawn; ++x)
      drawn = minimap->DisplayedPixel(x, y) != minimap->ExploredPixel(x, y);
  EXPECT_TRUE(drawn);
  // A jump of the view far away: the minimap follows so the view stays on it.
  const auto onMinimap = [&] {
    // World units become minimap pixels by division, and taking off the first column and row shown
    // gives the place inside the window. With 4 units a pixel, a centre at 400 and first column
    // 60, px is 100 - 60 = 40. A negative result lies left of or above the part shown.
    int cx = 0, cy = 0;
    w->GetViewCentre(&cx, &cy);
    const int px = cx / minimap->UnitsPerPixelX() - minimap->ViewColumn();
    const int py = cy / minimap->UnitsPerPixelY() - minimap->ViewRow();
    return px >= 0 && px < CScrollMiniMapWnd::kView && py >= 0 && py < CScrollMiniMapWnd::kView;
  };
  EXPECT_TRUE(onMinimap());
  // Opposite corners, each 40 short of the map's edges, so the minimap has to follow in both
  // directions.
  for (const auto& [x, y] : {std::pair{w->GetMapWidth() - 40, w->GetMapHeight() - 40}, std::pair{40, 40}}) {
    w->CentreViewOn(x, y);
    h.Request(14);
    ASSERT_TRUE(h.Pump(2));
    EXPECT_TRUE(onMinimap()) << x << "," << y;
  }
  // The minimap pointer taken above must not be used after this; the window is asked again
  // instead.
  h.Window()->LeaveMap();
  EXPECT_EQ(h.Window()->PanelMinimap(), nullptr) << "the minimap goes with the map";
}

// A session of rows: ids and flags by clan index.
class CRowSession final : public IWorldSession {
 public:
  CRowSession(bool host, std::vector<std::pair<int, uint32_t>> rows) : host_(host), rows_(std::move(rows)) {}
  // The cast turns a negative clan into a huge index, so it fails the size check like one past the
  // end, and both give 0.
  uint32_t PlayerFlags(int clan) const override { return size_t(clan) < rows_.size() ? rows_[size_t(clan)].second : 0; }
  int PlayerId(int clan) const override { return size_t(clan) < rows_.size() ? rows_[size_t(clan)].first : 0; }
  bool IsHost() const override { return host_; }
  int SendOrder(int, CGameObject*, CGameObject*, CGameObject*, int, int, int, int, int, int, int, int) override {
    return 0;
  }

 private:
  bool host_;
  std::vector<std::pair<int, uint32_t>> rows_;
};

TEST_F(InterfaceRefreshOnSample, SessionRowsGiveTheControllerKinds) {
  ASSERT_GE(w->ClanCount(), 2);
  struct Case {
    bool host;
    int id;
    uint32_t flags;
    // In the rows below, flags of 1 or 4 give kind 3 and flags of 0 give kind 5, whatever the id
    // and on host and client alike.
    int kind;
  };
  // The same kind on the host and on a client, whoever plays the row.
  const Case cases[] = {
      {true, 7, 0, 5},  {true, 7, 1, 3},  {true, 0, 4, 3},  {true, 0, 0, 5},
      {false, 7, 1, 3}, {false, 7, 0, 5}, {false, 0, 4, 3},
  };
  for (const Case& c : cases) {
    // Clans 0 and 1 get the same row, and clans beyond them read as id 0 with no flags. The kinds
    // are set on the running world, so each case overwrites the one before.
    CRowSession session(c.host, {{c.id, c.flags}, {c.id, c.flags}});
    CGameWnd::SetClanKindsFromSession(*w, session);
    EXPECT_EQ(w->GetClan(0)->kind, c.kind) << c.host << " id " << c.id << " flags " << c.flags;
  }
}

}  // namespace
