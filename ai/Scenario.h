#pragma once
// Scenario triggers: the block a map's scenario file (or a saved game)
// holds, its binding, the reports the world sends it and the consequences
// it runs on the world. The state belongs to the world (CGameMap::Scenario):
// one scenario per world, none per program.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CGameMap;
namespace platform {
class File;
}

// Files above this are refused before anything is read.
inline constexpr size_t kScenarioMaxFileBytes = size_t(1) << 20;

// The runtime state of one bound scenario block. Everything the triggers
// change lives in the block itself (holds bytes, fired numbers, zone
// counters, timer, variables), so saving the block saves the state.
class CScenario {
 public:
  // Checks the block and binds it: "" when bound, else the fault and the
  // scenario is left without a block.
  std::string Bind(std::vector<uint8_t> block);
  void Free();
  bool IsBound() const { return !block_.empty(); }
  // The bound block as it runs (empty when none).
  const std::vector<uint8_t>& Block() const { return block_; }

  int32_t Timer() const;
  int ZoneCount() const { return zoneCount_; }
  int VariableCount() const { return variableCount_; }
  // Variable v (1..count); 0 outside.
  int Variable(int v) const;
  // Presence counter of a clan (0..15) in zone z (1..count); 0 outside.
  int32_t ZoneCounter(int zone, int clan) const;

  // While held, reports and zone counts change nothing: a saved game's own
  // recounts while it loads must not touch the state it saved.
  void SetHeld(bool held) { held_ = held; }

  // The reports and consequences (see the Scenario_ functions below).
  void Notify(CGameMap& world, int clan, int type, int subject, int code, int amount);
  void CountZoneEntry(int clan, int fromX, int fromY, int toX, int toY);
  void SetVariable(int index, int value);
  std::string CollectTexts(int clan) const;
  // The condition record at `at` (its type byte): 1 holds, 0 not, 255 not
  // concerned by the report.
  int EvalCondition(size_t at, int subject, int code, int amount) const;
  // Runs the consequences of one fired trigger from offset `at`.
  void RunActions(CGameMap& world, int clan, size_t at);
  // A saved game's fired victories and defeats marked again for the
  // interface (they end the level once it is loaded).
  void MarkFiredLevelEnds(CGameMap& world) const;

 private:
  void EvaluateClan(CGameMap& world, int clan, int type, int subject, int code, int amount);
  void RunOne(CGameMap& world, int clan, size_t at, int32_t length);
  uint8_t* At(size_t offset) { return block_.data() + offset; }
  int32_t ReadInt(size_t offset) const;
  void WriteInt(size_t offset, int32_t value);

  std::vector<uint8_t> block_;
  int32_t zoneOffset_ = 0, variableOffset_ = 0;
  int zoneCount_ = 0, variableCount_ = 0;
  bool variableChanged_ = false;
  int depth_ = 0;  // nested reports under way
  bool held_ = false;
};

// ---- what the world calls (the world's own scenario)
// Binds a block to the world's scenario: "" when bound, else the fault.
std::string Scenario_BindBlock(CGameMap& world, std::vector<uint8_t> block);
// A report: clan 0..15, or -1 for all; nothing without a block.
void Scenario_NotifyEvent(CGameMap& world, int clan, int type, int subject, int code, int amount);
// A unit of a clan moved between two cells (map positions / 4).
void Scenario_CountZoneEntry(CGameMap& world, int clan, int fromX, int fromY, int toX, int toY);
// Sets variable index + 240 when it exists.
void Scenario_SetVariable(CGameMap& world, int index, int value);
// The briefing texts of a clan's pending triggers: each text replaces the
// last, so the result is the last one, ending in a line feed; "" for none.
std::string Scenario_CollectTexts(const CGameMap& world, int clan);
// The same over a block that is not bound to any world (the map lists):
// a block that fails the checks has no text.
std::string Scenario_CollectBlockTexts(const std::vector<uint8_t>& block, int clan);
// The world's briefing: the local clan's texts as the map was loaded.
const std::string& Scenario_BriefingText(const CGameMap& world);

// ---- the scenario writer's block through a file (editor side)
// Writes the block the pool compiles (Scenario_BuildBlock): 1 written,
// 0 when the file refused the bytes.
int Scenario_Save(platform::File& file);
// Reads the whole file as a block and takes it into the pool
// (Scenario_LoadBlock): the highest trigger number, or -1 when the file
// cannot be read, is above kScenarioMaxFileBytes or fails the checks.
int Scenario_Load(platform::File& file);

// ---- test observer: every report since the last reset, in order
// (clan, type, subject, code, amount), bounded; and calls by name.
int Scenario_StubCalls(const std::string& name);
void Scenario_ResetStubCalls();
const std::vector<std::array<int, 5>>& Scenario_StubEvents();
