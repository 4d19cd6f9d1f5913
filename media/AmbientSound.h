#pragma once
// The game's one ambience set: four terrain kinds in summer (rows 0-3) and in
// winter (rows 4-7). Each game tick it looks at the terrain around the view
// and, on two independent timers, plays a sample of the kind that dominates.

#include <cstdint>
#include <string_view>

#include "data/TypeTableSound.h"
#include "media/SoundSet.h"

// What the ambience asks of the world; the shell adapts the terrain map and
// the season flag to it.
class IAmbienceTerrain {
 public:
  virtual ~IAmbienceTerrain() = default;
  // The sums of the terrain's four channels over the 32 x 32 unit window
  // centred on the point (the terrain map's SumLayerAround).
  virtual void SumLayerAround(int x, int y, uint16_t sums[4]) const = 0;
  virtual bool IsWinter() const = 0;
};

class CAmbientSound : public CSoundSet {
 public:
  static constexpr int kRows = 8;
  static constexpr int kWinterRows = 4;  // winter row = kind + 4
  static constexpr int kPriority = 2;
  static constexpr int kKinds = 4;  // forest, sea, marsh, mountain
  // Below this many milliseconds a sample is followed after half to all of
  // its length; longer ones overlap their successor.
  static constexpr uint32_t kOverlapMs = 2500;

  // Arms both timers from the installed clock.
  explicit CAmbientSound(CSoundManager* manager);

  void SetVolume(int volume);
  int GetVolume() const { return volume_; }
  void SetRowGain(int row, float gain);
  float GetRowGain(int row) const { return row >= 0 && row < kRows ? gains_[row] : 1.0f; }
  uint32_t GetDueTime(int timer) const { return timer == 0 ? due_[0] : due_[1]; }

  // Once per game tick with the view's centre and radius in map units.
  void Update(int viewX, int viewY, int radius, const IAmbienceTerrain* world);
  void GetTerrainCounts(int x, int y, const IAmbienceTerrain* world, int counts[4]) const;
  int PickTerrainRow(const int counts[4]);
  static int TerrainVolume(int count);
  // Plays one sample of the winning kind and sets `due` to when the next may start.
  void PlayTerrainSound(int x, int y, bool winter, const int counts[4], uint32_t* due);

 private:
  float gains_[kRows];
  uint32_t due_[2];
  int volume_ = 100;
};

// Installs the ambience as the type database's sound-block reader:
// typedb::SetAmbientSoundSink(&sink) before Creature.cfg is read. The folder
// goes through Sound_SetFolder (so the registered voice player and the music
// folder get it too) and into this ambience set.
class CAmbientSoundSink final : public typedb::IAmbientSoundSink {
 public:
  explicit CAmbientSoundSink(CAmbientSound& ambience) : ambience_(ambience) {}
  void SetFolder(std::string_view folder) override;
  int RowCount() const override { return ambience_.RowCount(); }
  void AddName(int row, std::string_view name) override { ambience_.AddName(row, name); }
  void SetRowGain(int row, float gain) override { ambience_.SetRowGain(row, gain); }

 private:
  CAmbientSound& ambience_;
};
