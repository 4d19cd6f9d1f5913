// orlo-movie: makes, inspects and plays movie files.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "media/MovieFile.h"
#include "platform/Log.h"
#include "tools/movie/MovieTool.h"

namespace movietool {
namespace {

// Turns a movie error code into the phrase that FileError prints; a code without a case of its own
// gets "movie error", so the number printed beside it still tells such codes apart.
const char* ErrorText(int code) {
  switch (code) {
    case movie::kMovieNoStamp:
      return "header field at offset 28 is 0";
    case movie::kMovieBadTag:
      return "damaged chunk";
    case movie::kMovieNotZmv6:
      return "not a ZMV6 movie";
    case movie::kMovieNoMemory:
      return "no memory";
    case movie::kMovieCannotOpen:
      return "cannot open the file";
    case movie::kMovieEnd:
      return "the data ends inside a frame group";
    case movie::kMovieBadBits:
      return "unsupported bits per pixel";
    case movie::kMovieBadSize:
      return "unsupported picture size";
    case movie::kMovieNoCodecLibrary:
      return "the codec library cannot be loaded";
    case movie::kMovieCodecExport:
      return "the codec library lacks an export";
    case movie::kMovieBadSound:
      return "the soundtrack cannot be decoded";
    case movie::kMovieBadSeek:
      return "bad seek position";
    case movie::kMovieCodecRefused:
      return "the codec refused the movie";
    default:
      return "movie error";
  }
}

}  // namespace

// Hands back the exit code, so main can show the help and leave in one return statement.
int Usage() {
  std::fputs(
      "usage: orlo-movie make OUT PICTURE.tga... [--format 565|555] [--fps F] [--sound IN.wav]\n"
      "       orlo-movie info FILE\n"
      "       orlo-movie frames FILE PREFIX\n"
      "       orlo-movie play FILE\n",
      stderr);
  return kExitUsage;
}

int FileError(const std::string& file, int code) {
  std::fprintf(stderr, "orlo-movie: %s: error %d (%s)\n", file.c_str(), code, ErrorText(code));
  return kExitBadFile;
}

int Failure(const std::string& what) {
  std::fprintf(stderr, "orlo-movie: %s\n", what.c_str());
  return kExitBadFile;
}

}  // namespace movietool

int main(int argc, char** argv) {
  using namespace movietool;
  // The player's counts are printed by `play` itself; only faults go to stderr.
  platform::SetLogSink([](platform::LogLevel level, std::string_view text) {
    // A string_view need not end in a zero byte, so the length goes along as the precision, which
    // printf takes as an int.
    if (level != platform::LogLevel::Info) std::fprintf(stderr, "orlo-movie: %.*s\n", int(text.size()), text.data());
  });
  // Must precede the reads below: with argc 1 there is no command, and argv + 2 would start beyond
  // argv + argc.
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  // Only a minimum is checked here, since pictures and options vary in number; Make gets them
  // unsorted. "make OUT" alone gives one argument and ends in Usage, while the other commands
  // demand an exact count.
  if (command == "make" && args.size() >= 2) return Make(args);
  if (command == "info" && args.size() == 1) return Info(args[0]);
  if (command == "frames" && args.size() == 2) return Frames(args[0], args[1]);
  if (command == "play" && args.size() == 1) return Play(args[0]);
  return Usage();
}
