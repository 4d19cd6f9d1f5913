// Orders whose acting participant is addressed through its group.
#include "behaviour/AgentNode.h"
#include "behaviour/OrderMsg.h"

// hasActor is set from the argument and not from the watched field, so it still records that an
// actor was named after actor_ is lost. The actor is watched through its group address, the target
// as given.
CAttackMsg::CAttackMsg(CAgentNode* target, CAgentNode* actor, int urgentByte, float priorityValue, CAgentNode* from)
    : COrder(urgentByte, kMsgAttack, from), hasActor(actor ? 1 : 0), priority(priorityValue) {
  Watch(target_, target);
  Watch(actor_, GroupAddressOf(actor));
}

CAttackMsg::~CAttackMsg() {
  Unwatch(target_);
  Unwatch(actor_);
}

// The copy is built by the constructor and so sets up its own watches. From an actor_ already
// lost, that constructor would derive hasActor 0, as for an order that never had an actor; hence
// the flag is overwritten afterwards.
std::unique_ptr<CAgentMsg> CAttackMsg::Clone() const {
  auto copy = std::make_unique<CAttackMsg>(target_, actor_, urgent, priority);
  copy->hasActor = hasActor;  // a copy of a dead order stays dead
  return Stamped(std::move(copy));
}

// Beyond the base comparison only the target counts: actor_ and priority are not looked at here,
// so they alone never make two attack orders differ.
bool CAttackMsg::Equals(const CAgentMsg& other) const {
  if (!CAgentMsg::Equals(other)) return false;
  const auto* o = dynamic_cast<const CAttackMsg*>(&other);
  return o && o->target_ == target_;
}

void CAttackMsg::OnTargetGone(CAgentNode* node) {
  if (!Lose(target_, node)) Lose(actor_, node);
}

CMsgType27::CMsgType27(CAgentNode* a, float weightValue, CAgentNode* c, CAgentNode* d)
    : COrder(1, kMsgType27, nullptr), hasC(c ? 1 : 0), hasD(d ? 1 : 0), weight(weightValue) {
  Watch(c_, GroupAddressOf(c));
  Watch(a_, a);
  Watch(d_, d);
}

CMsgType27::~CMsgType27() {
  Unwatch(c_);
  Unwatch(a_);
  Unwatch(d_);
}

// field1 and field2 are no constructor arguments and are copied by hand; a field added to the
// class needs a line here too.
std::unique_ptr<CAgentMsg> CMsgType27::Clone() const {
  auto copy = std::make_unique<CMsgType27>(a_, weight, c_, d_);
  copy->hasC = hasC;
  copy->hasD = hasD;
  copy->field1 = field1;
  copy->field2 = field2;
  return Stamped(std::move(copy));
}

// All three fields are tried without stopping at a match, since one node may fill more than one of
// them.
void CMsgType27::OnTargetGone(CAgentNode* node) {
  Lose(c_, node);
  Lose(a_, node);
  Lose(d_, node);
}

CGroupTaskMsg::CGroupTaskMsg() : COrder(1, kMsgGroupTask, nullptr), count(0), weight(4.0f) {}

CGroupTaskMsg::CGroupTaskMsg(CAgentNode* target, CAgentNode* actor, int32_t countValue, float weightValue)
    : COrder(1, kMsgGroupTask, nullptr),
      count(countValue),
      hasActor(actor ? 1 : 0),
      hasTarget(target ? 1 : 0),
      weight(weightValue) {
  Watch(target_, target);
  Watch(actor_, GroupAddressOf(actor));
}

// Unlike the target form, this one watches the actor as passed, without GroupAddressOf, and sets
// no target. Clone can therefore hand in the stored actor_ and have the same address watched
// again.
std::unique_ptr<CGroupTaskMsg> CGroupTaskMsg::InitAt(int32_t px, int32_t py, CAgentNode* actor, int32_t countValue,
                                                     float weightValue) {
  std::unique_ptr<CGroupTaskMsg> m(new CGroupTaskMsg());
  m->positionForm_ = true;
  m->x = px;
  m->y = py;
  m->count = countValue;
  m->weight = weightValue;
  m->hasActor = actor ? 1 : 0;
  m->Watch(m->actor_, actor);
  return m;
}

CGroupTaskMsg::~CGroupTaskMsg() {
  Unwatch(target_);
  Unwatch(actor_);
}

std::unique_ptr<CAgentMsg> CGroupTaskMsg::Clone() const {
  // The position form keeps both its count and its weight.
  std::unique_ptr<CGroupTaskMsg> copy = positionForm_ ? InitAt(x, y, actor_, count, weight)
                                                      : std::make_unique<CGroupTaskMsg>(target_, actor_, count, weight);
  copy->hasActor = hasActor;  // a copy of a dead order stays dead
  copy->hasTarget = hasTarget;
  return Stamped(std::move(copy));
}

void CGroupTaskMsg::OnTargetGone(CAgentNode* node) {
  if (!Lose(target_, node)) Lose(actor_, node);
}

CSubdueMsg::CSubdueMsg(CAgentNode* target, CAgentNode* actor)
    : COrder(1, kMsgSubdue, nullptr), hasTarget(target ? 1 : 0), hasActor(actor ? 1 : 0) {
  Watch(actor_, GroupAddressOf(actor));
  Watch(target_, target);
}

CSubdueMsg::~CSubdueMsg() {
  Unwatch(actor_);
  Unwatch(target_);
}

std::unique_ptr<CAgentMsg> CSubdueMsg::Clone() const {
  auto copy = std::make_unique<CSubdueMsg>(target_, actor_);
  copy->hasTarget = hasTarget;  // a copy of a dead order stays dead
  copy->hasActor = hasActor;
  return Stamped(std::move(copy));
}

void CSubdueMsg::OnTargetGone(CAgentNode* node) {
  if (!Lose(target_, node)) Lose(actor_, node);
}
