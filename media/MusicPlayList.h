#pragma once
// Play list texts: every run of digits is a track number (1-based), "x"
// ends the list and is followed by the loop-back position. Read with its
// bounds checked as it goes: at most kZicMaxListe - 1 entries, then the mark.

#include <string>
#include <string_view>

struct ZicPlayList {
  int buf[64] = {};  // track index per position, then the negated loop-back position
  int entries = 0;
  int loopBack = 0;
};

// The parse's error text ("Play List Empty.", "PlayListePtr >= MAXLISTE",
// "EofPlayListe not found", or a track or loop-back out of range); empty
// when the list is good.
std::string Zic_ParsePlayList(std::string_view text, ZicPlayList& list);
