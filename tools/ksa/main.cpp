// ksa encode IN.wav OUT.ksa | ksa decode IN.ksa OUT.wav
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "media/Adpcm.h"
#include "media/SoundFiles.h"
#include "platform/File.h"

namespace {

// Exit code 2 marks a wrong command line; failures while working return 1.
int Usage() {
  std::fprintf(stderr,
               "usage: ksa encode IN.wav OUT.ksa   (16-bit PCM, mono or stereo, any rate)\n"
               "       ksa decode IN.ksa OUT.wav\n");
  return 2;
}

int CodecError(const char* file, int code) {
  char text[kAdpcmErrorTextSize] = "";
  // A nonzero answer means there is no text for the code, so the number itself is printed instead.
  if (Adpcm_GetErrorText(code, text) != 0) std::snprintf(text, sizeof text, "Adpcm Error : %d", code);
  std::fprintf(stderr, "ksa: %s: %s\n", file, text);
  return 1;
}

// Reports its own failure, so callers only have to pass on the exit code.
bool Read(const char* path, std::vector<uint8_t>& bytes) {
  if (platform::ReadWholeFile(path, bytes)) return true;
  std::fprintf(stderr, "ksa: cannot read %s\n", path);
  return false;
}

bool Write(const char* path, const std::vector<uint8_t>& bytes) {
  if (platform::WriteWholeFile(path, bytes)) return true;
  std::fprintf(stderr, "ksa: cannot write %s\n", path);
  return false;
}

// The output is written only after parsing and building have both succeeded, so a bad input leaves
// an existing OUT file untouched.
int Encode(const char* in, const char* out) {
  std::vector<uint8_t> bytes;
  if (!Read(in, bytes)) return 1;
  PcmSound sound;
  std::string error;
  if (!ParseWave(bytes, sound, error)) {
    std::fprintf(stderr, "ksa: %s: %s\n", in, error.c_str());
    return 1;
  }
  std::vector<uint8_t> ksa;
  // Zero is success; any other value is a codec code, reported against the input file.
  if (int e = BuildKsa(sound, ksa)) return CodecError(in, e);
  return Write(out, ksa) ? 0 : 1;
}

int Decode(const char* in, const char* out) {
  std::vector<uint8_t> bytes;
  if (!Read(in, bytes)) return 1;
  PcmSound sound;
  if (int e = ParseKsa(bytes, sound)) return CodecError(in, e);
  return Write(out, BuildWave(sound)) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Four arguments are the program name, the mode and the two paths.
  if (argc != 4) return Usage();
  if (std::strcmp(argv[1], "encode") == 0) return Encode(argv[2], argv[3]);
  if (std::strcmp(argv[1], "decode") == 0) return Decode(argv[2], argv[3]);
  return Usage();
}
