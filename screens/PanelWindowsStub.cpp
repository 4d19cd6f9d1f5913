// Stand-ins for the panel's floating windows until they are built: each call
// is counted and changes nothing.
#include "screens/PanelWindows.h"

namespace {

std::vector<std::string>& Sequence() {
  static std::vector<std::string> calls;
  return calls;
}

// Names are stored in call order, so one list serves both the counts and the sequence.
void Count(const char* name) { Sequence().emplace_back(name); }

// Records names and drops the arguments: a test can tell that SetNumber ran, but not with which
// control or value.
class CStubClanInfo final : public IClanInfoWindow {
 public:
  void Show(bool) override { Count("ClanInfo::Show"); }
  void Focus() override { Count("ClanInfo::Focus"); }
  void BringToFront() override { Count("ClanInfo::BringToFront"); }
  // The comma operator records the call first and then yields -1 as the result.
  int ShownClan() const override { return Count("ClanInfo::ShownClan"), -1; }
  void SetNumber(int, int) override { Count("ClanInfo::SetNumber"); }
  void SetWeaponState(int, bool) override { Count("ClanInfo::SetWeaponState"); }
  void SetWeaponMark(int, int) override { Count("ClanInfo::SetWeaponMark"); }
  void SetWeaponCount(int, int) override { Count("ClanInfo::SetWeaponCount"); }
  void SetTempleMember(int) override { Count("ClanInfo::SetTempleMember"); }
  void SetSpellMember(int) override { Count("ClanInfo::SetSpellMember"); }
  void SetTempleFlag(int, int) override { Count("ClanInfo::SetTempleFlag"); }
  void SetSpellFlag(int, int) override { Count("ClanInfo::SetSpellFlag"); }
  void SetTempleTotal(int) override { Count("ClanInfo::SetTempleTotal"); }
  void SetSpellTotal(int) override { Count("ClanInfo::SetSpellTotal"); }
  void RefreshTemples() override { Count("ClanInfo::RefreshTemples"); }
  void RefreshTempleCount() override { Count("ClanInfo::RefreshTempleCount"); }
  void RefreshSpells() override { Count("ClanInfo::RefreshSpells"); }
  void RefreshSpellCount() override { Count("ClanInfo::RefreshSpellCount"); }
  void SetTempleSlot(int, bool) override { Count("ClanInfo::SetTempleSlot"); }
  void SetTempleValue(int) override { Count("ClanInfo::SetTempleValue"); }
  void SetSpellSlot(int, bool) override { Count("ClanInfo::SetSpellSlot"); }
  void SetSpellValue(int) override { Count("ClanInfo::SetSpellValue"); }
  void SetMoney(int) override { Count("ClanInfo::SetMoney"); }
  void SetCountPairA(int, int) override { Count("ClanInfo::SetCountPairA"); }
  void SetCountPairB(int, int) override { Count("ClanInfo::SetCountPairB"); }
  void SetResourceCount(int, int) override { Count("ClanInfo::SetResourceCount"); }
};

class CStubDiplomacy final : public IDiplomacyWindow {
 public:
  void Show(bool) override { Count("Diplomacy::Show"); }
  void Focus() override { Count("Diplomacy::Focus"); }
  void BringToFront() override { Count("Diplomacy::BringToFront"); }
  void UpdateClanRow(int, bool) override { Count("Diplomacy::UpdateClanRow"); }
  void MarkAsking(int, uint32_t) override { Count("Diplomacy::MarkAsking"); }
};

// The ChatBar prefix keeps these calls apart from the Show, Focus and BringToFront calls of the
// other two windows.
class CStubChatBar final : public IPanelWindow {
 public:
  void Show(bool) override { Count("ChatBar::Show"); }
  void Focus() override { Count("ChatBar::Focus"); }
  void BringToFront() override { Count("ChatBar::BringToFront"); }
};

}  // namespace

// Of the init fields only network is read. The messages pointer stays null, and so does chat
// outside a network game, so callers must test both before use.
PanelWindowSet MakePanelWindows(const PanelWindowsInit& init) {
  PanelWindowSet set;
  set.clanInfo = std::make_unique<CStubClanInfo>();
  set.diplomacy = std::make_unique<CStubDiplomacy>();
  if (init.network) set.chat = std::make_unique<CStubChatBar>();
  return set;
}

int PanelWindowCalls(std::string_view name) {
  int n = 0;
  // The comparison adds 0 or 1, and the whole name must match: after two Show calls and one Focus
  // on the chat bar, "ChatBar::Show" gives 2 and "Show" gives 0.
  for (const std::string& s : Sequence()) n += s == name;
  return n;
}

// Gives the live list, not a snapshot: later calls extend it and a reset empties it.
const std::vector<std::string>& PanelWindowCallSequence() { return Sequence(); }

// The list lasts as long as the program, so a test that skips this also counts earlier calls.
void ResetPanelWindowCalls() { Sequence().clear(); }
