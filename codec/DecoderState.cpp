#include "codec/DecoderState.h"

#include "platform/AsciiCase.h"

namespace codec {

namespace {

// Constant-initialised: no start-up code and no first-use guard.
constinit DecoderState gState{};

}  // namespace

DecoderState& TheDecoder() { return gState; }

namespace {

// The header as a zero-terminated string must be "ZMV6", any letter case.
bool IsMovieHeader(const void* header) {
  if (!header) return false;
  const auto* h = static_cast<const unsigned char*>(header);
  static constexpr char kMagic[] = "ZMV6";
  for (int i = 0; i < 4; ++i) {
    if (platform::UpperAscii(static_cast<char>(h[i])) != kMagic[i]) return false;
  }
  return h[4] == 0;
}

}  // namespace

int Codec_Init(DecoderState& s, int pixelFormat, int height, int width, const void* header) {
  if (height % 2 != 0) return 0;
  if (width != kWidth) return 0;
  if (!IsMovieHeader(header)) return 0;
  if (pixelFormat != kFormat555 && pixelFormat != kFormat565) return 0;
  Codec_BuildBitTables(s.tables);
  if (pixelFormat == kFormat565) {
    Codec_BuildRgb565Tables(s.tables);
  } else {
    Codec_BuildRgb555Tables(s.tables);
  }
  s.pixelFormat = pixelFormat;
  s.height = height;
  Codec_BuildOffsetTables(s.tables);
  s.ready = true;
  return 1;
}

}  // namespace codec
