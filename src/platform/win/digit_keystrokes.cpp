/*
 * Builds the ordered presses and releases that type a digit, falling back to a character stroke
 * pair when the layout's answer cannot be played with Shift, Ctrl and Alt; the caller sends them.
 */
#include "digit_keystrokes.h"

namespace devyatik::winkeys {
namespace {

std::vector<KeyStroke> AsCharacter(int digit) {
    const auto character = static_cast<char16_t>(u'0' + digit);
    return {{0, character, false}, {0, character, true}};
}

}  // namespace

std::vector<KeyStroke> DigitKeyStrokes(int digit, std::int16_t keyScan, unsigned held) {
    if (keyScan == -1) return AsCharacter(digit);
    const auto scan = static_cast<std::uint16_t>(keyScan);
    // The low byte is the key and the high byte the state: 0x0131 gives key 0x31 with Shift.
    const auto virtualKey = static_cast<std::uint16_t>(scan & 0xFF);
    const unsigned state = scan >> 8;
    // The other bits (Hankaku, the layout's own) have no key SendInput could press.
    if ((state & ~(kShiftBit | kControlBit | kAltBit)) != 0) return AsCharacter(digit);

    struct Modifier {
        unsigned Bit;
        std::uint16_t Key;
    };
    static constexpr Modifier kModifiers[] = {{kShiftBit, kShift}, {kControlBit, kControl}, {kAltBit, kAlt}};
    // Holds only the modifiers pressed here, so the releases below leave the user's own alone.
    std::vector<KeyStroke> modifiers;
    for (const Modifier& modifier : kModifiers)
        if ((state & modifier.Bit) != 0 && (held & modifier.Bit) == 0) modifiers.push_back({modifier.Key, 0, false});

    std::vector<KeyStroke> strokes = modifiers;
    strokes.push_back({virtualKey, 0, false});
    strokes.push_back({virtualKey, 0, true});
    // Released in reverse: Ctrl, Alt, key down, then key, Alt, Ctrl up.
    for (auto modifier = modifiers.rbegin(); modifier != modifiers.rend(); ++modifier)
        strokes.push_back({modifier->VirtualKey, 0, true});
    return strokes;
}

}  // namespace devyatik::winkeys
