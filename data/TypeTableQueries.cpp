// Queries on creature, boat, object, goods and generic types. Each checks the
// band of the id it is given and answers a neutral value outside it.

#include "data/TypeQueries.h"

using namespace typedb;

namespace {
// Answers read-only questions about the loaded type records by type id. The record lookups test an
// id against its band and the vector's size and return a pointer or null, and the field getters
// built on them turn null into 0 or -1. Boats, objects, goods and generics are indexed from the
// first id of their band, while creatures use the id itself. Some creature getters index the
// vector directly, with range tests of their own. The sound queries hand out pointers into the
// records, which hold while the table is neither changed nor destroyed.
bool InRange(int id, int lo, int hi) { return id >= lo && id <= hi; }
}  // namespace

// ---- records

const CreatureTypeDef* CTypeQueries::Creature(int id) const {
  // Creature ids are plain indices, so 0 is accepted here although the band starts at 1.
  return id >= 0 && id <= kLastCreature && id < int(creatures_.size()) ? &creatures_[id] : nullptr;
}
const ObjectTypeDef* CTypeQueries::Object(int id) const {
  return InRange(id, kFirstObject, kLastObject) && id - kFirstObject < int(objects_.size())
             ? &objects_[id - kFirstObject]
             : nullptr;
}
// Stricter than Object: also null for a record without a name, which is the state of an object
// until OpenEntry has reached it.
const ObjectTypeDef* CTypeQueries::NamedObject(int id) const {
  const ObjectTypeDef* o = Object(id);
  return o && o->name ? o : nullptr;
}
const BoatTypeDef* CTypeQueries::Boat(int id) const {
  return InRange(id, kFirstBoat, kLastBoat) && id - kFirstBoat < int(boats_.size()) ? &boats_[id - kFirstBoat]
                                                                                    : nullptr;
}
const BoatPartTypeDef* CTypeQueries::BoatPart(int id) const {
  auto pick = [&](const std::vector<BoatPartTypeDef>& v, int first) -> const BoatPartTypeDef* {
    // The lower bound is already settled by InRange at each call, so checking the upper end is
    // enough.
    return id - first < int(v.size()) ? &v[id - first] : nullptr;
  };
  if (InRange(id, kFirstLeftOar, kLastLeftOar)) return pick(leftOars_, kFirstLeftOar);
  if (InRange(id, kFirstRightOar, kLastRightOar)) return pick(rightOars_, kFirstRightOar);
  if (InRange(id, kFirstSail, kLastSail)) return pick(sails_, kFirstSail);
  return nullptr;
}
const GoodsTypeDef* CTypeQueries::Goods(int id) const {
  return InRange(id, kFirstGoods, kLastGoods) && id - kFirstGoods < int(goods_.size()) ? &goods_[id - kFirstGoods]
                                                                                       : nullptr;
}
const GenericTypeDef* CTypeQueries::Generic(int id) const {
  return InRange(id, kFirstGeneric, kLastGeneric) && id - kFirstGeneric < int(generics_.size())
             ? &generics_[id - kFirstGeneric]
             : nullptr;
}
int CTypeQueries::GetEditorFlag(int id) const {
  // Flags exist for ids 0-529, so the last object id, 530, answers 0xFF like an id out of range.
  return shared_ && id >= 0 && id < kEditorIds ? shared_->editorFlags[id] : 0xFF;
}

// ---- creatures

int CTypeQueries::GetArmour(int id) const {
  if (const auto* c = Creature(id)) return c->armour;
  if (const auto* b = Boat(id)) return b->armour;
  return -1;
}
int CTypeQueries::GetCreatureKind(int id) const {
  const auto* c = Creature(id);
  // The kind sits in bits 2-5: flags of 0x0C shift down to 3, kSauvage. A missing creature gives
  // 0, the same as kKindNone.
  return c ? (c->kindFlags >> 2) & 0x0F : 0;
}
bool CTypeQueries::IsAnimal(int id) const {
  const int k = GetCreatureKind(id);
  // Depends on the order of the CreatureKind enum: kDomestique, kSauvage and kSauvageCombatant
  // must stay adjacent.
  return k >= kDomestique && k <= kSauvageCombatant;
}
int CTypeQueries::GetStandTestValue(int id) const {
  const auto* c = Creature(id);
  // The byte is read as signed, so a stored 0xFF comes back as -1.
  return c ? int8_t(c->standTestValue) : 0;
}
int CTypeQueries::GetMilitaryRacial(int id) const { return Creature(id) ? Creature(id)->militaryRacial : 0; }
int CTypeQueries::GetCivilRacial(int id) const { return Creature(id) ? Creature(id)->civilRacial : 0; }
int CTypeQueries::GetParry(int id) const { return Creature(id) ? Creature(id)->parry : 0; }
int CTypeQueries::GetCounterBonus(int id) const { return Creature(id) ? Creature(id)->counterBonus : 0; }
int CTypeQueries::GetBlowValue(int id) const { return Creature(id) ? Creature(id)->blowValue : 0; }
int CTypeQueries::GetStunDelay(int id) const { return Creature(id) ? Creature(id)->stunDelay : 0; }
int CTypeQueries::GetCreatureResourceType(int id) const { return Creature(id) ? Creature(id)->resourceType : 0; }

// Before the creatures are loaded a valid id answers 1, not 0. Once the vector is filled there is
// no size test, so it must hold at least 60 records; Parse assigns 65.
int CTypeQueries::GetSpeed(int id) const {
  if (id < 0 || id > kLastCreature) return 0;
  if (creatures_.empty()) return 1;
  return int8_t(creatures_[id].speed);
}

// Objects are tried first, then creatures under the same rule as GetSpeed. Boats and the remaining
// bands give -1, and sizes are read as signed bytes.
int CTypeQueries::GetDim(int id) const {
  if (const auto* o = Object(id)) return int8_t(o->size);
  if (id >= 0 && id <= kLastCreature) return creatures_.empty() ? 1 : int8_t(creatures_[id].size);
  return -1;
}

// Searches the inventory bytes for the value code, whereas GetInventoryItem uses code as the
// index. The array starts zeroed, so asking for 0 succeeds as long as one entry is still zero.
int CTypeQueries::HasInventoryItem(int id, int code) const {
  const auto* c = Creature(id);
  if (!c) return 0;
  for (uint8_t b : c->inventory)
    if (b == code) return 1;
  return 0;
}

int CTypeQueries::GetInventoryItem(int id, int code) const {
  // The bound is the vector's size, not the creature band, so records above id 59 can be read too.
  if (id < 0 || id >= int(creatures_.size()) || code < 0 || code >= kItemCodeCount) return 0;
  return creatures_[id].inventory[code];
}
int CTypeQueries::GetInventoryValue(int id, int code) const {
  if (id < 0 || id >= int(creatures_.size()) || code < 0 || code >= kItemCodeCount) return 0;
  return creatures_[id].inventoryValue[code];
}

// The result is the length of the abbreviation in action slot 4, so treat it as zero or non-zero.
// The size test covers creatures whose entry was never opened, because their action list is still
// empty.
int CTypeQueries::HasFinishAnimation(int id) const {
  const auto* c = Creature(id);
  return c && c->actions.size() > 4 ? int(c->actions[4].abbreviation.size()) : 0;
}

int CTypeQueries::GetCreatureAi(int id) const {
  // Id 59 is left out and gives -1. A record whose ai was never set gives its default, 255.
  return id >= 0 && id < 59 && id < int(creatures_.size()) ? creatures_[id].ai : -1;
}

// The lowest matching id wins. Asking for 255 finds the first record still at the default rather
// than failing.
int CTypeQueries::FindCreatureByAi(int value) const {
  for (int id = 0; id <= 58 && id < int(creatures_.size()); ++id)
    if (creatures_[id].ai == value) return id;
  return -1;
}

int CTypeQueries::GetCreaturePrice(int id) const { return Creature(id) ? Creature(id)->price : 0; }
// Integer arithmetic cuts off the fraction: a price of 50 gives 7250 / 100 = 72.
int CTypeQueries::GetCreatureBuyPrice(int id) const { return GetCreaturePrice(id) * 145 / 100; }
int CTypeQueries::GetCreatureSellPrice(int id) const { return GetCreaturePrice(id) * 75 / 100; }
// Negative for a positive price: at 50 the sell price is 37 and the buy price 72, so the margin is
// -35.
int CTypeQueries::GetCreatureTradeMargin(int id) const { return GetCreatureSellPrice(id) - GetCreatureBuyPrice(id); }

// ---- boats

int CTypeQueries::IsWarship(int id) const { return Boat(id) ? Boat(id)->warship : 0; }
int CTypeQueries::GetCargoTypeCount(int id) const { return Boat(id) ? int(Boat(id)->cargoTypes.size()) : 0; }
int CTypeQueries::GetCargoType(int id, int i) const {
  const auto* b = Boat(id);
  return b && i >= 0 && i < int(b->cargoTypes.size()) ? b->cargoTypes[i] : 0;
}
int CTypeQueries::GetWreckTypeCount(int id) const { return Boat(id) ? int(Boat(id)->wreckTypes.size()) : 0; }
int CTypeQueries::GetWreckType(int id, int i) const {
  const auto* b = Boat(id);
  return b && i >= 0 && i < int(b->wreckTypes.size()) ? b->wreckTypes[i] : 0;
}
int CTypeQueries::GetBoatNavigation(int id) const { return Boat(id) ? Boat(id)->navigationItem : 0; }
int CTypeQueries::GetBoatPassengers(int id) const { return Boat(id) ? Boat(id)->passengers : 0; }
int CTypeQueries::GetBoatRowers(int id) const { return Boat(id) ? Boat(id)->rowers : 0; }
int CTypeQueries::GetLeftOarType(int id) const { return Boat(id) ? Boat(id)->leftOars : 0; }
int CTypeQueries::GetRightOarType(int id) const { return Boat(id) ? Boat(id)->rightOars : 0; }
int CTypeQueries::GetRaisedLeftOarType(int id) const { return Boat(id) ? Boat(id)->raisedLeftOars : 0; }
int CTypeQueries::GetRaisedRightOarType(int id) const { return Boat(id) ? Boat(id)->raisedRightOars : 0; }
int CTypeQueries::GetSailType(int id) const { return Boat(id) ? Boat(id)->sail : 0; }
// The middle parameter is ignored. The offset is added to the boat's building id without a band
// check, and an id that is no boat gives 0 whatever the offset.
int CTypeQueries::GetBoatBuildingType(int id, int, int offset) const {
  return Boat(id) ? Boat(id)->building + offset : 0;
}

// ---- objects

int CTypeQueries::IsMobile(int id) const { return Object(id) ? Object(id)->mobile : 0; }
int CTypeQueries::GetStockSize(int id) const { return Object(id) ? Object(id)->stockSize : 0; }
int CTypeQueries::GetMagicTerrain(int id) const { return Object(id) ? Object(id)->magicTerrain : 0; }
int CTypeQueries::IsCapital(int id) const { return Object(id) ? Object(id)->flags & 1 : 0; }
int CTypeQueries::HasPersonAction(int id) const { return Object(id) ? (Object(id)->flags >> 1) & 1 : 0; }
int CTypeQueries::HasLivestockAction(int id) const { return Object(id) ? (Object(id)->flags >> 2) & 1 : 0; }
int CTypeQueries::HasResourceManagement(int id) const { return Object(id) ? (Object(id)->flags >> 3) & 1 : 0; }
int CTypeQueries::GetHousing(int id) const { return Object(id) ? Object(id)->housing : 0; }
int CTypeQueries::IsLifeReservoir(int id) const { return Object(id) ? Object(id)->lifeReservoir : 0; }
int CTypeQueries::GetGlobalOrder(int id) const { return Object(id) ? Object(id)->globalOrder : 0; }

// Steps are stored from 0 and handed out from 153, so a stored 3 becomes 156. A negative stored
// step means none and stays -1 instead of being shifted to 152.
int CTypeQueries::GetSeasonStep(int id, int winter) const {
  const auto* o = Object(id);
  if (!o) return -1;
  const int s = winter ? o->winterStep : o->summerStep;
  return s < 0 ? -1 : s + kStepBase;
}

int CTypeQueries::GetInfoId(int id) const {
  // Objects above id 314 are kept out here, so resources and trees fall through to 0.
  if (InRange(id, kFirstObject, kLastBuilding) && Object(id)) return Object(id)->infoId;
  if (const auto* b = Boat(id)) return b->infoId;
  return 0;
}

void CTypeQueries::GetRaceAndAi(int id, int& race, int& ai) const {
  race = ai = -1;
  // A boat is answered through its building: the id is swapped before the object lookup, and the
  // boat's own race and aiType are not consulted. If the building is no object, both outputs stay
  // -1.
  if (const auto* b = Boat(id)) id = b->building;
  if (const auto* o = Object(id)) {
    race = o->race;
    ai = o->aiType;
  }
}

// The lowest id wins. A record of race 40 matches whatever race is asked for, so it can be
// returned ahead of an exact match with a higher id.
int CTypeQueries::GetTypeByRaceAndAi(int race, int ai) const {
  for (int id = kFirstObject; id <= 529; ++id) {
    const auto* o = Object(id);
    if (o && o->aiType == ai && (o->race == race || o->race == 40)) return id;
  }
  return -1;
}

// ---- goods and generic

int CTypeQueries::IsMerchandise(int id) const { return Goods(id) ? Goods(id)->merchandise : 0; }
int CTypeQueries::GetGenericFrameCount(int id) const { return Generic(id) ? Generic(id)->frameCount : -1; }
int CTypeQueries::GetGenericFlags(int id) const { return Generic(id) ? Generic(id)->flags : -1; }
int CTypeQueries::GetGenericRefType(int id) const { return Generic(id) ? Generic(id)->refType : -1; }
// The bands do not overlap, so at most one lookup succeeds. Creatures and objects have no delay
// here and give -1.
int CTypeQueries::GetDelay(int id) const {
  if (const auto* b = Boat(id)) return b->delay;
  if (const auto* g = Goods(id)) return g->delay;
  if (const auto* g = Generic(id)) return g->delay;
  return -1;
}
const char* CTypeQueries::GetGenericSpriteName(int n) const {
  // An empty name counts as missing, which lets GetStepSprite use null to tell that a sprite was
  // never named. The text belongs to the shared table.
  if (!shared_ || n < 0 || n >= kGenericSpriteNames || shared_->genericSpriteNames[n].empty()) return nullptr;
  return shared_->genericSpriteNames[n].c_str();
}
int CTypeQueries::GetHeight(int id) const {
  if (const auto* c = Creature(id)) return c->height;
  if (const auto* b = Boat(id)) return b->height;
  if (const auto* o = Object(id)) return o->height;
  return 0;
}

// ---- sounds

int CTypeQueries::OrderSoundSlotOf(int orderCode) {
  static const int8_t kSlots[39] = {0, 1, 2, 3, 0, 4, 9, 5, 5, 5, 6, 4, 8, 5, 4, 7, 5, 8, 5, 5,
                                    5, 4, 4, 1, 4, 1, 5, 1, 1, 4, 5, 8, 7, 4, 4, 4, 8, 0, 4};
  // Codes outside 0-38 give -1, which GetOrderSounds turns into null.
  return orderCode >= 0 && orderCode < 39 ? kSlots[orderCode] : -1;
}

// An empty list is reported as null, so a caller that gets a pointer can read its first element.
// Among objects just the buildings, up to id 314, are considered.
const std::vector<int16_t>* CTypeQueries::GetCycleSounds(int id) const {
  const std::vector<int16_t>* s = nullptr;
  if (const auto* c = Creature(id)) s = &c->sounds;
  if (InRange(id, kFirstObject, kLastBuilding) && Object(id)) s = &Object(id)->sounds;
  if (const auto* b = Boat(id)) s = &b->sounds;
  return s && !s->empty() ? s : nullptr;
}

const std::vector<int16_t>* CTypeQueries::GetOrderSounds(int id, int orderCode) const {
  const int slot = OrderSoundSlotOf(orderCode);
  if (slot < 0) return nullptr;
  const std::vector<std::vector<int16_t>>* lists = nullptr;
  if (const auto* c = Creature(id)) lists = &c->orderSounds;
  if (const auto* b = Boat(id)) lists = &b->orderSounds;
  // The outer list is empty until a sound block has been read, so the slot must be checked against
  // its size as well.
  if (!lists || slot >= int(lists->size()) || (*lists)[slot].empty()) return nullptr;
  return &(*lists)[slot];
}
