// The refill timer of a music track and its block fills: each block is
// marked when the play cursor enters it and refilled once the cursor has
// left it, moving along the play list from track to track.
#include <cstring>

#include "data/TextFormat.h"
#include "media/SoundDevice.h"
#include "media/ZicTrack.h"

namespace {

std::string CodecText(int code) {
  char text[kAdpcmErrorTextSize] = {};
  Adpcm_GetErrorText(code, text);
  return text;
}

// A list whose tracks hold nothing would never fill a block: after this many
// track changes without a frame the rest of the block stays silent.
constexpr int kMaxEmptyTurns = 2 * kZicMaxListe;

void Tick(ZicTrack& track, bool trackB) {
  if (!trackB && track.timer.bInProc) return;
  if (trackB && track.timer.bInProc.exchange(true)) return;
  platform::CriticalSectionLock hold(track.lock);
  track.timer.bInProc = true;
  ++track.ticks;
  CSoundDevice* device = Zic_Device();
  // A released track ticks on until its timer ends, touching nothing: the
  // channel may belong to an effect by now.
  if (device && track.ownsChannel && !track.failed) {
    if (track.timer.bFirstTick) {
      device->SetPosition(track.channel, 0);
      device->Play(track.channel, true);
      track.blockCounters[0] = 0;
      track.lastBlock = 0;
      track.timer.bFirstTick = false;
      if (!trackB) {
        track.iNbLoops = 0;
        track.framesToDecode = 0;
        track.iNbSamplesRemaining_Loops = 0;
      }
    } else {
      const int block = TrackWave_CursorBlock(device->GetPosition(track.channel), track.samplesPerSec, track.stereo);
      track.currentBlock = block;
      const int last = track.lastBlock;
      if (block > last) {
        --track.blockCounters[block];
        for (int i = last; i < block && !track.failed; ++i) {
          if (track.blockCounters[i] == 0) TrackWave_FillBlock(track, i);
        }
      } else if (block < last) {
        --track.blockCounters[block];
        for (int i = last; i < kZicBlocks && !track.failed; ++i) {
          if (track.blockCounters[i] == 0) TrackWave_FillBlock(track, i);
        }
        for (int i = 0; i < block && !track.failed; ++i) {
          if (track.blockCounters[i] == 0) TrackWave_FillBlock(track, i);
        }
      }
      track.lastBlock = block;
    }
  }
  track.timer.bInProc = false;
}

}  // namespace

int TrackWave_CursorBlock(uint32_t cursor, uint32_t samplesPerSec, bool stereo) {
  const uint64_t block = uint64_t(stereo ? 2 : 1) * samplesPerSec;
  if (block == 0) return 0;
  const uint64_t index = (cursor & ~uint32_t(0x3FF)) / block;
  return index < kZicBlocks ? int(index) : kZicBlocks - 1;
}

void TrackWave_TickA() { Tick(Zic_TrackA(), false); }
void TrackWave_TickB() { Tick(Zic_TrackB(), true); }

int TrackWave_StartTimer32(ZicTrack& track, uint32_t period) {
  if (!Zic_Device()) return 0;
  TrackWave_StopTimer32(track.timer);
  track.timer.bFirstTick = true;
  track.timer.uiPeriod = period;
  const ZicTick tick = track.tick;
  // The first tick comes at once, then one per period of the current clock.
  track.timer.bStarted = true;
  if (tick) tick();
  track.timer.thread = std::make_unique<platform::PeriodicTimer>(period, [tick] {
    if (tick) tick();
  });
  return 1;
}

void TrackWave_StopTimer32(ZicTimer& timer) {
  if (!timer.bStarted) return;
  // Waits out a tick in progress; none starts afterwards.
  timer.thread.reset();
  timer.bStarted = false;
}

int TrackWave_FillBlock(ZicTrack& track, int block) {
  CSoundDevice* device = Zic_Device();
  if (!device || !track.ownsChannel || track.failed || !device->GetChannel(track.channel) || block < 0 ||
      block >= kZicBlocks)
    return 0;
  const uint32_t size = track.BlockBytes();
  uint8_t* data = nullptr;
  uint32_t locked = 0;
  if (!device->GL_LockDirectSoundAdr(track.channel, size * uint32_t(block), size, &data, &locked)) return 0;
  if (locked < size) {
    device->UnlockChannel(track.channel);
    Zic_PostError(track, "TrackWave_FillBlock: GL_LockDirectSoundAdr()",
                  data::FormatText("%d(LenLocked) < %d(siz)", {locked, size}));
    return 0;
  }
  int16_t* out = reinterpret_cast<int16_t*>(data);
  const uint32_t frames = track.samplesPerSec / 2;
  uint32_t leftover = frames;
  int code = ADPCM_OK;
  if (track.stream.remainingFrames > 0) code = Adpcm_DecodeStream(&out, &track.stream, frames, &leftover);
  if (code != ADPCM_OK) {
    device->UnlockChannel(track.channel);
    Zic_PostError(track, "TrackWave_FillBlock: Adpcm_DecodeStream()", CodecText(code));
    return 0;
  }
  int emptyTurns = 0;
  while (leftover > 0) {
    if (++emptyTurns > kMaxEmptyTurns) {
      std::memset(out, 0, size_t(leftover) * (track.stereo ? 4 : 2));
      break;
    }
    ++track.PlayListePtr;
    if (track.PlayListePtr >= kZicMaxListe || track.PlayListeBuf[track.PlayListePtr] < 0) {
      // The loop mark -p: back to position p (checked to lie in 1..entries).
      const int p = track.PlayListePtr < kZicMaxListe ? -track.PlayListeBuf[track.PlayListePtr] : 1;
      track.PlayListePtr = p - 1;
      ++track.iNbLoops;
    }
    const std::vector<uint8_t>& buffer = track.tracks[track.PlayListeBuf[track.PlayListePtr]];
    code = Adpcm_InitDecodeStream(buffer.data(), uint32_t(buffer.size()), &track.stream);
    if (code != ADPCM_OK) {
      device->UnlockChannel(track.channel);
      Zic_PostError(track, "TrackWave_FillBlock: Adpcm_InitDecodeStream()", CodecText(code));
      return 0;
    }
    const uint32_t asked = leftover;
    code = Adpcm_DecodeStream(&out, &track.stream, asked, &leftover);
    if (code != ADPCM_OK) {
      device->UnlockChannel(track.channel);
      Zic_PostError(track, "TrackWave_FillBlock: Adpcm_DecodeStream()", CodecText(code));
      return 0;
    }
    ++track.iNbSamplesRemaining_Loops;
    if (leftover < asked) emptyTurns = 0;
  }
  device->UnlockChannel(track.channel);
  ++track.blockCounters[block];
  ++track.fills;
  return 1;
}

void TrackWave_Release(ZicTrack& track) {
  platform::CriticalSectionLock hold(track.lock);
  CSoundDevice* device = Zic_Device();
  if (device && track.ownsChannel) {
    device->Stop(track.channel);
    device->ReleaseChannel(track.channel);
  }
  track.ownsChannel = false;
  track.failed = false;
}
