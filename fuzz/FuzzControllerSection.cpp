// Controller sections of fuzzed bytes: the check must answer without reading
// out of bounds, and a section it accepts must read into a plain and a
// computer controller (without a world) without fault. A section the check
// refuses is never handed to a controller, as the map reader does.
#include <cstdint>
#include <memory>
#include <string>

#include "ai/AiStream.h"
#include "ai/ControllerSection.h"
#include "ai/PlayerCtrl.h"
#include "fuzz/FuzzQuiet.h"
#include "platform/ByteSpan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzquiet::Install();
  std::string why;
  if (!ControllerSection_Check(data, size, &why)) {
    if (why.empty()) __builtin_trap();
    return 0;
  }
  for (int computer = 0; computer < 2; ++computer) {
    platform::ByteReader in(data, size);
    std::unique_ptr<CPlayerCtrl> c;
    if (computer)
      c = std::make_unique<CComputerPlayer>(nullptr, nullptr, 3);
    else
      c = std::make_unique<CPlayerCtrl>(nullptr, nullptr, 3);
    if (!c->ReadFromFile(in, &why)) __builtin_trap();
    c->Update();
    c.reset();  // saves into its stream
    AiStream_FreeAll();
  }
  return 0;
}
