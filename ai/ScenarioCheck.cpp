// The checks a block passes before any reader walks it. Blocks come from
// files and saved games, so nothing in them is trusted: a block that fails
// is treated as a missing file.
#include <string>

#include "ai/ScenarioBlock.h"

namespace scenario {
namespace {

// Proves a block sound in one forward pass, so that the readers can follow its offsets without
// testing them again. Run checks the header, derives the zone and variable counts from the gaps
// between offsets, then hands each clan's list to List, which passes every group's chain to Chain
// and so on down to Records, Record and Values. They share floor_, the end of what has been
// checked, and each later structure has to start at or after it. The first fault found travels
// back up as text, and an empty string means success.
std::string At(const std::string& what, size_t offset) { return what + " at byte " + std::to_string(offset); }

class CChecker {
 public:
  // Keeps a reference, not a copy, so the block must outlive the checker.
  explicit CChecker(const std::vector<uint8_t>& block) : b_(block) {}

  std::string Run(BlockShape* shape) {
    // Comes first because the header fields below are read without further bounds tests.
    if (b_.size() < size_t(kZoneOffset)) return "block shorter than its header";
    if (ReadInt(&b_[0]) != kZoneOffset) return "first offset is not 76";
    const int32_t variables = ReadInt(&b_[kVariableOffsetAt]);
    // An offset equal to the block size passes: such a block simply has no variables and no lists.
    if (variables < kZoneOffset || size_t(variables) > b_.size()) return "variable offset outside the block";
    // Zone records fill the gap between header and variables, so the gap gives their number: an
    // offset of 236 means (236 - 76) / 80 = 2 zones.
    if ((variables - kZoneOffset) % int32_t(kZoneRecordBytes) != 0) return "zone records of a broken size";
    zones_ = int((variables - kZoneOffset) / int32_t(kZoneRecordBytes));
    if (zones_ > kMaxZones) return "more than 255 zones";
    // The variables run up to the first list; every list lies after them.
    int32_t firstList = 0;
    // Takes the first list in clan order, not the lowest offset. A later clan whose list lies
    // lower is refused by the floor test below.
    for (int c = 0; c < kClans && !firstList; ++c) firstList = ReadInt(&b_[kListsAt + 4 * size_t(c)]);
    // In 64 bits: a hostile first list may lie anywhere in the int range.
    const int64_t count = firstList ? int64_t(firstList) - int64_t(variables) : 0;
    if (count < 0) return "a trigger list before the variables";
    if (count > kMaxVariable) return "more than 255 variables";
    // Without any list the count is 0, whatever bytes follow the variable offset.
    variables_ = int(count);
    floor_ = size_t(variables) + size_t(variables_);
    for (int c = 0; c < kClans; ++c) {
      const int32_t list = ReadInt(&b_[kListsAt + 4 * size_t(c)]);
      if (list == 0) continue;
      if (list < 0 || size_t(list) < floor_ || size_t(list) >= b_.size())
        return "trigger list of clan " + std::to_string(c) + " out of place";
      // List raises floor_ past its last trigger, so the next clan's list cannot share bytes with
      // this one.
      if (std::string fault = List(size_t(list)); !fault.empty()) return "clan " + std::to_string(c) + ": " + fault;
    }
    // Filled on success only; after a fault the caller's shape is as it was.
    if (shape) *shape = {variables, zones_, variables_};
    return {};
  }

 private:
  // Subtracts instead of adding, so a huge count cannot wrap round. A negative length cast to
  // size_t turns into such a count and fails here.
  bool Fits(size_t at, size_t count) const { return at <= b_.size() && count <= b_.size() - at; }

  std::string List(size_t at) {
    std::vector<size_t> firsts;
    size_t e = at;
    for (;; e += 8) {
      // The closing entry needs its full 8 bytes too, although only its zero key is looked at.
      if (!Fits(e, 8)) return At("group entries past the block", e);
      const int32_t key = ReadInt(&b_[e]);
      if (key == 0) break;
      if (key != -1 && (key < 1 || key > kMaxVariable)) return At("bad group key", e);
      const int32_t first = ReadInt(&b_[e + 4]);
      if (first <= 0 || !Fits(e + 4, size_t(first))) return At("group entry not pointing forward inside", e);
      firsts.push_back(e + 4 + size_t(first));
    }
    // The floor must pass the closing entry before any chain is checked, otherwise a trigger could
    // lie on top of the group entries. That is why the first offsets are collected in a separate
    // loop.
    floor_ = e + 8;
    for (size_t first : firsts)
      if (std::string fault = Chain(first); !fault.empty()) return fault;
    return {};
  }

  std::string Chain(size_t t) {
    while (true) {
      // This test also makes the loop end: Records has moved the floor past the previous trigger,
      // so a link can lead neither back nor into the middle of a record.
      if (t < floor_) return At("trigger overlapping what comes before", t);
      // 9 bytes are the number, the link and the condition marker: 4 + 4 + 1.
      if (!Fits(t, 9)) return At("trigger past the block", t);
      const int32_t number = ReadInt(&b_[t]);
      // -1 is the number of a trigger that has fired, as found in the block of a game in progress.
      if (number < 1 && number != -1) return At("bad trigger number", t);
      if (b_[t + 8] != kConditionMarker) return At("condition marker missing", t + 8);
      if (std::string fault = Records(t + 9); !fault.empty()) return fault;
      const int32_t next = ReadInt(&b_[t + 4]);
      if (next == 0) return {};
      if (next < 0 || !Fits(t + 4, size_t(next))) return At("chain link not pointing forward inside", t + 4);
      t = t + 4 + size_t(next);
    }
  }

  // Conditions, the consequence marker, consequences and the end byte.
  std::string Records(size_t p) {
    int conditions = 0, consequences = 0;
    while (true) {
      if (!Fits(p, 1)) return At("conditions past the block", p);
      if (b_[p] == kConsequenceMarker) break;
      // With only 0 and 1 allowed, a holds byte cannot be mistaken for the consequence marker.
      if (b_[p] > 1) return At("holds byte neither 0 nor 1", p);
      if (!Fits(p, 5)) return At("condition past the block", p);
      const int32_t length = ReadInt(&b_[p + 1]);
      if (std::string fault = Record(p + 5, length, true); !fault.empty()) return fault;
      // Record has shown the length to be at least 1 and inside the block, so p moves forward and
      // stays in range.
      p += 5 + size_t(length);
      ++conditions;
    }
    ++p;
    while (true) {
      if (!Fits(p, 1)) return At("consequences past the block", p);
      // Tested before four bytes are asked for, because the end byte may be the last byte of the
      // block.
      if (b_[p] == kEndMarker) break;
      if (!Fits(p, 4)) return At("consequence past the block", p);
      const int32_t length = ReadInt(&b_[p]);
      // The low byte of the length is what the walk tests for a marker.
      if ((length & 0xFF) == kConditionMarker || (length & 0xFF) == kConsequenceMarker)
        return At("consequence length reads as a marker", p);
      if (std::string fault = Record(p + 4, length, false); !fault.empty()) return fault;
      p += 4 + size_t(length);
      ++consequences;
    }
    if (conditions == 0) return At("trigger without a condition", p);
    if (consequences == 0) return At("trigger without a consequence", p);
    // One past the end byte: the earliest place for the next trigger or list.
    floor_ = p + 1;
    return {};
  }

  std::string Record(size_t r, int32_t length, bool condition) {
    if (length < 1 || !Fits(r, size_t(length))) return At("record length outside the block", r);
    const int type = b_[r];
    const CommandInfo* info = CommandOf(type);
    if (!info) return At("unknown command type " + std::to_string(type), r);
    if (condition ? !info->condition : !info->consequence)
      return At(std::string(info->name) + (condition ? " as a condition" : " as a consequence"), r);
    if (IsTextType(type)) {
      // type byte, the text, one NUL and nothing after it
      const size_t text = size_t(length) - 2;
      if (length < 2 || b_[r + size_t(length) - 1] != 0) return At("text not ending in NUL", r);
      for (size_t i = 0; i < text; ++i)
        if (b_[r + 1 + i] == 0) return At("text with an inner NUL", r);
      if (text > TextLimit(type)) return At("text too long", r);
      return {};
    }
    // The exact length is what lets Values, and later EvalCondition, read payload bytes at fixed
    // positions without bounds tests.
    if (length != info->length) return At(std::string(info->name) + " of a wrong length", r);
    return Values(type, &b_[r + 1], condition, r);
  }

  std::string Values(int type, const uint8_t* p, bool condition, size_t r) const {
    auto clan = [](int c) { return c >= 0 && c < kClans; };
    // Zones are numbered from 1, so a block without zones refuses every zone number.
    auto zone = [this](int z) { return z >= 1 && z <= zones_; };
    switch (type) {
      case kClanCounter: {
        const int code = p[1];
        const bool known = (code >= 1 && code <= 6) || code == 11 || (code >= 17 && code <= 41);
        if (!clan(p[0]) || !known) return At("counter clan or code out of range", r);
        break;
      }
      case kZonePresence:
        if (!clan(p[0]) || !zone(p[5])) return At("zone presence clan or zone out of range", r);
        break;
      case kClanJoin:
        // As a condition this byte is an amount that the evaluator compares against, so only the
        // consequence form has to name a clan.
        if (!condition && !clan(p[0])) return At("joining clan out of range", r);
        break;
      case kVariable:
        // Variables are numbered from 1 as well; the evaluator takes the number minus 1 as the
        // byte position.
        if (p[0] < 1 || p[0] > variables_) return At("variable beyond the variable bytes", r);
        // As a condition the second byte is left untested, since EvalCondition asks only whether
        // the variable is nonzero.
        if (!condition && p[1] > 1) return At("variable value neither 0 nor 1", r);
        break;
      case kAiTimedTarget:
        if (p[0] > 25) return At("target selector out of range", r);
        break;
      case kAiRatio:
        if (p[0] > 7) return At("ratio selector out of range", r);
        break;
      case kZoneSpare:
      case kCentreView:
      case kAiRallyPoint:
        if (!zone(p[0])) return At("zone out of range", r);
        break;
      case kAiAttackClan:
        if (!clan(p[0])) return At("attacked clan out of range", r);
        break;
      case kAiSpecialSwitch:
        if (p[0] > 1 && p[0] != 255) return At("special switch state out of range", r);
        break;
      case kAiClanWeight:
        // 255 is accepted besides the clans 0..15.
        if (!clan(p[0]) && p[0] != 255) return At("weighted clan out of range", r);
        break;
      default:
        break;
    }
    return {};
  }

  const std::vector<uint8_t>& b_;
  int zones_ = 0, variables_ = 0;
  size_t floor_ = 0;  // everything checked so far ends before this
};

}  // namespace

std::string CheckBlock(const std::vector<uint8_t>& block, BlockShape* shape) { return CChecker(block).Run(shape); }

}  // namespace scenario
