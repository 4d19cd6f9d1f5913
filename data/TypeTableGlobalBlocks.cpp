// Global blocks of Creature.cfg: item names, short names, interface strings
// and attributes, progression arrays, fog ranks, generic sprite names, the
// ambient sound sets and the emblem names.

#include <string>

#include "data/CfgStream.h"
#include "data/CreatureCfgKeywords.h"
#include "data/TypeTable.h"
#include "data/TypeTableSound.h"
#include "data/TypeTableText.h"

using namespace typedb;

namespace {
// Reads the blocks that belong to no single type entry, each until ENDDEF or the end of the file.
// The results go to shared_, the tables held jointly by the readers that joined them, so a change
// here is seen by all of those; only the emblem names go to a member outside it. In the item
// blocks an item code selects a row and the words after it fill that row. shared_ must be set
// before any of these methods runs, except for the emblem block.
bool Is(const std::string& word, Kw id) { return word == CfgWord(id); }

constexpr size_t kMaxShortName = 9;
constexpr size_t kMaxDataValues = 300;
constexpr size_t kMaxFogRows = 300;

// "(0.5)" → 0.5; false for anything else. Read by hand so the result does not
// depend on the locale.
bool ParseGain(const std::string& t, float& out) {
  // At least one character must stand between the brackets, which also makes the look at t[1]
  // below valid.
  if (t.size() < 3 || t.front() != '(' || t.back() != ')') return false;
  double v = 0, scale = 1;
  bool digits = false, dot = false, neg = false;
  size_t i = 1;
  // A plus or minus is stepped over either way, but only a minus sets `neg`.
  if (t[i] == '-' || t[i] == '+') neg = t[i++] == '-';
  for (; i + 1 < t.size(); ++i) {
    char c = t[i];
    if (c >= '0' && c <= '9') {
      digits = true;
      if (dot) {
        // Each digit after the dot counts a tenth of the one before: in "(0.25)" the 2 adds 0.2
        // and the 5 adds 0.05.
        scale /= 10;
        v += (c - '0') * scale;
      } else {
        v = v * 10 + (c - '0');
        // Holds the whole part at one million, so that a long run of digits cannot grow without
        // limit.
        if (v > 1e6) v = 1e6;
      }
    } else if (c == '.' && !dot) {
      dot = true;
    } else {
      return false;
    }
  }
  // Refuses brackets with only a sign or a dot in them, such as "(-)" or "(.)".
  if (!digits) return false;
  out = float(neg ? -v : v);
  return true;
}
}  // namespace

// Collects the words after an item code into one text. The keyword that ends a text is kept in `t`
// as pending, so it can be the code of the next item without being read again.
CTypeTable::Next CTypeTable::ReadItemNames(std::string& tok) {
  (void)tok;
  std::string t;
  bool pending = false;
  while (pending || ReadToken(t)) {
    pending = false;
    if (Is(t, Kw::EndDef)) break;
    if (IsItemCode(t)) {
      const int row = FindItemCodeIndex(t);
      std::string text;
      bool end = false, cut = false;
      std::string v;
      while (ReadToken(v)) {
        if (Is(v, Kw::EndDef)) {
          end = true;
          break;
        }
        if (IsKeyword(v)) {
          t = v;
          pending = true;
          break;
        }
        // The tests look at `v`, but the text is built from rawToken_, so it must be used before
        // the next ReadToken. A word goes in whole with a space after it, or not at all; the text
        // therefore ends in a space.
        if (text.size() + rawToken_.size() + 1 <= kMaxTokenLength)
          text += rawToken_ + " ";
        else
          cut = true;
        if (stream_->eof) break;
      }
      if (cut) Warn(CfgWord(Kw::DefObjName), "text of item " + std::to_string(row) + " cut at 299 characters");
      // Stored before `end` is looked at, so the last item keeps its text when ENDDEF closes it.
      // An item without words keeps the text it had.
      if (!text.empty()) shared_->items[row].text = text;
      if (end) break;
    }
    if (!pending && stream_->eof) break;
  }
  return Next::Continue;
}

// Pairs of item code and name. An item not listed keeps the name it had, which at first is the
// word JoinSharedTables gave it.
CTypeTable::Next CTypeTable::ReadItemShortNames(std::string& tok) {
  (void)tok;
  std::string t, v;
  while (ReadToken(t)) {
    if (Is(t, Kw::EndDef)) break;
    if (IsItemCode(t)) {
      const int row = FindItemCodeIndex(t);
      // ENDDEF in the place of a name ends the block and is not stored as a name.
      if (!ReadToken(v) || Is(v, Kw::EndDef)) break;
      if (v.size() > kMaxShortName) {
        Warn(CfgWord(Kw::DefObj), "short name '" + v + "' cut to 9 characters");
        v.resize(kMaxShortName);
      }
      shared_->itemShortNames[row] = v;
    }
    if (stream_->eof) break;
  }
  return Next::Continue;
}

// Up to three strings follow each item code and fill its slots in order. Words before the first
// code and after the third string are passed over.
CTypeTable::Next CTypeTable::ReadItemInterface(std::string& tok) {
  (void)tok;
  std::string t;
  int row = -1, count = 0;
  while (ReadToken(t)) {
    if (Is(t, Kw::EndDef)) break;
    if (IsItemCode(t)) {
      row = FindItemCodeIndex(t);
      count = 0;
    } else if (row >= 0 && count < 3) {
      shared_->items[row].interfaceStrings[count++] = t;
    }
    if (stream_->eof) break;
  }
  return Next::Continue;
}

// Unlike the other blocks here, this one hands its ENDDEF back to the caller through `tok`.
CTypeTable::Next CTypeTable::ReadItemTypes(std::string& tok) {
  std::string t;
  int row = -1;
  while (ReadToken(t)) {
    if (Is(t, Kw::EndDef)) {
      tok = t;
      return Next::Redispatch;
    }
    if (IsItemCode(t)) {
      row = FindItemCodeIndex(t);
    } else if (row >= 0) {
      ItemKindDef& r = shared_->items[row];
      for (int k = 1; k <= 6; ++k)
        if (t == ItemCategoryWord(k)) r.category = uint8_t(k);
      // The order matters: a word that holds both the anti-magic and the magic word counts as
      // anti-magic. Besides the item's own index, each sets one index for the whole table, so the
      // last such item in the file decides it.
      if (Contains(t, kItemAntiMagicWord)) {
        r.antiMagicProgressionIndex = uint8_t(NumberAfter(t, kItemAntiMagicWord.size()));
        shared_->antiMagicArrayIndex = r.antiMagicProgressionIndex;
      } else if (Contains(t, kItemMagicWord)) {
        r.magicProgressionIndex = uint8_t(NumberAfter(t, kItemMagicWord.size()));
        shared_->magicArrayIndex = r.magicProgressionIndex;
      }
      if (Contains(t, kItemPriceWord)) r.price = int16_t(NumberAfter(t, kItemPriceWord.size()));
      // Sets the same item field as the magic word above, but leaves the table-wide
      // magicArrayIndex alone.
      if (Contains(t, kItemMagicIndexWord))
        r.magicProgressionIndex = uint8_t(NumberAfter(t, kItemMagicIndexWord.size()));
      for (int k = 1; k <= 6; ++k) {
        const std::string w = std::string(kItemUpgradeValuePrefix) + std::string(UpgradeWord(k));
        if (Contains(t, w)) r.upgradeValueIndex = uint8_t(NumberAfter(t, w.size()));
      }
      // The word gives two things at once: which of the six upgrades it names becomes the
      // category, and the number behind it the progression index.
      for (int k = 1; k <= 6; ++k) {
        const std::string w = std::string(kItemUpgradePrefix) + std::string(UpgradeWord(k));
        if (Contains(t, w)) {
          r.upgradeCategory = uint8_t(k);
          r.upgradeProgressionIndex = uint8_t(NumberAfter(t, w.size()));
        }
      }
      if (Contains(t, kItemAiParamWord)) r.aiParam = int8_t(NumberAfter(t, kItemAiParamWord.size()));
      if (Contains(t, kItemAiImportanceWord)) r.aiImportance = uint8_t(NumberAfter(t, kItemAiImportanceWord.size()));
      if (t == ItemCategoryWord(kBrut)) r.category = kBrut;
      if (t == ItemCategoryWord(kUndefini)) r.category = kUndefini;
      // This word clears the flag rather than setting it.
      if (t == kItemWorkWord) r.workFlag = 0;
      if (t == kItemClippingWord) r.clipping = 1;
    }
    if (stream_->eof) break;
  }
  return Next::Continue;
}

CTypeTable::Next CTypeTable::ReadDataArrays(std::string& tok) {
  (void)tok;
  std::string t;
  int selected = -1;
  std::vector<int16_t> values;
  bool warned = false;
  while (ReadToken(t)) {
    if (Is(t, Kw::EndDef)) break;
    // A label is DATA, two digits and a colon: "DATA07:" selects array 7. The first digit may only
    // be 0 or 1, and the number must lie below kProgressionArrays.
    if (t.size() == 7 && t.compare(0, 4, "DATA") == 0 && t[6] == ':' && t[4] >= '0' && t[4] <= '1' && t[5] >= '0' &&
        t[5] <= '9' && (t[4] - '0') * 10 + (t[5] - '0') < kProgressionArrays) {
      // The values of an array are stored when the next label arrives. A label without values
      // leaves its array as it was.
      if (selected >= 0 && !values.empty()) {
        shared_->progressions[selected] = values;
        values.clear();
      }
      selected = (t[4] - '0') * 10 + (t[5] - '0');
      warned = false;
    } else if (values.size() < kMaxDataValues) {
      values.push_back(int16_t(ParseNumber(t)));
    } else if (!warned) {
      Warn(CfgWord(Kw::DefDataType), "more than 300 values in one array, the rest passed over");
      warned = true;
    }
    if (stream_->eof) break;
  }
  // The last array has no label after it, so it is stored here, whether ENDDEF or the end of the
  // file stopped the loop.
  if (selected >= 0 && !values.empty()) shared_->progressions[selected] = std::move(values);
  return Next::Continue;
}

// Four numbers make a row, gathered apart from the table: 8 numbers before ENDDEF replace it with
// 2 rows, while 9 leave it unchanged.
CTypeTable::Next CTypeTable::ReadFogRanks(std::string& tok) {
  (void)tok;
  std::vector<FogRankRow> rows;
  uint8_t cell[4] = {};
  int filled = 0;
  bool warned = false;
  std::string t;
  while (ReadToken(t)) {
    if (Is(t, Kw::EndDef)) {
      // Only a block of complete rows replaces the table.
      if (filled == 0 && !rows.empty()) shared_->fogRows = std::move(rows);
      return Next::Continue;
    }
    const int32_t n = ParseNumber(t);
    // A negative number gives up the whole block, and the table keeps its old rows; so does a file
    // that ends before ENDDEF.
    if (n < 0) return Next::Continue;
    cell[filled++] = uint8_t(n);
    if (filled == 4) {
      filled = 0;
      if (rows.size() < kMaxFogRows) {
        rows.push_back({cell[0], cell[1], cell[2], cell[3]});
      } else if (!warned) {
        Warn(CfgWord(Kw::DefFogRang), "more than 300 rows, the rest passed over");
        warned = true;
      }
    }
    if (stream_->eof) break;
  }
  return Next::Continue;
}

CTypeTable::Next CTypeTable::ReadGenericNames(std::string& tok) {
  (void)tok;
  std::string t;
  int current = 0;
  while (ReadToken(t)) {
    if (Is(t, Kw::EndDef)) break;
    if (Contains(t, "GENERIQUE")) {
      const int32_t n = NumberAfter(t, 9);
      if (n < 0 || n >= kGenericSpriteNames) {
        Warn(CfgWord(Kw::DefineGenerique), "generic sprite " + std::to_string(n) + " outside 0-199 refused");
        // Names after a refused number are dropped instead of overwriting the sprite selected
        // before.
        current = -1;
      } else {
        current = n;
      }
    } else if (current >= 0) {
      // With several names after one number, the last one stays.
      shared_->genericSpriteNames[current] = t;
    }
    if (stream_->eof) break;
  }
  return Next::Continue;
}

// A season sets the base row and a terrain adds 0 to 3: summer uses rows 0-3 and winter 4-7, so
// Kw::Mer after Kw::Hiver fills row 5. The season holds until the other one is named.
CTypeTable::Next CTypeTable::ReadAmbientSoundSets(std::string& tok) {
  (void)tok;
  std::string t;
  int base = 0;
  bool pending = false;
  while (pending || ReadToken(t)) {
    pending = false;
    if (Is(t, Kw::EndDef)) break;
    const bool key = IsKeyword(t) || (!t.empty() && t.back() == ':');
    if (key) {
      if (Is(t, Kw::Rep)) {
        std::string v;
        if (!ReadToken(v)) break;
        if (IsKeyword(v)) {
          // The folder is missing, so this keyword is handled next and the old folder stays.
          t = v;
          pending = true;
          continue;
        }
        shared_->ambient.folder = v;
        if (auto* sink = GetAmbientSoundSink()) sink->SetFolder(v);
      } else if (Is(t, Kw::Ete)) {
        base = 0;
      } else if (Is(t, Kw::Hiver)) {
        base = 4;
      } else if (Is(t, Kw::Foret) || Is(t, Kw::Mer) || Is(t, Kw::Marais) || Is(t, Kw::Mont)) {
        const int k = Is(t, Kw::Foret) ? 0 : Is(t, Kw::Mer) ? 1 : Is(t, Kw::Marais) ? 2 : 3;
        ReadSoundList(base + k);
      }
    }
    if (!stream_ || stream_->eof) break;
  }
  return Next::Continue;
}

// Fills one row of the table and, if a sink is installed, passes the same entries on to it.
void CTypeTable::ReadSoundList(int row) {
  IAmbientSoundSink* sink = GetAmbientSoundSink();
  std::string t;
  for (;;) {
    // The position before each word is kept so that the key which ends the list can be put back;
    // ReadAmbientSoundSets then reads it as its own next word.
    const int32_t before = Tell();
    if (!ReadToken(t)) return;
    if (IsKeyword(t) || (!t.empty() && t.back() == ':')) {
      Seek(before);
      return;
    }
    float gain = 0;
    if (ParseGain(t, gain)) {
      // The gain holds for the whole row, wherever it stands among the names, and a later one
      // replaces it. The sink is checked against its own row count.
      if (row < kAmbientRows) shared_->ambient.gains[row] = gain;
      if (sink && row < sink->RowCount()) sink->SetRowGain(row, gain);
    } else {
      auto& names = shared_->ambient.rows[row];
      // The limit on names holds for the table only; the sink gets every name.
      if (names.size() < size_t(kAmbientNamesPerRow)) names.push_back(t);
      if (sink) sink->AddName(row, t);
    }
    if (stream_->eof) return;
  }
}

CTypeTable::Next CTypeTable::ReadEmblemBlock(std::string& tok) {
  (void)tok;
  // The order of the keys fixes the index in emblemNames_: the two magic emblems are 0 and 1, the
  // two anti-magic ones 2 and 3.
  static const Kw kKeys[4] = {Kw::BlasonMagie1, Kw::BlasonMagie2, Kw::BlasonAmagie1, Kw::BlasonAmagie2};
  std::string t, v;
  while (ReadToken(t)) {
    if (Is(t, Kw::EndDef)) break;
    for (int k = 0; k < 4; ++k) {
      if (t == CfgWord(kKeys[k])) {
        if (!ReadToken(v)) return Next::Continue;
        emblemNames_[k] = v;
      }
    }
    if (stream_->eof) break;
  }
  return Next::Continue;
}
