#include "media/WaveFile.h"

#include "platform/ByteSpan.h"

namespace {

// Chunk ids are four printable ASCII characters.
bool IsChunkId(platform::ByteReader& in, size_t at) {
  if (!in.Fits(at, 4)) return false;
  for (uint8_t c : in.BytesAt(at, 4))
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

bool Fail(std::string& error, const char* text) {
  error = text;
  return false;
}

}  // namespace

bool Wave_ReadLayout(std::span<const uint8_t> bytes, WaveLayout& layout, std::string& error) {
  platform::ByteReader in(bytes);
  if (!in.MatchAt(0, "RIFF") || !in.MatchAt(8, "WAVE")) return Fail(error, "not a RIFF WAVE file");
  WaveLayout w;
  bool haveFormat = false;
  in.Seek(12);
  while (in.Remaining() >= 8) {
    const size_t id = in.Pos();
    in.Skip(4);
    const uint32_t size = in.U32();
    const size_t body = in.Pos();
    // Any chunk ahead of the format, a data chunk too, is stepped over.
    if (haveFormat && in.MatchAt(id, "data")) {
      w.dataOffset = body;
      w.declaredSize = size;
      w.dataSize = size < in.Remaining() ? size : in.Remaining();
      layout = w;
      return true;
    }
    if (size > in.Remaining()) return Fail(error, "a chunk runs past the end of the file");
    if (in.MatchAt(id, "fmt ")) {
      if (size < 16) return Fail(error, "the format chunk is too short");
      platform::ByteReader f = in.Sub(size);
      w.tag = f.U16();
      w.channels = f.U16();
      w.rate = f.U32();
      f.Skip(6);  // bytes per second, block align
      w.bits = f.U16();
      haveFormat = true;
    } else {
      in.Skip(size);
    }
    // The RIFF pad byte after an odd size, which some writers leave out.
    const size_t end = in.Pos();
    if ((size & 1) && in.Fits(end, 1) && in.U8At(end) == 0 && IsChunkId(in, end + 1)) in.Skip(1);
  }
  return Fail(error, haveFormat ? "no data chunk" : "no format chunk");
}
