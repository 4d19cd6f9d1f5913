// The runner's orders as packets of a frame's batch.
#include "tools/sim/SimPackets.h"

#include <ostream>

#include "data/TypeTable.h"
#include "world/GameMap.h"

namespace sim {

namespace {
constexpr int kFirstItemCode = 782, kLastItemCode = 883;

int RawSlot(int item) {
  const CTypeTable* types = TypeTable_Instance();
  if (!types || item < kFirstItemCode || item > kLastItemCode) return -1;
  return types->GetRawMaterialSlot(item - kFirstItemCode);
}
}  // namespace

int ExecuteAsPacket(CGameMap& world, int code, CGameObject* object, CGameObject* target, CGameObject* destination,
                    int x, int y, int item, const std::string& where, std::ostream& err) {
  OrderArgs args;
  args.type = code;
  args.obj1 = object ? object->id : -1;
  args.obj2 = target ? target->id : -1;
  args.obj3 = destination ? destination->id : -1;
  args.x = x;
  args.y = y;
  args.prod = item;
  args.prodSlot = RawSlot(item);
  const COrderPacket packet = PackOrder(args);
  // What the receiving world will read: the order must arrive as sent.
  CNetCommand read;
  if (world.DecodeNetOrder(packet, &read) && read.prod != item)
    err << where << ": item " << item << " does not travel in a packet (no raw material), sent without it\n";
  return world.ExecuteNetOrder(packet);
}

}  // namespace sim
