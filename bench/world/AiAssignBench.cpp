// The work assigner's turn for one settlement of 200 units and 40 goals,
// against a plain pass that measures every unit's distance to every goal
// once (the baseline of the ratio).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "ai/AiAssigner.h"
#include "ai/AiGoal.h"
#include "ai/AiRecord.h"
#include "ai/AiSettlement.h"
#include "behaviour/AgentNode.h"
#include "world/GameObject.h"

namespace {

constexpr int kUnits = 200, kGoals = 40;

// A goal at a point that keeps its units working (role 0: no world is
// bound, so any other role would read as idle and be freed).
class BenchGoal : public CAiGoal {
 public:
  BenchGoal(CAiSettlement* s, uint32_t mask, int32_t x, int32_t y) : CAiGoal(s, kGather), x_(x), y_(y) {
    StoreMask(mask);
  }
  int32_t GetX() const override { return x_; }
  int32_t GetY() const override { return y_; }
  void Update() override { Dispatch(0, 1, nullptr); }

 private:
  int32_t x_, y_;
};

struct Camp {
  std::vector<std::unique_ptr<CGameObject>> objects;
  std::unique_ptr<CAiSettlement> settlement;
  std::vector<CAiUnit*> units;
  std::vector<std::pair<int, int>> goalPoints;

  Camp() {
    std::mt19937 rng(11);
    settlement = std::make_unique<CAiSettlement>(nullptr, nullptr, 1, -1, -1);
    for (int i = 0; i < kUnits; ++i) {
      auto o = std::make_unique<CGameObject>();
      o->x = int16_t(rng() % 256);
      o->y = int16_t(rng() % 256);
      o->mailbox = std::make_unique<CAgentNode>(o.get());
      auto* u = new CAiUnit(o->mailbox.get());
      u->categoryBit = 1u << (1 + rng() % 4);
      settlement->AddUnit(u);
      units.push_back(u);
      objects.push_back(std::move(o));
    }
    for (int g = 0; g < kGoals; ++g) {
      const int x = int(rng() % 256), y = int(rng() % 256);
      goalPoints.emplace_back(x, y);
      auto* goal = new BenchGoal(settlement.get(), 0x1E, x, y);
      goal->SetPriority(1.0f + float(g % 7));
      goal->SetWanted(1 + g % 6);
      settlement->RegisterGoal(goal);
    }
  }
  // Every unit free again and long settled, so each turn matches anew.
  void Free() {
    for (CAiUnit* u : units) {
      if (CAiGoal* g = u->Goal()) g->ReleaseUnit(u);
      u->timeChanged = -100;
      u->SetWeights(0.0f, 1.0f);
    }
  }
};

Camp& TheCamp() {
  static Camp camp;
  return camp;
}

void BM_DistancesOf200UnitsTo40Goals(benchmark::State& state) {
  Camp& c = TheCamp();
  for (auto _ : state) {
    uint64_t sum = 0;
    for (const auto& [x, y] : c.goalPoints)
      for (const CAiUnit* u : c.units) sum += uint32_t(std::abs(u->GetX() - x) + std::abs(u->GetY() - y));
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_DistancesOf200UnitsTo40Goals);

void BM_AssignOf200UnitsTo40Goals(benchmark::State& state) {
  Camp& c = TheCamp();
  for (auto _ : state) {
    state.PauseTiming();
    c.Free();
    state.ResumeTiming();
    c.settlement->Assigner().Assign();
  }
}
BENCHMARK(BM_AssignOf200UnitsTo40Goals);

}  // namespace
