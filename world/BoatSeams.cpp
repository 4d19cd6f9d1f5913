// Where boats and idle creatures meet operations of later issues: each is
// counted and answers "nothing known yet".
#include "world/GameMap.h"

int CGameMap::ClanWanderSetting(int) {
  CountStubCall("ClanWanderSetting");
  return 0;
}
