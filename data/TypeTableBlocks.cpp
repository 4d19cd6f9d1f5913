// Blocks of a building entry: its action cycle, stock, fabrication stages and
// actor lists.

#include <string>

#include "data/CfgStream.h"
#include "data/CreatureCfgKeywords.h"
#include "data/TypeTable.h"
#include "data/TypeTableText.h"

using namespace typedb;

namespace {
// Reads four kinds of block into the building record that CurrentObject returns. Without such a
// record the words are still consumed, so reading goes on behind the block, but nothing is stored.
// ReadActionCycle writes straight into the steps of the record, while the stock, fabrication and
// actor list methods gather in locals and store at the end, all into the one StockDef that
// EnsureStock provides. A method that returns Redispatch has left a word in tok that the caller
// must still handle; Continue leaves nothing over.
bool Is(const std::string& word, Kw id) { return word == CfgWord(id); }

constexpr int kMaxStages = 100;
constexpr int kMaxRawInputs = 20;
constexpr int kMaxActorLists = 20;
constexpr int kMaxActorIds = 100;
constexpr int kMaxStock = 255;

// A value list inside a block ends at ENDDEF, which ends the block too, or at
// the next keyword, kept in `t` as the pending token.
bool EndsValues(std::string& v, std::string& t, bool& pending, bool& done) {
  // ENDDEF is tested first and not copied to `t`: `done` alone ends the caller's outer loop, and
  // the word is not handed on.
  if (Is(v, Kw::EndDef)) {
    done = true;
    return true;
  }
  if (!CTypeTable::IsKeyword(v)) return false;
  // The caller's outer loop sees `pending` and handles this word without reading, so the keyword
  // that closed one list can open the next.
  t = v;
  pending = true;
  return true;
}
}  // namespace

// Creates the record only when it is absent. A second emplace would wipe what an earlier block of
// the same building stored, and the stock, stages and actor lists may come in any order.
StockDef& CTypeTable::EnsureStock(ObjectTypeDef& o) {
  if (!o.stock) o.stock.emplace();
  return *o.stock;
}

// Works on a selected step: a step count allocates the array, a step number selects an entry, and
// the later keywords fill that entry. ENDDEF goes back to the caller through `tok`; Continue is
// returned only when the words run out.
CTypeTable::Next CTypeTable::ReadActionCycle(std::string& tok) {
  ObjectTypeDef* obj = CurrentObject();
  bool haveSteps = false;
  int cur = -1;
  std::string t, v;
  while (ReadToken(t)) {
    if (Is(t, Kw::EndDef)) {
      tok = t;
      return Next::Redispatch;
    }
    // With the end of the file reached on this keyword, no value can follow it.
    if (stream_->eof) break;
    // Every step keyword reads exactly one value, whatever it is.
    auto one = [&]() { return ReadToken(v); };
    // Looked up anew for each keyword, because a new step count replaces the elements and may move
    // them. Null means that the value is read and then dropped.
    CycleStep* step = (obj && haveSteps && cur >= 0 && cur < int(obj->steps.size())) ? &obj->steps[cur] : nullptr;
    if (Is(t, Kw::NbrEtape)) {
      if (!one()) break;
      const int32_t n = ParseNumber(v);
      if (n < -4 || n > 250) {
        Warn(CfgWord(Kw::NbrEtape), "step count " + std::to_string(n) + " refused (allowed -4 to 250)");
      } else if (obj) {
        // Five more entries than the file asks for: the accepted -4 to 250 give 1 to 255 steps, so
        // the array is never empty and the count fits a byte. A count of 3 gives 8 steps, numbered
        // 0 to 7. Steps read before for this object are wiped.
        obj->steps.assign(size_t(n + 5), CycleStep{});
        obj->stepCount = uint8_t(n + 5);
        haveSteps = true;
      }
    } else if (Is(t, Kw::Etape)) {
      if (!one()) break;
      const int32_t k = ParseNumber(v);
      // Cleared before the check, so that after a refused number the following keywords find no
      // step instead of altering the previous one.
      cur = -1;
      if (obj && haveSteps) {
        if (k < 0 || k >= int(obj->steps.size())) {
          Warn(CfgWord(Kw::Etape), "step " + std::to_string(k) + " beyond the " + std::to_string(obj->steps.size()) +
                                       " allocated steps refused");
        } else {
          cur = k;
          obj->steps[k].sound = 0;
        }
      } else {
        cur = k;
      }
    } else if (Is(t, Kw::Sound)) {
      if (!one()) break;
      if (step) step->sound = int16_t(ParseNumber(v));
    } else if (Is(t, Kw::Ordre)) {
      if (!one()) break;
      if (step) step->order = uint8_t(FindOrderName(v));
    } else if (Is(t, Kw::Frame)) {
      if (!one()) break;
      // Both kinds of frame share one byte: a plain frame n is stored as n + 1, giving 1 to 39,
      // and generic sprite m as 40 + m, giving 40 to 239. Plain frame 38 becomes 39 and GENERIQUE
      // 0 becomes 40, so the ranges never meet.
      if (Contains(v, "GENERIQUE")) {
        const int32_t m = NumberAfter(v, 9);
        if (m < 0 || m >= kGenericSpriteNames)
          Warn(CfgWord(Kw::Frame), "generic sprite " + std::to_string(m) + " outside 0-199 refused");
        else if (step)
          step->frame = uint8_t(40 + m);
      } else {
        const int32_t n = ParseNumber(v);
        if (n < 0 || n + 1 >= 40)
          Warn(CfgWord(Kw::Frame), "frame " + std::to_string(n) + " outside 0-38 refused");
        else if (step)
          step->frame = uint8_t(n + 1);
      }
    } else if (Is(t, Kw::Production) || Is(t, Kw::UninitTimer) || Is(t, Kw::Dead) || Is(t, Kw::Naval) ||
               Is(t, Kw::Perso)) {
      if (!one()) break;
      if (step) {
        // Each keyword has its own word for yes (ON, YES or IN). Any other value leaves the bit as
        // it was; nothing here clears it.
        if (Is(t, Kw::Production) && v == "ON") step->flags |= kStepProduction;
        if (Is(t, Kw::UninitTimer) && v == "YES") step->flags |= kStepKeepTimer;
        if (Is(t, Kw::Dead) && v == "YES") step->flags |= kStepDead;
        if (Is(t, Kw::Naval) && v == "ON") step->flags |= kStepNaval;
        if (Is(t, Kw::Perso) && v == "IN") step->flags |= kStepPerson;
      }
    } else if (Is(t, Kw::Collision) || Is(t, Kw::Clipping)) {
      if (!one()) break;
      // These two work the other way round: only NO has an effect, and it clears the one bit while
      // keeping the rest.
      if (step && v == "NO") step->flags &= uint8_t(~(Is(t, Kw::Collision) ? kStepCollision : kStepClipping));
    } else if (Is(t, Kw::NextCEtape) || Is(t, Kw::NextTEtape) || Is(t, Kw::NextDEtape) || Is(t, Kw::WorkArmure) ||
               Is(t, Kw::ArmeArmure) || Is(t, Kw::VWork) || Is(t, Kw::VArme)) {
      if (!one()) break;
      const uint8_t n = uint8_t(ParseNumber(v));
      if (step) {
        if (Is(t, Kw::NextCEtape)) step->nextIfCivil = n;
        if (Is(t, Kw::NextTEtape)) step->nextOnTimer = n;
        if (Is(t, Kw::NextDEtape)) step->nextIfArmed = n;
        if (Is(t, Kw::WorkArmure)) step->workArmour = n;
        if (Is(t, Kw::ArmeArmure)) step->weaponArmour = n;
        if (Is(t, Kw::VWork)) step->workValue = n;
        if (Is(t, Kw::VArme)) step->weaponValue = n;
      }
    } else if (Is(t, Kw::EtapeType)) {
      // The value is read and dropped, so that it is not taken for the next keyword.
      if (!one()) break;
    } else if (Is(t, Kw::Delay)) {
      if (!one()) break;
      if (step) step->delay = ParseNumber(v);
    } else if (Is(t, Kw::CreatureStep)) {
      if (!one()) break;
      if (step) step->creature = int16_t(Contains(v, "RND") ? kRandomCreature : FindTypeName(v));
    } else if (Is(t, Kw::Objet)) {
      if (!one()) break;
      // This lookup is given the word with a colon added, unlike FindItemCode in the stock and
      // fabrication blocks, which gets it bare.
      if (step) step->item = int16_t(FindItemCodeIndex(v + ":"));
    } else if (Is(t, Kw::Vie)) {
      if (!one()) break;
      // Scales a percentage to 0-255: 100 gives 255 and 50 gives 127, as the division cuts off.
      // The product is formed in 64 bits because a large number from the file could overflow 32.
      if (step) step->life = int16_t(int64_t(ParseNumber(v)) * 255 / 100);
    }
    if (!stream_ || stream_->eof) break;
  }
  return Next::Continue;
}

// Has no end word of its own: the first keyword closes the list and goes back to the caller in
// `tok`.
CTypeTable::Next CTypeTable::ReadStock(std::string& tok) {
  ObjectTypeDef* obj = CurrentObject();
  std::vector<int16_t> entries;
  Next out = Next::Continue;
  std::string v;
  while (ReadToken(v)) {
    if (IsKeyword(v)) {
      tok = v;
      out = Next::Redispatch;
      break;
    }
    const int id = FindTypeName(v);
    // Types and items share one list. A word that is no type name (id 0) is taken as an item and
    // stored as kItemIdBase plus its code, which is how readers of the list must tell the two
    // apart.
    if (int(entries.size()) < kMaxStock)
      entries.push_back(int16_t(id != 0 ? id : kItemIdBase + FindItemCode(v)));
    else if (int(entries.size()) == kMaxStock && obj)
      Warn(CfgWord(Kw::Stock), "more than 255 entries, the rest passed over");
    if (stream_->eof) break;
  }
  // An empty list neither creates a StockDef nor clears an earlier stock; a filled one replaces
  // it.
  if (obj && !entries.empty()) EnsureStock(*obj).stock = std::move(entries);
  return out;
}

CTypeTable::Next CTypeTable::ReadFabrication(std::string& tok) {
  (void)tok;
  ObjectTypeDef* obj = CurrentObject();
  // All 100 stages exist from the start and `cur` only takes checked numbers, so work[cur] is
  // always in range.
  std::vector<FabricationStage> work(kMaxStages);
  int cur = 0;
  bool pending = false;
  bool done = false;
  std::string t, v;
  while (!done) {
    if (!pending && !ReadToken(t)) break;
    pending = false;
    bool afterProduct = false;
    if (Is(t, Kw::Etape)) {
      if (!ReadToken(v)) break;
      const int32_t k = ParseNumber(v);
      if (k < 0 || k >= kMaxStages)
        Warn(CfgWord(Kw::Fabrication), "stage " + std::to_string(k) + " outside 0-99 refused");
      else
        cur = k;
      if (stream_->eof) break;
      continue;
    }
    if (Is(t, Kw::ProduitFini)) {
      if (!ReadToken(v)) break;
      if (v == "MAGICIEN") {
        work[cur].casterKind = 1;
      } else if (v == "AMAGICIEN") {
        work[cur].casterKind = 2;
      } else {
        const int id = FindTypeName(v);
        work[cur].product = int16_t(id != 0 ? id : kItemIdBase + FindItemCode(v));
        // The amount after a product is optional, so one more word has to be read to find out
        // whether it is there.
        if (stream_->eof || !ReadToken(t)) break;
        if (Contains(t, "VALU")) {
          work[cur].productValue = uint8_t(NumberAfter(t, 4));
        } else {
          afterProduct = true;  // this word goes on through the tests below
        }
      }
      if (!afterProduct) {
        if (stream_->eof) break;
        continue;
      }
    }
    if (Is(t, Kw::Next) || Is(t, Kw::ValueWorkProduitFini) || Is(t, Kw::ArmurWorkProduitFini) || Is(t, Kw::Sound)) {
      if (!ReadToken(v)) break;
      const int32_t n = ParseNumber(v);
      if (Is(t, Kw::Next)) work[cur].nextStage = uint8_t(n);
      if (Is(t, Kw::ValueWorkProduitFini)) work[cur].workValue = uint8_t(n);
      if (Is(t, Kw::ArmurWorkProduitFini)) work[cur].armourWorkValue = uint8_t(n);
      if (Is(t, Kw::Sound)) work[cur].sound = int16_t(n);
    } else if (Is(t, Kw::Brut)) {
      // An input is complete only at its VALU word: an item, VALU 3, another item, VALU 2 give two
      // inputs with amounts 3 and 2. An item with no VALU after it is not stored.
      RawInput next;
      while (ReadToken(v)) {
        if (EndsValues(v, t, pending, done)) break;
        if (Contains(v, "VALU")) {
          next.amount = uint8_t(NumberAfter(v, 4));
          if (int(work[cur].rawInputs.size()) < kMaxRawInputs)
            work[cur].rawInputs.push_back(next);
          else
            Warn(CfgWord(Kw::Brut),
                 "more than 20 raw inputs in stage " + std::to_string(cur) + ", the rest passed over");
          next = RawInput{};
        } else {
          const int c = FindItemCode(v);
          // Stored as the bare item code, without the kItemIdBase that the product carries.
          if (c > 0) next.item = int16_t(c);
        }
        if (stream_->eof) break;
      }
    } else if (Is(t, Kw::EndDef)) {
      break;
    }
    // A keyword still pending gets its turn even if it was the last word of the file.
    if (!stream_ || (stream_->eof && !pending)) break;
  }
  // Keeps stage 0 up to the stage selected last: with stage 2 selected last, three stages are
  // stored. A block that names no stage gives one.
  if (obj) EnsureStock(*obj).stages.assign(work.begin(), work.begin() + cur + 1);
  return Next::Continue;
}

CTypeTable::Next CTypeTable::ReadActorLists(std::string& tok) {
  (void)tok;
  ObjectTypeDef* obj = CurrentObject();
  std::vector<ActorList> lists;
  std::string t;
  bool pending = false;
  bool done = false;
  while (!done) {
    if (!pending && !ReadToken(t)) break;
    pending = false;
    if (Is(t, Kw::EndDef)) break;
    if (Is(t, Kw::Acteur)) {
      // Decided once for each list, because lists.back() is this list only if it was added. The
      // names of a list too many are still read, but dropped.
      const bool room = int(lists.size()) < kMaxActorLists;
      if (room)
        lists.emplace_back();
      else
        Warn(CfgWord(Kw::Acteurs), "more than 20 actor lists, the rest passed over");
      std::string v;
      bool warned = false;
      while (ReadToken(v)) {
        if (EndsValues(v, t, pending, done)) break;
        if (room) {
          auto& ids = lists.back().ids;
          if (int(ids.size()) < kMaxActorIds) {
            ids.push_back(uint8_t(FindTypeName(v)));
          } else if (!warned) {
            Warn(CfgWord(Kw::Acteur), "more than 100 ids in one list, the rest passed over");
            warned = true;
          }
        }
        if (stream_->eof) break;
      }
    }
    if (!stream_ || (stream_->eof && !pending)) break;
  }
  // Replaces the earlier lists even when none were read, and creates the StockDef in that case
  // too, unlike ReadStock.
  if (obj) EnsureStock(*obj).actorLists = std::move(lists);
  return Next::Continue;
}
