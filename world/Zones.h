#pragma once
// Connectivity zones: land areas a walker crosses without leaving them and
// sea areas a boat crosses, with which land zones touch which sea zones.
//
// Determinism: the tables in use belong to one world (its terrain holds a
// CZoneTables); nothing here is process-wide, so two worlds in one process
// never see each other's zones.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The record Zone_GetTables and Zone_SetTables exchange: the byte sizes the
// queries read, and the two tables (an area loaded from a map file may be
// larger than its size; only the first bytes are read). The tables are
// shared, so a season's record and the tables in use can never dangle.
struct ZoneTableRecord {
  int32_t runSize = 0;
  int32_t adjacencySize = 0;
  std::shared_ptr<const std::vector<uint8_t>> runTable;
  std::shared_ptr<const std::vector<uint8_t>> adjacencyTable;
};

// The zone tables in use of one world, with the map size they were built for.
class CZoneTables {
 public:
  const ZoneTableRecord& Record() const { return record_; }
  void Set(const ZoneTableRecord& record) { record_ = record; }
  void Clear() { record_ = ZoneTableRecord{}; }

 private:
  ZoneTableRecord record_;
};

// What Zone_Build reads: one season's terrain.
struct ZoneBuildInput {
  const uint32_t* tileBlock = nullptr;  // W/4 x H/4 tile words, column after column
  size_t tileCount = 0;                 // words in tileBlock
  const uint8_t* tileTypes = nullptr;   // the season's tile-type table (13248 bytes)
  int width = 0;                        // map units
  int height = 0;
};

// Queries on the tables in use. Points outside the table's rows or columns
// answer -1, zones outside 1..S answer -1 or 0: nothing reads past a table.
int Zone_GetZoneOfCell(const CZoneTables& zones, int x, int y);
int Zone_GetZoneCount(const CZoneTables& zones);
int Zone_GetLandZoneCount(const CZoneTables& zones);
int Zone_GetZoneKind(const CZoneTables& zones, int zone);
void Zone_GetZoneInfo(const CZoneTables& zones, int zone, int32_t* x, int32_t* y);
// The neighbour numbers followed by a 0.
void Zone_GetNeighbours(const CZoneTables& zones, int zone, std::vector<int32_t>* out);
// -1 none, 0 same land zone, 1 two land zones sharing the sea zones listed
// (closed with 0), 2 a land and a sea zone that touch.
int Zone_GetZoneLink(const CZoneTables& zones, int zone1, int zone2, std::vector<int32_t>* out);
void Zone_GetTables(const CZoneTables& zones, ZoneTableRecord* record);
void Zone_SetTables(CZoneTables& zones, const ZoneTableRecord& record);

// Builds both tables for the terrain and makes them the ones in use; false
// (tables in use cleared) when the input is not a usable terrain.
bool Zone_Build(CZoneTables& zones, const ZoneBuildInput& input);
