// Parsing Creature.cfg: opening an entry, the main loop and the list readers
// shared by several keywords.

#include <string>

#include "data/CfgStream.h"
#include "data/TypeTable.h"
#include "data/TypeTableSound.h"
#include "data/TypeTableText.h"

using namespace typedb;

// Turns Creature.cfg into type records, one word at a time. Parse allocates the creatures, opens
// the first entry and hands words to Dispatch, whose result decides whether a new word is read,
// the same one is seen again or the loop stops. OpenEntry notes in rs_ which band and record
// currentIndex_ stands for. The list readers take the values that follow a keyword and leave the
// next keyword in the stream.
void CTypeTable::OpenEntry() {
  rs_ = ReadState{};
  rs_.typeId = currentIndex_;
  const int id = currentIndex_;
  auto take = [&](auto& vec, int index, Band band) {
    // With no record for the index, rs_ keeps its default band and index and nothing is written.
    if (index < 0 || index >= int(vec.size())) return;
    rs_.band = band;
    rs_.index = index;
    vec[index].name = currentName_;
    vec[index].root = currentRoot_;
  };
  if (id >= kFirstCreature && id <= kLastCreature) {
    if (id < int(creatures_.size())) {
      rs_.band = Band::Creature;
      rs_.index = id;
      auto& c = creatures_[id];
      c.name = currentName_;
      c.root = currentRoot_;
      if (c.root.size() > 2) {
        Warn("RACINE:", "creature root '" + c.root + "' cut to 2 characters");
        c.root.resize(2);
      }
      // Opening a creature again clears its action slots, while fields not set here keep their
      // earlier values.
      c.actions.assign(kActionSlots, ActionAnimSlot{});
    }
  } else if (id >= kFirstBoat && id <= kLastBoat) {
    take(boats_, id - kFirstBoat, Band::Boat);
  } else if (id >= kFirstLeftOar && id <= kLastLeftOar) {
    take(leftOars_, id - kFirstLeftOar, Band::LeftOar);
  } else if (id >= kFirstRightOar && id <= kLastRightOar) {
    take(rightOars_, id - kFirstRightOar, Band::RightOar);
  } else if (id >= kFirstSail && id <= kLastSail) {
    take(sails_, id - kFirstSail, Band::Sail);
  } else if (id >= kFirstObject && id <= kLastObject) {
    take(objects_, id - kFirstObject, Band::Object);
  } else if (id >= kFirstGoods && id <= kLastGoods) {
    take(goods_, id - kFirstGoods, Band::Goods);
  } else if (id >= kFirstGeneric && id <= kLastGeneric) {
    take(generics_, id - kFirstGeneric, Band::Generic);
  }
  actionSlot_ = 0;
  actionScanPosition_ = entryPosition_;
}

void CTypeTable::Parse() {
  // A filled vector marks the file as read, so a second call does nothing and skips PostProcess as
  // well.
  if (!creatures_.empty()) return;
  creatureSlotCount_ = 64;
  creatures_.assign(kCreatureRecords, CreatureTypeDef{});
  if (stream_) {
    std::string t, n, r;
    int32_t offset = ReadEntryHeader(t, n, r, 0);
    if (offset != 0) {
      currentTypeName_ = t;
      currentName_ = n;
      currentRoot_ = r;
      entryPosition_ = offset;
      currentIndex_ = FindTypeName(t);
      OpenEntry();
    } else {
      rs_ = ReadState{};
    }
  }
  readNext_ = true;
  std::string tok;
  while (stream_) {
    if (readNext_) {
      bool got = ReadToken(tok);
      if (!got || stream_->eof) break;
    }
    readNext_ = true;
    if (Contains(tok, "/*")) {
      while (!Contains(tok, "*/")) {
        if (!ReadToken(tok)) break;
        if (tok == "TYPE:") entryPosition_ = Tell();
        if (stream_->eof) break;
      }
    }
    const size_t before = stream_->pos;
    Next next = Dispatch(tok);
    if (next == Next::Stop || !stream_) break;
    // A handler that read nothing cannot hand the same word back forever.
    if (next == Next::Redispatch && stream_->pos != before) readNext_ = false;
    if (stream_->eof) break;
  }
  PostProcess();
}

void CTypeTable::ReadShortList(std::vector<int16_t>& list, int n, std::string_view keyword) {
  // Sized and zeroed up front: three values read for n = 8 leave five zeros at the end.
  list.assign(n > 0 ? n : 0, 0);
  int count = 0;
  std::string tok;
  for (;;) {
    // Remembered so that a keyword ending the list can be put back for the caller to read.
    const int32_t before = Tell();
    if (!ReadToken(tok)) return;
    if (IsKeyword(tok) || (!tok.empty() && tok.back() == ':')) {
      Seek(before);
      return;
    }
    if (count < n) {
      list[count++] = int16_t(ParseNumber(tok));
    } else if (count == n) {
      Warn(keyword, "more than " + std::to_string(n) + " values, the rest passed over");
      // Stepping past n keeps the warning to one per list: for n = 8 the ninth value warns and the
      // tenth is silent.
      ++count;
    }
    if (stream_->eof) return;
  }
}

void CTypeTable::ReadNameLists(std::vector<std::vector<int16_t>>& lists, int n) {
  if (lists.empty()) lists.assign(kOrderSoundSlots, {});
  std::string tok;
  while (ReadToken(tok)) {
    if (tok == "ENDDEF") return;
    std::string name = tok;
    if (!name.empty() && name.back() == ':') name.pop_back();
    const int k = OrderSoundIndex(name);
    // Index 0 stands both for NULL_ORDRE and for an unknown word, so neither stores a list.
    if (k >= 1 && k <= 9) ReadShortList(lists[k], n, tok);
    if (!stream_ || stream_->eof) return;
  }
}
