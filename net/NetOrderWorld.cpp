// The world's operations behind the frame's packets.
#include "net/NetOrderWorld.h"

#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "world/GameMap.h"

namespace {

class WorldOrders final : public INetOrderWorld {
 public:
  // An answered request runs as a packet of its batch too: the world
  // applies it there on every machine, the host included.
  int ExecuteNetOrder(CGameMap& world, const COrderPacket& order) override { return world.ExecuteNetOrder(order); }
  int CheckRequest(CGameMap& world, const COrderPacket& request) override { return world.CheckRequest(request); }
  void ApplyNetPathEvent(CGameMap& world, std::span<const uint8_t> message) override {
    world.ApplyNetPathEvent(message.data(), message.size());
  }
};

}  // namespace

INetOrderWorld& WorldNetOrders() {
  static WorldOrders orders;
  return orders;
}

int NetItemSlot(int item) {
  const CTypeTable* types = TypeTable_Instance();
  if (!types || item < typedb::kItemIdBase) return -1;
  return types->GetRawMaterialSlot(item - typedb::kItemIdBase);
}
