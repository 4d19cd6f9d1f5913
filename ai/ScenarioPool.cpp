// The writer's record pool, zone table and compiler.
#include "ai/ScenarioPool.h"

#include <algorithm>
#include <cstring>

#include "ai/ScenarioBlock.h"

namespace scenario {
namespace {

// A length whose low byte reads as the end byte or a marker: such a text
// gets two blanks more.
bool CollidesWithMarker(size_t length) {
  // The length counts the type byte and the NUL: 126 characters make 128, which reads as 0x80. Two
  // blanks turn that into 130, which is no marker.
  const uint8_t low = uint8_t(length & 0xFF);
  return low == kEndMarker || low == kConsequenceMarker || low == kConditionMarker;
}

void PutInt(std::vector<uint8_t>& b, int32_t v) {
  // The position is kept as an index because resize may move the bytes.
  const size_t at = b.size();
  b.resize(at + 4);
  WriteInt(&b[at], v);
}

void SetInt(std::vector<uint8_t>& b, size_t at, int32_t v) { WriteInt(&b[at], v); }

}  // namespace

CScenarioPool& Pool() {
  // Built on the first call and shared by everything that goes through Pool().
  static CScenarioPool pool;
  return pool;
}

void CScenarioPool::Clear() {
  records_.clear();
  zoneNumbers_.fill(0);
  zones_.fill(ZoneRect{});
  zoneCount_ = 0;
  variableCount_ = 0;
  clanCount_ = 0;
  cursor_ = 0;
}

// Puts the record into its stored form first, then looks for a duplicate, then checks type, role
// and owner. The pool changes only once all of these have passed.
int CScenarioPool::AddRecord(int clan, int number, int kind, const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return kNotCommand;
  const int type = bytes[0];
  const CommandInfo* info = CommandOf(type);
  std::vector<uint8_t> stored;
  if (info && IsTextType(type)) {
    const auto nul = std::find(bytes.begin() + 1, bytes.end(), uint8_t(0));
    std::string text(bytes.begin() + 1, nul);
    // The blanks are added before the limit is tested. A map name of 254 characters would make a
    // length of 256, grows to 256 characters and is refused, as the limit is 255.
    if (CollidesWithMarker(2 + text.size())) text += "  ";
    if (text.size() > TextLimit(type)) return kTextTooLong;
    stored.push_back(uint8_t(type));
    stored.insert(stored.end(), text.begin(), text.end());
    stored.push_back(0);
  } else if (info) {
    if (bytes.size() < size_t(info->length)) return kNotCommand;
    // Bytes beyond the type's fixed length are dropped.
    stored.assign(bytes.begin(), bytes.begin() + info->length);
  }
  // Duplicates first, as the editor expects code 1 before any other.
  for (const PoolRecord& r : records_)
    if (r.number == number && r.clan == clan && r.kind == kind && r.bytes.size() <= bytes.size() &&
        std::equal(r.bytes.begin(), r.bytes.end(), bytes.begin()))
      return kDuplicate;
  if (!info) return kNotCommand;
  if (kind == 1 && !info->consequence) return kNotConsequence;
  if (kind == 0 && !info->condition) return kNotCondition;
  if (clan < 0 || clan >= kClans || number < 1 || (kind != 0 && kind != 1)) return kBadOwner;
  PoolRecord r;
  r.number = number;
  r.clan = uint8_t(clan);
  r.kind = uint8_t(kind);
  r.bytes = std::move(stored);
  // Byte 1 is the variable's number, so the count follows the highest number in use: a record
  // naming variable 7 reserves variables 1 to 7. Removing records does not lower it.
  if (type == kVariable) variableCount_ = std::max<unsigned>(variableCount_, r.bytes[1]);
  if (clanCount_ <= clan) clanCount_ = clan + 1;
  records_.push_back(std::move(r));
  return kAdded;
}

int CScenarioPool::RemoveRecord(int clan, int number, int kind, const std::vector<uint8_t>& bytes) {
  for (PoolRecord& r : records_)
    if (r.number == number && r.clan == clan && r.kind == kind && r.bytes.size() <= bytes.size() &&
        std::equal(r.bytes.begin(), r.bytes.end(), bytes.begin())) {
      // The record is marked free and not erased, so the others keep their order, which is also
      // the order in which triggers are compiled.
      r.number = -1;
      return 0;
    }
  return 1;
}

void CScenarioPool::DeleteEvent(int number) {
  for (PoolRecord& r : records_)
    if (r.number == number) {
      // Only fields change and the vector keeps its size, which lets CompileList call this while
      // it loops over the records.
      r.number = -1;
      r.validated = 0;
    }
}

int CScenarioPool::CountRecordsOfEvent(int number) {
  // Counting also rewinds the cursor, so a call here makes NextRecordOfEvent start from the
  // event's first record.
  cursor_ = 0;
  cursorNumber_ = number;
  return int(std::count_if(records_.begin(), records_.end(), [&](const PoolRecord& r) { return r.number == number; }));
}

int CScenarioPool::NextRecordOfEvent(int number, std::vector<uint8_t>* out) {
  // Asking for a different event starts at its first record; there is one cursor for the whole
  // pool.
  if (number != cursorNumber_) {
    cursorNumber_ = number;
    cursor_ = 0;
  }
  size_t seen = 0;
  for (const PoolRecord& r : records_) {
    if (r.number != number) continue;
    // Skips the matches already handed out. With cursor_ at 2, the third match is the one
    // returned.
    if (seen++ < cursor_) continue;
    ++cursor_;
    *out = r.bytes;
    return r.kind;
  }
  *out = {0};
  // 0 is also the kind of a condition, so the end shows in the single zero byte placed in `out`.
  return 0;
}

int CScenarioPool::GetEventPlayer(int number) const {
  // The first matching record decides; -1 means no record has this number.
  for (const PoolRecord& r : records_)
    if (r.number == number) return r.clan;
  return -1;
}

ZoneRect CScenarioPool::FindZone(int number) const {
  // Slots are indexed by number - 1, and a zero entry in zoneNumbers_ marks a slot without a zone.
  if (number < 1 || number > kZones || number > zoneCount_ || !zoneNumbers_[size_t(number - 1)]) return {};
  return zones_[size_t(number - 1)];
}

bool CScenarioPool::SetZone(int number, int x0, int y0, int x1, int y1) {
  if (number < 1 || number > kZones) return false;
  zoneNumbers_[size_t(number - 1)] = uint8_t(number);
  zones_[size_t(number - 1)] = {x0, y0, x1, y1};
  // The count is the highest number set, not the number of zones in use: setting only zone 5 gives
  // 5.
  zoneCount_ = std::max(zoneCount_, number);
  return true;
}

int CScenarioPool::DeleteZone(int number) {
  if (number < 1 || number > zoneCount_ || !zoneNumbers_[size_t(number - 1)]) return 1;
  // zoneCount_ stays as it is, so the zones after this one keep their numbers.
  zoneNumbers_[size_t(number - 1)] = 0;
  zones_[size_t(number - 1)] = {};
  return 0;
}

// Lays out header, zones, variables and lists in the order CheckBlock demands, filling in each
// header offset once its target's position is known. The lists are compiled from the pool, which
// loses those triggers on the way.
std::vector<uint8_t> CScenarioPool::BuildBlock() {
  std::vector<uint8_t> block(size_t(kZoneOffset), 0);
  SetInt(block, 0, kZoneOffset);
  for (int z = 0; z < zoneCount_; ++z) {
    // A gap is still written, as a default rectangle, because a zone's number is read from its
    // position in the block.
    const ZoneRect r = zoneNumbers_[size_t(z)] ? zones_[size_t(z)] : ZoneRect{};
    for (int32_t v : {r.x0, r.y0, r.x1, r.y1}) PutInt(block, v);
    // 64 zero bytes for the 16 clan counters complete the 80-byte record.
    block.resize(block.size() + 64, 0);
  }
  SetInt(block, kVariableOffsetAt, int32_t(block.size()));
  block.resize(block.size() + variableCount_, 0);
  for (int clan = 0; clan < clanCount_ && clan < kClans; ++clan) {
    const bool any = std::any_of(records_.begin(), records_.end(),
                                 [&](const PoolRecord& r) { return r.clan == clan && r.number >= 0; });
    if (!any) continue;
    const size_t start = block.size();
    CompileList(clan, start, block);
    // CompileList writes nothing when no trigger qualifies; the header offset then stays 0,
    // meaning no list.
    if (block.size() > start) SetInt(block, kListsAt + 4 * size_t(clan), int32_t(start));
  }
  return block;
}

// Works in three steps: gather the complete triggers with their keys, write the group entries with
// empty offsets, then append the triggers and patch the offsets as their positions become known.
void CScenarioPool::CompileList(int clan, size_t listStart, std::vector<uint8_t>& block) {
  // The clan's triggers in pool order, each with the lowest variable its
  // conditions test (its group) or -1.
  struct Trigger {
    int32_t number;
    int32_t key;
  };
  std::vector<Trigger> triggers;
  for (const PoolRecord& r : records_) {
    if (r.clan != clan || r.number < 0 || r.validated) continue;
    if (std::any_of(triggers.begin(), triggers.end(), [&](const Trigger& t) { return t.number == r.number; })) continue;
    int conditions = 0, consequences = 0;
    int32_t key = -1;
    for (PoolRecord& m : records_) {
      if (m.number != r.number) continue;
      // Marks the record as taken, so the outer loop passes over the rest of this trigger.
      m.validated = 1;
      (m.kind == 0 ? conditions : consequences) += 1;
      if (m.kind == 0 && m.bytes[0] == kVariable && m.bytes[1] >= 1 && m.bytes[1] <= variableCount_ &&
          (key == -1 || m.bytes[1] < key))
        key = m.bytes[1];
    }
    // A trigger without a condition or a consequence is dropped.
    if (!conditions || !consequences) {
      DeleteEvent(r.number);
      continue;
    }
    triggers.push_back({r.number, key});
  }
  std::vector<int32_t> keys;
  // Groups are written in ascending variable order with the -1 group last, whatever the pool
  // order.
  for (int32_t v = 1; v <= int32_t(variableCount_); ++v)
    if (std::any_of(triggers.begin(), triggers.end(), [&](const Trigger& t) { return t.key == v; })) keys.push_back(v);
  if (std::any_of(triggers.begin(), triggers.end(), [](const Trigger& t) { return t.key == -1; })) keys.push_back(-1);
  if (keys.empty()) return;
  for (int32_t k : keys) {
    PutInt(block, k);
    // Placeholder for the offset of the group's first trigger, patched below.
    PutInt(block, 0);
  }
  // A whole zero entry closes the list.
  PutInt(block, 0);
  PutInt(block, 0);
  for (size_t g = 0; g < keys.size(); ++g) {
    const size_t entryFirst = listStart + 8 * g + 4;
    // 0 means that this group has no trigger yet, so the first one is linked from the group entry.
    size_t previousNext = 0;
    for (const Trigger& t : triggers) {
      if (t.key != keys[g]) continue;
      const size_t at = block.size();
      // Offsets count from the field that holds them. With two groups in a list at 76, entries and
      // closing entry end at 100; the first group's field is at 80, so it stores 20.
      if (previousNext)
        SetInt(block, previousNext, int32_t(at - previousNext));
      else
        SetInt(block, entryFirst, int32_t(at - entryFirst));
      PutInt(block, t.number);
      previousNext = block.size();
      // The link stays 0 unless another trigger of the group follows and patches it.
      PutInt(block, 0);
      block.push_back(kConditionMarker);
      // Two passes put all conditions before the marker and all consequences after it, even when
      // the pool holds them mixed.
      for (int kind = 0; kind < 2; ++kind) {
        if (kind == 1) block.push_back(kConsequenceMarker);
        for (PoolRecord& m : records_) {
          if (m.number != t.number || m.kind != kind || !m.validated) continue;
          if (kind == 0) block.push_back(0);  // holds
          PutInt(block, int32_t(m.bytes.size()));
          block.insert(block.end(), m.bytes.begin(), m.bytes.end());
        }
      }
      block.push_back(kEndMarker);
      // Compiling consumes the pool.
      for (PoolRecord& m : records_)
        if (m.number == t.number) m.number = -1;
    }
  }
}

int CScenarioPool::LoadBlock(const std::vector<uint8_t>& block, std::string* fault) {
  BlockShape shape;
  // Checked before Clear, so a refused block leaves the pool as it was.
  if (std::string f = CheckBlock(block, &shape); !f.empty()) {
    if (fault) *fault = f;
    return -1;
  }
  Clear();
  for (int i = shape.zoneCount - 1; i >= 0; --i) {
    const size_t r = size_t(kZoneOffset) + kZoneRecordBytes * size_t(i);
    const int32_t x0 = ReadInt(&block[r]), y0 = ReadInt(&block[r + 4]), x1 = ReadInt(&block[r + 8]),
                  y1 = ReadInt(&block[r + 12]);
    zoneNumbers_[size_t(i)] = uint8_t(i + 1);
    // A rectangle with -1 in x0 or x1 loads as the default one, yet its slot still counts as a
    // zone in use.
    zones_[size_t(i)] = (x0 == -1 || x1 == -1) ? ZoneRect{} : ZoneRect{x0, y0, x1, y1};
  }
  zoneCount_ = shape.zoneCount;
  int highest = 0;
  for (int clan = 0; clan < kClans; ++clan)
    ForEachTrigger(block, clan, [&](int32_t, size_t t) {
      const int32_t number = ReadInt(&block[t]);
      // Fired triggers are skipped: their number has been overwritten with -1 and cannot be
      // recovered.
      if (number < 0) return;
      highest = std::max(highest, number);
      const TriggerParts parts = PartsOf(block, t);
      for (size_t c : parts.conditions) {
        // A condition's record starts 5 bytes on, after the holds byte and the length; a
        // consequence's starts 4 bytes on, after the length alone. The stored holds byte is not
        // carried over, and BuildBlock writes it as 0.
        const size_t length = size_t(ReadInt(&block[c + 1]));
        AddRecord(clan, number, 0,
                  std::vector<uint8_t>(block.begin() + long(c + 5), block.begin() + long(c + 5 + length)));
      }
      for (size_t q : parts.consequences) {
        const size_t length = size_t(ReadInt(&block[q]));
        AddRecord(clan, number, 1,
                  std::vector<uint8_t>(block.begin() + long(q + 4), block.begin() + long(q + 4 + length)));
      }
    });
  // 0 means that no open trigger was found, while -1 is kept for a refused block.
  return highest;
}

}  // namespace scenario

std::vector<uint8_t> Scenario_BuildBlock() { return scenario::Pool().BuildBlock(); }

// The fault text is not passed on here; a refused block shows only as -1.
int Scenario_LoadBlock(const std::vector<uint8_t>& block) { return scenario::Pool().LoadBlock(block); }
