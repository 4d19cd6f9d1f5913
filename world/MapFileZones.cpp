// Zone tables from a file are checked before a world uses them: row offsets
// inside the table and in order, runs that cover each row of the map
// exactly, labels that name a zone of the adjacency table, and neighbour
// lists inside it.
#include "world/MapFile.h"
#include "world/MapFileContext.h"

namespace mapfile {
namespace {

constexpr uint16_t kUnlabelledSea = 0x7FFF, kBlocked = 0xFFFF;

}  // namespace

bool CheckZoneTables(ReadContext& c, const MapZoneTables& t, int season, const MapHeaderData& h) {
  const std::string what = "zone tables of season " + std::to_string(season) + ": ";
  platform::ByteReader adj(t.adjacency.data(), t.adjacency.size());
  const int zones = adj.U16At(0), land = adj.U16At(2);
  if (!adj.Ok() || land > zones || !adj.Fits(4, size_t(zones) * 4)) return c.Fail(what + "zone count");
  for (int z = 0; z < zones; ++z) {
    const uint32_t at = adj.U32At(4 + 4 * size_t(z));
    if (!adj.Fits(at, 6)) return c.Fail(what + "zone record past the table");
    const size_t count = adj.U16At(at + 4);
    if (!adj.Fits(at + 6, 2 * count)) return c.Fail(what + "neighbour list past the table");
    for (size_t i = 0; i < count; ++i) {
      const int n = adj.U16At(at + 6 + 2 * i);
      if (n < 1 || n > zones) return c.Fail(what + "neighbour out of range");
    }
  }
  platform::ByteReader runs(t.runs.data(), t.runs.size());
  const size_t rows = h.height, size = t.runs.size();
  const uint32_t first = runs.U32At(0);
  if (!runs.Ok() || first != rows * 4) return c.Fail(what + "row count does not match the map height");
  for (size_t y = 0; y < rows; ++y) {
    const uint32_t begin = runs.U32At(4 * y), end = y + 1 < rows ? runs.U32At(4 * (y + 1)) : uint32_t(size);
    if (begin < first || end < begin || end > size || (end - begin) % 4) return c.Fail(what + "row offset");
    uint32_t covered = 0;
    for (uint32_t at = begin; at < end; at += 4) {
      const uint16_t label = runs.U16At(at);
      covered += runs.U16At(at + 2);
      if ((label < 1 || label > zones) && label != kUnlabelledSea && label != kBlocked)
        return c.Fail(what + "run label out of range");
    }
    if (covered != h.width) return c.Fail(what + "runs do not cover the row");
  }
  return true;
}

}  // namespace mapfile
