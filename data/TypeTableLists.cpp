// Keywords whose values run up to the next keyword: texts, inventories,
// type lists and the animation sections of creatures.

#include <string>

#include "data/CfgStream.h"
#include "data/TypeTable.h"
#include "data/TypeTableText.h"

using namespace typedb;

// A null field still consumes the words. If a keyword ends the list, it goes back to the caller
// through tok.
CTypeTable::Next CTypeTable::ReadTextList(std::string* field, std::string& tok) {
  std::string v;
  while (ReadToken(v)) {
    if (IsKeyword(v)) {
      tok = v;
      return Next::Redispatch;
    }
    if (field) *field = v;  // the last word before the keyword stays
    // The end of the stream is tested after the word is stored, so the last word of the file is
    // not lost.
    if (stream_->eof) break;
  }
  return Next::Continue;
}

CTypeTable::Next CTypeTable::ReadInventory(std::string& tok) {
  CreatureTypeDef* cre = rs_.band == Band::Creature ? &creatures_[rs_.index] : nullptr;
  int last = -1;
  std::string v;
  while (ReadToken(v)) {
    if (IsKeyword(v)) {
      tok = v;
      return Next::Redispatch;
    }
    if (Contains(v, "VALU")) {
      // 4 is the length of VALU. The number belongs to the item read just before it; without one
      // it is dropped. Only the low byte is kept, so 300 becomes 44.
      if (cre && last >= 0) cre->inventoryValue[last] = uint8_t(NumberAfter(v, 4));
    } else {
      // A word that is no item code counts as code 0, so a VALU after it
      // cannot land on the item before.
      const int c = FindItemCode(v);
      // The array is indexed by item code and holds the code itself: code 7 sets entry 7 to 7. A
      // repeated item changes nothing.
      if (cre) cre->inventory[c] = uint8_t(c);
      last = c;
    }
    if (stream_->eof) break;
  }
  return Next::Continue;
}

CTypeTable::Next CTypeTable::ReadProjectiles(std::string& tok) {
  CreatureTypeDef* cre = rs_.band == Band::Creature ? &creatures_[rs_.index] : nullptr;
  std::string v;
  // At most five names are taken, and slots without a name keep their old content. A name that is
  // not found stores 0.
  for (int i = 0; i < 5; ++i) {
    if (!ReadToken(v)) return Next::Continue;
    if (IsKeyword(v)) {
      tok = v;
      return Next::Redispatch;
    }
    if (cre) cre->projectiles[i] = int16_t(FindTypeName(v));
    if (stream_->eof) break;
  }
  return Next::Continue;
}

CTypeTable::Next CTypeTable::ReadTypeList(std::vector<int16_t>* field, std::string& tok, std::string_view keyword) {
  std::vector<int16_t> ids;
  Next out = Next::Continue;
  std::string v;
  while (ReadToken(v)) {
    if (IsKeyword(v)) {
      tok = v;
      out = Next::Redispatch;
      break;
    }
    // Names beyond 255 are still read, which keeps them away from the main loop.
    if (ids.size() < 255)
      ids.push_back(int16_t(FindTypeName(v)));
    else if (ids.size() == 255 && field)
      Warn(keyword, "more than 255 types, the rest passed over");
    if (stream_->eof) break;
  }
  // An empty list leaves the old field untouched; otherwise the new list replaces the old one as a
  // whole.
  if (field && !ids.empty()) *field = std::move(ids);
  return out;
}

CTypeTable::Next CTypeTable::ReadAnimationSection(std::string& tok) {
  NextActionKeyword();
  // A slot number outside the range falls back to slot 0, so the reference below stays inside the
  // array. Dispatch calls this only with a creature open, which the index into creatures_ depends
  // on.
  const int slot = actionSlot_ >= 0 && actionSlot_ < kActionSlots ? actionSlot_ : 0;
  ActionAnimSlot& s = creatures_[rs_.index].actions[slot];
  std::string v;
  while (ReadToken(v)) {
    // These two words are also in the keyword list, so they must be tested before IsKeyword, or
    // they would end the section.
    if (v == "ABREVIATION:" || v == "REP:") {
      const bool abbreviation = v == "ABREVIATION:";
      std::string w;
      if (!ReadToken(w)) break;
      // A keyword in place of the value ends the section and leaves the slot's field as it was.
      // The check also turns the value into capitals.
      if (IsKeyword(w)) {
        tok = w;
        return Next::Redispatch;
      }
      if (abbreviation) {
        if (w.size() > 3) {
          Warn("ABREVIATION:", "abbreviation '" + w + "' cut to 3 characters");
          w.resize(3);
        }
        s.abbreviation = w;
      } else {
        s.folder = w;
      }
    } else if (IsKeyword(v)) {
      tok = v;
      return Next::Redispatch;
    }
    if (stream_->eof) break;
  }
  return Next::Continue;
}
