/*
 * Sets up a movie, drives its three stages and takes it down again. Opening leads into Start,
 * which binds the codec, creates the queues and the surface ring and resets the state the stages
 * share. From there the stages loop on threads of their own, or CMovieSteppedRunner steps them on
 * the caller's thread. Stop raises a flag and joins the threads; Close also steps the stages to
 * their end and releases the resources. Settings belong before the open call, because the reader
 * and the queue sizes take them from there.
 */
#include "media/MoviePlayer.h"

#include <algorithm>

#include "media/MovieCodec.h"
#include "media/MovieSound.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Thread.h"

namespace movie {

CMoviePlayer::CMoviePlayer() = default;

CMoviePlayer::~CMoviePlayer() { Close(); }

void CMoviePlayer::SetSettings(const MovieSettings* s) {
  if (s) settings_ = *s;
}

void CMoviePlayer::GetSettings(MovieSettings* s) const {
  if (s) *s = settings_;
}

// If Start fails the reader stays open with started_ false; Close, also run by the destructor,
// still closes it.
int CMoviePlayer::OpenFile(const std::filesystem::path& name, const MovieHost* host) {
  if (!host) return kMovieNoHost;
  if (int e = reader_.Open(name, settings_)) return e;
  name_ = name.filename().string();
  open_ = true;
  return Start(*host);
}

int CMoviePlayer::OpenStream(std::FILE* stream, const MovieHost* host) {
  if (!host) return kMovieNoHost;
  if (int e = reader_.OpenStream(stream, settings_)) return e;
  name_ = "stream";
  open_ = true;
  return Start(*host);
}

namespace {

// On an error the outputs stay untouched. In s just the sound switch is written, plus a frame rate
// of 15 when the movie is silent.
int Probe(CMovieReader& r, int e, MovieSettings* s, int* width, int* height) {
  if (e) return e;
  if (width) *width = r.Header().width;
  if (height) *height = r.Header().height;
  if (s) {
    s->soundEnabled = r.SoundFlags() ? 1 : 0;
    if (!r.SoundFlags()) s->frameRate = 15.0f;
  }
  r.Close();
  return kMovieOk;
}

}  // namespace

int CMoviePlayer::ProbeFile(const std::filesystem::path& name, MovieSettings* s, int* width, int* height) {
  CMovieReader r;
  return Probe(r, r.Open(name, MovieSettings{}), s, width, height);
}

int CMoviePlayer::ProbeStream(std::FILE* stream, MovieSettings* s, int* width, int* height) {
  CMovieReader r;
  const long at = stream ? std::ftell(stream) : 0;
  const int e = Probe(r, r.OpenStream(stream, MovieSettings{}), s, width, height);
  // The position is put back after a failed probe too, so the caller can go on from where the
  // stream stood.
  if (stream) std::fseek(stream, at, SEEK_SET);
  return e;
}

int CMoviePlayer::Start(const MovieHost& host) {
  if (!open_) return kMovieCannotOpen;
  host_ = host;
  if (host_.pixelFormat != 15 && host_.pixelFormat != 16) return kMovieBadBits;
  const int bind = Movie_BindCodec(reader_.HeaderBytes(), host_.pixelFormat, true);
  if (bind != kMovieOk && bind != kMovieCodecBound) return bind;
  boundHere_ = true;
  codec_ = Movie_BoundCodec();
  const bool hasSound = reader_.SoundFlags() != 0;
  // This changes the player's own copy of the settings, so Settings() shows whether sound is
  // really in use.
  if (!hasSound) settings_.soundEnabled = 0;
  if (hasSound && settings_.soundEnabled && !host_.audio) settings_.soundEnabled = 0;  // no output: silent
  // At least two slots, because current_ starts at 1 and previous_ at 0.
  const int surfaces = std::max(2, int(settings_.surfaces));
  int e = pictureQueue_.Create(settings_.pictureQueue, 12288);
  if (e == kMovieOk && settings_.soundEnabled) e = soundQueue_.Create(settings_.soundQueue, 6960);
  if (e != kMovieOk) return e == kMovieNoQueue ? kMovieNoMemory : e;
  if (hasSound) soundChunk_.resize(1740);
  // Rows are 640 pixels even for a 512-wide movie, so the host can use one fixed pitch. A height
  // of 480 gives 307200 pixels per slot.
  slots_.assign(size_t(surfaces), std::vector<uint16_t>(size_t(640) * std::max<int>(reader_.Header().height, 1), 0));
  held_.clear();
  // Atomics can be neither copied nor moved, so the growing vector holds pointers to them.
  for (int i = 0; i < surfaces; ++i) held_.push_back(std::make_unique<std::atomic<bool>>(false));
  current_ = 1;
  previous_ = 0;
  step_ = Step::First;
  code_ = 0;
  phase_ = Phase::Next;
  firstShown_ = false;
  shownCount_ = 0;
  counts_ = {};
  stop_ = false;
  dataEnded_ = false;
  readerEnded_ = false;
  endPosted_ = false;
  decodeEnded_ = false;
  // A movie with sound has a sound stage until its sound ends or is off.
  soundEnded_ = settings_.soundEnabled == 0;
  soundStarted_ = false;
  soundPlaying_ = false;
  soundFirstPart_ = false;
  soundReady_ = false;
  pausedByRequest_ = false;
  pausedTotal_ = 0;
  paused_ = false;
  started_ = true;
  // A manual-reset event stays signalled after Stop; left set, it would turn the workers' short
  // waits into a busy loop.
  wake_.ResetEvent();
  if (settings_.threaded) StartThreads();
  return kMovieOk;
}

void CMoviePlayer::StartThreads() {
  // Builds the worker for a stage. The inner lambda copies this and stage, since it outlives the
  // call that made it. Waiting and Due are treated alike here: the due time is not used, the stage
  // is just asked again after the wait.
  auto loop = [this](StageResult (CMoviePlayer::*stage)()) {
    return [this, stage] {
      for (;;) {
        const StageResult r = (this->*stage)();
        if (r.kind == StageResult::Ended) return;
        if (r.kind == StageResult::Worked) continue;
        // Waits are short wall-clock slices that look at the stop flag and
        // the movie clock again (the clock may be a stepped one).
        wake_.Wait(1);
      }
    };
  };
  // JoinThreads relies on this order: index 0 is the reader, 1 sound, 2 decode.
  threads_.push_back(std::make_unique<platform::Thread>(loop(&CMoviePlayer::ReaderStep)));
  threads_.push_back(std::make_unique<platform::Thread>(loop(&CMoviePlayer::SoundStep)));
  threads_.push_back(std::make_unique<platform::Thread>(loop(&CMoviePlayer::DecodeStep)));
}

void CMoviePlayer::JoinThreads() {
  // Sound, decode, then reader: the reader posts the end once the others left.
  for (size_t i : {size_t{1}, size_t{2}, size_t{0}})
    if (i < threads_.size()) threads_[i]->Join();
  threads_.clear();
}

// The flag is set before the wake-up so that a woken worker finds it, and the reader is resumed in
// case Pause had suspended it. Must not be called from a worker, for example inside host_.post, as
// that thread would wait for itself. started_ stays true, so Close still does its part.
void CMoviePlayer::Stop() {
  if (!started_) return;
  stop_ = true;
  wake_.Set();
  reader_.Resume();
  JoinThreads();
}

// Can be called again, as the destructor does: the flags and pointers cleared here make the second
// pass skip the stages and the audio. counts_ is kept, so Counts() still answers afterwards. The
// host's audio output must live until this has run.
void CMoviePlayer::Close() {
  if (started_) {
    Stop();
    // Stepped: let the stages see the stop (the reader posts the end once).
    for (int guard = 0; guard < 16 && !readerEnded_; ++guard) {
      SoundStep();
      DecodeStep();
      ReaderStep();
    }
    platform::LogInfo("movie " + name_ + ": " + std::to_string(counts_.decoded) + " decoded, " +
                      std::to_string(counts_.shown) + " shown, " + std::to_string(counts_.dropped) + " dropped, " +
                      std::to_string(counts_.refused) + " refused");
  }
  if (sound_ && host_.audio) host_.audio->Close();
  sound_.reset();
  ReleaseAll();
  reader_.Close();
  if (boundHere_) Movie_UnbindCodec();
  boundHere_ = false;
  codec_ = nullptr;
  open_ = started_ = false;
}

// Pointers obtained from Slot() dangle after this.
void CMoviePlayer::ReleaseAll() {
  pictureQueue_.Release();
  soundQueue_.Release();
  slots_.clear();
  held_.clear();
  soundChunk_.clear();
}

// Platform time less the finished pauses. A pause from tick 5000 to 8000 adds 3000 to
// pausedTotal_, so at 8000 the clock reads 5000 again. During the pause itself it runs on.
double CMoviePlayer::MovieClock() const { return double(platform::TickCount()) - pausedTotal_; }

// A second Pause is ignored, which keeps pauseAt_ at the real start. soundPlaying_ is left set so
// that Resume knows to restart the output.
void CMoviePlayer::Pause() {
  if (paused_ || !started_) return;
  paused_ = true;
  pauseAt_ = double(platform::TickCount());
  if (soundPlaying_ && host_.audio) host_.audio->Play(false);
  reader_.Suspend();
}

void CMoviePlayer::Resume() {
  if (!paused_) return;
  // The pause is taken off the clock before the reader and the sound go on.
  pausedTotal_ += double(platform::TickCount()) - pauseAt_;
  paused_ = false;
  reader_.Resume();
  if (soundPlaying_ && host_.audio) host_.audio->Play(true);
}

// Just records the request in the settings; Pause and Resume are what act at once.
void CMoviePlayer::SetPause(bool on) { settings_.pauseRequested = on ? 1 : 0; }

const uint16_t* CMoviePlayer::Slot(int slot) const {
  if (slot < 0 || size_t(slot) >= slots_.size()) return nullptr;
  return slots_[size_t(slot)].data();
}

// Call it once the picture has been copied, since it marks the slot as no longer held. Numbers
// outside the ring are ignored.
void CMoviePlayer::ReleaseSlot(int slot) {
  if (slot >= 0 && size_t(slot) < held_.size()) *held_[size_t(slot)] = false;
}

void CMoviePlayer::Post(int code, intptr_t arg) {
  if (host_.post) host_.post(code, arg);
}

// Passes repeat until one finds no stage that worked. due starts afresh in each pass, so a time
// reported before further work was done is dropped.
double CMovieSteppedRunner::Run() {
  double due = -1;
  for (bool worked = true; worked;) {
    worked = false;
    due = -1;
    // A fixed order, so every run of the same movie steps alike.
    for (auto stage : {&CMoviePlayer::ReaderStep, &CMoviePlayer::SoundStep, &CMoviePlayer::DecodeStep}) {
      const StageResult r = (player_.*stage)();
      if (r.kind == StageResult::Worked) worked = true;
      if (r.kind == StageResult::Due) {
        // Moves the due time from the movie clock to the platform clock by adding the paused
        // total: with 3000 ms paused, 5040 becomes 8040.
        const double at = r.due + (double(platform::TickCount()) - player_.MovieClock());
        if (due < 0 || at < due) due = at;
      }
    }
  }
  return due;
}

}  // namespace movie
