// The workers' commands to the other machines of a network game: counted
// until network play carries them (each machine then spawns and releases
// alike through the 0x8002 path).
#include "world/GameMap.h"

void CGameMap::SeamSendSpawnCommand(CGameObject*, CGameObject*, int, int, int) { CountStubCall("Net.SpawnCommand"); }

void CGameMap::SeamSendReleaseCommand(CGameObject*, int, int, int, int) { CountStubCall("Net.ReleaseCommand"); }
