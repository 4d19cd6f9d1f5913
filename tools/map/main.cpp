// orlo-map: inspect a map file, or draw one frame of it headless as a TGA.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/video/Tga.h"
#include "tools/map/MapInfo.h"
#include "tools/map/MapRender.h"

namespace {

// Gives 2, so a script can tell bad arguments from a file or install failure, which gives 1.
int Usage() {
  std::fprintf(stderr,
               "usage: orlo-map info MAP\n"
               "       orlo-map render MAP --out OUT.tga [--install DIR] [--zoom 0|1|2] [--clan N]\n"
               "                [--center X,Y] [--size WxH] [--format 565|555]\n");
  return 2;
}

// A whole decimal number within [low, high].
bool ParseInt(const std::string& text, int low, int high, int* out) {
  // Nine digits at most keep the value at or below 999999999, so the sum below cannot overflow a
  // 32-bit int. Signs and spaces fail the digit test.
  if (text.empty() || text.size() > 9) return false;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return false;
  *out = value;
  return true;
}

// Splits at the first separator, so "640x480x2" fails on its second part, "480x2". When only the
// second number is bad, *a has already been written; Render then stops with the usage text and
// never uses it.
bool ParsePair(const std::string& text, char separator, int low, int high, int* a, int* b) {
  const size_t at = text.find(separator);
  return at != std::string::npos && ParseInt(text.substr(0, at), low, high, a) &&
         ParseInt(text.substr(at + 1), low, high, b);
}

int Info(const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage();
  std::string json, error;
  if (maprender::MapInfoJson(args[0], &json, &error) != 0) {
    std::fprintf(stderr, "orlo-map: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n", json.c_str());
  return 0;
}

int Render(const std::vector<std::string>& args) {
  // The map comes first; an option in its place means it was left out.
  if (args.empty() || args[0].rfind("--", 0) == 0) return Usage();
  const std::string map = args[0];
  std::string out, install;
  maprender::RenderOptions options;
  // Options come as key and value pairs, hence the step of two. A key without a value is a usage
  // error, and a repeated key takes its last value.
  for (size_t i = 1; i < args.size(); i += 2) {
    if (i + 1 >= args.size()) return Usage();
    const std::string& key = args[i];
    const std::string& value = args[i + 1];
    bool ok = true;
    if (key == "--out") {
      out = value;
      ok = !value.empty();
    } else if (key == "--install") {
      install = value;
      ok = !value.empty();
    } else if (key == "--zoom") {
      ok = ParseInt(value, 0, 2, &options.zoom);
    } else if (key == "--clan") {
      ok = ParseInt(value, 0, 255, &options.clan);
    } else if (key == "--center") {
      ok = ParsePair(value, ',', 0, 65535, &options.centreX, &options.centreY);
      // A separate flag is needed because 0,0 is a valid centre and also the default of the two
      // fields.
      options.centred = ok;
    } else if (key == "--size") {
      ok = ParsePair(value, 'x', 16, 4096, &options.width, &options.height);
    } else if (key == "--format") {
      // The range only bounds the parse; the comparison then leaves 565 and 555.
      ok = ParseInt(value, 0, 999, &options.format) && (options.format == 565 || options.format == 555);
    } else {
      ok = false;
    }
    if (!ok) return Usage();
  }
  if (out.empty()) return Usage();
  // Declared before the picture is made so that the install stays loaded through RenderMapPicture;
  // its destructor undoes the load on every return below.
  maprender::CRenderInstall session;
  std::string error;
  // Without --install the folder is empty, which makes Load look up the registered one.
  if (!session.Load(install, &error)) {
    std::fprintf(stderr, "orlo-map: %s\n", error.c_str());
    return 1;
  }
  platform::RgbImage picture;
  if (maprender::RenderMapPicture(map, options, &picture, &error) != 0) {
    std::fprintf(stderr, "orlo-map: %s\n", error.c_str());
    return 1;
  }
  if (!platform::WriteTga(out, picture)) {
    std::fprintf(stderr, "orlo-map: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  // A failure is told in one line of our own; the layers' log lines about
  // the same cause stay quiet.
  platform::SetLogSink([](platform::LogLevel, std::string_view) {});
  const std::string command = argv[1];
  // Drops the program name and the command; with argc at least 2 the range is valid, and empty
  // when only a command was given.
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "info") return Info(args);
  if (command == "render") return Render(args);
  return Usage();
}
