#pragma once
// The game's videos: a fixed table of six, played full screen at 640 x 480
// in a window of their own, with the game's sound device released meanwhile.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace movie {
class CMoviePlayer;
class CMovieAudioOut;
}  // namespace movie

// The videos by number.
namespace video {
constexpr int kLogo = 0;
constexpr int kIntro = 1;
constexpr int kWinter = 2;
constexpr int kSummer = 3;
constexpr int kVictory = 4;
constexpr int kDefeat = 5;
}  // namespace video

struct VideoRow {
  const char* file;
  const char* image;  // null: no still
  int holdSeconds;
};
const VideoRow& Video_Row(int number);

// Forward to the main window; 0 when there is none.
int PlayVideo(int number);
int PlayMovieFile(const std::string& path);

// The movie file's frame count, 0 when it cannot be read.
uint32_t ReadMovieHeaderValue(const std::filesystem::path& path);
// The queue sizes a movie of `frames` frames gets.
int Video_QueueSize(uint32_t frames);

// What a test sees in every pass of a video's loops.
struct VideoPassView {
  const movie::CMoviePlayer* player = nullptr;
  const movie::CMovieAudioOut* audio = nullptr;
  bool playing = false;
  bool holding = false;
};
void Video_SetPassObserver(std::function<void(const VideoPassView&)> observer);
