// The object area of the map file: tagged state records, then one common
// record per object. Every record must lie inside its area, ids must be in
// the range of their kind and each object's order count must match the
// order records that follow it.
#include <vector>

#include "world/GameObject.h"
#include "world/MapFile.h"
#include "world/MapFileContext.h"

namespace mapfile {
namespace {

// A tag is two 32-bit words, this size and the record's kind. The reader refuses any other size.
constexpr size_t kTagBytes = 8;
// Payload of an order record without its tag. The size stated in an object's record counts
// payloads alone: three orders are stated as 132 bytes, though with their tags they fill 156.
constexpr size_t kOrderBytes = 44;

// Gives the fixed payload after the tag; the crew and passenger lists of a boat come on top of it.
// The reader and the writer both use it, so a changed size also needs the offsets in
// WriteObjectArea changed. A kind not listed is taken as a bare tag.
size_t PayloadBytes(int32_t kind) {
  switch (kind) {
    case kMapStore:
      return 308;
    case kMapSpell:
      return 60;
    case kMapObjectState:
      return 40;
    case kMapCreature:
      return 104;
    case kMapBoat:
      return 120;
    case kMapOrder:
      return kOrderBytes;
    default:
      return 0;
  }
}

// Both ends belong to the range. ReadCommon ties it to the id range of spell objects.
bool IsSpellType(int type) { return type >= 701 && type <= 750; }

// Fields 0-19; returns the stored order-record size.
uint16_t ReadStatePart(platform::ByteReader& r, MapStatePart& s) {
  s.id = r.U16At(0);
  s.sightShape = r.U8At(2);
  s.sightRadius = r.U8At(3);
  s.hitPoints = r.U8At(4);
  s.workCounter = r.U8At(5);
  s.age = r.I32At(8);
  s.pose = r.U16At(16);
  s.stateFlags = r.U8At(18);
  // This is a size in bytes, not a count; ReadObjectArea divides it by kOrderBytes. The offset
  // that WriteStatePart stores at byte 12 is not read back, as orders are taken from the records
  // that follow.
  return r.U16At(6);
}

// The payload must already exist as zeros at the given position, because the fields are put into
// place there and not appended. Bytes without a field, such as 19, stay zero.
void WriteStatePart(platform::ByteWriter& w, size_t at, const MapStatePart& s, size_t orders, size_t orderOffset) {
  w.U16At(at + 0, s.id);
  w.U8At(at + 2, s.sightShape);
  w.U8At(at + 3, s.sightRadius);
  w.U8At(at + 4, s.hitPoints);
  w.U8At(at + 5, s.workCounter);
  // The size is a 16-bit word, which has room for 1489 orders: 1489 * 44 = 65516.
  w.U16At(at + 6, uint32_t(orders * kOrderBytes));
  w.U32At(at + 8, uint32_t(s.age));
  // Position of the first order record's tag, counted from the start of the output, or 0 for an
  // object without orders.
  w.U32At(at + 12, orders ? uint32_t(orderOffset) : 0);
  w.U16At(at + 16, s.pose);
  w.U8At(at + 18, s.stateFlags);
}

// Creatures and boats keep these words at the same offsets but in different structs, hence the
// plain pointers. The first two must point to two elements each, x before y.
void ReadDestination(platform::ByteReader& r, uint16_t* first, uint16_t* dest, uint16_t* linked) {
  first[0] = r.U16At(40);
  first[1] = r.U16At(42);
  dest[0] = r.U16At(44);
  dest[1] = r.U16At(46);
  *linked = r.U16At(48);
}

// Bytes between the fields (17, 21-23, 33) and those from 38 on are not kept; the writer leaves
// them zero. The offsets must stay equal to those in the spell case of WriteObjectArea.
void ReadSpell(platform::ByteReader& r, MapSpellFields& s) {
  s.id = r.U16At(0);
  s.direction = r.U16At(2);
  s.endX = r.U16At(4);
  s.endY = r.U16At(6);
  s.startX = r.U16At(8);
  s.startY = r.U16At(10);
  s.casterId = r.U16At(12);
  s.targetId = r.U16At(14);
  s.phase = r.U8At(16);
  s.phaseFrames = r.U16At(18);
  s.power = r.U8At(20);
  s.arcX = r.I32At(24);
  s.arcY = r.I32At(28);
  s.powerNext = r.U8At(32);
  s.casterType = r.U16At(34);
  s.casterTypeNext = r.U16At(36);
}

// Uses the first 22 of the 44 payload bytes, with the four values at 6, 8, 10 and 12. The rest is
// not kept and is written as zeros.
void ReadOrder(platform::ByteReader& r, MapOrderFields& o) {
  o.code = r.U8At(0);
  o.byte1 = r.U8At(1);
  o.firstId = r.U16At(2);
  o.secondId = r.U16At(4);
  for (size_t i = 0; i < 4; ++i) o.values[i] = r.U16At(6 + 2 * i);
  o.flagBits = r.U16At(14);
  o.extValue = r.U16At(16);
  o.extByte = r.U8At(18);
  o.parameter = r.U16At(20);
}

// The ten slots are stored as three columns, not slot by slot: ids from byte 4, slot bytes from
// 24, level bytes from 34. Slot 2 is thus at 8, 26 and 36.
void ReadStore(platform::ByteReader& r, MapStoreFields& s) {
  s.firstByte = r.U8At(0);
  for (size_t k = 0; k < 10; ++k) {
    s.slotIds[k] = r.U16At(4 + 2 * k);
    s.slotBytes[k] = r.U8At(24 + k);
    s.levelBytes[k] = r.U8At(34 + k);
  }
  s.levelBefore = r.U8At(44);
  s.level = r.U8At(45);
  s.hasSlots = false;
  // Bytes 4 to 45 are exactly the slot columns and the two level bytes. If they are all zero the
  // flag stays false and the writer skips them, which gives the same zeros again.
  for (size_t i = 4; i < 46; ++i) s.hasSlots = s.hasSlots || r.U8At(i) != 0;
  s.afterCreatures = r.U8At(88);
  for (size_t i = 0; i < 12; ++i) {
    s.resources1[i] = r.U16At(90 + 2 * i);
    s.resources2[i] = r.U16At(114 + 2 * i);
  }
  for (size_t k = 0; k < 64; ++k) s.creatures[k] = r.U16At(138 + 2 * k);
  // Read and written as a full 32-bit word, whatever the field's name says.
  s.secondByte = r.U32At(268);
}

// Reads one common record and checks it against the header and the ids met so far. The list of
// seen ids needs an entry for each 16-bit value, as it is indexed by the id without a test.
bool ReadCommon(ReadContext& c, platform::ByteReader& r, const MapHeaderData& h, std::vector<bool>& seen,
                MapCommonRecord& o) {
  o.id = r.U16At(8);
  o.type = r.I16At(10);
  o.pose = r.U16At(12);
  o.x = r.I16At(14);
  o.y = r.I16At(16);
  o.fineX = r.U16At(18);
  o.fineY = r.U16At(20);
  o.flags = r.U16At(22);
  o.selection = r.U16At(24);
  o.animFrame = r.U16At(26);
  o.frameByte = r.U8At(28);
  o.countdown = r.U8At(29);
  o.clan = r.U8At(30);
  o.age = r.I32At(32);
  const std::string what = "object " + std::to_string(o.id);
  // Negative types are refused before ObjectKindOf is asked. Types 106 to 314 pass even when it
  // knows no kind for them.
  if (o.type < 0 || (ObjectKindOf(o.type, false) == ObjectKind::None && !(o.type >= 106 && o.type <= 314)))
    return c.Fail(what + ": type " + std::to_string(o.type) + " out of range");
  // Spell objects live in their own id range, everything else below it.
  const bool spellId = o.id >= 0xF000 && o.id <= 0xFFFE;
  // The comparison works both ways: a spell type with id 0x1200 fails, and so does another type
  // with id 0xF001.
  if (o.id == kMapNoId || spellId != IsSpellType(o.type)) return c.Fail(what + ": id out of range");
  if (seen[o.id]) return c.Fail(what + ": id used twice");
  seen[o.id] = true;
  // Positions are signed, so both ends need a test; the last valid x is width - 1.
  if (o.x < 0 || o.y < 0 || o.x >= h.width || o.y >= h.height) return c.Fail(what + ": position outside the map");
  return true;
}

}  // namespace

// The header in the result must be filled already, since positions are checked against it, and
// both areas must lie inside the file's bytes. Objects and states are appended while reading, so
// after a failure the result may hold part of them.
bool ReadObjectArea(ReadContext& c, size_t statesOffset, size_t statesSize, size_t commonOffset, size_t commonSize,
                    MapFileData* out) {
  std::vector<bool> seen(0x10000);
  platform::ByteReader commons(c.bytes.Data() + commonOffset, commonSize);
  // Takes whole records; a rest shorter than one record is ignored.
  while (commons.Remaining() >= kMapCommonRecordBytes) {
    platform::ByteReader rec = commons.Sub(kMapCommonRecordBytes);
    MapCommonRecord o;
    if (!ReadCommon(c, rec, out->header, seen, o)) return false;
    out->objects.push_back(o);
  }
  platform::ByteReader area(c.bytes.Data() + statesOffset, statesSize);
  // The order records of the object read last, against its stated count.
  size_t ordersStated = 0, ordersMet = 0;
  // Called before each record that is not an order and once more after the end marker, so the last
  // object is checked too. Both counters start at 0: an order ahead of any object makes them 0 and
  // 1, which fails at the next call.
  auto closeOrders = [&]() {
    if (ordersStated != ordersMet) return c.Fail("order count does not match the order records");
    ordersStated = ordersMet = 0;
    return true;
  };
  for (;;) {
    if (area.Remaining() < kTagBytes) return c.Fail("object state records without their end marker");
    const int32_t tagSize = area.I32(), kind = area.I32();
    if (tagSize != int32_t(kTagBytes)) return c.Fail("object state record tag");
    // The end marker has no payload, and whatever follows it in the area is not looked at.
    if (kind == kMapEnd) break;
    const size_t payload = PayloadBytes(kind);
    if (area.Remaining() < payload) return c.Fail("object state record past its area");
    platform::ByteReader rec = area.Sub(payload);
    MapStateRecord s;
    s.kind = kind;
    // Orders must skip closeOrders, which would compare and reset the counters in the middle of an
    // object's list.
    if (kind == kMapOrder) {
      ReadOrder(rec, s.order);
      ++ordersMet;
      out->states.push_back(s);
      continue;
    }
    if (!closeOrders()) return false;
    // Stays 0 for spells, stores and kinds without payload, so an order record straight after one
    // of these is refused.
    size_t stated = 0;
    switch (kind) {
      case kMapObjectState:
        stated = ReadStatePart(rec, s.state);
        break;
      case kMapCreature: {
        stated = ReadStatePart(rec, s.state);
        MapCreatureFields& f = s.creature;
        uint16_t first[2], dest[2];
        ReadDestination(rec, first, dest, &f.linkedId);
        f.firstDestX = first[0], f.firstDestY = first[1], f.destX = dest[0], f.destY = dest[1];
        f.gearCode = rec.U16At(72);
        f.gearSlot = rec.U16At(74);
        for (size_t i = 0; i < 6; ++i) f.bytes[i] = rec.U8At(76 + i);
        f.containerId = rec.U16At(82);
        break;
      }
      case kMapBoat: {
        stated = ReadStatePart(rec, s.state);
        MapBoatFields& f = s.boat;
        uint16_t first[2], dest[2];
        ReadDestination(rec, first, dest, &f.linkedId);
        f.firstDestX = first[0], f.firstDestY = first[1], f.destX = dest[0], f.destY = dest[1];
        f.direction = rec.U16At(72);
        f.pose = rec.U16At(74);
        f.boatState = rec.U8At(76);
        f.oarPairs = rec.U8At(77);
        f.oarFrame = rec.U8At(78);
        f.spare = rec.U8At(79);
        f.boatDestX = rec.U16At(80);
        f.boatDestYWord = rec.U16At(82);
        f.field4 = rec.U16At(84);
        // Both sizes are in bytes with two per id, so an odd one is refused.
        const size_t crewBytes = rec.U16At(86), passengerBytes = rec.U16At(92);
        const size_t passengerOffset = rec.U32At(96);
        if (crewBytes % 2 || passengerBytes % 2) return c.Fail("crew list size");
        // The passengers follow the crew, where the stored offset points.
        const size_t crewOffset = statesOffset + area.Pos();
        // Stored offsets count from the start of the file, while the reader's position counts from
        // the start of the area, hence the added statesOffset. With the lists starting at 1128 and
        // three crew ids, the stored value must be 1134.
        if (passengerOffset != crewOffset + crewBytes) return c.Fail("passenger list offset");
        if (area.Remaining() < crewBytes + passengerBytes) return c.Fail("crew list past its area");
        // The lists have no tag of their own and lie outside the fixed payload. They have to be
        // taken from the area itself, or the next tag would be read from the middle of them.
        for (size_t i = 0; i < crewBytes / 2; ++i) f.crew.push_back(area.U16());
        for (size_t i = 0; i < passengerBytes / 2; ++i) f.passengers.push_back(area.U16());
        break;
      }
      case kMapSpell:
        ReadSpell(rec, s.spell);
        break;
      case kMapStore:
        ReadStore(rec, s.store);
        break;
      default:
        break;  // kinds without payload
    }
    // The size must be a multiple of 44: 132 means three orders, 100 is refused.
    if (stated % kOrderBytes) return c.Fail("order record size");
    ordersStated = stated / kOrderBytes;
    out->states.push_back(std::move(s));
  }
  return closeOrders();
}

// Appends the state records, the end marker and the common records, and reports where the two
// areas start. The output must hold the file from its first byte, because the stored offsets are
// positions in it and the reader compares the passenger offset with the place in the file.
void WriteObjectArea(const MapFileData& data, std::vector<uint8_t>* bytes, size_t* statesOffset, size_t* commonOffset) {
  platform::ByteWriter w(*bytes);
  *statesOffset = bytes->size();
  const auto& states = data.states;
  for (size_t i = 0; i < states.size(); ++i) {
    const MapStateRecord& s = states[i];
    const size_t tag = bytes->size();
    w.U32(kTagBytes);
    w.U32(uint32_t(s.kind));
    const size_t at = bytes->size();
    // Reserves the payload as zeros first; the field writes below need the bytes to be there, and
    // gaps between fields keep the zeros.
    w.Zeros(PayloadBytes(s.kind));
    // The order records that follow this one belong to its object.
    size_t orders = 0;
    // Counts the run of orders right after this record without moving i; the outer loop writes
    // them in its next turns. For a creature, two orders and a spell, the creature gets 2.
    if (s.kind == kMapObjectState || s.kind == kMapCreature || s.kind == kMapBoat)
      while (i + 1 + orders < states.size() && states[i + 1 + orders].kind == kMapOrder) ++orders;
    switch (s.kind) {
      case kMapObjectState:
        // The orders start after the tag and payload: 8 + 40 = 48 here, 8 + 104 = 112 for a
        // creature.
        WriteStatePart(w, at, s.state, orders, tag + 48);
        break;
      case kMapCreature: {
        const MapCreatureFields& f = s.creature;
        WriteStatePart(w, at, s.state, orders, tag + 112);
        w.U16At(at + 40, f.firstDestX);
        w.U16At(at + 42, f.firstDestY);
        w.U16At(at + 44, f.destX);
        w.U16At(at + 46, f.destY);
        w.U16At(at + 48, f.linkedId);
        w.U16At(at + 72, f.gearCode);
        w.U16At(at + 74, f.gearSlot);
        for (size_t k = 0; k < 6; ++k) w.U8At(at + 76 + k, f.bytes[k]);
        w.U16At(at + 82, f.containerId);
        break;
      }
      case kMapBoat: {
        const MapBoatFields& f = s.boat;
        // The crew starts after the tag and payload, 8 + 120 = 128, and the orders come after both
        // lists. With the tag at 1000, three crew and two passengers, the crew is at 1128, the
        // passengers at 1134 and the orders at 1138.
        const size_t crewOffset = tag + 128, crewBytes = 2 * f.crew.size();
        const size_t passengerOffset = crewOffset + crewBytes, passengerBytes = 2 * f.passengers.size();
        WriteStatePart(w, at, s.state, orders, passengerOffset + passengerBytes);
        w.U16At(at + 40, f.firstDestX);
        w.U16At(at + 42, f.firstDestY);
        w.U16At(at + 44, f.destX);
        w.U16At(at + 46, f.destY);
        w.U16At(at + 48, f.linkedId);
        w.U16At(at + 72, f.direction);
        w.U16At(at + 74, f.pose);
        w.U8At(at + 76, f.boatState);
        w.U8At(at + 77, f.oarPairs);
        w.U8At(at + 78, f.oarFrame);
        w.U8At(at + 79, f.spare);
        w.U16At(at + 80, f.boatDestX);
        w.U16At(at + 82, f.boatDestYWord);
        w.U16At(at + 84, f.field4);
        w.U16At(at + 86, uint32_t(crewBytes));
        w.U32At(at + 88, uint32_t(crewOffset));
        w.U16At(at + 92, uint32_t(passengerBytes));
        w.U32At(at + 96, uint32_t(passengerOffset));
        // These ids are appended, not put into the payload, so they must come in this order and
        // before the next record's tag.
        for (uint16_t id : f.crew) w.U16(id);
        for (uint16_t id : f.passengers) w.U16(id);
        break;
      }
      case kMapSpell: {
        const MapSpellFields& f = s.spell;
        w.U16At(at + 0, f.id);
        w.U16At(at + 2, f.direction);
        w.U16At(at + 4, f.endX);
        w.U16At(at + 6, f.endY);
        w.U16At(at + 8, f.startX);
        w.U16At(at + 10, f.startY);
        w.U16At(at + 12, f.casterId);
        w.U16At(at + 14, f.targetId);
        w.U8At(at + 16, f.phase);
        w.U16At(at + 18, f.phaseFrames);
        w.U8At(at + 20, f.power);
        w.U32At(at + 24, uint32_t(f.arcX));
        w.U32At(at + 28, uint32_t(f.arcY));
        w.U8At(at + 32, f.powerNext);
        w.U16At(at + 34, f.casterType);
        w.U16At(at + 36, f.casterTypeNext);
        break;
      }
      case kMapOrder: {
        const MapOrderFields& o = s.order;
        w.U8At(at + 0, o.code);
        w.U8At(at + 1, o.byte1);
        w.U16At(at + 2, o.firstId);
        w.U16At(at + 4, o.secondId);
        for (size_t k = 0; k < 4; ++k) w.U16At(at + 6 + 2 * k, o.values[k]);
        w.U16At(at + 14, o.flagBits);
        w.U16At(at + 16, o.extValue);
        w.U8At(at + 18, o.extByte);
        w.U16At(at + 20, o.parameter);
        break;
      }
      case kMapStore: {
        const MapStoreFields& f = s.store;
        w.U8At(at + 0, f.firstByte);
        // Without the flag the slot fields are left out even if they hold values, and the bytes
        // stay zero.
        if (f.hasSlots) {
          for (size_t k = 0; k < 10; ++k) {
            w.U16At(at + 4 + 2 * k, f.slotIds[k]);
            w.U8At(at + 24 + k, f.slotBytes[k]);
            w.U8At(at + 34 + k, f.levelBytes[k]);
          }
          w.U8At(at + 44, f.levelBefore);
          w.U8At(at + 45, f.level);
        }
        w.U8At(at + 88, f.afterCreatures);
        for (size_t k = 0; k < 12; ++k) {
          w.U16At(at + 90 + 2 * k, f.resources1[k]);
          w.U16At(at + 114 + 2 * k, f.resources2[k]);
        }
        for (size_t k = 0; k < 64; ++k) w.U16At(at + 138 + 2 * k, f.creatures[k]);
        w.U32At(at + 268, f.secondByte);
        break;
      }
      default:
        break;
    }
  }
  // The reader fails without this marker. It is written before the common offset is taken, so it
  // belongs to the state area.
  w.U32(kTagBytes);
  w.U32(kMapEnd);
  *commonOffset = bytes->size();
  // Common records follow one another without tags. Bytes 0-7 and 31 have no field here and stay
  // zero.
  for (const MapCommonRecord& o : data.objects) {
    const size_t at = bytes->size();
    w.Zeros(kMapCommonRecordBytes);
    w.U16At(at + 8, o.id);
    w.U16At(at + 10, uint16_t(o.type));
    w.U16At(at + 12, o.pose);
    w.U16At(at + 14, uint16_t(o.x));
    w.U16At(at + 16, uint16_t(o.y));
    w.U16At(at + 18, o.fineX);
    w.U16At(at + 20, o.fineY);
    w.U16At(at + 22, o.flags);
    w.U16At(at + 24, o.selection);
    w.U16At(at + 26, o.animFrame);
    w.U8At(at + 28, o.frameByte);
    w.U8At(at + 29, o.countdown);
    w.U8At(at + 30, o.clan);
    w.U32At(at + 32, uint32_t(o.age));
  }
}

}  // namespace mapfile
