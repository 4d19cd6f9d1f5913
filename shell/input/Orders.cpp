// Target mode (an order button was pressed: the next clicks pick the order's
// targets), the order and spell buttons, and the minimap click.

#include "data/InterfaceMsgTable.h"
#include "shell/GameState.h"
#include "shell/GameWnd.h"
#include "shell/InterfacePanel.h"
#include "shell/input/InputSupport.h"
#include "world/GameMap.h"

using namespace shellinput;

namespace {
// Orders that need a second target (a source, then a destination).
bool TakesTwoTargets(int code) { return code == 9 || code == 12 || code == 29; }
// Orders the buttons give at once, without a target.
bool ActsAtOnce(int code) { return code == 2 || code == 25 || code == 34; }

// Steps count from 1 but the table from 0. Validity 2 picks variant 0, anything else variant 1; an
// empty name falls back to a general one.
std::string ShapeName(int code, int validity, int step) {
  const data::CInterfaceMsgTable& table = data::InterfaceMsgTable();
  std::string_view name = table.GetInterfaceOrderWord(code, step - 1, validity != 2 ? 1 : 0);
  if (name.empty()) name = table.GetNoSelectionName(0);
  return std::string(name);
}
}  // namespace

// Starts target mode with the not-valid cursor. The button handlers call SetOrderTarget right
// after it, which sets targetValid for the new order.
void CGameWnd::BeginOrderMode(int code) {
  CGameState* s = State();
  if (!s || !HasSelection(RefreshSelection(*this))) return;
  s->orderCode = code;
  s->targetMode = 1;
  // Keeps mouse messages coming to this window until GiveTargetOrder or EndOrderMode releases the
  // capture.
  SetCapture();
  SetCursorShape(*this, FormatObjectName(code, 1, 1));
  s->targetStep = code == 2 ? 0 : 1;
}

std::string CGameWnd::FormatObjectName(int code, int validity, int step) {
  // GiveTargetOrder refuses a click until this is set. Code that must not arm the click calls
  // ShapeName directly.
  if (CGameState* s = State()) s->cursorShapeSet = 1;
  return ShapeName(code, validity, step);
}

// Tests an object as the target of the current step and shows the result in the cursor. Outside
// target mode it only refreshes the selection.
void CGameWnd::SetOrderTarget(CGameObject* object) {
  CGameState* s = State();
  CGameMap* world = World();
  if (!s || !world) return;
  CObjectList* selection = RefreshSelection(*this);
  if (!s->targetMode) return;
  ForgetVanishedObjects();
  const uint16_t id = object ? object->id : 0xFFFF;
  if (s->targetStep == 1) {
    s->firstTarget = object;
    firstTargetId_ = id;
  }
  if (s->targetStep == 2) {
    s->secondTarget = object;
    secondTargetId_ = id;
  }
  const int result = world->GetCursorAction(s->orderCode, selection, s->firstTarget, s->secondTarget, s->cursorCellX,
                                            s->cursorCellY, s->targetStep);
  // Only result 2 is valid. A refused object is cleared from its own step, so a first target
  // already chosen survives a bad second one.
  s->targetValid = result == 2;
  if (!s->targetValid) {
    if (s->targetStep == 1) s->firstTarget = nullptr;
    if (s->targetStep == 2) s->secondTarget = nullptr;
  }
  SetCursorShape(*this, FormatObjectName(s->orderCode, result, s->targetStep));
}

bool CGameWnd::GiveTargetOrder(bool add) {
  CGameState* s = State();
  CGameMap* world = World();
  if (!s || !world) return false;
  ForgetVanishedObjects();
  // Returning false after ending the mode lets OnLButtonUp use the same click to select.
  if (!s->targetMode || !s->cursorShapeSet || !s->targetValid) {
    EndOrderMode();
    return false;
  }
  if (TakesTwoTargets(s->orderCode) && s->firstTarget && s->targetStep == 1) {
    // The second click needs a target checked for step 2 first: the flag
    // comes back with the next SetOrderTarget.
    s->targetStep = 2;
    s->cursorShapeSet = 0;
    SetCursorShape(*this, ShapeName(s->orderCode, 1, 2));
    return true;
  }
  ReleaseCapture();
  ResetCursorShape(*this);
  // The order reads the code and both targets from the state, so they are cleared only after this
  // call.
  world->OrderSelection(s->orderCode, RefreshSelection(*this), s->firstTarget, s->secondTarget, s->cursorCellX,
                        s->cursorCellY, add ? 2 : 0);
  RefreshSelection(*this);
  s->orderCode = 0;
  s->targetMode = 0;
  s->firstTarget = s->secondTarget = nullptr;
  return true;
}

// Does nothing outside target mode, so handlers can call it without a test and the capture is not
// released needlessly.
void CGameWnd::EndOrderMode() {
  CGameState* s = State();
  if (!s || !s->targetMode) return;
  ReleaseCapture();
  ResetCursorShape(*this);
  s->targetMode = 0;
  s->orderCode = 0;
  s->firstTarget = s->secondTarget = nullptr;
}

void CGameWnd::OnOrderButton(int id) {
  CGameState* s = State();
  CGameMap* world = World();
  if (!s || !world) return;
  // Buttons count from 2991, so 2999 gives code 9, an order with two targets.
  const int code = id - 2990;
  if (ActsAtOnce(code)) {
    world->OrderSelection(code, RefreshSelection(*this), nullptr, nullptr, s->cursorCellX, s->cursorCellY, 0);
    ReleaseActionButton(*this);
  } else {
    BeginOrderMode(code);
  }
  // Checks the object under the resting cursor at once, since no mouse move need follow the
  // button.
  SetOrderTarget(ObjectAt(*this, s->cursorX, s->cursorY));
}

void CGameWnd::OnSpellButton(int id) {
  CGameState* s = State();
  CGameMap* world = World();
  if (!s || !world) return;
  // Spell numbers start at 701, for button 3091.
  const int spell = id - 2390;
  if (CGameObject* first = FirstSelected(RefreshSelection(*this))) {
    s->spellType = spell;
    // The choice is also noted in the clan of the first selected object, if that clan has a
    // special block.
    if (CClan* clan = world->GetClan(first->clan); clan && clan->special) clan->special->chosenSpell = spell;
    // Spells share order code 35; spellType tells which one is meant.
    BeginOrderMode(35);
  }
  SetOrderTarget(ObjectAt(*this, s->cursorX, s->cursorY));
}

void CGameWnd::OnMinimapClick() {
  CGameState* s = State();
  CGameMap* world = World();
  if (!s || !world || !s->dragReady) return;
  world->CentreOnMinimapPoint();
}
