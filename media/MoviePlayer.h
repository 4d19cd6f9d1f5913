#pragma once
// Plays one movie: a reader stage parses the file into a picture queue (and
// a sound queue), a decode stage decodes the pictures into a ring of
// surfaces and times them, a sound stage feeds the movie's own output.
// Stages are steps that do one unit of work or say what they wait for; a
// stepped runner drives them on the caller's thread, or each loops on a
// thread of its own. Workers never touch the host window: they post to it
// (sub-code 2 with the ring slot to present, 3 once when the movie ended),
// and the host presents, releases the slot and, on 3, stops and closes.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "media/MovieQueue.h"
#include "media/MovieReader.h"
#include "media/MovieSettings.h"
#include "platform/Thread.h"

namespace movie {

class IMovieCodec;
class CMovieSoundOut;

inline constexpr uint32_t kMovieNotifyMessage = 0x400 + 64;  // WM_USER + 64
enum MovieNotify : int { kNotifyFlip = 0, kNotifyClear = 1, kNotifyPicture = 2, kNotifyEnded = 3 };

// Where sound goes: an output taking 16-bit PCM of the movie's format.
class IMovieAudioOut {
 public:
  virtual ~IMovieAudioOut() = default;
  // Opens for channels and rate; false when it cannot.
  virtual bool Open(int channels, uint32_t rate) = 0;
  // Bytes the output would take now without waiting.
  virtual uint32_t Room() const = 0;
  virtual void Write(const uint8_t* pcm, uint32_t bytes) = 0;
  // Bytes written but not yet played.
  virtual uint32_t Queued() const = 0;
  virtual void Play(bool on) = 0;
  virtual void Close() = 0;
};

struct MovieHost {
  // Posts the notification message with a sub-code and its argument.
  std::function<void(int subCode, intptr_t arg)> post;
  int pixelFormat = 16;             // the display's: 15 or 16
  IMovieAudioOut* audio = nullptr;  // null: the movie plays silently
};

struct MovieCounts {
  int decoded = 0;
  int shown = 0;
  int dropped = 0;
  int refused = 0;  // records that do not fit their chunk
};

// What a stage did: worked (call again), waits for another stage, waits
// until a clock time, or has ended.
struct StageResult {
  enum Kind { Worked, Waiting, Due, Ended } kind = Waiting;
  double due = 0;  // movie clock ms, for Due
};

class CMoviePlayer {
 public:
  CMoviePlayer();
  ~CMoviePlayer();
  CMoviePlayer(const CMoviePlayer&) = delete;
  CMoviePlayer& operator=(const CMoviePlayer&) = delete;

  void SetSettings(const MovieSettings* s);
  void GetSettings(MovieSettings* s) const;
  int OpenFile(const std::filesystem::path& name, const MovieHost* host);
  int OpenStream(std::FILE* stream, const MovieHost* host);
  // Opens, checks and closes: size and whether the movie has sound.
  static int ProbeFile(const std::filesystem::path& name, MovieSettings* s, int* width, int* height);
  static int ProbeStream(std::FILE* stream, MovieSettings* s, int* width, int* height);
  int Start(const MovieHost& host);
  // Ends every stage and joins their threads; the host still gets sub-code 3.
  void Stop();
  void Close();
  void Pause();
  void Resume();
  void SetPause(bool on);

  // The stages, for the stepped runner and the threads.
  StageResult ReaderStep();
  StageResult SoundStep();
  StageResult DecodeStep();
  bool Ended() const { return readerEnded_; }

  // Ring slots: 640 x height pixels, rows 1280 bytes apart.
  const uint16_t* Slot(int slot) const;
  void ReleaseSlot(int slot);
  int SlotCount() const { return int(slots_.size()); }
  int Width() const { return reader_.Header().width; }
  int Height() const { return reader_.Header().height; }

  const MovieCounts& Counts() const { return counts_; }
  const MovieSettings& Settings() const { return settings_; }
  double MovieClock() const;
  double StartTime() const { return startTime_; }
  // Sizes of the sound path (0 without sound).
  uint32_t SoundChunkPcm() const { return soundC_; }
  uint32_t SoundRing() const { return soundR_; }
  uint32_t SoundPart() const { return soundS_; }
  const CMovieQueue& SoundQueue() const { return soundQueue_; }
  const CMovieQueue& PictureQueue() const { return pictureQueue_; }

 private:
  enum class Step { First, Group, Chunk, Picture, Sound, End };
  enum class Phase { Next, WaitDue, Paused, Ended };
  StageResult EndReader(int code);
  StageResult EndStep();
  int ReadPayloadInto(std::vector<uint8_t>& to, uint32_t& size);
  int StartSound();
  int DecodeSoundChunk();
  void Show();
  void Advance();
  void StartThreads();
  void JoinThreads();
  void Post(int code, intptr_t arg);
  void ReleaseAll();

  MovieSettings settings_;
  MovieHost host_;
  CMovieReader reader_;
  std::string name_;
  bool open_ = false;
  bool started_ = false;
  IMovieCodec* codec_ = nullptr;
  bool boundHere_ = false;

  // Reader stage.
  Step step_ = Step::First;
  int code_ = 0;
  std::vector<uint8_t> soundChunk_;
  uint32_t soundChunkSize_ = 0;
  bool soundStarted_ = false;
  std::atomic<bool> dataEnded_{false};
  std::atomic<bool> readerEnded_{false};
  bool endPosted_ = false;

  // Queues and the surface ring.
  CMovieQueue pictureQueue_;
  CMovieQueue soundQueue_;
  std::vector<std::vector<uint16_t>> slots_;
  std::vector<std::unique_ptr<std::atomic<bool>>> held_;
  int current_ = 1;
  int previous_ = 0;

  // Decode stage.
  Phase phase_ = Phase::Next;
  bool firstShown_ = false;
  double startTime_ = 0;
  double due_ = 0;
  int shownCount_ = 0;
  std::atomic<bool> decodeEnded_{false};
  MovieCounts counts_;

  // Sound stage.
  struct SoundState;
  std::unique_ptr<SoundState> sound_;
  uint32_t soundC_ = 0, soundR_ = 0, soundS_ = 0;
  std::atomic<bool> soundEnded_{true};
  std::atomic<bool> soundPlaying_{false};
  std::atomic<bool> soundFirstPart_{false};
  std::atomic<bool> soundReady_{false};

  // Pause and stop.
  std::atomic<bool> stop_{false};
  double pausedTotal_ = 0;
  double pauseAt_ = 0;
  bool paused_ = false;
  bool pausedByRequest_ = false;

  std::vector<std::unique_ptr<platform::Thread>> threads_;
  platform::Event wake_{platform::Event::Reset::Manual};
};

// Runs the stages in a fixed order on the caller's thread until none can go
// on. Gives the earliest due time a stage waits for (platform clock ms), or
// a negative value when nothing waits for time.
class CMovieSteppedRunner {
 public:
  explicit CMovieSteppedRunner(CMoviePlayer& player) : player_(player) {}
  double Run();
  bool Ended() const { return player_.Ended(); }

 private:
  CMoviePlayer& player_;
};

}  // namespace movie
