#pragma once
// Footprints: per type and pose, the grid of cells an object covers, with its
// anchor and bounding box. Filled from the engine images as objects appear.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CTypeTable;

struct FootprintRecord {
  uint8_t width = 0, height = 0;
  int32_t anchorX = 0, anchorY = 0;
  // Anchor plus the smallest and largest column and row holding 1-3; an
  // empty box (right < left) when no cell does.
  int8_t left = 0, top = 0, right = -1, bottom = -1;
  std::vector<int8_t> cells;  // width × height, row by row
};

inline constexpr int kFootprintSlots = 4000;
inline constexpr int kBoatFootprintTypes = 12, kBoatFootprintDirections = 10;

// Cell values: 0 free, 1-3 covered (2: a cell the object is reached from),
// 5 a reach cell marked as taken.
class CFootprintTable {
 public:
  explicit CFootprintTable(const CTypeTable* types) : types_(types) {}

  const FootprintRecord* Get(int type, int pose) const;
  void Set(int type, int pose, int width, int height, int anchorX, int anchorY, const int8_t* cells);
  void GetSize(int type, int pose, int& width, int& height, bool treeFlag) const;
  const int8_t* GetCells(int type, int pose) const;
  void GetAnchor(int type, int pose, int& x, int& y) const;
  void GetRect(int type, int pose, int& left, int& top, int& right, int& bottom) const;
  void GetSpriteRect(int type, int pose, int& left, int& top, int& right, int& bottom) const;
  int GetCellKind(int type, int pose, int column, int row, bool door) const;
  int GetCell(int type, int pose, int column, int row) const;
  void FindNearestCell(int type, int pose, int& x, int& y) const;
  void ResetMarks(int type, int pose);

 private:
  std::unique_ptr<FootprintRecord>* Slot(int type, int pose);
  const std::unique_ptr<FootprintRecord>* Slot(int type, int pose) const;

  const CTypeTable* types_;
  std::array<std::unique_ptr<FootprintRecord>, kFootprintSlots> ordinary_;
  std::array<std::array<std::unique_ptr<FootprintRecord>, kBoatFootprintDirections>, kBoatFootprintTypes> boats_;
};

// The process-wide table the shell makes at start-up (after the type
// database) and the world fills.
void Footprint_Init(const CTypeTable* types);
void Footprint_Free();
CFootprintTable* Footprint_Table();

// The footprint functions of the world, on the process-wide table (neutral
// answers before Footprint_Init).
const FootprintRecord* Footprint_Get(int type, int pose);
void Footprint_Set(int type, int pose, int width, int height, int anchorX, int anchorY, const int8_t* cells);
void Footprint_GetSize(int type, int pose, int& width, int& height, bool treeFlag);
const int8_t* Footprint_GetCells(int type, int pose);
void Footprint_GetAnchor(int type, int pose, int& x, int& y);
void Footprint_GetRect(int type, int pose, int& left, int& top, int& right, int& bottom);
void Footprint_GetSpriteRect(int type, int pose, int& left, int& top, int& right, int& bottom);
int Footprint_GetCellKind(int type, int pose, int column, int row, bool door);
int Footprint_GetCell(int type, int pose, int column, int row);
void Footprint_FindNearestCell(int type, int pose, int& x, int& y);
void Footprint_ResetMarks(int type, int pose);
