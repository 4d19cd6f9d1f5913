/*
 * Flattens a clan's groups and their current tasks into a run of 32-bit values and reads such a
 * record back. Writing gathers the values first, since the group count that leads the record is
 * known only after the walk over the order agents' members. Both reading entry points share one
 * Reader: with a world it builds group and unit agents and posts each task to the clan's mailbox
 * as an order, without one it takes the same bytes and only checks them. The record holds no field
 * lengths, so writer and reader must change together.
 */
#include "behaviour/AgentState.h"

#include <memory>
#include <vector>

#include "ai/WorldAccess.h"
#include "behaviour/AgentNode.h"
#include "behaviour/ClanAgent.h"
#include "behaviour/Formation.h"
#include "behaviour/GroupAgent.h"
#include "behaviour/GroupTasks.h"
#include "behaviour/OrderAgent.h"
#include "behaviour/OrderMsg.h"
#include "behaviour/UnitAgent.h"
#include "platform/ByteSpan.h"
#include "world/GameObject.h"

namespace {
// Group counts above this travel as the byte 255 and an int32 count.
constexpr uint32_t kCountEscape = 255;

// The id of the object a mailbox stands for: its owner, or for a group's
// own mailbox the object of the group's first member. 0 for none: task
// records cannot name object 0.
int32_t ObjectIdOf(CAgentNode* node) {
  if (!node) return 0;
  if (CGameObject* o = node->Owner()) return o->id;
  CAgent* agent = node->Agent();
  if (!agent || agent->Members().empty()) return 0;
  CAgentNode* first = agent->Members().front()->Mailbox();
  return first && first->Owner() ? first->Owner()->id : 0;
}

// The task kind comes first, then its operands, whose number per kind must match what Reader::Task
// takes. A null task fails each cast and ends as kind 0, as does a task class not tested for here.
void WriteTask(CGroupTask* task, std::vector<int32_t>& values) {
  if (auto* t = dynamic_cast<CAttackTask*>(task)) {
    values.insert(values.end(), {22, ObjectIdOf(t->GetTarget())});
  } else if (auto* t = dynamic_cast<CKind27Task*>(task)) {
    values.insert(values.end(), {27, ObjectIdOf(t->GetTarget()), ObjectIdOf(t->AlternativeTarget())});
  } else if (auto* t = dynamic_cast<CKind45Task*>(task)) {
    // The point travels even when the target has an id; the reader uses it only when the id is 0.
    values.insert(values.end(), {45, ObjectIdOf(t->GetTarget()), t->pointX, t->pointY});
  } else if (auto* t = dynamic_cast<CSubdueTask*>(task)) {
    values.insert(values.end(), {46, ObjectIdOf(t->GetTarget())});
  } else {
    values.push_back(0);
  }
}

void WriteGroup(CGroupAgent& group, std::vector<int32_t>& values) {
  // These four values and the task kind make five, the least a group can take, which the group
  // count check in Reader::Clan relies on.
  values.insert(values.end(), {group.targetX, group.targetY, group.State(), group.MemberCount()});
  // A member without an object still writes a 0, so that the number of ids matches the member
  // count written before them.
  for (CAgent* unit : group.Members()) values.push_back(ObjectIdOf(unit->Mailbox()));
  WriteTask(group.currentTask, values);
}
}  // namespace

void AgentState_WriteClan(const CClanAgent& constClan, platform::ByteWriter& out) {
  auto& clan = const_cast<CClanAgent&>(constClan);  // the target getters are not const
  std::vector<int32_t> values = {clan.GetTargetX(), clan.GetTargetY()};
  uint32_t groups = 0;
  for (CAgent* orderAgent : clan.Members())
    for (CAgent* member : orderAgent->Members()) {
      auto* group = dynamic_cast<CGroupAgent*>(member);
      // Empty groups are left out of both the count and the values, which keeps the two in step.
      if (!group || group->MemberCount() == 0) continue;
      ++groups;
      WriteGroup(*group, values);
    }
  // 254 groups fit the single byte; 255 groups are written as the byte 255 followed by the count
  // 255, because the reader takes that byte as the escape.
  if (groups < kCountEscape) {
    out.U8(groups);
  } else {
    out.U8(kCountEscape);
    out.U32(groups);
  }
  for (int32_t v : values) out.I32(v);
}

namespace {
struct Reader {
  platform::ByteReader& in;
  std::string* error;
  CWorldAccess* world = nullptr;  // null: a dry run that builds nothing

  bool Fail(const char* what) {
    if (error) *error = what;
    return false;
  }
  // A count of 4-byte values that must still fit the record.
  bool Count(int32_t n, const char* what) {
    // Dividing the remaining bytes avoids an overflow of n * 4: with 40 bytes left, n may be at
    // most 10. The sign is tested before the cast, which would turn a negative count into a huge
    // one.
    return (in.Ok() && n >= 0 && size_t(n) <= in.Remaining() / 4) || Fail(what);
  }
  // Gives null in a dry run, for id 0 and for an object that is not found. Callers read the id as
  // the argument, so the stream moves on in each case.
  CAgentNode* Mailbox(int32_t id) const {
    if (!world || id == 0) return nullptr;
    CGameObject* o = world->GetObjectById(id);
    return o ? o->mailbox.get() : nullptr;
  }

  // Reads a task record and posts its order to the clan agent.
  bool Task(CClanAgent* clan, CGroupAgent* group) {
    const int32_t kind = in.I32();
    std::unique_ptr<CAgentMsg> order;
    CAgentNode* self = group ? group->Mailbox() : nullptr;
    switch (kind) {
      case 22: {
        CAgentNode* target = Mailbox(in.I32());
        // A group's own mailbox was saved as the id of its first member, so the target is raised
        // to the mailbox of the parent agent again. A unit saved by itself comes back as its group
        // too when it has a parent.
        if (target && target->Agent() && target->Agent()->Parent() && target->Agent()->Parent()->Mailbox())
          target = target->Agent()->Parent()->Mailbox();
        if (target) order = std::make_unique<CAttackMsg>(target, self, 1, 0.0f);
        break;
      }
      case 27: {
        CAgentNode* target = Mailbox(in.I32());
        CAgentNode* source = Mailbox(in.I32());
        if (target) order = std::make_unique<CMsgType27>(target, 0.0f, self, source);
        break;
      }
      case 45: {
        const int32_t id = in.I32(), x = in.I32(), y = in.I32();
        // A nonzero id whose object is not found gives no order; it does not fall back to the
        // saved point.
        if (CAgentNode* target = Mailbox(id))
          order = std::make_unique<CGroupTaskMsg>(target, self, 0, 4.0f);
        else if (id == 0 && world)
          order = CGroupTaskMsg::InitAt(x, y, self, 0, 4.0f);
        break;
      }
      case 46: {
        if (CAgentNode* target = Mailbox(in.I32())) order = std::make_unique<CSubdueMsg>(target, self);
        break;
      }
      default:
        break;  // 0: no task
    }
    // Tested before posting, so that an order made from a record cut short is dropped here.
    if (!in.Ok()) return Fail("task record cut short");
    if (order && clan && clan->Mailbox()) {
      order->sender = self;
      clan->Mailbox()->PostMessage(std::move(order));
    }
    return true;
  }

  bool Group(CClanAgent* clan) {
    const int32_t x = in.I32(), y = in.I32(), stance = in.I32(), n = in.I32();
    // The count is checked before the group agent is made, so an impossible count leaves no
    // half-built group behind.
    if (!Count(n, "group member count")) return false;
    CGroupAgent* group = nullptr;
    if (world && clan) {
      group = new CGroupAgent();
      clan->AddGroupAgent(group);
    }
    for (int32_t i = 0; i < n; ++i) {
      CAgentNode* node = Mailbox(in.I32());
      // Ids without a live object are skipped.
      if (group && node) group->AddUnitAgent(new CUnitAgent(node));
    }
    if (group) {
      group->targetX = int16_t(x);
      group->targetY = int16_t(y);
      group->SetState(stance);
      group->Formation().Place(x, y);
    }
    if (!Task(clan, group)) return false;
    if (group) group->joinRefused = 0;
    return true;
  }

  bool Clan(CClanAgent* clan) {
    uint32_t groups = in.U8();
    if (groups == kCountEscape) groups = in.U32();
    const int32_t x = in.I32(), y = in.I32();
    if (!in.Ok()) return Fail("clan record cut short");
    // Every group takes at least five values.
    if (groups > in.Remaining() / 20) return Fail("clan record group count");
    // Set only after the header and the group count have passed, so a record refused by those
    // checks leaves the clan's target alone.
    if (clan) clan->SetTarget(x, y);
    for (uint32_t g = 0; g < groups; ++g)
      if (!Group(clan)) return false;
    return true;
  }
};
}  // namespace

// A clan without a world gets its target set, but no groups and no orders.
bool AgentState_ReadClan(CClanAgent& clan, platform::ByteReader& in, std::string* error) {
  Reader r{in, error, clan.GetWorld()};
  return r.Clan(&clan);
}

bool AgentState_SkipClan(platform::ByteReader& in, std::string* error) {
  Reader r{in, error, nullptr};
  return r.Clan(nullptr);
}
