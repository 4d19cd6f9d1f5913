// The assembling expedition and the transport sites it has built.
#include "ai/AiExpedition.h"

#include <algorithm>

#include "ai/AiRecord.h"
#include "ai/AiSettlement.h"
#include "ai/AiTables.h"
#include "ai/PlayerCtrl.h"
#include "ai/WorldAccess.h"
#include "world/GameMap.h"
#include "world/StateWalk.h"
#include "world/Zones.h"

// Turns a wish for units into whole crews, with the transport count rounded up. 16 units give 16
// and 2 transports; 28 also need 2.
CAiCrews AiExpedition_Crews(int32_t units) {
  int32_t total = units;
  // A single unit left over would need a transport to itself, so it is dropped: 15 becomes 14 with
  // 1 transport, 29 becomes 28 with 2.
  if (units % 14 == 1) total -= 1;
  // The floor applies last, so a request for 1 first drops to 0 and then becomes 2 units in 1
  // transport.
  if (total < 2) total = 2;
  return {total, (total + 13) / 14};
}

namespace {
// The first zone linking the two over water, or -1.
int LinkingZone(CWorldAccess* world, int from, int to) {
  if (!world || !world->World()) return -1;
  std::vector<int32_t> seas;
  Zone_GetZoneLink(world->World()->Zones(), from, to, &seas);
  // A first entry of 0 counts as no link, like an empty list.
  return seas.empty() || seas.front() == 0 ? -1 : seas.front();
}
void Free(CAiUnit* unit) {
  unit->SetGoal(nullptr);
  unit->SetRole(0);
  unit->SetValue(0.0f);
}
}  // namespace

CZoneExpeditionGoal::CZoneExpeditionGoal(CComputerPlayer* controller, CAiSettlement* settlement, uint32_t mask,
                                         int32_t units, int32_t priority, int32_t x, int32_t y, int32_t kind)
    : CAiGoal(settlement, kZoneExpedition),
      controller_(controller),
      targetX_(x),
      targetY_(y),
      priorityValue_(priority),
      categoryMask_(mask),
      kind_(kind),
      unitCount_(units) {
  CWorldAccess* world = settlement ? settlement->World() : nullptr;
  startFrame_ = world ? world->GetFrameCount() : 0;
  if (settlement) {
    sourceX_ = settlement->CentreX();
    sourceY_ = settlement->CentreY();
  }
  targetZone_ = world ? world->GetZoneOfPoint(x, y) : -1;
  SetMask(mask);
  // A link of 1 is the case that needs transports in Update; any other value lets units gather
  // directly.
  link_ = world ? world->GetZoneLink(world->GetZoneOfPoint(sourceX_, sourceY_), targetZone_) : -1;
  SetWanted(link_ == 1 ? units : units + 1);
}

CZoneExpeditionGoal::~CZoneExpeditionGoal() {
  if (controller_) controller_->ForgetExpedition(this);
  for (auto* list : {&bigSites_, &smallSites_}) {
    // The sites outlive this goal, so they must lose their owner or their destructors would call
    // into a deleted object.
    for (CSiteBuildGoal* site : *list) site->SetOwner(nullptr);
    list->clear();
  }
  for (CAiBuilding* t : transports_)
    if (t->goal == this) t->goal = nullptr;
  transports_.clear();
}

void CZoneExpeditionGoal::DetachBuilding(CAiBuilding* record) {
  if (!record) return;
  record->goal = nullptr;
  transports_.remove(record);
}

// Runs from the site's destructor, so it only compares pointers and never looks inside the goal.
void CZoneExpeditionGoal::ForgetSiteGoal(CSiteBuildGoal* goal) {
  const size_t before = bigSites_.size();
  bigSites_.remove(goal);
  if (bigSites_.size() == before) smallSites_.remove(goal);
}

void CZoneExpeditionGoal::DeleteSiteGoal(CSiteBuildGoal* goal) {
  const bool held = std::find(bigSites_.begin(), bigSites_.end(), goal) != bigSites_.end() ||
                    std::find(smallSites_.begin(), smallSites_.end(), goal) != smallSites_.end();
  // No erase is needed here: the site's destructor calls ForgetSiteGoal, which takes it off its
  // list.
  if (held) delete goal;
}

void CZoneExpeditionGoal::TakeTransport(CAiBuilding* record) {
  transports_.push_front(record);
  record->goal = this;
}

// Offers the new site an unfinished transport of the same type and zone, if the controller knows
// one. The list is chosen by the requested type, which is the one FindTransports counts.
CSiteBuildGoal* CZoneExpeditionGoal::MakeSite(int32_t aiType, int32_t zone) {
  CAiBuilding* unfinished =
      controller_ ? controller_->FindUnfinishedTransport(settlement_->CentreX(), settlement_->CentreY(), zone, aiType)
                  : nullptr;
  auto* site = new CSiteBuildGoal(aiType, settlement_, zone, unfinished);
  (aiType == 10 ? bigSites_ : smallSites_).push_back(site);
  site->SetOwner(this);
  settlement_->RegisterGoal(site);
  return site;
}

// Called on each update over water until first_ is set. It either takes enough finished transports
// or starts at most one site per type in a call, so missing ones are added over several updates.
void CZoneExpeditionGoal::FindTransports() {
  if (!controller_) return;
  CWorldAccess* world = settlement_->World();
  const int32_t cx = settlement_->CentreX(), cy = settlement_->CentreY();
  const int zone = LinkingZone(world, world ? world->GetZoneOfPoint(cx, cy) : -1, targetZone_);
  auto small = [&] { return controller_->FindTransports(cx, cy, zone, 9); };
  // These kinds sail with type 9 alone; the others need one of type 10 and fill the rest with type
  // 9.
  if (kind_ == 0 || kind_ == 5) {
    const std::list<CAiBuilding*> found = small();
    if (int32_t(found.size()) >= transportCount_) {
      // Takes each transport found, even beyond the number needed. As each goes to the front,
      // first_ ends up as the last one found.
      for (CAiBuilding* t : found) TakeTransport(t);
      // The demand now follows the whole crews: a wish for 15 units drops to 14.
      wanted_ = crewTotal_;
      first_ = transports_.empty() ? nullptr : transports_.front();
    } else if (int32_t(found.size() + smallSites_.size()) < transportCount_) {
      MakeSite(9, zone);
    }
    return;
  }
  if (!bigTaken_) {
    const std::list<CAiBuilding*> found = controller_->FindTransports(cx, cy, zone, 10);
    if (!found.empty()) {
      TakeTransport(found.front());
      bigTaken_ = 1;
    } else if (bigSites_.empty()) {
      MakeSite(10, zone);
    }
  }
  if (!smallTaken_) {
    // The one of type 10 is enough for a single crew, so no type 9 is waited for.
    if (transportCount_ < 2) {
      smallTaken_ = 1;
    } else {
      const std::list<CAiBuilding*> found = small();
      // One crew travels in the type 10 transport: with 3 transports needed, 2 of type 9 must be
      // found.
      if (int32_t(found.size()) >= transportCount_ - 1) {
        for (CAiBuilding* t : found) TakeTransport(t);
        smallTaken_ = 1;
      } else if (int32_t(found.size() + smallSites_.size()) < transportCount_ - 1) {
        MakeSite(9, zone);
      }
    }
  }
  // The two sorts can become ready on different updates; units are let in only when both are.
  if (bigTaken_ && smallTaken_) {
    wanted_ = crewTotal_;
    first_ = transports_.empty() ? nullptr : transports_.front();
  }
}

void CZoneExpeditionGoal::Update() {
  if (!settlement_) return;
  CWorldAccess* world = settlement_->World();
  const int32_t now = world ? world->GetFrameCount() : 0;
  // The unsigned difference stays right when the frame counter wraps. After more than 5000 frames
  // the units and transports are let go and the expedition is reported with none of them.
  if (uint32_t(now) - uint32_t(startFrame_) > 5000u) {
    for (CAiUnit* unit : working_) Free(unit);
    working_.clear();
    for (CAiBuilding* t : transports_) t->goal = nullptr;
    transports_.clear();
    Report();
    return;
  }
  SetPriority(settlement_->MaxRatio() * float(priorityValue_));
  auto enlist = [this] {
    CAiUnit* unit = arriving_.front();
    arriving_.pop_front();
    working_.push_back(unit);
    unit->SetGoal(this);
    unit->SetRole(0);
  };
  if (link_ != 1) {
    while (!arriving_.empty()) enlist();
  } else {
    // Must come before FindTransports, which compares against transportCount_.
    const CAiCrews crews = AiExpedition_Crews(unitCount_);
    crewTotal_ = crews.total;
    transportCount_ = crews.transports;
    // The division is on whole numbers, so a priority value of 10 gives 3 before the ratio is
    // applied. A site made below gets its priority on the next update.
    const float sitePriority = float(priorityValue_ / 3) * settlement_->MaxRatio();
    for (auto* list : {&bigSites_, &smallSites_})
      for (CSiteBuildGoal* site : *list) site->SetPriority(sitePriority);
    // first_ also serves as the ready mark. Until it is set, units stay in arriving_, working_
    // stays empty and the counter below does not start.
    if (!first_) FindTransports();
    while (first_ && !arriving_.empty()) enlist();
  }
  if (working_.empty()) return;
  // Leaves time for more units after the first has joined: the goal reports on the 111th update
  // that finds someone working.
  if (++counter_ <= 110) return;
  Report();
}

// The goal may be gone when this returns, so Update leaves at once after calling it.
void CZoneExpeditionGoal::Report() {
  if (controller_)
    controller_->OnExpeditionAssembled(this);
  else
    delete this;
}

void CZoneExpeditionGoal::WalkOwnState(IStateVisitor& v) const {
  v.I32("startFrame", startFrame_);
  v.I32("targetX", targetX_);
  v.I32("targetY", targetY_);
  v.I32("priorityValue", priorityValue_);
  v.I32("kind", kind_);
  v.I32("link", link_);
  v.I32("units", unitCount_);
  v.I32("crewTotal", crewTotal_);
  v.I32("counter", counter_);
  // Packs both flags into one value: bit 0 for the type 10 transport, bit 1 for the type 9 ones,
  // so 3 means both are taken.
  v.U8("taken", uint32_t(bigTaken_) | uint32_t(smallTaken_) << 1);
  v.BeginList("transports");
  for (const CAiBuilding* t : transports_) v.I32("", t->ObjectId());
  v.EndList();
  v.I32("first", first_ ? first_->ObjectId() : -1);
}

// ---- transport sites

CSiteBuildGoal::CSiteBuildGoal(int32_t aiType, CAiSettlement* settlement, int32_t zone, CAiBuilding* unfinished)
    : CAiGoal(settlement, kSiteBuild), aiType_(aiType), zone_(zone) {
  SetWanted(12);
  uint32_t mask = 0;
  bool taken = false;
  if (unfinished) {
    race_ = unfinished->race;
    aiType_ = unfinished->aiType;
    mask = AiTable_VariantMask(race_, aiType_);
    // The unfinished transport is adopted only if its variant fits the settlement's categories.
    if (settlement && (mask & settlement->CategoryMask())) {
      building_ = unfinished;
      unfinished->goal = this;
      taken = true;
    }
  }
  // Undoes the race and type copied from a rejected transport, so the goal starts a site of the
  // requested type instead.
  if (!taken) {
    aiType_ = aiType;
    race_ = settlement ? settlement->ChooseRace(aiType) : 0;
    mask = AiTable_VariantMask(race_, aiType_);
  }
  SetMask(mask);
}

CSiteBuildGoal::~CSiteBuildGoal() {
  if (building_ && building_->goal == this) building_->goal = nullptr;
  if (CZoneExpeditionGoal* owner = owner_) {
    // Cleared before the call, so nothing leads back to the owner while this goal is being
    // destroyed.
    owner_ = nullptr;
    owner->ForgetSiteGoal(this);
  }
}

int32_t CSiteBuildGoal::GetX() const { return building_ ? building_->GetX() : 0; }
int32_t CSiteBuildGoal::GetY() const { return building_ ? building_->GetY() : 0; }

// Either way the goal may be deleted on return, so callers must leave straight away.
void CSiteBuildGoal::End() {
  if (owner_)
    owner_->DeleteSiteGoal(this);
  else
    delete this;
}

void CSiteBuildGoal::DetachBuilding(CAiBuilding* record) {
  if (record) record->goal = nullptr;
  if (building_) building_->goal = nullptr;
  // Cleared before End, so the destructor has no building left to release.
  building_ = nullptr;
  End();
}

void CSiteBuildGoal::Update() {
  if (!settlement_) return;
  CWorldAccess* world = settlement_->World();
  if (!building_ && !arriving_.empty()) {
    // Holds back only a new site; one already placed goes on being built.
    if (!settlement_->IsBuildingAllowed()) return;
    // Races 1, 3 and 4 share the buildings under tag 40; the others look under their own race.
    const bool anyRace = race_ == 1 || race_ == 3 || race_ == 4;
    const int type = world ? world->FindBuildingByTags(anyRace ? 40 : race_, aiType_) : -1;
    // A missing world also gives type -1, so the calls below can rely on having one.
    if (type == -1 || zone_ == -1) return End();
    CAgentNode* made = world->CreateBuilding(settlement_->CentreX(), settlement_->CentreY(), zone_, type,
                                             settlement_->Player(), nullptr);
    CAiBuilding* record = made ? AiBuildingOf(made) : nullptr;
    if (!record) return End();
    building_ = record;
    record->SetWeights(Priority() * BaseWeight(), 1.0f);
    record->goal = this;
    record->SetSettlement(settlement_);
  }
  // Checked in the same update as the placement, so a building that is finished at once ends the
  // goal without a dispatch.
  if (building_ && building_->IsFinished()) {
    building_->SetValue(0.0f);
    building_->goal = nullptr;
    building_ = nullptr;
    return End();
  }
  // Also runs with no building yet, while no unit is arriving; the target is then null.
  Dispatch(1, 3, building_ ? building_->GetObject() : nullptr);
}

void CSiteBuildGoal::WalkOwnState(IStateVisitor& v) const {
  v.I32("aiType", aiType_);
  v.I32("race", race_);
  v.I32("building", building_ ? building_->ObjectId() : -1);
  v.I32("zone", zone_);
  v.U8("owned", owner_ ? 1 : 0);
}
