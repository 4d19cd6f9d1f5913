#pragma once
// Accelerator table 101 of the main window: keys to commands. Entries are
// tried in table order and the first match wins, so a key listed with two
// commands always sends the first.

#include <cstdint>
#include <span>

namespace accel {
constexpr uint8_t kVirtKey = 0x01;  // `key` is a virtual key (else a character)
constexpr uint8_t kShift = 0x04;
constexpr uint8_t kControl = 0x08;
constexpr uint8_t kAlt = 0x10;
}  // namespace accel

struct AccelEntry {
  uint8_t flags;
  uint16_t key;
  uint16_t command;
};

std::span<const AccelEntry> AcceleratorTable101();

// The command of a key press (kKeyDown: virtual key) or a typed character
// (kChar) with the modifiers held (accel::kShift/kControl/kAlt); 0 when no
// entry matches. Virtual-key entries need exactly their modifiers; character
// entries compare only Alt.
int FindAccelerator(std::span<const AccelEntry> table, uint32_t message, uint32_t code, uint8_t modifiers);
