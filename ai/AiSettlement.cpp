/*
 * Keeps a settlement's lists of buildings and units, derives its area and centre from them, and
 * answers look-ups over both. Adding a building or unit, or removing a building, rebuilds the grid
 * cells, which resamples the targets around the centre, and then works out the centre again.
 * Taking units out refreshes the unit statistics instead. The parameter block is shared state: the
 * constructor fills it before the planners are made, and the area samplers copy their summaries
 * into it. Goals reach the planners through thin forwarding calls that do nothing when the
 * component is absent.
 */
#include "ai/AiSettlement.h"

#include <algorithm>
#include <cmath>

#include "ai/AiArmy.h"
#include "ai/AiAssigner.h"
#include "ai/AiBreeding.h"
#include "ai/AiConstruct.h"
#include "ai/AiGather.h"
#include "ai/AiLivestock.h"
#include "ai/AiMarketTrader.h"
#include "ai/AiParams.h"
#include "ai/AiRecord.h"
#include "ai/AiShrine.h"
#include "ai/AiWorkshop.h"
#include "ai/PlayerCtrl.h"
#include "ai/WorldAccess.h"
#include "behaviour/Agent.h"
#include "behaviour/AgentNode.h"
#include "world/Clan.h"
#include "world/GameObject.h"
#include "world/OccupancyGrid.h"

namespace {
// Indexed by AI type, so type 5 starts with 3 wanted buildings and type 9 with 10. The size has to
// stay equal to kAiTypes, because the constructor reads one entry per type.
constexpr std::array<int32_t, 13> kWantedDefaults = {6, 4, 4, 4, 4, 3, 4, 1, 5, 10, 6, 4, 1};
}  // namespace

CAiSettlement::CAiSettlement(CWorldAccess* world, CClan* clan, int32_t player, int32_t homeX, int32_t homeY)
    : params_(std::make_unique<CAiParams>()),
      world_(world),
      clan_(clan),
      player_(player),
      homeX_(homeX),
      homeY_(homeY) {
  // Shrinks as grid cells grow, so the area covers similar ground at different cell sizes: a shift
  // of 5 gives cells 32 wide and a radius of 2 cells. Without a world the shift counts as 0 and
  // the radius is 7.
  cellRadius_ = 7 - (world ? world->GetGridShift() : 0);
  CAiParams& p = *params_;
  p.settlement = this;
  for (int j = 0; j < kSlots; ++j) p.stockTarget[size_t(j)] = j < kRawSlots ? 50 : 100;
  for (int t = 0; t < kAiTypes; ++t) {
    p.wantedBuildings[size_t(t)] = kWantedDefaults[size_t(t)];
    p.buildingTarget[size_t(t)] = 4;
  }
  p.creatureTarget = 180;
  p.creatureCap = 140;
  p.livestockTarget = 60;
  p.livestockCap = 80;
  p.specialSwitch = 0;
  p.specialEnabled = 0;
  // The planners read the settlement as they are made (its ratios, world and
  // player): they come after every member and setting has its value.
  balance_ = std::make_unique<CAiGoodsBalance>(this);
  // The assigner gets the address of the live unit list, not a copy, so units_ must stay the same
  // object for as long as the assigner exists.
  assigner_ = std::make_unique<CAiAssigner>(&units_, this);
  construction_ = std::make_unique<CAiConstructionPlanner>(this);
  workshop_ = std::make_unique<CAiWorkshopPlanner>(this);
  gather_ = std::make_unique<CAiGatherPlanner>(this);
  army_ = std::make_unique<CAiArmyWatch>(this);
  market_ = std::make_unique<CAiMarketTrader>(this);
  breeding_ = std::make_unique<CAiBreedingPlanner>(this);
  special_ = std::make_unique<CAiSpecialPlanner>(this);
  livestock_ = std::make_unique<CAiLivestockPlanner>(this);
}

// Goals go first, while the planners they withdraw from still stand; then
// the building records (unlinked first, so they do not call back), then
// the components.
CAiSettlement::~CAiSettlement() {
  cells_.clear();
  assigner_->DeleteGoals();
  while (!buildings_.empty()) {
    CAiBuilding* record = buildings_.front();
    buildings_.pop_front();
    record->SetSettlement(nullptr);
    delete record;
  }
  balance_.reset();
  workshop_.reset();
  gather_.reset();
  breeding_.reset();
  market_.reset();
  army_.reset();
  special_.reset();
  livestock_.reset();
  construction_.reset();
  assigner_.reset();
  // Goes after the planners, so the settings remain readable while those are torn down.
  params_.reset();
  // Units are not owned: they are cut loose here, not deleted, so that none keeps a pointer to a
  // dead settlement.
  for (CAiUnit* unit : units_) unit->SetSettlement(nullptr);
  units_.clear();
}

// ---- records

void CAiSettlement::AddBuilding(CAiBuilding* record) {
  record->goal = nullptr;
  record->SetSettlement(this);
  buildings_.push_back(record);
  RecomputeCells();
  RecomputeCentre();
}

// Takes the record off the list without deleting it or clearing its settlement pointer; both are
// left to the caller. A record that is not listed still frees the layout and triggers the
// recomputation.
void CAiSettlement::RemoveBuilding(CAiBuilding* record) {
  layoutFree = 1;
  auto it = std::find(buildings_.begin(), buildings_.end(), record);
  if (it != buildings_.end()) buildings_.erase(it);
  RecomputeCells();
  RecomputeCentre();
}

// The unit arrives with no goal and role 0, whatever it did before. Its position matters to the
// area only while there are no buildings and no home point.
void CAiSettlement::AddUnit(CAiUnit* unit) {
  unit->SetSettlement(this);
  unit->SetGoal(nullptr);
  unit->SetRole(0);
  units_.push_back(unit);
  RecomputeCells();
  RecomputeCentre();
}

void CAiSettlement::RemoveUnit(CAiUnit* unit) {
  unit->SetSettlement(nullptr);
  units_.remove(unit);
  UpdateUnitStats();
}

void CAiSettlement::RemoveAgentUnits(CAgentNode* mailbox) {
  if (!mailbox) return;
  // The mailbox and those of every agent under its agent.
  std::vector<const CAgentNode*> held{mailbox};
  // An explicit stack walks the agent tree, so nested groups of any depth are covered without
  // recursion. Only mailbox pointers are gathered, to be compared with those of the units below.
  std::vector<const CAgent*> open;
  if (mailbox->Agent()) open.push_back(mailbox->Agent());
  while (!open.empty()) {
    const CAgent* agent = open.back();
    open.pop_back();
    for (const CAgent* member : agent->Members()) {
      held.push_back(member->Mailbox());
      open.push_back(member);
    }
  }
  for (auto it = units_.begin(); it != units_.end();) {
    CAiUnit* unit = *it;
    if (std::find(held.begin(), held.end(), unit->Mailbox()) == held.end()) {
      ++it;
      continue;
    }
    // Erasing yields the next valid iterator; the unit is unlinked only once it is off the list.
    it = units_.erase(it);
    unit->SetSettlement(nullptr);
  }
  UpdateUnitStats();
}

// ---- area and centre

void CAiSettlement::RecomputeCells() {
  cells_.clear();
  const int32_t s = world_ ? world_->GetGridShift() : 0;
  const int32_t w = world_ ? world_->GetMapWidth() >> s : 0;
  const int32_t h = world_ ? world_->GetMapHeight() >> s : 0;
  const int32_t r = cellRadius_;
  std::vector<Cell> seeds;
  // Buildings decide the area when there are any; otherwise the home point does, and the units
  // only if no home is set. With no world the width and height are 0, so no cell passes the bounds
  // test.
  if (!buildings_.empty()) {
    for (const CAiBuilding* b : buildings_) seeds.push_back({b->GetX(), b->GetY()});
  } else if (homeX_ < 0 || homeY_ < 0) {
    for (const CAiUnit* u : units_) seeds.push_back({u->GetX(), u->GetY()});
  } else {
    seeds.push_back({homeX_, homeY_});
  }
  for (const Cell& seed : seeds) {
    const int32_t sx = seed.x >> s, sy = seed.y >> s;
    // Adds a square of cells around each seed, skipping those already held. With shift 5 and
    // radius 2, a seed at (100, 70) lies in cell (3, 2) and gives columns 1 to 5 and rows 1 to 4,
    // which is 20 cells on a large enough map.
    for (int32_t cy = sy - r; cy <= sy + r; ++cy) {
      for (int32_t cx = sx - r; cx <= sx + r; ++cx) {
        // Row 0 is never part of an area.
        if (cx < 0 || cx >= w || cy <= 0 || cy >= h) continue;
        const bool known =
            std::any_of(cells_.begin(), cells_.end(), [&](const Cell& c) { return c.x == cx && c.y == cy; });
        if (!known) cells_.push_back({cx, cy});
      }
    }
  }
  SampleAreaTotal();
}

namespace {
struct Point {
  int32_t x, y;
};

// The point nearest the mean of the points (unsigned mean; the first wins
// on equal distance).
Point NearestToMean(const std::vector<Point>& points) {
  // The list must not be empty: the division and front() both rely on at least one point.
  uint32_t sx = 0, sy = 0;
  for (const Point& p : points) {
    sx += uint32_t(p.x);
    sy += uint32_t(p.y);
  }
  const int32_t mx = int32_t(sx / uint32_t(points.size()));
  const int32_t my = int32_t(sy / uint32_t(points.size()));
  int32_t best = 100000000;
  Point centre = points.front();
  for (const Point& p : points) {
    const double dx = double(p.x - mx), dy = double(p.y - my);
    // Distances are cut to whole numbers before comparing, so 10.2 and 10.8 tie and the earlier
    // point stays. The result is one of the given points, never the bare mean.
    const int32_t d = int32_t(std::sqrt(dx * dx + dy * dy));
    if (d < best) {
      best = d;
      centre = p;
    }
  }
  return centre;
}
}  // namespace

void CAiSettlement::RecomputeCentre() {
  std::vector<Point> points;
  if (!buildings_.empty()) {
    for (const CAiBuilding* b : buildings_) points.push_back({b->GetX(), b->GetY()});
    const Point c = NearestToMean(points);
    centreX_ = c.x;
    centreY_ = c.y;
    radius_ = 20;
    for (const Point& p : points) {
      const double dx = double(p.x - c.x), dy = double(p.y - c.y);
      const double reach = std::sqrt(dx * dx + dy * dy) + 20.0;
      // The radius reaches 20 past the furthest building: one 30 away from the centre gives 50.
      if (reach > double(radius_)) radius_ = int32_t(reach);
    }
    // Home follows the centre while buildings stand, so when the last one goes the settlement
    // stays where it was.
    homeX_ = centreX_;
    homeY_ = centreY_;
    return;
  }
  radius_ = 20;
  if (homeX_ != -1 && homeY_ != -1) {
    centreX_ = homeX_;
    centreY_ = homeY_;
    return;
  }
  if (units_.empty()) {
    centreX_ = homeX_ = 40;
    centreY_ = homeY_ = 40;
    return;
  }
  for (const CAiUnit* u : units_) points.push_back({u->GetX(), u->GetY()});
  const Point c = NearestToMean(points);
  centreX_ = c.x;
  centreY_ = c.y;
  // A lone unit moves the centre but leaves home unset, so the next recomputation follows it
  // again. With two or more units home is fixed, and later calls stop at the home test above.
  if (units_.size() > 1) {
    homeX_ = centreX_;
    homeY_ = centreY_;
  }
}

// Counts around the centre as it stands at the call, passing the centre's zone along. Mode 0
// serves the totals and mode 1 the ready figures.
int32_t CAiSettlement::SampleCategory(int32_t category, int32_t mode) const {
  if (!world_) return 0;
  const int32_t zone = world_->GetZoneOfPoint(centreX_, centreY_);
  return world_->CountTargetsInSquare(category, centreX_, centreY_, 32 * cellRadius_, zone, mode);
}

void CAiSettlement::SampleAreaTotal() {
  std::array<int32_t, 8> t{};
  for (int32_t i = 0; i < 8; ++i) t[size_t(i)] = SampleCategory(i, 0);
  areaTotal_ = t;
  areaTotal_[5] = 20 * t[5];
  areaTotal_[7] = 10 * t[7];
  // Folds eight categories into five figures, with 2, 3, 4 and 7 sharing the third. Counts of 3,
  // 0, 2 and 4 in those give 40 + 3 + 0 + 2 = 45.
  areaTotalSummary_ = {t[0], t[1], 10 * t[7] + t[2] + t[3] + t[4], 20 * t[5], t[6]};
  params_->areaTotalSummary = areaTotalSummary_;
}

void CAiSettlement::SampleAreaReady() {
  std::array<int32_t, 8> r{};
  for (int32_t i = 0; i < 8; ++i) r[size_t(i)] = i == 5 ? 0 : SampleCategory(i, 1);
  areaReady_ = r;
  // Category 5 is not sampled here but taken from the last total, so SampleAreaTotal must have run
  // before for this figure to be current.
  areaReady_[5] = areaTotal_[5];
  areaReadySummary_ = {r[0], r[1], r[7] + r[4] + r[3] + r[2], areaTotalSummary_[3], r[6]};
  params_->areaReadySummary = areaReadySummary_;
}

void CAiSettlement::SumPresence() {
  ownPresence_ = 0;
  foreignPresence_ = 0;
  const COccupancyGrid* grid = world_ ? world_->GetCoarseGrid() : nullptr;
  if (!grid) return;
  for (const Cell& c : cells_) {
    for (int32_t j = 0; j < 32; ++j) {
      // Cell coordinates go to the grid unscaled, so both must use the same cell size. All players
      // other than the settlement's own are lumped together as foreign.
      const int32_t n = grid->GetUnitCount(c.x, c.y, j) + grid->GetBuildingCount(c.x, c.y, j);
      (j == player_ ? ownPresence_ : foreignPresence_) += n;
    }
  }
}

// Reach goes one cell radius beyond the area itself. With radius 2 and a single building in column
// 10, the area spans columns 8 to 12 and reach spans 6 to 14. The point must also share the
// centre's zone, and with no cells nothing is in reach.
bool CAiSettlement::IsInReach(int32_t x, int32_t y) const {
  if (!world_) return false;
  if (world_->GetZoneOfPoint(x, y) != world_->GetZoneOfPoint(centreX_, centreY_)) return false;
  const int32_t s = world_->GetGridShift();
  const int32_t px = x >> s, py = y >> s;
  return std::any_of(cells_.begin(), cells_.end(), [&](const Cell& c) {
    return std::abs(c.x - px) <= cellRadius_ && std::abs(c.y - py) <= cellRadius_;
  });
}

bool CAiSettlement::IsNearCentre(int32_t x, int32_t y) const {
  const double dx = double(x - centreX_), dy = double(y - centreY_);
  return int32_t(std::sqrt(dx * dx + dy * dy)) < 64 && IsInReach(x, y);
}

int32_t CAiSettlement::GetZoneLink(int32_t x, int32_t y) const {
  if (!world_) return -1;
  return world_->GetZoneLink(world_->GetZoneOfPoint(x, y), world_->GetZoneOfPoint(centreX_, centreY_));
}

CClan* CAiSettlement::GetClan() const { return world_ ? world_->GetClan(player_) : nullptr; }

// ---- look-ups

CAiBuilding* CAiSettlement::FindFreeBuildingOfKind(int32_t aiType) const {
  for (CAiBuilding* b : buildings_)
    if (b->aiType == aiType && !b->goal) return b;
  return nullptr;
}

CAiBuilding* CAiSettlement::FindUnfinishedBuilding() const {
  for (CAiBuilding* b : buildings_)
    if (b->IsUnfinished() && !b->goal && b->aiType >= 0 && b->aiType <= 12) return b;
  return nullptr;
}

CAiBuilding* CAiSettlement::FindReadyStorehouse() const {
  for (CAiBuilding* b : buildings_)
    if (b->aiType == 5 && b->IsFinished()) return b;
  return nullptr;
}

CAiBuilding* CAiSettlement::FindHomeBuilding() const {
  const CClan* clan = GetClan();
  const CGameObject* home = clan ? clan->home : nullptr;
  if (!home) return nullptr;
  for (CAiBuilding* b : buildings_)
    if (b->GetObject() == home) return b;
  return nullptr;
}

// Gives up a unit only if at least two livestock exist, they outnumber the buildings of type 8,
// and a finished storehouse stands. With 3 livestock and 3 such buildings nothing is spare; with 2
// buildings the first one without a goal is returned.
CAiUnit* CAiSettlement::FindSpareLivestock() const {
  if (livestockCount_ <= 1 || params_->buildingCount[8] >= livestockCount_ || !FindReadyStorehouse()) return nullptr;
  for (CAiUnit* u : units_)
    if (u->categoryBit == 1 && !u->Goal()) return u;
  return nullptr;
}

CAiUnit* CAiSettlement::FindUnitOfMailbox() const {
  const CArmyGoal* army = army_ ? army_->Goal() : nullptr;
  CAgentNode* aim = army ? army->Target() : nullptr;
  if (!aim) return nullptr;
  // A group stands where its first member does.
  if (!aim->Owner()) {
    const CAgent* group = aim->Agent();
    // Only one level is followed: if the first member is itself a group without an owner, the
    // result is none.
    aim = group && !group->Members().empty() ? group->Members().front()->Mailbox() : nullptr;
  }
  CAiUnit* unit = aim && aim->Owner() ? AiUnitOf(aim) : nullptr;
  return unit && dynamic_cast<CComputerPlayer*>(unit->Controller()) ? unit : nullptr;
}

// The remembered pointer is checked only after a loss was flagged, and the first call uses the
// flag up. The check compares pointers without touching the unit, so it works even if the unit no
// longer exists.
CAiUnit* CAiSettlement::CheckLivestock(CAiUnit* remembered) {
  if (!unitLost) return remembered;
  unitLost = 0;
  if (std::find(units_.begin(), units_.end(), remembered) != units_.end()) return remembered;
  return FindSpareLivestock();
}

// The first demand adds up all reports for a slot but keeps the first reporter's building and
// priority. The second keeps the first positive report from a record not of type 5, unsummed. If a
// storehouse reports 10 and two others 4 and 6, the first holds 20 for the storehouse and the
// second 4 for the next reporter.
void CAiSettlement::RecordRawDemand(CAiBuilding* record, int32_t i, int32_t amount) {
  if (i < 0 || i >= kRawSlots) return;
  const size_t k = size_t(i);
  if (demand1_.amount[k] > 0) {
    demand1_.amount[k] += amount;
  } else {
    demand1_.amount[k] = amount;
    demand1_.building[k] = record;
    demand1_.value[k] = record->GetSlotPriority(i);
  }
  if (demand2_.amount[k] > 0 || record->aiType == 5) return;
  demand2_.amount[k] = amount;
  demand2_.building[k] = record;
  demand2_.value[k] = record->slots[k].weight;
}

void CAiSettlement::SetGathererCount(int32_t slot, int32_t count) {
  if (slot >= 0 && slot < kRawSlots) gatherers_[size_t(slot)] = count;
}

// ---- goals and components

void CAiSettlement::RegisterGoal(CAiGoal* goal) {
  // The null tests in these forwarders matter during teardown: reset() clears the pointer before
  // destroying the component, so a call coming back from its destructor is ignored.
  if (assigner_) assigner_->InsertGoal(goal);
}
void CAiSettlement::UnregisterGoal(CAiGoal* goal) {
  if (assigner_) assigner_->RemoveGoal(goal);
}
void CAiSettlement::ProposeConstruction(CConstructGoal* goal) {
  if (construction_) construction_->Propose(goal);
}
void CAiSettlement::WithdrawConstruction(CConstructGoal* goal) {
  if (construction_) construction_->Withdraw(goal);
}
void CAiSettlement::AttachArmyAgent(CClanAgent* agent) {
  if (army_) army_->AttachAgent(agent);
}
CClanAgent* CAiSettlement::GetArmyAgent() const { return army_ ? army_->GetAgent() : nullptr; }
CAiGoal* CAiSettlement::GetArmyWatchGoal() const { return army_ ? army_->Goal() : nullptr; }
void CAiSettlement::ForgetThreat(CAgentNode* mailbox) {
  if (army_) army_->Forget(mailbox);
}
void CAiSettlement::WatchGroup(CAgentNode* group, float weight) {
  if (army_) army_->AddAttacker(group, weight);
}

bool CAiSettlement::IsBuildingAllowed() const { return params_->buildingAllowed != 0; }
int32_t CAiSettlement::GetSpecialSwitch() const { return params_->specialSwitch; }
bool CAiSettlement::IsSpecialEnabled() const { return params_->specialEnabled != 0; }
int32_t CAiSettlement::GetWantedBuildings(int32_t t) const {
  return t >= 0 && t < kAiTypes ? params_->wantedBuildings[size_t(t)] : 0;
}
int32_t CAiSettlement::GetBuildingCount(int32_t t) const {
  return t >= 0 && t < kAiTypes ? params_->buildingCount[size_t(t)] : 0;
}
int32_t CAiSettlement::CountRawBuildings() const {
  const auto& c = params_->buildingCount;
  return c[1] + c[2] + c[3] + c[4];
}

int32_t CAiSettlement::GetSiteX() const {
  const int32_t n = int32_t(buildings_.size()), k = siteIndex_;
  if (n - k <= 0) return centreX_;
  auto it = buildings_.begin();
  // Picks the last building whose index is siteIndex_ plus a multiple of 8: with 20 buildings and
  // index 3 that is 19. GetSiteY must use the same formula, or the two would describe different
  // buildings.
  std::advance(it, k + 8 * ((n - k - 1) / 8));
  return (*it)->GetX();
}

int32_t CAiSettlement::GetSiteY() const {
  const int32_t n = int32_t(buildings_.size()), k = siteIndex_;
  if (n - k <= 0) return centreY_;
  auto it = buildings_.begin();
  std::advance(it, k + 8 * ((n - k - 1) / 8));
  return (*it)->GetY();
}

float CAiSettlement::GetWealth() const {
  int32_t x = 0;
  for (const CAiBuilding* b : buildings_) {
    for (int32_t j = 0; j < kSlots; ++j) {
      const int32_t stock = world_ ? world_->GetResourceStock(b->GetObject(), j) : -1;
      // Raw goods count 10 apiece and other goods 100. With 5 in slot 0, 2 in slot 7, 4 creatures,
      // 3 buildings and an s2Count_ of 1, the sum is 50 + 200 + 4 + 3 + 1 - 1 = 257.
      if (stock > 0) x += (j < kRawSlots ? 10 : 100) * stock;
    }
  }
  return float(creatureCount_ + x + int32_t(buildings_.size()) + 1 - s2Count_);
}

bool CAiSettlement::Contains(int32_t x, int32_t y) const {
  const int32_t s = world_ ? world_->GetGridShift() : 0;
  const int32_t cx = x >> s, cy = y >> s;
  return std::any_of(cells_.begin(), cells_.end(), [&](const Cell& c) { return c.x == cx && c.y == cy; });
}

// Hands the records to the caller, who now owns the buildings. Each is detached from its goal
// while it still knows its settlement. Centre and home keep their values; only the cells are
// cleared.
void CAiSettlement::TakeAll(std::vector<CAiBuilding*>* buildings, std::vector<CAiUnit*>* units) {
  while (!buildings_.empty()) {
    CAiBuilding* record = buildings_.front();
    buildings_.pop_front();
    if (record->goal) record->goal->DetachBuilding(record);
    record->SetSettlement(nullptr);
    buildings->push_back(record);
  }
  while (!units_.empty()) {
    CAiUnit* unit = units_.front();
    units_.pop_front();
    if (CAiGoal* goal = unit->Goal()) goal->ReleaseUnit(unit);
    unit->SetSettlement(nullptr);
    units->push_back(unit);
  }
  cells_.clear();
}

// A standing building of the type is enough whatever its race; the race argument narrows only the
// search for one that could be built.
bool CAiSettlement::CanHaveBuilding(int32_t aiType, int32_t race) const {
  for (const CAiBuilding* b : Buildings())
    if (b->aiType == aiType) return true;
  if (!world_) return false;
  if (race >= 0) return world_->FindBuildingByTags(race, aiType) >= 0;
  for (int32_t r = 0; r < kRaces; ++r)
    if (world_->FindBuildingByTags(r, aiType) >= 0) return true;
  return false;
}
