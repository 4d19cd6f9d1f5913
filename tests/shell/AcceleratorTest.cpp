// Accelerator table 101: keys with their modifiers to commands.
#include <gtest/gtest.h>

#include "platform/window/Keys.h"
#include "platform/window/Messages.h"
#include "shell/app/Accelerators.h"

namespace {

namespace vk = platform::vk;
using platform::msg::kChar;
using platform::msg::kKeyDown;

// Looks up each message, key and modifier set in the table; an expected 0 means that no entry
// matches.
TEST(Accelerators, KeysGiveTheirFirstCommand) {
  struct Case {
    uint32_t message;
    uint32_t key;
    uint8_t mods;
    int command;
  };
  constexpr uint8_t C = accel::kControl, A = accel::kAlt, S = accel::kShift;
  // Several rows come in pairs that differ in one input: S with all three modifiers gives 43357,
  // but without Shift nothing. F10 (kF1 + 9) and Escape share command 43341.
  const Case cases[] = {
      {kKeyDown, 'A', 0, 4009},  // never 4104
      {kKeyDown, 'I', 0, 4109},
      {kKeyDown, 'Z', 0, 4017},
      {kKeyDown, 'A', S, 0},  // modifiers must match exactly
      {kKeyDown, 'U', C, 43345},
      {kKeyDown, 'S', C | A | S, 43357},
      {kKeyDown, 'S', C | A, 0},
      {kChar, '+', 0, 40021},
      {kChar, '-', S, 40022},  // characters ignore Shift
      {kChar, '+', A, 0},
      {kKeyDown, '+', 0, 0},  // '+' is a character entry
      {kKeyDown, vk::kLeft, 0, 40010},
      {kKeyDown, vk::kLeft, C, 43353},
      {kKeyDown, vk::kNumpad0 + 5, 0, 0},
      {kKeyDown, vk::kNumpad0 + 9, 0, 40050},
      {kKeyDown, vk::kReturn, 0, 43343},
      {kKeyDown, vk::kReturn, C, 43344},
      {kKeyDown, vk::kF1 + 9, 0, 43341},
      {kKeyDown, vk::kEscape, 0, 43341},
      {kKeyDown, vk::kPause, 0, 43332},
      {kChar, 'a', 0, 0},
  };
  // EXPECT lets the remaining cases run after a failure, and the message names the row. The
  // modifiers are cast to int because a uint8_t would print as a character.
  for (const Case& c : cases)
    EXPECT_EQ(FindAccelerator(AcceleratorTable101(), c.message, c.key, c.mods), c.command)
        << "key " << c.key << " mods " << int(c.mods) << " message " << c.message;
}

}  // namespace
