// Trigger evaluation over the bound block: reports re-test the conditions
// of their type, a trigger whose conditions all hold closes and runs its
// consequences. Everything works in place on the block.
//
// Peers must evaluate alike: clans, groups, chains and records are walked
// in block order, and nothing here reads a clock or the local player.
#include "ai/Scenario.h"
#include "ai/ScenarioBlock.h"
#include "platform/Log.h"

using namespace scenario;

namespace {
// Compared through the low byte taken as signed, against an unsigned
// payload byte: only 0..127 can match.
bool SameByte(int reported, uint8_t payload) { return int(int8_t(reported)) == int(payload); }

// Direction 0 asks for at least the value, any other direction for at most. Equality satisfies
// both: amount 5 against value 5 holds either way.
bool Compare(uint8_t direction, int32_t amount, int32_t value) {
  return direction == 0 ? amount >= value : amount <= value;
}
}  // namespace

std::string CScenario::Bind(std::vector<uint8_t> block) {
  // The old block goes first, so a refused block leaves the scenario unbound instead of still
  // running the previous one.
  Free();
  BlockShape shape;
  std::string fault = CheckBlock(block, &shape);
  if (!fault.empty()) return fault;
  block_ = std::move(block);
  zoneOffset_ = kZoneOffset;
  variableOffset_ = shape.variableOffset;
  zoneCount_ = shape.zoneCount;
  variableCount_ = shape.variableCount;
  return {};
}

void CScenario::Free() {
  block_.clear();
  // clear() alone would keep the capacity; this asks for the memory back.
  block_.shrink_to_fit();
  zoneOffset_ = variableOffset_ = 0;
  zoneCount_ = variableCount_ = 0;
  variableChanged_ = false;
}

int32_t CScenario::ReadInt(size_t offset) const {
  // A read past the end gives 0 and WriteInt drops such a write, so callers can pass an offset
  // that a freed block no longer covers.
  return offset + 4 <= block_.size() ? scenario::ReadInt(&block_[offset]) : 0;
}

void CScenario::WriteInt(size_t offset, int32_t value) {
  if (offset + 4 <= block_.size()) scenario::WriteInt(&block_[offset], value);
}

int32_t CScenario::Timer() const { return IsBound() ? ReadInt(kTimerAt) : 0; }

int CScenario::Variable(int v) const {
  if (v < 1 || v > variableCount_) return 0;
  return block_[size_t(variableOffset_) + size_t(v) - 1];
}

int32_t CScenario::ZoneCounter(int zone, int clan) const {
  if (zone < 1 || zone > zoneCount_ || clan < 0 || clan >= kClans) return 0;
  // The 16 clan counters follow the 16 bytes of the rectangle. Zone 2, clan 3 is read at 76 + 80 *
  // 1 + 16 + 4 * 3 = 184.
  return ReadInt(size_t(zoneOffset_) + kZoneRecordBytes * size_t(zone - 1) + 16 + 4 * size_t(clan));
}

// `at` is the type byte of a condition. The result is 1 or 0, or 255 when the report concerns
// another clan or code; EvaluateClan then leaves the stored holds byte alone.
int CScenario::EvalCondition(size_t at, int subject, int code, int amount) const {
  if (at >= block_.size()) return 0;
  const uint8_t* p = &block_[at + 1];
  switch (block_[at]) {
    case kGameStart:
      return 1;
    case kClanCounter:
      if (!SameByte(subject, p[0]) || !SameByte(code, p[1])) return 255;
      return Compare(p[2], amount, scenario::ReadInt(p + 3));
    case kTimer:
      return Timer() >= scenario::ReadInt(p);
    case kRenown:
    case kSpareCompare:
      return Compare(p[0], amount, scenario::ReadInt(p + 1));
    case kZonePresence:
      if (!SameByte(subject, p[0])) return 255;
      // Reads the counter kept in the block and ignores the reported amount; the report only
      // prompts the test.
      return ZoneCounter(p[5], p[0]) >= scenario::ReadInt(p + 1);
    case kClanJoin:
    case kBuildingOrderCount:
      return amount >= int32_t(p[0]);
    case kKillCount:
      if (!SameByte(subject, p[0])) return 255;
      return amount >= scenario::ReadInt(p + 1);
    case kVariable:
      return Variable(p[0]) != 0;
    default:
      return 0;
  }
}

void CScenario::Notify(CGameMap& world, int clan, int type, int subject, int code, int amount) {
  if (!IsBound() || held_) return;
  // Consequences can report again while this call still runs. The depth limit bounds that
  // recursion, and depth_ goes down again at the end of each call that raised it.
  if (depth_ >= kMaxReportDepth) {
    platform::LogWarning("scenario: report of type " + std::to_string(type) + " nested too deep, dropped");
    return;
  }
  ++depth_;
  // Wraps instead of overflowing: a timer set near the top goes on counting.
  if (type == kTimer) WriteInt(kTimerAt, int32_t(uint32_t(Timer()) + 1u));
  for (int i = 0; i < kClans && IsBound(); ++i) {
    // -1 addresses every clan, in ascending order.
    if (clan != -1 && i != clan) continue;
    do {
      // Cleared before the pass, so a change made during it is still visible afterwards and sends
      // the same report through the clan again.
      variableChanged_ = false;
      EvaluateClan(world, i, type, subject, code, amount);
    } while (variableChanged_ && IsBound());
  }
  --depth_;
}

void CScenario::EvaluateClan(CGameMap& world, int clan, int type, int subject, int code, int amount) {
  ForEachTrigger(block_, clan, [&](int32_t, size_t t) {
    // A negative number marks a trigger that has fired. The bound test covers a consequence that
    // freed the block in mid-walk; NextTrigger then returns 0 for the empty block.
    if (!IsBound() || ReadInt(t) < 0) return;
    const TriggerParts parts = PartsOf(block_, t);
    int failing = 0;
    for (size_t c : parts.conditions) {
      const uint8_t conditionType = block_[c + 5];
      // Conditions of other types keep the result of their last test, so a trigger can gather its
      // conditions over several reports. Variable conditions are re-tested on every report because
      // a variable may have changed since.
      if (conditionType == type || conditionType == kVariable) {
        const int result = EvalCondition(c + 5, subject, code, amount);
        if (result != 255) block_[c] = uint8_t(result);
      }
      // Counts all conditions, also those not re-tested now: a single zero holds byte keeps the
      // trigger from firing.
      failing += block_[c] == 0;
    }
    if (failing) return;
    // Closed before its consequences run: a nested report cannot fire it again.
    WriteInt(t, -1);
    for (size_t q : parts.consequences) {
      // An earlier consequence may have unbound the scenario, which would leave q pointing into
      // nothing.
      if (!IsBound()) return;
      RunOne(world, clan, q + 4, ReadInt(q));
    }
  });
}

// Runs a bare run of consequences, starting at a length field and ending at the end byte, without
// testing conditions or closing a trigger.
void CScenario::RunActions(CGameMap& world, int clan, size_t at) {
  for (size_t p = at; p + 4 <= block_.size() && block_[p] != kEndMarker && IsBound();) {
    const int32_t length = ReadInt(p);
    RunOne(world, clan, p + 4, length);
    p += 4 + size_t(length);
  }
}

void CScenario::CountZoneEntry(int clan, int fromX, int fromY, int toX, int toY) {
  if (!IsBound() || held_ || clan < 0 || clan >= kClans) return;
  for (int z = 0; z < zoneCount_; ++z) {
    const size_t r = size_t(zoneOffset_) + kZoneRecordBytes * size_t(z);
    const int32_t x0 = ReadInt(r), y0 = ReadInt(r + 4), x1 = ReadInt(r + 8), y1 = ReadInt(r + 12);
    // A rectangle with four negative corners is an unused zone.
    if (x0 < 0 && y0 < 0 && x1 < 0 && y1 < 0) continue;
    auto inside = [&](int x, int y) { return x0 <= x && x <= x1 && y0 <= y && y <= y1; };
    const bool from = inside(fromX, fromY), to = inside(toX, toY);
    // Only crossing the edge counts; a step that stays inside or stays outside changes nothing.
    if (from == to) continue;
    const size_t counter = r + 16 + 4 * size_t(clan);
    const int32_t n = ReadInt(counter);
    // Leaving stops at 0, so a unit that was inside before counting began cannot drive the counter
    // negative.
    WriteInt(counter, to ? int32_t(uint32_t(n) + 1u) : (n > 0 ? n - 1 : 0));
    return;
  }
}

void CScenario::SetVariable(int index, int value) {
  if (!IsBound() || index < 0) return;
  // Index 0 is variable 240, so a block with fewer than 240 variables ignores the call. With at
  // most 255 variables, 15 is the highest index that has an effect.
  const int v = index + 240;
  if (v > variableCount_) return;
  block_[size_t(variableOffset_) + size_t(v) - 1] = uint8_t(value);
}

std::string CScenario::CollectTexts(int clan) const {
  std::string text;
  std::vector<Group> groups = GroupsOf(block_, clan);
  // The -1 group first, then the variable groups in list order.
  std::vector<Group> ordered;
  for (const Group& g : groups)
    if (g.key == -1) ordered.push_back(g);
  for (const Group& g : groups)
    if (g.key != -1) ordered.push_back(g);
  for (const Group& g : ordered)
    for (size_t t = g.first; t != 0; t = NextTrigger(block_, t)) {
      // Triggers that have fired no longer contribute their text.
      if (ReadInt(t) < 0) continue;
      // Each briefing text replaces the one before, so the last one met in this order is returned.
      // Reading up to the NUL relies on the ending that CheckBlock tested.
      for (size_t q : PartsOf(block_, t).consequences)
        if (block_[q + 4] == kBriefingText) text = std::string(reinterpret_cast<const char*>(&block_[q + 5])) + "\n";
    }
  return text;
}
