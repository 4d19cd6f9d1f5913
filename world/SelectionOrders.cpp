// Interface orders for the whole selection: one world order per selected
// object, or in a network game one composite code that every machine expands.
#include <algorithm>
#include <array>
#include <vector>

#include "behaviour/AgentNode.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"

namespace {
constexpr int kRoutingPlayer = 0x8000;

bool IsBoat(const CGameObject* o) { return o->type >= 60 && o->type <= 71; }
bool IsBuilding(const CGameObject* o) { return o && o->type >= 106 && o->type <= 314; }

// Codes that OrderSelection refuses without a target, before any object is touched.
bool NeedsTarget(int code) {
  switch (code) {
    case 3:
    case 5:
    case 9:
    case 10:
    case 12:
    case 19:
    case 22:
    case 29:
    case 32:
      return true;
    default:
      return false;
  }
}

// Codes 21 and 34 are listed too, but OrderSelection has already handled them before it asks.
bool IsInterfaceCode(int code) {
  static constexpr std::array<int, 17> kCodes = {1, 2, 3, 5, 6, 9, 10, 12, 19, 21, 22, 25, 29, 32, 33, 34, 35};
  return std::find(kCodes.begin(), kCodes.end(), code) != kCodes.end();
}

// The selection in list order, taken before orders change it.
std::vector<CGameObject*> Members(const CObjectList* list) {
  std::vector<CGameObject*> out;
  // A null list gives an empty result, so callers need no check of their own.
  for (const ObjectListNode* n = list ? list->head : nullptr; n; n = n->next)
    if (n->object) out.push_back(n->object);
  return out;
}
}  // namespace

// Speaks for one member of the selection, the one ObjectList_FindWidestSight returns, with a sound
// chosen by its type and its last order's code. Stays silent when sound is off or no order is
// found.
void CGameMap::SpeakLastOrder(CObjectList* selection) {
  const ObjectListNode* widest = ObjectList_FindWidestSight(selection);
  const CTypeTable* types = TypeTable_Instance();
  if (!widest || !widest->object || !types || !sound_ || !sound_->SoundOn()) return;
  CGameObject* o = widest->object;
  // PlayAt gets the address of this same field below; while it is not zero the object does not
  // speak again.
  if (o->soundGuard != 0) return;
  // An order parked for the next step still names what the unit was told.
  COrderNode* last = nullptr;
  FindLastOrder(o, &last);
  // Runs to the end of the pending list, since the newest order is the one to speak of.
  if (!last)
    for (COrderNode* n = o->pendingOrders; n; n = n->next) last = n;
  if (!last) return;
  const auto* sounds = types->GetOrderSounds(o->type, last->code);
  // At most the first eight sounds of the list are offered to the picker.
  if (!sounds || sounds->empty()) return;
  // The voice player picks: the world's generator is not drawn for a voice.
  const int n = sound_->PickRandom(sounds->data(), std::min<int>(8, static_cast<int>(sounds->size())));
  sound_->PlayAt(o->x, o->y, n, &o->soundGuard, 7);
}

// Codes 21 and 34 act on the whole list at once; the others go object by object. In a network game
// an object's case changes nothing locally and sends a composite code instead, such as 62 for a
// move; otherwise it prepares the object and gives the plain order. The result is that of the last
// object that reached an order, as skipped objects leave it alone.
int CGameMap::OrderSelection(int code, CObjectList* selection, CGameObject* target, CGameObject* second, int x, int y,
                             int mode) {
  if (code == 21) {
    FormGroups(selection, target);
    return 1;
  }
  if (code == 34) {
    SetGearModeForList(0, selection, 0, kRoutingPlayer);
    return 1;
  }
  if (!IsInterfaceCode(code) || (NeedsTarget(code) && !target)) return 0;
  const bool net = IsNetworkGame();
  const CTypeTable* types = TypeTable_Instance();
  int result = 0;
  bool moved = false;
  for (CGameObject* o : Members(selection)) {
    switch (code) {
      case 1:
        moved = true;
        if (net) {
          result = GiveOrder(62, o, target, x, y, mode, kRoutingPlayer);
          break;
        }
        if (IsBoat(o)) {
          // Four map cells make one tile, so x = 10 lies in tile 2.
          const int water = GetWaterZoneOfTile(o->x >> 2, o->y >> 2);
          const int land = GetLandZoneOfTile(x >> 2, y >> 2);
          // The point stays moved for the objects after the boat.
          if (FindShorePoint(&x, &y, land, water)) {
            // Only the low 12 bits hold the coordinate; the top four are kept. A field of 0x3FFF
            // with x = 100 becomes 0x3064.
            o->boatDestX = static_cast<uint16_t>((o->boatDestX & 0xF000) | (x & 0x0FFF));
            o->boatDestY = static_cast<uint16_t>((o->boatDestY & 0xF000) | (y & 0x0FFF));
            // The shore point is already stored in the boat, so x and y can now become the water
            // point that the move order itself uses.
            NearestWaterPoint(&x, &y, o->x, o->y);
          } else {
            // With no shore point both fields become 4095, all 12 coordinate bits set, and the top
            // four bits are cleared.
            o->boatDestX = o->boatDestY = 4095;
          }
        }
        DropPending(o);
        result = GiveOrder(1, o, target, x, y, mode, kRoutingPlayer);
        break;
      case 2:
        if (!net) DropPending(o);
        result = GiveOrder(net ? 63 : 2, o, target, x, y, mode, kRoutingPlayer);
        break;
      case 3:
      case 10:
        if (net) {
          result = GiveOrder(64, o, target, x, y, mode, kRoutingPlayer);
          break;
        }
        DetachLinkedObject(o);
        DropPending(o);
        result = GiveGroupFirst(3, o, target, x, y, mode, kRoutingPlayer);
        break;
      case 5:
        if (net) {
          result = GiveOrder(57, o, target, x, y, mode, kRoutingPlayer);
          break;
        }
        result = GiveOrder(5, o, target, x, y, mode, kRoutingPlayer);
        // Parking comes after the order is given, and only for objects that may take order 21.
        if (IsOrderAllowed(21, o)) ParkQueue(o);
        break;
      case 6:
        // Both tests run before the network branch, so an object that fails them sends nothing
        // either.
        if (!CanGoToPoint(6, o, x, y) || !IsOrderAllowed(21, o)) break;
        if (net) {
          result = GiveOrder(68, o, target, x, y, mode, kRoutingPlayer);
          break;
        }
        // Locally code 6 is a plain move, order 1, for an object that is first given an agent if
        // it lacks one.
        GiveAgentIfMissing(o);
        DropPending(o);
        result = GiveOrder(1, o, target, x, y, mode, kRoutingPlayer);
        break;
      case 9:
        if (net) {
          // 0xFFFF and 0 fill the item and amount places, which this order does not choose.
          result = GiveGroupOrder(52, o, target, second, 0xFFFF, 0, mode, kRoutingPlayer);
          break;
        }
        DetachLinkedObject(o);
        DropPending(o);
        result = GiveGroupFirstB(20, o, target, second, 0xFFFF, 0, mode, kRoutingPlayer);
        break;
      case 12: {
        if (!second) break;
        int group = 0, item = 0xFFFF, amount = 1;
        const bool buildings = IsBuilding(target) && IsBuilding(second);
        // Relation 1 to the target gives group 31 between two buildings and group 20 otherwise.
        // Any other relation gives group 14 between two buildings, and nothing at all otherwise.
        if (GetObjectRelation(o, target) == 1) {
          if (!buildings) {
            int step = 0;
            group = 20;
            // Group 20 looks up its item from the target's type and current pose, and falls back
            // to item 0 without a type table. The other groups keep 0xFFFF and an amount of 1.
            item = types ? types->FindRawMaterialStep(target->type, target->pose, step) : 0;
            amount = 0;
          } else {
            group = 31;
          }
        } else if (buildings) {
          group = 14;
        }
        if (!group) break;
        if (net) {
          // Each local group has its own composite: 20 becomes 52, 31 becomes 55 and 14 becomes
          // 54.
          const int composite = group == 20 ? 52 : group == 31 ? 55 : 54;
          result = GiveGroupOrder(composite, o, target, second, item, amount, mode, kRoutingPlayer);
        } else {
          DropPending(o);
          result = GiveGroupFirstB(group, o, target, second, item, amount, mode, kRoutingPlayer);
        }
        break;
      }
      case 19:
      case 22:
        // A network player's machine changes nothing of its own: only the
        // plain code goes through, so every machine stays alike.
        if (!net) {
          DetachLinkedObject(o);
          DropPending(o);
        }
        result = GiveOrder(code, o, target, x, y, mode, kRoutingPlayer);
        break;
      case 25:
        if (net) {
          GiveOrder(61, o, target, x, y, mode, kRoutingPlayer);
        } else if (IsOrderAllowed(25, o)) {
          LandBoat(o);
        }
        // Ends at the first selected object, so the rest get no order and no voice is played.
        return 1;
      case 29:
        if (net) {
          result = GiveGroupOrder(56, o, target, second, 0xFFFF, 0, mode, kRoutingPlayer);
          break;
        }
        DropPending(o);
        result = GiveGroupFirstB(29, o, target, second, 0xFFFF, 0, mode, kRoutingPlayer);
        break;
      case 32:
        if (!CanOrderOnTarget(32, o, target)) return 0;
        if (net) {
          result = GiveOrder(70, o, target, x, y, mode, kRoutingPlayer);
          break;
        }
        DropPending(o);
        result = GiveGroupFirst(32, o, target, x, y, mode, kRoutingPlayer);
        break;
      case 33:
        if (net) {
          result = GiveOrder(65, o, target, x, y, mode, kRoutingPlayer);
          break;
        }
        // As the network code does: a parked queue would replace the order.
        DropPending(o);
        result = GiveGroupFirst(33, o, target, x, y, mode, kRoutingPlayer);
        break;
      case 35: {
        const CClan* clan = GetClan(o->clan);
        // Only the clan's special object casts; others in the selection are passed over.
        if (!clan || clan->special != o) break;
        if (net) {
          if (!IsPlayedHere(o->clan)) break;
          // Sent through the session directly because the spell has to travel too, counted from
          // 701: spell 703 goes out as 2. Objects of clans not played on this machine are skipped
          // first.
          result = session_->SendOrder(71, o, target, nullptr, x, y, o->chosenSpell - 701, 255, 0, -1, -1, 0xFFFF);
          break;
        }
        PrepareCast(o);
        result = GiveOrder(35, o, target, x, y, mode, kRoutingPlayer);
        if (IsOrderAllowed(21, o)) ParkQueue(o);
        break;
      }
      default:
        break;
    }
  }
  // The move marker is a world object: made where every machine makes it
  // alike, so not from a network player's click.
  if (moved && !net) CastSpell(750, nullptr, nullptr, 0, 0, x, y);
  if (result) SpeakLastOrder(selection);
  return result;
}

// Splits the selection into one group per creature type, each led by its first member. Objects
// that cannot join are collected and deselected at the end.
void CGameMap::FormGroups(CObjectList* selection, CGameObject* leader) {
  constexpr int kTypes = 64;
  // Joiners by creature type in selection order, the given leader first.
  std::array<std::vector<CGameObject*>, kTypes> joiners;
  std::vector<CGameObject*> others;
  bool marked = false;
  if (leader) {
    // Read before DeselectObject, which may change the selection bits.
    marked = (leader->selection & 0x21) != 0;
    DeselectObject(leader);
    // The leader goes in first and so heads the group of its type. A type outside 0 to 63 has no
    // group, which also keeps the array index in range.
    if (leader->type >= 0 && leader->type < kTypes) joiners[leader->type].push_back(leader);
  }
  for (CGameObject* o : Members(selection)) {
    if (o == leader) continue;
    if (o->mailbox && o->type >= 0 && o->type < kTypes && IsOrderAllowed(21, o)) {
      joiners[o->type].push_back(o);
      // One flag serves all groups: a single marked member marks every order sent, whatever its
      // type.
      marked = marked || (o->selection & 0x21) != 0;
    } else {
      others.push_back(o);
    }
  }
  for (auto& group : joiners) {
    if (group.empty()) continue;
    CGameObject* head = group.front();
    if (IsNetworkGame()) {
      // Every machine gives the leader its agent when it expands the order.
      if (group.size() == 1) GiveOrder(67, head, nullptr, marked ? 1 : 0, -1, 0, kRoutingPlayer);
      // Each follower names the head as its target, so a group of three sends two orders. A group
      // of one sends a single order without a target.
      for (size_t i = 1; i < group.size(); ++i) GiveOrder(67, group[i], head, marked ? 1 : 0, -1, 0, kRoutingPlayer);
    } else {
      GiveAgentIfMissing(head);
      // The head needs its agent before the others join it.
      for (size_t i = 1; i < group.size(); ++i) JoinFormation(group[i], head);
    }
  }
  for (CGameObject* o : others) DeselectObject(o);
}
