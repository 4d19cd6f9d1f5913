#pragma once
// Numbered samples ("%03d" names): every creature voice and unit sound of the
// world plays through here, at a map point or without position, and gets back
// its length to time the speaker.

#include <cstdint>
#include <string>
#include <string_view>

#include "media/SoundSet.h"

class CSoundManager;

class CVoicePlayer {
 public:
  static constexpr int kFirstNumber = 1;
  static constexpr int kLastNumber = 999;
  // Lengths are reported in these units, kept in 8 bits.
  static constexpr uint32_t kLengthUnitMs = 56;

  // The manager is observed (may be null: nothing plays).
  explicit CVoicePlayer(CSoundManager* manager) : manager_(manager) {}
  CVoicePlayer(const CVoicePlayer&) = delete;
  CVoicePlayer& operator=(const CVoicePlayer&) = delete;

  void SetFolder(std::string_view prefix) { folder_ = prefix; }
  const std::string& GetFolder() const { return folder_; }
  void SetVolume(int volume);
  int GetVolume() const { return volume_; }

  // "_N" + folder + "%03d.KSA".
  std::string BuildName(int number) const;
  // The channel used or -1. `length` (may be null) is set to 0 first, then to
  // the sample's length in 56 ms units, at most 255.
  int PlayAt(int x, int y, int number, uint8_t* length, int priority);
  int Play(int number, int volume, int priority);
  // One of the leading non-zero entries (at most `maximum` of them), 0 when none.
  int PickRandom(const uint16_t* list, int maximum);

  void Seed(uint32_t seed) { random_.Seed(seed); }

 private:
  static bool InRange(int number) { return number >= kFirstNumber && number <= kLastNumber; }

  CSoundManager* manager_;
  std::string folder_;
  int volume_ = 100;
  CSoundRandom random_;
};
