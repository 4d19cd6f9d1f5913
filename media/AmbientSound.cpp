/*
 * Plays random terrain sounds around the view, driven by two independent timers. When one is due,
 * the terrain sums around a point are weighted by the row gains, one kind is drawn at random in
 * favour of high counts, and a sound from its row is played there. The first timer uses the view's
 * centre, the second a random point nearby. The length of the sound played then sets that timer's
 * next due time, so Update must be called regularly.
 */
#include "media/AmbientSound.h"

#include <algorithm>

#include "media/SoundManager.h"
#include "platform/Clock.h"

namespace {

// Steps of the second timer's point, one per compass direction.
constexpr int kDirections[8][2] = {{1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}};
constexpr int kStepUnits = 16;
constexpr int kFirstDueSpreadMs = 2500;
constexpr int kOverlapSpreadMs = 1500;

// Due as soon as the clock has reached `due`, across the 32-bit wrap of the tick count.
bool Reached(uint32_t now, uint32_t due) { return int32_t(now - due) >= 0; }

}  // namespace

CAmbientSound::CAmbientSound(CSoundManager* manager) : CSoundSet(manager, kRows) {
  priority_ = kPriority;
  std::fill(std::begin(gains_), std::end(gains_), 1.0f);
  const uint32_t now = platform::TickCount();
  // Separate random delays keep the two timers from starting together.
  due_[0] = now + uint32_t(random_.Below(kFirstDueSpreadMs));
  due_[1] = now + uint32_t(random_.Below(kFirstDueSpreadMs));
}

void CAmbientSound::SetVolume(int volume) { volume_ = std::clamp(volume, 0, 100); }

void CAmbientSound::SetRowGain(int row, float gain) {
  if (row >= 0 && row < kRows) gains_[row] = gain;
}

void CAmbientSound::Update(int viewX, int viewY, int radius, const IAmbienceTerrain* world) {
  if (!world) return;
  // Heard relative to the view's centre for this update only.
  int savedX = 0, savedY = 0, savedRadius = 0;
  if (manager_) {
    savedX = manager_->GetListenerX();
    savedY = manager_->GetListenerY();
    savedRadius = manager_->GetRadius();
    manager_->SetListener(viewX, viewY);
    manager_->SetRadius(radius);
  }
  const bool winter = world->IsWinter();
  int counts[4];
  if (Reached(platform::TickCount(), due_[0])) {
    GetTerrainCounts(viewX, viewY, world, counts);
    PlayTerrainSound(viewX, viewY, winter, counts, &due_[0]);
  }
  if (Reached(platform::TickCount(), due_[1])) {
    // Radius 320 gives a span of 10 and so 1 to 9 steps, at most 144 units per axis. Below a span
    // of 2 the distance is one step, which keeps the argument of Below positive.
    const int span = radius / 32;
    const int steps = span >= 2 ? 1 + random_.Below(span - 1) : 1;
    const int* d = kDirections[random_.Below(8)];
    const int x = viewX + steps * d[0] * kStepUnits;
    const int y = viewY + steps * d[1] * kStepUnits;
    GetTerrainCounts(x, y, world, counts);
    PlayTerrainSound(x, y, winter, counts, &due_[1]);
  }
  // Puts back the listener and radius that the manager's other sounds rely on.
  if (manager_) {
    manager_->SetListener(savedX, savedY);
    manager_->SetRadius(savedRadius);
  }
}

void CAmbientSound::GetTerrainCounts(int x, int y, const IAmbienceTerrain* world, int counts[4]) const {
  uint16_t sums[4] = {0, 0, 0, 0};
  if (world) world->SumLayerAround(x, y, sums);
  const bool winter = world && world->IsWinter();
  // Forest is the terrain's channel 1 and sea its channel 0.
  const uint16_t byKind[4] = {sums[1], sums[0], sums[2], sums[3]};
  // The gain comes from the season's row. A sum of 200 at gain 1.5 is cut from 300 to 255.
  for (int k = 0; k < kKinds; ++k) {
    const float v = float(byKind[k]) * GetRowGain(k + (winter ? kWinterRows : 0));
    // A negative or broken gain in the configuration silences the kind.
    counts[k] = !(v > 0.0f) ? 0 : v >= 255.0f ? 255 : int(v);
  }
}

int CAmbientSound::PickTerrainRow(const int counts[4]) {
  int best = 0, bestValue = -1;
  for (int k = 0; k < kKinds; ++k) {
    // Counts up to 16 draw 0 and lose to any higher count. If all are that low, the last kind wins
    // the tie and TerrainVolume makes it silent.
    const int value = counts[k] > 16 ? 1 + random_.Below(counts[k]) : 0;
    if (value >= bestValue) {  // the later kind wins a tie
      best = k;
      bestValue = value;
    }
  }
  return best;
}

int CAmbientSound::TerrainVolume(int count) {
  if (count <= 16) return 0;
  // Maps 17..255 to 67..100: a count of 136 gives 67 + 16 = 83.
  return 67 + 33 * (std::min(count, 255) - 16) / 239;
}

void CAmbientSound::PlayTerrainSound(int x, int y, bool winter, const int counts[4], uint32_t* due) {
  const int kind = PickTerrainRow(counts);
  int v = TerrainVolume(counts[kind]);
  // Takes off up to 9 percent, so repeats vary in loudness.
  v -= v * random_.Below(10) / 100;
  const int channel = PlayRandomAt(volume_ * v / 100, x, y, kind + (winter ? kWinterRows : 0));
  // Stays in force when no channel was obtained; the next try then comes after the random spread
  // alone.
  uint32_t length = kOverlapMs;
  if (channel >= 0 && manager_ && manager_->GetDevice()) length = manager_->GetDevice()->GetLengthMs(channel);
  const uint32_t now = platform::TickCount();
  // A long sound's successor is due kOverlapMs before its end, plus the spread. For a shorter one
  // that subtraction could fall before now, so half its length is used.
  if (length >= kOverlapMs)
    *due = now + length - kOverlapMs + uint32_t(random_.Below(kOverlapSpreadMs));
  else  // a sample under 2 ms has no random part
    *due = now + length / 2 + uint32_t(random_.Below(int(length / 2)));
}

void CAmbientSoundSink::SetFolder(std::string_view folder) {
  Sound_SetFolder(folder);
  ambience_.SetFolder(folder);
}
