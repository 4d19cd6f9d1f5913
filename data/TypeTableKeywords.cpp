// The keywords that fill one entry's record, and the dispatch of every
// keyword of the main loop to its handler.

#include <string>

#include "data/CfgStream.h"
#include "data/CreatureCfgKeywords.h"
#include "data/TypeTable.h"
#include "data/TypeTableText.h"

using namespace typedb;

// Null means that the open entry is not an object or that its index has no record. The second case
// matters because ResetTables can leave objects_ empty. Callers pass the null on and the helpers
// below skip it.
ObjectTypeDef* CTypeTable::CurrentObject() {
  return rs_.band == Band::Object && rs_.index >= 0 && rs_.index < int(objects_.size()) ? &objects_[rs_.index]
                                                                                        : nullptr;
}

namespace {

// Tells whether this record type has a setter for the keyword. A null record answers no, so
// callers can ask for each band without testing which one is open.
template <class R>
bool Takes(const CfgKeyword& k, const R* rec) {
  return rec && FieldOf<R>(k).set;
}

// Stores a value in a band's field; a Flag adds its bit to what is there.
template <class R>
void Store(const CfgKeyword& k, R* rec, int32_t n) {
  const KwField<R>& f = FieldOf<R>(k);
  if (!rec || !f.set) return;
  // Flags pile up over several keywords: a field holding 1 that receives bit 4 becomes 5. Other
  // forms replace the old value, and no flag is cleared on this path.
  f.set(*rec, k.form == KwForm::Flag ? (f.get(*rec) | n) : n);
}

// Gives the address of the string field through a member pointer, or null if the record is absent
// or has no text field for the keyword.
template <class R>
std::string* TextOf(const CfgKeyword& k, R* rec) {
  const KwField<R>& f = FieldOf<R>(k);
  return rec && f.text ? &(rec->*f.text) : nullptr;
}

}  // namespace

// Tells the main loop how to go on. IsKeyword puts tok into capitals in place, so the later
// lookups compare against an uppercase word.
CTypeTable::Next CTypeTable::Dispatch(std::string& tok) {
  if (!IsKeyword(tok)) return Next::Continue;
  const CfgKeyword* k = FindCfgKeyword(tok);
  if (k && k->form != KwForm::Marker) return DispatchKeyword(*k, tok);
  // Action words come last; keywords without a handler only end lists.
  if (IsActionKeyword(tok) && rs_.band == Band::Creature) return ReadAnimationSection(tok);
  return Next::Continue;
}

// Reads one value into v and returns true, or returns false with the next step in out. The value
// also comes back in capitals, because IsKeyword changes it in place, and the comparisons made by
// callers count on that.
bool CTypeTable::ReadKeywordValue(bool stops, std::string& v, std::string& tok, Next& out) {
  if (!ReadToken(v)) {
    out = Next::Continue;
    return false;
  }
  if (IsKeyword(v)) {
    // A keyword where a value was expected means the value is absent. With stops set the caller
    // gets Stop and the word is not handed on; otherwise the word goes into tok so that the main
    // loop dispatches it next.
    if (stops) {
      out = Next::Stop;
    } else {
      tok = v;
      out = Next::Redispatch;
    }
    return false;
  }
  out = Next::Continue;
  return true;
}

// One band is open at a time, so at most one of these five pointers is set. The code below can
// then try all five in turn, and the null ones drop out.
CTypeTable::Next CTypeTable::ReadScalar(const CfgKeyword& k, std::string& tok) {
  CreatureTypeDef* cre = rs_.band == Band::Creature ? &creatures_[rs_.index] : nullptr;
  ObjectTypeDef* obj = CurrentObject();
  BoatTypeDef* boat = rs_.band == Band::Boat ? &boats_[rs_.index] : nullptr;
  GoodsTypeDef* goods = rs_.band == Band::Goods ? &goods_[rs_.index] : nullptr;
  GenericTypeDef* gen = rs_.band == Band::Generic ? &generics_[rs_.index] : nullptr;
  // Text goes first because it takes words up to the next keyword, while the other forms take
  // exactly one.
  if (k.form == KwForm::Text) {
    std::string* field = TextOf(k, cre);
    if (!field) field = TextOf(k, obj);
    if (!field) field = TextOf(k, boat);
    if (!field) field = TextOf(k, goods);
    if (!field) field = TextOf(k, gen);
    return ReadTextList(field, tok);
  }
  std::string v;
  Next out = Next::Continue;
  if (k.form == KwForm::AnyTypeName) {
    // Takes whatever comes: a type name marks the object mobile.
    if (!ReadToken(v)) return Next::Continue;
  } else if (!ReadKeywordValue(k.stops, v, tok, out)) {
    return out;
  }
  // The value has been read by now even if the open record has no use for it, so it is not left
  // behind for the main loop.
  if (!Takes(k, cre) && !Takes(k, obj) && !Takes(k, boat) && !Takes(k, goods) && !Takes(k, gen)) return out;
  int32_t n = 0;
  switch (k.form) {
    case KwForm::Number:
      n = ParseNumber(v);
      break;
    case KwForm::TypeName:
    case KwForm::AnyTypeName:
      n = FindTypeName(v);
      break;
    case KwForm::ItemCode:
      n = FindItemCode(v);
      break;
    case KwForm::OrderName:
      n = FindOrderName(v);
      break;
    case KwForm::Flag:
      // A word that does not match leaves the field as it was. Exact wants the whole word,
      // Contains is satisfied by a part of it.
      if (k.match == KwMatch::Exact && v != k.words[0]) return out;
      if (k.match == KwMatch::Contains && !Contains(v, k.words[0])) return out;
      n = k.bit;
      break;
    case KwForm::Choice:
      // The number stored is the position in the word list counted from one, so the third word
      // gives 3. The loop ends at the first match.
      for (int i = 0; i < k.WordCount() && n == 0; ++i)
        if (v == k.words[i]) n = i + 1;
      // An unknown word would store 0 and overwrite the field; keepOnUnknown leaves the earlier
      // value in place.
      if (n == 0 && k.keepOnUnknown) return out;
      break;
    case KwForm::GenericSprite:
      if (!Contains(v, "GENERIQUE")) return out;
      // 9 is the length of GENERIQUE.
      n = NumberAfter(v, 9);
      if (n < k.lo || n > k.hi) {
        Warn(k.word, "generic sprite " + std::to_string(n) + " outside 0-199 refused");
        return out;
      }
      break;
    default:
      return out;
  }
  Store(k, cre, n);
  Store(k, obj, n);
  Store(k, boat, n);
  Store(k, goods, n);
  Store(k, gen, n);
  // The category is also counted, on top of being stored. The counters rise each time the keyword
  // is read with 1, 2 or 3, and ResetTables sets them back to 0.
  if (k.id == Kw::Categorie && cre) {
    if (n == 1) ++normalCount_;
    if (n == 2) ++weakCount_;
    if (n == 3) ++strongCount_;
  }
  return out;
}

// Takes two values in a row, a type name and then a sprite word. Both are read even when no boat
// is open, so the stream stays in step.
CTypeTable::Next CTypeTable::ReadWake(const CfgKeyword& k, std::string& tok) {
  BoatTypeDef* boat = rs_.band == Band::Boat ? &boats_[rs_.index] : nullptr;
  const bool moving = k.id == Kw::SillageMv;
  std::string v;
  Next out = Next::Continue;
  if (!ReadKeywordValue(true, v, tok, out)) return out;
  // The type is stored before the sprite is read, so it stays even if the second value turns out
  // to be absent.
  if (boat) (moving ? boat->movingWake : boat->stillWake) = uint16_t(FindTypeName(v));
  if (!ReadKeywordValue(true, v, tok, out)) return out;
  // A second word without GENERIQUE is consumed and leaves the sprite as it was.
  if (boat && Contains(v, "GENERIQUE")) {
    const int32_t n = NumberAfter(v, 9);
    if (n < 0 || n >= kGenericSpriteNames)
      Warn(k.word, "generic sprite " + std::to_string(n) + " outside 0-199 refused");
    else
      (moving ? boat->movingWakeSprite : boat->stillWakeSprite) = uint16_t(n);
  }
  return out;
}

// Plain one-value keywords go to ReadScalar; the rest have a reader of their own, chosen by id.
// Readers that take tok may put the next keyword in it and return Redispatch.
CTypeTable::Next CTypeTable::DispatchKeyword(const CfgKeyword& k, std::string& tok) {
  if (k.IsScalar()) return ReadScalar(k, tok);
  CreatureTypeDef* cre = rs_.band == Band::Creature ? &creatures_[rs_.index] : nullptr;
  ObjectTypeDef* obj = CurrentObject();
  BoatTypeDef* boat = rs_.band == Band::Boat ? &boats_[rs_.index] : nullptr;
  std::string v;
  Next out = Next::Continue;
  switch (k.id) {
    case Kw::Type:
      // Re-opening the same entry would wipe its animation slots.
      if (NextEntry()) OpenEntry();
      return Next::Continue;
    case Kw::SillageMv:
    case Kw::SillageSt:
      return ReadWake(k, tok);
    case Kw::Inventaire:
      return ReadInventory(tok);
    case Kw::Projectile:
      return ReadProjectiles(tok);
    case Kw::Cargaison:
      // With no boat open the field is null, yet the list is still read to its end.
      return ReadTypeList(boat ? &boat->cargoTypes : nullptr, tok, k.word);
    case Kw::MortObj:
      return ReadTypeList(boat ? &boat->wreckTypes : nullptr, tok, k.word);
    case Kw::Sound: {
      // When no record can hold the sounds, they go into this throwaway list so that the values
      // still leave the stream.
      std::vector<int16_t> scratch;
      ReadShortList(cre ? cre->sounds : obj ? obj->sounds : boat ? boat->sounds : scratch, 8, k.word);
      return Next::Continue;
    }
    case Kw::SoundOrdre: {
      // Objects have no order sounds in this choice, so theirs are read into the throwaway list as
      // well.
      std::vector<std::vector<int16_t>> scratch;
      ReadNameLists(cre ? cre->orderSounds : boat ? boat->orderSounds : scratch, 8);
      return Next::Continue;
    }
    case Kw::Editeur:
      // The read stands first in the condition, so the value is consumed even if the type id is
      // out of range. Only NO has an effect, and it clears the flag.
      if (ReadKeywordValue(false, v, tok, out) && rs_.typeId >= 1 && rs_.typeId <= 529 && v == "NO")
        shared_->editorFlags[rs_.typeId] = 0;
      return out;
    case Kw::EditeurIcon:
      if (ReadKeywordValue(false, v, tok, out) && rs_.typeId >= 1 && rs_.typeId <= 529)
        shared_->editorIcons[rs_.typeId] = v;
      return out;
    case Kw::ActionCycle:
      return ReadActionCycle(tok);
    case Kw::Stock:
      return ReadStock(tok);
    case Kw::Fabrication:
      return ReadFabrication(tok);
    case Kw::Acteurs:
      return ReadActorLists(tok);
    case Kw::DefObjName:
      return ReadItemNames(tok);
    case Kw::DefObj:
      return ReadItemShortNames(tok);
    case Kw::DefObjInterface:
      return ReadItemInterface(tok);
    case Kw::DefObjType:
      return ReadItemTypes(tok);
    case Kw::DefDataType:
      return ReadDataArrays(tok);
    case Kw::DefFogRang:
      return ReadFogRanks(tok);
    case Kw::DefineGenerique:
      return ReadGenericNames(tok);
    case Kw::SoundDefine:
      return ReadAmbientSoundSets(tok);
    case Kw::BlasonDefine:
      return ReadEmblemBlock(tok);
    default:
      return Next::Continue;
  }
}
