// The music's diagnostic text: both tracks' state, line by line.
#include "data/TextFormat.h"
#include "media/ZicTrack.h"

namespace {

const char* StatusName(uint8_t status) {
  static const char* const kNames[] = {"ZIC_OFF", "ZIC_STARTING", "ZIC_ON", "ZIC_STOPPING"};
  // The names stand in the order of the status values; a value of 4 or more gives "?" instead of
  // reading past the table.
  return status < 4 ? kNames[status] : "?";
}

void Describe(ZicTrack& t, const char* title, std::vector<std::string>& out) {
  // Waits out a running tick, so the lines show one moment and not a half-done refill.
  platform::CriticalSectionLock hold(t.lock);
  out.push_back(title);
  out.push_back(data::FormatText("Track : %d   Status : %s", {int(t.channel), StatusName(t.status)}));
  out.push_back(data::FormatText(
      "Timer : bStarted %d   bFirstTick %d   uiPeriod %d   bInProc %d",
      {int(t.timer.bStarted), int(t.timer.bFirstTick), int(t.timer.uiPeriod), int(t.timer.bInProc.load())}));
  std::string list;
  // Runs one past the entries to show the loop mark too: three entries that loop to the second
  // print "0 1 2 -2". A full list stops at the array's end.
  for (int i = 0; i <= t.entries && i < kZicMaxListe; ++i) list += data::FormatText("%d ", {t.PlayListeBuf[i]});
  out.push_back(list);
  std::string blocks = "Looping surface : ";
  for (int c : t.blockCounters) blocks += data::FormatText("%d ", {c});
  out.push_back(blocks);
  out.push_back(data::FormatText("iNbLoops : %d ", {t.iNbLoops}));
  out.push_back(data::FormatText("iNbSamplesRemaining_Loops : %d ", {t.iNbSamplesRemaining_Loops}));
}

}  // namespace

// Each track is locked on its own, so the two halves may be a tick apart.
std::vector<std::string> Zic_DrawDebug() {
  std::vector<std::string> out;
  Describe(Zic_TrackA(), "ZicA :", out);
  Describe(Zic_TrackB(), "ZicB :", out);
  return out;
}
