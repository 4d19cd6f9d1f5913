// The world's operations behind the frame's packets.
#include "net/NetOrderWorld.h"

#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "world/GameMap.h"

namespace {

constexpr int kRawSlotNone = COrderPacket::kNoSlot;

// An id that was sent must still name a living object.
bool Lookup(CGameMap& world, bool given, int id, CGameObject** out) {
  *out = given ? world.GetObjectById(id) : nullptr;
  return !given || *out != nullptr;
}

class WorldOrders final : public INetOrderWorld {
 public:
  int ExecuteNetOrder(CGameMap& world, const COrderPacket& p) override {
    const uint8_t flags = p.Flags();
    CGameObject *obj1 = nullptr, *obj2 = nullptr, *obj3 = nullptr;
    if (!Lookup(world, flags & COrderPacket::kObj1, p.Obj1(), &obj1) ||
        !Lookup(world, flags & COrderPacket::kObj2, static_cast<int>(p.words[2] & 0xFFFF), &obj2) ||
        !Lookup(world, flags & COrderPacket::kObj3, static_cast<int>(p.words[3] & 0xFFFF), &obj3))
      return 0;
    int x = -1, y = -1;
    const bool point = flags & COrderPacket::kPoint, target = flags & COrderPacket::kObj2;
    if (point && !target) {
      x = static_cast<int>(p.words[2] & 0xFFFF);
      y = static_cast<int>(p.words[2] >> 16);
    } else if (point && target && !(flags & COrderPacket::kObj3)) {
      x = static_cast<int>(p.words[3] & 0xFFFF);
      y = static_cast<int>(p.words[3] >> 16);
    }
    int prod = 0xFFFF, nbr = 0;
    const int type = p.Type();
    if ((type == 48 || type == 71) && (flags & COrderPacket::kObj1)) {
      prod = p.Prod();
      nbr = p.Nbr();
    } else if (flags & COrderPacket::kRawItem) {
      const CTypeTable* types = TypeTable_Instance();
      const int item = types && p.Prod() != kRawSlotNone ? types->GetResourceItem(p.Prod()) : -1;
      prod = item >= 0 ? item + typedb::kItemIdBase : 0xFFFF;
      nbr = p.Nbr();
    }
    return world.ExecuteNetOrder(type, obj1, obj2, obj3, x, y, prod, nbr, p.Tag()) ? type : 0;
  }
  int CheckRequest(CGameMap&, const COrderPacket&) override { return 0; }
  void ApplyRequestResult(CGameMap&, const COrderPacket&) override {}
  void ApplyNetPathEvent(CGameMap&, std::span<const uint8_t>) override {}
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
