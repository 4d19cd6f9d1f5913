#pragma once
// Orders of the runner's file sent the way a network game sends them: packed
// into a 16-byte packet, read back by the world and carried out from it.
#include <iosfwd>
#include <string>

class CGameMap;
class CGameObject;

namespace sim {

// Packs the order (item 0xFFFF: none; x, y -1: no point), checks that the
// packet reads back whole, and runs it through the world's packet
// executor. Non-zero when the world carried it out. A packet that loses
// part of the order (an item that is no raw material) is warned of on
// `err` after `where` and still run, as a peer would receive it.
int ExecuteAsPacket(CGameMap& world, int code, CGameObject* object, CGameObject* target, CGameObject* destination,
                    int x, int y, int item, const std::string& where, std::ostream& err);

}  // namespace sim
