// Reading a play list text.
#include "media/MusicPlayList.h"

#include "data/TextFormat.h"
#include "media/Music.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A long run of digits saturates instead of overflowing.
int ReadNumber(std::string_view text, size_t& i) {
  int value = 0;
  // Every result stays at or below 999999: the largest value still multiplied is 99999, and 99999
  // * 10 + 9 is 999999. From there further digits are consumed without changing it.
  for (; i < text.size() && IsDigit(text[i]); ++i) value = value > 99999 ? 999999 : value * 10 + (text[i] - '0');
  return value;
}

}  // namespace

// "12 3 x2" gives buf {11, 2, -2}, entries 2 and loopBack 2. On an error the entries read so far
// stay in the list, but loopBack is still 0, which Zic_CheckPlayList refuses.
std::string Zic_ParsePlayList(std::string_view text, ZicPlayList& list) {
  list = ZicPlayList{};
  size_t i = 0;
  bool tooMany = false;
  for (;;) {
    while (i < text.size() && !IsDigit(text[i]) && text[i] != 'x') ++i;
    if (i >= text.size() || text[i] == 'x') break;
    const int number = ReadNumber(text, i);
    // The mark needs the last position: a 64th number cannot be stored.
    if (list.entries >= kZicMaxListe - 1) {
      tooMany = true;
      break;
    }
    list.buf[list.entries++] = number - 1;
  }
  if (list.entries == 0) return "Play List Empty.";
  // Tested before the end of the text, because the number that overflowed the list may also be the
  // last thing in it.
  if (tooMany) return "PlayListePtr >= MAXLISTE";
  if (i >= text.size()) return "EofPlayListe not found";
  ++i;
  // The digits must follow the "x" directly; anything else there gives 0.
  list.loopBack = ReadNumber(text, i);
  list.buf[list.entries] = -list.loopBack;
  return {};
}

std::string Zic_CheckPlayList(const ZicPlayList& list, int loaded) {
  if (list.loopBack < 1 || list.loopBack > list.entries)
    return data::FormatText("Loop-back position %d outside 1..%d.", {list.loopBack, list.entries});
  for (int k = 0; k < list.entries; ++k) {
    // Track 0 was stored as -1, so adding 1 reports the number as it was written.
    if (list.buf[k] < 0) return data::FormatText("Track %d does not exist.", {list.buf[k] + 1});
    if (list.buf[k] >= loaded) return data::FormatText("Track %d is not loaded.", {list.buf[k] + 1});
  }
  return {};
}
