#pragma once
// The ring of clouds drifting over the view: a slowly wandering drift
// direction (a step on a square ring of vectors) and speed, and the owning
// list of cloud objects. Decoration only: never part of the world state.
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "world/GameObject.h"
#include "world/SortedList.h"
#include "world/SyncRandom.h"

// A list item holding one cloud object.
struct CCloud : CSortedItem {
  CGameObject object;
};

class CCloudRing : public CSortedList {
 public:
  CCloudRing(int startDirection, int cloudCount, int halfSize, int largestSpeed, int directionPeriod, int speedPeriod,
             uint32_t seed = 1);
  ~CCloudRing() override = default;

  // Drawing order: the key of the cloud's sixteenth position.
  int Key(const CSortedItem* item) const override;

  // Per frame: lets the drift direction and speed wander.
  void Step();

  // Decoration picks draw from the ring's own generator, reseeded per map.
  int32_t Draw() { return random_.Draw(); }
  void Reseed(uint32_t seed) {
    random_.Seed(seed);
    reseeded_ = true;
  }
  // False until the world gave the ring its own seed.
  bool Reseeded() const { return reseeded_; }

  // Test hooks and readers.
  void SetOffset(int offset);
  void SetSpeed(int speed) { speed_ = speed; }
  void SetCountdowns(int direction, int speed) {
    directionCountdown_ = direction;
    speedCountdown_ = speed;
  }

  // The parameters the ring was made with.
  const std::array<int, 6>& Params() const { return params_; }
  int CloudCount() const { return cloudCount_; }
  int HalfSize() const { return halfSize_; }
  int RingLength() const { return ringLength_; }
  const std::vector<std::pair<int, int>>& Path() const { return path_; }
  int LargestOffset() const { return largestOffset_; }
  int Offset() const { return offset_; }
  int BaseStep() const { return baseStep_; }
  int CurrentStep() const { return currentStep_; }
  int DirectionIndex() const { return directionIndex_; }
  int LargestSpeed() const { return largestSpeed_; }
  int Speed() const { return speed_; }
  std::pair<int, int> Drift() const { return path_.empty() ? std::pair{0, 0} : path_[currentStep_]; }

  static CGameObject* ObjectOf(Node* n) { return &static_cast<CCloud*>(n->item)->object; }

 private:
  void WorkOutStep();
  // A value in 0 .. span - 1; 0 when the span is empty.
  int Pick(int span);

  std::array<int, 6> params_;
  CSyncRandom random_;
  bool reseeded_ = false;
  int cloudCount_ = 0;
  int halfSize_ = 0;
  int ringLength_ = 0;
  std::vector<std::pair<int, int>> path_;
  int largestOffset_ = 0;
  int offset_ = 0;
  int baseStep_ = 0;
  int currentStep_ = 0;
  int directionIndex_ = 8;
  int largestSpeed_ = 1;
  int speed_ = 1;
  int directionPeriod_ = 0, directionCountdown_ = 0;
  int speedPeriod_ = 0, speedCountdown_ = 0;
};
