// Reading the map file: the header, then every block it locates, each
// checked against the file length and the grid sizes before it is taken.
#include <cstring>

#include "ai/ControllerSection.h"
#include "platform/File.h"
#include "world/MapFile.h"
#include "world/MapFileContext.h"

using mapfile::ReadContext;

namespace {

// Fields are picked by fixed byte position. The sizes and offsets of the blocks are left to the
// functions that read those blocks. The checks come after all the reads, and later code relies on
// them: shifts of 0 to 15, sides of at least 16, and a season that is 0 or 1.
bool ReadHeader(ReadContext& c, MapHeaderData& h) {
  platform::ByteReader& r = c.bytes;
  h.version = r.U16At(4);
  h.width = r.U16At(6);
  h.height = r.U16At(8);
  h.shiftX = r.U16At(10);
  h.shiftY = r.U16At(12);
  h.occupancySize = r.I32At(40);
  h.pictureWidth = r.U16At(48);
  h.pictureHeight = r.U16At(50);
  h.zoom = r.I32At(104);
  for (int i = 0; i < 6; ++i) h.view[size_t(i)] = r.I32At(108 + 4 * size_t(i));
  h.viewCentreX = r.I32At(132);
  h.viewCentreY = r.I32At(136);
  h.season = r.I32At(140);
  h.seasonLength[0] = r.I32At(144);
  h.seasonLength[1] = r.I32At(164);
  h.seasonCountdown = r.I32At(168);
  h.nextMapFolderFlag = r.U8At(196);
  h.mapListFlag = r.U8At(198);
  h.seasonsBegun[0] = r.I32At(344);
  h.seasonsBegun[1] = r.I32At(348);
  // A magic block is 16 by 16, so a smaller side would shift down to zero blocks in
  // MapGridSizesOf.
  if (h.width < 16 || h.height < 16) return c.Fail("map size below one block");
  if (h.shiftX > 15 || h.shiftY > 15) return c.Fail("grid shift out of range");
  // Bounds on what a map start allocates: the grids grow with the stated size
  // (object cells by up to 16 per tile), so a damaged size must not reach them.
  if (h.width > kMapMaxSide || h.height > kMapMaxSide) return c.Fail("map size above the largest map");
  // The product is taken in 64 bits so it cannot overflow. A 256 by 256 map with both shifts at 2
  // gives 64 * 64 = 4096 cells, while shifts of 0 give 65536. The shift test above must come
  // first.
  if (int64_t(h.width >> h.shiftX) * (h.height >> h.shiftY) > kMapMaxObjectCells)
    return c.Fail("object grid above the largest map's");
  if (h.season != 0 && h.season != 1) return c.Fail("season out of range");
  return true;
}

// A grid block: its size must be what the map size gives.
template <typename T>
bool ReadGrid(ReadContext& c, size_t sizeAt, size_t offsetAt, int64_t cells, int perCell, std::vector<T>* out,
              const char* what) {
  // Signed 32-bit header values are widened before any arithmetic or comparison with the expected
  // size.
  const int64_t size = c.bytes.I32At(sizeAt), offset = c.bytes.I32At(offsetAt);
  // For a 256 by 256 map the tile grid has 64 * 64 = 4096 cells of four bytes, so 16384 bytes. The
  // magic layer has 16 * 16 blocks with 4 values of two bytes, so 2048.
  const int64_t wanted = cells * perCell * int64_t(sizeof(T));
  // The match must be exact. It also rules out a negative size, because the wanted size comes from
  // a header that has passed its checks.
  if (size != wanted) return c.Fail(std::string(what) + " size does not match the map size");
  if (!c.Block(offset, size, what)) return false;
  platform::ByteReader r(c.bytes.Data() + offset, size_t(size));
  out->resize(size_t(cells * perCell));
  // The element width picks the read: two bytes for the layers stored as 16-bit values, four for
  // the tile grid.
  for (T& v : *out) v = sizeof(T) == 2 ? T(r.U16()) : T(r.U32());
  return true;
}

// Sets clanCount, which ReadClanNames later uses as its loop bound, so this has to run first.
// There may be fewer records than clans, or none at all, but never more.
bool ReadClanRecords(ReadContext& c, MapFileData* out) {
  platform::ByteReader& r = c.bytes;
  out->clanCount = r.I32At(76);
  const int64_t size = r.I32At(80), offset = r.I32At(84);
  if (out->clanCount < 0 || out->clanCount > kMapMaxClans) return c.Fail("clan count above 64");
  if (out->clanCount == 0 && size != 0) return c.Fail("clan records without clans");
  if (size == 0) return true;
  // The size must be a whole number of records, so the division in the loop below leaves no
  // remainder.
  if (size < 0 || size % int64_t(kMapClanRecordBytes) != 0 || size / int64_t(kMapClanRecordBytes) > out->clanCount)
    return c.Fail("clan record size");
  if (!c.Block(offset, size, "clan records")) return false;
  platform::ByteReader all(r.Data() + offset, size_t(size));
  for (int64_t n = size / int64_t(kMapClanRecordBytes); n > 0; --n) {
    // The positions below count from the start of this record, not from the start of the file.
    platform::ByteReader rec = all.Sub(kMapClanRecordBytes);
    MapClanRecord k;
    k.kind = rec.U8At(0);
    for (size_t i = 0; i < k.statusBytes.size(); ++i) k.statusBytes[i] = rec.U8At(1 + i);
    k.renownBits = rec.U32At(12);
    // Two tables of 12-byte entries, each with a flag byte at its start and a value four bytes in.
    // The first runs from 16 to 16 + 64 * 12 = 784, where the second starts. Entry 1 of the first
    // table has its flags at 28 and its value at 32.
    for (size_t j = 0; j < size_t(kMapMaxClans); ++j) {
      k.relations1[j] = {rec.U8At(16 + 12 * j), rec.I32At(20 + 12 * j)};
      k.relations2[j] = {rec.U8At(784 + 12 * j), rec.I32At(788 + 12 * j)};
    }
    k.counter = rec.I32At(1616);
    for (size_t i = 0; i < 6; ++i) k.counters[i] = rec.I32At(1620 + 4 * i);
    for (size_t i = 0; i < 3; ++i) k.relationCounters[i] = rec.I32At(1652 + 4 * i);
    k.specialId = rec.I32At(1664);
    k.capitalId = rec.I32At(1668);
    k.secondCapitalId = rec.I32At(1672);
    k.gold = rec.I32At(1676);
    k.firstByte = rec.U8At(1680);
    k.thirdByte = rec.U8At(1681);
    k.word = rec.I32At(1684);
    out->clans.push_back(k);
  }
  return true;
}

// Either season may lack its tables: a size of zero leaves that slot unset and the loop goes on to
// the next.
bool ReadZones(ReadContext& c, MapFileData* out) {
  for (int s = 0; s < 2; ++s) {
    // The offset comes before the size here, at 148 and 152 for season 0 and at 156 and 160 for
    // season 1. They lie between the two season lengths at 144 and 164.
    const size_t at = s == 0 ? 148 : 156;
    const int64_t offset = c.bytes.I32At(at), size = c.bytes.I32At(at + 4);
    if (size == 0) continue;
    const std::string what = "zone tables of season " + std::to_string(s);
    if (!c.Block(offset, size, what)) return false;
    platform::ByteReader r(c.bytes.Data() + offset, size_t(size));
    const int64_t n = r.I32(), m = r.I32();
    // The areas take four bytes per run byte and two per adjacency byte, after two 4-byte counts.
    // With n = 100 and m = 40 the block must be 8 + 400 + 80 = 488 bytes. The 64-bit sums keep a
    // huge count from wrapping round to a match.
    if (n <= 0 || m <= 0 || 8 + 4 * n + 2 * m != size) return c.Fail(what + ": sizes do not add up");
    MapZoneTables t;
    // Both areas are taken at full length so that the second starts in the right place, but only
    // the first n and m bytes are kept. The rest is padding.
    const auto runs = r.Bytes(size_t(4 * n));
    const auto adjacency = r.Bytes(size_t(2 * m));
    t.runs.assign(runs.begin(), runs.begin() + n);
    t.adjacency.assign(adjacency.begin(), adjacency.begin() + m);
    // The check uses the map width and height, so the header must already be read. Tables that
    // fail it are not stored in the result.
    if (!mapfile::CheckZoneTables(c, t, s, out->header)) return false;
    out->zones[size_t(s)] = std::move(t);
  }
  return true;
}

// The text has no terminator, so the length alone marks its end. A length of 199 is accepted and
// 200 is refused.
bool ReadString(ReadContext& c, int64_t offset, int64_t length, std::string* out, const char* what) {
  if (length < 0 || length >= int64_t(kMapNameLimit)) return c.Fail(std::string(what) + " of 200 characters or more");
  if (!c.Block(offset, length, what)) return false;
  out->assign(reinterpret_cast<const char*>(c.bytes.Data()) + offset, size_t(length));
  return true;
}

bool ReadScenario(ReadContext& c, MapFileData* out) {
  platform::ByteReader& r = c.bytes;
  const int64_t nameLength = r.I32At(172), offset = r.I32At(176), folderLength = r.I32At(188);
  // With a folder string the header keeps its offset only; the writer puts
  // the name right before it.
  if (folderLength != 0) {
    if (!ReadString(c, offset, folderLength, &out->scenarioFolder, "scenario folder")) return false;
    // With the folder at 5000 and a name of 12 characters, the name is read from 4988.
    if (nameLength != 0 && !ReadString(c, offset - nameLength, nameLength, &out->scenarioName, "scenario name"))
      return false;
  } else if (nameLength != 0 && !ReadString(c, offset, nameLength, &out->scenarioName, "scenario name")) {
    return false;
  }
  // The trigger bytes are copied without being interpreted. A size of zero leaves the optional
  // unset.
  const int64_t triggerSize = r.I32At(180), triggerOffset = r.I32At(184);
  if (triggerSize != 0) {
    if (!c.Block(triggerOffset, triggerSize, "trigger data")) return false;
    out->triggers.emplace(r.Data() + triggerOffset, r.Data() + triggerOffset + triggerSize);
  }
  return true;
}

// The market is either absent or exactly one full table, since entries have no count of their own.
// Each takes eight bytes: a 4-byte price, a 2-byte stock and two bytes that are skipped.
bool ReadMarket(ReadContext& c, MapFileData* out) {
  const int64_t size = c.bytes.I32At(200), offset = c.bytes.I32At(204);
  if (size == 0) return true;
  if (size != int64_t(kMapMarketBytes)) return c.Fail("market size");
  if (!c.Block(offset, size, "market")) return false;
  platform::ByteReader r(c.bytes.Data() + offset, size_t(size));
  auto& market = out->market.emplace();
  for (MapMarketEntry& e : market) {
    e.price = r.I32();
    e.stock = r.U16();
    r.Skip(2);
  }
  return true;
}

// Each name is a 4-byte length followed by its characters, one for each clan in clanCount. The
// names must fill the block exactly.
bool ReadClanNames(ReadContext& c, MapFileData* out) {
  const int64_t size = c.bytes.I32At(208), offset = c.bytes.I32At(212);
  if (size == 0) return true;
  if (!c.Block(offset, size, "clan names")) return false;
  platform::ByteReader r(c.bytes.Data() + offset, size_t(size));
  out->hasClanNames = true;
  for (int i = 0; i < out->clanCount; ++i) {
    const uint32_t length = r.U32();
    // Tested before the characters are taken, so a damaged length is never used as a read size.
    if (length >= kMapNameLimit) return c.Fail("clan name of 200 characters or more");
    const auto text = r.Bytes(length);
    if (!r.Ok()) return c.Fail("clan names cut short");
    out->clanNames.emplace_back(reinterpret_cast<const char*>(text.data()), text.size());
  }
  if (r.Remaining() != 0) return c.Fail("clan names block size");
  return true;
}

// Sizes and offsets sit in two parallel arrays, from 216 and from 280, so slot 2 has its size at
// 224 and its offset at 288. A slot with size zero stays unset.
bool ReadControllers(ReadContext& c, MapFileData* out) {
  for (size_t i = 0; i < size_t(kMapControllerSlots); ++i) {
    const int64_t stored = c.bytes.I32At(216 + 4 * i), offset = c.bytes.I32At(280 + 4 * i);
    if (stored == 0) continue;
    // The writer stores start minus end: a present section is negative.
    if (stored > 0) return c.Fail("controller section size");
    // A stored value of -120 at offset 9000 means 120 bytes, ending at 9000 - (-120) = 9120.
    // Negating in 64 bits stays defined even for the lowest 32-bit value.
    if (!c.Block(offset, -stored, "controller section")) return false;
    out->controllers[i].emplace(c.bytes.Data() + offset, c.bytes.Data() + offset - stored);
    // Checked whole now, so a damaged one refuses the file before any of it
    // reaches the world.
    std::string why;
    if (!ControllerSection_Check(out->controllers[i]->data(), out->controllers[i]->size(), &why))
      return c.Fail("controller section of clan " + std::to_string(i) + ": " + why);
  }
  return true;
}

// The header comes first because its sizes decide how large the grids must be. Blocks are found
// through their offsets, so their order in the file matters little here. The first failure ends
// the reading.
bool ReadAll(ReadContext& c, MapFileData* out) {
  platform::ByteReader& r = c.bytes;
  if (!ReadHeader(c, out->header)) return false;
  const MapGridSizes g = MapGridSizesOf(out->header);
  const int64_t tiles = int64_t(g.tileColumns) * g.tileRows, blocks = int64_t(g.magicColumns) * g.magicRows;
  const int64_t pictureSize = r.I32At(52), pictureOffset = r.I32At(56);
  // The palette opens the picture block. A block shorter than the palette would make the second
  // copy below run from a later address to an earlier one.
  if (pictureSize < int64_t(kMapPaletteBytes)) return c.Fail("minimap picture size");
  if (!c.Block(pictureOffset, pictureSize, "minimap picture")) return false;
  out->palette.assign(r.Data() + pictureOffset, r.Data() + pictureOffset + kMapPaletteBytes);
  out->picture.assign(r.Data() + pictureOffset + kMapPaletteBytes, r.Data() + pictureOffset + pictureSize);
  if (out->picture.size() % 2 != 0) return c.Fail("minimap picture size");
  // The tile grid keeps its offset at 16 and its size at 20, the reverse of the two layers, hence
  // the swapped arguments.
  if (!ReadGrid(c, 24, 28, blocks, 4, &out->magic, "magic layer") ||
      !ReadGrid(c, 32, 36, tiles, 1, &out->corners, "corner layer") ||
      !ReadGrid(c, 20, 16, tiles, 1, &out->tiles, "tile grid"))
    return false;
  const int64_t tileOffset = r.I32At(16);
  const int64_t commonSize = r.I32At(60), commonOffset = r.I32At(64);
  const int64_t statesOffset = r.I32At(68), statesSize = r.I32At(72);
  if (commonSize < 0 || commonSize % int64_t(kMapCommonRecordBytes) != 0) return c.Fail("object record size");
  // Object records and state records are present together or absent together.
  if ((commonSize == 0) != (statesSize == 0)) return c.Fail("object area sizes");
  // Field 44 holds the tile offset plus the object record bytes plus the estimate, so the estimate
  // is what remains: 70500 - 50000 - 20000 = 500. Unsigned subtraction wraps instead of
  // overflowing, and a negative estimate comes back intact.
  out->header.stateEstimate = int32_t(uint32_t(r.I32At(44)) - uint32_t(tileOffset) - uint32_t(commonSize));
  if (commonSize != 0) {
    if (!c.Block(statesOffset, statesSize, "object state records") ||
        !c.Block(commonOffset, commonSize, "object records") ||
        !mapfile::ReadObjectArea(c, size_t(statesOffset), size_t(statesSize), size_t(commonOffset), size_t(commonSize),
                                 out))
      return false;
  }
  // ReadClanRecords must stay ahead of ReadClanNames, which needs the clan count.
  if (!ReadClanRecords(c, out) || !ReadZones(c, out) || !ReadMarket(c, out) || !ReadScenario(c, out) ||
      !ReadClanNames(c, out) || !ReadControllers(c, out))
    return false;
  const int64_t extensionOffset = r.I32At(352), extensionSize = r.I32At(356);
  if (extensionSize != 0) {
    if (!c.Block(extensionOffset, extensionSize, "saved-game block")) return false;
    if (!mapfile::ReadExtension(c, size_t(extensionOffset), size_t(extensionSize), out)) return false;
  }
  return r.Ok() || c.Fail("header cut short");
}

}  // namespace

std::string MapCorruptText(std::string_view name, std::string_view what) {
  return std::string(name) + " : Fichier corrompu (" + std::string(what) + ")";
}

// Shifting rounds down: a width of 70 gives 17 tile columns and 4 magic columns.
MapGridSizes MapGridSizesOf(const MapHeaderData& h) {
  MapGridSizes g;
  g.tileColumns = h.width >> 2;
  g.tileRows = h.height >> 2;
  g.magicColumns = h.width >> 4;
  g.magicRows = h.height >> 4;
  // The writer calls this before it has tested the shifts, so a large one gives zero cells here
  // instead of an undefined shift.
  g.cellColumns = h.shiftX < 16 ? h.width >> h.shiftX : 0;
  g.cellRows = h.shiftY < 16 ? h.height >> h.shiftY : 0;
  return g;
}

// Returns one of the kMapFile codes, and fills error, when given, on failure. The output is
// assigned only after the whole file has passed.
int ParseMapFile(std::span<const uint8_t> bytes, std::string_view name, MapFileData* out, std::string* error) {
  ReadContext c{platform::ByteReader(bytes), std::string(name), {}};
  // A file of fewer than four bytes skips this test and is reported as corrupted by the next one.
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "QOLT", 4) != 0) {
    if (error) *error = std::string(name) + " : Mauvais type";
    return kMapFileWrongType;
  }
  if (bytes.size() < kMapHeaderBytes) {
    if (error) *error = MapCorruptText(name, "file shorter than its header");
    return kMapFileCorrupted;
  }
  // Filled locally, so a failure halfway leaves the caller's data as it was.
  MapFileData data;
  if (!ReadAll(c, &data)) {
    if (error) *error = c.error.empty() ? MapCorruptText(name, "unreadable") : c.error;
    return kMapFileCorrupted;
  }
  *out = std::move(data);
  return kMapFileOk;
}

int ReadMapFile(const std::filesystem::path& path, MapFileData* out, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!platform::ReadWholeFile(path, bytes)) {
    if (error) *error = path.string() + " : Ouverture impossible";
    return kMapFileCannotOpen;
  }
  return ParseMapFile(bytes, path.string(), out, error);
}
