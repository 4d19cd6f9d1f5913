// The shell's side of the interface change table.
#include "world/GameMap.h"

void CGameMap::ClearChangeCell(int clan, int cell) {
  if (clan < 0 || clan >= kChangeRows || cell < 0 || cell >= kChangeCells || changeGrid_.empty()) return;
  changeGrid_[static_cast<size_t>(clan * kChangeCells + cell)] = kChangeCells;
}
