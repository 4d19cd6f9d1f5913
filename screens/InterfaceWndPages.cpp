// What the panel shows for a selection: page tabs and order buttons, the
// page's highlighted orders, the building and spell pages of eighteen
// buttons, the keyboard shortcuts and the spell flags.
#include <cstdio>

#include "data/ExternalStrings.h"
#include "data/SpellTable.h"
#include "data/TypeTable.h"
#include "screens/InterfaceWnd.h"
#include "shell/ShellGlobals.h"
#include "ui/SkinWindow.h"
#include "world/GameMap.h"
#include "world/GameObject.h"

namespace {

// Indexed by order button, side by side with kOrderPages, so a new order needs an entry at the
// same index in both. These are the codes SetSelection hands to IsOrderAllowed. Indices 16 and 17
// share code 35, so both buttons appear or vanish together unless a later mask removes one.
constexpr std::array<int, CInterfaceWnd::kOrderCount> kOrderCodes = {1,  2,  19, 3,  29, 30, 9,  10, 33, 5,
                                                                     32, 12, 6,  34, 21, 22, 35, 35, 25};
// Pages on which each order is highlighted (bit p: page p).
constexpr std::array<int, CInterfaceWnd::kOrderCount> kOrderPages = {15, 15, 1,  1, 1, 1, 1,   1,   14, 6,
                                                                     1,  1,  14, 6, 6, 6, 0x8, 0x8, 1};
// Turns an action key into a spell button number for PressGroupButton, which takes it modulo the
// slot count. Numbers from 18 up therefore wrap: key 8 gives 21, which lands on slot 3, the same
// slot as key 3. An entry of -1 means the key has no button.
constexpr int kShortcuts[19] = {16, 12, 1, 3, 5, 11, 19, 2, 21, 4, 23, 15, 22, 13, -1, 20, 17, -1, 6};
constexpr int kMaterialStepBase = 153;

// Both ends count, so the range covers twelve types.
bool IsBoatType(int type) { return type >= 60 && type <= 71; }

// Yields an empty string when the string table is not loaded, so callers need no null check.
std::string External(int n) {
  std::string s;
  if (const data::CExternalStrings* strings = data::ExternalStrings()) strings->GetString(n, s);
  return s;
}

// The index is not range checked; callers pass fixed numbers.
std::string PathRef(int n) { return Shell().pathRefs[size_t(n)]; }

}  // namespace

const std::array<int, CInterfaceWnd::kOrderCount>& CInterfaceWnd::OrderCodes() { return kOrderCodes; }

// The bounds are tested before the table is read or the mask shifted. Order 8 has mask 14, binary
// 1110, so it is highlighted on pages 1, 2 and 3 but not on page 0.
bool CInterfaceWnd::IsOnPage(int order, int page) {
  return order >= 0 && order < kOrderCount && page >= 0 && page < 4 && (kOrderPages[size_t(order)] >> page) & 1;
}

int CInterfaceWnd::ShortcutButton(int n) { return n >= 0 && n < 19 ? kShortcuts[n] : -1; }

// Recomputes the page and order masks from the whole list, then brings the buttons in line with
// them. A null or empty selection gives two empty masks. The masks are built in locals first
// because HideOrders still needs the old members to know what is on screen.
void CInterfaceWnd::SetSelection(CObjectList* selection) {
  const ObjectListNode* head = selection ? selection->head : nullptr;
  int pages = 0;
  bool allBoats = true;
  for (const ObjectListNode* n = head; n; n = n->next)
    if (n->object && !IsBoatType(n->object->type)) allBoats = false;
  // A selection made up of boats alone gets no page tabs, though its orders are still worked out
  // below. One object of another type is enough to bring the tabs back.
  if (head && !allBoats && world_) {
    // Page 0 comes with every selection that reaches this point; the other pages need one capable
    // object each. Capabilities 1, 2 and 4 set bits 1, 2 and 3, so a selection with capabilities 1
    // and 4 gives 1 + 2 + 8 = 11.
    pages = 1;
    for (const ObjectListNode* n = head; n; n = n->next) {
      if (world_->HasCapability(n->object, 1)) pages |= 2;
      if (world_->HasCapability(n->object, 2)) pages |= 4;
      if (world_->HasCapability(n->object, 4)) pages |= 8;
    }
  }
  int orders = 0;
  // Cleared even for an empty selection, so no building stays available from the one before.
  buildable_.fill(0);
  if (head && world_) {
    // Build: the first object's buildings, when every other may build them all.
    const CGameObject* first = head->object;
    bool any = false;
    for (int t = 0; t < kBuildingTypes; ++t) {
      buildable_[size_t(t)] = world_->IsOrderAllowed(3, first, kFirstBuildingType + t) ? 1 : 0;
      any = any || buildable_[size_t(t)];
    }
    // One missing building in one other object ends the search and drops the build order. If the
    // first can build types A and B and the second only A, the order is not offered at all; the
    // flags are not narrowed to A. They keep the first object's set, so they mean something only
    // while the build order bit is set.
    for (const ObjectListNode* n = head->next; n && any; n = n->next)
      for (int t = 0; t < kBuildingTypes && any; ++t)
        if (buildable_[size_t(t)] && !world_->IsOrderAllowed(3, n->object, kFirstBuildingType + t)) any = false;
    if (any) orders |= 1 << kBuildOrder;
    for (int j = 0; j < kOrderCount; ++j) {
      // Build needs the agreement of the whole selection and was settled above; for the other
      // orders a single object that allows it is enough.
      if (j == kBuildOrder) continue;
      for (const ObjectListNode* n = head; n; n = n->next)
        if (world_->IsOrderAllowed(kOrderCodes[size_t(j)], n->object, 0)) {
          orders |= 1 << j;
          break;
        }
    }
  }
  // These two orders also depend on panel state: casting needs a chosen spell, and the spell page
  // needs at least one flag set through SetSlotFlag.
  if (chosenSpell_ < 0) orders &= ~(1 << kCastOrder);
  if (availableSpells_ <= 0) orders &= ~(1 << kSpellPageOrder);

  // With a sub-page open the order buttons are already hidden, so the new masks can be stored at
  // once. They must be in place before EnterOrdersMode, which shows buttons from them.
  if (buildingPage_ || spellPage_) {
    orderBits_ = orders;
    pageBits_ = pages;
    CloseSubPage();
    EnterOrdersMode();
  } else if (orders != orderBits_ || pages != pageBits_) {
    // The old buttons are hidden while the members still hold the old masks. Storing the new ones
    // first would leave buttons visible that only the old masks name.
    HideOrders(0);
    orderBits_ = orders;
    pageBits_ = pages;
    ShowOrders(1);
  }
  // The current page may have lost its tab with this selection; page 0 is then asked for.
  if (!((pageBits_ >> currentPage_) & 1)) ShowPage(0, 1);
}

// Moves the check mark between tabs and sets the highlight of each order for the new page. It does
// not change which orders are visible; that follows orderBits_ alone.
void CInterfaceWnd::SetPage(int page) {
  if (page < 0 || page > 3) return;
  if (page != currentPage_) tabs_[size_t(currentPage_)].SetCheck(0, 1, 1);
  tabs_[size_t(page)].SetCheck(1, 1, 1);
  currentPage_ = page;
  for (int j = 0; j < kOrderCount; ++j) orders_[size_t(j)].SetAlternate(IsOnPage(j, page) ? 1 : 0, 1);
}

// Shows what the masks name and hides nothing, so callers hide the old set before changing a mask.
// Check marks are cleared on all orders, hidden ones too, and the pressed button is forgotten.
void CInterfaceWnd::ShowOrders(int present) {
  for (int i = 0; i < 4; ++i)
    if ((pageBits_ >> i) & 1) tabs_[size_t(i)].Show(1, 1, present);
  pressed_ = -1;
  for (int j = 0; j < kOrderCount; ++j) {
    orders_[size_t(j)].SetCheck(0, 1, present);
    if ((orderBits_ >> j) & 1) orders_[size_t(j)].Show(1, 1, present);
  }
}

void CInterfaceWnd::HideOrders(int present) {
  for (int i = 0; i < 4; ++i)
    if ((pageBits_ >> i) & 1) tabs_[size_t(i)].Show(0, 1, present);
  for (int j = 0; j < kOrderCount; ++j)
    if ((orderBits_ >> j) & 1) orders_[size_t(j)].Show(0, 1, present);
}

// Call CloseSubPage first when a sub-page is open. This clears buildingPage_ itself, and
// CloseSubPage would then find nothing to close and leave the building slots on screen.
void CInterfaceWnd::EnterOrdersMode() {
  infoPanel_.Show(1, 1, 1);
  // Command 1 appears in network games only.
  for (int i = 0; i < 4; ++i)
    if (i != 1 || network_) commands_[size_t(i)].Show(1, 1, 1);
  ShowOrders(1);
  ordersMode_ = 1;
  buildingPage_ = 0;
}

// Chooses the button array by buildingPage_ alone, so the page flag must be set before slots are
// filled and must stay set until they are hidden.
ui::CSkinIconButton& CInterfaceWnd::SlotButton(int slot) {
  if (buildingPage_) return buildings_[size_t(slot)];
  return spells_[size_t(slot)];
}

int CInterfaceWnd::SlotLimit() const { return buildingPage_ ? kBuildingTypes : int(spellFlags_.size()); }

// The value is an index from 0, not a type number: for buildings it is the offset from
// kFirstBuildingType, for spells the position in spellFlags_.
bool CInterfaceWnd::SlotAvailable(int value) const {
  if (value < 0 || value >= SlotLimit()) return false;
  return buildingPage_ ? buildable_[size_t(value)] != 0 : spellFlags_[size_t(value)] != 0;
}

void CInterfaceWnd::FillSlot(int slot, int value) {
  // Remembered because NextSlots and PreviousSlots continue from the values in the last and first
  // slot.
  slots_[size_t(slot)] = value;
  if (buildingPage_) {
    SetBuildingContent(slot, kFirstBuildingType + value);
    buildings_[size_t(slot)].SetCheck(0, 0, 0);
  } else {
    SetSpellContent(slot, value);
  }
  SlotButton(slot).Show(1, 1, 1);
}

void CInterfaceWnd::HideSlots() {
  for (int k = 0; k < kSlotCount; ++k) SlotButton(k).Show(0, 1, 1);
}

void CInterfaceWnd::OpenBuildingPage() { OpenSubPage(true); }

void CInterfaceWnd::OpenSpellPage() { OpenSubPage(false); }

// Puts away the orders view before the slots are drawn. With ordersMode_ at 0, action keys go
// through the shortcut table and ShowPage switches directly instead of sending a command.
void CInterfaceWnd::OpenSubPage(bool buildings) {
  pressed_ = -1;
  infoPanel_.Show(0, 1, 1);
  for (screens::CCaptionWidget& c : commands_) c.Show(0, 1, 1);
  HideOrders(1);
  ordersMode_ = 0;
  (buildings ? buildingPage_ : spellPage_) = 1;
  FillSlotsFrom(0);
  abort_.SetTooltipText(External(buildings ? 41 : 42), 0);
  abort_.Show(1, 1, 1);
}

// Fills the slots from 0 with the available entries from `first` upward;
// "next" shows when one more remains.
void CInterfaceWnd::FillSlotsFrom(int first) {
  // With exactly eighteen entries available the loop runs out and "next" is left as the caller set
  // it; a nineteenth finds slot at 18 and shows it.
  int slot = 0;
  for (int v = first; v < SlotLimit(); ++v) {
    if (!SlotAvailable(v)) continue;
    if (slot == kSlotCount) {
      next_.Show(1, 1, 1);
      break;
    }
    FillSlot(slot++, v);
  }
}

void CInterfaceWnd::NextSlots() {
  if (!buildingPage_ && !spellPage_) return;
  previous_.Show(1, 1, 1);
  // Hidden first, since FillSlotsFrom only ever shows this button.
  next_.Show(0, 1, 1);
  HideSlots();
  // Continues after the entry in the last slot, which is filled whenever FillSlotsFrom has offered
  // "next".
  FillSlotsFrom(slots_[kSlotCount - 1] + 1);
}

void CInterfaceWnd::PreviousSlots() {
  if (!buildingPage_ && !spellPage_) return;
  previous_.Show(0, 1, 1);
  next_.Show(1, 1, 1);
  HideSlots();
  // Fills from the last slot down while the values fall, so the entries still read upward on
  // screen. If 36 entries lie before the first slot, the nearest eighteen take slots 17 to 0 and
  // the next one found brings "previous" back.
  int slot = kSlotCount - 1;
  for (int v = slots_[0] - 1; v >= 0; --v) {
    if (!SlotAvailable(v)) continue;
    if (slot < 0) {
      previous_.Show(1, 1, 1);
      break;
    }
    FillSlot(slot--, v);
  }
}

// Does nothing when no sub-page is open. The slots are hidden before the flag is cleared because
// SlotButton needs it to find the right array.
void CInterfaceWnd::CloseSubPage() {
  if (!buildingPage_ && !spellPage_) return;
  HideSlots();
  previous_.Show(0, 1, 1);
  next_.Show(0, 1, 1);
  abort_.Show(0, 1, 1);
  if (buildingPage_)
    buildingPage_ = 0;
  else
    spellPage_ = 0;
}

// Without a type table the button still gets an image path, made of the prefix alone, and an empty
// tooltip.
void CInterfaceWnd::SetBuildingContent(int slot, int type) {
  std::string icon;
  std::string tip;
  if (const CTypeTable* types = TypeTable_Instance()) {
    types->GetOrderPanelName(type, icon);
    const char* name = types->GetTypeName(type, false);
    // A type without a name gives a null pointer, which a string cannot be built from.
    tip = name ? name : "";
    int step = 0;
    const int item = types->FindRawMaterialStep(type, kMaterialStepBase, step);
    // Only a step other than 0 adds the cost. Name A, material B and a total of 40 give "A (B:
    // 40)". Text beyond 511 characters is cut off by snprintf.
    if (step != 0) {
      std::string material;
      types->GetItemName(item + 782, material);
      // A material without a text gets our neutral one.
      if (material.empty()) material = External(kUnknownMaterialString);
      char text[512];
      std::snprintf(text, sizeof text, "%s (%s: %u)", tip.c_str(), material.c_str(),
                    unsigned(types->GetTotalRawWork(type)));
      tip = text;
    }
  }
  ui::CSkinIconButton& b = buildings_[size_t(slot)];
  b.SetIconBitmaps(PathRef(2) + icon, "", "", "", 0, 0);
  b.SetTooltipText(tip, 0);
}

// The index counts places in the power list, and the list gives the table entry to look up. Past
// the end of the list, or without a table, icon and tooltip stay empty.
void CInterfaceWnd::SetSpellContent(int slot, int index) {
  std::string icon, tip;
  if (const CSpellTable* table = Shell().spells; table && index < table->PowerCount()) {
    const int entry = table->PowerList()[size_t(index)];
    table->BuildIconName(&icon, entry, 3);
    if (const SpellDef* r = table->Record(entry)) tip = r->name;
  }
  ui::CSkinIconButton& b = spells_[size_t(slot)];
  b.SetIconBitmaps(PathRef(3) + icon, "", "", "", 0, 0);
  b.SetTooltipText(tip, 0);
}

// Works in two ways. In orders mode it only sends the tab's command to the panel and changes
// nothing here. From a sub-page, which needs force, it closes that page, restores the orders and
// sets the page directly.
void CInterfaceWnd::ShowPage(int page, int force) {
  if (page < 0 || page > 3 || page == currentPage_) return;
  if (!force && !ordersMode_) return;
  if (ordersMode_) {
    SendToSelf(kFirstTab + page);
    return;
  }
  CloseSubPage();
  EnterOrdersMode();
  SetPage(page);
}

// Steps from page 0 to 1, then 1, 2, 3 and back to 1. Page 3 is skipped when its tab is hidden,
// and page 0 is not part of the cycle.
void CInterfaceWnd::NextPage(int force) {
  if (!force && !ordersMode_) return;
  switch (currentPage_) {
    case 0:
      if (tabs_[1].IsVisibleFlag()) ShowPage(1, force);
      break;
    case 1:
      ShowPage(2, force);
      break;
    case 2:
      ShowPage(tabs_[3].IsVisibleFlag() ? 3 : 1, force);
      break;
    default:
      ShowPage(1, force);
      break;
  }
}

// In orders mode the number is an order index and only a visible button reacts. Otherwise it is
// looked up in the shortcut table and can press a spell slot.
void CInterfaceWnd::PressActionKey(int n) {
  if (ordersMode_) {
    if (n < 0 || n >= kOrderCount || !orders_[size_t(n)].IsVisibleFlag()) return;
    orders_[size_t(n)].SetCheck(1, 1, 1);
    SendToSelf(kFirstOrder + n);
    return;
  }
  const int button = ShortcutButton(n);
  if (button >= 0) PressGroupButton(button);
}

// Ignored unless the spell page is open, so these keys press nothing on the building page.
void CInterfaceWnd::PressGroupButton(int n) {
  if (!spellPage_ || n < 0) return;
  const int k = n % kSlotCount;
  if (spells_[size_t(k)].IsVisibleFlag()) SendToSelf(kFirstSpell + k);
}

void CInterfaceWnd::AbortCommand() {
  if (buildingPage_) SendToSelf(kAbort);
}

// The pressed index means a slot on the building page and an order elsewhere, which is why each
// branch has its own limit.
void CInterfaceWnd::ReleaseActionButton() {
  if (pressed_ >= 0) {
    if (buildingPage_) {
      if (pressed_ < kSlotCount) buildings_[size_t(pressed_)].SetCheck(0, 1, 1);
    } else if (pressed_ < kOrderCount) {
      orders_[size_t(pressed_)].SetCheck(0, 1, 1);
    }
  }
  pressed_ = -1;
}

// Keeps availableSpells_ equal to the number of set flags. SetSelection reads that count to decide
// whether the spell page order is offered.
void CInterfaceWnd::SetSlotFlag(int index, int flag) {
  if (index < 0 || index >= int(spellFlags_.size())) return;
  // Kept as 0 or 1 so that the count moves once per change.
  const int value = flag ? 1 : 0;
  if (spellFlags_[size_t(index)] == value) return;
  spellFlags_[size_t(index)] = value;
  availableSpells_ += value ? 1 : -1;
}

// Call after orderBits_ has changed, with the mask it had before; equal masks mean no work. Every
// button is visited, so orders that dropped out are hidden too. Outside orders mode the drawing
// arguments are 0, whatever the caller asked for.
void CInterfaceWnd::ShowOrdersByMask(int previousMask, int redraw) {
  if (orderBits_ == previousMask) return;
  const int draw = redraw && ordersMode_;
  for (int j = 0; j < kOrderCount; ++j) orders_[size_t(j)].Show((orderBits_ >> j) & 1, draw, draw);
}

void CInterfaceWnd::ShowTabsByMask(int previousMask, int redraw) {
  if (pageBits_ == previousMask) return;
  const int draw = redraw && ordersMode_;
  for (int i = 0; i < 4; ++i) tabs_[size_t(i)].Show((pageBits_ >> i) & 1, draw, draw);
}
