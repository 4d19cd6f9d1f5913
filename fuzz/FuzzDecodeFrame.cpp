// Every input is a frame record as a host would hand it over: the host checks
// that the record's head claims no more bytes than the chunk holds, so a head
// claiming more is cut back to the input's size. Record and pictures live in
// buffers of exactly their size, so the address checker sees any stray access.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "codec/Vx6Plugin.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 + 24) return 0;
  const fuzzinput::Setup setup = fuzzinput::Decode(data[0]);
  std::vector<uint8_t> record(data + 1, data + size);
  if (!codec::FrameRecordFits(record.data(), record.size())) {
    const uint32_t n = static_cast<uint32_t>(record.size());
    for (int i = 0; i < 4; ++i) record[20 + i] = static_cast<uint8_t>(n >> (8 * i));
  }
  static const unsigned char header[64] = {'Z', 'M', 'V', '6'};
  if (!ZMVPI_Init(setup.pixelFormat, setup.height, 640, header)) __builtin_trap();
  const size_t pixels = size_t{640} * setup.height;
  std::vector<uint16_t> previous(pixels), target(pixels, 0x5555);
  for (size_t i = 0; i < pixels; ++i) previous[i] = static_cast<uint16_t>(i * 40503u);
  ZMVPI_DecodeFrame(record.data(), setup.withPrevious ? previous.data() : nullptr, target.data());
  return 0;
}
