// Where the selection orders meet operations that other modules build. Each
// gives the answer of "nothing known yet" until then.
#include "world/GameMap.h"

int CGameMap::SeamFindFreeCellAround(int x, int y, int fromX, int fromY, int* outX, int* outY) {
  return FindFreeCellAround(x, y, fromX, fromY, outX, outY);
}
