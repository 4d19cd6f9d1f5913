// The public side of the music: start, fade, stop and shut down the track
// on channel 0, the volume table and the error boxes.
#include <cmath>
#include <mutex>

#include "data/DataFolders.h"
#include "data/MessageBoxes.h"
#include "data/TextFormat.h"
#include "media/MusicPlayList.h"
#include "media/SoundDevice.h"
#include "media/SoundSet.h"
#include "media/ZicTrack.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/window/Window.h"

namespace {

constexpr const char* kCaption = "Error :";
constexpr int kMasterVolume = 256;

const char* const kMusicNames[kZicMusics + 1] = {"",      "MUSIC", "M_02_", "M_03_", "M_04_", "M_05_",
                                                 "M_06_", "M_07_", "M_08_", "M_09_", "M_10_", "M_11_",
                                                 "M_12_", "M_13_", "F_01_", "F_02_", "F_03_"};

// The pending fields are read and written under errorMutex only, since a timer thread can post an
// error while the main thread takes one out.
struct ZicGlobals {
  ZicTrack a, b;
  CSoundDevice* device = nullptr;
  platform::Window* window = nullptr;
  bool initialised = false;
  int music = 0;
  int32_t volumeTable[128] = {};
  SampleFileFactory source = ArchiveSamples(0);
  std::mutex errorMutex;
  std::string pendingFunction, pendingText;
  bool pending = false;
};

ZicGlobals& G() {
  static ZicGlobals g;
  return g;
}

// The curve falls steeply towards the low end: entry 127 gives 0, entry 64 gives -51, and entry 0
// would give only about -5680, so it is set to the floor of -10000 afterwards.
void BuildVolumeTable(int32_t* table) {
  for (int i = 0; i < 128; ++i) {
    const double v = std::trunc(-0.5 * std::exp((127 - i) / 13.6));
    table[i] = int32_t(std::clamp(v, -10000.0, 0.0));
  }
  table[0] = -10000;
}

void FreeTracks(ZicTrack& track) {
  // Keeps a tick from decoding out of a buffer while it is freed. Zic_Start can get here through
  // Refuse with this lock already held, so the lock has to be re-entrant.
  platform::CriticalSectionLock hold(track.lock);
  for (int i = 0; i < kZicMaxListe; ++i) {
    TL_FreeBuffer(track.tracks[i]);
    track.trackNames[i].clear();
  }
  // The decode state was set up over one of the buffers just freed, so it is reset with them.
  track.stream = StreamDatas{};
}

std::string CodecText(int code) {
  char text[kAdpcmErrorTextSize] = {};
  Adpcm_GetErrorText(code, text);
  return text;
}

// Refused music: nothing plays, the game goes on.
int Refuse(ZicTrack& track, const char* function, const std::string& text) {
  FreeTracks(track);
  track.status = ZIC_OFF;
  Zic_ShowError(kCaption, false, function, text);
  return 0;
}

// An error the music cannot go on from: the box, then the game ends.
int Fatal(ZicTrack& track, const char* function, const std::string& text) {
  FreeTracks(track);
  track.status = ZIC_OFF;
  Zic_ShowError(kCaption, true, function, text);
  return 0;
}

}  // namespace

ZicTrack& Zic_TrackA() { return G().a; }
ZicTrack& Zic_TrackB() { return G().b; }
// Null before Zic_Init and again after Zic_Shutdown; the ticks, the fills and the calls below test
// this to do nothing without a device.
CSoundDevice* Zic_Device() { return G().initialised ? G().device : nullptr; }

const char* Zic_MusicName(int n) { return n >= 1 && n <= kZicMusics ? kMusicNames[n] : ""; }

void Zic_SetTrackSource(SampleFileFactory source) { G().source = source ? std::move(source) : ArchiveSamples(0); }

int Zic_Init(platform::Window* window, CSoundDevice* device) {
  ZicGlobals& g = G();
  g.device = device;
  g.window = window;
  g.initialised = true;
  // Zic_ScaleVolume reads this table, so it is built before a music can start.
  BuildVolumeTable(g.volumeTable);
  Adpcm_Init(kAdpcmLibraryVersion);
  g.a.channel = 0;
  g.a.name = "ZicA";
  g.a.tick = &TrackWave_TickA;
  g.b.channel = 1;
  g.b.name = "ZicB";
  g.b.tick = &TrackWave_TickB;
  return 1;
}

// Clears the old music, reads the play list, loads and checks the track files, then makes the
// channel, fills its blocks and starts the timer. Gives 1 when the music runs, 0 otherwise; the
// old music is gone in either case.
int Zic_Start(int n) {
  ZicGlobals& g = G();
  if (!Zic_Device()) return 0;
  ZicTrack& a = g.a;
  // A music already playing makes way.
  TrackWave_StopTimer32(a.timer);
  // The timer is stopped first and without holding the track's lock: stopping waits for a running
  // tick, and that tick may itself be waiting for the lock. The release also clears `failed`, so a
  // track that broke down can start again.
  TrackWave_Release(a);
  FreeTracks(a);
  std::fill(std::begin(a.PlayListeBuf), std::end(a.PlayListeBuf), 0);
  a.entries = 0;
  g.music = n;
  const std::string name = Zic_MusicName(n);
  if (name.empty()) return Refuse(a, "Zic_Start", data::FormatText("No music %d.", {n}));

  const std::string path = GetInstallFolder() + "System\\" + name + ".cfg";
  std::vector<uint8_t> text;
  if (TL_LoadFile(path, text) != 0)
    return Fatal(a, "Zic_Start: TL_LoadFile", data::FormatText("can't find %s.", {path}));
  ZicPlayList list;
  const std::string parseError =
      Zic_ParsePlayList(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), list);
  TL_FreeBuffer(text);
  if (!parseError.empty()) return Fatal(a, "Zic_Start: Parse Playlist", parseError);

  // Track files 01, 02, ... as many as the list has entries; the first that
  // cannot be read ends the loading.
  int loaded = 0;
  for (int i = 0; i < list.entries; ++i) {
    // Files count from 01 but tracks from 0: music 1 with folder X loads _NXMUSIC01.ksa into
    // tracks[0].
    const std::string member = data::FormatText("_N%s%s%02d.ksa", {Sound_GetFolder(), name, i + 1});
    if (TL_LoadArchiveFile(g.source, member, a.tracks[i]) != 0) {
      // Only a missing first file is fatal. With five entries and files 01 to 03 present, `loaded`
      // ends at 3 and the check below decides whether the list can do with them.
      if (i == 0) return Fatal(a, "Zic_Start: Load zic files", data::FormatText("can't find %s.", {member}));
      break;
    }
    a.trackNames[i] = member;
    ++loaded;
  }
  // A list that names what is not there is refused: no music, the game goes on.
  if (const std::string wrong = Zic_CheckPlayList(list, loaded); !wrong.empty())
    return Refuse(a, "Zic_Start: Parse Playlist", wrong);
  // Copied only after the check, because the fills use these numbers as indexes into `tracks`
  // without testing them again; a negative one is the loop mark.
  std::copy(std::begin(list.buf), std::end(list.buf), a.PlayListeBuf);
  a.entries = list.entries;

  // Every track must have the rate and channel count of the first one played:
  // the blocks and the channel are made for it.
  const int first = a.PlayListeBuf[0];
  uint32_t pcm = 0, frequency = 0;
  int stereo = 0;
  int code = Adpcm_ReadHeader(a.tracks[first].data(), uint32_t(a.tracks[first].size()), &pcm, &frequency, &stereo);
  if (code != ADPCM_OK || frequency < platform::PcmFormat::kMinRate || frequency > platform::PcmFormat::kMaxRate) {
    Zic_ShowError(kCaption, false, "Zic_Start: Adpcm_InitDecodeStream()",
                  code != ADPCM_OK ? CodecText(code) : data::FormatText("%u Hz.", {frequency}));
    Zic_ShowError(kCaption, false, "",
                  data::FormatText("Zic:%s  PlayListePtr:%d PlayListeBuf:%X", {a.name, 0, unsigned(first)}));
    // With no function name the box shows the text alone, without "failed."
    return Refuse(a, "", data::FormatText("AdpcmBuf:%X", {unsigned(first)}));
  }
  // Covers each loaded file, even one the list does not name. The fills go from track to track
  // without touching the channel, so a different rate would play at the wrong speed.
  for (int i = 0; i < loaded; ++i) {
    uint32_t p = 0, f = 0;
    int s = 0;
    code = Adpcm_ReadHeader(a.tracks[i].data(), uint32_t(a.tracks[i].size()), &p, &f, &s);
    if (code != ADPCM_OK)
      return Refuse(a, "Zic_Start: Load zic files", data::FormatText("%s: %s", {a.trackNames[i], CodecText(code)}));
    if (f != frequency || (s != 0) != (stereo != 0))
      return Refuse(a, "Zic_Start: Load zic files",
                    data::FormatText("%s has another rate or channel count.", {a.trackNames[i]}));
  }

  a.PlayListePtr = 0;
  std::fill(std::begin(a.blockCounters), std::end(a.blockCounters), 0);
  // The first track is opened here because a fill moves PlayListePtr on before it opens a track;
  // left to the fill, the music would begin at position 1.
  Adpcm_InitDecodeStream(a.tracks[first].data(), uint32_t(a.tracks[first].size()), &a.stream);
  a.frequency = frequency;
  a.stereo = stereo != 0;
  // Counts the samples of both channels. The fills take half of it as frames per block: 22050 Hz
  // stereo gives 44100 and so 22050 frames, one second; mono at that rate gives 11025 frames, half
  // a second.
  a.samplesPerSec = frequency * (a.stereo ? 2 : 1);
  a.iNbLoops = 0;
  a.iNbSamplesRemaining_Loops = 0;
  a.ticks = a.fills = 0;
  {
    platform::CriticalSectionLock hold(a.lock);
    if (!g.device->CreateChannel(a.channel, frequency, 16, a.stereo, kZicBlocks * a.BlockBytes()))
      return Refuse(a, "Zic_Start: CreateChannel", data::FormatText("%u Hz.", {frequency}));
    // Set before the fills, which refuse a track that owns no channel. All blocks are filled
    // before the timer starts, so the first tick finds sound ready to play.
    a.ownsChannel = true;
    for (int i = 0; i < kZicBlocks; ++i) TrackWave_FillBlock(a, i);
  }
  if (a.failed) {
    // A fill failed and said why (its box comes through the window).
    TrackWave_Release(a);
    FreeTracks(a);
    return 0;
  }
  a.volume = 127;
  // Set before the timer starts, since starting it runs the first tick at once and that tick
  // begins playback.
  g.device->SetVolume(a.channel, Zic_ScaleVolume(127));
  TrackWave_StartTimer32(a, kZicPeriodMs);
  a.status = ZIC_ON;
  return 1;
}

// Blocks the caller for the whole fade. Each of the 32 steps is worked out from the starting
// volume: 127 goes to 123 at k = 1 and to 3 at k = 31. The track plays on at that level until it
// is stopped.
void Zic_FadeOut(int seconds) {
  ZicGlobals& g = G();
  if (!Zic_Device() || seconds <= 0) return;
  const int v = g.a.volume;
  const uint32_t total = uint32_t(seconds) * 1000;
  for (int k = 0; k < 32; ++k) {
    const int volume = int(std::trunc(v - k * v / 32.0));
    g.a.volume = volume;
    if (g.a.ownsChannel) g.device->SetVolume(g.a.channel, Zic_ScaleVolume(volume));
    // total / 32 per step, the remainders spread so the fade lasts `total`.
    platform::SleepMs(total * uint32_t(k + 1) / 32 - total * uint32_t(k) / 32);
  }
}

void Zic_Stop() {
  ZicGlobals& g = G();
  if (!g.initialised) return;
  // Each track releases only the channel it made: channel 1 may hold an effect.
  TrackWave_StopTimer32(g.a.timer);
  TrackWave_StopTimer32(g.b.timer);
  TrackWave_Release(g.a);
  TrackWave_Release(g.b);
  FreeTracks(g.a);
  FreeTracks(g.b);
}

// Leaves channels and loaded files alone. Needs no device and may be called repeatedly, as a timer
// that is not running is passed over.
void Zic_StopTimers() {
  TrackWave_StopTimer32(G().a.timer);
  TrackWave_StopTimer32(G().b.timer);
}

void Zic_Shutdown() {
  ZicGlobals& g = G();
  if (!g.initialised) return;
  // Must come before `initialised` is cleared: after that Zic_Device gives null and the release
  // would leave the channels playing.
  Zic_Stop();
  Zic_StopTimers();
  g.a.status = g.b.status = ZIC_OFF;
  g.initialised = false;
  g.device = nullptr;
}

// Gives the table entry for a volume, not the volume itself. A master of 256 leaves the value as
// it is: 64 gives -51, 200 is held at entry 127 and gives 0, and a negative volume gives -10000.
int32_t Zic_ScaleVolume(int volume) {
  int b = volume * kMasterVolume / 256;
  if (b & (1 << 23)) b = 0;
  if (b < 0) b = 0;
  return G().volumeTable[std::min(b, 127)];
}

bool Zic_IsPlaying() {
  ZicGlobals& g = G();
  CSoundDevice* device = Zic_Device();
  return (device && g.a.ownsChannel && device->IsPlaying(g.a.channel)) || g.a.status != ZIC_OFF;
}

// Sends the stored volumes to the device again without changing them.
void Zic_ApplyVolume() {
  ZicGlobals& g = G();
  CSoundDevice* device = Zic_Device();
  if (!device) return;
  for (ZicTrack* t : {&g.a, &g.b}) {
    if (t->ownsChannel) device->SetVolume(t->channel, Zic_ScaleVolume(t->volume));
  }
}

std::string Zic_ErrorText(const std::string& function, const std::string& text) {
  if (text.empty()) return function.empty() ? std::string() : function + " failed.";
  if (!function.empty()) return function + " failed.\n" + text;
  return text;
}

void Zic_ShowError(const char* caption, bool exit, const std::string& function, const std::string& text) {
  const std::string shown = Zic_ErrorText(function, text);
  // The log joins function and text with a colon to avoid the line break that the box text has
  // between them.
  platform::LogError("music: " + (function.empty() ? shown : function + ": " + text));
  Msg_ShowText(kMbOk | kMbIconWarning, caption ? caption : kCaption, shown);
  if (exit) App_RequestExit();
}

void Zic_PostError(ZicTrack& track, const std::string& function, const std::string& text) {
  ZicGlobals& g = G();
  {
    // The tick and Zic_Start reach this with the track's lock held, so errorMutex is the inner
    // lock: code holding it must not take a track lock, or the two threads could block each other.
    // The first error is kept until it is taken out; later ones are dropped.
    std::lock_guard<std::mutex> lock(g.errorMutex);
    if (!g.pending) {
      g.pendingFunction = function;
      g.pendingText = text;
      g.pending = true;
    }
  }
  // The track falls silent here; its channel is released and the box shown
  // by the main thread.
  platform::CriticalSectionLock hold(track.lock);
  if (CSoundDevice* device = Zic_Device(); device && track.ownsChannel) device->Stop(track.channel);
  // From here the ticks and fills pass the track over, until TrackWave_Release clears the flag.
  track.failed = true;
  track.status = ZIC_OFF;
  // The message carries no text; the receiver fetches it through Zic_ShowPendingError.
  if (g.window) g.window->Post(kZicErrorMessage, 0, 0);
}

// Looks without taking: the error stays pending. Gives "function|text", or an empty string when
// there is none.
std::string Zic_PendingError() {
  ZicGlobals& g = G();
  std::lock_guard<std::mutex> lock(g.errorMutex);
  return g.pending ? g.pendingFunction + "|" + g.pendingText : std::string();
}

bool Zic_ShowPendingError() {
  ZicGlobals& g = G();
  std::string function, text;
  {
    std::lock_guard<std::mutex> lock(g.errorMutex);
    if (!g.pending) return false;
    function = std::move(g.pendingFunction);
    text = std::move(g.pendingText);
    g.pending = false;
  }
  // Shown after the mutex is dropped, so a tick that posts an error does not wait for the box. The
  // error was taken out above, so a second call gives false.
  Zic_ShowError(kCaption, true, function, text);
  return true;
}
