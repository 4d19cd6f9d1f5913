/*
 * Names the key numbers that InputEvent::key and the wParam of key messages carry, and that index
 * the window system's table of held keys.
 */
#pragma once
// Virtual key codes. Letters and digits are their upper-case characters.

#include <cstdint>

namespace platform::vk {
constexpr uint32_t kLButton = 0x01;
constexpr uint32_t kRButton = 0x02;
// Differs from the mouse message flag of the same name, mk::kMButton, which is 0x10.
constexpr uint32_t kMButton = 0x04;
// kBack, kTab, kReturn and kEscape equal their control characters; RouteKey relies on this when it
// casts the code to char.
constexpr uint32_t kBack = 0x08;
constexpr uint32_t kTab = 0x09;
constexpr uint32_t kReturn = 0x0D;
constexpr uint32_t kShift = 0x10;
constexpr uint32_t kControl = 0x11;
constexpr uint32_t kAlt = 0x12;
constexpr uint32_t kPause = 0x13;
constexpr uint32_t kCapital = 0x14;
constexpr uint32_t kEscape = 0x1B;
constexpr uint32_t kSpace = 0x20;
constexpr uint32_t kPageUp = 0x21;
constexpr uint32_t kPageDown = 0x22;
constexpr uint32_t kEnd = 0x23;
constexpr uint32_t kHome = 0x24;
constexpr uint32_t kLeft = 0x25;
constexpr uint32_t kUp = 0x26;
constexpr uint32_t kRight = 0x27;
constexpr uint32_t kDown = 0x28;
constexpr uint32_t kInsert = 0x2D;
constexpr uint32_t kDelete = 0x2E;
constexpr uint32_t kNumpad0 = 0x60;  // through kNumpad0 + 9
constexpr uint32_t kMultiply = 0x6A;
constexpr uint32_t kAdd = 0x6B;
constexpr uint32_t kSubtract = 0x6D;
constexpr uint32_t kDecimal = 0x6E;
constexpr uint32_t kDivide = 0x6F;
constexpr uint32_t kF1 = 0x70;  // through kF1 + 11
constexpr uint32_t kNumLock = 0x90;
constexpr uint32_t kScroll = 0x91;
constexpr uint32_t kOemPlus = 0xBB;
constexpr uint32_t kOemComma = 0xBC;
constexpr uint32_t kOemMinus = 0xBD;
constexpr uint32_t kOemPeriod = 0xBE;
// Upper bound, exclusive, that RouteKey tests before it indexes keys_.
constexpr uint32_t kCount = 256;
}  // namespace platform::vk
