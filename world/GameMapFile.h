#pragma once
// Binding the map file's records to a world: the save fills records from
// the world, the load applies checked records to a freshly built world.
// CGameMap::SaveMap and CGameMap::LoadMap are these two around
// WriteMapFile and ReadMapFile.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "world/MapFileData.h"

class CGameMap;

// Fills `out` from the world: 0, or 9 when `picture` (palette and packed
// minimap picture) is empty, with nothing filled. Clan counts above 64 are
// refused later, by the writer.
int FillMapFileData(CGameMap& world, const std::vector<uint8_t>& palette, const std::vector<uint8_t>& picture,
                    MapFileData* out);

// The zone tables a season saves: its own set, or for the current season
// without one the tables in use (a world that built its zones in code).
MapZoneTables SavedSeasonZones(const CGameMap& world, int season);

// Applies records that ReadMapFile accepted to a world fresh from its
// constructor: 0, or 5 with `error` set when the world cannot hold them
// (checked before anything is applied, so the world stays as constructed).
int ApplyMapFileData(CGameMap& world, const MapFileData& data, std::string* error);

// CGameMap::LoadMap's body: ReadMapFile, then ApplyMapFileData; 0, 1, 4 or
// 5 with `error` naming the file and what is wrong. Nothing is applied
// unless the whole file passes.
int LoadMapFile(CGameMap& world, const std::filesystem::path& path, std::string* error);
// CGameMap::SaveMap's body: 9 without a picture (no file made), else
// FillMapFileData and WriteMapFile; 2 leaves an existing file untouched.
int SaveMapFile(CGameMap& world, const std::filesystem::path& path, const std::vector<uint8_t>& palette,
                const std::vector<uint8_t>& picture, std::string* error);
// The same with the world's own picture, or one made from its tiles when it
// has none (a world built in code): CGameMap::SaveMap.
int SaveMapFile(CGameMap& world, const std::filesystem::path& path, std::string* error);

// A map's briefing as the file chooser shows it (the reader the shell gives
// ui::SetScenarioTextReader): the scenario block the map holds, or else the
// file "Scenario\<name>" it names, and in it the message texts of the
// first player 0-15 that has some, one per line, every "|" a line feed. A
// single blank when the map cannot be read or has no texts.
std::string LoadMapScenario(const std::filesystem::path& path);
// The message texts of one player in a scenario block: the scenario code's
// collection, or one a test installs in its place (null: the real one).
using ScenarioTextCollector = std::function<std::string(const std::vector<uint8_t>& block, int player)>;
void SetScenarioTextCollector(ScenarioTextCollector collector);
// One player's texts; empty for a block that fails its checks.
std::string CollectScenarioTexts(const std::vector<uint8_t>& block, int player);
