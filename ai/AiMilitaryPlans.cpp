// Expeditions of a computer clan: planning and launching them, help for
// outlying settlements, the balance of forces, and the callbacks of the
// goals that carry them out.
#include <algorithm>
#include <cmath>
#include <limits>

#include "ai/AiExpedition.h"
#include "ai/AiRecord.h"
#include "ai/AiSettlement.h"
#include "ai/AiTables.h"
#include "ai/PlayerCtrl.h"
#include "ai/WorldAccess.h"
#include "behaviour/ClanAgent.h"
#include "world/Clan.h"
#include "world/GameObject.h"

namespace {
int S2(const CAiSettlement* s) { return s->GetS2Count(); }
// The coordinates are widened to 64 bits before the subtraction, so neither the difference nor the
// squares overflow.
int64_t Distance2(int ax, int ay, int bx, int by) {
  const int64_t dx = int64_t(ax) - bx, dy = int64_t(ay) - by;
  return dx * dx + dy * dy;
}
// A float's integer part, kept within the int range.
int32_t Truncate(float v) {
  // NaN is the one value that differs from itself, and it becomes 0. Converting it, or a float
  // beyond the int range, would be undefined, hence this test and the clamp.
  if (!(v == v)) return 0;
  constexpr float kHigh = 2147483520.0f;  // the largest float below 2^31
  return int32_t(std::clamp(v, -kHigh, kHigh));
}
}  // namespace

// ---- orders of the scenario and the target choice

void CComputerPlayer::RallyTo(int x, int y) {
  // Ignored while an expedition is under way.
  if (!expeditionMode) PlanExpedition(true, true, x, y, 1000000);
}

// The target list is rebuilt even when an expedition is running; the running one is left alone.
// Force makes the launch go ahead although the supporters cannot fill the need.
void CComputerPlayer::TargetClan(int clan) {
  ListTargetsOf(clan);
  if (!targets.empty() && !expeditionMode) PlanExpedition(false, true, 0, 0, 100);
}

// Relies on AiTarget_Sort having put the highest score in front, so one look decides. A score of 0
// means no target was worth an attack.
void CComputerPlayer::AttackBestTarget() {
  if (!expeditionMode && !targets.empty() && targets.front().score > 0.0f) PlanExpedition(false, false, 0, 0, 100);
}

// Fills the expedition fields, works out how many units the source lacks, and gathers the
// shortfall from linked settlements, nearest first. It expects the callers to have checked
// expeditionMode. If an unforced plan stays short it returns with expeditionMode still 0, so a
// later call can plan anew.
void CComputerPlayer::PlanExpedition(bool rally, bool force, int x, int y, int priority) {
  if (settlements_.empty()) return;
  CAiSettlement* source = nullptr;
  int need = 0;
  if (rally) {
    source = settlements_.front();
    expeditionModeWord = 3;
    // On a rally both source and target are the rally point, not the centre of the settlement
    // chosen as source.
    sourceX = targetX = x;
    sourceY = targetY = y;
    expeditionSize = 10000;
    targetClan = -1;
    need = 10000;
  } else {
    if (targets.empty()) return;
    const CAiTarget& best = targets.front();
    source = best.source;
    expeditionModeWord = best.mode;
    sourceX = source->CentreX();
    sourceY = source->CentreY();
    targetX = best.target->CentreX();
    targetY = best.target->CentreY();
    targetClan = best.clan;
    // An unforced siege asks for half the source's S2 count and no support, so it leaves through
    // the check below.
    if (best.mode == CAiTarget::kSiege && !force) {
      expeditionSize = S2(source) / 2;
      need = 0;
    } else {
      // Sizes the army at 5/4 of the presence at the target, less 3/4 of the source's S2 count. A
      // presence of 20 gives 25; a source count of 20 covers 15, so need is 10.
      expeditionSize = (best.target->OwnPresence() + best.target->ForeignPresence()) * 5 / 4;
      need = expeditionSize - S2(source) * 3 / 4;
    }
  }
  // The source can manage alone: the mode is set, and no expedition goal is launched from here.
  if (need <= 0 && !rally) {
    expeditionMode = 1;
    return;
  }
  const int planned = need;
  std::list<CAiSettlement*> supporters;
  for (CAiSettlement* s : settlements_) {
    if (s == source || IsLost(s)) continue;
    // A link of -1 rules the settlement out as a supporter, as being lost does.
    if (s->GetZoneLink(rally ? targetX : sourceX, rally ? targetY : sourceY) != -1) supporters.push_back(s);
  }
  std::vector<std::pair<CAiSettlement*, int>> senders;
  // Each round erases one supporter, so the loop ends even on a rally, where need plays no part.
  // Distance is measured from the source settlement, also when rallying elsewhere.
  while ((need > 0 || rally) && !supporters.empty()) {
    auto nearest = supporters.end();
    float best = 1e6f;
    for (auto it = supporters.begin(); it != supporters.end(); ++it) {
      const float dx = float((*it)->CentreX() - source->CentreX()), dy = float((*it)->CentreY() - source->CentreY());
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d < best) best = d, nearest = it;
    }
    if (nearest == supporters.end()) break;  // all too far: none can help
    const int share = S2(*nearest) * 3 / 4;
    // A count of 2 gives a share of 1 and sends nobody; a count of 3 gives 2 and takes part.
    // Either way the settlement is struck off.
    if (share > 1) {
      senders.emplace_back(*nearest, share);
      need -= share;
    }
    supporters.erase(nearest);
  }
  if (!(need <= 0 || rally || force)) return;
  expeditionMode = 1;
  // The source's own share is aimed at the target: kind 1 on a rally, and kind 2 otherwise, which
  // OnExpeditionAssembled does not send on.
  LaunchExpedition(source, AiTable_CategoryMask(4), S2(source) * 3 / 4, priority, targetX, targetY, rally ? 1 : 2);
  int left = planned;
  // Hands out the planned need again, so the last sender gives no more than is missing. With 10
  // needed and shares of 6 and 9, the first sends 6 and the second 4. Support gathers at the
  // source; on a rally each sender goes straight to the point with its full share.
  for (auto [sender, share] : senders) {
    if (rally) {
      LaunchExpedition(sender, AiTable_CategoryMask(4), share, priority, targetX, targetY, 1);
    } else if (left < share) {
      LaunchExpedition(sender, AiTable_CategoryMask(4), left, priority, sourceX, sourceY, 0);
      break;
    } else {
      LaunchExpedition(sender, AiTable_CategoryMask(4), share, priority, sourceX, sourceY, 0);
      left -= share;
    }
  }
}

// The goal is entered twice, with the settlement and in expeditionGoals_. The settlement owns it,
// so the controller's list must drop it before it is deleted.
void CComputerPlayer::LaunchExpedition(CAiSettlement* settlement, uint32_t mask, int units, int priority, int x, int y,
                                       int kind) {
  if (!settlement) return;
  auto* goal = new CZoneExpeditionGoal(this, settlement, mask, units, priority, x, y, kind);
  settlement->RegisterGoal(goal);
  expeditionGoals_.push_back(goal);
}

// Unlists the goal without deleting it.
void CComputerPlayer::ForgetExpedition(CZoneExpeditionGoal* goal) { expeditionGoals_.remove(goal); }

// Evacuates rather than reinforces: the units of the given settlement are sent to the nearest one
// it is linked to. The limit is a squared distance, so a settlement 1000 or more away is not
// considered.
void CComputerPlayer::SendHelp(CAiSettlement* lost) {
  if (!lost || lost->expeditionSent) return;
  CAiSettlement* nearest = nullptr;
  int64_t best = 1000000;
  for (CAiSettlement* s : settlements_) {
    if (s == lost || lost->GetZoneLink(s->CentreX(), s->CentreY()) == -1) continue;
    const int64_t d = Distance2(s->CentreX(), s->CentreY(), lost->CentreX(), lost->CentreY());
    if (d < best) best = d, nearest = s;
  }
  if (!nearest) return;
  LaunchExpedition(lost, 0x3FFFFFE, int(lost->Units().size()), 1000, nearest->CentreX(), nearest->CentreY(), 3);
  // Set after a launch alone, so a call that found no destination can be repeated later.
  lost->expeditionSent = 1;
}

// Does nothing while a transfer of kind 0 or 5 is assembling, sailing or marching, since a new
// plan would ignore the units still on their way.
void CComputerPlayer::BalanceForces() {
  auto moving = [](int kind) { return kind == 0 || kind == 5; };
  for (const CZoneExpeditionGoal* g : expeditionGoals_)
    if (moving(g->ExpeditionKind())) return;
  for (const CEmbarkGoal* g : embarkGoals_)
    if (moving(g->ExpeditionKind())) return;
  for (const CGroupTaskGoal* g : groupTaskGoals_)
    if (moving(g->ExpeditionKind())) return;
  std::vector<CAiSettlement*> active;
  // Filled in step with active, because the moves name settlements by their index in these lists.
  std::vector<CAiBalanceEntry> entries;
  for (CAiSettlement* s : settlements_) {
    if (IsLost(s)) continue;
    active.push_back(s);
    // A home building doubles the weight, and with it the share of units the settlement is meant
    // to hold.
    const float w = s->GetWealth() * (s->FindHomeBuilding() ? 2.0f : 1.0f);
    entries.push_back({S2(s), w, s->ArmyWanted(), s->CentreX(), s->CentreY()});
  }
  for (const CAiBalanceMove& m : AiBalance_Plan(entries))
    LaunchExpedition(active[m.from], AiTable_CategoryMask(4), m.units, 100, entries[m.to].x, entries[m.to].y, 5);
}

// Shares out the units above 4 per settlement in proportion to wealth. With counts 24 and 4 and
// wealth 10 each, spare is 20 and the ratio 1; the first has 20 - 10 = 10 too many, the second
// lacks 10, and one move of 10 results.
std::vector<CAiBalanceMove> AiBalance_Plan(const std::vector<CAiBalanceEntry>& entries) {
  std::vector<CAiBalanceMove> moves;
  float total = 0.0f;
  int spare = 0;
  for (const CAiBalanceEntry& e : entries) {
    total += e.wealth;
    spare += std::max(0, e.s2 - 4);
  }
  // Nothing to share out by: no balancing (rather than a ratio of NaN).
  if (total == 0.0f) return moves;
  const float ratio = float(spare) / total;
  if (!std::isfinite(ratio)) return moves;
  struct Side {
    size_t i;
    int amount;
  };
  std::vector<Side> donors, receivers;
  for (size_t i = 0; i < entries.size(); ++i) {
    // Gaps of 3 or less either way are left alone. A settlement with a surplus that still wants an
    // army neither gives nor receives.
    const int excess = Truncate(float(std::max(0, entries[i].s2 - 4)) - ratio * entries[i].wealth);
    if (excess >= 4 && entries[i].armyWanted <= 0)
      donors.push_back({i, excess});
    else if (excess <= -4)
      receivers.push_back({i, -excess});
  }
  // Serves the largest shortage first from its nearest donor. Each round removes a donor or a
  // receiver, so the loop ends.
  while (!receivers.empty() && !donors.empty()) {
    auto r = receivers.begin();
    for (auto it = receivers.begin(); it != receivers.end(); ++it)
      if (it->amount > r->amount) r = it;
    auto d = donors.end();
    int64_t best = 10000000;
    for (auto it = donors.begin(); it != donors.end(); ++it) {
      const CAiBalanceEntry &a = entries[it->i], &b = entries[r->i];
      const int64_t dist = Distance2(a.x, a.y, b.x, b.y);
      if (dist < best) best = dist, d = it;
    }
    if (d == donors.end()) break;  // every donor too far away
    // A donor stays listed only if it keeps at least 4 after filling the shortage. Against a
    // shortage of 8, a donor with 12 gives 8 and keeps 4; one with 11 gives all 11 and drops out.
    if (d->amount - 4 >= r->amount) {
      moves.push_back({d->i, r->i, r->amount});
      d->amount -= r->amount;
      if (d->amount < 4) donors.erase(d);
      receivers.erase(r);
    } else {
      moves.push_back({d->i, r->i, d->amount});
      r->amount -= d->amount;
      if (r->amount < 4) receivers.erase(r);
      donors.erase(d);
    }
  }
  return moves;
}

// ---- finders

bool CComputerPlayer::TouchesZones(const CAiBuilding* record, int zoneA, int zoneB) const {
  const CGameObject* o = record ? record->GetObject() : nullptr;
  if (!o || !world_ || o->type < 106 || o->type > 314) return false;
  // Rounds down to a multiple of 4, so 103 becomes 100, then probes nine points 8 apart. One point
  // in each zone is enough, which is how a transport on a shore between two zones is recognised.
  const int bx = record->GetX() & ~3, by = record->GetY() & ~3;
  bool a = false, b = false;
  for (int dx : {-8, 0, 8}) {
    for (int dy : {-8, 0, 8}) {
      const int z = world_->GetZoneOfPoint(bx + dx, by + dy);
      a = a || z == zoneA;
      b = b || z == zoneB;
    }
  }
  return a && b;
}

std::list<CAiBuilding*> CComputerPlayer::FindTransports(int x, int y, int zone, int aiType) const {
  std::list<CAiBuilding*> found;
  // Without a world this is -1, but TouchesZones then refuses each record, so the result is empty.
  const int own = world_ ? world_->GetZoneOfPoint(x, y) : -1;
  // Finished as the world tells it now: a transport's step is asked nowhere
  // else, so a kept one would never count as built.
  for (CAiBuilding* t : transports_)
    if (t->aiType == aiType && !t->goal && TouchesZones(t, own, zone) && t->IsFinished()) found.push_back(t);
  return found;
}

// Counterpart of FindTransports for transports still being built; it returns the first match or
// null.
CAiBuilding* CComputerPlayer::FindUnfinishedTransport(int x, int y, int zone, int aiType) const {
  const int own = world_ ? world_->GetZoneOfPoint(x, y) : -1;
  for (CAiBuilding* t : transports_)
    if (t->aiType == aiType && !t->goal && TouchesZones(t, own, zone) && t->IsUnfinished()) return t;
  return nullptr;
}

CAiBuilding* CComputerPlayer::FindStorehouse(int x, int y) const {
  const CAiSettlement* s = FindSettlementAt(x, y);
  return s ? s->FindReadyStorehouse() : nullptr;
}

// Offers the expedition source's storehouse only to a point in the same zone and at most 64 away,
// the limit included. Otherwise, or without a world, the result is null.
CAiBuilding* CComputerPlayer::FindSourceStorehouse(int x, int y) const {
  CAiBuilding* store = FindStorehouse(sourceX, sourceY);
  if (!store || !world_ || world_->GetZoneOfPoint(store->GetX(), store->GetY()) != world_->GetZoneOfPoint(x, y))
    return nullptr;
  const float dx = float(store->GetX() - x), dy = float(store->GetY() - y);
  return std::sqrt(dx * dx + dy * dy) <= 64.0f ? store : nullptr;
}

// Reaches the record through the home object's mailbox. Null when the clan, its home or the
// mailbox is absent, or when the home lies in another zone than the given point.
CAiRecord* CComputerPlayer::FindEnemyCapital(int clan, int x, int y) const {
  const CClan* c = world_ ? world_->GetClan(clan) : nullptr;
  const CGameObject* home = c ? c->home : nullptr;
  if (!home || !home->mailbox) return nullptr;
  if (world_->GetZoneOfPoint(home->x, home->y) != world_->GetZoneOfPoint(x, y)) return nullptr;
  return AiRecordOf(home->mailbox.get());
}
