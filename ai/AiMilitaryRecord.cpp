/*
 * Saves the controller's military goals as 32-bit numbers and object ids, and rebuilds them in
 * stages, because goals are restored before their units and boats are handed back. The two read
 * functions fill a CAiSavedMilitary, from which RestoreMilitaryGoals makes empty goals and queues
 * the unit ids. While restoring is set, HandToSavedGoal and HandSavedTransport put each returning
 * object into its goal. FinishMilitaryRestore must come last: it relaunches the saved expeditions
 * and drops the saved state. Writer and reader have to agree on the order of fields.
 * WalkMilitaryState stands apart and reports the live state to a visitor.
 */
#include "ai/AiMilitaryRecord.h"

#include <algorithm>

#include "ai/AiDefence.h"
#include "ai/AiExpedition.h"
#include "ai/AiRecord.h"
#include "ai/AiSettlement.h"
#include "ai/PlayerCtrl.h"
#include "ai/WorldAccess.h"
#include "platform/ByteSpan.h"
#include "world/StateWalk.h"

namespace {
// Writes the count and then the ids, the layout ReadIds expects.
void Ids(platform::ByteWriter& out, const std::list<CAiUnit*>& units) {
  out.I32(int32_t(units.size()));
  for (const CAiUnit* u : units) out.I32(u->ObjectId());
}
// Four 32-bit zeros make the 16 bytes that the reader skips at the head of each goal entry.
void Zeros(platform::ByteWriter& out) {
  for (int i = 0; i < 4; ++i) out.I32(0);
}
// Appends to ids. The count is checked against the bytes left before the loop, so a damaged count
// cannot make the vector grow: with 12 bytes remaining, 3 passes and 4 fails. The test for a
// negative count has to precede the cast to size_t.
bool ReadIds(platform::ByteReader& in, std::vector<int32_t>* ids) {
  const int32_t count = in.I32();
  if (!in.Ok() || count < 0 || size_t(count) > in.Remaining() / 4) return false;
  for (int32_t i = 0; i < count; ++i) ids->push_back(in.I32());
  return in.Ok();
}
bool Contains(const std::vector<int32_t>& ids, int32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}
}  // namespace

// Reads the sections in the order WriteMilitaryGoals writes them. A negative count is a valid end
// of the record: ended is set and the result is true as long as the reader is still Ok. Entries
// read before a failure stay in saved.
bool AiMilitary_ReadGoals(platform::ByteReader& in, CAiSavedMilitary* saved, bool* ended, std::string* what) {
  *ended = false;
  auto fail = [&](const char* w) {
    *what = w;
    return false;
  };
  int32_t count = in.I32();
  if (count < 0) return *ended = true, in.Ok() || fail("own record cut short");
  // An entry takes 48 bytes: 16 skipped and eight fields of 4.
  if (size_t(count) > in.Remaining() / 48) return fail("own record expeditions");
  for (int32_t i = 0; i < count; ++i) {
    in.Skip(16);
    CAiSavedMilitary::Expedition e{};
    for (int32_t* v : {&e.sourceX, &e.sourceY, &e.targetX, &e.targetY, &e.mask, &e.priority, &e.units, &e.kind})
      *v = in.I32();
    saved->expeditions.push_back(e);
  }
  count = in.I32();
  if (count < 0) return *ended = true, in.Ok() || fail("own record cut short");
  // The entries vary in length, so the count has no check up front; ReadIds fails once the reader
  // is no longer Ok, and that stops the loop.
  for (int32_t i = 0; i < count; ++i) {
    in.Skip(16);
    CAiSavedMilitary::Embark e{};
    // Despite its name, boat receives the ordered flag, written as 0 or 1. The object id of the
    // vessel is in transport, with -1 for none.
    for (int32_t* v : {&e.x, &e.y, &e.kind, &e.boat, &e.transport}) *v = in.I32();
    if (!ReadIds(in, &e.units)) return fail("own record embark goal");
    saved->embarks.push_back(std::move(e));
  }
  count = in.I32();
  if (count < 0) return *ended = true, in.Ok() || fail("own record cut short");
  for (int32_t i = 0; i < count; ++i) {
    in.Skip(16);
    CAiSavedMilitary::March m{};
    for (int32_t* v : {&m.x, &m.y, &m.kind}) *v = in.I32();
    if (!ReadIds(in, &m.units)) return fail("own record group-task goal");
    saved->marches.push_back(std::move(m));
  }
  return in.Ok() || fail("own record cut short");
}

// Boats come before units, as WriteCommandGoal writes them. The command flag is set even if the
// reading then fails.
bool AiMilitary_ReadCommand(platform::ByteReader& in, CAiSavedMilitary* saved) {
  saved->command = true;
  return ReadIds(in, &saved->commandBoats) && ReadIds(in, &saved->commandUnits);
}

// ---- the controller's side

void CComputerPlayer::WriteMilitaryGoals(platform::ByteWriter& out) const {
  // Each of the three sections is a count followed by its entries, and an empty list still writes
  // its 0.
  out.I32(int32_t(expeditionGoals_.size()));
  for (const CZoneExpeditionGoal* g : expeditionGoals_) {
    Zeros(out);
    for (int32_t v : {g->SourceX(), g->SourceY(), g->TargetX(), g->TargetY(), int32_t(g->CategoryMask()),
                      g->PriorityValue(), g->UnitCount(), g->ExpeditionKind()})
      out.I32(v);
  }
  out.I32(int32_t(embarkGoals_.size()));
  for (const CEmbarkGoal* g : embarkGoals_) {
    Zeros(out);
    for (int32_t v : {g->DestX(), g->DestY(), g->ExpeditionKind(), int32_t(g->IsOrdered() ? 1 : 0),
                      g->Transport() ? g->Transport()->ObjectId() : -1})
      out.I32(v);
    Ids(out, g->Working());
  }
  out.I32(int32_t(groupTaskGoals_.size()));
  for (const CGroupTaskGoal* g : groupTaskGoals_) {
    Zeros(out);
    for (int32_t v : {g->PointX(), g->PointY(), g->ExpeditionKind()}) out.I32(v);
    Ids(out, g->Working());
  }
}

// Stores a presence flag, the boats and the units. Target, mode and clan are not written here, as
// RestoreMilitaryGoals takes them from the controller's own fields.
void CComputerPlayer::WriteCommandGoal(platform::ByteWriter& out) const {
  if (!commandGoal_) {
    out.I32(0);
    return;
  }
  out.I32(1);
  out.I32(int32_t(commandGoal_->Transports().size()));
  for (const CAiBuilding* b : commandGoal_->Transports()) out.I32(b->ObjectId());
  Ids(out, commandGoal_->Working());
}

// The expedition fields must be restored before this call, because the command goal is built from
// them. Saved expeditions wait for FinishMilitaryRestore, which needs the settlements.
void CComputerPlayer::RestoreMilitaryGoals(CAiSavedMilitary saved) {
  for (auto& e : saved.embarks) {
    e.goal = new CEmbarkGoal(this, e.x, e.y, e.kind);
    e.goal->SetOrdered(e.boat);
    embarkGoals_.push_back(e.goal);
    pendingUnitIds.insert(pendingUnitIds.end(), e.units.begin(), e.units.end());
  }
  for (auto& m : saved.marches) {
    m.goal = new CGroupTaskGoal(this, m.x, m.y, m.kind);
    groupTaskGoals_.push_back(m.goal);
    pendingUnitIds.insert(pendingUnitIds.end(), m.units.begin(), m.units.end());
  }
  if (saved.command) {
    delete commandGoal_;
    commandGoal_ = new CCommandGoal(this, targetX, targetY, expeditionModeWord, targetClan);
    pendingUnitIds.insert(pendingUnitIds.end(), saved.commandUnits.begin(), saved.commandUnits.end());
  }
  // Moved last, so the goal pointers set in the entries above go along and the hand-over functions
  // can find the goals by id.
  savedMilitary_ = std::make_unique<CAiSavedMilitary>(std::move(saved));
}

// True means a goal has taken the unit. Ferries are searched first, then marches, then the command
// goal, and the first list with the id wins.
bool CComputerPlayer::HandToSavedGoal(CAiUnit* unit) {
  if (!restoring || !savedMilitary_) return false;
  const int32_t id = unit->ObjectId();
  for (auto& e : savedMilitary_->embarks) {
    if (!Contains(e.units, id)) continue;
    e.goal->AddPassenger(unit);
    return true;
  }
  for (auto& m : savedMilitary_->marches) {
    if (!Contains(m.units, id)) continue;
    m.goal->AddMember(unit);
    return true;
  }
  if (commandGoal_ && Contains(savedMilitary_->commandUnits, id)) {
    commandGoal_->RestoreMember(unit);
    return true;
  }
  return false;
}

// The command goal's boats take precedence. A ferry that already has a transport is passed over,
// so a repeated call does not replace it.
void CComputerPlayer::HandSavedTransport(CAiBuilding* record) {
  if (!restoring || !savedMilitary_ || !record) return;
  const int32_t id = record->ObjectId();
  if (commandGoal_ && Contains(savedMilitary_->commandBoats, id)) return commandGoal_->AddTransport(record);
  for (auto& e : savedMilitary_->embarks)
    if (e.transport == id && !e.goal->Transport()) return e.goal->SetTransport(record);
}

void CComputerPlayer::FinishMilitaryRestore() {
  // Emptying the member first makes HandToSavedGoal refuse from here on, so a unit refiled below
  // cannot be matched to a goal that was just deleted.
  std::unique_ptr<CAiSavedMilitary> saved = std::move(savedMilitary_);
  if (!saved) return;
  // Without a world both sizes are 0, so the range check rejects each saved expedition.
  const int w = world_ ? world_->GetMapWidth() : 0, h = world_ ? world_->GetMapHeight() : 0;
  for (const auto& e : saved->expeditions) {
    if (e.sourceX < 0 || e.sourceX >= w || e.sourceY < 0 || e.sourceY >= h) continue;
    if (CAiSettlement* s = FindSettlementAt(e.sourceX, e.sourceY))
      LaunchExpedition(s, uint32_t(e.mask), e.units, e.priority, e.targetX, e.targetY, e.kind);
  }
  for (const auto& e : saved->embarks) {
    CEmbarkGoal* goal = e.goal;
    CAiBuilding* boat = goal->Transport();
    // A transport with no water beside it any more cannot sail.
    if (!boat || !world_ || world_->FindMooringPlace(boat->GetObject()) != 0) continue;
    // The loop runs over the saved entries and not over embarkGoals_, so removing a goal from that
    // list does not disturb it. The units are taken out before the deletion and then refiled.
    embarkGoals_.remove(goal);
    boat->goal = nullptr;
    const std::list<CAiUnit*> units = goal->TakeWorking();
    delete goal;
    for (CAiUnit* unit : units) {
      RemoveUnit(unit);
      AddUnit(unit);
    }
  }
}

void CComputerPlayer::WalkMilitaryState(IStateVisitor& v) const {
  v.BeginGroup("military");
  for (int32_t x : {expeditionModeWord, sourceX, sourceY, targetX, targetY, expeditionSize, targetClan})
    v.I32("expedition", x);
  // Packs three flags into one byte: expeditionMode in bit 0, launched in bit 1, commandFinished
  // in bit 2. Mode 1, not launched and finished gives 5. Each must be 0 or 1, or the bits would
  // run together.
  v.U8("modes", uint32_t(expeditionMode) | uint32_t(launched) << 1 | uint32_t(commandFinished) << 2);
  auto goal = [&v](const CAiGoal* g) { g->WalkState(v); };
  v.BeginList("defence");
  for (const CAiGoal* g : defenceGoals_) goal(g);
  v.EndList();
  v.BeginList("embark");
  for (const CAiGoal* g : embarkGoals_) goal(g);
  v.EndList();
  v.BeginList("march");
  for (const CAiGoal* g : groupTaskGoals_) goal(g);
  v.EndList();
  // Written as a list of none or one, so the absence of a command goal shows as an empty list.
  v.BeginList("command");
  if (commandGoal_) goal(commandGoal_);
  v.EndList();
  v.EndGroup();
}
