// Queries on a world's zone tables. Every read is checked against the
// table's stated size and its real buffer, so a damaged table from a map
// file answers "no zone" instead of reading past its end.
#include "world/Zones.h"

#include <algorithm>

namespace {

// A bounded view of one table: the first `size` bytes that really exist.
struct TableView {
  const uint8_t* data = nullptr;
  size_t size = 0;

  TableView(const std::shared_ptr<const std::vector<uint8_t>>& table, int32_t stated) {
    if (table && stated > 0) {
      data = table->data();
      size = std::min(table->size(), size_t(stated));
    }
  }
  bool Has(size_t offset, size_t bytes) const { return data && offset <= size && size - offset >= bytes; }
  int U16(size_t offset) const { return Has(offset, 2) ? int(data[offset] | data[offset + 1] << 8) : -1; }
  int64_t S32(size_t offset) const {
    if (!Has(offset, 4)) return -1;
    return int32_t(uint32_t(data[offset]) | uint32_t(data[offset + 1]) << 8 | uint32_t(data[offset + 2]) << 16 |
                   uint32_t(data[offset + 3]) << 24);
  }
};

TableView Runs(const CZoneTables& z) { return {z.Record().runTable, z.Record().runSize}; }
TableView Adjacency(const CZoneTables& z) { return {z.Record().adjacencyTable, z.Record().adjacencySize}; }

// The record of zone z (1..S): offset of its seed, or -1.
int64_t ZoneRecord(const TableView& t, int zone) {
  const int s = t.U16(0);
  if (s <= 0 || zone < 1 || zone > s) return -1;
  const int64_t offset = t.S32(4 + 4 * size_t(zone - 1));
  if (offset < 0 || !t.Has(size_t(offset), 6)) return -1;
  return offset;
}

// The neighbour list of a zone: count and first entry offset; false when absent.
bool NeighbourList(const TableView& t, int zone, int* count, size_t* first) {
  const int64_t record = ZoneRecord(t, zone);
  if (record < 0) return false;
  const int n = t.U16(size_t(record) + 4);
  if (n < 0 || !t.Has(size_t(record) + 6, size_t(n) * 2)) return false;
  *count = n;
  *first = size_t(record) + 6;
  return true;
}

bool InList(const TableView& t, int zone, int wanted) {
  int n = 0;
  size_t first = 0;
  if (!NeighbourList(t, zone, &n, &first)) return false;
  for (int i = 0; i < n; ++i)
    if (t.U16(first + 2 * size_t(i)) == wanted) return true;
  return false;
}

}  // namespace

int Zone_GetZoneOfCell(const CZoneTables& zones, int x, int y) {
  const TableView t = Runs(zones);
  if (!t.data || x < 0 || y < 0) return -1;
  // The offsets of the H rows come first, so the first offset tells H.
  const int64_t first = t.S32(0);
  if (first < 4) return -1;
  const int64_t rows = first / 4;
  if (y >= rows) return -1;
  const int64_t begin = t.S32(4 * size_t(y));
  const int64_t end = y + 1 < rows ? t.S32(4 * size_t(y + 1)) : int64_t(t.size);
  if (begin < first || end < begin) return -1;
  int64_t left = x;
  for (int64_t at = begin; at + 4 <= end && t.Has(size_t(at), 4); at += 4) {
    left -= t.U16(size_t(at) + 2);
    if (left < 0) return t.U16(size_t(at));
  }
  return -1;
}

int Zone_GetZoneCount(const CZoneTables& zones) {
  const int s = Adjacency(zones).U16(0);
  return s < 0 ? 0 : s;
}

int Zone_GetLandZoneCount(const CZoneTables& zones) {
  const int l = Adjacency(zones).U16(2);
  return l < 0 ? 0 : l;
}

int Zone_GetZoneKind(const CZoneTables& zones, int zone) {
  const TableView t = Adjacency(zones);
  const int s = t.U16(0), l = t.U16(2);
  if (s < 0 || l < 0 || zone < 1 || zone > s) return -1;
  return zone > l ? 1 : 0;
}

void Zone_GetZoneInfo(const CZoneTables& zones, int zone, int32_t* x, int32_t* y) {
  const TableView t = Adjacency(zones);
  const int64_t record = ZoneRecord(t, zone);
  // The record stores the seed as (y, x).
  *x = record < 0 ? -1 : t.U16(size_t(record) + 2);
  *y = record < 0 ? -1 : t.U16(size_t(record));
}

void Zone_GetNeighbours(const CZoneTables& zones, int zone, std::vector<int32_t>* out) {
  out->clear();
  const TableView t = Adjacency(zones);
  int n = 0;
  size_t first = 0;
  if (NeighbourList(t, zone, &n, &first))
    for (int i = 0; i < n; ++i) out->push_back(t.U16(first + 2 * size_t(i)));
  out->push_back(0);
}

int Zone_GetZoneLink(const CZoneTables& zones, int zone1, int zone2, std::vector<int32_t>* out) {
  out->assign(1, 0);
  const int kind1 = Zone_GetZoneKind(zones, zone1), kind2 = Zone_GetZoneKind(zones, zone2);
  if (kind1 < 0 || kind2 < 0) return -1;
  const TableView t = Adjacency(zones);
  if (kind1 == 0 && kind2 == 0 && zone1 == zone2) return 0;
  if (kind1 != kind2) return InList(t, zone1, zone2) ? 2 : -1;
  if (kind1 == 1) return -1;  // two sea zones are never linked
  out->clear();
  int n = 0;
  size_t first = 0;
  if (NeighbourList(t, zone1, &n, &first))
    for (int i = 0; i < n; ++i) {
      const int sea = t.U16(first + 2 * size_t(i));
      if (InList(t, zone2, sea) && std::find(out->begin(), out->end(), sea) == out->end()) out->push_back(sea);
    }
  const bool any = !out->empty();
  out->push_back(0);
  return any ? 1 : -1;
}

void Zone_GetTables(const CZoneTables& zones, ZoneTableRecord* record) { *record = zones.Record(); }

void Zone_SetTables(CZoneTables& zones, const ZoneTableRecord& record) { zones.Set(record); }
