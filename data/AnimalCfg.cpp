/*
 * Reads and writes species settings as words separated by white space. Parse finds a species
 * number, then converts the word after each known key, clamps it and stores it in that species'
 * row; unknown words are passed over, so names and line breaks carry no meaning. Write puts out
 * the same keys, taken from the shared tables, in a form Parse can read back.
 */
#include "data/AnimalCfg.h"

#include <algorithm>
#include <limits>

namespace animalcfg {
namespace {

constexpr int32_t kBig = 1000000;
constexpr size_t kWordLimit = 299;

// Decimal conversion of a word: optional sign, digits up to the first other
// character; not a number reads 0. Saturates instead of overflowing.
int64_t Decimal(std::string_view w) {
  size_t i = 0;
  bool negative = false;
  if (i < w.size() && (w[i] == '+' || w[i] == '-')) negative = w[i++] == '-';
  int64_t v = 0;
  // The cap after each digit keeps the next multiplication inside 64 bits; 12abc reads 12.
  for (; i < w.size() && w[i] >= '0' && w[i] <= '9'; ++i) v = std::min<int64_t>(v * 10 + (w[i] - '0'), 1LL << 40);
  return negative ? -v : v;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Words separated by white space; a longer word is read in pieces of the
// word limit.
class Words {
 public:
  explicit Words(std::string_view text) : text_(text) {}
  bool Next(std::string_view& word) {
    while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
    if (pos_ >= text_.size()) return false;
    const size_t start = pos_;
    while (pos_ < text_.size() && !IsSpace(text_[pos_]) && pos_ - start < kWordLimit) ++pos_;
    // The word points into the text, which must outlive it. 700 characters without a space come
    // out as 299, 299 and 102.
    word = text_.substr(start, pos_ - start);
    return true;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

int FieldOfKey(std::string_view w) {
  const auto& keys = Keys();
  // The match is exact, colon and case included.
  for (int f = 0; f < kFieldCount; ++f)
    if (w == keys[size_t(f)].key) return f;
  return -1;
}

int32_t TerrainBit(std::string_view w) {
  for (const auto& t : TerrainWords())
    if (w == t.word) return t.bit;
  return 0;
}

void Line(std::string& out, std::string_view text) {
  out += text;
  out += "\r\n";
}

}  // namespace

const std::array<FieldKey, kFieldCount>& Keys() {
  // The position of an entry must equal its Field value; nothing else ties the two together.
  static const std::array<FieldKey, kFieldCount> keys = {{
      {"NUMERO:", -1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()},
      {"FREQUENCE_DES_DEPLACEMENTS:", 100, 0, kBig},
      {"LONGUEUR_DES_DEPLACEMENTS:", 5, 1, 64},
      {"DEGRES_DE_ROTATION(1-4):", 1, 0, 4},
      {"REGROUPEMENT(0-1):", 0, 0, 1},
      {"ATTAQUE(0-2):", 0, 0, 2},
      {"FREQUENCE_DES_REPAS:", 100, 0, kBig},
      {"DUREE_DU_REPAS:", 200, 1, kBig},
      {"FREQUENCE_DES_ATTAQUES:", 400, 0, kBig},
      {"FREQUENCE_DES_PLONGEES:", 400, 0, kBig},
      {"TERRAIN:", 1, 0, 255},
  }};
  return keys;
}

const std::array<TerrainWord, 8>& TerrainWords() {
  static const std::array<TerrainWord, 8> words = {{{"TERRE", 1},
                                                    {"LANDE", 2},
                                                    {"MARAIS", 4},
                                                    {"SABLE", 8},
                                                    {"NEIGE", 16},
                                                    {"MER_COTIERE", 32},
                                                    {"MER_PROFONDE", 64},
                                                    {"GLACE", 128}}};
  return words;
}

Row DefaultRow(int type) {
  Row row{};
  for (int f = 0; f < kFieldCount; ++f) row[size_t(f)] = Keys()[size_t(f)].defaultValue;
  // Replaces the -1 the key table holds for the type.
  row[kType] = type;
  return row;
}

int32_t Clamp(int field, int64_t value) {
  const FieldKey& k = Keys()[size_t(field)];
  // Narrowing comes after clamping, so a saturated Decimal result still fits: a move length of 500
  // becomes 64, and 0 becomes 1.
  return int32_t(std::clamp<int64_t>(value, k.low, k.high));
}

ReadResult Parse(std::string_view text, const std::function<int(int)>& rowOf, std::vector<Row>& rows) {
  Words words(text);
  std::string_view w;
  // Up to the first species.
  do {
    if (!words.Next(w)) return ReadResult::kOk;
  } while (w != Keys()[kType].key);
  for (;;) {
    std::string_view number;
    if (!words.Next(number)) return ReadResult::kOk;
    const int64_t type = Decimal(number);
    // A negative number is refused like any other type without a row.
    const int row = type < 0 || type > std::numeric_limits<int>::max() ? -1 : rowOf(int(type));
    // An index beyond rows is refused like -1, before any access.
    if (row < 0 || size_t(row) >= rows.size()) return ReadResult::kInvalidSpecies;
    // Fields the text does not mention keep what the row held, and a species listed twice ends up
    // with its later values on top.
    Row& r = rows[size_t(row)];
    for (;;) {
      if (!words.Next(w)) return ReadResult::kOk;
      const int field = FieldOfKey(w);
      // The outer loop then reads the word after this key as the next species number.
      if (field == kType) break;
      if (field < 0) continue;  // names and anything else
      std::string_view value;
      if (!words.Next(value)) return ReadResult::kOk;
      if (field != kTerrain) {
        r[size_t(field)] = Clamp(field, Decimal(value));
        continue;
      }
      // Cleared before the value is looked at, so a number in place of LISTE leaves no terrain,
      // and a list replaces the default instead of adding to it.
      r[kTerrain] = 0;
      if (value != "LISTE") continue;
      while (words.Next(w) && w != "END_LISTE") r[kTerrain] |= TerrainBit(w);
    }
  }
}

std::string Write(const std::vector<Row>& rows, const std::function<std::string(int)>& nameOf) {
  const std::string slashes(27, '/');
  const auto& k = Keys();
  // Type and terrain are written apart from this list. Parse takes the keys of a species in any
  // order, so this order affects just the file's layout.
  static constexpr Field kOrder[] = {kMoveFrequency, kMoveLength,      kRotation,      kMealFrequency, kMealDuration,
                                     kGrouping,      kAttackFrequency, kDiveFrequency, kAttackKind};
  std::string out;
  for (const Row& r : rows) {
    Line(out, slashes);
    Line(out, k[kType].key);
    Line(out, "\t" + std::to_string(r[kType]));
    Line(out, "NOM:");
    Line(out, "\t" + nameOf(r[kType]));
    for (Field f : kOrder) {
      Line(out, k[size_t(f)].key);
      Line(out, "\t" + std::to_string(r[size_t(f)]));
    }
    // Written as words: a number here would read back as no terrain.
    Line(out, k[kTerrain].key);
    Line(out, "\tLISTE");
    // A value of 5 writes TERRE and MARAIS.
    for (const auto& t : TerrainWords())
      if (r[kTerrain] & t.bit) Line(out, std::string("\t") + t.word);
    Line(out, "\tEND_LISTE");
    Line(out, slashes);
    Line(out, "");
    Line(out, "");
  }
  return out;
}

}  // namespace animalcfg
