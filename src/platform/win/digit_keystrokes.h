#pragma once

#include <cstdint>
#include <vector>

// The key strokes that type a digit on a Windows keyboard layout, worked out
// from what VkKeyScanEx says of the layout. Plain integers, no <windows.h>:
// the choice is checked on every platform.

namespace devyatik::winkeys {

// The virtual keys pressed around a digit's key, as <windows.h> numbers them.
inline constexpr std::uint16_t kShift = 0x10;    // VK_SHIFT
inline constexpr std::uint16_t kControl = 0x11;  // VK_CONTROL
inline constexpr std::uint16_t kAlt = 0x12;      // VK_MENU

// VkKeyScanEx's shift state (its high byte), the same bits as `held` below.
inline constexpr unsigned kShiftBit = 1, kControlBit = 2, kAltBit = 4;

struct KeyStroke {
    std::uint16_t VirtualKey = 0;  // 0: a character, sent as KEYEVENTF_UNICODE
    char16_t Character = 0;        // the character, where VirtualKey is 0
    bool Up = false;

    bool operator==(const KeyStroke&) const = default;
};

// From VkKeyScanEx's answer for the digit's character: its virtual key
// between the modifiers its shift state asks for (AltGr is Ctrl+Alt), or,
// where the layout has no key for it (-1) or wants a state that cannot be
// pressed, the character itself. `held` names the modifiers (same bits)
// already down: they are neither pressed again nor let go.
std::vector<KeyStroke> DigitKeyStrokes(int digit, std::int16_t keyScan, unsigned held = 0);

}  // namespace devyatik::winkeys
