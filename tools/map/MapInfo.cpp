/*
 * Summarises a map file as one line of JSON: size, season, clans, object count, objects by type
 * and number of zones. The file is read whole into a MapFileData first, and the text is then put
 * together piece by piece in a local string. Clan records carry no slot number here, so the slots
 * are worked out from the objects' owners before names and kinds can be paired. The caller's
 * string is set only at the end, after a successful read.
 */
#include "tools/map/MapInfo.h"

#include <cstdio>
#include <map>
#include <vector>

#include "world/MapFile.h"
#include "world/Zones.h"

namespace maprender {

namespace {
// Names are Windows-1252 bytes: ASCII passes, the rest is escaped as the
// code point of the same byte (the Latin-1 reading).
std::string JsonString(const std::string& text) {
  std::string out = "\"";
  // The bytes are taken as unsigned, or those from 0x80 up could turn negative and miss the range
  // test.
  for (const unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c < 0x20 || c >= 0x7F) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
      out += buffer;
    } else {
      out += char(c);
    }
  }
  return out + "\"";
}

// The clan records go to the slots below the clan count that have members,
// in slot order, as the loader gives them.
std::vector<int> ClanSlots(const MapFileData& d) {
  std::vector<bool> members(size_t(std::max(d.clanCount, 0)), false);
  // Owners at or above the clan count are passed over.
  for (const MapCommonRecord& o : d.objects)
    if (o.clan < members.size()) members[o.clan] = true;
  std::vector<int> slots;
  // Stops at the number of clan records, so each slot returned has one. With two records and
  // members in slots 0, 2 and 3 the result is 0, 2.
  for (size_t i = 0; i < members.size() && slots.size() < d.clans.size(); ++i)
    if (members[i]) slots.push_back(int(i));
  return slots;
}
}  // namespace

int MapInfoJson(const std::filesystem::path& map, std::string* json, std::string* error) {
  MapFileData d;
  const int code = ReadMapFile(map, &d, error);
  if (code != kMapFileOk) return code;
  std::string out = "{\"width\":" + std::to_string(d.header.width) + ",\"height\":" + std::to_string(d.header.height) +
                    ",\"season\":" + std::to_string(d.header.season) + ",\"clans\":[";
  const std::vector<int> slots = ClanSlots(d);
  for (size_t k = 0; k < slots.size(); ++k) {
    const int slot = slots[k];
    const std::string name = d.hasClanNames && size_t(slot) < d.clanNames.size() ? d.clanNames[size_t(slot)] : "";
    if (k) out += ",";
    // The name is looked up by slot but the kind by position k, since the records are packed
    // without gaps.
    out += "{\"index\":" + std::to_string(slot) + ",\"name\":" + JsonString(name) +
           ",\"kind\":" + std::to_string(d.clans[k].kind) + "}";
  }
  out += "],\"objects\":" + std::to_string(d.objects.size()) + ",\"types\":{";
  // Keys in ascending type order.
  std::map<int, int> types;
  for (const MapCommonRecord& o : d.objects) ++types[o.type];
  bool first = true;
  for (const auto& [type, count] : types) {
    if (!first) out += ",";
    first = false;
    out += "\"" + std::to_string(type) + "\":" + std::to_string(count);
  }
  int zones = 0;
  // The lowest bit of the season picks one of the two table sets; without tables the count stays
  // 0.
  if (const auto& z = d.zones[size_t(d.header.season & 1)]) {
    ZoneTableRecord record;
    record.runSize = int32_t(z->runs.size());
    record.adjacencySize = int32_t(z->adjacency.size());
    record.runTable = std::make_shared<const std::vector<uint8_t>>(z->runs);
    record.adjacencyTable = std::make_shared<const std::vector<uint8_t>>(z->adjacency);
    CZoneTables tables;
    tables.Set(record);
    zones = Zone_GetZoneCount(tables);
  }
  out += "},\"zones\":" + std::to_string(zones) + "}";
  *json = out;
  return 0;
}

}  // namespace maprender
