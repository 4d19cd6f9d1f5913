// Text queries and sprite file names of the type database.

#include <string>

#include "data/Pose.h"
#include "data/TypeQueries.h"

using namespace typedb;

namespace {
bool InRange(int id, int lo, int hi) { return id >= lo && id <= hi; }
bool IsItemId(int id) { return id >= kItemIdBase && id <= 883; }

// An empty text leaves the caller's buffer as it was, so getters built on this keep whatever
// default the caller put there. The getters that assign directly overwrite it even with an empty
// text.
void CopyIf(const std::string& text, std::string& buffer) {
  if (!text.empty()) buffer = text;
}

std::string DirectionSuffix(int d) { return std::to_string(d); }

// Indexed by the turning frame 0..15 of action slot 5. The two digits are neighbouring directions,
// wrapping from 8 to 1, so frames 15 and 0 share "81".
const char* const kPairSuffix[16] = {"81", "12", "12", "23", "23", "34", "34", "45",
                                     "45", "56", "56", "67", "67", "78", "78", "81"};
// For each turning frame, the zero-based direction that a standing sprite uses instead: the first
// digit of the pair above, less one. Frame 3 ("23") gives 1, which is then written as "2".
const int kTurnToStandFrame[16] = {7, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7};
}  // namespace

// The lookups run in turn and a later hit replaces an earlier one. The result is null for an id
// outside the editor's range, for one hidden by its flag when `shownOnly` is set, and for a record
// without a name. The pointer leads into the record's own string, so the caller must not free it.
const char* CTypeQueries::GetTypeName(int id, bool shownOnly) const {
  if (id < 0 || id >= kEditorIds) return nullptr;
  if (shownOnly && GetEditorFlag(id) == 0) return nullptr;
  const std::optional<std::string>* name = nullptr;
  if (const auto* b = Boat(id)) name = &b->name;
  if (InRange(id, kFirstObject, 529) && Object(id)) name = &Object(id)->name;
  if (const auto* c = Creature(id)) name = &c->name;
  return name && *name ? (*name)->c_str() : nullptr;
}

// An object record ends the search even when it has no name, and the buffer then stays untouched.
// An id that no kind of record answers clears it.
void CTypeQueries::GetInterfaceText(int id, std::string& buffer) const {
  if (const auto* o = Object(id)) {
    if (o->name) buffer = o->interfaceText;
    return;
  }
  if (IsItemId(id)) {
    buffer = Item(id - kItemIdBase) ? Item(id - kItemIdBase)->interfaceStrings[1] : std::string();
  } else if (const auto* c = Creature(id)) {
    buffer = c->interfaceText;
  } else if (const auto* b = Boat(id)) {
    buffer = b->interfaceText;
  } else {
    buffer.clear();
  }
}

// The buffer changes only when a non-empty text is found. Within the shore range, integer division
// drops the orientation, so the eight ids of a group all lead to one record.
void CTypeQueries::GetOrderPanelName(int id, std::string& buffer) const {
  if (const auto* b = Boat(id)) {
    if (b->name) CopyIf(b->orderPanelName, buffer);
  } else if (const auto* c = Creature(id)) {
    CopyIf(c->orderPanelName, buffer);
  } else if (InRange(id, kFirstObject, kLastObject)) {
    // Shore orientations answer with a copy of their group's record.
    if (id >= kFirstShoreGroup && id <= 302) id = 249 + 8 * ((id - kFirstShoreGroup) / 8);
    if (const auto* o = NamedObject(id)) CopyIf(o->orderPanelName, buffer);
  }
}

// The first kind of record that answers decides: if its text is empty or its name missing, the
// later kinds are not tried and the buffer keeps its value.
void CTypeQueries::GetCollectorName(int id, std::string& buffer) const {
  if (IsItemId(id)) {
    if (const auto* r = Item(id - kItemIdBase)) CopyIf(r->interfaceStrings[2], buffer);
  } else if (const auto* b = Boat(id)) {
    if (b->name) CopyIf(b->collectorText, buffer);
  } else if (const auto* c = Creature(id)) {
    CopyIf(c->collectorText, buffer);
  } else if (const auto* o = NamedObject(id)) {
    CopyIf(o->collectorText, buffer);
  } else if (const auto* g = Goods(id)) {
    if (g->name) CopyIf(g->collectorText, buffer);
  } else if (const auto* g = Generic(id)) {
    if (g->name) CopyIf(g->collectorText, buffer);
  }
}

void CTypeQueries::GetInteriorPanelName(int id, std::string& buffer) const {
  if (const auto* c = Creature(id))
    buffer = c->interiorPanelName;
  else
    buffer.clear();
}

// Unlike the interior name, an id that is no creature leaves the buffer as it was.
void CTypeQueries::GetExteriorPanelName(int id, std::string& buffer) const {
  if (const auto* c = Creature(id)) buffer = c->exteriorPanelName;
}

void CTypeQueries::GetIconName(int id, std::string& buffer) const {
  if (InRange(id, kFirstObject, kLastBuilding) && Object(id))
    buffer = Object(id)->iconName;
  else if (const auto* b = Boat(id))
    buffer = b->iconName;
}

void CTypeQueries::GetItemName(int id, std::string& buffer) const {
  const auto* r = IsItemId(id) ? Item(id - kItemIdBase) : nullptr;
  buffer = r ? r->interfaceStrings[0] : std::string();
}

// Never returns null: an id out of range or without an icon of its own gets the default icon, and
// the result is an empty string while there is no shared data.
const char* CTypeQueries::GetEditorIcon(int id) const {
  if (!shared_) return "";
  if (id >= 0 && id < kEditorIds && !shared_->editorIcons[id].empty()) return shared_->editorIcons[id].c_str();
  return shared_->defaultEditorIcon.c_str();
}

// ---- sprite file names

int CTypeQueries::BuildWakeSailName(int id, int d, std::string& buffer) const {
  // Like the other name builders, this appends to the buffer, so a prefix already there survives.
  // 1 means that a name was added.
  if (!InRange(id, kFirstSail, kLastSail)) return 0;
  const auto* p = BoatPart(id);
  if (!p || !p->name) return 0;
  buffer += *p->name + DirectionSuffix(d) + ".WSK";
  return 1;
}

int CTypeQueries::BuildOarName(int id, int d, std::string& buffer) const {
  const bool left = InRange(id, kFirstLeftOar, kLastLeftOar);
  if (!left && !InRange(id, kFirstRightOar, kLastRightOar)) return 0;
  const auto* p = BoatPart(id);
  if (p && p->name) buffer += *p->name + DirectionSuffix(d) + (left ? "G" : "D") + ".WSK";
  return 0;  // callers never read the result
}

// Both outputs stay untouched when the boat or its sprite name is missing; `type` is set only
// together with a name.
int CTypeQueries::BuildStillWakeName(int id, int d, std::string& buffer, int& type) const {
  const auto* b = Boat(id);
  if (!b) return 0;
  const char* name = GetGenericSpriteName(b->stillWakeSprite);
  if (!name) return 0;
  buffer += std::string(name) + DirectionSuffix(d) + ".WSK";
  type = b->stillWake;
  return 1;
}

int CTypeQueries::BuildMovingWakeName(int id, int d, std::string& buffer, int& type) const {
  const auto* b = Boat(id);
  if (!b) return 0;
  const char* name = GetGenericSpriteName(b->movingWakeSprite);
  if (!name) return 0;
  buffer += std::string(name) + DirectionSuffix(d) + ".WSK";
  type = b->movingWake;
  return 1;
}

// Tries goods, then the other ids from the oars up, then boats, then creatures. Each return of 0
// comes before the first append, so a failed call leaves the buffer unchanged.
int CTypeQueries::BuildSpriteName(int id, int code, std::string& buffer, int equipment) const {
  if (const auto* g = Goods(id)) {
    if (g->root.empty()) return 0;
    buffer += g->root;
    return 1;
  }
  if (id >= kFirstLeftOar && !InRange(id, kFirstGoods, kLastGoods)) {
    // Each band names its own record; generic objects and boat parts have
    // roots of their own.
    const std::string* root = nullptr;
    if (const auto* o = Object(id)) root = &o->root;
    if (const auto* p = BoatPart(id)) root = &p->root;
    if (const auto* g = Generic(id)) root = &g->root;
    if (!root || root->empty()) return 0;
    buffer += *root;
    return 1;
  }
  if (const auto* b = Boat(id)) {
    if (!b->name) return 0;
    int d = code;
    // For a wreck the direction comes from the pose slot, counted from 89: slot 91 gives 3. In
    // other poses the code itself is the direction.
    if (PoseKind(code) == 11) {
      const char* wreck = GetGenericSpriteName(b->wreckSprite);
      if (!wreck) return 0;
      buffer += wreck;
      d = PoseToSlot(code) - 89 + 1;
    } else {
      buffer += b->root;
    }
    buffer += DirectionSuffix(d) + ".WSK";
    return 1;
  }
  const auto* c = Creature(id);
  // The action slots are indexed below without further checks, so a shorter list has to be turned
  // away here.
  if (!c || c->actions.size() < size_t(kActionSlots)) return 0;
  const int s = PoseToSlot(code);
  // A slot outside 1..96 matches no range and keeps these values: action 1, direction 1.
  int a = 1, f = 0;
  struct Range {
    int first, last, slot;
  };
  // Slot 35 falls in 33..40 and gives action 8, frame 2. The turning range 17..32 is sixteen wide
  // because it has frames between directions; the others have eight.
  static const Range kRanges[] = {{1, 8, 1},    {9, 16, 2},   {17, 32, 5}, {33, 40, 8}, {41, 48, 3}, {49, 56, 7},
                                  {57, 64, 10}, {65, 72, 11}, {73, 80, 6}, {81, 88, 4}, {89, 96, 9}};
  for (const Range& r : kRanges) {
    if (s >= r.first && s <= r.last) {
      a = r.slot;
      f = s - r.first;
    }
  }
  int eq = equipment >= 0 && equipment < kItemCodeCount ? equipment : 0;
  // An item without a work flag is dropped except in action 8, and the two magic categories below
  // survive only in action 3.
  if (GetItemWorkFlag(eq) == 0 && a != 8) eq = 0;
  const int cat = GetItemCategory(eq);
  if ((cat == kMagie || cat == kAmagie) && a != 3) eq = 0;
  // A creature whose turning action is abbreviated "ST" borrows the standing sprites: turning
  // frame 3 becomes action 1, frame 1, and so suffix "2".
  if (a == 5 && c->actions[5].abbreviation == "ST") {
    a = 1;
    f = kTurnToStandFrame[f & 15];
  }
  const int held = c->inventory[eq];
  buffer += c->actions[a].folder;
  buffer += c->root;
  buffer += held == 0 ? std::string("__") : std::string(GetItemShortName(held));
  buffer += c->actions[a].abbreviation;
  buffer += a == 5 ? std::string(kPairSuffix[f & 15]) : DirectionSuffix(f + 1);
  buffer += ".Wsk";
  return 1;
}

// Returns -1 without a step, 0 when the object has no name, otherwise the step's frame. `sprite`
// stays -1 unless the frame stands for a generic sprite.
int CTypeQueries::BuildStepSpriteName(int id, int step, std::string& buffer, int& sprite, int d) const {
  sprite = -1;
  if (id < 60) return -1;
  const CycleStep* st = Step(id, step);
  if (!st) return -1;
  const int f = st->frame;
  // Frames from 40 up number the generic sprites: 43 is sprite 3, moved up to the generic id range
  // only if that sprite has a name.
  if (f >= 40) {
    sprite = f - 40;
    if (const char* name = GetGenericSpriteName(f - 40)) {
      buffer += name;
      sprite = f - 40 + kFirstGenericSprite;
    }
    return f;
  }
  const auto* o = NamedObject(id);
  if (!o) return 0;
  buffer += *o->name;
  // Only mobile objects get a direction and an extension; the others get the bare name.
  if (o->mobile) buffer += DirectionSuffix(d) + ".WSK";
  return f;
}
