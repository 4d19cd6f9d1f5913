// Writing the map file: blocks in the game writer's order after a header
// placeholder, then the real header over it. The records are checked first,
// so a world the format has no room for is refused before any file exists.
#include <cstring>

#include "platform/ByteSpan.h"
#include "platform/File.h"
#include "world/MapFile.h"

namespace {

bool Refuse(std::string* error, const std::string& what) {
  if (error) *error = what;
  return false;
}

// Keeps the data within limits the reader also enforces, such as name lengths, clan counts and
// grid sizes. The text it gives is only the reason; WriteMapFile adds the path.
bool CheckRecords(const MapFileData& d, std::string* error) {
  const MapHeaderData& h = d.header;
  const MapGridSizes g = MapGridSizesOf(h);
  const size_t tiles = size_t(g.tileColumns) * size_t(g.tileRows);
  if (h.width < 16 || h.height < 16 || h.shiftX > 15 || h.shiftY > 15) return Refuse(error, "map size");
  if (d.tiles.size() != tiles || d.corners.size() != tiles ||
      d.magic.size() != 4 * size_t(g.magicColumns) * size_t(g.magicRows))
    return Refuse(error, "grids do not match the map size");
  if (d.palette.size() != kMapPaletteBytes || d.picture.size() % 2) return Refuse(error, "minimap picture");
  if (d.clanCount < 0 || d.clanCount > kMapMaxClans) return Refuse(error, "more than 64 clans");
  // Fewer records than clans are allowed, as on reading.
  if (d.clans.size() > size_t(d.clanCount)) return Refuse(error, "more clan records than clans");
  if (d.scenarioName.size() >= kMapNameLimit || d.scenarioFolder.size() >= kMapNameLimit)
    return Refuse(error, "scenario name of 200 characters or more");
  if (d.hasClanNames) {
    // Names carry no clan number, so there must be exactly one for each clan, in order.
    if (d.clanNames.size() != size_t(d.clanCount)) return Refuse(error, "clan names do not match the clan count");
    for (const std::string& n : d.clanNames)
      if (n.size() >= kMapNameLimit) return Refuse(error, "clan name of 200 characters or more");
  }
  if (d.objects.empty() && !d.states.empty()) return Refuse(error, "state records without objects");
  for (const MapStateRecord& s : d.states)
    if (s.kind == kMapEnd || (s.kind == kMapBoat && (s.boat.crew.size() > 0x7FFF || s.boat.passengers.size() > 0x7FFF)))
      return Refuse(error, "object state record");
  // The two count lists go in pairs of equal length, with at most 255 entries each, the largest
  // number one byte can hold.
  if (d.extension)
    for (const auto& s : d.extension->storeTails)
      if (s.counts1.size() > 255 || s.counts2.size() != s.counts1.size()) return Refuse(error, "store counts");
  return true;
}

template <typename T>
void PutGrid(platform::ByteWriter& w, const std::vector<T>& grid) {
  for (T v : grid) sizeof(T) == 2 ? w.U16(v) : w.U32(v);
}

}  // namespace

// Blocks are appended one after another, and each one's position and size are then patched into
// the header at the front. The output is replaced only at the end, so a refusal leaves it
// untouched.
bool BuildMapFileBytes(const MapFileData& d, std::vector<uint8_t>* out, std::string* error) {
  if (!CheckRecords(d, error)) return false;
  const MapHeaderData& h = d.header;
  const MapGridSizes g = MapGridSizesOf(h);
  // The header starts as zeros. A block that is not written keeps a size of zero, which the reader
  // takes as absent for the optional blocks.
  std::vector<uint8_t> bytes(kMapHeaderBytes);
  platform::ByteWriter w(bytes);
  // Header fields that are not offsets.
  std::memcpy(bytes.data(), "QOLT", 4);
  w.U16At(4, h.version);
  w.U16At(6, h.width);
  w.U16At(8, h.height);
  w.U16At(10, h.shiftX);
  w.U16At(12, h.shiftY);
  w.U32At(40, uint32_t(h.occupancySize));
  w.U16At(48, h.pictureWidth);
  w.U16At(50, h.pictureHeight);
  w.U32At(104, uint32_t(h.zoom));
  for (size_t i = 0; i < 6; ++i) w.U32At(108 + 4 * i, uint32_t(h.view[i]));
  w.U32At(132, uint32_t(h.viewCentreX));
  w.U32At(136, uint32_t(h.viewCentreY));
  w.U32At(140, uint32_t(h.season));
  w.U32At(144, uint32_t(h.seasonLength[0]));
  w.U32At(164, uint32_t(h.seasonLength[1]));
  w.U32At(168, uint32_t(h.seasonCountdown));
  w.U8At(196, h.nextMapFolderFlag);
  w.U8At(198, h.mapListFlag);
  w.U32At(344, uint32_t(h.seasonsBegun[0]));
  w.U32At(348, uint32_t(h.seasonsBegun[1]));

  // Minimap picture, magic layer, corner layer, tile grid.
  w.U32At(52, uint32_t(kMapPaletteBytes + d.picture.size()));
  // Nothing has been appended yet, so this is the header size and the picture starts right after
  // it.
  w.U32At(56, uint32_t(bytes.size()));
  w.Bytes(d.palette.data(), kMapPaletteBytes);
  w.Bytes(d.picture.data(), d.picture.size());
  w.U32At(24, uint32_t(d.magic.size() * 2));
  w.U32At(28, uint32_t(w.Pos()));
  PutGrid(w, d.magic);
  w.U32At(32, uint32_t(d.corners.size() * 2));
  w.U32At(36, uint32_t(w.Pos()));
  PutGrid(w, d.corners);
  // Kept in a variable because four header fields are built from it: 16, 44, 64 and 68.
  const size_t tileOffset = w.Pos();
  w.U32At(20, uint32_t(size_t(g.tileColumns) * size_t(g.tileRows) * 4));
  w.U32At(16, uint32_t(tileOffset));
  PutGrid(w, d.tiles);

  // Object area; without one both offsets keep the tile grid's.
  const size_t common = d.objects.size() * kMapCommonRecordBytes;
  // The reverse of the reader's subtraction: 50000 + 20000 + 500 = 70500. The sum uses the new
  // tile offset, so the estimate survives even if the blocks move. A negative one wraps here and
  // is restored on reading.
  w.U32At(44, uint32_t(tileOffset + common) + uint32_t(h.stateEstimate));
  // The sizes at 60 and 72 stay zero without objects, and the reader then leaves these two offsets
  // unused.
  w.U32At(64, uint32_t(tileOffset));
  w.U32At(68, uint32_t(tileOffset));
  if (!d.objects.empty()) {
    size_t statesOffset = 0, commonOffset = 0;
    mapfile::WriteObjectArea(d, &bytes, &statesOffset, &commonOffset);
    // WriteObjectArea grows the buffer without going through this writer, so a new one is made
    // over the grown buffer before anything else is written.
    w = platform::ByteWriter(bytes);
    w.U32At(68, uint32_t(statesOffset));
    // The state records end where the object records begin, so the difference is their size: 56000
    // - 54000 = 2000.
    w.U32At(72, uint32_t(commonOffset - statesOffset));
    w.U32At(64, uint32_t(commonOffset));
    w.U32At(60, uint32_t(common));
  }

  // Clan records.
  w.U32At(76, uint32_t(d.clanCount));
  // With clans but no records the size is written as zero, and the reader stops there after taking
  // the count.
  if (d.clanCount != 0) {
    w.U32At(84, uint32_t(w.Pos()));
    w.U32At(80, uint32_t(d.clans.size() * kMapClanRecordBytes));
    for (const MapClanRecord& k : d.clans) {
      const size_t at = w.Pos();
      // The whole record is laid down as zeros and the fields are patched in. Gaps between fields,
      // such as 1644 to 1651, therefore have a fixed content, and the next record starts at the
      // right place.
      w.Zeros(kMapClanRecordBytes);
      w.U8At(at, k.kind);
      for (size_t i = 0; i < k.statusBytes.size(); ++i) w.U8At(at + 1 + i, k.statusBytes[i]);
      w.U32At(at + 12, k.renownBits);
      for (size_t j = 0; j < size_t(kMapMaxClans); ++j) {
        w.U8At(at + 16 + 12 * j, k.relations1[j].flags);
        w.U32At(at + 20 + 12 * j, uint32_t(k.relations1[j].value));
        w.U8At(at + 784 + 12 * j, k.relations2[j].flags);
        w.U32At(at + 788 + 12 * j, uint32_t(k.relations2[j].value));
      }
      w.U32At(at + 1616, uint32_t(k.counter));
      for (size_t i = 0; i < 6; ++i) w.U32At(at + 1620 + 4 * i, uint32_t(k.counters[i]));
      for (size_t i = 0; i < 3; ++i) w.U32At(at + 1652 + 4 * i, uint32_t(k.relationCounters[i]));
      w.U32At(at + 1664, uint32_t(k.specialId));
      w.U32At(at + 1668, uint32_t(k.capitalId));
      w.U32At(at + 1672, uint32_t(k.secondCapitalId));
      w.U32At(at + 1676, uint32_t(k.gold));
      w.U8At(at + 1680, k.firstByte);
      w.U8At(at + 1681, k.thirdByte);
      w.U32At(at + 1684, uint32_t(k.word));
    }
  }

  // Zone tables: n, m, then each table followed by zeros to its area.
  for (size_t s = 0; s < 2; ++s) {
    // An absent season leaves its offset and size at zero, and the reader skips it.
    if (!d.zones[s]) continue;
    const MapZoneTables& t = *d.zones[s];
    const size_t n = t.runs.size(), m = t.adjacency.size();
    w.U32At(148 + 8 * s, uint32_t(w.Pos()));
    // Counts the padding too: n = 100 and m = 40 give 8 + 400 + 80 = 488, the sum the reader
    // checks.
    w.U32At(152 + 8 * s, uint32_t(8 + 4 * n + 2 * m));
    w.U32(uint32_t(n));
    w.U32(uint32_t(m));
    w.Bytes(t.runs.data(), n);
    // The n bytes just written plus 3 * n zeros fill the area of 4 * n. The adjacency bytes below
    // are doubled in the same way.
    w.Zeros(3 * n);
    w.Bytes(t.adjacency.data(), m);
    w.Zeros(m);
  }

  // Scenario name, then the folder string, whose offset replaces the name's.
  if (!d.scenarioName.empty()) {
    w.U32At(172, uint32_t(d.scenarioName.size()));
    w.U32At(176, uint32_t(w.Pos()));
    w.Text(d.scenarioName);
  }
  if (!d.scenarioFolder.empty()) {
    w.U32At(188, uint32_t(d.scenarioFolder.size()));
    // Overwrites the name's offset. The reader finds the name by stepping back its length from
    // here, so nothing may be written between the two strings.
    w.U32At(176, uint32_t(w.Pos()));
    w.Text(d.scenarioFolder);
  }
  if (d.market) {
    w.U32At(200, uint32_t(kMapMarketBytes));
    w.U32At(204, uint32_t(w.Pos()));
    for (const MapMarketEntry& e : *d.market) {
      w.I32(e.price);
      w.U16(e.stock);
      // Fills the two bytes the reader skips, keeping each entry at eight bytes.
      w.U16(0);
    }
  }
  // An empty trigger list is written with size zero, so it reads back as no triggers at all.
  if (d.triggers) {
    w.U32At(180, uint32_t(d.triggers->size()));
    w.U32At(184, uint32_t(w.Pos()));
    w.Bytes(d.triggers->data(), d.triggers->size());
  }
  if (d.hasClanNames) {
    const size_t start = w.Pos();
    w.U32At(212, uint32_t(start));
    for (const std::string& n : d.clanNames) {
      w.U32(uint32_t(n.size()));
      w.Text(n);
    }
    // Known only once all names are out. It includes the 4-byte lengths: names of 5 and 7
    // characters give 9 + 11 = 20.
    w.U32At(208, uint32_t(w.Pos() - start));
  }
  for (size_t i = 0; i < size_t(kMapControllerSlots); ++i) {
    // An empty section would have size zero, which means absent, so it is skipped like a missing
    // one.
    if (!d.controllers[i] || d.controllers[i]->empty()) continue;
    const size_t start = w.Pos();
    w.U32At(280 + 4 * i, uint32_t(start));
    w.Bytes(d.controllers[i]->data(), d.controllers[i]->size());
    // Start minus end, so 120 bytes written from 9000 are stored as -120. The reader refuses a
    // positive value here.
    w.U32At(216 + 4 * i, uint32_t(int64_t(start) - int64_t(w.Pos())));
  }
  if (d.extension) {
    const size_t start = w.Pos();
    mapfile::WriteExtension(*d.extension, &bytes);
    // As with the object area, the extension was added to the buffer directly, so the writer is
    // renewed before the header is patched.
    w = platform::ByteWriter(bytes);
    w.U32At(352, uint32_t(start));
    w.U32At(356, uint32_t(bytes.size() - start));
  }
  // Offsets are read back as signed 32-bit values. The test stands here because the total is known
  // only after the last block.
  if (bytes.size() > 0x7FFFFFFF) return Refuse(error, "file larger than its offsets reach");
  *out = std::move(bytes);
  return true;
}

// The bytes are built completely in memory first, so data that is refused never touches the file
// at this path. Both kinds of failure return the same code, and only a refusal adds its reason in
// brackets.
int WriteMapFile(const std::filesystem::path& path, const MapFileData& data, std::string* error) {
  std::vector<uint8_t> bytes;
  std::string what;
  if (!BuildMapFileBytes(data, &bytes, &what)) {
    if (error) *error = path.string() + " : Sauvegarde impossible (" + what + ")";
    return kMapFileCannotSave;
  }
  if (!platform::WriteWholeFile(path, bytes)) {
    if (error) *error = path.string() + " : Sauvegarde impossible";
    return kMapFileCannotSave;
  }
  return kMapFileOk;
}
