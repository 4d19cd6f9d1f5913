// The alliances' saved-game record: per clan, the pairs a frame command set,
// which of them are allied, and the non-zero values toward other clans.
#include "world/NetOrderSave.h"

#include "world/GameMap.h"

namespace mapfile {
namespace {
constexpr uint32_t kClans = 32;
}  // namespace

bool ReadAllianceSection(platform::ByteReader& r, MapSaveExtension& e) {
  // One bit per clan already read, so that a second row for the same clan is refused.
  uint32_t seen = 0;
  // No row count is stored; rows simply run to the end of the section.
  while (r.Ok() && r.Remaining() > 0) {
    MapSaveExtension::AllianceRow row;
    row.clan = static_cast<uint8_t>(r.U8());
    row.set = r.U32();
    row.allied = r.U32();
    const size_t count = r.U8();
    // The clan bound is tested before the shift, which would be undefined for 32 or more.
    if (!r.Ok() || row.clan >= kClans || (seen >> row.clan & 1u) || count > kClans) return false;
    seen |= 1u << row.clan;
    for (size_t i = 0; i < count; ++i) {
      const uint32_t toward = r.U8();
      const int32_t value = r.I32();
      if (!r.Ok() || toward >= kClans || toward == row.clan) return false;
      row.values[toward] = value;
    }
    e.alliances.push_back(row);
  }
  return r.Ok();
}

void WriteAllianceSection(platform::ByteWriter& w, const MapSaveExtension& e) {
  for (const auto& row : e.alliances) {
    w.U8(row.clan);
    w.U32(row.set);
    w.U32(row.allied);
    // The count goes ahead of the pairs because the reader needs it to know where the row ends. A
    // row with two non-zero values takes 10 + 2 * 5 = 20 bytes.
    uint32_t count = 0;
    for (int32_t v : row.values) count += v != 0;
    w.U8(count);
    for (uint32_t b = 0; b < kClans; ++b)
      if (row.values[b] != 0) {
        w.U8(b);
        w.I32(row.values[b]);
      }
  }
}

void FillAllianceSection(const CGameMap& world, MapSaveExtension* e) {
  for (uint32_t a = 0; a < kClans; ++a) {
    MapSaveExtension::AllianceRow row;
    row.clan = static_cast<uint8_t>(a);
    world.GetAllianceRow(int(a), &row.set, &row.allied, &row.values);
    // Clans with nothing recorded get no row, so a world without alliances yields none.
    bool any = row.set != 0 || row.allied != 0;
    for (int32_t v : row.values) any = any || v != 0;
    if (any) e->alliances.push_back(row);
  }
}

void ApplyAllianceSection(CGameMap& world, const MapSaveExtension& e) {
  // Each row replaces its clan's whole record; clans without a row are not touched.
  for (const auto& row : e.alliances) world.SetAllianceRow(row.clan, row.set, row.allied, row.values);
}

}  // namespace mapfile
