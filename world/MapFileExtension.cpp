// The saved-game block (header bytes 352-359: offset, size): a version word
// and tagged records {tag, size, payload} carrying what the other records
// drop. A reader skips tags it does not know, so later versions can add
// records; a known tag with a wrong size is a damaged file.
#include "world/MapFile.h"
#include "world/MapFileContext.h"
#include "world/NetOrderSave.h"
#include "world/ScenarioSave.h"
#include "world/SpellSave.h"

namespace mapfile {
namespace {

// These numbers are stored in the file, so changing one makes existing blocks unreadable or
// misread. They share one number space with the spell, scenario and alliance section tags: all are
// cases of the switch in ReadRecord, so a number used twice fails to compile.
enum ExtensionTag : uint32_t {
  kFrameCounter = 1,
  kGenerator = 2,
  kMarketTotal = 3,
  kClanWords = 4,
  kMemberOrder = 5,
  kHighClanKinds = 6,
  kStoreTails = 7,
  kUnstamped = 8,
  kContainers = 9,
  kBuildingOrder = 10,
  // Work: job flags of units, pillage counters of clans, clans' goods
  // totals and joins.
  kJobFlags = 20,
  kPillage = 21,
  kClanTotals = 22,
  // Clans: the relation entries' last words.
  kRelationWords = 23,
  // Wild animals: dive starts.
  kDiveStarts = 47,
  // Boats sliding to or from the shore.
  kBoatSlides = 48,
};

// Appends the ids to the list and stops at the first failed read, so a large count in a short
// record does not make the list grow to that count.
bool ReadMembers(platform::ByteReader& r, std::vector<uint16_t>* out, size_t count) {
  for (size_t i = 0; i < count && r.Ok(); ++i) out->push_back(r.U16());
  return r.Ok();
}

// The reader covers the payload of a single record. List records store no entry count: their loops
// run until the payload is used up, so the size must be a whole number of entries. A clan words
// entry takes 1 + 4 + 4 = 9 bytes; a payload of 20 gives two entries, then the third read fails
// and the record is refused.
bool ReadRecord(uint32_t tag, platform::ByteReader& r, MapSaveExtension& e) {
  switch (tag) {
    case kFrameCounter:
      e.frameCounter = r.I32();
      break;
    case kGenerator:
      e.generator = r.U32();
      break;
    case kMarketTotal:
      e.marketTotal = r.I32();
      break;
    case kClanWords:
      while (r.Ok() && r.Remaining() > 0) {
        MapSaveExtension::ClanWords w;
        w.clan = r.U8();
        w.mana = r.I32();
        w.randomWord = r.I32();
        e.clanWords.push_back(w);
      }
      break;
    case kMemberOrder:
      while (r.Ok() && r.Remaining() > 0) {
        MapSaveExtension::Members m;
        m.id = r.U16();
        // Both counts come before either list, as WriteExtension lays them out. The two
        // declarators are evaluated left to right, so the crew count is read first.
        const size_t crew = r.U16(), passengers = r.U16();
        if (!ReadMembers(r, &m.crew, crew) || !ReadMembers(r, &m.passengers, passengers)) return false;
        e.memberOrder.push_back(std::move(m));
      }
      break;
    case kHighClanKinds:
      while (r.Ok() && r.Remaining() > 0) {
        MapSaveExtension::ClanKind k;
        k.clan = r.U8();
        k.kind = r.U8();
        e.highClanKinds.push_back(k);
      }
      break;
    case kStoreTails:
      while (r.Ok() && r.Remaining() > 0) {
        MapSaveExtension::StoreTail s;
        s.id = r.U16();
        // One count serves both lists: with n = 3 an entry is 2 + 1 + 6 + 6 = 15 bytes.
        const size_t n = r.U8();
        for (size_t i = 0; i < n && r.Ok(); ++i) s.counts1.push_back(r.I16());
        for (size_t i = 0; i < n && r.Ok(); ++i) s.counts2.push_back(r.I16());
        e.storeTails.push_back(std::move(s));
      }
      break;
    case kUnstamped:
      while (r.Ok() && r.Remaining() > 0) e.unstampedIds.push_back(r.U16());
      break;
    case kContainers:
      while (r.Ok() && r.Remaining() > 0) {
        MapSaveExtension::Container k;
        k.id = r.U16();
        k.containerId = r.U16();
        e.containers.push_back(k);
      }
      break;
    case kBuildingOrder:
      while (r.Ok() && r.Remaining() > 0) {
        MapSaveExtension::BuildingOrder b;
        b.clan = r.U8();
        const size_t count = r.U16();
        // Returning here keeps a half-read entry out of the result.
        if (!ReadMembers(r, &b.ids, count)) return false;
        e.buildingOrder.push_back(std::move(b));
      }
      break;
    case kDiveStarts:
      while (r.Ok() && r.Remaining() > 0) {
        MapSaveExtension::DiveStart d;
        d.id = r.U16();
        d.frame = r.I32();
        e.diveStarts.push_back(d);
      }
      break;
    case kBoatSlides:
      while (r.Ok() && r.Remaining() > 0) {
        MapSaveExtension::BoatSlide b;
        b.id = r.U16();
        b.originX = r.I16();
        b.originY = r.I16();
        b.fineX = r.I32();
        b.fineY = r.I32();
        e.boatSlides.push_back(b);
      }
      break;
    case kJobFlags:
      while (r.Ok() && r.Remaining() > 0) {
        MapSaveExtension::JobFlags j;
        j.id = r.U16();
        j.flags = r.U8();
        e.jobFlags.push_back(j);
      }
      break;
    case kPillage:
      while (r.Ok() && r.Remaining() > 0) {
        MapSaveExtension::Pillage p;
        p.clan = r.U8();
        p.count = r.I32();
        e.pillage.push_back(p);
      }
      break;
    case kClanTotals:
      while (r.Ok() && r.Remaining() > 0) {
        MapSaveExtension::ClanTotals t;
        t.clan = r.U8();
        t.joins = r.U8();
        // The number of words per entry comes from the length of the totals array, so resizing
        // that array changes the file format.
        for (int32_t& n : t.totals) n = r.I32();
        e.clanTotals.push_back(t);
      }
      break;
    case kRelationWords:
      while (r.Ok() && r.Remaining() > 0) {
        MapSaveExtension::RelationWord w;
        w.clan = r.U8();
        w.table = r.U8();
        w.other = r.U8();
        w.word = r.I32();
        // A table number other than 0 or 1 counts as damage even when the record size is right.
        if (w.table > 1) return false;
        e.relationWords.push_back(w);
      }
      break;
    // The three sections return their own reader's result directly, so the size test after the
    // switch is not applied to them.
    case kSpellSectionTag:
      return ReadSpellSection(r, e);
    case kScenarioSectionTag:
      return ReadScenarioSection(r, e);
    case kAllianceSectionTag:
      return ReadAllianceSection(r, e);
    default:
      // Must return before the size test below, because the payload is left unread. The caller has
      // already cut it out of the block and goes on with the next record.
      return true;  // a later version's record
  }
  // Ok catches a payload that is too short, Remaining one that is too long: a frame counter record
  // of 2 bytes fails the first test, one of 6 bytes the second.
  return r.Ok() && r.Remaining() == 0;
}

}  // namespace

// The caller must pass an offset and size that lie inside the file's bytes; they are not compared
// with its length here.
bool ReadExtension(ReadContext& c, size_t offset, size_t size, MapFileData* out) {
  platform::ByteReader r(c.bytes.Data() + offset, size);
  const uint32_t version = r.U32();
  // Any version but zero is accepted, since later versions differ by records that can be skipped.
  if (!r.Ok() || version == 0) return c.Fail("saved-game block version");
  MapSaveExtension e;
  while (r.Remaining() > 0) {
    const uint32_t tag = r.U32(), bytes = r.U32();
    // The size is compared with what is left after the record's header and before Sub uses it. One
    // to seven stray bytes at the end of the block also fail here, as they cannot hold a tag and a
    // size.
    if (!r.Ok() || bytes > r.Remaining()) return c.Fail("saved-game record past its block");
    platform::ByteReader record = r.Sub(bytes);
    if (!ReadRecord(tag, record, e)) return c.Fail("saved-game record " + std::to_string(tag) + " size");
  }
  // Records are collected in a local value and moved out at the end, so a failed read leaves the
  // extension in the result as it was.
  out->extension = std::move(e);
  return true;
}

void WriteExtension(const MapSaveExtension& e, std::vector<uint8_t>* bytes) {
  platform::ByteWriter w(*bytes);
  w.U32(MapSaveExtension::kVersion);
  // Writes the tag and a zero size, runs the body, then puts the real size in place. For the frame
  // counter the position ends 8 bytes past the size word's start, and 8 - 4 gives 4. The body must
  // append through the same writer, or its bytes are not counted.
  auto record = [&](uint32_t tag, auto&& body) {
    w.U32(tag);
    const size_t sizeAt = w.Pos();
    w.U32(0);
    body();
    w.U32At(sizeAt, uint32_t(w.Pos() - sizeAt - 4));
  };
  // This record and the seven after it are written even when there is nothing to store. An empty
  // list becomes a record of size 0, which the reading loops accept.
  record(kFrameCounter, [&] { w.I32(e.frameCounter); });
  record(kGenerator, [&] { w.U32(e.generator); });
  record(kMarketTotal, [&] { w.I32(e.marketTotal); });
  record(kClanWords, [&] {
    for (const auto& c : e.clanWords) {
      w.U8(c.clan);
      w.I32(c.mana);
      w.I32(c.randomWord);
    }
  });
  record(kMemberOrder, [&] {
    for (const auto& m : e.memberOrder) {
      w.U16(m.id);
      // The counts are 16-bit words, so each list can hold up to 65535 ids.
      w.U16(uint32_t(m.crew.size()));
      w.U16(uint32_t(m.passengers.size()));
      for (uint16_t id : m.crew) w.U16(id);
      for (uint16_t id : m.passengers) w.U16(id);
    }
  });
  record(kHighClanKinds, [&] {
    for (const auto& k : e.highClanKinds) {
      w.U8(k.clan);
      w.U8(k.kind);
    }
  });
  record(kStoreTails, [&] {
    for (const auto& s : e.storeTails) {
      w.U16(s.id);
      w.U8(uint32_t(s.counts1.size()));
      for (size_t i = 0; i < s.counts1.size(); ++i) w.I16(s.counts1[i]);
      // The second list is cut or filled with zeros to the length of the first, because the entry
      // stores a single count. Lengths 3 and 1 write the one value and two zeros.
      for (size_t i = 0; i < s.counts1.size(); ++i) w.I16(i < s.counts2.size() ? s.counts2[i] : 0);
    }
  });
  record(kUnstamped, [&] {
    for (uint16_t id : e.unstampedIds) w.U16(id);
  });
  // Written only when there is one: files without keep their bytes.
  if (!e.containers.empty())
    record(kContainers, [&] {
      for (const auto& k : e.containers) {
        w.U16(k.id);
        w.U16(k.containerId);
      }
    });
  if (!e.buildingOrder.empty())
    record(kBuildingOrder, [&] {
      for (const auto& b : e.buildingOrder) {
        w.U8(b.clan);
        w.U16(uint32_t(b.ids.size()));
        for (uint16_t id : b.ids) w.U16(id);
      }
    });
  // Records need not follow the order of their numbers, since the reader picks the case by tag.
  // Moving one does change the bytes of the saved file.
  if (!e.diveStarts.empty())
    record(kDiveStarts, [&] {
      for (const auto& d : e.diveStarts) {
        w.U16(d.id);
        w.I32(d.frame);
      }
    });
  if (!e.boatSlides.empty())
    record(kBoatSlides, [&] {
      for (const auto& b : e.boatSlides) {
        w.U16(b.id);
        w.I16(b.originX);
        w.I16(b.originY);
        w.I32(b.fineX);
        w.I32(b.fineY);
      }
    });
  if (!e.jobFlags.empty())
    record(kJobFlags, [&] {
      for (const auto& j : e.jobFlags) {
        w.U16(j.id);
        w.U8(j.flags);
      }
    });
  if (!e.pillage.empty())
    record(kPillage, [&] {
      for (const auto& p : e.pillage) {
        w.U8(p.clan);
        w.I32(p.count);
      }
    });
  if (!e.clanTotals.empty())
    record(kClanTotals, [&] {
      for (const auto& t : e.clanTotals) {
        w.U8(t.clan);
        w.U8(t.joins);
        for (int32_t n : t.totals) w.I32(n);
      }
    });
  if (!e.relationWords.empty())
    record(kRelationWords, [&] {
      for (const auto& r : e.relationWords) {
        w.U8(r.clan);
        w.U8(r.table);
        w.U8(r.other);
        w.I32(r.word);
      }
    });
  // The section writers get the same writer, so the record size is measured around whatever they
  // append.
  if (HasSpellSection(e)) record(kSpellSectionTag, [&] { WriteSpellSection(w, e); });
  if (e.scenario) record(kScenarioSectionTag, [&] { WriteScenarioSection(w, e); });
  if (!e.alliances.empty()) record(kAllianceSectionTag, [&] { WriteAllianceSection(w, e); });
}

}  // namespace mapfile
