#pragma once
// Reading and writing the map and saved-game file. The reader checks the
// whole file (every size, offset and count against the file and the grid
// sizes) before it answers, so a damaged file never reaches a world.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "world/MapFileData.h"

// Result codes of the shared file-error numbering.
inline constexpr int kMapFileOk = 0;
inline constexpr int kMapFileCannotOpen = 1;
inline constexpr int kMapFileCannotSave = 2;
inline constexpr int kMapFileWrongType = 4;
inline constexpr int kMapFileCorrupted = 5;
inline constexpr int kMapFileNoPicture = 9;

// Reads and checks a whole file. 0 with `out` filled; else 1, 4 or 5 with
// `error` naming the file and what is wrong, `out` untouched.
int ReadMapFile(const std::filesystem::path& path, MapFileData* out, std::string* error);
// The same over bytes in memory; `name` goes into the error text.
int ParseMapFile(std::span<const uint8_t> bytes, std::string_view name, MapFileData* out, std::string* error);

// The file's bytes, or false with `error` saying what the records break
// (a clan count above 64, a name of 200 characters or more, grids that do
// not match the header's size...).
bool BuildMapFileBytes(const MapFileData& data, std::vector<uint8_t>* bytes, std::string* error);
// Writes through a temporary file beside the target, then renames: 0, or 2
// with an existing file untouched.
int WriteMapFile(const std::filesystem::path& path, const MapFileData& data, std::string* error);

// Grid sizes that follow from the header's map size.
struct MapGridSizes {
  int tileColumns = 0, tileRows = 0, magicColumns = 0, magicRows = 0, cellColumns = 0, cellRows = 0;
};
MapGridSizes MapGridSizesOf(const MapHeaderData& header);

// The error text: "<file> : Fichier corrompu (<what>)".
std::string MapCorruptText(std::string_view name, std::string_view what);

// Pieces shared by the block readers and writers (world/MapFile*.cpp).
namespace mapfile {
struct ReadContext;
bool ReadObjectArea(ReadContext& c, size_t statesOffset, size_t statesSize, size_t commonOffset, size_t commonSize,
                    MapFileData* out);
void WriteObjectArea(const MapFileData& data, std::vector<uint8_t>* bytes, size_t* statesOffset, size_t* commonOffset);
bool ReadExtension(ReadContext& c, size_t offset, size_t size, MapFileData* out);
void WriteExtension(const MapSaveExtension& ext, std::vector<uint8_t>* bytes);
bool CheckZoneTables(ReadContext& c, const MapZoneTables& tables, int season, const MapHeaderData& header);
}  // namespace mapfile
