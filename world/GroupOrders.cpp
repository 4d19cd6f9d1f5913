// Orders to whole behaviour groups, merging groups and re-centring one.
#include "behaviour/AgentNode.h"
#include "behaviour/GroupAgent.h"
#include "behaviour/GroupLinks.h"
#include "world/GameMap.h"

namespace {
// Finds an object's behaviour group through its mailbox, its agent and that agent's parent, and
// acts on the whole group. The two order calls copy the member list, then for each member drop its
// agent, give it the order and move that order to its pending queue. Merging hands the members'
// agents to the leader's agent instead, and re-centring works on the group itself.
CAgent* AgentOf(const CGameObject* object) { return object && object->mailbox ? object->mailbox->Agent() : nullptr; }
CGroupAgent* GroupOf(const CGameObject* object) {
  CAgent* agent = AgentOf(object);
  return agent ? dynamic_cast<CGroupAgent*>(agent->Parent()) : nullptr;
}
}  // namespace

// Empty when the object has no agent or the agent's parent is not a group; members without a
// mailbox or an owner are left out.
std::vector<CGameObject*> CGameMap::GroupObjectsOf(const CGameObject* object) const {
  std::vector<CGameObject*> objects;
  if (const CGroupAgent* group = GroupOf(object))
    for (const CAgent* member : group->Members())
      if (CGameObject* o = member->Mailbox() ? member->Mailbox()->Owner() : nullptr) objects.push_back(o);
  return objects;
}

namespace {
template <typename GiveFn>
int OrderWholeGroup(CGameMap& world, CGameObject* object, GiveFn give) {
  // Taken first: each member leaving its agent may end the group.
  const std::vector<CGameObject*> members = world.GroupObjectsOf(object);
  if (members.empty()) return 0;
  for (CGameObject* o : members) give(o);
  return 1;
}
}  // namespace

void CGameMap::ParkGroupOrder(CGameObject* o) {
  // The old pending queue is freed before its pointer is overwritten, and orders is set to null
  // after the move so that the two fields never hold the same queue.
  FreeOrderQueue(o->pendingOrders);
  o->pendingOrders = o->orders;
  o->orders = nullptr;
  if (o->selection & kSelGroup) {
    o->selection = static_cast<uint8_t>(o->selection & ~kSelGroup);
    if (!(o->selection & kSelSelected)) InsertInList(&selection_, o, 0);
  }
}

void CGameMap::DropAgentForGroupOrder(CGameObject* o) {
  ResetBehaviour(o);
  if (o->mailbox) o->mailbox->DeleteAgent();
  StandObject(o);
  // Done before the caller gives the new order, which ParkGroupOrder then moves out of orders.
  ClearOrders(o);
}

int CGameMap::GiveGroupOrderA(int code, CGameObject* object, CGameObject* target, int x, int y, int mode) {
  return OrderWholeGroup(*this, object, [&](CGameObject* o) {
    DropAgentForGroupOrder(o);
    GiveOrder(code, o, target, x, y, mode, 0x8002);
    ParkGroupOrder(o);
  });
}

int CGameMap::GiveGroupOrderB(int code, CGameObject* object, CGameObject* target, CGameObject* secondObject, int item,
                              int amount, int mode) {
  return OrderWholeGroup(*this, object, [&](CGameObject* o) {
    DropAgentForGroupOrder(o);
    GiveGroupOrder(code, o, target, secondObject, item, amount, mode, 0x8002);
    ParkGroupOrder(o);
  });
}

int CGameMap::MergeGroupInto(CGameObject* object, CGameObject* leader) {
  CAgent* lead = AgentOf(leader);
  const std::vector<CGameObject*> members = GroupObjectsOf(object);
  // 0 means that the leader has no agent or the object no group members; 1 is returned even if the
  // loop skips them all.
  if (!lead || members.empty()) return 0;
  for (CGameObject* o : members)
    if (CAgent* agent = AgentOf(o); agent && agent != lead) lead->AddUnitAgent(agent);
  return 1;
}

bool CGameMap::RecentreGroup(CGameObject* object) {
  CGroupAgent* group = GroupOf(object);
  // A group is found only through an agent, so the agent tested here is not null. One object out
  // of place re-centres the whole group.
  if (!group || !grouplinks::IsOutOfPlace(AgentOf(object))) return false;
  group->RecentreFormation();
  return true;
}
