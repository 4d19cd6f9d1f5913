#pragma once
// One order of an object's order queue (fields only; the queue operations
// come with the orders).

#include <cstdint>

class CGameObject;

// The data of a group order, owned by its node.
struct CGroupOrderData {
  CGameObject* source = nullptr;
  CGameObject* destination = nullptr;
  int16_t sourceX = -1, sourceY = -1;
  int16_t destinationX = -1, destinationY = -1;
  int32_t work1 = 0, work2 = 0;
  uint16_t work3 = 0xFFFF, work4 = 0xFFFF;
  uint16_t item = 0xFFFF;
  uint8_t amount = 0;
};

struct COrderNode {
  uint8_t code = 0;
  uint8_t flags = 0;  // bits 4-7 insertion mode
  int16_t x = -1, y = -1;
  CGameObject* target = nullptr;     // ordinary orders
  CGroupOrderData* group = nullptr;  // group orders: owned
  uint16_t item = 0xFFFF;
  uint8_t stepBits = 0;
  COrderNode* previous = nullptr;
  COrderNode* next = nullptr;

  ~COrderNode() { delete group; }
};

// Group order codes own a CGroupOrderData.
inline bool IsGroupCode(int code) {
  switch (code) {
    case 12:
    case 13:
    case 14:
    case 17:
    case 20:
    case 29:
    case 31:
    case 38:
      return true;
    default:
      return code >= 48 && code <= 56;
  }
}
