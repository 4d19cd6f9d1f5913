// A packet from a peer, read into a command: nothing in it is trusted.
#include "data/TypeTable.h"
#include "world/GameMap.h"

namespace {
constexpr int kFirstItemCode = 782;
constexpr int kCastCode = 71, kMarkCode = 76, kGearSlotCode = 41;
constexpr int kSpellValues = 50, kPlayers = 16, kGearSlots = 6, kAllianceClans = 32;

static_assert(COrderPacket::kSpawnCode == CGameMap::kSpawnCommand, "peers must agree on the spawn command");
constexpr int kLastCommand = CGameMap::kAllianceCommand;

// The alliance command has no object: the point names the clans, the
// second point carries the value.
int DecodeAlliance(const COrderPacket& p, CNetCommand* out, NetOrderFault& why) {
  constexpr uint8_t kPoints = COrderPacket::kPoint | COrderPacket::kPoint2;
  CNetCommand c;
  c.type = p.Type();
  c.tag = p.Tag();
  // A word 2 of 0x00050003 names clan 3 as x and clan 5 as y.
  c.x = static_cast<int>(p.words[2] & 0xFFFF);
  c.y = static_cast<int>(p.words[2] >> 16);
  // The value stays split in 16-bit halves until ExecuteNetOrder joins them: -1 travels as 0xFFFF
  // in both x2 and y2.
  c.x2 = static_cast<int>(p.words[3] & 0xFFFF);
  c.y2 = static_cast<int>(p.words[3] >> 16);
  // The flags must be exactly the two points, with no object beside them. The halves come from
  // masks and shifts, so they cannot be negative and only the upper bound is tested.
  if (p.Flags() != kPoints || c.x >= kAllianceClans || c.y >= kAllianceClans || c.x == c.y) {
    why = NetOrderFault::kBadClan;
    return 0;
  }
  if (out) *out = c;
  return c.type;
}

// The codes whose X, Y are no map point: a gear slot, a player.
bool PointIsMapPoint(int type) { return type != kGearSlotCode && type != kMarkCode; }

}  // namespace

// Fills a local command step by step and copies it to out only after the last check, so a refused
// packet leaves out as it was. Both out and fault may be null.
int CGameMap::DecodeNetOrder(const COrderPacket& p, CNetCommand* out, NetOrderFault* fault) const {
  NetOrderFault unused;
  NetOrderFault& why = fault ? *fault : unused;
  why = NetOrderFault::kNone;
  CNetCommand c;
  c.type = p.Type();
  c.tag = p.Tag();
  const uint8_t f = p.Flags();
  // Every command of the world has an acting object, and a code we know.
  if (c.type < 1 || c.type > kLastCommand) {
    why = NetOrderFault::kUnknownCode;
    return 0;
  }
  // Must come before the object lookup, which would refuse this command for lack of an acting
  // object.
  if (c.type == kAllianceCommand) return DecodeAlliance(p, out, why);
  // An id that is not given passes and leaves its pointer null; a given one must name a living
  // object.
  auto find = [&](bool given, uint32_t word, CGameObject** object) {
    if (!given) return true;
    CGameObject* o = GetObjectById(static_cast<int>(word & 0xFFFF));
    if (!o || (o->stateFlags & kObjDying)) return false;
    *object = o;
    return true;
  };
  if (!(f & COrderPacket::kObj1) || !find(true, p.words[1], &c.obj1) ||
      !find(f & COrderPacket::kObj2, p.words[2], &c.obj2) || !find(f & COrderPacket::kObj3, p.words[3], &c.obj3)) {
    why = NetOrderFault::kMissingObject;
    return 0;
  }
  const bool pointInThird = (f & COrderPacket::kPoint) && (f & COrderPacket::kObj2);
  if (f & COrderPacket::kPoint) {
    // Words 2 and 3 are shared. The point sits in word 2 unless a second object takes it, then in
    // word 3 unless a third object does; with both objects present, x and y stay -1.
    if (!(f & COrderPacket::kObj2)) {
      c.x = static_cast<int>(p.words[2] & 0xFFFF);
      c.y = static_cast<int>(p.words[2] >> 16);
    } else if (!(f & COrderPacket::kObj3)) {
      c.x = static_cast<int>(p.words[3] & 0xFFFF);
      c.y = static_cast<int>(p.words[3] >> 16);
    }
  }
  // Word 3 holds the second point only when neither a third object nor a displaced first point is
  // using it.
  if ((f & COrderPacket::kPoint2) && !(f & COrderPacket::kObj3) && !pointInThird) {
    c.x2 = static_cast<int>(p.words[3] & 0xFFFF);
    c.y2 = static_cast<int>(p.words[3] >> 16);
  }
  // A negative x means no point was read, which is not a fault here.
  if (c.x >= 0 && PointIsMapPoint(c.type) && (c.x >= GetMapWidth() || c.y >= GetMapHeight())) {
    why = NetOrderFault::kOffMap;
    return 0;
  }
  if (COrderPacket::CarriesProd(c.type)) {
    // These carry Prod itself: a spell value, a unit type.
    c.prod = p.Prod();
    c.nbr = p.Nbr();
  } else if (f & COrderPacket::kRawItem) {
    const int slot = p.Prod();
    c.nbr = p.Nbr();
    if (slot != COrderPacket::kNoSlot) {
      const CTypeTable* types = TypeTable_Instance();
      // Without a type table every slot is refused. Slot numbers become item codes, so a slot
      // holding item 5 gives prod 787.
      const int item = types && slot < types->GetResourceCount() ? types->GetResourceItem(slot) : -1;
      if (item < 0) {
        why = NetOrderFault::kBadSlot;
        return 0;
      }
      c.prod = item + kFirstItemCode;
    }
  }
  // Word 2 is free for this number only when no second object or point claims it.
  if ((f & COrderPacket::kTransac) && !(f & COrderPacket::kObj2) && !(f & COrderPacket::kPoint))
    c.transac = static_cast<int>(p.words[2]);
  if (c.type == kCastCode && c.prod >= kSpellValues) why = NetOrderFault::kBadSpell;
  // With no point read, x is still -1, so these two codes are refused unless the packet carries
  // one.
  if (c.type == kMarkCode && (c.x < 0 || c.x >= kPlayers)) why = NetOrderFault::kBadPlayer;
  if (c.type == kGearSlotCode && (c.x < 0 || c.x >= kGearSlots)) why = NetOrderFault::kBadSlot;
  if (why != NetOrderFault::kNone) return 0;
  if (out) *out = c;
  return c.type;
}
