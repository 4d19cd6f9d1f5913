#pragma once
// One player command as it travels between machines and is batched into a
// frame: 16 bytes, four little-endian words. Validation requests (site,
// market, stock) have the same size and travel the same way; word 1 tells
// them apart.

#include <cstddef>
#include <cstdint>

struct COrderPacket {
  static constexpr size_t kSize = 16;

  enum Flag : uint8_t {
    kPoint = 0x01,    // X, Y given
    kObj1 = 0x02,     // acting object
    kObj2 = 0x04,     // target object
    kObj3 = 0x08,     // third object
    kPoint2 = 0x10,   // X2, Y2 given
    kRawItem = 0x20,  // Prod names a raw material's slot
    kTransac = 0x40,  // Transac given
  };
  // Request codes; the request sits in word 0's low byte.
  static constexpr int kRequestSite = 43;
  static constexpr int kRequestTransaction = 44;
  static constexpr int kRequestStockMove = 45;
  static constexpr uint8_t kNoSlot = 15;
  // A unit leaving its building has a command of its own (48-56 are group
  // orders); it, code 48 and the cast (71) carry Prod itself in byte 6.
  static constexpr int kSpawnCode = 79;
  // A clan's alliance value toward another clan (no object: X the clan, Y
  // the other clan, X2 and Y2 the value's low and high halves).
  static constexpr int kAllianceCode = 80;
  static bool CarriesProd(int type) { return type == 48 || type == 71 || type == kSpawnCode; }

  uint32_t words[4] = {0, 0, 0, 0};

  // Fields of an order.
  int Type() const { return static_cast<int>(words[0] & 0xFFFF); }
  uint8_t Flags() const { return static_cast<uint8_t>(words[0] >> 16); }
  uint8_t Tag() const { return static_cast<uint8_t>(words[0] >> 24); }
  int Obj1() const { return static_cast<int>(words[1] & 0xFFFF); }
  uint8_t Prod() const { return static_cast<uint8_t>(words[1] >> 16); }
  uint8_t Nbr() const { return static_cast<uint8_t>(words[1] >> 24); }

  // A request carries 0x8000 in word 1's high half; an answered request
  // 0x9000 with the result in bit 0.
  bool IsRequest() const { return (words[1] >> 16) == 0x8000; }
  bool IsAnswer() const { return ((words[1] >> 16) & ~1u) == 0x9000; }
  int RequestCode() const { return static_cast<int>(words[0] & 0xFF); }
  bool Accepted() const { return IsAnswer() && (words[1] >> 16 & 1) != 0; }
  // The host's answer; a granted site also names the new object.
  void Answer(bool accepted, uint16_t newObject = 0) {
    words[1] = ((0x9000u | (accepted ? 1u : 0u)) << 16) | (words[1] & 0xFFFF);
    if (accepted && newObject) words[0] = (uint32_t{newObject} << 16) | (words[0] & 0xFFFF);
  }

  void Write(uint8_t* out) const {
    for (int w = 0; w < 4; w++)
      for (int b = 0; b < 4; b++) out[w * 4 + b] = static_cast<uint8_t>(words[w] >> (8 * b));
  }
  static COrderPacket Read(const uint8_t* in) {
    COrderPacket p;
    for (int w = 0; w < 4; w++)
      p.words[w] = uint32_t{in[w * 4]} | uint32_t{in[w * 4 + 1]} << 8 | uint32_t{in[w * 4 + 2]} << 16 |
                   uint32_t{in[w * 4 + 3]} << 24;
    return p;
  }
  bool operator==(const COrderPacket&) const = default;
};

// What SendOrder packs: object ids (-1 absent), points (-1, -1 absent),
// Prod and Transac (0xFFFF absent). `prodSlot` is Prod's raw-material slot
// as the type database gives it, -1 when Prod is no raw material.
struct OrderArgs {
  int type = 0;
  int obj1 = -1, obj2 = -1, obj3 = -1;
  int x = -1, y = -1;
  int prod = 0xFFFF;
  int prodSlot = -1;
  int nbr = 0;
  int tag = 0;
  int x2 = -1, y2 = -1;
  int transac = 0xFFFF;
};

inline uint32_t PackPoint(int x, int y) {
  return (static_cast<uint32_t>(y) & 0xFFFF) << 16 | (static_cast<uint32_t>(x) & 0xFFFF);
}

inline COrderPacket PackOrder(const OrderArgs& a) {
  uint8_t flags = 0;
  if (a.x != -1 || a.y != -1) flags |= COrderPacket::kPoint;
  if (a.obj1 >= 0) flags |= COrderPacket::kObj1;
  if (a.obj2 >= 0) flags |= COrderPacket::kObj2;
  if (a.obj3 >= 0) flags |= COrderPacket::kObj3;
  if (a.x2 != -1 || a.y2 != -1) flags |= COrderPacket::kPoint2;
  if (a.transac != 0xFFFF) flags |= COrderPacket::kTransac;
  uint8_t slot = COrderPacket::kNoSlot;
  if (a.prod != 0xFFFF) {
    // An item that is no raw material travels as slot 0, unflagged.
    slot = a.prodSlot >= 0 ? static_cast<uint8_t>(a.prodSlot) : 0;
    if (a.prodSlot >= 0) flags |= COrderPacket::kRawItem;
  }
  // Two commands carry Prod itself when an object acts.
  if (COrderPacket::CarriesProd(a.type) && a.obj1 >= 0) slot = static_cast<uint8_t>(a.prod);
  COrderPacket p;
  p.words[0] =
      (static_cast<uint32_t>(a.tag) & 0xFF) << 24 | uint32_t{flags} << 16 | (static_cast<uint32_t>(a.type) & 0xFFFF);
  p.words[1] = (static_cast<uint32_t>(a.nbr) & 0xFF) << 24 | uint32_t{slot} << 16 |
               (a.obj1 >= 0 ? static_cast<uint32_t>(a.obj1) & 0xFFFF : 0);
  if (flags & COrderPacket::kObj2)
    p.words[2] = static_cast<uint32_t>(a.obj2) & 0xFFFF;
  else if (flags & COrderPacket::kTransac)
    p.words[2] = static_cast<uint32_t>(a.transac);
  else
    p.words[2] = PackPoint(a.x, a.y);
  if (flags & COrderPacket::kObj3)
    p.words[3] = static_cast<uint32_t>(a.obj3) & 0xFFFF;
  else if ((flags & COrderPacket::kPoint) && (flags & COrderPacket::kObj2))
    p.words[3] = PackPoint(a.x, a.y);
  else
    p.words[3] = PackPoint(a.x2, a.y2);
  return p;
}

// Clan `clan` now holds `value` toward clan `toward`, on every machine.
inline COrderPacket MakeAllianceOrder(int clan, int toward, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  return PackOrder(OrderArgs{.type = COrderPacket::kAllianceCode,
                             .x = clan,
                             .y = toward,
                             .x2 = static_cast<int>(v & 0xFFFF),
                             .y2 = static_cast<int>(v >> 16)});
}

// Validation requests: code 43 (site: LocM, point, building type, clan),
// 44 (market: building, Prod, Transac, clan), 45 (stock: building, Prod,
// Stock, clan).
inline COrderPacket MakeRequest(int code, uint16_t word1Low, uint32_t word2, uint32_t word3) {
  COrderPacket p;
  p.words[0] = static_cast<uint32_t>(code) & 0xFF;
  p.words[1] = 0x8000u << 16 | word1Low;
  p.words[2] = word2;
  p.words[3] = word3;
  return p;
}
inline COrderPacket MakeSiteRequest(int locM, int x, int y, int buildingType, int clan) {
  return MakeRequest(COrderPacket::kRequestSite, static_cast<uint16_t>(locM), PackPoint(x, y),
                     (static_cast<uint32_t>(buildingType) & 0xFFFF) << 16 | (static_cast<uint32_t>(clan) & 0xFFFF));
}
inline COrderPacket MakeTransactionRequest(int building, int prod, int transac, int clan) {
  return MakeRequest(COrderPacket::kRequestTransaction, static_cast<uint16_t>(building),
                     (static_cast<uint32_t>(prod) & 0xFFFF) << 16 | (static_cast<uint32_t>(transac) & 0xFFFF),
                     static_cast<uint32_t>(clan));
}
inline COrderPacket MakeStockRequest(int building, int prod, int stock, int clan) {
  return MakeRequest(COrderPacket::kRequestStockMove, static_cast<uint16_t>(building),
                     (static_cast<uint32_t>(prod) & 0xFFFF) << 16 | (static_cast<uint32_t>(stock) & 0xFFFF),
                     static_cast<uint32_t>(clan));
}
