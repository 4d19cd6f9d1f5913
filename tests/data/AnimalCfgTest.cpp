// The species tuning file: every case of the reader as a table, and what the
// writer writes reads back the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AnimalCfg.h"

using namespace animalcfg;

namespace {

// Types 3, 4 and 7 are animals (rows 0, 1, 2); every other number is not.
int RowOf(int type) { return type == 3 ? 0 : type == 4 ? 1 : type == 7 ? 2 : -1; }

// The order must match RowOf, which sends types 3, 4 and 7 to rows 0, 1 and 2.
std::vector<Row> Defaults() { return {DefaultRow(3), DefaultRow(4), DefaultRow(7)}; }

// One input text, the result Parse must return, and the single value to look up afterwards. The
// value is checked for refused texts too, which is how the table shows what a refusal leaves
// behind.
struct Case {
  const char* name;
  const char* text;
  ReadResult result;
  int row, field;
  int32_t expected;
};

// Terrain words are bits that are ORed together: MER_COTIERE and MER_PROFONDE are 32 | 64 = 96. A
// missing TERRAIN key keeps the default mask 1, but a key followed by a number or an empty list
// gives 0. Out-of-range numbers are pulled to the nearest bound instead of being refused; only an
// unknown species number ends the reading with an error, and then the rows filled before it stay
// filled.
const Case kCases[] = {
    {"empty file keeps defaults", "", ReadResult::kOk, 0, kMoveFrequency, 100},
    {"words before the first species skipped", "FREQUENCE_DES_DEPLACEMENTS: 9 NUMERO: 3", ReadResult::kOk, 0,
     kMoveFrequency, 100},
    {"value on the next line", "NUMERO:\r\n\t3\r\nFREQUENCE_DES_DEPLACEMENTS:\r\n\t42\r\n", ReadResult::kOk, 0,
     kMoveFrequency, 42},
    {"name words ignored", "NUMERO: 4 NOM: Grey Wolf DUREE_DU_REPAS: 17", ReadResult::kOk, 1, kMealDuration, 17},
    {"second species", "NUMERO: 3 ATTAQUE(0-2): 1 NUMERO: 7 ATTAQUE(0-2): 2", ReadResult::kOk, 2, kAttackKind, 2},
    {"non-numeric reads 0", "NUMERO: 3 FREQUENCE_DES_REPAS: often", ReadResult::kOk, 0, kMealFrequency, 0},
    {"move length 0 clamped to 1", "NUMERO: 3 LONGUEUR_DES_DEPLACEMENTS: 0", ReadResult::kOk, 0, kMoveLength, 1},
    {"negative move length clamped", "NUMERO: 3 LONGUEUR_DES_DEPLACEMENTS: -5", ReadResult::kOk, 0, kMoveLength, 1},
    {"huge move length clamped", "NUMERO: 3 LONGUEUR_DES_DEPLACEMENTS: 99999999999", ReadResult::kOk, 0, kMoveLength,
     64},
    {"rotation clamped to 4", "NUMERO: 3 DEGRES_DE_ROTATION(1-4): 9", ReadResult::kOk, 0, kRotation, 4},
    {"grouping clamped to 1", "NUMERO: 3 REGROUPEMENT(0-1): 5", ReadResult::kOk, 0, kGrouping, 1},
    {"attack kind clamped to 2", "NUMERO: 3 ATTAQUE(0-2): -3", ReadResult::kOk, 0, kAttackKind, 0},
    {"meal duration at least 1", "NUMERO: 3 DUREE_DU_REPAS: 0", ReadResult::kOk, 0, kMealDuration, 1},
    {"frequency 0 kept (never)", "NUMERO: 3 FREQUENCE_DES_DEPLACEMENTS: 0", ReadResult::kOk, 0, kMoveFrequency, 0},
    {"no terrain key keeps mask 1", "NUMERO: 3 ATTAQUE(0-2): 1", ReadResult::kOk, 0, kTerrain, 1},
    {"terrain as a number gives 0", "NUMERO: 3 TERRAIN: 34", ReadResult::kOk, 0, kTerrain, 0},
    {"empty list gives 0", "NUMERO: 3 TERRAIN: LISTE END_LISTE", ReadResult::kOk, 0, kTerrain, 0},
    {"list words", "NUMERO: 3 TERRAIN: LISTE MER_COTIERE MER_PROFONDE END_LISTE", ReadResult::kOk, 0, kTerrain, 96},
    {"our word for the default ground", "NUMERO: 3 TERRAIN: LISTE TERRE LANDE GLACE END_LISTE", ReadResult::kOk, 0,
     kTerrain, 1 | 2 | 128},
    {"unknown list words ignored", "NUMERO: 3 TERRAIN: LISTE SABLE LAVE NEIGE MARAIS END_LISTE", ReadResult::kOk, 0,
     kTerrain, 8 | 16 | 4},
    {"list to the end of file", "NUMERO: 3 TERRAIN: LISTE MARAIS", ReadResult::kOk, 0, kTerrain, 4},
    {"key at the end of file", "NUMERO: 3 ATTAQUE(0-2):", ReadResult::kOk, 0, kAttackKind, 0},
    {"unknown species refused", "NUMERO: 5 ATTAQUE(0-2): 1", ReadResult::kInvalidSpecies, 0, kAttackKind, 0},
    {"negative species refused", "NUMERO: -3 ATTAQUE(0-2): 1", ReadResult::kInvalidSpecies, 0, kAttackKind, 0},
    {"rows before a refusal kept", "NUMERO: 4 ATTAQUE(0-2): 2 NUMERO: 99 NUMERO: 3 ATTAQUE(0-2): 1",
     ReadResult::kInvalidSpecies, 1, kAttackKind, 2},
    {"rows after a refusal untouched", "NUMERO: 4 ATTAQUE(0-2): 2 NUMERO: 99 NUMERO: 3 ATTAQUE(0-2): 1",
     ReadResult::kInvalidSpecies, 0, kAttackKind, 0},
};

TEST(AnimalCfgTest, ReaderCases) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Fresh defaults for each case, since Parse writes into the rows it is given and a value from
    // an earlier case could otherwise satisfy this one.
    std::vector<Row> rows = Defaults();
    EXPECT_EQ(Parse(c.text, RowOf, rows), c.result);
    EXPECT_EQ(rows[size_t(c.row)][size_t(c.field)], c.expected);
  }
}

TEST(AnimalCfgTest, RefusedFirstSpeciesLeavesEveryRowAtDefaults) {
  std::vector<Row> rows = Defaults();
  EXPECT_EQ(Parse("NUMERO: 12 FREQUENCE_DES_DEPLACEMENTS: 3 NUMERO: 3 FREQUENCE_DES_DEPLACEMENTS: 3", RowOf, rows),
            ReadResult::kInvalidSpecies);
  // Species 3 is valid and follows the refused 12, yet its frequency of 3 must not arrive: reading
  // stops at the refusal and does not skip to the next species.
  EXPECT_EQ(rows, Defaults());
}

TEST(AnimalCfgTest, OverlongWordIsReadInPieces) {
  // A 600-character word is not one key: the key after it still counts.
  std::vector<Row> rows = Defaults();
  // Species 3 has to remain the current one across the long word, or the 2 would not reach row 0.
  const std::string text = "NUMERO: 3 " + std::string(600, 'X') + " ATTAQUE(0-2): 2";
  EXPECT_EQ(Parse(text, RowOf, rows), ReadResult::kOk);
  EXPECT_EQ(rows[0][kAttackKind], 2);
}

TEST(AnimalCfgTest, WrittenFileReadsBackTheSameRows) {
  std::vector<Row> written = Defaults();
  // The first entry is the species number and the last the terrain mask. The values must lie
  // within the ranges Parse clamps to, or the rows could not come back equal. The masks cover a
  // mix of words, two words, and with 255 all eight.
  written[0] = {3, 7, 12, 2, 1, 0, 30, 50, 0, 9, 1 | 2 | 8};
  written[1] = {4, 0, 1, 4, 0, 1, 0, 1, 1000000, 0, 32 | 64};
  written[2] = {7, 1000000, 64, 0, 0, 2, 5, 6, 7, 8, 255};
  // The name is two words, so reading back also shows that neither part of it is taken for a key
  // or a value.
  const std::string text = Write(written, [](int type) { return "Beast " + std::to_string(type); });
  // Row has no place for the name, so the comparison of rows below cannot notice a lost one; the
  // text itself is searched.
  EXPECT_NE(text.find("NOM:\r\n\tBeast 4\r\n"), std::string::npos);
  // The mask 1 | 2 | 8 of species 3 comes out as one word per set bit, lowest bit first.
  EXPECT_NE(text.find("TERRAIN:\r\n\tLISTE\r\n\tTERRE\r\n\tLANDE\r\n\tSABLE\r\n\tEND_LISTE\r\n"), std::string::npos);
  // Starting from the defaults means that a field the writer left out would keep its default and
  // differ from the written row.
  std::vector<Row> read = Defaults();
  EXPECT_EQ(Parse(text, RowOf, read), ReadResult::kOk);
  EXPECT_EQ(read, written);
}

TEST(AnimalCfgTest, EveryKeyHasItsDefaultInItsRange) {
  // Field 0 is left out of the check: it is the species number, which has no fixed default.
  for (int f = 1; f < kFieldCount; ++f) {
    const FieldKey& k = Keys()[size_t(f)];
    SCOPED_TRACE(k.key);
    // Parse clamps what it reads, so a default outside its range would change as soon as it was
    // written out and read again.
    EXPECT_EQ(Clamp(f, k.defaultValue), k.defaultValue);
  }
}

}  // namespace
