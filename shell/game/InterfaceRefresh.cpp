// The in-game interface of a map: made and deleted with the map and with
// each display change, and kept in step with the clans through the world's
// change table, which also carries the level's end and the seasons.
#include <algorithm>
#include <array>

#include "data/SpellTable.h"
#include "data/TypeTable.h"
#include "net/NetWorldSession.h"
#include "screens/MainWindowSeam.h"
#include "screens/MiniMapWnd.h"
#include "screens/MiniMapWorldView.h"
#include "screens/PanelWindows.h"
#include "shell/GameWnd.h"
#include "shell/InterfacePanel.h"
#include "shell/ShellGlobals.h"
#include "world/GameMap.h"

namespace {

constexpr int kHandled = CGameMap::kChangeCells;  // an entry with nothing pending

// What the minimap asks of the main window: both carry the map point the
// player clicked, which the command and the request read from the world.
class CMainWindowPoster final : public IMainWindowSeam {
 public:
  explicit CMainWindowPoster(CGameWnd* window) : window_(window) {}
  void PostCommand(int id) override {
    TakeClickPoint();
    window_->Post(platform::msg::kCommand, static_cast<platform::WParam>(id), 0);
  }
  void PostRequest(int code, intptr_t param) override {
    TakeClickPoint();
    window_->Post(gamemsg::kRequest, static_cast<platform::WParam>(code), param);
  }

 private:
  void TakeClickPoint() {
    CPanelMiniMapWnd* minimap = window_->PanelMinimap();
    if (!minimap || !window_->World()) return;
    const platform::Point p = minimap->GetClickPoint();
    window_->World()->SetMinimapPoint(p.x, p.y);
  }
  CGameWnd* window_;
};

// Upgrade category 1-6 to its weapon row of the clan window.
int WeaponRow(int category) {
  static constexpr std::array<int, 7> kRows = {0, 1, 2, 3, 5, 6, 4};
  return category >= 1 && category <= 6 ? kRows[size_t(category)] : 0;
}

int UpgradeLevel(const CClan& clan, int category) { return clan.upgrades[size_t(5 + category)]; }

int UpgradeCount(int category, int level) {
  const CTypeTable* types = TypeTable_Instance();
  return types ? types->GetUpgradeProgression(category, level) : 0;
}

// The clan record's values the clan window shows, by the change code's
// names: the temples page's four colour counts and the church count (the
// five flag words) follow the first counter; the magic and anti-magic
// levels are the two unlock bytes; the two building counts, then the
// animals and people with their capacities.
struct ClanValues {
  static int FlagWord(const CClan& c, int i) { return c.counters[size_t(1 + i)]; }
  static int TempleCount(const CClan& c) { return static_cast<int8_t>(c.flags[0]); }
  static int SpellCount(const CClan& c) { return static_cast<int8_t>(c.flags[1]); }
  static int Byte108(const CClan& c) { return c.counts[0]; }
  static int Byte109(const CClan& c) { return c.counts[1]; }
  static int Resource(const CClan& c, int i) { return c.resourceTotals ? (*c.resourceTotals)[size_t(i)] : 0; }
  // The two dolmen words (codes 42 and 43).
  static int TempleTotalWord(const CClan& c) { return c.words[0]; }
  static int SpellFlagWord(const CClan& c) { return c.words[1]; }
};

// Slots 0 to n - 1 used, the rest of the spell table free; nothing for 0.
template <typename Mark>
void MarkSlots(int n, Mark mark) {
  if (n == 0) return;
  const int used = std::clamp(n, 0, CSpellTable::kSpellCount);
  for (int s = 0; s < CSpellTable::kSpellCount; ++s) mark(s, s < used);
}

// A building count to its number control (houses with the people, stables
// with the animals), then the count and its capacity.
void PushPairs(IClanInfoWindow& w, const CClan& c, bool buildings, bool people) {
  if (buildings)
    w.SetNumber(people ? IClanInfoWindow::kNumber108 : IClanInfoWindow::kNumber109,
                people ? ClanValues::Byte108(c) : ClanValues::Byte109(c));
  // Unit counts: people, their limit, animals, their capacity.
  if (people)
    w.SetCountPairA(c.unitCounts[0], c.unitCounts[1]);
  else
    w.SetCountPairB(c.unitCounts[2], c.unitCounts[3]);
}

}  // namespace

void CGameWnd::SetClanKindsFromSession(CGameMap& world, const IWorldSession& session) {
  // The same kinds on every machine: which clan is this machine's is the
  // interface's business alone.
  CNetWorldSession::SetClanKinds(world, session);
}

void CGameWnd::CreateInterface(bool reveal) {
  if (interface_ || !state_) return;
  interface_ = MakeInterfacePanel(this, Shell().modeIndex, 1024, 1024, 0);
  state_->frameCounter = 0;
  state_->lockstepWait = 0;
  state_->scrolledThisPass = 0;
  if (!world_) return;
  // The chat font and lines come with network play.
  if (const IWorldSession* session = world_->Session()) SetClanKindsFromSession(*world_, *session);
  if (!interface_) return;

  if (!mainSeam_) {
    mainSeam_ = std::shared_ptr<IMainWindowSeam>(new CMainWindowPoster(this), [](IMainWindowSeam* seam) {
      if (MainWindowSeam() == seam) SetMainWindowSeam(nullptr);
      delete seam;
    });
  }
  SetMainWindowSeam(mainSeam_.get());

  const bool newMinimap = !minimap_;
  if (newMinimap) {
    // The panel is given this minimap: it goes first, whatever ends the pair.
    minimap_ = std::shared_ptr<CPanelMiniMapWnd>(new CPanelMiniMapWnd(this, nullptr), [this](CPanelMiniMapWnd* m) {
      interface_.reset();
      delete m;
    });
    minimap_->FreeImage();
    minimap_->SetSizes(world_.get());
  }
  interface_->SetMinimap(minimap_.get());
  interface_->Create(world_.get(), this, world_->Session());
  if (newMinimap) {
    world_->AttachInterface(0);
    auto view = new CMiniMapWorldView(minimap_.get(), [this](CGameObject* object) {
      // The information panel shows what changed when it shows that object.
      if (interface_ && object && interface_->InfoPanelObject() == object) interface_->InfoPanelRedraw(false);
    });
    // The world outlives this member when the window goes: it must not keep the view.
    worldView_ = std::shared_ptr<IWorldView>(view, [this](IWorldView* v) {
      if (world_) world_->SetView(nullptr);
      delete v;
    });
    world_->SetView(worldView_.get());
  }
  if (minimap_->IsCreated()) minimap_->Invalidate();
  minimap_->SetWorld(world_.get());
  CentrePanelMinimap();

  state_->selection = &world_->Selection();
  interface_->SetSelection(&world_->Selection());
  for (int j = 0; j < CGameMap::kClanSlots; ++j) {
    const CClan* clan = world_->GetClan(j);
    if (!clan) continue;
    RefreshInterfacePage(j);
    if (reveal && j < 32 && (clan->kind == 0 || clan->kind == 1) && !world_->IsWholeMapRevealed())
      world_->RevealForClan(j);
  }
}

void CGameWnd::CentrePanelMinimap() {
  if (!minimap_ || !world_) return;
  int cx = 0, cy = 0;
  world_->GetViewCentre(&cx, &cy);
  minimap_->CentreOn(cx, cy);
}

void CGameWnd::DestroyInterface() { interface_.reset(); }

void CGameWnd::DeletePanelMinimap() {
  DestroyInterface();
  // The world draws into the minimap no more.
  if (world_ && worldView_) world_->SetView(nullptr);
  worldView_.reset();
  minimap_.reset();
}

void CGameWnd::RefreshInterface() {
  RefreshOpenPanels();
  if (!world_ || !world_->ChangedRows()) return;
  uint32_t mask = world_->ChangedRows();
  // Every row whose bit is set: the clan count counts records, so a clan at
  // an index above it (after another was freed) would lose its codes.
  // Entries are walked in order, so of two codes of one clan in a frame the
  // later one wins.
  for (int j = 0; j < CGameMap::kChangeRows && mask; ++j, mask >>= 1) {
    if (!(mask & 1)) continue;
    for (int k = 0; k < CGameMap::kChangeCells; ++k) {
      const int code = world_->ChangeCell(j, k);
      if (code == kHandled) continue;
      world_->ClearChangeCell(j, k);
      RefreshCode(j, code);
      if (!world_) return;  // a season video cannot end the map, but stay safe
    }
  }
  world_->ClearChangeMask();
}

void CGameWnd::RefreshOpenPanels() {
  if (!world_ || !world_->PanelsRefreshWanted()) return;
  world_->ClearPanelsRefresh();
  if (interface_ && interface_->InfoPanelObject()) interface_->InfoPanelRedraw(false);
  // The property windows of objects redraw on this request.
  world_->RequestOpenWindowsRedraw();
}

void CGameWnd::RefreshCode(int j, int code) {
  if ((code == 45 || code == 46) && j == world_->LocalPlayerClan()) state_->levelEndCode = code == 45 ? 2 : 1;
  if (code == 49) state_->levelEndCode = 3;
  if (code == 50 || code == 51) PlaySeasonVideo(code == 51);
  const CClan* clan = world_->GetClan(j);
  if (!interface_ || !clan) return;

  if (code == 7 || code == 47 || code == 48)
    if (IDiplomacyWindow* diplomacy = interface_->DiplomacyWindow()) diplomacy->UpdateClanRow(j, code == 48);
  // Spell slots are the local clan's: another clan's temples must not open them.
  if (code == 17 && j == world_->LocalPlayerClan())
    MarkSlots(ClanValues::TempleCount(*clan), [&](int s, bool used) { interface_->SetSlotFlag(s, used ? 1 : 0); });

  // Codes without a clan window value.
  if (code > 57 || code == 9 || code == 10 || code == 16 || (code >= 45 && code <= 51)) return;
  IClanInfoWindow* w = interface_->ClanInfoWindow();
  if (!w || w->ShownClan() != j) return;
  const CClan& c = *clan;
  const int member = c.special ? 1 : -1;
  if (code == 0) {
    w->SetNumber(IClanInfoWindow::kPageOneNumber, c.byte4);
  } else if (code >= 1 && code <= 6) {
    const int level = UpgradeLevel(c, code);
    w->SetWeaponState(WeaponRow(code), true);
    w->SetWeaponMark(WeaponRow(code), level);
    w->SetWeaponCount(WeaponRow(code), UpgradeCount(code, level));
  } else if (code == 7) {
    w->SetNumber(IClanInfoWindow::kRenownNumber, static_cast<int>(c.renown));
  } else if (code == 8 || code == 44) {
    w->SetTempleMember(code == 8 ? member : -1);
    w->SetSpellMember(code == 44 ? member : -1);
    w->RefreshTemples();
    w->RefreshTempleCount();
    w->RefreshSpells();
    w->RefreshSpellCount();
  } else if (code >= 11 && code <= 14) {
    w->SetTempleFlag(code - 11, 1);
    w->RefreshTemples();
  } else if (code == 15 || code == 43) {
    w->SetSpellFlag(code == 15 ? 0 : 1, 1);
    w->RefreshSpells();
  } else if (code == 17) {
    const CTypeTable* types = TypeTable_Instance();
    const int n = ClanValues::TempleCount(c);
    MarkSlots(n, [&](int s, bool used) { w->SetTempleSlot(s, used); });
    w->SetTempleValue(types ? types->GetMagicProgression(n) : 0);
  } else if (code == 18) {
    const CTypeTable* types = TypeTable_Instance();
    const int n = ClanValues::SpellCount(c);
    MarkSlots(n, [&](int s, bool used) { w->SetSpellSlot(s, used); });
    w->SetSpellValue(types ? types->GetAntiMagicProgression(n) : 0);
  } else if (code == 19) {
    w->SetMoney(c.gold);
  } else if (code >= 20 && code <= 25) {
    // 20 and 25 houses and people, 21 and 23 stables and animals; 22 and 24 the counts alone.
    const bool people = code == 20 || code == 24 || code == 25;
    PushPairs(*w, c, code != 22 && code != 24, people);
  } else if (code >= 26 && code <= 41) {
    w->SetResourceCount(code - 26, ClanValues::Resource(c, code - 26));
  } else if (code == 42) {
    w->SetTempleTotal(1);
  } else if (code >= 52 && code <= 57) {
    w->SetWeaponState(WeaponRow(code - 51), false);
  }
}

void CGameWnd::RefreshInterfacePage(int j) {
  if (!world_ || !interface_) return;
  const CClan* clan = world_->GetClan(j);
  if (!clan) return;
  const CClan& c = *clan;
  // Spell slots are the local clan's, whichever clan the window shows.
  IClanInfoWindow* w = interface_->ClanInfoWindow();
  const bool shown = w && w->ShownClan() == j;
  if (shown) {
    w->SetNumber(IClanInfoWindow::kPageOneNumber, c.byte4);
    for (int category = 1; category <= 6; ++category) w->SetWeaponMark(WeaponRow(category), UpgradeLevel(c, category));
    w->SetNumber(IClanInfoWindow::kRenownNumber, static_cast<int>(c.renown));
  }
  if (IDiplomacyWindow* diplomacy = interface_->DiplomacyWindow()) diplomacy->UpdateClanRow(j, false);
  if (j == world_->LocalPlayerClan())
    MarkSlots(ClanValues::TempleCount(c), [&](int s, bool used) { interface_->SetSlotFlag(s, used ? 1 : 0); });
  if (!shown) return;
  for (int category = 1; category <= 6; ++category)
    w->SetWeaponCount(WeaponRow(category), UpgradeCount(category, UpgradeLevel(c, category)));
  for (int i = 0; i < 4; ++i) {
    w->SetTempleFlag(i, ClanValues::FlagWord(c, i));
    w->RefreshTemples();
  }
  w->SetSpellFlag(0, ClanValues::FlagWord(c, 4));
  w->RefreshSpells();
  if (c.special) {
    if (world_->HasCapability(c.special, 4)) {
      w->SetTempleMember(1);
      w->RefreshTemples();
      w->RefreshTempleCount();
    }
    if (world_->HasCapability(c.special, 5)) w->SetSpellTotal(1);
  }
  w->SetTempleTotal(ClanValues::TempleTotalWord(c));
  w->SetSpellFlag(1, ClanValues::SpellFlagWord(c));
  w->RefreshSpells();
  const CTypeTable* types = TypeTable_Instance();
  MarkSlots(ClanValues::TempleCount(c), [&](int s, bool used) { w->SetTempleSlot(s, used); });
  w->SetTempleValue(types ? types->GetMagicProgression(ClanValues::TempleCount(c)) : 0);
  MarkSlots(ClanValues::SpellCount(c), [&](int s, bool used) { w->SetSpellSlot(s, used); });
  w->SetSpellValue(types ? types->GetAntiMagicProgression(ClanValues::SpellCount(c)) : 0);
  w->SetMoney(c.gold);
  PushPairs(*w, c, true, false);
  PushPairs(*w, c, true, true);
  for (int i = 0; i < 16; ++i) w->SetResourceCount(i, ClanValues::Resource(c, i));
}
