// Damaged map files: each answers 5 with a text naming the file and what is
// wrong, reads nothing out of bounds (the sanitizer build runs this) and
// leaves the caller's records untouched.
#include <gtest/gtest.h>

#include <functional>

#include "platform/ByteSpan.h"
#include "tests/world/MapFileSample.h"
#include "world/MapFile.h"

namespace {

// One way to spoil a good file. The reason is matched as a substring of the parser's message, so
// rewording a message there means changing it here too.
struct Damage {
  const char* name;
  std::function<void(std::vector<uint8_t>&)> apply;
  const char* reason;  // part of the error text
};

// Values are read as signed, because the format has fields where the sign matters: a negative
// layer offset and a positive controller section size must both be refused. The load is
// little-endian whatever the host.
int32_t At(const std::vector<uint8_t>& f, size_t offset) { return int32_t(platform::LoadLe32(f.data() + offset)); }
void Put32(std::vector<uint8_t>& f, size_t offset, uint32_t v) { platform::StoreLe32(f.data() + offset, v); }
// Takes 32 bits but stores two bytes, so it leaves the neighbouring field alone. Values such as
// 65532 and 0xFFFE have to fit in 16 bits.
void Put16(std::vector<uint8_t>& f, size_t offset, uint32_t v) { platform::StoreLe16(f.data() + offset, v); }

// Offsets into the sample's object area (creature 112 + two orders 52 each,
// two creatures 112 each, then the boat).
size_t States(const std::vector<uint8_t>& f) { return size_t(At(f, 68)); }
// The offset comes from the header of the bytes passed in, so call this before damaging header
// field 64 itself.
size_t Commons(const std::vector<uint8_t>& f) { return size_t(At(f, 64)); }
// The boat's record starts at 112 + 2 * 52 + 2 * 112 = 440, and the 8 bytes added skip its record
// tag. If the sample's creatures or orders change, this number must change with them, or the boat
// cases will damage some other record.
constexpr size_t kBoatPayload = 440 + 8;

// Uses EXPECT because ASSERT can only be used in a function returning void. If building the sample
// fails, the failure is recorded and the caller goes on with whatever bytes there are.
std::vector<uint8_t> SampleBytes() {
  std::vector<uint8_t> f;
  std::string error;
  EXPECT_TRUE(BuildMapFileBytes(mapfiletest::SampleMap(), &f, &error)) << error;
  return f;
}

// Cuts the file one byte into the block whose offset the header holds at
// `offsetAt`.
Damage CutInto(const char* name, size_t offsetAt, const char* reason) {
  // The offset is captured by value, since the lambda runs long after this function has returned.
  // Keeping one byte leaves the block's start inside the file while its content runs past the end.
  // Any block stored behind it is lost as well, so the expected reason also fixes which block is
  // reported first.
  return {name, [offsetAt](std::vector<uint8_t>& f) { f.resize(size_t(At(f, offsetAt)) + 1); }, reason};
}

// Each case starts from the same good bytes and changes one thing, so the parser has to get
// through the sound parts before it and name the right block. The result code alone would not show
// whether it stopped for the intended reason.
TEST(MapFileDamage, EachDamagedFileIsRefusedWithItsReason) {
  // Plain numbers given to Put16, Put32 and CutInto are byte offsets into the header; the others
  // are worked out from an offset stored there. Some values aim at the arithmetic: a tile grid
  // size of 0x7FFFFFF0 added to its offset exceeds a signed 32-bit integer, so a check done in
  // that width would miss it. Others break an agreement between two fields: with the clan count
  // lowered to 1, the unchanged clan record size is too large and is what gets reported.
  const std::vector<Damage> cases = {
      {"shorter than the header", [](auto& f) { f.resize(900); }, "shorter than its header"},
      CutInto("picture cut short", 56, "minimap picture"),
      CutInto("magic layer cut short", 28, "magic layer"),
      CutInto("corner layer cut short", 36, "corner layer"),
      CutInto("tile grid cut short", 16, "tile grid"),
      CutInto("state records cut short", 68, "object state records"),
      CutInto("common records cut short", 64, "object records"),
      CutInto("clan records cut short", 84, "clan records"),
      CutInto("zones 0 cut short", 148, "zone tables of season 0"),
      CutInto("zones 1 cut short", 156, "zone tables of season 1"),
      CutInto("market cut short", 204, "market"),
      CutInto("triggers cut short", 184, "trigger data"),
      CutInto("clan names cut short", 212, "clan names"),
      CutInto("controller cut short", 284, "controller section"),
      CutInto("saved-game block cut short", 352, "saved-game block"),
      {"tile grid size past the end", [](auto& f) { Put32(f, 20, 0x7FFFFFF0); }, "tile grid size"},
      {"tile grid offset past the end", [](auto& f) { Put32(f, 16, uint32_t(f.size() - 10)); }, "tile grid lies past"},
      {"negative offset", [](auto& f) { Put32(f, 28, 0xFFFFFFF0); }, "magic layer lies past"},
      {"picture smaller than its palette", [](auto& f) { Put32(f, 52, 700); }, "minimap picture size"},
      {"map width 0", [](auto& f) { Put16(f, 6, 0); }, "map size"},
      {"map width 65532", [](auto& f) { Put16(f, 6, 65532); }, "map size above"},
      {"grid shift 20", [](auto& f) { Put16(f, 10, 20); }, "grid shift"},
      {"season 2", [](auto& f) { Put32(f, 140, 2); }, "season"},
      {"clan count 300", [](auto& f) { Put32(f, 76, 300); }, "clan count above 64"},
      {"more clan records than clans", [](auto& f) { Put32(f, 76, 1); }, "clan record size"},
      {"clan records not whole", [](auto& f) { Put32(f, 80, 1000); }, "clan record size"},
      {"500-character scenario name", [](auto& f) { Put32(f, 172, 500); }, "200 characters"},
      {"500-character folder", [](auto& f) { Put32(f, 188, 500); }, "200 characters"},
      {"name before the file start", [](auto& f) { Put32(f, 176, 3); }, "scenario name lies past"},
      {"500-character clan name", [](auto& f) { Put32(f, size_t(At(f, 212)), 500); }, "200 characters"},
      {"clan names longer than their block", [](auto& f) { Put32(f, 208, uint32_t(At(f, 208) - 1)); },
       "clan names cut short"},
      {"clan names shorter than their block", [](auto& f) { Put32(f, 208, uint32_t(At(f, 208) + 1)); },
       "clan names block size"},
      {"market of 100 bytes", [](auto& f) { Put32(f, 200, 100); }, "market size"},
      {"controller size positive", [](auto& f) { Put32(f, 220, 3); }, "controller section size"},
      {"zone sizes do not add up", [](auto& f) { Put32(f, size_t(At(f, 148)), 7); }, "sizes do not add up"},
      {"zone run too short", [](auto& f) { Put16(f, size_t(At(f, 148)) + 8 + 256 + 2, 63); }, "runs do not cover"},
      {"zone run label 5", [](auto& f) { Put16(f, size_t(At(f, 148)) + 8 + 256, 5); }, "label out of range"},
      {"zone row offset past the table", [](auto& f) { Put32(f, size_t(At(f, 148)) + 8 + 4, 0x10000); }, "row offset"},
      {"zone row count", [](auto& f) { Put32(f, size_t(At(f, 156)) + 8, 4 * 32); }, "row count"},
      {"zone record past the table",
       [](auto& f) {
         // The block begins with an 8-byte head whose first value counts the four-byte entries
         // that follow it. Skipping head and entries gives the start of the adjacency part: a
         // count of 100 would put it 8 + 400 = 408 bytes into the block.
         const size_t adjacency = size_t(At(f, 156)) + 8 + 4 * size_t(At(f, size_t(At(f, 156))));
         // Overwrites the second four-byte value of that part with a position far beyond the
         // table. The sizes in the head stay as they were, so the earlier check that they add up
         // still passes.
         Put32(f, adjacency + 4, 0x1000);
       },
       "zone record past"},
      {"object area sizes disagree", [](auto& f) { Put32(f, 72, 0); }, "object area sizes"},
      {"state records past their area", [](auto& f) { Put32(f, 72, 100); }, "past its area"},
      {"end marker missing", [](auto& f) { Put32(f, 72, uint32_t(At(f, 72) - 8)); }, "without their end marker"},
      {"tag size 9", [](auto& f) { Put32(f, States(f), 9); }, "record tag"},
      {"order count too high", [](auto& f) { Put16(f, States(f) + 8 + 6, 3 * 44); }, "order count"},
      {"order size not whole", [](auto& f) { Put16(f, States(f) + 8 + 6, 50); }, "order record size"},
      {"odd crew list", [](auto& f) { Put16(f, States(f) + kBoatPayload + 86, 3); }, "crew list size"},
      {"passenger list elsewhere", [](auto& f) { Put32(f, States(f) + kBoatPayload + 96, 12); },
       "passenger list offset"},
      {"crew list past its area", [](auto& f) { Put16(f, States(f) + kBoatPayload + 86, 0xFFFE); },
       "passenger list offset"},
      {"common records not whole", [](auto& f) { Put32(f, 60, 53); }, "object record size"},
      {"object id 0xFFFF", [](auto& f) { Put16(f, Commons(f) + 8, 0xFFFF); }, "id out of range"},
      {"creature with a spell id", [](auto& f) { Put16(f, Commons(f) + 8, 0xF001); }, "id out of range"},
      {"spell with an ordinary id", [](auto& f) { Put16(f, Commons(f) + 6 * 52 + 8, 9); }, "id out of range"},
      {"id used twice", [](auto& f) { Put16(f, Commons(f) + 52 + 8, 0); }, "id used twice"},
      {"type -1", [](auto& f) { Put16(f, Commons(f) + 10, 0xFFFF); }, "type -1 out of range"},
      {"type 650", [](auto& f) { Put16(f, Commons(f) + 10, 650); }, "out of range"},
      {"position outside the map", [](auto& f) { Put16(f, Commons(f) + 14, 64); }, "outside the map"},
      {"saved-game version 0", [](auto& f) { Put32(f, size_t(At(f, 352)), 0); }, "saved-game block version"},
      {"saved-game record past its block", [](auto& f) { Put32(f, size_t(At(f, 352)) + 8, 100000); }, "past its block"},
      {"saved-game frame record of 3 bytes", [](auto& f) { Put32(f, size_t(At(f, 352)) + 8, 3); }, "record 1 size"},
  };
  const std::vector<uint8_t> good = SampleBytes();
  for (const Damage& d : cases) {
    // A fresh copy for each case, so damage never carries over to the next one.
    std::vector<uint8_t> f = good;
    d.apply(f);
    // A copy of exactly the damaged length, so any read past it is caught.
    std::vector<uint8_t> exact(f.begin(), f.end());
    MapFileData out;
    // A marker value: if the parser filled the caller's record while still reading, a file refused
    // late would already have replaced it.
    out.clanCount = 42;
    std::string error;
    EXPECT_EQ(ParseMapFile(exact, "dmg.ter", &out, &error), kMapFileCorrupted) << d.name;
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with test. The message must open with the name passed to the parser.
    EXPECT_EQ(error.rfind("dmg.ter : Fichier corrompu (", 0), 0u) << d.name << ": " << error;
    EXPECT_NE(error.find(d.reason), std::string::npos) << d.name << ": " << error;
    EXPECT_EQ(out.clanCount, 42) << d.name;  // untouched
  }
}

TEST(MapFileDamage, UnknownRecordKindsAndSavedGameTagsAreSkipped) {
  std::vector<uint8_t> f = SampleBytes();
  // A later version's tag in the saved-game block: the frame record becomes tag 99.
  Put32(f, size_t(At(f, 352)) + 4, 99);
  // The value just changed is the tag of the block's first record, 4 bytes into the block; its
  // size, 8 bytes in, is left intact so that the record can still be stepped over.
  MapFileData out;
  std::string error;
  ASSERT_EQ(ParseMapFile(f, "x.ter", &out, &error), kMapFileOk) << error;
  // The frame record was not recognised, so the counter keeps its starting value.
  EXPECT_EQ(out.extension->frameCounter, 0);
  // Another record of the same block is still read, so an unknown tag costs only its own record
  // and does not end the block.
  EXPECT_EQ(out.extension->generator, 0x12345678u);
  // The state record of kind 7 is still in the list as its last entry: such a record does not make
  // the file fail.
  EXPECT_EQ(out.states.back().kind, 7);
}

TEST(MapFileDamage, EveryTruncationIsRefused) {
  // Cutting in steps of 7 keeps the run short and still reaches every alignment: sizes 0, 7, 14
  // and 21 leave 0, 3, 2 and 1 over a multiple of four. The loop starts with an empty file, and
  // its longest cut lacks at most the last seven bytes.
  const std::vector<uint8_t> good = SampleBytes();
  // Past the last block every cut loses something the header points at.
  for (size_t size = 0; size < good.size(); size += 7) {
    // The vector holds just the bytes kept, so the sanitizer build can catch a read beyond the
    // cut.
    std::vector<uint8_t> f(good.begin(), good.begin() + ptrdiff_t(size));
    MapFileData out;
    std::string error;
    const int code = ParseMapFile(f, "cut.ter", &out, &error);
    EXPECT_TRUE(code == kMapFileCorrupted || (size < 4 && code == kMapFileCorrupted)) << size << ": " << error;
  }
}

}  // namespace
