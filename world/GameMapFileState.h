#pragma once
// What a world keeps only to give it back to the map file: the minimap
// picture, the scenario's strings and trigger bytes, the controllers'
// sections (bytes until computer players read them), the zone tables of
// both seasons and the two header flags. Loading fills it, saving writes it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "world/Zones.h"

struct CMapFileState {
  // Minimap background: a 768-byte palette and (count, value) pairs of a
  // pictureWidth x pictureHeight picture. Empty until loaded or built.
  std::vector<uint8_t> palette;
  std::vector<uint8_t> picture;
  uint16_t pictureWidth = 0, pictureHeight = 0;

  std::string scenarioName, scenarioFolder;
  // The trigger bytes as loaded (absent: none); saved back unchanged.
  std::optional<std::vector<uint8_t>> triggers;
  bool triggersFromFile = false;
  // A saved game carries the clans' goods totals as they ran; a map's are
  // counted again from its stores.
  bool totalsFromFile = false;
  // A saved game of ours (the file has the extension block): it goes on
  // with the generator it was saved with.
  bool savedGame = false;
  bool scenarioLoadedByName = false;
  // The objectives text collected from the scenario, and its description.
  std::string briefing, description;

  // Controller sections of clans 0..15, as read, and the frame they were
  // read at: a save before the next frame writes them back unchanged (the
  // first controller step after a load is part of restoring, not play).
  std::array<std::optional<std::vector<uint8_t>>, 16> controllers;
  std::optional<int32_t> controllersFrame;

  // Zone tables of season 0 and season 1; a season without them keeps the
  // tables in use when it begins.
  std::array<std::optional<ZoneTableRecord>, 2> seasonZones;

  uint8_t nextMapFolderFlag = 0;  // 0: the next map lies in "Custom\", else in "Games\"
  uint8_t mapListFlag = 0;        // how the file chooser lists the map
};
