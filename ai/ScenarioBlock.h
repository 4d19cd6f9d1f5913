#pragma once
// The scenario block's layout, the one table of command types that the
// checker, the evaluator, the compiler and the text form all read, and the
// checker every block passes before it is used.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace scenario {

// Header: zone offset, variable offset, timer, then 16 list offsets.
inline constexpr int32_t kZoneOffset = 76;
inline constexpr size_t kVariableOffsetAt = 4, kTimerAt = 8, kListsAt = 12;
inline constexpr size_t kZoneRecordBytes = 80;
inline constexpr int kClans = 16, kMaxZones = 255, kMaxVariable = 255;
inline constexpr uint8_t kConditionMarker = 0x80, kConsequenceMarker = 0x7F, kEndMarker = 0x00;
inline constexpr size_t kMaxMessageText = 512, kMaxMapName = 255;
// Nested reports deeper than this are dropped with a warning.
inline constexpr int kMaxReportDepth = 32;

enum CommandType : uint8_t {
  kGameStart = 1,
  kClanCounter = 2,
  kTimer = 3,
  kRenown = 4,
  kSpareCompare = 5,
  kZonePresence = 6,
  kClanJoin = 7,
  kBuildingOrderCount = 8,
  kKillCount = 9,
  kDefeat = 10,
  kVictory = 11,
  kBriefingText = 12,
  kTimedMessage = 13,
  kNextMap = 14,
  kSpare15 = 15,
  kSpare16 = 16,
  kVariable = 17,
  kAiTimedTarget = 18,
  kZoneSpare = 19,
  kAiRatio = 20,
  kCentreView = 21,
  kAiEnable = 22,
  kAiBuildingAllowed = 23,
  kAiAttackClan = 24,
  kAiRallyPoint = 25,
  kAiSpecialEnabled = 26,
  kAiSpecialSwitch = 27,
  kAiClanWeight = 28,
  kLastType = 28,
};

// Payload field kinds, in record order.
enum Field : uint8_t { kNone = 0, kByte, kInt, kText };

struct CommandInfo {
  const char* name;
  bool condition, consequence;
  int32_t length;  // stored length with the type byte; 0 for a text
  Field fields[4];
};

// The entry of a type 1..28; null for any other value.
const CommandInfo* CommandOf(int type);
bool IsTextType(int type);
// The longest text a text type holds.
size_t TextLimit(int type);

// Little-endian reads and writes; the caller has checked the bounds.
int32_t ReadInt(const uint8_t* p);
void WriteInt(uint8_t* p, int32_t value);

// What a checked block holds, as the evaluator binds it.
struct BlockShape {
  int32_t variableOffset = 0;
  int zoneCount = 0, variableCount = 0;
};

// "" when the block is sound (and `shape` filled), else what is wrong.
// Every offset, chain, record, marker, length, text and value the readers
// rely on is tested, and every structure must lie after the one before it,
// so a walk of the whole block never revisits a byte.
std::string CheckBlock(const std::vector<uint8_t>& block, BlockShape* shape = nullptr);

// One walk over a checked block's triggers, in the order the evaluator
// visits them: `visit(clan, groupKey, triggerOffset)` for every trigger
// record of every group of every clan with a list.
template <class Visit>
void ForEachTrigger(const std::vector<uint8_t>& block, int clan, Visit visit);

// Offsets inside one trigger record at `at` of a checked block.
struct TriggerParts {
  std::vector<size_t> conditions;    // each at its holds byte
  std::vector<size_t> consequences;  // each at its length
  size_t end = 0;                    // the end byte
};
TriggerParts PartsOf(const std::vector<uint8_t>& block, size_t at);

// The groups of a clan's list (key, first trigger offset), in list order.
struct Group {
  int32_t key = 0;
  size_t first = 0;
};
std::vector<Group> GroupsOf(const std::vector<uint8_t>& block, int clan);
// The trigger after `at` in its chain, or 0 at the end.
size_t NextTrigger(const std::vector<uint8_t>& block, size_t at);

template <class Visit>
void ForEachTrigger(const std::vector<uint8_t>& block, int clan, Visit visit) {
  for (const Group& g : GroupsOf(block, clan))
    for (size_t t = g.first; t != 0; t = NextTrigger(block, t)) visit(g.key, t);
}

}  // namespace scenario
