/*
 * Makes the cloud objects, all at the origin until they are scattered, and lets their common drift
 * wander. The constructor fixes a base step on a closed square path of vectors; Step shifts a
 * bounded offset from it, and WorkOutStep turns the two into the index that Drift reads. Offset
 * and speed draw from one generator, so the order of the draws decides the course for a given
 * seed.
 */
#include "data/PathNodePool.h"
#include "world/CloudRing.h"

CCloudRing::CCloudRing(int startDirection, int cloudCount, int halfSize, int largestSpeed, int directionPeriod,
                       int speedPeriod, uint32_t seed)
    : params_{startDirection, cloudCount, halfSize, largestSpeed, directionPeriod, speedPeriod}, random_(seed) {
  halfSize_ = halfSize < 1 ? 1 : halfSize;
  cloudCount_ = cloudCount < 0 ? 0 : cloudCount;
  ringLength_ = 8 * halfSize_;
  largestOffset_ = 2 * halfSize_;
  largestSpeed_ = largestSpeed < 1 ? 1 : largestSpeed;
  directionPeriod_ = directionCountdown_ = directionPeriod;
  speedPeriod_ = speedCountdown_ = speedPeriod;

  int s = startDirection;
  if (s < 0) s = 0;
  if (s > ringLength_) s = ringLength_ - 1;
  // The start direction counts eighths of the ring: with half-size 4, direction 2 gives step 8 of
  // 32, the vector (4, 0).
  baseStep_ = halfSize_ * s;
  if (baseStep_ == ringLength_) baseStep_ = 0;
  baseStep_ %= ringLength_;

  offset_ = Pick(4 * halfSize_ + 1) - largestOffset_;
  WorkOutStep();
  speed_ = Pick(largestSpeed_) + 1;

  // The square ring of half-size n, clockwise from (0, -n).
  const int n = halfSize_;
  // The five runs add n, 2n, 2n, 2n and n vectors, 8n in all, so every step below ringLength_ has
  // an entry.
  for (int x = 0; x < n; ++x) path_.emplace_back(x, -n);
  for (int y = -n; y < n; ++y) path_.emplace_back(n, y);
  for (int x = n; x > -n; --x) path_.emplace_back(x, n);
  for (int y = n; y > -n; --y) path_.emplace_back(-n, y);
  for (int x = -n; x < 0; ++x) path_.emplace_back(x, -n);

  for (int i = 0; i < cloudCount_; ++i) {
    auto* cloud = new CCloud;
    CGameObject& o = cloud->object;
    o.ResetLinks();
    o.x = o.y = 0;
    o.fineX = o.fineY = 0;
    o.frameStamp = 0;
    o.clan = 0;
    o.animFrame = 0;
    o.zone = 0xFFFF;
    Append(cloud);
  }
}

int CCloudRing::Key(const CSortedItem* item) const {
  const CGameObject& o = static_cast<const CCloud*>(item)->object;
  return static_cast<int>(Tri_PairIndex(o.fineX, o.fineY));
}

int CCloudRing::Pick(int span) { return span <= 0 ? 0 : random_.Draw() % span; }

void CCloudRing::SetOffset(int offset) {
  offset_ = offset < -largestOffset_ ? -largestOffset_ : offset > largestOffset_ ? largestOffset_ : offset;
  WorkOutStep();
}

void CCloudRing::WorkOutStep() {
  // The second modulo lifts a negative remainder: base 0 and offset -3 on a ring of 32 give -3,
  // then 29.
  currentStep_ = ((baseStep_ + offset_) % ringLength_ + ringLength_) % ringLength_;
  directionIndex_ = currentStep_ * 8 / ringLength_;
  if (directionIndex_ == 0) directionIndex_ = 8;
}

void CCloudRing::Step() {
  // Acts on the call that finds the countdown at 1 or below: a period of 3 acts on the third call,
  // 0 or 1 on every call.
  if (directionCountdown_-- <= 1) {
    if (offset_ >= largestOffset_)
      offset_ -= Pick(2);
    else if (offset_ <= -largestOffset_)
      offset_ += Pick(2);
    else
      offset_ += Pick(3) - 1;
    WorkOutStep();
    directionCountdown_ = directionPeriod_;
  }
  if (speedCountdown_-- <= 1) {
    if (speed_ >= largestSpeed_)
      speed_ -= Pick(2);
    else if (speed_ <= 1)
      speed_ += Pick(2);
    else
      speed_ += Pick(3) - 1;
    // With a largest speed of 1 the first branch can take the speed down to 0.
    if (speed_ < 1) speed_ = 1;
    speedCountdown_ = speedPeriod_;
  }
}
