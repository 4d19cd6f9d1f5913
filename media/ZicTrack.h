#pragma once
// The per-track machinery of the music: the track record, its refill timer
// and the block fills. Two tracks exist, ZicA (channel 0, the only one ever
// started) and ZicB (channel 1, idle).

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/Adpcm.h"
#include "media/Music.h"
#include "platform/Thread.h"

enum ZicStatus : uint8_t { ZIC_OFF = 0, ZIC_STARTING = 1, ZIC_ON = 2, ZIC_STOPPING = 3 };

struct ZicTimer {
  bool bStarted = false;   // the refill timer runs
  bool bFirstTick = true;  // the next tick starts playback
  uint32_t uiPeriod = kZicPeriodMs;
  std::unique_ptr<platform::PeriodicTimer> thread;
  std::atomic<bool> bInProc{false};  // a tick is running
};

struct ZicTrack;
using ZicTick = void (*)();

struct ZicTrack {
  uint8_t channel = 0;
  uint8_t status = ZIC_OFF;
  int volume = 127;
  ZicTimer timer;
  platform::CriticalSection lock;
  // Samples per second of all channels together (frequency x channels).
  uint32_t samplesPerSec = 44100;
  // Track index per list position, then the loop mark (negated loop-back position).
  int PlayListeBuf[kZicMaxListe] = {};
  int PlayListePtr = 0;
  int entries = 0;  // list positions before the loop mark
  std::vector<uint8_t> tracks[kZicMaxListe];
  std::string trackNames[kZicMaxListe];
  int blockCounters[kZicBlocks] = {};
  StreamDatas stream{};
  int currentBlock = 0;
  int lastBlock = 0;
  ZicTick tick = nullptr;
  int iNbLoops = 0;
  uint32_t framesToDecode = 0;
  int iNbSamplesRemaining_Loops = 0;
  // Ticks run and blocks filled since the start (diagnostics and tests).
  int ticks = 0;
  int fills = 0;
  // True while the channel is this track's own: a track releases only what it made.
  bool ownsChannel = false;
  // Set by a refill error: the channel is stopped and left for the main
  // thread to release (Zic_Stop), so the timer thread never frees it.
  bool failed = false;
  bool stereo = true;
  uint32_t frequency = 22050;
  const char* name = "";

  // Bytes per block: frequency x channels x channels.
  uint32_t BlockBytes() const { return frequency * (stereo ? 4u : 1u); }
};

ZicTrack& Zic_TrackA();
ZicTrack& Zic_TrackB();
CSoundDevice* Zic_Device();

int TrackWave_StartTimer32(ZicTrack& track, uint32_t period);
void TrackWave_StopTimer32(ZicTimer& timer);
void TrackWave_TickA();
void TrackWave_TickB();
int TrackWave_FillBlock(ZicTrack& track, int block);
void TrackWave_Release(ZicTrack& track);
// The block (0..7) of play cursor `cursor` for `samplesPerSec` of all channels.
int TrackWave_CursorBlock(uint32_t cursor, uint32_t samplesPerSec, bool stereo);

// A refill error: the track stops and the error waits for the main thread.
void Zic_PostError(ZicTrack& track, const std::string& function, const std::string& text);
