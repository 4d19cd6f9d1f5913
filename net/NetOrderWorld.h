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
  // An order, or an answered request, of the batch: the type carried out,
  // 0 when refused.
  virtual int ExecuteNetOrder(CGameMap& world, const COrderPacket& order) = 0;
  // Host: 1 accepted, 0 refused; the world only tests, the answer is
  // applied when its batch runs.
  virtual int CheckRequest(CGameMap& world, const COrderPacket& request) = 0;
  // A path message: frame, index, path block.
  virtual void ApplyNetPathEvent(CGameMap& world, std::span<const uint8_t> message) = 0;
};

// The world's own operations (world/NetOrders.h).
INetOrderWorld& WorldNetOrders();

// Raw-material slot of an item for the packet (-1: no raw material).
int NetItemSlot(int item);
