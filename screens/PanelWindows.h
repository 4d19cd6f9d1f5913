#pragma once
// The interface panel's floating windows (clan information, diplomacy, chat
// bar; the messages window, which nothing makes) as the panel and the main
// window's interface refresh see them. The windows themselves come later:
// until then MakePanelWindows gives stand-ins that keep nothing, answer
// neutrally and count their calls, so tests can tell which paths ran.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/video/Geometry.h"

class CGameMap;
namespace platform {
class Window;
}

class IPanelWindow {
 public:
  virtual ~IPanelWindow() = default;
  virtual void Show(bool shown) = 0;
  virtual void Focus() = 0;
  virtual void BringToFront() = 0;
};

// The clan information window (rows of weapons 1-6, the temples page 4 and
// the spells page 5, number controls, counts).
class IClanInfoWindow : public IPanelWindow {
 public:
  enum NumberControl : int { kPageOneNumber = 0, kRenownNumber = 1, kNumber108 = 2, kNumber109 = 3 };
  // The clan whose values the window shows.
  virtual int ShownClan() const = 0;
  virtual void SetNumber(int control, int value) = 0;
  virtual void SetWeaponState(int row, bool enabled) = 0;
  virtual void SetWeaponMark(int row, int level) = 0;
  virtual void SetWeaponCount(int row, int count) = 0;
  // Member marks of the temples and spells pages (-1 none).
  virtual void SetTempleMember(int mark) = 0;
  virtual void SetSpellMember(int mark) = 0;
  // Temples page flags 0-3 (codes 11-14) and spells page flag 0 (code 15), 1 (code 43).
  virtual void SetTempleFlag(int index, int value) = 0;
  virtual void SetSpellFlag(int index, int value) = 0;
  virtual void SetTempleTotal(int value) = 0;
  virtual void SetSpellTotal(int value) = 0;
  virtual void RefreshTemples() = 0;
  virtual void RefreshTempleCount() = 0;
  virtual void RefreshSpells() = 0;
  virtual void RefreshSpellCount() = 0;
  virtual void SetTempleSlot(int slot, bool used) = 0;
  virtual void SetTempleValue(int value) = 0;
  virtual void SetSpellSlot(int slot, bool used) = 0;
  virtual void SetSpellValue(int value) = 0;
  virtual void SetMoney(int value) = 0;
  virtual void SetCountPairA(int first, int second) = 0;
  virtual void SetCountPairB(int first, int second) = 0;
  virtual void SetResourceCount(int index, int value) = 0;
};

class IDiplomacyWindow : public IPanelWindow {
 public:
  // The row of clan `clan` (with its entry data when `withData`).
  virtual void UpdateClanRow(int clan, bool withData) = 0;
  // An alliance request of `player` arrived at `tick`.
  virtual void MarkAsking(int player, uint32_t tick) = 0;
};

// What the windows are made with (the panel's creation steps 11-13).
struct PanelWindowsInit {
  CGameMap* world = nullptr;
  platform::Window* panel = nullptr;
  int localPlayer = 0;
  std::string diplomacyHelp;  // GUI-script reference 0 as given
  std::string chatHelp;       // reference 1
  bool network = false;
  void* session = nullptr;
  platform::Rect mapView{};  // the chat bar centres in it
};

struct PanelWindowSet {
  std::unique_ptr<IPanelWindow> messages;  // nothing makes it
  std::unique_ptr<IDiplomacyWindow> diplomacy;
  std::unique_ptr<IClanInfoWindow> clanInfo;
  std::unique_ptr<IPanelWindow> chat;  // network games only
};

// The clan information and diplomacy windows, and the chat bar in a network game.
PanelWindowSet MakePanelWindows(const PanelWindowsInit& init);

// Calls the stand-in windows received, by "Class::Method" name, and all in order.
int PanelWindowCalls(std::string_view name);
const std::vector<std::string>& PanelWindowCallSequence();
void ResetPanelWindowCalls();
