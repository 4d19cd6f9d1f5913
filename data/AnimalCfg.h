#pragma once
// The species tuning file of the wild animals (System\Animaux.cfg): eleven
// numbers per species, read as words. One key table serves the reader, the
// writer and the tests, so the two sides cannot drift.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace animalcfg {

enum Field : int {
  kType,
  kMoveFrequency,
  kMoveLength,
  kRotation,
  kGrouping,
  kAttackKind,
  kMealFrequency,
  kMealDuration,
  kAttackFrequency,
  kDiveFrequency,
  kTerrain,
  kFieldCount
};

using Row = std::array<int32_t, kFieldCount>;

struct FieldKey {
  const char* key;
  int32_t defaultValue;
  // Values read are clamped into this range: a length of 0 would divide by
  // zero, and unbounded values overflow the goal arithmetic.
  int32_t low, high;
};

// Indexed by Field.
const std::array<FieldKey, kFieldCount>& Keys();
// A row before the file is read.
Row DefaultRow(int type);
int32_t Clamp(int field, int64_t value);

// Terrain words: bit k stands for sub-cell code k (1-7); bit 0 for every
// other code, named "TERRE" (our word: the old reader had none for it).
struct TerrainWord {
  const char* word;
  int32_t bit;
};
const std::array<TerrainWord, 8>& TerrainWords();

inline constexpr std::string_view kFileTail = "System\\Animaux.cfg";

enum class ReadResult { kOk, kInvalidSpecies };
// Reads the words of `text` into `rows`. `rowOf` gives the row of a type, or
// -1 for a type that is no animal (negative numbers never reach it). At an
// invalid species the reading stops; rows read so far keep their values.
ReadResult Parse(std::string_view text, const std::function<int(int)>& rowOf, std::vector<Row>& rows);

// The file's text, CR LF lines; `nameOf` gives the type's name.
std::string Write(const std::vector<Row>& rows, const std::function<std::string(int)>& nameOf);

}  // namespace animalcfg
