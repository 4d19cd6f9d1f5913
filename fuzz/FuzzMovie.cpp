// Movie files of fuzzed bytes played by the stepped player: the reader's
// steps over groups and chunks, the soundtrack decoded to an output, the
// pictures checked against their chunks and decoded by the codec linked in.
#include <cmath>
#include <cstdint>
#include <memory>

#include "codec/Vx6Plugin.h"
#include "fuzz/FuzzQuiet.h"
#include "fuzz/FuzzTempFile.h"
#include "media/MovieCodec.h"
#include "media/MoviePlayer.h"
#include "platform/Clock.h"

namespace {

class LinkedCodec final : public movie::IMovieCodec {
 public:
  int Init(int f, int h, int w, const void* header) override { return ZMVPI_Init(f, h, w, header); }
  int Decode(const void* frame, const void* prev, void* target) override {
    return ZMVPI_DecodeFrame(frame, prev, target);
  }
  int Cleanup() override { return ZMVPI_Cleanup(); }
};

// Accepts all sound at once: there is always room and nothing is ever queued, so playback never
// waits for the output to drain.
class NullAudio final : public movie::IMovieAudioOut {
 public:
  bool Open(int, uint32_t) override { return true; }
  uint32_t Room() const override { return 1u << 30; }
  void Write(const uint8_t*, uint32_t bytes) override { written += bytes; }
  uint32_t Queued() const override { return 0; }
  void Play(bool) override {}
  void Close() override {}
  uint64_t written = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Runs once per process; the loader stays installed for all later inputs.
  static const bool ready = [] {
    fuzzquiet::Install();
    movie::Movie_SetCodecLoader([](int width, int* error) -> std::unique_ptr<movie::IMovieCodec> {
      // Other widths fail as if no codec were installed, which exercises the player's error path.
      if (width != 640) {
        *error = movie::kMovieNoCodecLibrary;
        return nullptr;
      }
      return std::make_unique<LinkedCodec>();
    });
    return true;
  }();
  (void)ready;
  fuzztemp::ScopedFile file("movie", data, size);
  // Time moves only through Advance below, so a long movie plays without real waiting.
  platform::ManualClock clock(1000);
  platform::Clock* previous = platform::InstallClock(&clock);
  {
    // The inner block destroys the player and its runner before the previous clock is put back.
    NullAudio audio;
    movie::CMoviePlayer player;
    movie::MovieSettings settings;
    settings.pictureQueue = 4;
    settings.soundQueue = 4;
    player.SetSettings(&settings);
    movie::MovieHost host;
    host.audio = &audio;
    int ends = 0;
    host.post = [&](int code, intptr_t arg) {
      // Hands each picture slot back at once; nothing else here would free the queue of four.
      if (code == movie::kNotifyPicture) player.ReleaseSlot(int(arg));
      if (code == movie::kNotifyEnded) ++ends;
    };
    if (player.OpenFile(file.Path(), &host) == 0) {
      movie::CMovieSteppedRunner runner(player);
      int guard = 0;
      for (; guard < 20000 && !runner.Ended(); ++guard) {
        const double due = runner.Run();
        if (runner.Ended()) break;
        if (due < 0) __builtin_trap();  // waiting for nothing: a hang
        const double now = clock.NowMs();
        // Jumps to the next due time, rounded up, by at least 1 ms so that time always moves on.
        // At 1000 with work due at 1033.4 it advances 34.
        clock.Advance(uint32_t(std::max(1.0, std::ceil(due - now))));
      }
      player.Close();
      // The end must be reported exactly once, whether the movie ran out or Close stopped it after
      // 20000 steps.
      if (ends != 1) __builtin_trap();
    }
  }
  platform::InstallClock(previous);
  return 0;
}
