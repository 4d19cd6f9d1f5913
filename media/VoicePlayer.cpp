/*
 * Turns a sample number into a file name and plays it at the player's volume, at a map point or
 * without position; a number outside 1 to 999 gives -1 before the manager is asked.
 */
#include "media/VoicePlayer.h"

#include <algorithm>
#include <cstdio>

#include "media/SoundManager.h"

void CVoicePlayer::SetVolume(int volume) { volume_ = std::clamp(volume, 0, 100); }

std::string CVoicePlayer::BuildName(int number) const {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d.%s", number, "KSA");
  return "_N" + folder_ + digits;
}

int CVoicePlayer::PlayAt(int x, int y, int number, uint8_t* length, int priority) {
  if (length) *length = 0;
  if (!InRange(number) || !manager_) return -1;
  const int channel = manager_->PlayAt(BuildName(number), priority, volume_, x, y, false);
  if (channel >= 0 && length && manager_->GetDevice()) {
    // Adding 55 rounds up: 57 ms gives (57 + 55) / 56 = 2 units, and a 1 ms sample still counts 1.
    const uint32_t units = (manager_->GetDevice()->GetLengthMs(channel) + 55) / kLengthUnitMs;
    // Above 14 s the count would wrap to a short length: hold it at the top.
    *length = uint8_t(std::min<uint32_t>(units, 255));
  }
  return channel;
}

int CVoicePlayer::Play(int number, int volume, int priority) {
  if (!InRange(number) || !manager_) return -1;
  // Two percentages combined: 50 at a player volume of 80 gives 40.
  return manager_->Play(BuildName(number), priority, volume * volume_ / 100, 0, false);
}

int CVoicePlayer::PickRandom(const uint16_t* list, int maximum) {
  int n = 0;
  while (list && n < maximum && list[n] != 0) ++n;
  return n == 0 ? 0 : list[random_.Below(n)];
}
