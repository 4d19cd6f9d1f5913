/*
 * Looks after groups without running tasks: each update merges groups that were refused a join,
 * and moves and sightings are passed on as messages. Messages go to the common order agent first,
 * and only those it leaves over are looked at here. A move without a named mailbox is turned into
 * one shared destination and posted to the groups.
 */
#include "behaviour/Kind37Agent.h"

#include <algorithm>

#include "behaviour/AgentMessages.h"
#include "behaviour/AgentNode.h"
#include "behaviour/ClanAgent.h"
#include "behaviour/ClanAgentSeams.h"
#include "behaviour/OrderMsg.h"

CKind37Agent::CKind37Agent() : COrderAgent(kOrderHold) { SetPriority(1.0f); }

void CKind37Agent::Update() {
  // Groups refused a join, in member order; an earlier one takes every later
  // one it can.
  std::vector<CAgent*> refused;
  for (CAgent* g : Members())
    if (clanseam::TakeJoinRefused(g)) refused.push_back(g);
  // With A, B and C refused, A tries B and then C. A group that was taken leaves the list, so j
  // already points at the next one and must not advance.
  for (size_t i = 0; i < refused.size(); ++i) {
    for (size_t j = i + 1; j < refused.size();) {
      if (refused[i]->CanTakeGroup(refused[j])) {
        CAgent* taken = refused[j];
        refused.erase(refused.begin() + static_cast<std::ptrdiff_t>(j));
        refused[i]->AddGroupAgent(taken);
      } else {
        ++j;
      }
    }
  }
}

uint8_t CKind37Agent::HandleMessage(CAgentMsg& message) {
  if (COrderAgent::HandleMessage(message)) return 1;
  if (message.type == kMsgType40) {
    auto* seen = dynamic_cast<CMsgType40*>(&message);
    CClanAgent* clan = Clan();
    // A sighting that comes up while the clan is busy with a type 27 message is not passed on as
    // an attack.
    const bool routing27 = clan && clan->Handling() && clan->Handling()->type == kMsgType27;
    if (seen && seen->Node() && !routing27 && Parent() && Parent()->Mailbox())
      Parent()->Mailbox()->PostMessage(std::make_unique<CAttackMsg>(seen->Node(), nullptr, 1, 0.0f, Mailbox()));
  }
  return 1;
}

void CKind37Agent::OnMove(CMoveMsg& message) {
  if (message.hasAgent) {
    if (CAgentNode* named = message.AgentNode()) named->Deliver(message);
    return;
  }
  // Without members there is no average, and the division below would be by zero.
  if (Members().empty()) return;
  int32_t sumX = 0, sumY = 0;
  for (CAgent* g : Members()) {
    int16_t x = 0, y = 0;
    clanseam::GroupOrigin(g, x, y);
    sumX += x;
    sumY += y;
  }
  const auto count = static_cast<uint32_t>(MemberCount());
  // Origins 10 and 20 average 15, so an offset of 5 sends both groups to 20. An offset of -5 is
  // added as 65531, and the cast back to 16 bits turns 65546 into 10.
  const uint32_t px = static_cast<uint32_t>(sumX) / count + static_cast<uint16_t>(message.x);
  const uint32_t py = static_cast<uint32_t>(sumY) / count + static_cast<uint16_t>(message.y);
  const CMoveMsg move(0, static_cast<int16_t>(px), static_cast<int16_t>(py), 0, nullptr, Mailbox());
  const std::vector<CAgent*> groups(Members().begin(), Members().end());
  for (CAgent* g : groups) {
    std::unique_ptr<CAgentMsg> copy = move.Clone();
    if (copy && g->Mailbox()) g->Mailbox()->PostMessage(std::move(copy));
  }
}

void CKind37Agent::OnGroupOffered(CMsgType38& message) {
  CAgent* group = message.group;
  if (!group) return;
  CMsgType25 drop(nullptr, Mailbox());
  group->HandleMessage(drop);
  AddGroupAgent(group);
}
