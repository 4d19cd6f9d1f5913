#pragma once
// How a frame's packets reach the world: an order is decoded and carried
// out, a validation request checked on the host, its answer applied, a
// computed path put on its object. The world owns the decoding; the session
// only hands the packets over, in batch order.

#include <cstdint>
#include <span>

#include "world/OrderPacket.h"

class CGameMap;

class INetOrderWorld {
 public:
  virtual ~INetOrderWorld() = default;
  // The order's type when it was carried out, 0 when refused.
  virtual int ExecuteNetOrder(CGameMap& world, const COrderPacket& order) = 0;
  // Host: 1 accepted, 0 refused.
  virtual int CheckRequest(CGameMap& world, const COrderPacket& request) = 0;
  virtual void ApplyRequestResult(CGameMap& world, const COrderPacket& answer) = 0;
  // A path message: frame, index, path block.
  virtual void ApplyNetPathEvent(CGameMap& world, std::span<const uint8_t> message) = 0;
};

// The world's own operations.
INetOrderWorld& WorldNetOrders();

// Raw-material slot of an item for the packet (-1: no raw material).
int NetItemSlot(int item);
