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

// The parse's error text ("Play List Empty.", "PlayListePtr >= MAXLISTE" or
// "EofPlayListe not found"); empty when the text is a list.
std::string Zic_ParsePlayList(std::string_view text, ZicPlayList& list);
// A list that names track 0, a track past the `loaded` ones, or a loop-back
// outside 1..entries: the error text; empty when it can play.
std::string Zic_CheckPlayList(const ZicPlayList& list, int loaded);
