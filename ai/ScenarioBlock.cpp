// The command table and the block walk every reader shares.
#include "ai/ScenarioBlock.h"

#include <cstring>

namespace scenario {
namespace {

// Describes each command type in one table and turns the relative offsets of a checked block into
// absolute ones. A row's position is its type number, so row 0 is a filler and CommandOf refuses
// it. GroupsOf opens a clan's list, NextTrigger follows the chain that a group starts, and PartsOf
// splits one trigger into its records. These walks clamp or stop at the block's end but do not
// judge the contents, so CheckBlock has to accept the block first.
constexpr CommandInfo kCommands[kLastType + 1] = {
    {nullptr, false, false, 0, {}},
    {"GameStart", true, false, 1, {}},
    {"ClanCounter", true, true, 8, {kByte, kByte, kByte, kInt}},
    {"Timer", true, true, 5, {kInt}},
    {"Renown", true, false, 6, {kByte, kInt}},
    {"SpareCompare", true, false, 6, {kByte, kInt}},
    {"ZonePresence", true, false, 7, {kByte, kInt, kByte}},
    {"ClanJoin", true, true, 2, {kByte}},
    {"BuildingOrderCount", true, false, 2, {kByte}},
    {"KillCount", true, false, 6, {kByte, kInt}},
    {"Defeat", false, true, 1, {}},
    {"Victory", false, true, 1, {}},
    {"BriefingText", false, true, 0, {kText}},
    {"TimedMessage", false, true, 0, {kText}},
    {"NextMap", false, true, 0, {kText}},
    {"Spare15", false, true, 5, {kInt}},
    {"Spare16", false, true, 5, {kInt}},
    {"Variable", true, true, 3, {kByte, kByte}},
    {"AiTimedTarget", false, true, 10, {kByte, kInt, kInt}},
    {"ZoneSpare", false, true, 2, {kByte}},
    {"AiRatio", false, true, 6, {kByte, kInt}},
    {"CentreView", false, true, 2, {kByte}},
    {"AiEnable", false, true, 2, {kByte}},
    {"AiBuildingAllowed", false, true, 2, {kByte}},
    {"AiAttackClan", false, true, 2, {kByte}},
    {"AiRallyPoint", false, true, 2, {kByte}},
    {"AiSpecialEnabled", false, true, 2, {kByte}},
    {"AiSpecialSwitch", false, true, 2, {kByte}},
    {"AiClanWeight", false, true, 7, {kByte, kInt, kByte}},
};

// An offset past the end becomes the block size, for which NextTrigger answers 0 and PartsOf finds
// no records.
size_t At(const std::vector<uint8_t>& b, size_t offset) { return offset < b.size() ? offset : b.size(); }

}  // namespace

const CommandInfo* CommandOf(int type) { return type >= 1 && type <= kLastType ? &kCommands[type] : nullptr; }

bool IsTextType(int type) { return type == kBriefingText || type == kTimedMessage || type == kNextMap; }

size_t TextLimit(int type) { return type == kNextMap ? kMaxMapName : kMaxMessageText; }

int32_t ReadInt(const uint8_t* p) {
  // Widening to unsigned first keeps the shift by 24 out of the sign bit; bytes FF FF FF FF come
  // out as -1.
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

void WriteInt(uint8_t* p, int32_t value) {
  const uint32_t v = uint32_t(value);
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

std::vector<Group> GroupsOf(const std::vector<uint8_t>& block, int clan) {
  std::vector<Group> groups;
  // The header must be there in full, 12 + 4 * 16 = 76 bytes, so an empty block yields no groups.
  if (clan < 0 || clan >= kClans || block.size() < kListsAt + 4 * kClans) return groups;
  const int32_t list = ReadInt(&block[kListsAt + 4 * size_t(clan)]);
  if (list <= 0) return groups;
  for (size_t e = size_t(list); e + 8 <= block.size(); e += 8) {
    const int32_t key = ReadInt(&block[e]);
    if (key == 0) break;
    // The offset counts from its own field, not from the entry: an entry at 76 storing 12 leads to
    // 76 + 4 + 12 = 92.
    groups.push_back({key, At(block, e + 4 + size_t(ReadInt(&block[e + 4])))});
  }
  return groups;
}

size_t NextTrigger(const std::vector<uint8_t>& block, size_t at) {
  if (at + 8 > block.size()) return 0;
  // The link is relative to its own field at `at` + 4. No trigger can start inside the header,
  // which leaves 0 free as the end sign.
  const int32_t next = ReadInt(&block[at + 4]);
  return next == 0 ? 0 : At(block, at + 4 + size_t(next));
}

TriggerParts PartsOf(const std::vector<uint8_t>& block, size_t at) {
  TriggerParts parts;
  size_t p = at + 9;  // past number, next and the condition marker
  while (p + 5 <= block.size() && block[p] != kConsequenceMarker) {
    parts.conditions.push_back(p);
    p += 5 + size_t(ReadInt(&block[p + 1]));
  }
  ++p;
  while (p + 4 <= block.size() && block[p] != kEndMarker) {
    parts.consequences.push_back(p);
    // Consequences have no holds byte, so the loop tests the low byte of the length against the
    // end marker.
    p += 4 + size_t(ReadInt(&block[p]));
  }
  parts.end = p;
  return parts;
}

}  // namespace scenario
