#pragma once
// The scenario writer: triggers held as a pool of condition and consequence
// records with a zone table, compiled into a scenario block, parsed back
// from one, and written and read as a text form. The game never runs this;
// the scenario editor and the orlo-sna tool do.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace scenario {

// Results of AddRecord.
enum AddResult : int {
  kAdded = 0,
  kDuplicate = 1,
  kNotConsequence = 2,  // a condition-only type given as a consequence
  kNotCondition = 3,    // a consequence-only type given as a condition
  kNotCommand = 4,      // type 0, above 28, or fewer bytes than the type holds
  kTextTooLong = 5,     // longer than the type holds once padded
  kBadOwner = 6,        // clan outside 0..15 or trigger number below 1
};

struct PoolRecord {
  int32_t number = 0;  // -1 once deleted
  uint8_t clan = 0;
  uint8_t kind = 0;  // 0 condition, 1 consequence
  uint8_t validated = 0;
  std::vector<uint8_t> bytes;  // type byte and payload, as in the block
};

struct ZoneRect {
  int32_t x0 = -1, y0 = -1, x1 = -1, y1 = -1;
  bool operator==(const ZoneRect&) const = default;
};

class CScenarioPool {
 public:
  static constexpr int kZones = 255;

  void Clear();
  // `bytes`: the type byte and its payload; a text type's text ends at its
  // first NUL or at the end of `bytes`.
  int AddRecord(int clan, int number, int kind, const std::vector<uint8_t>& bytes);
  // 0 when the first matching record was deleted, 1 when none matches.
  int RemoveRecord(int clan, int number, int kind, const std::vector<uint8_t>& bytes);
  void DeleteEvent(int number);
  int CountRecordsOfEvent(int number);
  // The next record of the trigger into `out`: 1 a consequence, 0 a
  // condition or none (then `out` is {0}).
  int NextRecordOfEvent(int number, std::vector<uint8_t>* out);
  int GetEventPlayer(int number) const;

  ZoneRect FindZone(int number) const;
  // False for 0 and numbers above 255 (nothing stored).
  bool SetZone(int number, int x0, int y0, int x1, int y1);
  int DeleteZone(int number);
  int ZoneCount() const { return zoneCount_; }

  // Compiles the pool into a block; compiling consumes the pool (LoadBlock
  // brings it back in compiled order).
  std::vector<uint8_t> BuildBlock();
  // Takes a block into the pool: the highest trigger number (0 for none),
  // or -1 with `fault` set when the block fails its checks (pool untouched).
  int LoadBlock(const std::vector<uint8_t>& block, std::string* fault = nullptr);

  // The text form. LoadText: "" when read, else "line N: fault" (the pool
  // is then whatever the lines before it made).
  std::string DumpText() const;
  std::string LoadText(const std::string& text);

  const std::vector<PoolRecord>& Records() const { return records_; }
  unsigned VariableCount() const { return variableCount_; }
  int ClanCount() const { return clanCount_; }

 private:
  void CompileList(int clan, size_t listStart, std::vector<uint8_t>& block);

  std::vector<PoolRecord> records_;
  std::array<uint8_t, kZones> zoneNumbers_{};
  std::array<ZoneRect, kZones> zones_{};
  int zoneCount_ = 0;
  unsigned variableCount_ = 0;
  int clanCount_ = 0;
  int cursorNumber_ = 0;
  size_t cursor_ = 0;
};

// The process's writer pool (the scenario editor's, one scenario at a time).
CScenarioPool& Pool();

}  // namespace scenario

// The writer's entry points over the process's pool.
std::vector<uint8_t> Scenario_BuildBlock();
int Scenario_LoadBlock(const std::vector<uint8_t>& block);
