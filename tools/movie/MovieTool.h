#pragma once
// The commands of orlo-movie. Each returns the program's exit code: 0 done,
// 1 a file that cannot be read or is damaged (one line on stderr naming the
// file and the code), 2 bad arguments.

#include <string>
#include <vector>

namespace movietool {

inline constexpr int kExitOk = 0;
inline constexpr int kExitBadFile = 1;
inline constexpr int kExitUsage = 2;

int Usage();
// Prints "orlo-movie: FILE: error CODE (text)" and gives kExitBadFile.
int FileError(const std::string& file, int code);
// Prints "orlo-movie: WHAT" and gives kExitBadFile.
int Failure(const std::string& what);

// What a walk over every group and chunk found.
struct MovieSummary {
  int groups = 0;
  int pictureChunks = 0;
  int soundChunks = 0;
  double frameRate = 0;  // from the first sound chunk
  int bits = 16;         // the header's: the pictures' pixel format
};
// Reads the file as the player's reader does: 0, or the code of the first
// fault (header, chunk, first sound chunk, data ending inside a group).
int CheckMovie(const std::string& file, MovieSummary& summary);

// make OUT PICTURE.tga... [--format 565|555] [--fps F] [--sound IN.wav]
int Make(const std::vector<std::string>& args);
// info FILE: one JSON object on stdout.
int Info(const std::string& file);
// frames FILE PREFIX: every picture the player shows, as PREFIX0000.tga...
int Frames(const std::string& file, const std::string& prefix);
// play FILE: plays at the movie's pace and prints what it shows.
int Play(const std::string& file);

}  // namespace movietool
