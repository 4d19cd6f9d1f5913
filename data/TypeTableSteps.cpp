// Action-cycle steps of buildings and resources, stock and fabrication.

#include "data/TypeQueries.h"

using namespace typedb;

namespace {
// Answers questions about an object's action cycle, its stock and its fabrication stages. Step
// turns a step number, 153 for the first, into an index into the object's steps, and the
// single-step getters build on it. Where an item is given, its category chooses between the weapon
// and the work values. Other queries walk the steps in search of raw material, a tool or a
// creature. The stock queries read the optional stock record, from which CreateStockState also
// sizes a new state.
bool IsWeapon(int category) { return category >= kArmeNormal && category <= kArmeJet; }
}  // namespace

// Step 155 is index 2. Numbers below 153 or past the object's last step give null.
const CycleStep* CTypeQueries::Step(int id, int step) const {
  const auto* o = Object(id);
  const int i = step - kStepBase;
  return o && i >= 0 && i < int(o->steps.size()) ? &o->steps[i] : nullptr;
}

// Category of an item for the step queries: -1 stands for "no weapon".
int CTypeQueries::ItemCategoryOrNoWeapon(int item) const { return item == -1 ? -1 : GetItemCategory(item); }

int CTypeQueries::GetStepItem(int id, int step) const {
  const auto* s = NamedObject(id) ? Step(id, step) : nullptr;
  return s ? uint16_t(s->item) : 0;
}
int CTypeQueries::GetStepOrder(int id, int step) const { return Step(id, step) ? Step(id, step)->order : 0; }
int CTypeQueries::GetStepDelay(int id, int step) const { return Step(id, step) ? Step(id, step)->delay : -1; }
int CTypeQueries::GetStepSoundId(int id, int step) const { return Step(id, step) ? Step(id, step)->sound : -1; }
int CTypeQueries::StepHasDelay(int id, int step) const {
  const auto* s = Step(id, step);
  return s && s->delay != -1 ? 1 : 0;
}
int CTypeQueries::StepHasTimer(int id, int step) const {
  const auto* s = Step(id, step);
  // A step flagged kStepKeepTimer has no timer here even if it has a delay; StepHasDelay ignores
  // that flag.
  return s && s->delay != -1 && !(s->flags & kStepKeepTimer) ? 1 : 0;
}
int CTypeQueries::StepUninitTimer(int id, int step) const {
  const auto* s = Step(id, step);
  return s && (s->flags & kStepKeepTimer) ? 1 : 0;
}
int CTypeQueries::StepIsDead(int id, int step) const {
  const auto* s = Step(id, step);
  return s && (s->flags & kStepDead) ? 1 : 0;
}
int CTypeQueries::StepTakesPerson(int id, int step, int item) const {
  const auto* s = Step(id, step);
  return s && (s->flags & kStepPerson) && IsItemClipping(item) ? 1 : 0;
}
int CTypeQueries::StepProduces(int id, int step) const {
  const auto* o = NamedObject(id);
  const auto* s = o ? Step(id, step) : nullptr;
  return s && (s->flags & kStepProduction) && o->stock && !o->stock->stages.empty() ? 1 : 0;
}

int CTypeQueries::GetStepFrame(int id, int step) const {
  if (!Object(id)) return id;
  const auto* s = Step(id, step);
  if (!s) return 0;
  // Frames from 40 up stand for generic sprites: 40 + 561 = 601, the first generic sprite id, so
  // 45 becomes 606.
  return s->frame >= 40 ? s->frame + 561 : s->frame;
}

// Unlike GetStepFrame, a step using one of the object's own frames returns the object id, and a
// generic sprite without a name returns 0.
int CTypeQueries::GetStepSprite(int id, int step) const {
  const auto* s = NamedObject(id) ? Step(id, step) : nullptr;
  if (!s || s->frame < 40) return id;
  return GetGenericSpriteName(s->frame - 40) ? s->frame + 561 : 0;
}

int CTypeQueries::GetStepWorkValue(int id, int step, int item) const {
  const auto* s = Step(id, step);
  if (!s) return -1;
  const int cat = ItemCategoryOrNoWeapon(item);
  // An item of no category cannot work on the step, so the step number itself comes back instead
  // of a value. Callers must allow for that; GetStepWorkValueRaw has no such case.
  if (cat == kUndefini) return step;
  return IsWeapon(cat) ? s->weaponValue : s->workValue;
}

int CTypeQueries::GetStepWorkValueRaw(int id, int step, int item) const {
  const auto* s = Step(id, step);
  if (!s) return 0;
  return IsWeapon(ItemCategoryOrNoWeapon(item)) ? s->weaponValue : s->workValue;
}

int CTypeQueries::GetStepArmour(int id, int step, int item) const {
  const auto* s = Step(id, step);
  if (!s) return 0;
  const int cat = ItemCategoryOrNoWeapon(item);
  if (cat == kUndefini) return step;
  return IsWeapon(cat) ? s->weaponArmour : s->workArmour;
}

int CTypeQueries::GetNextStep(int id, int step, int item) const {
  const auto* s = Step(id, step);
  if (!s) return -1;
  const int cat = ItemCategoryOrNoWeapon(item);
  if (cat == kUndefini) return step;
  // The stored index is counted from 0: 4 becomes step 157. Item -1 has category -1, which is no
  // weapon, and so takes nextIfCivil.
  return (IsWeapon(cat) ? s->nextIfArmed : s->nextIfCivil) + kStepBase;
}

int CTypeQueries::GetNextStepForItem(int id, int step, int item) const {
  // Asked with -1, so the unarmed successor is used even when item is a weapon. The item matters
  // just for staying on the step when its category is kUndefini.
  const int r = GetNextStep(id, step, -1);
  if (r != -1 && item != -1 && GetItemCategory(item) == kUndefini) return step;
  return r;
}

int CTypeQueries::StepHasItem(int id, int step, int item) const {
  const auto* o = Object(id);
  if (!o) return 0;
  for (int i = step - kStepBase; i >= 0 && i < int(o->steps.size()); ++i)
    if (o->steps[i].item == item) return 1;
  return 0;
}

// Returns the step reached after elapsed time, or -1 while the step's delay has not run out or is
// -1. With delays 10, 5 and 20 on steps 153 to 155, each leading to the next, an elapsed 25 leaves
// 15 after the first, 10 after the second, and ends on 155. Here work is the value of 154, the
// last step left. It is also written when the answer is -1 because of the delay.
int CTypeQueries::AdvanceCycleStep(int id, int step, int elapsed, int& work) const {
  const auto* o = Object(id);
  if (!o || step < kStepBase || step > 181) return -1;
  const auto& steps = o->steps;
  const int si = step - kStepBase;
  if (si >= int(steps.size())) return -1;
  work = steps[si].workValue;
  const int32_t d = steps[si].delay;
  if (d == -1 || elapsed < d) return -1;
  int64_t r = int64_t(elapsed) - d;
  if (r <= d) return steps[si].nextOnTimer + kStepBase;
  int c = si;
  // Bounded: a cycle of zero delays would otherwise never end.
  for (int guard = 0; guard < 4096; ++guard) {
    work = steps[c].workValue;
    const int n = steps[c].nextOnTimer;
    if (n >= int(steps.size())) return n + kStepBase;
    const int32_t dn = steps[n].delay;
    r -= dn;
    if (r < 0 || r <= dn || dn == -1) return n + kStepBase;
    c = n;
  }
  return steps[c].nextOnTimer + kStepBase;
}

// Searches from the given step to the end without wrapping round. A result of 0 comes with stepOut
// 0.
int CTypeQueries::FindRawMaterialStep(int id, int step, int& stepOut) const {
  stepOut = 0;
  const auto* o = Object(id);
  if (!o) return 0;
  for (int i = step - kStepBase; i >= 0 && i < int(o->steps.size()); ++i) {
    if (GetItemCategory(o->steps[i].item) == kBrut) {
      stepOut = i + kStepBase;
      return o->steps[i].item;
    }
  }
  return 0;
}

int CTypeQueries::GetTotalRawWork(int id) const {
  const auto* o = Object(id);
  if (!o) return 0;
  int sum = 0;
  for (size_t i = 0; i < o->steps.size(); ++i) {
    if (GetItemCategory(o->steps[i].item) != kBrut) continue;
    // Work values are running totals along the cycle, so a step adds its rise over the one before.
    // Raw steps of 10, 25, 20 and 40 give 10 + 15 + 20 = 45; the drop to 20 adds nothing.
    const int diff = o->steps[i].workValue - (i > 0 ? o->steps[i - 1].workValue : 0);
    if (diff > 0) sum += diff;
  }
  return sum;
}

int CTypeQueries::GetRemainingWork(int id, int progress) const {
  const auto* o = Object(id);
  if (!o) return 0;
  const int b = GetTotalRawWork(id);
  int i = int(o->steps.size());
  for (size_t k = 0; k < o->steps.size(); ++k) {
    if (GetItemCategory(o->steps[k].item) == kBrut) {
      i = int(k);
      break;
    }
  }
  // The value just before the first raw step is the starting point of progress. With values 5, 20
  // and 40, the last two raw, the total is 35, and progress 15 leaves 35 - 15 + 5 = 25. The clamp
  // keeps the result between 0 and the total, so without raw steps it is 0.
  int c = b - progress + (i > 0 ? o->steps[i - 1].workValue : 0);
  if (c < 0) c = 0;
  if (c > b) c = b;
  return c;
}

int CTypeQueries::GetToolItem(int id) const {
  const auto* o = Object(id);
  if (!o) return 0;
  // The first step that decides wins: an order of 13 beats a tool item that appears later in the
  // cycle.
  for (const auto& s : o->steps) {
    if (GetItemCategory(s.item) == kOutil) return s.item;
    if (s.order == 13) return 45;  // gathering needs the tool of code 45
  }
  return 0;
}

int CTypeQueries::FindCreatureStepTypeImpl(int id, int& stepOut, void* ctx, int (*call)(void*)) const {
  const auto* o = Object(id);
  if (!o) return 0;
  for (size_t i = 0; i < o->steps.size(); ++i) {
    const int v = o->steps[i].creature;
    if (v == 0) continue;
    stepOut = int(i) + kStepBase;
    // A fixed creature is returned as it is; kRandomCreature goes on to the draw below.
    if (v != kRandomCreature) return v;
    int fallback = 0;
    bool haveFallback = false;
    for (int c = 0; c <= 58 && c < int(creatures_.size()); ++c) {
      // Candidates need a name and a kind up to kSauvageCombatant, which also lets in kKindNone
      // and kComplexe.
      if (!creatures_[c].name || GetCreatureKind(c) > kSauvageCombatant) continue;
      if (!haveFallback) {
        // The first candidate gets no draw of its own and is returned if none of the later ones is
        // picked.
        fallback = c;
        haveFallback = true;
        continue;
      }
      const int r = call(ctx);
      // The double remainder folds negative draws into 0-99, so -5 counts as 95. Values 61-99
      // accept the candidate.
      if (((r % 100) + 100) % 100 > 60) return c;
    }
    return fallback;
  }
  return 0;
}

// ---- stock and fabrication

int CTypeQueries::GetStockCount(int id) const {
  // Limited to ids up to 314, as in GetStockItem, while IsStockItem accepts any object id.
  const auto* o = id <= kLastBuilding ? Object(id) : nullptr;
  return o && o->stock ? int(uint8_t(o->stock->stock.size())) : 0;
}

int CTypeQueries::GetStockItem(int id, int i) const {
  const auto* o = id <= kLastBuilding ? Object(id) : nullptr;
  if (!o || !o->stock || i < 0 || i >= int(o->stock->stock.size())) return 0;
  return uint16_t(o->stock->stock[i]);
}

int CTypeQueries::IsStockItem(int id, int value) const {
  const auto* o = Object(id);
  if (!o || !o->stock) return 0;
  for (int16_t v : o->stock->stock)
    if (uint16_t(v) == uint16_t(value)) return 1;
  return 0;
}

int CTypeQueries::GetStockResourceAmounts(int id, int, int16_t* amounts79) const {
  // Cleared before any test, so the caller sees zeros on failure too. The array must have room for
  // 79 entries.
  for (int i = 0; i < 79; ++i) amounts79[i] = 0;
  const auto* o = Object(id);
  if (!o || !o->stock) return 0;
  const auto& stages = o->stock->stages;
  for (int s = 0; s <= o->stock->stageBound && s < int(stages.size()); ++s) {
    if (stages[s].rawInputs.empty()) continue;
    for (const RawInput& in : stages[s].rawInputs) {
      if (GetItemCategory(in.item) != kBrut) continue;
      const int p = GetItemIaParam(in.item);
      // Assigned, not added: if two inputs share a param, the later one stands.
      if (p >= 0 && p < 79) amounts79[p] = in.amount;
    }
    // The first stage with raw inputs settles the answer, even if none of them was of category
    // kBrut; later stages are not looked at.
    return 1;
  }
  return 0;
}

// Null without a stock record or stages; otherwise the caller owns the state. A stage outside the
// list still gives a state, with no raw input bytes.
std::unique_ptr<StockState> CTypeQueries::CreateStockState(int id, int stage) const {
  const auto* o = Object(id);
  if (!o || !o->stock || o->stock->stages.empty()) return nullptr;
  auto st = std::make_unique<StockState>();
  st->actorCounters.assign(o->stock->actorLists.size(), 0);
  st->actorBytes.assign(o->stock->actorLists.size(), 0);
  if (stage >= 0 && stage < int(o->stock->stages.size()))
    st->rawInputBytes.assign(o->stock->stages[stage].rawInputs.size(), 0);
  st->stage = uint8_t(stage);
  return st;
}
