// The game messages' receive path over fuzzed bytes: the input is a
// delivered envelope; a message that passes the envelope and payload checks
// is read by its type's reader. The payload checks are also run on the raw
// input under the type its first byte names.
#include "net/NetMessages.h"

#include <cstdint>
#include <span>

#include "fuzz/FuzzQuiet.h"
#include "net/NetEnvelope.h"
#include "net/NetPayloads.h"
#include "net/SessionName.h"

namespace {

void ReadChecked(int type, std::span<const uint8_t> p) {
  if (CheckPayload(type, p)) return;
  switch (type) {
    case WSKNETMSG_GAMEDESC:
      ReadGameDesc(p);
      break;
    case WSKNETMSG_LOBBYROW:
      if (ReadLobbyRow(p).name.size() >= kRowNameField) __builtin_trap();
      break;
    case WSKNETMSG_LAUNCH:
      if (!IsLaunchPath(ReadLaunchPath(p))) __builtin_trap();
      break;
    case WSKNETMSG_SRVPATH:
      ReadPathBlock(p);
      break;
    case WSKNETMSG_FRAMEORDERS:
      if (p.size() == kFrameHeadSize)
        ReadFrameHead(p);
      else if (ReadOrdersPart(p).size() > kMaxOrdersPerPart)
        __builtin_trap();
      break;
    case WSKNETMSG_FRAMEPATHS:
      if (p.size() == kFrameHeadSize)
        ReadFrameHead(p);
      else
        ReadPathBlock(p.subspan(8));
      break;
    default:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzquiet::Install();
  const std::span<const uint8_t> bytes(data, size);
  const OpenedEnvelope e = OpenEnvelope(bytes);
  if (!e.error) ReadChecked(e.type, e.payload);
  if (size >= 1) ReadChecked(data[0], bytes.subspan(1));
  ParseSessionName(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
