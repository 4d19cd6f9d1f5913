// Accelerator table 101.
#include "shell/app/Accelerators.h"

#include <array>

#include "platform/window/Keys.h"
#include "platform/window/Messages.h"

namespace {

using namespace accel;
namespace vk = platform::vk;

// Maps key presses and typed characters to the command numbers the main window acts on.
// CGameWnd::PreTranslateMessage gathers the held modifiers, passes table 101 to FindAccelerator
// and sends a nonzero result to the window as kCommand. The lookup scans from the top and keeps no
// state, so moving a row can change what a key does.
constexpr uint8_t V = kVirtKey;
constexpr uint8_t VC = kVirtKey | kControl;
constexpr uint8_t VCAS = kVirtKey | kControl | kAlt | kShift;

// Ctrl+letter needs its own row because modifiers must match exactly: H sends 4004, Ctrl+H sends
// 43339 and Shift+H sends nothing.
constexpr AccelEntry kTable[] = {
    // zoom: characters
    {0, '+', 40021},
    {0, '-', 40022},
    // letters: a letter with two commands always sends its first
    {V, 'A', 4009},
    {V, 'A', 4104},
    {V, 'B', 4018},
    {V, 'B', 4106},
    {V, 'C', 4003},
    {V, 'C', 4103},
    {V, 'D', 4013},
    {V, 'D', 4113},
    {V, 'E', 4006},
    {V, 'E', 4119},
    {V, 'F', 4015},
    {V, 'F', 4120},
    {V, 'G', 4012},
    {V, 'G', 4122},
    {V, 'H', 4004},
    {V, 'H', 4105},
    {V, 'I', 4109},
    {V, 'J', 4014},
    {V, 'K', 4118},
    {V, 'L', 4110},
    {V, 'M', 4114},
    {V, 'N', 4010},
    {V, 'N', 4123},
    {V, 'O', 4011},
    {V, 'O', 4115},
    {V, 'P', 4005},
    {V, 'P', 4111},
    {V, 'Q', 4108},
    {V, 'R', 4007},
    {V, 'R', 4102},
    {V, 'S', 4001},
    {V, 'S', 4112},
    {V, 'T', 4002},
    {V, 'T', 4101},
    {V, 'U', 4008},
    {V, 'U', 4121},
    {V, 'V', 4000},
    {V, 'V', 4116},
    {V, 'W', 4107},
    {V, 'X', 4100},
    {V, 'Y', 4016},
    {V, 'Y', 4117},
    {V, 'Z', 4017},
    // Ctrl + letter
    {VC, 'B', 43346},
    {VC, 'C', 43347},
    {VC, 'F', 43340},
    {VC, 'H', 43339},
    {VC, 'O', 43337},
    {VC, 'Q', 43342},
    {VC, 'S', 43336},
    {VC, 'U', 43345},
    // Ctrl+Alt+Shift + letter: debugging aids
    {VCAS, 'E', 43356},
    {VCAS, 'F', 43333},
    {VCAS, 'I', 43334},
    {VCAS, 'S', 43357},
    // arrows
    {V, vk::kLeft, 40010},
    {V, vk::kRight, 40011},
    {V, vk::kDown, 40012},
    {V, vk::kUp, 40013},
    {VC, vk::kLeft, 43353},
    {VC, vk::kRight, 43354},
    {VC, vk::kDown, 43352},
    {VC, vk::kUp, 43355},
    // numeric keypad
    {V, vk::kNumpad0 + 1, 40043},
    {V, vk::kNumpad0 + 2, 40044},
    {V, vk::kNumpad0 + 3, 40045},
    {V, vk::kNumpad0 + 4, 40046},
    {V, vk::kNumpad0 + 6, 40047},
    {V, vk::kNumpad0 + 7, 40048},
    {V, vk::kNumpad0 + 8, 40049},
    {V, vk::kNumpad0 + 9, 40050},
    // other keys
    {V, vk::kEscape, 43341},
    {V, vk::kF1 + 9, 43341},
    {V, vk::kF1, 43338},
    {V, vk::kF1 + 4, 43349},
    {V, vk::kF1 + 5, 43348},
    {V, vk::kF1 + 7, 43335},
    {V, vk::kPause, 43332},
    {V, vk::kReturn, 43343},
    {VC, vk::kReturn, 43344},
    {V, vk::kSpace, 43351},
    {V, vk::kTab, 43350},
};

}  // namespace

std::span<const AccelEntry> AcceleratorTable101() { return kTable; }

int FindAccelerator(std::span<const AccelEntry> table, uint32_t message, uint32_t code, uint8_t modifiers) {
  constexpr uint8_t kModifierBits = kShift | kControl | kAlt;
  for (const AccelEntry& e : table) {
    if (e.flags & kVirtKey) {
      if (message != platform::msg::kKeyDown || e.key != code) continue;
      // Masking both sides keeps kVirtKey out of the comparison. For Ctrl+S the modifiers are
      // 0x08: the plain S rows mask to 0 and are passed over, the row with flags 0x09 masks to
      // 0x08 and gives 43336.
      if ((e.flags & kModifierBits) != (modifiers & kModifierBits)) continue;
    } else {
      if (message != platform::msg::kChar || e.key != code) continue;
      // Shift and Ctrl are ignored because typing '+' may itself need Shift on some keyboards.
      if ((e.flags & kAlt) != (modifiers & kAlt)) continue;
    }
    return e.command;
  }
  // 0 is the "no match" value, so no row may use it as a command; the caller then lets the message
  // go on to normal dispatch.
  return 0;
}
